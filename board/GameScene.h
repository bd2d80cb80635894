#pragma once
// The board scene, in which every mode is played. Its code is split by
// concern: GameSceneGeometry (hex coordinates and metrics), GameSceneSetup
// (creation, layout, entering), GameSceneTray (the tray and its random
// supply), GameSceneDrag (dragging, previews, placement), GameSceneLines
// (line clearing and scoring), GameSceneEnd (out of moves, end of game),
// GameSceneMission (mission counters and display refresh) and GameSceneHooks
// (calls into stages, items, the tutorial and two-player play, which those
// modules fill in).
#include "board/Block.h"
#include "board/Cell.h"
#include "engine/Math.h"
#include "ui/SBLayer.h"

#include <array>

class SpriteNumber;

class GameScene : public SBLayer {
public:
    // --- board metrics (rewritten by setBoardInfo before each board) ------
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
    static constexpr int MAX_BOARD_SIZE = 11;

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
    static eng::Scene* createScene();
    // A stage-mode board of side `boardLine` with no map, for looking at both sizes.
    static eng::Scene* createDevelopmentScene(int boardLine);
    static GameScene* create();
    ~GameScene() override;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void update(float dt) override;

    void setPopupNode(eng::Node* node) { popupNode = node; }
    eng::Node* getPopupNode() const { return popupNode; }
    void setBoardInfo();
    void initBoard();
    void drawSharedUI();
    void drawEndlessTopMenu();

    // --- tray -------------------------------------------------------------------
    int pickBlockType(int limit);
    int pickBlockType() { return pickBlockType(7); }
    static int getBlockCellCount(int code);
    bool isPickAble(int code) const;
    void createDPBlock(const int* codes);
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
    int setDropBlock();
    int setDropBlock(Block* piece, eng::Vec2 anchorIndex);
    void resetLastDrop();
    // Array index of the board cell under the piece's anchor cell (may be off the board).
    eng::Vec2 anchorIndexOf(const Block* piece) const;

    // --- line clearing, end of play, missions ----------------------------------
    int checkBoardLine();
    void playIceBreak(Cell* cell);
    bool checkPlayAble() const;
    void showGameoverPopup();
    void refreshMissionInfo();
    void increateIceBlock();
    bool checkMissionClear() const;

    void callback_btn(Button* button, TAG_BTN tag) override;

    // --- calls into later modules (stages, items, tutorial, two-player) --------
    void loadMap(int stage);
    void drawMissionMenu();
    void drawScoreMenu();
    void drawLifeMenu();
    void drawIceMenu();
    void drawColorMenu();
    void drawMultiMenu();
    void showMultiStartPopup();
    void showStageStartPopup();
    void showEndlessPopup();
    void showPausePopup();
    void showMultiQuitChoice();
    void pressItemMinus();
    void pressItemPlus();
    void pressItemCancel();
    void setTutorialStep();
    void setGuideIcon(Cell* cell, int kind);
    int setDropBlockItemPlus();
    void setDropBlockItemMinus();
    void setDropContinueBlock();
    void drawGameoverPopup(float elapsed);
    void sendMultiData(int kind, const int* values, int count);
    void setTurn(bool mine);
    void stopMultiUpdate();

    // --- state read by the dump, the autoplayer and tests ----------------------
    Cell* cellAt(int a, int b) const;
    Block* getTray(int slot) const { return tray[size_t(slot)]; }
    eng::Node* getTrayArea(int slot) const { return trayAreas[size_t(slot)]; }
    Block* getDragged() const { return dragged; }
    int getScore() const { return score; }
    int getMoveCount() const { return moveCount; }
    bool isTraySelectable() const { return traySelectable; }
    bool isMyTurn() const { return myTurn; }
    bool isGameOverShown() const { return gameOverShown; }
    bool isResultDue() const { return resultDue; }
    int getMissionType() const { return missionType; }

    float trayScale = 0.65f;
    float focusScale = 0.78f;
    int tutorialStep = 0;
    bool gameOverShown = false;
    bool leavingForMenu = false;   // a pause has asked for the menu
    bool traySelectable = false;
    bool itemMinusMode = false, itemPlusMode = false, continueMode = false;
    bool myTurn = true;
    int pickedIndex = 0;
    int moveCount = 0;
    int score = 0;
    int missionType = 0;
    int scoreGoal = 0, lifeLeft = 0, lifeTotal = 0, iceLeft = 0, iceTotal = 0;
    std::array<int, 9> colorLeft{}, colorTotal{};
    std::array<int, 3> colorShown{Cell::CELL_EMPTY, Cell::CELL_EMPTY, Cell::CELL_EMPTY};
    bool iceBroken = false;
    eng::Vec2 lastDrop{-1, -1};

    // Mission display (stage mode), endless bar and item counts.
    eng::Sprite* scoreGaugeFill = nullptr;
    SpriteNumber* missionNumber = nullptr;
    std::array<SpriteNumber*, 3> colorNumbers{};
    SpriteNumber* scoreNumber = nullptr;
    SpriteNumber* bestNumber = nullptr;
    SpriteNumber* itemMinusNumber = nullptr;
    SpriteNumber* itemPlusNumber = nullptr;
    float turnTime = 0;

protected:
    GameScene();

    // Piece offsets as whole numbers, for the fit tests.
    struct Offsets {
        int count = 0;
        int dx[Block::MAX_CELLS] = {}, dy[Block::MAX_CELLS] = {};
    };
    static Offsets offsetsOf(const Block* piece);
    bool fitsAnywhere(const Offsets& o) const;
    // Array position where piece cell `c` lands for an anchor index.
    static void landing(eng::Vec2 anchorIndex, const Cell* c, int& a, int& b);
    void showFocus(Cell* cell);
    void returnHome(Block* piece);
    void pickUp(Block* piece, eng::Vec2 p);
    void finishDrop();
    void finishRemoverDrop(bool continuePiece);
    bool anyFrozenCell() const;
    void addItemButtons();
    void addSpecialPiece(Block*& slot, eng::Vec2 home, int code);

    eng::Node* popupNode = nullptr;
    Cell* cells[MAX_BOARD_SIZE][MAX_BOARD_SIZE] = {};
    std::array<eng::Node*, 3> trayAreas{};
    Block* dragged = nullptr;
    std::array<Block*, 3> tray{};
    Block* itemPlusPiece = nullptr;
    Block* itemMinusPiece = nullptr;
    Button* cancelButton = nullptr;
    std::array<Block*, 3> continuePieces{};
    int shownItemPlus = -1, shownItemMinus = -1;
    bool resultDue = false;
    bool isDevelopment = false;
};
