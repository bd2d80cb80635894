// Board scene creation, layout and entering.
#include "board/BoardDump.h"
#include "board/GameScene.h"

#include "board/ClearFeedback.h"

#include "app/session/GameManager.h"
#include "app/session/SafeareaManager.h"
#include "bridge/Adapter.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "services/PlayerInfo.h"
#include "services/SpriteNumber.h"

namespace {

// The slots are 235 apart and a touch area is 225 wide, which leaves a gap of 10, so a touch
// cannot hit two slots.
constexpr eng::Vec2 TRAY_SLOTS[3] = {{125, 155}, {360, 155}, {595, 155}};
constexpr eng::Size TRAY_AREA{225, 285};

eng::Color4B backgroundColour()
{
    return PlayerInfo::getInstance()->getBGColor() == 1 ? eng::Color4B{255, 255, 255, 255} : eng::Color4B{44, 49, 60, 255};
}

eng::ColorRect* fullScreenBackground()
{
    eng::ColorRect* bg = eng::ColorRect::create(backgroundColour(), eng::DESIGN_SIZE.width, eng::DESIGN_SIZE.height);
    bg->setPosition(eng::DESIGN_CENTRE);
    return bg;
}

} // namespace

GameScene* GameScene::create(BoardParts parts)
{
    return eng::createWith(new GameScene(std::move(parts)), [](GameScene* g) { return g->init(); });
}

eng::Scene* GameScene::createScene(BoardParts parts)
{
    registerBoardDump();
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(fullScreenBackground(), 0);
    // Popups keep their proportions like the board: a full-screen layer scaled as every root.
    eng::Node* popups = eng::Layer::create();
    scene->addChild(popups, 100);
    GameScene* board = GameScene::create(std::move(parts));   // fits the scales to the window
    SafeareaManager::getInstance()->fitRoot(popups);
    if (GameScene* layer = board) {
        layer->setPopupNode(popups);
        scene->addChild(layer);
    }
    return scene;
}

eng::Scene* GameScene::createDevelopmentScene(int boardLine)
{
    // Mode and board size have to be set before createScene, because init reads both while the
    // layer is being built.
    GameManager::getInstance()->setGameMode(MODE_STAGE);
    GameManager::getInstance()->setBoardLine(boardLine);
    // Without a missions part the stage board is empty: no map is read.
    return createScene();
}

bool GameScene::init()
{
    if (!SBLayer::init()) return false;

    // The canvas is stretched to fill the screen; undo that on the board so
    // the hexagons stay regular (the screen scale is exactly that undoing).
    SafeareaManager* sa = SafeareaManager::getInstance();
    sa->fitFrame(eng::Director::get()->getFrameSize());
    sa->fitRoot(this);
    // The top bar (pause, the mode's panel) sits at the window's top edge.
    hudTop = sa->addTopBar(this, 10);

    GameManager* gm = GameManager::getInstance();
    gm->setAdCount(gm->getAdCount() + 1);
    gm->setWin(false);
    gm->setGameFinish(false);

    if (gm->isCorrectMode(MODE_STAGE)) {
        loadMap(PlayerInfo::getInstance()->getLevel());
    } else {
        setBoardInfo();
        initBoard();
    }
    drawSharedUI();

    if (gm->isCorrectMode(MODE_STAGE)) {
        Adapter::send(MSG_SCREEN, "STAGE");
        drawMissionMenu();
    } else if (gm->isCorrectMode(MODE_ENDLESS)) {
        Adapter::send(MSG_SCREEN, "ENDLESS");
        drawEndlessTopMenu();
    } else {
        Adapter::send(MSG_SCREEN, "MULTI");
        drawMultiMenu();
    }
    feedback_ = ClearFeedback::create(this);
    addChild(feedback_, 55);
    if (gm->isCorrectMode(MODE_MULTI)) feedback_->drawMatchScores(hudTop);
    if ((resumed_ = record().resume())) refreshMissionInfo();
    return true;
}

GameRecord GameScene::snapshot() const
{
    GameRecord g;
    const GameManager* gm = GameManager::getInstance();
    g.mode = gm->isCorrectMode(MODE_STAGE) ? GameRecord::MODE_STAGE : GameRecord::MODE_ENDLESS;
    g.stage = gm->isCorrectMode(MODE_STAGE) ? PlayerInfo::getInstance()->getLevel() : 0;
    g.board = board_;
    g.tray = trayPieces();
    g.score = score;
    g.moveCount = moveCount;
    g.mission = missions().mission();
    g.continueLeft = items().continuePiecesLeft();
    g.random = randomState();
    return g;
}

void GameScene::restoreGame(const GameRecord& game)
{
    const BoardState& b = game.board;
    for (int a = 0; a < b.size(); ++a)
        for (int c = 0; c < b.size(); ++c) {
            if (!b.onBoard(a, c)) continue;
            const CellState& cell = b.at(a, c);
            setCellContent(a, c, cell.code, cell.hits, cell.frozen);
            if (!cell.frozen) setCellFrozen(a, c, false);
            setCellUsable(a, c, cell.usable);
        }
    score = game.score;
    moveCount = game.moveCount;
    missions().restoreMission(game.mission);
    setRandomState(game.random);
    resumedTray_ = game.tray;
    resumedContinue_ = game.continueLeft;
}

// Must run before initBoard, which places its cells with these metrics. Endless and two-player
// games are forced to side 5; a stage keeps the size held by GameManager.
void GameScene::setBoardInfo()
{
    GameManager* gm = GameManager::getInstance();
    if (gm->isCorrectMode(MODE_ENDLESS | MODE_MULTI)) gm->setBoardLine(5);
    setBoardMetrics(gm->getBoardLine());
    trayScale = BOARD_LINE == 5 ? 0.65f : 0.8f;
    // The smaller value is 0.78 * 0.82, so focused cells shrink by the same share where
    // CELL_DEFAULT_SCALE is 0.82.
    focusScale = BOARD_LINE == 5 ? 0.78f : 0.6396f;
}

void GameScene::initBoard()
{
    const bool day = PlayerInfo::getInstance()->getBGColor() == 1;
    const int L = BOARD_LINE;
    for (auto& column : cells)
        for (Cell*& c : column) c = nullptr;
    board_.reset(L);
    for (int x = 1 - L; x <= L - 1; ++x) {
        const int count = 2 * L - 1 - std::abs(x);
        for (int k = 0, y = getStartIndexY(x); k < count; ++k, --y) {
            const int a = x + L - 1, b = y + L - 1;
            Cell* cell = Cell::create();
            cells[a][b] = cell;
            cell->index = eng::Vec2(float(a), float(b));
            cell->setPosition(index2pos({float(x), float(y), float(-x - y)}));
            addChild(cell, 15);
            if (eng::Sprite* h = eng::Sprite::create(day ? "res/ingame/made_b.webp" : "res/ingame/made_w.webp")) {
                h->setScale(CELL_DEFAULT_SCALE);
                h->setVisible(false);
                cell->addChild(h, 0);
                cell->highlight = h;
            }
            if (eng::Sprite* m = eng::Sprite::create(day ? "res/ingame/line_b.webp" : "res/ingame/line_w.webp")) {
                m->setScale(CELL_DEFAULT_SCALE);
                m->setVisible(false);
                cell->addChild(m, 10);
                cell->lastMove = m;
            }
        }
    }
}

// The piece starts hidden, at its home and in tray scale. slot is written last, when the piece is
// complete.
void GameScene::addSpecialPiece(Block*& slot, eng::Vec2 home, int code)
{
    Block* piece = Block::create();
    piece->home = home;
    piece->setPosition(home);
    piece->setScale(trayScale);
    piece->setVisible(false);
    addChild(piece, 30);
    piece->createBlock(code, false);
    piece->removeShadow();
    piece->createGrayShadow();
    slot = piece;
}

void GameScene::drawSharedUI()
{
    eng::ColorRect* background = fullScreenBackground();
    SafeareaManager::getInstance()->fitBackground(background);   // the whole window, not only the design area
    addChild(background, 0);

    if (Button* pause = makeButton("res/ingame/pause.webp", TAG_PAUSE)) {
        pause->setPosition(680, 1110);
        hudTop->addChild(pause, 10);
        addButton(pause);
    }

    const char* boards[2] = {"res/ingame/hexa_board.webp", "res/ingame/hexa_board2.webp"};
    for (int i = 0; i < (BOARD_LINE == 6 ? 2 : 1); ++i) {
        eng::Sprite* board = eng::Sprite::create(boards[i]);
        if (!board) continue;
        board->setPosition(BOARD_OFFSET_X, BOARD_OFFSET_Y);
        if (BOARD_LINE == 6) board->setScale(CELL_DEFAULT_SCALE);
        addChild(board, 1);
    }

    items().drawItems();

    for (size_t i = 0; i < 3; ++i) {
        Block* piece = Block::create();
        piece->home = TRAY_SLOTS[i];
        piece->setPosition(TRAY_SLOTS[i]);
        piece->setScale(trayScale);
        addChild(piece, 20);
        tray[i] = piece;
        eng::ColorRect* area = eng::ColorRect::create({255, 255, 255, 255}, TRAY_AREA.width, TRAY_AREA.height);
        area->setPosition(TRAY_SLOTS[i]);
        area->setOpacity(0);
        addChild(area, 10);
        trayAreas[i] = area;
    }

    // The board, its cells and the top bar stand still through most frames
    // (a piece in the finger moves above them): the display keeps what is
    // drawn before the tray as one picture while it comes out the same.
    // While the finger crosses cells only the cells change (highlights,
    // focus), so the board and the top bar under them are kept as well.
    eng::Node* beneathCells = eng::Node::create();
    beneathCells->setBeneathMark(eng::Node::BeneathMark::Before);
    addChild(beneathCells, 14);
    eng::Node* beneathTray = eng::Node::create();
    beneathTray->setBeneathMark(eng::Node::BeneathMark::Before);
    addChild(beneathTray, 19);
}

void GameScene::drawEndlessTopMenu()
{
    scoreNumber = SpriteNumber::create(score, 310, 1110, 24, 30, 0, "res/ingame/num_score", "webp");
    scoreNumber->setAlign(SpriteNumber::ALIGN_RIGHT);
    hudTop->addChild(scoreNumber, 5);
    if (eng::Sprite* mode = eng::Sprite::create("res/ingame/mode_endless.webp")) {
        mode->setPosition(360, 1110);
        hudTop->addChild(mode, 5);
    }
    bestNumber = SpriteNumber::create(PlayerInfo::getInstance()->getEndlessBestScore(), 410, 1110, 24, 30, 0,
                                      "res/result/num_best", "webp");
    bestNumber->setAlign(SpriteNumber::ALIGN_LEFT);
    hudTop->addChild(bestNumber, 5);
}

void GameScene::update(float dt)
{
    items().update(dt);
}

void GameScene::onEnter()
{
    SBLayer::onEnter();
    // The two-player popup opens on entering, while the stage and endless popups wait until the
    // transition has finished.
    if (GameManager::getInstance()->isCorrectMode(MODE_MULTI)) showMultiStartPopup();
}

void GameScene::onEnterTransitionDidFinish()
{
    SBLayer::onEnterTransitionDidFinish();
    GameManager* gm = GameManager::getInstance();
    if (gm->isCorrectMode(MODE_STAGE)) showStageStartPopup();
    else if (gm->isCorrectMode(MODE_ENDLESS)) showEndlessPopup();

    if (gm->isCorrectMode(MODE_MULTI)) return;   // the match start deals
    if (!resumed_) {
        tutorial().dealFirstPieces();
        return;
    }
    // A kept game: its own tray, and the continue where it was left.
    createDPBlock(resumedTray_);
    if (resumedContinue_) items().resumeContinue(resumedContinue_);
}

void GameScene::onExit()
{
    SBLayer::onExit();
}

void GameScene::onExitTransitionDidStart()
{
    // Nothing is saved on leaving; an endless score only counts through the
    // result. Another scene taking over means the player left this game (the
    // menu, a retry, the next stage): it is not kept. The end of the process
    // replaces nothing, and leaves the game to come back to.
    if (eng::Director::get()->getRunningScene()) record().forget();
    SBLayer::onExitTransitionDidStart();
}
