#pragma once
// The board scene, in which every mode is played. On its own it is the
// endless board; a mode adds its subsystems as parts the scene owns
// (BoardParts: missions, items, tutorial, popups, the two-player match), and
// the operations that belong to a part are one-line delegations here.
// The rules are the board model's (board/model/): the scene holds a
// BoardState, asks it every fit, placement and clear, and animates the
// MoveOutcome it answers with.
// The code is split by concern: GameSceneGeometry (hex coordinates and
// metrics), GameSceneSetup (creation, layout, entering), GameSceneTray (the
// tray and its random supply), GameSceneDrag (dragging, previews, placement),
// GameSceneLines (showing a move's outcome), GameSceneEnd (out of moves, end
// of game) and GameSceneParts (the delegations and the buttons).
#include "board/Block.h"
#include "board/BoardItems.h"
#include "board/BoardMatch.h"
#include "board/BoardMissions.h"
#include "board/BoardPopups.h"
#include "board/BoardRecord.h"
#include "board/BoardTutorial.h"
#include "board/model/GameRecord.h"
#include "board/Cell.h"
#include "board/model/BoardState.h"
#include "board/model/Supply.h"
#include "engine/Math.h"
#include "ui/SBLayer.h"

#include <array>
#include <memory>
#include <type_traits>

// The parts a board is built with; an empty one leaves the base behaviour.
// This is the one list of the kinds of part.
struct BoardParts {
    std::unique_ptr<BoardMissions> missions;
    std::unique_ptr<BoardItems> items;
    std::unique_ptr<BoardTutorial> tutorial;
    std::unique_ptr<BoardPopups> popups;
    std::unique_ptr<BoardMatch> match;
    std::unique_ptr<BoardRecord> record;

    // Calls f on every slot, in the order above.
    template <class F>
    void forEach(F&& f)
    {
        f(missions);
        f(items);
        f(tutorial);
        f(popups);
        f(match);
        f(record);
    }
    // Puts `part` in the slot of its kind.
    template <class Part>
    void install(std::unique_ptr<Part> part)
    {
        forEach([&](auto& slot) {
            using Base = typename std::decay_t<decltype(slot)>::element_type;
            if constexpr (std::is_base_of_v<Base, Part>) slot = std::move(part);
        });
    }
};

class SpriteNumber;

class ClearFeedback;

class GameScene : public SBLayer {
public:
    // --- board metrics (rewritten by setBoardInfo before each board) ------
    // The drawing's copy of the running board's HexMetrics, and its sizes on the canvas.
    static HexMetrics METRICS;
    static int BOARD_LINE;
    static int BOARD_SIZE;
    static float CELL_SIZE_X;
    static float CELL_SIZE_Y;
    static float CELL_NEXT_X;
    static float CELL_NEXT_Y;
    static float BOARD_OFFSET_X;
    static float BOARD_OFFSET_Y;
    static float CELL_DEFAULT_SCALE;
    // Largest board across (L = 6); the cell table is always this big.
    static constexpr int MAX_BOARD_SIZE = HexMetrics::MAX_SIZE;

    // Sets the metrics for a board side directly (tests, the map editor's toggle).
    static void setBoardMetrics(int boardLine);

    // --- geometry -------------------------------------------------------------
    static eng::Vec2 cube2arrayIndex(eng::Vec3 cube);
    static eng::Vec3 arrayIndex2cube(eng::Vec2 index);
    static int getStartIndexY(int x);
    static int getStartIndexZ(int x);
    static eng::Vec2 index2pos(eng::Vec3 cube);
    static eng::Vec2 index2localPos(eng::Vec3 cube);
    static eng::Vec3 pos2index(eng::Vec2 pos);
    static eng::Vec3 cube_round(eng::Vec3 cube);
    static eng::Vec3 hex2cube(eng::Vec2 hex) { return {hex.x, hex.y, -hex.x - hex.y}; }
    static eng::Vec2 cube2hex(eng::Vec3 cube) { return {cube.x, cube.y}; }
    static eng::Vec3 cube_neighbor(eng::Vec3 cube, int direction);

    // --- creation and layout ------------------------------------------------
    // The board with `parts` installed (app/Scenes.cpp picks them per mode).
    static eng::Scene* createScene(BoardParts parts = {});
    // A stage-mode board of side `boardLine` with no map and no parts, for looking at both sizes.
    static eng::Scene* createDevelopmentScene(int boardLine);
    static GameScene* create(BoardParts parts = {});
    ~GameScene() override;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void update(float dt) override;

    void setPopupNode(eng::Node* node) { popupNode = node; }
    eng::Node* getPopupNode() const { return popupNode; }
    // The container of the top bar's pieces (pause, mission or score panel,
    // two-player panel): it follows the window's top edge. Positions inside
    // it are design positions.
    eng::Node* getTopBar() const { return hudTop; }
    // What each move earns, drawn over the board (score, callouts, particles, shake).
    ClearFeedback* feedback() const { return feedback_; }
    void setBoardInfo();
    void initBoard();
    void drawSharedUI();
    void drawEndlessTopMenu();

    // --- tray -------------------------------------------------------------------
    // One random piece code from the game's stream (supply::pickBlockType).
    int pickBlockType(int limit);
    int pickBlockType() { return pickBlockType(7); }
    static int getBlockCellCount(int code) { return Piece::cellCount(code); }
    bool isPickAble(int code) const { return board_.fitsAnywhere(code); }
    void createDPBlock(const int* codes);
    // Deals exactly these pieces (empty ones leave their place empty).
    void createDPBlock(const Tray& pieces);
    void createDPBlock();
    bool isNeedMoreDPBlock() const;
    void resetPickBlock(bool notify);
    void resetPickBlockWithoutMulti();
    void setDPBlockDisable();
    void setDPBlockEnable();
    void setDPBlockSelectAble(float elapsed);

    // --- dragging and dropping ------------------------------------------------
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    bool checkDropAble();
    bool checkRemoveAble();
    void displayBlockShadow();
    void displayRemoveAbleLine();
    void displayRemoveAbleCell();
    void resetBoardEffect();
    // Places the dragged piece where it is over the board: the move's score gain.
    int setDropBlock();
    // Places `piece` with its anchor on `anchorIndex`, shows it, counts the
    // move and empties the piece. Refused (done false) where it does not fit.
    MoveOutcome setDropBlock(Block* piece, eng::Vec2 anchorIndex);
    // The one placement every piece goes through: the model places the
    // piece's cells and the scene draws the new content. The caller counts
    // the move and shows the outcome (showOutcome) when its own work is done.
    MoveOutcome placePiece(const Block* piece, eng::Vec2 anchorIndex);
    // A remover piece anchored on `anchorIndex`: the model takes its layer off, the scene shows it.
    MoveOutcome setDropRemover(eng::Vec2 anchorIndex);
    void resetLastDrop();
    // Array index of the board cell under the piece's anchor cell (may be off the board).
    eng::Vec2 anchorIndexOf(const Block* piece) const;

    // --- line clearing, end of play ---------------------------------------------
    // Clears the complete lines as they stand and shows it: the gain.
    int checkBoardLine();
    // Shows what a move did: new content, broken ice, hits and clears, with
    // their sounds; the missions count it. `byRemover`: the ice of a remover
    // shrinks away instead of bursting.
    void showOutcome(const MoveOutcome& move, bool byRemover = false);
    void playIceBreak(Cell* cell);
    bool checkPlayAble() const { return board_.anyFit(trayPieces()); }
    void showGameoverPopup();
    // The endless score bar, then the mission display.
    void refreshMissionInfo();

    void callback_btn(Button* button, TAG_BTN tag) override;

    // --- the parts (installed per mode; see BoardParts) ------------------------
    BoardMissions& missions() const { return *parts_.missions; }
    BoardItems& items() const { return *parts_.items; }
    BoardTutorial& tutorial() const { return *parts_.tutorial; }
    BoardPopups& popups() const { return *parts_.popups; }
    BoardMatch& match() const { return *parts_.match; }
    BoardRecord& record() const { return *parts_.record; }

    // Operations that belong to a part, under their usual names.
    void loadMap(int stage) { missions().loadMap(stage); }
    void drawMissionMenu() { missions().drawMissionMenu(); }
    bool checkMissionClear() const { return missions().checkMissionClear(); }
    void increateIceBlock() { missions().increateIceBlock(); }
    int getMissionType() const { return missions().getMissionType(); }
    void pressItemMinus() { items().pressItemMinus(); }
    void pressItemPlus() { items().pressItemPlus(); }
    void pressItemCancel() { items().pressItemCancel(); }
    MoveOutcome setDropBlockItemPlus() { return items().setDropBlockItemPlus(); }
    MoveOutcome setDropBlockItemMinus() { return items().setDropBlockItemMinus(); }
    MoveOutcome setDropContinueBlock() { return items().setDropContinueBlock(); }
    void continueGame() { items().continueGame(); }
    void setTutorialStep() { tutorial().setTutorialStep(); }
    void setGuideIcon(Cell* cell, int kind) { tutorial().setGuideIcon(cell, kind); }
    void showGuideTip(const char* tip) { tutorial().showGuideTip(tip); }
    void showStageStartPopup() { popups().showStageStartPopup(); }
    void showEndlessPopup() { popups().showEndlessPopup(); }
    void showPausePopup() { popups().showPausePopup(); }
    void drawGameoverPopup(float elapsed) { popups().drawGameoverPopup(elapsed); }
    void recordResult() { popups().recordResult(); }
    bool isMyTurn() const { return match().isMyTurn(); }
    void setTurn(bool mine) { match().setTurn(mine); }
    void drawMultiMenu() { match().drawMultiMenu(); }
    void showMultiStartPopup() { match().showMultiStartPopup(); }
    void showMultiQuitChoice() { match().showMultiQuitChoice(); }
    void sendMultiData(MoveEventKind kind, const int* values, int count) { match().sendMultiData(kind, values, count); }
    void setMultiInfo(float dt) { match().setMultiInfo(dt); }
    void stopMultiUpdate() { match().stopMultiUpdate(); }

    // --- for the parts -------------------------------------------------------------
    // Puts a piece back in its home place at the tray scale, without its shadow.
    void returnHome(Block* piece);
    void setDragged(Block* piece) { dragged = piece; }
    // The part of the rest of a move every move shares, in its fixed order:
    // ice spreads (unless some broke), the score grows by the gain, the
    // mission display follows and a won mission ends the game.
    void settleMove(const MoveOutcome& move);
    // The rest of a move after a remover piece (item minus, continue) has landed.
    void finishRemoverDrop(const MoveOutcome& move, bool continuePiece);
    // A move is complete: the game is kept to come back to (not a tutorial, not a game that ended).
    void keepGame();
    bool anyFrozenCell() const { return board_.anyFrozen(); }
    void addSpecialPiece(Block*& slot, eng::Vec2 home, int code);

    // --- the board's content ------------------------------------------------------
    // The rules' board: every test of a fit, a clear or a cell's content reads this.
    const BoardState& state() const { return board_; }
    // Gives cell (a, b) its content with its pictures (maps, the editor, tests).
    void setCellContent(int a, int b, int code, int hits, bool frozen = false);
    // Adds or takes away the ice cover of (a, b) with its picture, at the cell scale.
    void setCellFrozen(int a, int b, bool frozen);
    void setCellUsable(int a, int b, bool usable) { board_.setUsable(a, b, usable); }
    void setAllCellsUsable(bool usable) { board_.setAllUsable(usable); }
    // After a move: the mission's ice spreads on the board (MissionState::growIce,
    // drawing from the game's random stream), and the scene shows it.
    void spreadIce(MissionState& mission);
    // The game as the rules see it, with the session's mode and stage.
    GameRecord snapshot() const;
    // Puts a kept game on this board (set up for the same mode, stage and
    // side): cells, score, moves, mission, random stream; the tray and any
    // continue pieces come when the board has entered.
    void restoreGame(const GameRecord& game);
    // The random stream the deal and the spread of ice draw from (the game's).
    static RandomState randomState();
    static void setRandomState(const RandomState& r);

    // --- state read by the dump, the autoplayer and tests ----------------------
    // The pictures of cell (a, b), null off the board.
    Cell* cellAt(int a, int b) const;
    // The tray as the rules see it (empty slots are empty pieces).
    Tray trayPieces() const;
    Block* getTray(int slot) const { return tray[size_t(slot)]; }
    eng::Node* getTrayArea(int slot) const { return trayAreas[size_t(slot)]; }
    Block* getDragged() const { return dragged; }
    int getScore() const { return score; }
    int getMoveCount() const { return moveCount; }
    bool isTraySelectable() const { return traySelectable; }
    bool isGameOverShown() const { return gameOverShown; }
    bool isResultDue() const { return resultDue; }
    // The score decides the shares of the random deal.
    void setScore(int s) { score = s; }
    // A continue lets a lost game end again: its next end is due a result of its own.
    void setGameOverShown(bool shown)
    {
        gameOverShown = shown;
        if (!shown) resultDue = false;
    }
    void countMove() { ++moveCount; }

    float trayScale = 0.65f;
    float focusScale = 0.78f;
    int pickedIndex = 0;
    eng::Vec2 lastDrop{-1, -1};

    // The endless bar.
    SpriteNumber* scoreNumber = nullptr;
    SpriteNumber* bestNumber = nullptr;

protected:
    explicit GameScene(BoardParts parts);

    void showFocus(Cell* cell);
    // The content picture of a cell with content `code` at the cell scale (null without art).
    void showContent(Cell* cell, int code, eng::Texture* texture = nullptr);
    void showIce(Cell* cell, float scale);
    void pickUp(Block* piece, eng::Vec2 p);
    void finishDrop();

    eng::Node* popupNode = nullptr;
    eng::Node* hudTop = nullptr;   // child of this layer
    ClearFeedback* feedback_ = nullptr;
    Cell* cells[MAX_BOARD_SIZE][MAX_BOARD_SIZE] = {};
    BoardState board_;
    // A kept game's tray and continue pieces, put out once the board has entered.
    bool resumed_ = false;
    Tray resumedTray_;
    uint8_t resumedContinue_ = 0;
    std::array<eng::Node*, 3> trayAreas{};
    Block* dragged = nullptr;
    std::array<Block*, 3> tray{};
    bool resultDue = false;
    bool gameOverShown = false;
    bool traySelectable = false;
    int moveCount = 0;
    int score = 0;

private:
    // Every slot filled: a part not installed is its base class.
    BoardParts parts_;
};
