#pragma once
// Keeps the stage and endless games in "game.dat" in the data directory, so
// that a game killed between two moves comes back exactly (board, tray,
// score, moves, mission, continue pieces and the random stream, GameRecord).
// Written after every completed move through a background writer of its own
// (the same coalescing eng::FileWriter as the save; never on the frame); an
// empty file means no game. Installed by app/Scenes.cpp for stage and endless
// boards.
//
// The first board of a run looks: the kept game of the same mode (and
// stage) comes back; any other is dropped. A game that ended or was left is
// dropped. A file that is damaged or not a game is kept aside with a log
// line, and the board starts fresh.
#include "board/BoardRecord.h"

#include <string>

class GameScene;

class SavedGame : public BoardRecord {
public:
    static constexpr const char* FILE_NAME = "game.dat";

    bool resume() override;
    void keep() override;
    void forget() override;

    // "game.dat" in the data directory.
    static std::string path();
    // Waits until what was handed over is on disk (going to the background, quitting, tests).
    static bool flush();
    // Called with the board just before each game, or the end of one (kept
    // false), is handed to the writer: the autoplayer's move log, so a log
    // line never lags the file.
    static void setKeepListener(void (*listener)(const GameScene& board, bool kept));
};
