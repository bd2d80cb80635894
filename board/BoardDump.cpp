/*
 * Turns the state of a running board into JSON for the state dump. The registered callback looks
 * the scene up afresh at every dump, so no scene pointer is kept between dumps. The builder then
 * only reads: score and turn, tray, the model's cells, open popups and current modes. Without a
 * board the whole section is a JSON null.
 */
#include "board/BoardDump.h"

#include "app/session/Dump.h"
#include "board/ClearFeedback.h"
#include "board/GameScene.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "ui/PopupLooks.h"
#include "ui/SBPopup.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {
// Dereferencing makes typeid report the popup's own derived class rather than SBPopup. The
// demangler hands back a malloc'ed buffer, hence the free deleter; if it fails, the raw type name
// is used.
std::string className(const SBPopup* p)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*p).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : typeid(*p).name();
}
} // namespace

GameScene* runningGameScene()
{
    eng::Scene* scene = eng::Director::get()->getRunningScene();
    if (!scene) return nullptr;
    // Only direct children of the running scene are searched, and the first match wins.
    for (eng::Node* child : scene->getChildren())
        if (auto* g = dynamic_cast<GameScene*>(child)) return g;
    return nullptr;
}

Json::Value dumpBoard(const GameScene* g)
{
    if (!g) return Json::Value(Json::nullValue);
    Json::Value v(Json::objectValue);
    v["L"] = GameScene::BOARD_LINE;
    v["score"] = g->getScore();
    v["moveCount"] = g->getMoveCount();
    v["missionType"] = g->getMissionType();
    v["traySelectable"] = g->isTraySelectable();
    v["myTurn"] = g->isMyTurn();

    Json::Value tray(Json::arrayValue), anchors(Json::arrayValue);
    // A slot without an enabled piece is written as null in both lists, so entry k of either list
    // is about tray slot k.
    for (int k = 0; k < 3; ++k) {
        const Block* piece = g->getTray(k);
        if (piece && piece->isEnabledBlock()) {
            tray.append(piece->getCode());
            // Where the anchor cell sits relative to the piece's origin when lifted
            // (scale 1): what a player's finger has to aim with.
            const eng::Vec2 off = piece->cell(0) ? piece->cell(0)->getPosition() : eng::Vec2();
            Json::Value a(Json::arrayValue);
            a.append(off.x);
            a.append(off.y);
            anchors.append(a);
        } else {
            tray.append(Json::Value(Json::nullValue));
            anchors.append(Json::Value(Json::nullValue));
        }
    }
    v["tray"] = tray;
    v["trayAnchorOffsets"] = anchors;

    Json::Value cells(Json::arrayValue);
    for (int a = 0; a < GameScene::BOARD_SIZE; ++a) {
        for (int b = 0; b < GameScene::BOARD_SIZE; ++b) {
            // Positions of the square table that are off the board are left out, so a cell's place
            // in the list does not give its index; that is why the entry carries it.
            if (!g->state().onBoard(a, b)) continue;
            const CellState& c = g->state().at(a, b);
            Json::Value cell(Json::objectValue), index(Json::arrayValue);
            index.append(a);
            index.append(b);
            cell["index"] = index;
            cell["code"] = c.code;
            cell["hits"] = c.hits;
            cell["frozen"] = c.frozen;
            cell["usable"] = c.usable;
            cells.append(cell);
        }
    }
    v["cells"] = cells;

    Json::Value popups(Json::arrayValue);
    for (const SBPopup* p : SBPopup::openPopups()) popups.append(className(p));
    v["popups"] = popups;
    // How each open popup looks: its theme and the words it shows.
    v["popupLooks"] = popupLooks();
    Json::Value modes(Json::objectValue);
    modes["itemPlusMode"] = g->items().isItemPlusMode();
    modes["itemMinusMode"] = g->items().isItemMinusMode();
    modes["continueMode"] = g->items().isContinueMode();
    modes["gameOverShown"] = g->isGameOverShown();
    modes["dragging"] = g->getDragged() != nullptr;
    v["modes"] = modes;
    // Without a feedback node the key is missing altogether, not null.
    if (const ClearFeedback* f = g->feedback()) v["feedback"] = f->dump();
    return v;
}

void registerBoardDump()
{
    static bool done = false;
    if (done) return;
    done = true;
    registerDumpSection("board", [] { return dumpBoard(runningGameScene()); });
}
