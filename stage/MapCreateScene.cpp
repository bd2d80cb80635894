/*
 * Lets the user paint a stage's starting board, set its mission and goals, and keep them in that
 * stage's map file. Button presses go through callback_btn, which picks a tool, a mission type, a
 * stage number or a file action; a touch that no button takes becomes a stroke, which dropBlock
 * paints cell by cell with the current tool. The cells are held in the inherited board state, the
 * goals and the tool in this class, and currentMap and loadMap carry cells and goals to and from
 * MapData. The stage number is the level in PlayerInfo, so stepping through stages here changes
 * that level.
 */
#include "stage/MapCreateScene.h"

#include "app/session/GameManager.h"
#include "app/session/SafeareaManager.h"
#include "board/BoardDump.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "services/SpriteNumber.h"
#include "stage/MapFile.h"
#include "ui/SceneRegistry.h"

#include <algorithm>
#include <cstdlib>

namespace {
// The editor's board sits lower than the game's, below the tools.
constexpr float EDITOR_BOARD_X = 360, EDITOR_BOARD_Y = 380;
constexpr float TOOL_PICTURE_SCALE = 0.82f;
// A chosen tool's button shrinks to this while the mark behind it keeps TOOL_PICTURE_SCALE, so the
// picture shows at about 0.82 * 0.78 = 0.64 of its size.
constexpr float MARKED_SCALE = 0.78f;
constexpr float TOP_ROW_Y = 1220;
const eng::Color4B BLACK{0, 0, 0, 255};
const eng::Color4B RED{220, 40, 40, 255};
const eng::Color4B BOX_GREY{200, 200, 200, 255};
const eng::Color3B ERASER_GREY{150, 150, 150};
constexpr int MIN_STAGE = 1, MAX_STAGE = 500;

std::string colourPicture(int c) { return "res/ingame/hexa" + std::to_string(c) + ".webp"; }

// Leading decimal digits of a text; 0 when there are none.
int leadingNumber(const std::string& text)
{
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        // Tested after each digit, so v cannot overflow however long the text is, and a larger
        // number becomes the largest int. A text of "12a3" gives 12, and "-5" gives 0.
        if (v > 2147483647LL) return 2147483647;
    }
    return int(v);
}
} // namespace

eng::Scene* MapCreateScene::createScene()
{
    registerBoardDump();   // the painted board in state dumps
    eng::Scene* scene = eng::Scene::create();
    // When the layer cannot be made the caller still gets a scene, only an empty one.
    if (MapCreateScene* layer = MapCreateScene::create()) {
        SafeareaManager::getInstance()->fitRoot(layer);   // regular hexagons in any window
        scene->addChild(layer);
    }
    return scene;
}

MapCreateScene* MapCreateScene::create()
{
    return eng::createWith(new MapCreateScene(), [](MapCreateScene* m) { return m->init(); });
}

// saveMap and loadMap both take the path from here, so a saved stage is found again under the same
// name.
std::string MapCreateScene::mapPath(int stage)
{
    return eng::Files::get()->getWritablePath() + MapFile::fileName(stage);
}

bool MapCreateScene::init()
{
    if (!SBLayer::init()) return false;
    // The session's board line, whatever mode was played last (endless would force 5).
    setBoardMetrics(GameManager::getInstance()->getBoardLine());
    // The editor's own offsets go in before initBoard, and drawMapToolUI uses them again to put
    // the plates at the same centre.
    BOARD_OFFSET_X = EDITOR_BOARD_X;
    BOARD_OFFSET_Y = EDITOR_BOARD_Y;
    initBoard();
    drawMapToolUI();
    return true;
}

// No tray, no pieces, no popups: only the layer's own listeners.
void MapCreateScene::onEnter() { SBLayer::onEnter(); }
void MapCreateScene::onEnterTransitionDidFinish() { SBLayer::onEnterTransitionDidFinish(); }
void MapCreateScene::onExitTransitionDidStart() { SBLayer::onExitTransitionDidStart(); }
void MapCreateScene::onExit() { SBLayer::onExit(); }

Button* MapCreateScene::textButton(const std::string& text, int tag, eng::Vec2 at, float size, eng::Vec2 anchor)
{
    eng::Label* label = eng::Label::create(text, size);
    if (!label) return nullptr;
    label->setTextColor(BLACK);
    label->setAnchorPoint(anchor);
    return placeButton(label, tag, at);
}

Button* MapCreateScene::pictureButton(const std::string& file, int tag, eng::Vec2 at, float pictureScale)
{
    eng::Sprite* pic = eng::Sprite::create(file);
    if (!pic) return nullptr;
    pic->setScale(pictureScale);
    return placeButton(pic, tag, at);
}

// The tag is used twice: the callback captures it for callback_btn, and the node carries it so
// that getToolButton can find the button. The face is a label or a picture, already scaled or
// anchored by the caller.
Button* MapCreateScene::placeButton(eng::Node* face, int tag, eng::Vec2 at)
{
    Button* b = Button::create(face, [this, tag](Button* btn) { callback_btn(btn, TAG_BTN(tag)); });
    b->setPosition(at);
    b->setTag(tag);
    addChild(b, 10);
    addButton(b);
    return b;
}

eng::EditBox* MapCreateScene::goalBox(int tag, eng::Size size, eng::Vec2 at)
{
    eng::EditBox* box = eng::EditBox::create(size, BOX_GREY);
    box->setAnchorPoint({0, 0.5f});
    box->setPosition(at);
    box->setTag(tag);
    box->setInputMode(eng::InputMode::Numeric);
    box->setReturnType(eng::ReturnKey::Done);
    // Nine digits reach 999999999 at most, which still fits an int.
    box->setMaxLength(9);
    box->setFontSize(34);
    // As the delegate, the editor is told when an edit ends and stores the number then.
    box->setDelegate(this);
    addChild(box, 10);
    return box;
}

void MapCreateScene::drawMapToolUI()
{
    eng::ColorRect* white = eng::ColorRect::create({255, 255, 255, 255}, eng::DESIGN_SIZE.width, eng::DESIGN_SIZE.height);
    white->setPosition(eng::DESIGN_CENTRE);
    SafeareaManager::getInstance()->fitBackground(white);   // to the window's edges
    // Order 0 keeps the background under the plates at 1, the tool mark at 5 and the buttons and
    // boxes at 10.
    addChild(white, 0);

    textButton("|<", TAG_LEVEL_DOWN5, {50, TOP_ROW_Y});
    textButton(" < ", TAG_LEVEL_DOWN, {100, TOP_ROW_Y});
    levelLabel = eng::Label::create("", 40);
    levelLabel->setTextColor(BLACK);
    levelLabel->setPosition(175, TOP_ROW_Y);
    addChild(levelLabel, 10);
    // Writes to levelLabel, so the label has to be made first.
    showLevel();
    textButton(" > ", TAG_LEVEL_UP, {250, TOP_ROW_Y});
    textButton(">|", TAG_LEVEL_UP5, {300, TOP_ROW_Y});
    textButton("SAVE", TAG_SAVE, {400, TOP_ROW_Y});
    textButton("LOAD", TAG_LOAD, {525, TOP_ROW_Y});
    pictureButton("res/ingame/pause.webp", TAG_BACK, {680, TOP_ROW_Y}, 1);

    // Tools: nine colours, hp block, ice, eraser (toolButtons in that order).
    if (Button* eraser = pictureButton("res/ingame/made_w.webp", TAG_ERASER, {600, 1080}, TOOL_PICTURE_SCALE)) {
        eraser->getNormal()->setColor(ERASER_GREY);
        toolButtons[11] = eraser;
    }
    missionButtons[0] = textButton("Score", TAG_SCORE, {200, 1150}, 40, {1, 0.5f});
    goalBoxes[0] = goalBox(BOX_SCORE, {200, 60}, {210, 1150});
    missionButtons[1] = textButton("Life", TAG_LIFE, {200, 1080}, 40, {1, 0.5f});
    textButton("<", TAG_HP_DOWN, {240, 1090}, 60);
    if (Button* hp = pictureButton("res/ingame/hexa_hp.webp", TAG_HP, {310, 1080}, TOOL_PICTURE_SCALE)) {
        toolButtons[9] = hp;
        const eng::Size size = hp->getNormal()->getContentSize();
        hpNumber = SpriteNumber::create(hpValue, 0, 0, 17, 21, 0, "res/ingame/num_hp", "webp");
        // The number is a child of the block picture and sits at the middle of the picture's own
        // size, so it is scaled along with it when the tool is marked.
        hpNumber->setPositionNum(eng::Vec2(size.width / 2, size.height / 2));
        hp->getNormal()->addChild(hpNumber);
    }
    textButton(">", TAG_HP_UP, {380, 1090}, 60);
    missionButtons[2] = textButton("Ice", TAG_MISSION_ICE, {200, 1010}, 40, {1, 0.5f});
    goalBoxes[1] = goalBox(BOX_ICE, {200, 60}, {210, 1010});
    toolButtons[10] = pictureButton("res/ingame/hexa_ice.webp", TAG_ICE, {450, 1010}, TOOL_PICTURE_SCALE);
    missionButtons[3] = textButton("Color", TAG_COLOUR, {200, 940}, 40, {1, 0.5f});
    for (int i = 0; i < 9; ++i) {
        // Three columns 160 apart and three rows 70 apart. Colour 5 has i % 3 = 2 and i / 3 = 1,
        // which puts it at x 570, y 870.
        const float x = 250 + 160.0f * float(i % 3), y = 940 - 70.0f * float(i / 3);
        toolButtons[size_t(i)] = pictureButton(colourPicture(i), TAG_COLOUR0 + i, {x, y}, TOOL_PICTURE_SCALE);
        // Places 0 and 1 hold the score and ice boxes, so colour i takes place 2 + i. Later
        // lookups go by tag, not by place.
        goalBoxes[size_t(2 + i)] = goalBox(BOX_COLOUR0 + i, {80, 60}, {x + 35, y});
    }

    const char* plates[2] = {"res/ingame/hexa_board.webp", "res/ingame/hexa_board2.webp"};
    // A board line of 6 gets both plates, any other line just the first.
    for (int i = 0; i < (BOARD_LINE == 6 ? 2 : 1); ++i) {
        if (eng::Sprite* plate = eng::Sprite::create(plates[i])) {
            plate->setPosition(BOARD_OFFSET_X, BOARD_OFFSET_Y);
            plate->setScale(CELL_DEFAULT_SCALE);
            addChild(plate, 1);
        }
    }
    textButton("SIZE", TAG_SIZE, {140, 80});
    textButton("CLEAR", TAG_CLEAR, {580, 80});

    if (eng::Sprite* mark = eng::Sprite::create("res/ingame/made_b.webp")) {
        mark->setScale(TOOL_PICTURE_SCALE);
        mark->setVisible(false);
        addChild(mark, 5);
        toolHighlight = mark;
    }
    // Comes after the mission buttons are made, so that the one for the starting type is red from
    // the beginning.
    setMissionType(missionType);
}

void MapCreateScene::showLevel()
{
    char text[16];
    // Padded with zeros to four digits: stage 7 shows as 0007.
    std::snprintf(text, sizeof text, "%04d", PlayerInfo::getInstance()->getLevel());
    levelLabel->setString(text);
}

eng::EditBox* MapCreateScene::getBox(int tag) const
{
    for (eng::EditBox* b : goalBoxes)
        if (b && b->getTag() == tag) return b;
    return nullptr;
}

// A slot stays null when its picture did not load, and the search skips it. Null is also the
// answer for an unknown tag, and setDropBlock then marks nothing.
Button* MapCreateScene::getToolButton(int tag) const
{
    for (Button* b : toolButtons)
        if (b && b->getTag() == tag) return b;
    return nullptr;
}

// Colours the labels only; the missionType field is set by the callers. Button i stands for type 1
// << i, so type 4 turns the third label, Ice, red and the others black.
void MapCreateScene::setMissionType(int type)
{
    static constexpr int TYPES[4] = {1, 2, 4, 8};
    for (size_t i = 0; i < missionButtons.size(); ++i)
        if (missionButtons[i])
            if (auto* label = dynamic_cast<eng::Label*>(missionButtons[i]->getNormal()))
                label->setTextColor(TYPES[i] == type ? RED : BLACK);
}

// Puts the tool down and takes the mark off all tool buttons. It has to run before a new tool is
// marked, because setDropBlock does not unmark the old one.
void MapCreateScene::resetDropBlock()
{
    tool = TOOL_NONE;
    for (Button* b : toolButtons)
        if (b) b->setScale(1);
    if (toolHighlight) toolHighlight->setVisible(false);
}

// Only marks the button; callback_btn sets the tool itself just before.
void MapCreateScene::setDropBlock(int toolTag)
{
    Button* b = getToolButton(toolTag);
    if (!b) return;
    b->setScale(MARKED_SCALE);
    if (toolHighlight) {
        toolHighlight->setPosition(b->getPosition());
        toolHighlight->setVisible(true);
    }
}

void MapCreateScene::callback_btn(Button*, TAG_BTN tag)
{
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    PlayerInfo* info = PlayerInfo::getInstance();
    const int t = int(tag);
    switch (t) {
    case TAG_BACK: SceneRegistry::open(SceneId::MAIN); return;
    case TAG_CLEAR: clearBoard(); return;
    case TAG_LEVEL_DOWN:
    case TAG_LEVEL_DOWN5:
    case TAG_LEVEL_UP:
    case TAG_LEVEL_UP5: {
        const int step = t == TAG_LEVEL_DOWN ? -1 : t == TAG_LEVEL_DOWN5 ? -5 : t == TAG_LEVEL_UP ? 1 : 5;
        // The clamp keeps the stage within 1 to 500: from 3 a step of -5 gives -2 and so 1, from
        // 498 a step of 5 gives 503 and so 500.
        info->setLevel(std::clamp(info->getLevel() + step, MIN_STAGE, MAX_STAGE));
        showLevel();
        return;
    }
    case TAG_SAVE: saveMap(); return;
    case TAG_LOAD: {
        // loadMap paints only the cells the map fills, so old ones would stay without this. The
        // board is therefore emptied even when the stage has no file.
        clearBoard();
        loadMap(info->getLevel());
        return;
    }
    case TAG_HP_DOWN:
    case TAG_HP_UP:
        // Stops at 1 on the way down, so an hp block is painted with at least one hit.
        hpValue = t == TAG_HP_UP ? hpValue + 1 : std::max(hpValue - 1, 1);
        if (hpNumber) hpNumber->setNum(hpValue);
        return;
    case TAG_ICE:
    case TAG_HP:
    case TAG_ERASER:
        // Unlike a colour, these three stay chosen when pressed again.
        resetDropBlock();
        tool = t == TAG_ICE ? TOOL_ICE : t == TAG_HP ? TOOL_HP : TOOL_ERASER;
        setDropBlock(t);
        return;
    case TAG_SCORE: missionType = 1; setMissionType(1); return;
    case TAG_LIFE: missionType = 2; setMissionType(2); return;
    case TAG_MISSION_ICE: missionType = 4; setMissionType(4); return;
    case TAG_COLOUR: missionType = 8; setMissionType(8); return;
    case TAG_SIZE: {
        GameManager* gm = GameManager::getInstance();
        // init reads the board line once, so a new size needs the editor to be opened anew.
        gm->setBoardLine(gm->getBoardLine() == 6 ? 5 : 6);
        SceneRegistry::open(SceneId::EDITOR);
        return;
    }
    default: break;
    }
    // The nine colour tags follow each other from TAG_COLOUR0, so they are tested as a range, and
    // the offset is the colour number that tool holds.
    if (t >= TAG_COLOUR0 && t < TAG_COLOUR0 + 9) {
        const int colour = t - TAG_COLOUR0;
        // Noted before resetDropBlock sets the tool to TOOL_NONE, or a second press could not be
        // told from a first.
        const bool wasTool = tool == colour;
        resetDropBlock();
        if (wasTool) return;   // a second press puts the colour down
        tool = colour;
        setDropBlock(t);
    }
}

// --- goals -----------------------------------------------------------------------------

void MapCreateScene::storeBox(eng::EditBox* box)
{
    // An empty box stores 0. The box's tag picks the goal: BOX_COLOUR0 + 4 goes to colorLeft[4].
    const int value = leadingNumber(box->getText());
    const int tag = box->getTag();
    if (tag == BOX_SCORE) scoreGoal = value;
    else if (tag == BOX_ICE) iceLeft = value;
    else if (tag >= BOX_COLOUR0 && tag < BOX_COLOUR0 + 9) colorLeft[size_t(tag - BOX_COLOUR0)] = value;
}

// Both ends of an edit store the number; a second call simply overwrites it with what the box
// holds.
void MapCreateScene::editBoxEditingDidEnd(eng::EditBox* box) { storeBox(box); }
void MapCreateScene::editBoxReturn(eng::EditBox* box) { storeBox(box); }

// --- painting --------------------------------------------------------------------------

bool MapCreateScene::cellAtPoint(eng::Vec2 point, int& a, int& b) const
{
    // The point goes to layer space, then to a cube index, then to array indices rounded to the
    // nearest cell. The result is checked against the array's bounds only, and a place within them
    // can still have no cell, so callers ask cellAt as well.
    const eng::Vec2 index = cube2arrayIndex(pos2index(convertToNodeSpace(point)));
    a = int(std::lround(index.x));
    b = int(std::lround(index.y));
    return a >= 0 && b >= 0 && a < MAX_BOARD_SIZE && b < MAX_BOARD_SIZE;
}

bool MapCreateScene::onTouchBegan(eng::Touch* touch, eng::Event* event)
{
    // Cleared first, so that when a button takes the touch its moves and end go to SBLayer and do
    // not paint.
    painting = false;
    if (SBLayer::onTouchBegan(touch, event)) return true;   // a button took it
    painting = true;
    int a = 0, b = 0;
    if (cellAtPoint(touch->getLocation(), a, b)) {
        if (cellAt(a, b)) {
            // Where a stroke starts settles what it does. One that starts on a cell uses the tool;
            // one that starts beside the board puts the tool down, and dropBlock then empties each
            // cell it passes over.
            strokeOnBoard = true;
            // The first cell decides for the whole stroke: begun on a frozen cell it takes ice
            // off, otherwise it puts ice on. Passing the same cell twice in a drag therefore does
            // not flip it back.
            if (tool == TOOL_ICE) iceAdds = !state().at(a, b).frozen;
        } else {
            resetDropBlock();
            strokeOnBoard = false;
        }
        // Paints at once, so a tap without any move counts too.
        dropBlock(touch->getLocation());
    } else {
        resetDropBlock();
        strokeOnBoard = false;
    }
    return true;
}

void MapCreateScene::onTouchMoved(eng::Touch* touch, eng::Event* event)
{
    if (!painting) return SBLayer::onTouchMoved(touch, event);
    dropBlock(touch->getLocation());
}

void MapCreateScene::onTouchEnded(eng::Touch* touch, eng::Event* event)
{
    if (!painting) return SBLayer::onTouchEnded(touch, event);
    painting = false;
    dropBlock(touch->getLocation());
}

void MapCreateScene::onTouchCancelled(eng::Touch* touch, eng::Event* event)
{
    // Ends the stroke without painting its last point; cells already painted stay as they are.
    painting = false;
    SBLayer::onTouchCancelled(touch, event);
}

void MapCreateScene::dropBlock(eng::Vec2 point)
{
    int a = 0, b = 0;
    if (!cellAtPoint(point, a, b)) return;
    if (!cellAt(a, b)) return;
    // Tested before the tools, because a stroke from beside the board has none left and still has
    // to erase.
    if (!strokeOnBoard || tool == TOOL_ERASER) {
        removeCell(a, b);
        return;
    }
    const CellState& cell = state().at(a, b);
    if (tool >= 0 && tool <= 8) {
        paintCell(a, b, tool, 1);   // an ice cover stays
    } else if (tool == TOOL_ICE) {
        // Ice needs a block to cover, so empty cells are passed over, and a cell that already is
        // as the stroke wants it is not touched again.
        if (!cell.filled()) return;
        if (iceAdds != cell.frozen) setIce(a, b, iceAdds);
    } else if (tool == TOOL_HP) {
        paintCell(a, b, Cell::CELL_HP, hpValue);
    }
}

void MapCreateScene::removeCell(int a, int b)
{
    // The ice cover is kept apart from the cell's content, so both have to be cleared.
    setIce(a, b, false);
    setCellContent(a, b, Cell::CELL_EMPTY, 0);
}

void MapCreateScene::clearBoard()
{
    eng::log("reset");
    for (int a = 0; a < MAX_BOARD_SIZE; ++a)
        for (int b = 0; b < MAX_BOARD_SIZE; ++b)
            if (cellAt(a, b)) removeCell(a, b);
}

// --- the map file ----------------------------------------------------------------------

MapData MapCreateScene::currentMap() const
{
    MapData map;
    map.boardLine = BOARD_LINE;
    map.missionType = missionType;
    map.scoreGoal = scoreGoal;
    map.iceGoal = iceLeft;
    std::copy(colorLeft.begin(), colorLeft.end(), map.colorGoals.begin());
    // Only filled cells are copied; the rest stay as MapData makes them. The board line goes along
    // so that loadMap can tell a map of the other size.
    for (int a = 0; a < MAX_BOARD_SIZE; ++a)
        for (int b = 0; b < MAX_BOARD_SIZE; ++b)
            if (const CellState& cell = state().at(a, b); cell.filled())
                map.cells[size_t(a)][size_t(b)] = {cell.code, cell.hits, cell.frozen};
    return map;
}

void MapCreateScene::saveMap()
{
    // The stage is the one shown now, not the one last loaded: loading 3, stepping to 4 and saving
    // copies map 3 to stage 4.
    const int stage = PlayerInfo::getInstance()->getLevel();
    const std::string path = mapPath(stage);
    eng::log("path : %s", path.c_str());
    const std::string bytes = MapFile::write(currentMap());
    // A file that cannot be written is left as it was; the editor shows nothing.
    if (!bytes.empty()) eng::Files::writeAtomic(path, bytes);
}

void MapCreateScene::loadMap(int stage)
{
    std::string bytes;
    if (!eng::Files::readFile(mapPath(stage), bytes) || bytes.empty()) return;   // nothing there: nothing changes
    MapData map;
    map.boardLine = BOARD_LINE;
    map.missionType = missionType;
    MapFile::readStage(stage, bytes, map);
    if (map.boardLine != BOARD_LINE) {
        // A map of the other size: a new editor of that size loads it.
        GameManager::getInstance()->setBoardLine(map.boardLine);
        MapCreateScene* other = MapCreateScene::create();
        if (!other) return;
        // The new editor was made after setBoardLine, so its board line is the map's own and this
        // call paints instead of switching again. It reads the file itself; nothing from the map
        // read here is handed over.
        other->loadMap(stage);
        eng::Scene* scene = eng::Scene::create();
        SafeareaManager::getInstance()->fitRoot(other);
        scene->addChild(other);
        eng::Director::get()->replaceScene(scene);
        return;
    }
    missionType = map.missionType;
    scoreGoal = map.scoreGoal;
    iceLeft = map.iceGoal;
    std::copy(map.colorGoals.begin(), map.colorGoals.end(), colorLeft.begin());
    for (int a = 0; a < map.boardSize(); ++a)
        for (int b = 0; b < map.boardSize(); ++b) {
            const MapCell& record = map.cells[size_t(a)][size_t(b)];
            if (!cellAt(a, b) || record.code == Cell::CELL_EMPTY) continue;
            paintCell(a, b, record.code, record.hits);
            // Ice goes on after the block it covers.
            if (record.frozen) setIce(a, b, true);
        }
    setMissionType(missionType);
    // Shows the loaded goals in their boxes; a box that does not exist is skipped, and its goal is
    // still set.
    auto show = [this](int tag, int value) {
        if (eng::EditBox* box = getBox(tag)) box->setText(std::to_string(value));
    };
    show(BOX_SCORE, scoreGoal);
    show(BOX_ICE, iceLeft);
    for (int i = 0; i < 9; ++i) show(BOX_COLOUR0 + i, colorLeft[size_t(i)]);
}
