#pragma once
// The two-player match on the board: whose turn it is, the 15-second turn
// clock with its gauge, countdown and warning, the head-up display, the move
// events sent to the opponent and the replay of theirs from GameManager's
// queue, one a frame. Installed on the board in two-player mode by
// app/Scenes.cpp; the board reaches it through BoardMatch.
#include "board/BoardMatch.h"
#include "bridge/MoveEvent.h"

#include <json/json.h>

namespace eng {
class Node;
class Sprite;
}
class SpriteNumber;

class MatchFlow : public BoardMatch {
public:
    static constexpr float TURN_SECONDS = 15;
    static constexpr float WARNING_BELOW = 6;
    static constexpr float GAUGE_WIDTH = 175, GAUGE_HEIGHT = 28;
    // A held piece floats this far above its slot.
    static constexpr float HELD_LIFT = 200;

    MatchFlow();
    ~MatchFlow() override;

    bool isMyTurn() const override { return myTurn; }
    void setTurn(bool mine) override;
    void drawMultiMenu() override;
    void showMultiStartPopup() override;
    void showMultiQuitChoice() override;
    void sendMultiData(MoveEventKind kind, const int* values, int count) override;
    void setMultiInfo(float dt) override;
    void stopMultiUpdate() override;

    // Play begins once the start popup has gone.
    void startMultiGame(bool mine);
    // One record of the opponent's (kind 0 does nothing); false when it was refused.
    bool replay(const MULTI_DATA& d);

    // The match being played now, if any.
    static MatchFlow* current();
    // A new match was started by the host: this one sends and replays nothing more.
    void abandon();
    bool isAbandoned() const { return abandoned; }
    bool isStopped() const { return stopped; }
    bool isStarted() const { return started; }

    Json::Value dump() const;

    bool myTurn = true;
    float turnTime = 0;   // seconds left in the current turn
    int eventsSent = 0, eventsReceived = 0, eventsRefused = 0;

    eng::Sprite* myAttack = nullptr;
    eng::Sprite* enemyAttack = nullptr;
    eng::Sprite* gauge = nullptr;
    SpriteNumber* countdown = nullptr;
    eng::Node* warning = nullptr;

private:
    void pulse(eng::Sprite* icon, float sx);
    void showGauge();
    void place(const MULTI_DATA& d, bool deal);
    bool fitsAt(int slot, int column, int row) const;
    void endMatch(bool won);

    void showCountdown(bool on);

    bool started = false;
    bool stopped = false;
    bool countdownShown = false;
    bool abandoned = false;
};
