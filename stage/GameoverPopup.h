#pragma once
// The popup that ends every game. A lost stage opens on the continue offer
// (500 gold for three removers); every other game opens on its result: the
// stage with its mission, the endless score and best, or the two-player
// win or loss, with the gold the game paid. From there: the menu, the next
// stage, a retry, a rematch, or a look at the board.
//
// What the game earned is recorded when it ends (stage/GameResult.h); this
// popup only shows it.
#include "stage/GameResult.h"
#include "stage/MissionSummary.h"
#include "ui/HexaPopup.h"

class GameScene;

class GameoverPopup : public HexaPopup {
public:
    static constexpr eng::Size OPEN_SIZE{720, 600};
    static constexpr int CONTINUE_PRICE = 500;

    static GameoverPopup* create();
    bool init() override;
    void onEnter() override;
    // The frame grows to OPEN_SIZE and the popup opens on its first view.
    void showAnimation(eng::Size openSize) override;

    void setScoreMissionInfo(int score, int goal, int moves);
    void setLifeMissionInfo(int left, int total, int moves);
    void setIceMissionInfo(int left, int total, int moves);
    // `left` and `total`: the nine per-colour counts; only the shown colours are kept.
    void setColorMissionInfo(const int* shown, const int* left, const int* total, int moves);
    void setEndlessInfo(int score);
    void setGameScene(GameScene* scene) { gameScene = scene; }
    // What the game recorded when it ended: the gold to show, where "next" leads.
    void setResult(const GameResult& r) { result = r; }

    void drawContinueUI();
    void drawStageUI();
    void drawEndlessUI();
    void drawMultiUI();

    // Shows the result view (true) or the continue view (false).
    void showGameoverPopup(bool showResult);
    void showGameoverTitle(bool showResult);
    void callback_btn(Button* button, TAG_BTN tag) override;

    bool isShowingBoard() const;
    const MissionFigures& figures() const { return mission; }
    eng::Node* getResultView() const { return resultView; }
    eng::Node* getContinueView() const { return continueView; }
    eng::Node* getRewardPicture() const { return rewardPicture; }
    // "opening", "result", "continue", "switching" or "board".
    std::string currentView() const override;

private:
    GameoverPopup() = default;
    Button* addButtonTo(eng::Node* view, const char* picture, TAG_BTN tag, eng::Vec2 at);
    void addPicture(eng::Node* view, const char* picture, eng::Vec2 at);
    void addBoardButton(eng::Node* view);
    void addShareButton(eng::Node* view);
    void showReward(int gold);
    void drawFinalScores();
    void switchView(bool toResult);
    void lookAtBoard();
    void backFromBoard();
    void leaveFor(int sceneId, int transition);
    void pressContinue();

    GameScene* gameScene = nullptr;
    MissionFigures mission;
    int score = 0;
    int moveCount = 0;
    GameResult result;
    bool showingResult = true;
    bool switching = true;   // until the frame has opened
    bool opened = false;
    bool leaving = false;    // a button has asked for another screen

    eng::Node* resultView = nullptr;
    eng::Node* continueView = nullptr;
    eng::Node* boardView = nullptr;
    eng::Node* resultTitle = nullptr;
    eng::Node* continueTitle = nullptr;
    eng::Node* rewardPicture = nullptr;
};
