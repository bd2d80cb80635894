// The game in a browser page. The page (platform/web/shell.js) mounts the
// writable directory over IndexedDB, loads the fonts and the packaged
// resources, and then runs main() with the page's parameters as flags. Each
// animation frame is one step, as the Android activity's nativeStep; pointer
// events, the back key, a hidden tab and the automation calls come in
// through the tess_* exports below.
#include "app/AppDelegate.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/web/Persist.h"
#include "menus/MainScene.h"
#include "platform/desktop/HostGlue.h"
#include "platform/desktop/Launch.h"
#include "platform/desktop/Options.h"
#include "platform/desktop/Script.h"
#include "platform/desktop/ShellActions.h"
#include "platform/desktop/StateDump.h"
#include "services/PlayerInfo.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* DATA_DIR = "/data/";      // mounted over IndexedDB by the page
constexpr const char* GAME_ROOT = "/game/";     // the packaged res/, txt/, sound/, fonts/

ShellOptions options;
bool launched = false;
bool paused = false;
double lastFrameMs = 0;
int64_t framesStepped = 0;
bool audioOpened = false;
// perf=1 on the page: every frame is drawn and waited for, and its time kept
// (the figures of docs/PERFORMANCE.md).
bool perfMode = false;
std::vector<double> frameMs;

// Scripts handed in by the page run one after another, each from its own
// first line; the page polls their state.
struct PageScript {
    int id = 0;
    Script script;
    std::string error;
    bool done = false, failed = false;
};
std::deque<std::unique_ptr<PageScript>> scripts;
std::vector<std::unique_ptr<PageScript>> finishedScripts;   // kept for the page to ask about
int nextScriptId = 1;
ShellActions actions;

eng::EventDispatcher* events() { return eng::Director::get()->getEventDispatcher(); }

// Fractions of the canvas (0..1 from the top left) to design points.
eng::Vec2 toDesign(double fx, double fy)
{
    const eng::Size d = eng::DESIGN_SIZE;
    return {float(fx * d.width), float(d.height - fy * d.height)};
}

void runScripts()
{
    while (!scripts.empty()) {
        PageScript& s = *scripts.front();
        std::string err;
        if (!s.script.runFrame(actions, err)) {
            s.failed = true;
            s.error = err;
        }
        if (s.failed || s.script.finished() || s.script.quitRequested()) {
            s.done = true;
            finishedScripts.push_back(std::move(scripts.front()));
            scripts.pop_front();
            if (finishedScripts.size() > 64) finishedScripts.erase(finishedScripts.begin());
            continue;   // the next script starts on this frame
        }
        return;   // waiting for frames
    }
}

void frame()
{
    const double now = emscripten_get_now();
    // A stall (a tab in the background, a debugger) must not fast-forward the game.
    const float dt = lastFrameMs > 0 ? std::clamp(float((now - lastFrameMs) / 1000.0), 0.0f, 0.1f) : 1.0f / 60;
    lastFrameMs = now;
    if (!launched || paused) return;
    eng::Director* d = eng::Director::get();
    // SDL's own queue of the canvas's events is not the game's input (the page's
    // pointer events are); it is emptied so it cannot fill up.
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    runScripts();
    desktopHostFrame();
    // A fixed clock (a seeded test) advances by whole frames, as headless runs do.
    const double workStart = emscripten_get_now();
    const float step = eng::Clock::isFixed() ? 1.0f / 60 : dt;
    if (d->isAnimating()) {
        if (eng::Clock::isFixed()) eng::Clock::advance(step);
        d->stepFrame(step);
    }
    // An unchanged screen is not drawn again: the canvas keeps showing the last frame.
    if (perfMode) {
        eng::Display::get()->renderFrame();
        eng::Display::get()->finish();
        if (frameMs.size() < 100000) frameMs.push_back(emscripten_get_now() - workStart);
    } else {
        eng::Display::get()->renderFrameIfChanged();
    }
    ++framesStepped;
    if (framesStepped == 1) EM_ASM({ if (Module.tessFirstFrame) Module.tessFirstFrame(); });
    // The sound device is not the first frame's work (and the browser lets it
    // play only after a touch; SDL resumes it then).
    if (framesStepped == 2 && !audioOpened) {
        audioOpened = true;
        if (!eng::Audio::get()->openDevice()) eng::Audio::get()->useNullDevice();
    }
    if (d->isEndRequested()) {
        // The quit popup's yes: a page cannot close itself; the game stops and says so.
        PlayerInfo::getInstance()->flush();
        eng::Settings::get()->flush();
        eng::web::persistSoon();
        emscripten_cancel_main_loop();
        EM_ASM({ if (Module.tessEnded) Module.tessEnded(); });
    }
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tess_touch_down(double fx, double fy)
{
    if (launched && !paused) events()->touchBegan(toDesign(fx, fy));
}

EMSCRIPTEN_KEEPALIVE void tess_touch_move(double fx, double fy)
{
    if (launched && !paused && events()->isTouchDown()) events()->touchMoved(toDesign(fx, fy));
}

EMSCRIPTEN_KEEPALIVE void tess_touch_up(double fx, double fy)
{
    if (launched && !paused && events()->isTouchDown()) events()->touchEnded(toDesign(fx, fy));
}

EMSCRIPTEN_KEEPALIVE void tess_touch_cancel()
{
    if (launched && events()->isTouchDown()) events()->touchCancelled();
}

// Escape and the browser's back navigation.
EMSCRIPTEN_KEEPALIVE void tess_back_key()
{
    if (!launched || paused) return;
    events()->keyPressed(eng::KeyCode::Back);
    events()->keyReleased(eng::KeyCode::Back);
}

// The canvas's drawing size changed (pixels).
EMSCRIPTEN_KEEPALIVE void tess_resize(int width, int height)
{
    if (width < 1 || height < 1) return;
    eng::Display::get()->setPixelSize({float(width), float(height)});
    eng::Director::get()->setFrameSize({float(width), float(height)});
    if (launched) AppDelegate::applicationScreenSizeChanged(width, height);
}

// A hidden tab is a paused app: the loop stops and the save is written.
EMSCRIPTEN_KEEPALIVE void tess_pause()
{
    if (!launched || paused) return;
    paused = true;
    if (events()->isTouchDown()) events()->touchCancelled();
    AppDelegate::applicationDidEnterBackground();
    PlayerInfo::getInstance()->flush();
    eng::Settings::get()->flush();
    eng::web::persistSoon();
}

EMSCRIPTEN_KEEPALIVE void tess_resume()
{
    if (!launched || !paused) return;
    paused = false;
    lastFrameMs = 0;
    AppDelegate::applicationWillEnterForeground();
}

// The page is going away: the newest records reach the disk.
EMSCRIPTEN_KEEPALIVE void tess_flush()
{
    PlayerInfo::getInstance()->flush();
    eng::Settings::get()->flush();
    eng::web::persistSoon();
}

// Queues a script (the desktop's script language); answers its id, or 0 with
// the parse error left for tess_script_error(0).
std::string lastParseError;
EMSCRIPTEN_KEEPALIVE int tess_script(const char* text)
{
    auto s = std::make_unique<PageScript>();
    if (!s->script.parse(text ? text : "", lastParseError)) return 0;
    s->id = nextScriptId++;
    const int id = s->id;
    scripts.push_back(std::move(s));
    return id;
}

// 0: running or queued; 1: finished; 2: failed (see tess_script_error); 3: unknown id.
EMSCRIPTEN_KEEPALIVE int tess_script_state(int id)
{
    for (const auto& s : scripts)
        if (s->id == id) return 0;
    for (const auto& s : finishedScripts)
        if (s->id == id) return s->failed ? 2 : 1;
    return 3;
}

EMSCRIPTEN_KEEPALIVE const char* tess_script_error(int id)
{
    if (id == 0) return lastParseError.c_str();
    for (const auto& s : finishedScripts)
        if (s->id == id) return s->error.c_str();
    return "";
}

// The state dump, as `dump FILE.json` writes it.
EMSCRIPTEN_KEEPALIVE const char* tess_dump()
{
    static std::string text;
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    text = Json::writeString(w, buildStateDump());
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE double tess_frames() { return double(framesStepped); }

// The frame times kept in perf mode since the last call (at most `max`, into `out`).
EMSCRIPTEN_KEEPALIVE int tess_frame_times(double* out, int max)
{
    const int n = std::min(int(frameMs.size()), max);
    std::copy(frameMs.begin(), frameMs.begin() + n, out);
    frameMs.clear();
    return n;
}

} // extern "C"

int main(int argc, char** argv)
{
    std::string error;
    if (!parseOptions({argv + 1, argv + argc}, options, error)) {
        std::fprintf(stderr, "tessarinth: %s\n", error.c_str());
        EM_ASM({ if (Module.tessFailed) Module.tessFailed(UTF8ToString($0)); }, error.c_str());
        return 2;
    }
    perfMode = EM_ASM_INT({ return Module.tessPerf ? 1 : 0; }) != 0;
    eng::Files* files = eng::Files::get();
    files->setWritablePath(DATA_DIR);
    files->setSearchPaths({GAME_ROOT});
    if (options.clock) eng::Clock::fix(*options.clock);
    if (options.seed) eng::Random::lockSeed(*options.seed);
    MainScene::setEditorButtonShown(options.devMenu);
    if (std::string hostsError; !applyConsentHosts(options, hostsError)) eng::log("%s", hostsError.c_str());

    // Keys go to SDL only from the canvas, so the page's own keys stay the page's.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    eng::DisplayOptions dopts;
    dopts.width = options.width;
    dopts.height = options.height;
    dopts.resizable = false;
    dopts.renderer = "opengles2";
    if (!eng::Display::get()->open(dopts)) {
        EM_ASM({ if (Module.tessFailed) Module.tessFailed("cannot open a display (WebGL)"); });
        return 1;
    }
    eng::Director* d = eng::Director::get();
    d->setHasWindow(true);
    d->setFrameSize(eng::Display::get()->pixelSize());
    eng::Audio::get()->useNullDevice();
    installDesktopHost(options);
    launched = launchScene(options);
    if (!launched) {
        EM_ASM({ if (Module.tessFailed) Module.tessFailed("the game could not start"); });
        return 1;
    }
    // Without the intro nothing says the game is ready for the match the page asks for.
    if (!options.match.empty() && !options.scene.empty() && options.scene != "intro" && options.scene != "launch")
        desktopHostRequestMatch();
    // A script the page hands over before the start runs from the very first
    // frame, as a desktop --script does (seeded screenshots line up frame for frame).
    char* first = reinterpret_cast<char*>(EM_ASM_INT({
        const t = Module.tessFirstScript;
        if (!t) return 0;
        const n = lengthBytesUTF8(t) + 1;
        const p = _malloc(n);
        stringToUTF8(t, p, n);
        return p;
    }));
    if (first) {
        const int id = tess_script(first);
        std::free(first);
        EM_ASM({ Module.tessFirstScriptId = $0; }, id);
    }
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
