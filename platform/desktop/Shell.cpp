#include "platform/desktop/Shell.h"

#include "app/AppDelegate.h"
#include "app/session/GameManager.h"
#include "app/session/SafeareaManager.h"
#include "board/BoardDump.h"
#include "board/GameScene.h"
#include "bridge/Adapter.h"
#include "consent/AgreeManager.h"
#include "consent/GdprManager.h"
#include "consent/MoreManager.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/TextInput.h"
#include "engine/net/HttpClient.h"
#include "menus/MainScene.h"
#include "platform/desktop/HostGlue.h"
#include "platform/desktop/Launch.h"
#include "platform/desktop/Script.h"
#include "platform/desktop/ShellActions.h"
#include "platform/desktop/StateDump.h"
#include "services/AlertPopup.h"
#include "services/PlayerInfo.h"
#include "ui/SceneRegistry.h"

#include "platform/desktop/monkey/Monkey.h"

#if __has_include("platform/desktop/autoplay/Autoplay.h")
#include "platform/desktop/autoplay/Autoplay.h"
#include "platform/desktop/autoplay/AutoplayMatch.h"
#include "platform/desktop/autoplay/StageAutoplay.h"
#define TESS_HAVE_AUTOPLAY 1
#endif

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace {

constexpr float STEP = 1.0f / 60.0f;
// The longest an idle window sleeps between steps: desktop host messages and
// signals are looked at on the next step.
constexpr double MAX_IDLE_WAIT = 0.25;

eng::Vec2 windowToDesign(int x, int y)
{
    const eng::Size px = eng::Display::get()->pixelSize();
    if (px.width <= 0 || px.height <= 0) return {0, 0};
    const eng::Size d = eng::DESIGN_SIZE;
    return {float(x) * d.width / px.width, d.height - float(y) * d.height / px.height};
}

bool isBackKey(SDL_Keycode k)
{
    return k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK;
}

// While a text box is edited, typing keys go to it instead of being the back key.
bool editKey(const SDL_KeyboardEvent& key)
{
    eng::EditBox* box = eng::EditBox::focused();
    if (!box) return false;
    switch (key.keysym.sym) {
    case SDLK_BACKSPACE: if (key.type == SDL_KEYDOWN) box->deleteBackward(); return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: if (key.type == SDL_KEYDOWN && !key.repeat) box->pressReturn(); return true;
    case SDLK_ESCAPE: if (key.type == SDL_KEYDOWN && !key.repeat) box->endEditing(); return true;
    default: return false;
    }
}

// The window's text input follows the editing box (on a phone, SDL shows the keyboard).
void installTextInputHooks()
{
    SDL_StopTextInput();
    eng::TextInputHooks hooks;
    hooks.show = [](eng::InputMode, eng::ReturnKey, eng::Rect area) {
        const eng::Size px = eng::Display::get()->pixelSize(), d = eng::DESIGN_SIZE;
        SDL_Rect r{int(area.origin.x * px.width / d.width), int((d.height - area.origin.y - area.size.height) * px.height / d.height),
                   int(area.size.width * px.width / d.width), int(area.size.height * px.height / d.height)};
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
    };
    hooks.hide = [] { SDL_StopTextInput(); };
    eng::EditBox::setTextInputHooks(std::move(hooks));
}

// Returns false when the window was closed.
bool pumpWindowEvents()
{
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) ev->touchBegan(windowToDesign(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if ((e.motion.state & SDL_BUTTON_LMASK) && ev->isTouchDown()) ev->touchMoved(windowToDesign(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && ev->isTouchDown()) ev->touchEnded(windowToDesign(e.button.x, e.button.y));
            break;
        case SDL_TEXTINPUT:
            if (eng::EditBox* box = eng::EditBox::focused()) box->insertText(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (editKey(e.key)) break;
            if (isBackKey(e.key.keysym.sym) && !e.key.repeat) ev->keyPressed(eng::KeyCode::Back);
            break;
        case SDL_KEYUP:
            if (editKey(e.key)) break;
            if (isBackKey(e.key.keysym.sym)) ev->keyReleased(eng::KeyCode::Back);
            break;
        case SDL_WINDOWEVENT:
            // A window uncovered or resized shows whatever the compositor kept: draw anew.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) eng::markRedraw();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                AppDelegate::applicationScreenSizeChanged(e.window.data1, e.window.data2);
            else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                AppDelegate::applicationDidEnterBackground();
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED)
                AppDelegate::applicationWillEnterForeground();
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && ev->isTouchDown())
                ev->touchCancelled();
            break;
        default: break;
        }
    }
    return true;
}

// SIGINT and SIGTERM end the run at the next frame, so the save is written on
// the way out; a second one ends the process at once.
volatile std::sig_atomic_t quitSignal = 0;

void onQuitSignal(int sig)
{
    quitSignal = 1;
    std::signal(sig, SIG_DFL);
}

int runHeadless(const ShellOptions& o, Script* script)
{
    ShellActions actions;
    eng::Director* d = eng::Director::get();
    int64_t stepped = 0;
    while (!quitSignalled()) {
        if (script) {
            std::string err;
            if (!script->runFrame(actions, err)) { eng::sayText(stderr, err); return 2; }
            if (script->quitRequested()) break;
            if (script->finished() && o.frames < 0) break;
        }
        if (o.frames >= 0 && stepped >= o.frames) break;
        desktopHostFrame();
        eng::Clock::advance(STEP);
        d->stepFrame(STEP);
        if (o.render) eng::Display::get()->renderFrame();
        // The start-up measurement (tools/measure_start.py) times the first frame, not the exit.
        if (stepped == 0 && o.render && std::getenv("TESS_REPORT_FIRST_FRAME")) {
            eng::Display::get()->finish();
            eng::say(stdout, "first frame");
        }
        ++stepped;
        if (d->isEndRequested()) break;
    }
    return 0;
}

int runWindow(const ShellOptions& o, Script* script)
{
    ShellActions actions;
    eng::Director* d = eng::Director::get();
    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    int64_t stepped = 0;
    bool scriptDone = script == nullptr;
    double waited = 0;   // the last deliberate wait, which is not a stall
    while (pumpWindowEvents() && !quitSignalled()) {
        if (!scriptDone) {
            std::string err;
            if (!script->runFrame(actions, err)) { eng::sayText(stderr, err); return 2; }
            if (script->quitRequested()) break;
            scriptDone = script->finished();   // afterwards play goes on interactively
        }
        if (o.frames >= 0 && stepped >= o.frames) break;
        const uint64_t now = SDL_GetPerformanceCounter();
        // A long stall (a dragged window, a debugger) must not fast-forward the game.
        const float dt = float(std::min(double(now - last) / freq, waited + 0.1));
        last = now;
        desktopHostFrame();
        if (eng::Clock::isFixed()) eng::Clock::advance(dt);
        d->stepFrame(d->isAnimating() ? dt : 0.0f);
        // A frame that would look like the last one is neither drawn nor presented.
        eng::Display::get()->renderFrameIfChanged();
        // The sound device (and the mixer library) is not the first frame's work.
        if (stepped == 0 && !eng::Audio::get()->openDevice()) eng::Audio::get()->useNullDevice();
        ++stepped;
        if (d->isEndRequested()) break;
        // Pace to about 60 frames a second when the driver does not wait for
        // vsync; with nothing moving, sleep until the next timer or input.
        const double spent = double(SDL_GetPerformanceCounter() - now) / freq;
        double wait = d->getAnimationInterval() - spent;
        const bool scripted = !scriptDone || o.frames >= 0;
        if (!scripted) {
            const double idle = d->idleFor();
            if (idle < 0) wait = std::max(wait, MAX_IDLE_WAIT);
            else wait = std::max(wait, std::min(idle, MAX_IDLE_WAIT));
        }
        waited = std::max(0.0, wait);
        if (wait > 0) SDL_WaitEventTimeout(nullptr, int(std::ceil(wait * 1000.0)));
    }
    return 0;
}

} // namespace

bool quitSignalled() { return quitSignal != 0; }

std::string defaultDataDir()
{
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) base = x;
    else if (const char* h = std::getenv("HOME"); h && *h) base = std::string(h) + "/.local/share";
    else base = ".";
    return base + "/tessarinth/";
}

#ifndef TESS_DATA_FROM_BIN
#define TESS_DATA_FROM_BIN "../share/tessarinth"
#endif

std::vector<std::string> defaultResourceRoots(const char* argv0)
{
    std::vector<std::string> roots;
    // Set, it names the one folder that holds res/, sound/ and txt/.
    if (const char* env = std::getenv("TESS_RESOURCE_DIR"); env && *env) return {std::string(env) + "/"};
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    if (!ec) {
        // Installed: the content under the prefix's data folder (bin/../share/tessarinth).
        const fs::path installed = (exe.parent_path() / TESS_DATA_FROM_BIN).lexically_normal();
        if (fs::is_directory(installed / "res", ec)) return {installed.string() + "/"};
        if (fs::exists(exe.parent_path() / "res", ec)) roots.push_back(exe.parent_path().string() + "/");
    }
    roots.push_back(std::string(TESS_SOURCE_DIR) + "/");
    return roots;
}

int runShell(const ShellOptions& o)
{
    // The soak test runs each start in a child of its own.
    if (o.monkey > 0 && !o.monkeyChild) return runMonkeyOverStarts(o, runShell);
    Script script;
    if (!o.script.empty()) {
        std::string err;
        if (!script.load(o.script, err)) { eng::sayText(stderr, err); return 2; }
    }
    eng::Files* files = eng::Files::get();
    files->setWritablePath(o.dataDir.empty() ? defaultDataDir() : o.dataDir);
    // Two games on one data directory would overwrite each other's record.
    std::string lockError;
    switch (files->lockWritablePath(lockError)) {
    case eng::Files::Lock::Held: break;
    case eng::Files::Lock::InUse:
        eng::say(stderr, "the data directory %s is in use (%s); quit the other game first or give this one another --data-dir",
                 files->getWritablePath().c_str(), lockError.c_str());
        return 1;
    case eng::Files::Lock::Unusable:
        eng::say(stderr, "cannot use the data directory %s: %s; give this one another --data-dir",
                 files->getWritablePath().c_str(), lockError.c_str());
        return 1;
    }
    files->setSearchPaths(defaultResourceRoots(nullptr));
    // Without the pictures the game is a black window: say so instead.
    bool haveRes = false;
    std::string tried;
    for (const std::string& root : files->getSearchPaths()) {
        std::error_code ec;
        haveRes = haveRes || fs::is_directory(root + "res", ec);
        tried += (tried.empty() ? "" : ", ") + root;
    }
    if (!haveRes) {
        eng::say(stderr, "no res/ folder in %s (set TESS_RESOURCE_DIR to the folder that holds res/, sound/ and txt/)",
                 tried.c_str());
        return 1;
    }
    if (o.clock) eng::Clock::fix(*o.clock);
    if (o.seed) eng::Random::lockSeed(*o.seed);
    MainScene::setEditorButtonShown(o.devMenu);
    if (std::string hostsError; !applyConsentHosts(o, hostsError)) eng::sayText(stderr, hostsError);


    // SDL's own handlers would turn the signals into a window event, which a
    // headless run never reads: the process would not end at all.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGINT, onQuitSignal);
    std::signal(SIGTERM, onQuitSignal);

    eng::DisplayOptions dopts;
    dopts.headless = o.headless;
    dopts.width = o.width;
    dopts.height = o.height;
    if (!eng::Display::get()->open(dopts)) {
        eng::say(stderr, "cannot open a display (%s)", SDL_GetError());
        return 1;
    }
    eng::Director* d = eng::Director::get();
    d->setHasWindow(true);
    // Headless frames are 720x1280 unless --size asks for another screen's shape.
    const eng::Size px = !o.headless ? eng::Display::get()->pixelSize()
                         : o.sizeGiven ? eng::Size(float(o.width), float(o.height))
                                       : eng::DESIGN_SIZE;
    d->setFrameSize(px);
    SafeareaManager::getInstance()->setSafeInsets({o.safeTop, o.safeRight, o.safeBottom, o.safeLeft});
    // Headless runs play nothing; a window opens its sound after the first frame (below).
    eng::Audio::get()->useNullDevice();

    if (!o.headless) installTextInputHooks();
    installDesktopHost(o);

#ifdef TESS_HAVE_AUTOPLAY
    if (o.autoplay == "stage" || o.autoplay == "endless") setAutoplayMoveLog(o.turnLog);
    if (o.autoplay == "stage") {
        StageAutoplayOptions a;
        a.first = o.firstStage;
        a.last = o.lastStage;
        a.tries = o.tries;
        a.seed = o.seed.value_or(1);
        const int rc = runStageAutoplay(a);
        PlayerInfo::getInstance()->flush();
        shutdownDesktopHost();
        return rc;
    }
    if (!o.autoplay.empty()) {
        AutoplayOptions a;
        a.games = o.games;
        a.seed = o.seed.value_or(1);
        AutoplayMatchOptions m;
        m.matches = o.games;
        m.seed = o.seed.value_or(1);
        m.bot = o.bot;
        m.speed = o.speed;
        m.turnLog = o.turnLog;
        m.letClockRunOutAt = o.letClockRunOut;
        const int rc = o.autoplay == "match" ? runAutoplayMatch(m) : runAutoplay(a);
        PlayerInfo::getInstance()->flush();
        shutdownDesktopHost();
        return rc;
    }
#else
    if (!o.autoplay.empty()) { eng::say(stderr, "this build has no autoplayer"); return 2; }
#endif

    if (!launchScene(o)) { eng::say(stderr, "could not start"); return 1; }
    // Without the intro nothing says the game is ready for the match the flags ask for.
    if (!o.match.empty() && !o.scene.empty() && o.scene != "intro" && o.scene != "launch") desktopHostRequestMatch();
    // Started again after quitting, the game gets a fresh host too, as a new process would.
    const auto relaunch = [&o] {
        shutdownDesktopHost();
        installDesktopHost(o);
        return launchScene(o);
    };
    const int rc = o.monkey > 0 ? runMonkey(o, relaunch)
                   : o.headless ? runHeadless(o, o.script.empty() ? nullptr : &script)
                                : runWindow(o, o.script.empty() ? nullptr : &script);
    eng::HttpClient::get()->cancelAll();   // nothing answers into a game that has ended
    // Quitting: the newest record reaches the disk, and a waiting upload the host.
    PlayerInfo::getInstance()->flush();
    eng::Settings::get()->flush();
    d->reset();
    shutdownDesktopHost();
    eng::Audio::get()->close();
    eng::Display::get()->close();
    return rc;
}
