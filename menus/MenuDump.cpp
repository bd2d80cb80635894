/*
 * Builds a JSON snapshot of the menus from two sources: the saved player data, and a walk over the
 * running scene's node tree. The saved part is written first and needs no scene. The walk then
 * recognises screens and popups by their dynamic type and adds what each one reports, so a key
 * such as "slide" or "stageSelect" is present only while such a node is in the tree. The dump only
 * reads state through getters.
 */
#include "menus/MenuDump.h"

#include "app/session/Dump.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "menus/AttendancePopup.h"
#include "menus/MainScene.h"
#include "menus/MenuCommon.h"
#include "menus/SlidePopup.h"
#include "menus/StageSelectScene.h"
#include "services/PlayerInfo.h"
#include "ui/PopupLooks.h"
#include "ui/SBLayer.h"
#include "ui/SBPopup.h"

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <typeinfo>

namespace {

std::string className(const eng::Node* n)
{
    // The demangled name is a malloc'd buffer, so the pointer releases it with free. If demangling
    // fails, the raw type name is returned instead.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*n).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : typeid(*n).name();
}

// Visits a node before its children, depth first. The child list is being iterated during the
// calls, so fn must not add or remove nodes.
void walk(eng::Node* n, const std::function<void(eng::Node*)>& fn)
{
    fn(n);
    for (eng::Node* child : n->getChildren()) walk(child, fn);
}

// The layer or popup whose buttons a button is routed by: its nearest such ancestor.
eng::Node* ownerOf(eng::Node* n)
{
    // The search starts at the parent and stops at the first match, so a button in a popup opened
    // over a layer reports the popup, not the layer.
    for (eng::Node* p = n->getParent(); p; p = p->getParent())
        if (dynamic_cast<SBPopup*>(p) || dynamic_cast<SBLayer*>(p)) return p;
    return nullptr;
}

std::string pictureOf(const Button* b)
{
    // Empty when the button's normal node is not a sprite or has no texture.
    const auto* s = dynamic_cast<const eng::Sprite*>(b->getNormal());
    return s && s->getTexture() ? s->getTexture()->name() : std::string();
}

Json::Value buttonsOf(eng::Scene* scene)
{
    Json::Value out(Json::arrayValue);
    walk(scene, [&](eng::Node* n) {
        auto* b = dynamic_cast<Button*>(n);
        if (!b) return;
        Json::Value e(Json::objectValue);
        e["tag"] = b->getTag();
        e["visible"] = b->isVisible();
        e["picture"] = pictureOf(b);
        // World space makes buttons under different parents comparable, whatever their own local
        // positions are.
        const eng::Vec2 at = b->convertToWorldSpace({0, 0});
        e["x"] = at.x;
        e["y"] = at.y;
        eng::Node* owner = ownerOf(b);
        e["owner"] = owner ? className(owner) : "";
        // Without an owner both casts give null and the button counts as not pressed.
        bool pressed = false;
        if (auto* l = dynamic_cast<SBLayer*>(owner)) pressed = l->getPressedButton() == b;
        if (auto* p = dynamic_cast<SBPopup*>(owner)) pressed = p->getPressedButton() == b;
        e["pressed"] = pressed;
        // Only a direct child label named "label" counts; a button without one gets no "label"
        // key.
        for (eng::Node* child : b->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child); label && label->getName() == "label")
                e["label"] = label->getString();
        out.append(e);
    });
    return out;
}

Json::Value stageSelectOf(StageSelectScene* s)
{
    Json::Value v(Json::objectValue);
    v["offset"] = s->getOffset();
    v["topRow"] = s->getTopRow();
    v["velocity"] = s->getVelocity();
    v["springLow"] = s->isSpringLow();
    v["springHigh"] = s->isSpringHigh();
    v["touching"] = s->isTouching();
    // 0 stands for no pressed tile.
    v["pressedStage"] = s->getPressedTile() ? s->getPressedTile()->getStageNum() : 0;
    Json::Value rows(Json::arrayValue);
    // The JSON is indexed row first, then column, while getTile takes the column first.
    for (int r = 0; r < StageSelectScene::TILE_ROWS; ++r) {
        Json::Value row(Json::arrayValue);
        for (int c = 0; c < StageSelectScene::COLUMNS; ++c) {
            const StageButton* t = s->getTile(c, r);
            Json::Value tile(Json::objectValue);
            tile["stage"] = t->getStageNum();
            tile["state"] = t->getStageButtonState();
            tile["visible"] = t->isVisible();
            // The key is left out for tiles without a gift box, so a reader must test for it.
            if (t->showsGiftBox()) tile["countdown"] = t->getCountdown()->getString();
            tile["tint"] = t->tintName();
            tile["shaking"] = t->isShaking();
            const eng::Rect box = t->getBoundingBox();
            tile["bottom"] = box.minY();
            tile["top"] = box.maxY();
            row.append(tile);
        }
        rows.append(row);
    }
    v["tiles"] = rows;
    v["clipHeight"] = s->getClipHeight();
    v["clipBottom"] = s->getClipBottom();
    return v;
}

} // namespace

Json::Value dumpMenus()
{
    Json::Value v(Json::objectValue);
    const PlayerInfo* info = PlayerInfo::getInstance();
    v["gold"] = info->getGold();
    v["itemPlus"] = info->getItemPlus();
    v["itemMinus"] = info->getItemMinus();
    v["reward"] = info->getReward();
    Json::Value confirmation(Json::objectValue);
    confirmation["shown"] = confirmationsShown();
    confirmation["last"] = lastConfirmation();
    v["confirmation"] = confirmation;
    Json::Value att(Json::objectValue);
    att["count"] = info->getAttendanceCount();
    att["day"] = info->getAttendanceDay();
    // The remainder keeps the sign of a negative count, so STEPS is added and the remainder taken
    // again to land in 0..STEPS-1. If STEPS were 7, a count of -3 would give -2, then 5.
    att["nextStep"] = (addSaturated(info->getAttendanceCount(), 1) % AttendancePopup::STEPS + AttendancePopup::STEPS) %
                      AttendancePopup::STEPS;
    v["attendance"] = att;

    eng::Scene* scene = eng::Director::get()->getRunningScene();
    // With no running scene the result ends here, holding just the saved data and the confirmation
    // record.
    if (!scene) return v;
    v["buttons"] = buttonsOf(scene);
    v["popupLooks"] = popupLooks();
    int nodes = 0, tiles = 0;
    // One walk fills all the scene-dependent keys. If two nodes of the same type are in the tree,
    // the one visited later overwrites the earlier one's values.
    walk(scene, [&](eng::Node* n) {
        ++nodes;
        if (dynamic_cast<StageButton*>(n)) ++tiles;
        if (auto* s = dynamic_cast<StageSelectScene*>(n)) v["stageSelect"] = stageSelectOf(s);
        if (auto* m = dynamic_cast<MainScene*>(n)) {
            v["background"] = m->getAppliedColor();
            v["goldShown"] = m->getShownGold();
        }
        // Added only while the pop-up node exists; it is never written as false. The name must
        // match the one showConfirmation gives its node.
        if (n->getName() == "confirmation") v["confirmation"]["showing"] = true;
        // Shares the "background" key with the main scene above.
        if (auto* s = dynamic_cast<StageSelectScene*>(n)) v["background"] = s->getAppliedColor();
        if (auto* a = dynamic_cast<AttendancePopup*>(n)) v["attendance"]["shownStep"] = a->getStep();
        if (auto* slide = dynamic_cast<SlidePopup*>(n)) {
            v["slide"]["x"] = slide->getDimLayer()->getPositionX();
            v["slide"]["moving"] = slide->isMoving();
            v["slide"]["signOut"] = slide->isShowingSignOut();
        }
    });
    v["nodes"] = nodes;
    v["stageTiles"] = tiles;
    return v;
}

void registerMenuDumps()
{
    registerDumpSection("menus", dumpMenus);
}
