#pragma once
// `--match bot`: a private match service inside this process, on a free
// loopback port, and a second headless instance of the game that plays the
// other side through it with the autoplayer's move choice. The opponent thus
// goes through the same events and the same server rules as a person would.
#include "platform/match/MatchService.h"

#include <string>

class BotOpponent {
public:
    BotOpponent() = default;
    ~BotOpponent();
    BotOpponent(const BotOpponent&) = delete;
    BotOpponent& operator=(const BotOpponent&) = delete;

    // executable: the game to start as the opponent; dataDir: the opponent's
    // own writable directory (never the player's save).
    bool start(const std::string& executable, const std::string& dataDir, std::string& error);
    // Serves the private match service; once a frame.
    void poll();
    void stop();
    uint16_t port() const { return service_.port(); }
    bool running() const { return pid_ > 0; }

private:
    match::MatchService service_;
    int pid_ = 0;
};

// This process's own executable ("" when it cannot be found).
std::string selfExecutable();
