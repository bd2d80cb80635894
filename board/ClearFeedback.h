#pragma once
// What a move earns, shown on top of the board's own clearing animation: the
// score floating up from the clear ("+40"), a callout for two lines at once
// and a stronger one for three or more, a short burst of particles in the
// cleared cells' colours, and a small shake of the board for three lines.
// In a two-player game it also keeps and shows each player's score.
//
// It only draws: nothing here takes a touch or holds up the next move, and
// nothing draws from the game's random numbers. The board scene hands it
// every settled move (GameScene::settleMove).
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

#include <json/json.h>

#include <array>
#include <vector>

class GameScene;
class SpriteNumber;
struct MoveOutcome;

class ClearFeedback : public eng::Node {
public:
    static constexpr float FLOAT_TIME = 0.9f;     // the score rises and fades
    static constexpr float CALLOUT_TIME = 1.0f;
    static constexpr float BURST_TIME = 0.45f;
    static constexpr float SHAKE_TIME = 0.3f;
    static constexpr float SHAKE_SWING = 7;       // points
    static constexpr int PARTICLES_PER_CELL = 3;
    static constexpr int MAX_PARTICLES = 60;

    static ClearFeedback* create(GameScene* scene);
    using eng::Node::init;
    bool init(GameScene* scene);
    void update(float dt) override;

    // One settled move; `mine` tells whose it was in a two-player game.
    void onMove(const MoveOutcome& move, bool mine);

    // The two-player scores under the versus mark (drawn into `hud`).
    void drawMatchScores(eng::Node* hud);
    int matchScore(bool mine) const { return mine ? myScore : theirScore; }

    // For the state dump and tests.
    Json::Value dump() const;
    int particlesAlive() const;
    bool isShaking() const { return shakeLeft > 0; }

private:
    void makeWords();
    void floatScore(int gain, eng::Vec2 at);
    void callOut(int lines);
    void burst(const MoveOutcome& move);
    void startShake();
    void placeShaken(eng::Vec2 offset);

    GameScene* scene = nullptr;
    eng::Node* particles = nullptr;
    // Made once per board, at its first clear: the "+" and the number, the two callouts.
    eng::Node* scoreFloat = nullptr;
    eng::Label* plus = nullptr;
    SpriteNumber* gainNumber = nullptr;
    eng::Node* doubleCallout = nullptr;
    eng::Node* tripleCallout = nullptr;
    eng::Label* doubleWords = nullptr;
    eng::Label* tripleWords = nullptr;
    // The board's pictures and cells while they shake, with their places.
    std::vector<std::pair<eng::Node*, eng::Vec2>> shaken;
    float shakeLeft = 0;

    SpriteNumber* myScoreNumber = nullptr;
    SpriteNumber* theirScoreNumber = nullptr;
    int myScore = 0, theirScore = 0;

    // The last move's figures (the dump).
    int moves = 0, lastGain = 0, lastLines = 0, lastCleared = 0, lastBurst = 0;
    std::vector<int> lastColours;
};
