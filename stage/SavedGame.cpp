#include "stage/SavedGame.h"

#include "app/session/GameManager.h"
#include "board/GameScene.h"
#include "engine/FileWriter.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "services/PlayerInfo.h"

#include <memory>

namespace {

// Larger than any record (a side-6 board is about 1.1 kB).
constexpr size_t MAX_BYTES = 64 * 1024;

eng::FileWriter& writer()
{
    static eng::FileWriter w;
    return w;
}

// Whether game.dat may hold a game, so leaving a board that kept nothing writes nothing.
bool mayHoldGame = false;
void (*keepListener)(const GameScene&, bool) = nullptr;

void hand(const std::string& bytes)
{
    // At once: a move is kept the moment it is complete, the write itself off the frame.
    writer().hand(SavedGame::path(), bytes);
    writer().kick();
    mayHoldGame = !bytes.empty();
}

void keepAside(const std::string& path, const std::string& why)
{
    std::string aside;
    if (eng::Files::keepAside(path, aside)) eng::log("the saved game %s %s: kept as %s; a new game starts", path.c_str(), why.c_str(), aside.c_str());
    else eng::log("the saved game %s %s and could not be kept aside (%s); a new game starts", path.c_str(), why.c_str(), aside.c_str());
}

} // namespace

std::string SavedGame::path()
{
    return eng::Files::get()->getWritablePath() + FILE_NAME;
}

bool SavedGame::flush()
{
    return writer().flush();
}

bool SavedGame::resume()
{
    GameManager* gm = GameManager::getInstance();
    if (gm->isKeptGameChecked()) return false;
    gm->setKeptGameChecked(true);
    // What is still on its way to the file is the newest game.
    writer().flush();
    std::string bytes, reason;
    const std::string file = path();
    const eng::Files::Read read = eng::Files::readFile(file, bytes, MAX_BYTES, reason);
    if (read == eng::Files::Read::Missing) return false;
    if (read != eng::Files::Read::Ok) {
        keepAside(file, "cannot be read (" + reason + ")");
        return false;
    }
    if (bytes.empty()) return false;   // no game in progress
    mayHoldGame = true;
    GameRecord game;
    std::string why;
    if (!GameRecord::decode(bytes, game, why)) {
        keepAside(file, "is not usable: " + why);
        return false;
    }
    GameScene& g = board();
    const GameRecord here = g.snapshot();
    // Another mode's or another stage's game: the player has gone elsewhere.
    if (game.mode != here.mode || game.stage != here.stage || g.tutorial().isGuiding()) {
        forget();
        return false;
    }
    if (game.board.side() != here.board.side()) {
        keepAside(file, "is for a board of another size");
        return false;
    }
    g.restoreGame(game);
    eng::log("the game in progress comes back: %d moves, score %d", game.moveCount, game.score);
    return true;
}

void SavedGame::keep()
{
    if (keepListener) keepListener(board(), true);
    hand(board().snapshot().encode());
}

void SavedGame::setKeepListener(void (*listener)(const GameScene&, bool))
{
    keepListener = listener;
}

void SavedGame::forget()
{
    if (!mayHoldGame) return;
    if (keepListener) keepListener(board(), false);
    hand(std::string());
}
