// Drawn frames of the screens a player sees, each beside the shared draw_ref
// workload measured in the same process on the same renderer and target: a
// clear plus N rotated 100 px pictures of one texture (SDL_RenderCopyExF), as
// the reference program draws them. Compare a screen with `DrawRef/160`:
//
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=1 build/bench/bench/bench_screen_frames
//
// (one llvmpipe thread is the budget of a phone-class machine; the figures
// then repeat within a few per cent). Each screen case reports its ratio to
// the reference as the counter `x_ref`. TESS_BENCH_TEXTURE_PICTURES=1 draws
// kept pictures as textures (the browser's and GLES's way) instead of blitting.
#include "board_common.h"

#include "app/AppDelegate.h"
#include "engine/Event.h"
#include "engine/Renderer.h"
#include "engine/render/GlPicture.h"
#include "bridge/dispatch/MultiStartPopup.h"
#include "consent/GDPRPopup.h"
#include "menus/AttendancePopup.h"
#include "menus/RewardPopups.h"
#include "menus/SettingPopup.h"
#include "menus/SlidePopup.h"
#include "menus/StageSelectScene.h"
#include "services/AlertPopup.h"
#include "services/ChoicePopup.h"
#include "stage/EndlessPopup.h"
#include "stage/GuidePopup.h"
#include "stage/ItemUseAlertPopup.h"
#include "stage/PausePopup.h"
#include "stage/StageStartPopup.h"
#include "ui/SBPopup.h"
#include "ui/SceneRegistry.h"

#include <SDL.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace boardbench;

namespace {

bool openDisplay(benchmark::State& state)
{
    setUpEngine();
    static const bool launched = (AppDelegate::prepareLaunch(), true);   // scenes and texts, once
    (void)launched;
    // TESS_BENCH_TEXTURE_PICTURES=1: kept pictures drawn as textures, as in
    // the browser and on GLES 2, instead of blitted by the driver.
    const char* texture = std::getenv("TESS_BENCH_TEXTURE_PICTURES");
    eng::GlPicture::setAllowed(!(texture && *texture == '1'));
    eng::DisplayOptions o;
    o.headless = true;
    if (eng::Display::get()->open(o)) return true;
    state.SkipWithError("no display");
    return false;
}

void closeDisplay()
{
    eng::Director::get()->reset();
    eng::Display::get()->close();
}

// The reference's picture: a 100 px disc, opaque inside, clear outside.
SDL_Texture* disc(SDL_Renderer* r)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            static_cast<Uint32*>(s->pixels)[y * 100 + x] =
                ((x - 50) * (x - 50) + (y - 50) * (y - 50) < 2500) ? 0xff3080f0u : 0u;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// One reference frame into the display's 720x1280 canvas, timed to completion.
void drawRefFrame(SDL_Renderer* r, SDL_Texture* t, int n)
{
    SDL_SetRenderDrawColor(r, 40, 44, 52, 255);
    SDL_RenderClear(r);
    for (int k = 0; k < n; ++k) {
        const SDL_FRect d{float((k * 37) % 620), float((k * 91) % 1180), 100, 100};
        SDL_RenderCopyExF(r, t, nullptr, &d, double(k * 7 % 360), nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderFlush(r);
    eng::Display::get()->finish();
}

// Median ms of the reference frame on the open display (the canvas is the target).
double refMs(int n)
{
    eng::Display::get()->renderFrame();   // makes the renderer and leaves the canvas as the target
    auto* r = static_cast<SDL_Renderer*>(eng::Display::get()->sdlRenderer());
    SDL_Texture* t = r ? disc(r) : nullptr;
    if (!t) return 0;
    std::vector<double> ms;
    for (int f = 0; f < 60; ++f) {
        const auto a = std::chrono::steady_clock::now();
        drawRefFrame(r, t, n);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
    }
    SDL_DestroyTexture(t);
    std::sort(ms.begin() + 10, ms.end());
    return ms[10 + (ms.size() - 10) / 2];
}

void BM_DrawRef(benchmark::State& state)
{
    if (!openDisplay(state)) return;
    eng::Display::get()->renderFrame();
    auto* r = static_cast<SDL_Renderer*>(eng::Display::get()->sdlRenderer());
    SDL_Texture* t = r ? disc(r) : nullptr;
    if (!t) {
        state.SkipWithError("no renderer");
        closeDisplay();
        return;
    }
    for (auto _ : state) drawRefFrame(r, t, int(state.range(0)));
    SDL_DestroyTexture(t);
    closeDisplay();
}
BENCHMARK(BM_DrawRef)->Arg(160)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times the running scene's frames; `stepScene` moves it on a frame each time
// (`each` runs before every step). The reference runs first in the same case.
void timeFrames(benchmark::State& state, bool stepScene, const std::string& shot,
                const std::function<void()>& each = {})
{
    const double ref = refMs(160);
    eng::Display::get()->renderFrame();   // the first frame uploads the textures
    eng::Display::get()->finish();
    const char* shots = std::getenv("TESS_BENCH_SHOTS");
    double total = 0;
    int64_t frame = 0;
    for (auto _ : state) {
        // A moving screen is pictured on its tenth frame, outside the timing.
        if (shots && ++frame == 10) eng::Display::get()->screenshot(std::string(shots) + "/" + shot + ".png");
        const auto a = std::chrono::steady_clock::now();
        if (each) each();
        if (stepScene) step();
        eng::Display::get()->renderFrame();
        eng::Display::get()->finish();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
    }
    const double mean = state.iterations() ? total / double(state.iterations()) : 0;
    state.counters["ref_ms"] = ref;
    state.counters["x_ref"] = ref > 0 ? mean / ref : 0;
    state.counters["batches"] = eng::Display::get()->lastFrameBatches();
    state.counters["covered"] = eng::Display::get()->lastFrameCovered();
}

void settle(int frames = 90)
{
    for (int i = 0; i < frames; ++i) step();
}

void BM_Screen_Menu(benchmark::State& state)
{
    if (!openDisplay(state)) return;
    eng::Director::get()->reset();
    eng::Director::get()->runWithScene(SceneRegistry::create(SceneId::MAIN));
    settle();
    timeFrames(state, true, "menu");
    closeDisplay();
}
BENCHMARK(BM_Screen_Menu)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Screen_StageSelectFling(benchmark::State& state)
{
    if (!openDisplay(state)) return;
    eng::Director::get()->reset();
    GameManager::getInstance()->setGameMode(MODE_STAGE);
    eng::Director::get()->runWithScene(SceneRegistry::create(SceneId::STAGE_SELECT));
    settle();
    StageSelectScene* s = nullptr;
    for (eng::Node* c : eng::Director::get()->getRunningScene()->getChildren())
        if ((s = dynamic_cast<StageSelectScene*>(c))) break;
    int direction = 1;
    auto fling = [&] {
        if (!s || s->getVelocity() != 0 || s->isSpringLow() || s->isSpringHigh()) return;
        direction = s->getTopRow() == 0 ? -1 : 1;
        eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
        ev->touchBegan({195, 500});
        ev->touchMoved({195, 500 + 1500.0f * float(direction)});
        ev->touchEnded({195, 500 + 1500.0f * float(direction)});
    };
    timeFrames(state, true, "select-fling", fling);
    closeDisplay();
}
BENCHMARK(BM_Screen_StageSelectFling)->Unit(benchmark::kMillisecond)->UseRealTime();

// Popups over the menu: the shop's gold and item pages (the scene registry's popups).
void BM_Screen_Popup(benchmark::State& state)
{
    if (!openDisplay(state)) return;
    eng::Director* d = eng::Director::get();
    d->reset();
    const bool items = state.range(0) != 0;
    d->runWithScene(SceneRegistry::create(SceneId::MAIN));
    settle(30);
    if (SBPopup* p = SceneRegistry::createPopup(items ? PopupId::SHOP_ITEMS : PopupId::SHOP_CASH))
        d->getRunningScene()->addChild(p, 100);
    settle(60);
    timeFrames(state, true, items ? "shop-items" : "shop-gold");
    closeDisplay();
}
BENCHMARK(BM_Screen_Popup)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A stage board, then its result popup (won or lost) once it has opened.
void BM_Screen_ResultPopup(benchmark::State& state)
{
    if (!openDisplay(state)) return;
    eng::Director::get()->reset();
    GameManager::getInstance()->setGameMode(MODE_STAGE);
    PlayerInfo::getInstance()->setLevel(5);
    eng::Director::get()->runWithScene(SceneRegistry::create(SceneId::BOARD));
    settle(300);
    GameScene* g = runningGameScene();
    if (!g) {
        state.SkipWithError("no board");
        closeDisplay();
        return;
    }
    GameManager::getInstance()->setWin(state.range(0) != 0);
    g->showGameoverPopup();
    settle(75);
    if (state.range(0)) {
        // A first clear of this stage asks for a review first: "no".
        eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
        ev->touchBegan({160, 175});
        ev->touchEnded({160, 175});
    }
    settle(60);
    timeFrames(state, true, state.range(0) ? "result-won" : "result-lost");
    closeDisplay();
}
BENCHMARK(BM_Screen_ResultPopup)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every other popup, open and at rest over the screen it opens on: the menu,
// or a stage board (stage 5) in its popup layer, opened the way the board
// opens it where the board has a call for it. The argument is the row.
struct PopupCase {
    const char* name;
    bool overBoard;
    // Opens the popup over `parent` (on a board: its popup layer, and `g`).
    bool (*open)(eng::Node* parent, GameScene* g);
};
template <class P>
bool add(eng::Node* parent, P* popup)
{
    if (popup) parent->addChild(popup, 100);
    return popup != nullptr;
}
const PopupCase POPUPS[] = {
    {"attendance", false, [](eng::Node* n, GameScene*) { return add(n, AttendancePopup::create()); }},
    {"settings", false, [](eng::Node* n, GameScene*) { return add(n, SettingPopup::create()); }},
    {"slide", false, [](eng::Node* n, GameScene*) { return add(n, SlidePopup::create()); }},
    {"alert", false, [](eng::Node* n, GameScene*) { return add(n, AlertPopup::create(ALERT_REQUIRED_GAMECENTER)); }},
    {"choice-quit", false,
     [](eng::Node* n, GameScene*) { return add(n, ChoicePopup::create(CHOICE_QUIT_APPLICATION)); }},
    {"bonus-reward", false,
     [](eng::Node* n, GameScene*) {
         // A box waits for its stage (it pays and is spent as it opens).
         PlayerInfo::getInstance()->change([](PlayerInfo& p) { p.setBonusRewardStage(2); });
         return add(n, BonusRewardPopup::create());
     }},
    {"reward", false, [](eng::Node* n, GameScene*) { return add(n, RewardSuccessPopup::create()); }},
    {"gdpr", false, [](eng::Node* n, GameScene*) { return add(n, GDPRPopup::create()); }},
    {"stage-start", true,
     [](eng::Node* n, GameScene* g) {
         g->showStageStartPopup();
         return !n->getChildren().empty();
     }},
    {"pause", true,
     [](eng::Node* n, GameScene* g) {
         g->showPausePopup();
         return !n->getChildren().empty();
     }},
    {"item-alert", true, [](eng::Node* n, GameScene*) { return add(n, ItemUseAlertPopup::create()); }},
    {"guide", true, [](eng::Node* n, GameScene*) { return add(n, GuidePopup::create()); }},
    {"endless-best", true, [](eng::Node* n, GameScene*) { return add(n, EndlessPopup::create()); }},
    {"multi-start", true, [](eng::Node* n, GameScene*) { return add(n, MultiStartPopup::create()); }},
};

void BM_Screen_AnyPopup(benchmark::State& state)
{
    const PopupCase& c = POPUPS[state.range(0)];
    state.SetLabel(c.name);
    if (!openDisplay(state)) return;
    eng::Director* d = eng::Director::get();
    d->reset();
    eng::Node* parent = nullptr;
    GameScene* g = nullptr;
    if (c.overBoard) {
        GameManager::getInstance()->setGameMode(MODE_STAGE);
        PlayerInfo::getInstance()->setLevel(5);
        d->runWithScene(SceneRegistry::create(SceneId::BOARD));
        settle(300);   // the stage's own start popup has come and gone
        g = runningGameScene();
        parent = g ? g->getPopupNode() : nullptr;
    } else {
        d->runWithScene(SceneRegistry::create(SceneId::MAIN));
        settle(30);
        parent = d->getRunningScene();
    }
    if (!parent || !c.open(parent, g)) {
        state.SkipWithError("no popup");
        closeDisplay();
        return;
    }
    settle(45);   // opened (0.2 s) and its content built; popups that close by themselves are still open
    timeFrames(state, true, std::string("popup-") + c.name);
    closeDisplay();
}
BENCHMARK(BM_Screen_AnyPopup)
    ->DenseRange(0, int(std::size(POPUPS)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Full boards at rest (side 5 endless, side 6), every cell filled.
void BM_Screen_FullBoard(benchmark::State& state)
{
    if (!openDisplay(state)) return;
    const int side = int(state.range(0));
    fullBoard(side);
    timeFrames(state, true, "full-board-" + std::to_string(side));
    closeDisplay();
}
BENCHMARK(BM_Screen_FullBoard)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// A full board of either side with a drag in progress (board_common.h).
void BM_Screen_FullBoardDrag(benchmark::State& state)
{
    if (!openDisplay(state)) return;
    const int side = int(state.range(0));
    if (!fullBoardDrag(side)) {
        state.SkipWithError("the piece does not fit");
        closeDisplay();
        return;
    }
    timeFrames(state, false, "full-board-drag-" + std::to_string(side));
    endDrag();
    closeDisplay();
}
BENCHMARK(BM_Screen_FullBoardDrag)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same drag with the finger sweeping on and off the open row every
// frame: the highlights come and go, so the board under the tray changes in
// every frame and none comes from a kept picture (the worst frame of a drag).
void BM_Screen_FullBoardDragAcross(benchmark::State& state)
{
    if (!openDisplay(state)) return;
    const int side = int(state.range(0));
    eng::Vec2 over;
    if (!fullBoardDrag(side, &over)) {
        state.SkipWithError("the piece does not fit");
        closeDisplay();
        return;
    }
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    const eng::Vec2 off = over + eng::Vec2(0, 150);
    bool on = true;
    int fromPicture = 0;
    timeFrames(state, false, "full-board-drag-across-" + std::to_string(side), [&] {
        fromPicture += eng::Display::get()->lastFrameFromPicture();
        on = !on;
        ev->touchMoved(on ? over : off);
    });
    state.counters["from_picture"] = fromPicture;
    endDrag();
    closeDisplay();
}
BENCHMARK(BM_Screen_FullBoardDragAcross)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
