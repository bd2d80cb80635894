#include "platform/desktop/monkey/Monkey.h"

#include "board/BoardDump.h"
#include "board/GameScene.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "platform/desktop/HostGlue.h"
#include "ui/Button.h"
#include "ui/SBPopup.h"

#include <cxxabi.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <typeinfo>

#if defined(__SANITIZE_ADDRESS__)
#define TESS_MONKEY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESS_MONKEY_ASAN 1
#endif
#endif
#ifdef TESS_MONKEY_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr float STEP = 1.0f / 60.0f;
// A call that keeps the game's thread busy this long is a hang; one that only
// waits (a disk flush on a loaded machine) must wait far longer to count.
constexpr double HANG_SECONDS = 1.0;
constexpr double HANG_WAIT_SECONDS = 5.0;

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
const char* const DEFAULT_CLOCK = "2026-05-01T12:00:00";

// What a child tells its parent through a shared page: how far it got.
struct Progress {
    std::atomic<int64_t> event{0};
    std::atomic<int64_t> frames{0};
};
// Null unless runMonkeyOverStarts() has set it before the fork, so run() and frames() test it
// before each store.
Progress* progress = nullptr;

// The second number in statm is the resident size in pages, so 1000 pages of 4096 bytes give
// 4,096,000. An unreadable file gives 0.
int64_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return int64_t(resident) * sysconf(_SC_PAGESIZE);
}

// Bytes the program holds on its heap (the sanitizer's allocator under ASan,
// whose quarantine makes the resident size useless for this).
int64_t heapBytes()
{
#ifdef TESS_MONKEY_ASAN
    return int64_t(__sanitizer_get_current_allocated_bytes());
#else
    // uordblks leaves out blocks that malloc took straight from mmap; hblkhd counts those, so
    // large allocations are not missed.
    const struct mallinfo2 m = mallinfo2();
    return int64_t(m.uordblks + m.hblkhd);
#endif
}

std::string join(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

std::string className(const std::type_info* t)
{
    const char* raw = t->name();
    int status = 0;
    char* nice = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string out = status == 0 && nice ? nice : raw;
    std::free(nice);
    return out;
}

std::string mb(int64_t bytes)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MB", double(bytes) / (1024.0 * 1024.0));
    return buf;
}

// TESS_MONKEY_FAULT makes the monkey itself misbehave, so its own tests can
// see each kind of finding reported: "crash:N" (a segmentation fault at event
// N), "hang:N" (a frame that spins for 1.2 s at event N), "grow" (1 MB kept per event).
struct Fault {
    enum Kind { NONE, CRASH, HANG, GROW } kind = NONE;
    int64_t at = -1;
    static Fault fromEnvironment()
    {
        Fault f;
        const char* v = std::getenv("TESS_MONKEY_FAULT");
        if (!v) return f;
        const std::string s = v;
        // rfind(..., 0) == 0 tests for a prefix: "crash:40" gives CRASH at event 40. Text that is
        // not a number is read as 0, the first event, and an unknown word leaves NONE.
        if (s.rfind("crash:", 0) == 0) f = {CRASH, std::atoll(s.c_str() + 6)};
        else if (s.rfind("hang:", 0) == 0) f = {HANG, std::atoll(s.c_str() + 5)};
        else if (s == "grow") f.kind = GROW;
        return f;
    }
};

// The exit status of a start whose monkey found something (a sanitizer's
// report ends the process with a status of its own, usually 1).
constexpr int FOUND_SOMETHING = 3;

class Monkey {
public:
    // The scene and its number are hashed into the seed, so one --seed gives different starts
    // different sequences and the same start the same one again. A missing seed counts as 1.
    Monkey(const ShellOptions& o, std::function<bool()> relaunch)
        : o_(o), relaunch_(std::move(relaunch)), rng_(o.seed.value_or(1) * 2654435761u ^ uint32_t(std::hash<std::string>()(o.scene + std::to_string(o.sceneArg))))
    {
    }

    int run();

private:
    eng::EventDispatcher* ev() const { return eng::Director::get()->getEventDispatcher(); }
    // From 0 to n - 1, so below(3) is 0, 1 or 2. n must be above 0, which is why callers test for
    // an empty button list first.
    int below(int n) { return int(rng_() % uint32_t(n)); }
    // Takes 24 random bits as a fraction from 0 to just under 1, which a float holds exactly.
    // between(-20, 740) with a fraction of 0.5 gives 360.
    float between(float lo, float hi) { return lo + (hi - lo) * float(rng_() & 0xffffff) / float(0x1000000); }

    // Runs one call into the game, timing it: a call that works the game's
    // thread for more than a second, or keeps it waiting for five, is a hang.
    template <class F>
    void timed(const char* what, F&& f)
    {
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = threadCpuSeconds();
        f();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = threadCpuSeconds() - cpu0;
        worst_ = std::max(worst_, s);
        if (cpu > HANG_SECONDS || s > HANG_WAIT_SECONDS)
            finding("hang: " + std::string(what) + " took " + std::to_string(s) + " s (" + std::to_string(cpu) + " s of work)");
    }
    void frames(int n);
    void finding(const std::string& what);
    void sampleMemory();
    void noteScreens();

    void tapButton();
    void doubleTap();
    void dragPiece();
    void tapAnywhere();
    void dragAnywhere();
    void cancelTouch();
    void backKey();
    void longPress();
    void wait();
    std::vector<Button*> visibleButtons() const;
    eng::Vec2 randomPoint() { return {between(-20, 740), between(-20, 1300)}; }
    void tap(eng::Vec2 p, int holdFrames);
    void moveThrough(eng::Vec2 from, eng::Vec2 to, int steps);

    std::string startName() const { return o_.scene == "stage" ? "stage " + std::to_string(o_.sceneArg) : o_.scene; }

    const ShellOptions& o_;
    std::function<bool()> relaunch_;
    std::mt19937 rng_;
    Fault fault_ = Fault::fromEnvironment();
    std::vector<std::unique_ptr<char[]>> kept_;
    int64_t event_ = 0, frames_ = 0;
    int relaunches_ = 0;
    double worst_ = 0;
    int findings_ = 0;
    int64_t heapWarm_ = -1, heapHalf_ = -1, heapHalfAt_ = -1, heapPeak_ = 0, rssWarm_ = -1, rssPeak_ = 0;
    std::set<const std::type_info*> screens_, popups_;
    int64_t newSeenAt_ = 0;   // the event at which a screen or popup was last seen for the first time
};

// Which screens and popups the events have reached, for the report.
void Monkey::noteScreens()
{
    bool fresh = false;
    if (eng::Scene* s = eng::Director::get()->getRunningScene())
        for (const eng::Node* c : s->getChildren())
            if (!dynamic_cast<const SBPopup*>(c)) fresh |= screens_.insert(&typeid(*c)).second;
    for (const SBPopup* p : SBPopup::openPopups()) fresh |= popups_.insert(&typeid(*p)).second;
    if (fresh && event_ > 0) newSeenAt_ = event_;
}

void Monkey::finding(const std::string& what)
{
    ++findings_;
    eng::say(stderr, "monkey: [%s] event %lld: %s", startName().c_str(), (long long)event_, what.c_str());
}

void Monkey::frames(int n)
{
    eng::Director* d = eng::Director::get();
    for (int i = 0; i < n; ++i) {
        timed("a frame", [&] {
            if (fault_.kind == Fault::HANG && event_ == fault_.at) {
                // A frame that spins: 1.2 s of the thread's own time.
                const double until = threadCpuSeconds() + 1.2;
                while (threadCpuSeconds() < until) {
                }
                fault_.kind = Fault::NONE;
            }
            desktopHostFrame();
            eng::Clock::advance(STEP);
            d->stepFrame(STEP);
        });
        ++frames_;
        if (progress) progress->frames.store(frames_, std::memory_order_relaxed);
        noteScreens();
        if (d->isEndRequested()) {
            // The player quit; they would open the game again.
            d->reset();
            ++relaunches_;
            if (!relaunch_()) finding("the game could not be started again after it quit");
        }
        if (!d->getRunningScene()) {
            finding("no scene is running");
            if (!relaunch_()) return;
        }
    }
}

// Walks the tree with its own stack and skips everything under a hidden node. The pointers are
// borrowed from the scene and can dangle after a frame, so callers read the rectangle before
// running one.
std::vector<Button*> Monkey::visibleButtons() const
{
    std::vector<Button*> out;
    eng::Scene* s = eng::Director::get()->getRunningScene();
    if (!s) return out;
    std::vector<eng::Node*> stack{s};
    while (!stack.empty()) {
        eng::Node* n = stack.back();
        stack.pop_back();
        if (!n->eng::Node::isVisible()) continue;
        if (auto* b = dynamic_cast<Button*>(n); b && b->isVisible()) out.push_back(b);
        for (eng::Node* c : n->getChildren()) stack.push_back(c);
    }
    return out;
}

// The hold frames run outside this function's timed() calls, which would otherwise add them up
// into one long call. The touch may no longer be down after them, so it is checked before the
// release, which lands up to 3 points off on each axis.
void Monkey::tap(eng::Vec2 p, int holdFrames)
{
    timed("a touch", [&] { ev()->touchBegan(p); });
    frames(holdFrames);
    timed("a touch", [&] {
        if (ev()->isTouchDown()) ev()->touchEnded(p + eng::Vec2(between(-3, 3), between(-3, 3)));
    });
}

// Ends on `to`: from x 0 to 100 in 4 steps the moves go to 25, 50, 75 and 100. Each is followed by
// 0 or 1 frames, so several moves can reach the game within one frame.
void Monkey::moveThrough(eng::Vec2 from, eng::Vec2 to, int steps)
{
    for (int i = 1; i <= steps; ++i) {
        timed("a move", [&] {
            if (ev()->isTouchDown()) ev()->touchMoved(from + (to - from) * (float(i) / float(steps)));
        });
        frames(below(2));
    }
}

void Monkey::tapButton()
{
    const std::vector<Button*> buttons = visibleButtons();
    if (buttons.empty()) return tapAnywhere();
    // Keeps 15% away from each edge: a button from x 0 to 100 is pressed between 15 and 85, so the
    // shift in tap() stays inside unless the button is very small.
    const eng::Rect r = buttons[size_t(below(int(buttons.size())))]->getRect();
    tap({between(r.minX() + r.size.width * 0.15f, r.maxX() - r.size.width * 0.15f),
         between(r.minY() + r.size.height * 0.15f, r.maxY() - r.size.height * 0.15f)},
        below(3));
}

// Two taps in one frame: a second press must not act on a screen the first one closed.
void Monkey::doubleTap()
{
    const std::vector<Button*> buttons = visibleButtons();
    if (buttons.empty()) return tapAnywhere();
    const eng::Rect r = buttons[size_t(below(int(buttons.size())))]->getRect();
    // Worked out once, before either tap, so the second one hits the same spot whatever the first
    // one did to the button.
    const eng::Vec2 p{(r.minX() + r.maxX()) / 2, (r.minY() + r.maxY()) / 2};
    tap(p, 0);
    tap(p, 0);
    frames(1);
}

// A piece from a tray slot to a board cell, as a player drops it (the piece
// floats 200 points above the finger), usually let go, sometimes cancelled.
void Monkey::dragPiece()
{
    GameScene* g = runningGameScene();
    if (!g || !g->getTrayArea(0)) return dragAnywhere();
    const int slot = below(3);
    const eng::Vec2 from = g->convertToWorldSpace(g->getTrayArea(slot)->getPosition()) +
                           eng::Vec2(between(-60, 60), between(-80, 80));
    const int L = GameScene::BOARD_LINE;
    // Both run from -(L - 1) to L - 1; for L = 5 that is -4 to 4. The third coordinate makes the
    // sum 0 and can pass that range: x = 4, y = 4 gives -8.
    const int x = below(2 * L - 1) - (L - 1), y = below(2 * L - 1) - (L - 1);
    eng::Vec2 target = GameScene::index2pos({float(x), float(y), float(-x - y)});
    const Block* piece = g->getTray(slot);
    // Shifts the aim so that the piece's cell 0, not its origin, comes to lie on the chosen cell.
    // With an empty slot the drag goes to the cell itself.
    if (piece && piece->cell(0)) target = target - piece->cell(0)->getPosition();
    // Aims 200 points low to cancel the float, then misses by up to 15 points each way.
    const eng::Vec2 to = g->convertToWorldSpace(target - eng::Vec2(0, 200)) + eng::Vec2(between(-15, 15), between(-15, 15));
    timed("a touch", [&] { ev()->touchBegan(from); });
    frames(below(2));
    moveThrough(from, to, 2 + below(7));
    // Of the values 0 to 19, two cancel the touch, one lets go at a random point that may be far
    // from the target, and the other 17 drop on it.
    const int end = below(20);
    timed("a touch", [&] {
        if (!ev()->isTouchDown()) return;
        if (end < 2) ev()->touchCancelled();
        else if (end < 3) ev()->touchEnded({between(-100, 820), between(-100, 1380)});
        else ev()->touchEnded(to);
    });
}

void Monkey::tapAnywhere() { tap(randomPoint(), below(3)); }

void Monkey::dragAnywhere()
{
    const eng::Vec2 from = randomPoint(), to = randomPoint();
    timed("a touch", [&] { ev()->touchBegan(from); });
    moveThrough(from, to, 1 + below(6));
    timed("a touch", [&] {
        if (ev()->isTouchDown()) ev()->touchEnded(to);
    });
}

void Monkey::cancelTouch()
{
    const std::vector<Button*> buttons = visibleButtons();
    eng::Vec2 p = randomPoint();
    if (!buttons.empty() && below(2) == 0) {
        const eng::Rect r = buttons[size_t(below(int(buttons.size())))]->getRect();
        p = {(r.minX() + r.maxX()) / 2, (r.minY() + r.maxY()) / 2};
    }
    timed("a touch", [&] { ev()->touchBegan(p); });
    moveThrough(p, p + eng::Vec2(between(-80, 80), between(-80, 80)), below(3) + 1);
    timed("a cancel", [&] {
        if (ev()->isTouchDown()) ev()->touchCancelled();
    });
}

void Monkey::backKey()
{
    timed("the back key", [&] {
        ev()->keyPressed(eng::KeyCode::Back);
        ev()->keyReleased(eng::KeyCode::Back);
    });
}

// 30 to 89 frames, which is about 0.5 to 1.5 s of game time.
void Monkey::longPress() { tap(randomPoint(), 30 + below(60)); }

// Lets timers, transitions and popups run; now and then long enough for a
// game's end, a result popup or a transition to play out.
void Monkey::wait() { frames(below(10) == 0 ? 60 + below(240) : 1 + below(40)); }

void Monkey::sampleMemory()
{
    const int64_t heap = heapBytes(), rss = residentBytes();
    heapPeak_ = std::max(heapPeak_, heap);
    rssPeak_ = std::max(rssPeak_, rss);
    const int64_t n = o_.monkey;
    if (heapWarm_ < 0 && event_ >= std::min<int64_t>(n / 10, 2000)) {
        heapWarm_ = heap;
        rssWarm_ = rss;
    }
    // The growth check's baseline: half way, or half way through what is
    // left after a screen first seen late (its pictures fill the caches then).
    if (newSeenAt_ >= n / 2 && heapHalfAt_ < newSeenAt_) heapHalf_ = -1;
    const int64_t due = std::max(n / 2, newSeenAt_ + (n - newSeenAt_) / 2);
    if (heapHalf_ < 0 && event_ >= due && event_ < n) {
        heapHalf_ = heap;
        heapHalfAt_ = event_;
    }
}

int Monkey::run()
{
    struct Kind {
        int weight;
        void (Monkey::*act)();
    };
    // Weighted towards the buttons on screen and the tray.
    const Kind kinds[] = {{30, &Monkey::tapButton}, {3, &Monkey::doubleTap},   {24, &Monkey::dragPiece},
                          {8, &Monkey::tapAnywhere}, {7, &Monkey::dragAnywhere}, {6, &Monkey::cancelTouch},
                          {9, &Monkey::backKey},     {3, &Monkey::longPress},    {10, &Monkey::wait}};
    int total = 0;
    for (const Kind& k : kinds) total += k.weight;
    const auto start = std::chrono::steady_clock::now();
    const int64_t sampleEvery = std::clamp<int64_t>(o_.monkey / 50, 1, 500);
    frames(1);
    for (event_ = 0; event_ < o_.monkey; ++event_) {
        if (progress) progress->event.store(event_, std::memory_order_relaxed);
        if (event_ % sampleEvery == 0) sampleMemory();
        if (fault_.kind == Fault::CRASH && event_ == fault_.at) raise(SIGSEGV);
        if (fault_.kind == Fault::GROW) {
            kept_.emplace_back(new char[1 << 20]);
            std::memset(kept_.back().get(), 1, 1 << 20);
        }
        // On a board with nothing over it, mostly play: games then reach their end.
        const bool playing = runningGameScene() && SBPopup::openPopups().empty();
        if (playing && below(2) == 0) {
            dragPiece();
            frames(below(3));
            continue;
        }
        int pick = below(total);
        for (const Kind& k : kinds) {
            if (pick < k.weight) {
                (this->*k.act)();
                break;
            }
            pick -= k.weight;
        }
        frames(below(3));
    }
    // A touch left down would be a finger still on the glass.
    if (ev()->isTouchDown()) ev()->touchCancelled();
    frames(120);
    sampleMemory();
    const int64_t heapEnd = heapBytes();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Caches fill while new screens are first seen; after that the heap must
    // not keep growing. Compare the second half with the first.
    if (heapHalf_ > 0 && heapEnd > heapHalf_ + (8 << 20) && heapEnd > heapHalf_ * 5 / 4)
        finding("memory grows: heap " + mb(heapHalf_) + " at half way, " + mb(heapEnd) + " at the end");
    eng::say(stdout, "monkey: [%s] %lld events, %lld frames, %.1f s, slowest call %.1f ms, %d restarts after quitting, "
                "heap %s after warm-up / %s at half way / %s at the end (peak %s), resident %s / peak %s, %d findings",
                startName().c_str(), (long long)o_.monkey, (long long)frames_, seconds, worst_ * 1000, relaunches_,
                mb(heapWarm_).c_str(), mb(heapHalf_).c_str(), mb(heapEnd).c_str(), mb(heapPeak_).c_str(),
                mb(rssWarm_).c_str(), mb(rssPeak_).c_str(), findings_);
    std::set<std::string> screenNames, popupNames;
    for (const std::type_info* t : screens_)
        if (const std::string n = className(t); n.rfind("eng::", 0) != 0) screenNames.insert(n);
    for (const std::type_info* t : popups_) popupNames.insert(className(t));
    std::string seen;
    for (const std::string& n : screenNames) seen += " " + n;
    seen += "; popups:";
    for (const std::string& n : popupNames) seen += " " + n;
    eng::say(stdout, "monkey: [%s] screens:%s", startName().c_str(), seen.c_str());
    std::fflush(stdout);
    return findings_ > 0 ? FOUND_SOMETHING : 0;
}

} // namespace

std::vector<std::vector<std::string>> monkeyStarts()
{
    std::vector<std::vector<std::string>> out{{"launch"}};
    for (const std::string& s : knownScenes()) {
        if (s == "launch") continue;
        if (s == "stage") {
            // The tutorial, the first stage with items, and one further on.
            for (const char* n : {"1", "3", "250"}) out.push_back({s, n});
        } else {
            out.push_back({s});
        }
    }
    return out;
}

int runMonkey(const ShellOptions& o, const std::function<bool()>& relaunch)
{
    eng::Log::setQuiet(true);
    Monkey m(o, relaunch);
    return m.run();
}

int runMonkeyOverStarts(const ShellOptions& o, const std::function<int(const ShellOptions&)>& runOne)
{
    std::vector<std::vector<std::string>> starts;
    if (o.scene.empty()) starts = monkeyStarts();
    else if (o.scene == "stage") starts = {{"stage", std::to_string(o.sceneArg)}};
    else starts = {{o.scene}};

    void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        eng::say(stderr, "monkey: no shared page: %s", std::strerror(errno));
        return 1;
    }
    int failed = 0;
    const uint32_t seed = o.seed.value_or(1);
    for (const auto& start : starts) {
        ShellOptions child = o;
        child.monkeyChild = true;
        child.seed = seed;
        child.scene = start[0];
        child.sceneArg = start.size() > 1 ? std::atoi(start[1].c_str()) : 0;
        if (!child.clock) eng::Clock::parseLocal(DEFAULT_CLOCK, child.clock.emplace());
        // A fresh data directory per start, unless one was given.
        std::string scratch;
        if (child.dataDir.empty()) {
            char tmpl[] = "/tmp/tessarinth-monkey-XXXXXX";
            if (!mkdtemp(tmpl)) {
                eng::say(stderr, "monkey: no data directory: %s", std::strerror(errno));
                return 1;
            }
            scratch = child.dataDir = std::string(tmpl) + "/";
        }
        const std::string repeat = "tessarinth --headless --monkey " + std::to_string(o.monkey) + " --seed " +
                                   std::to_string(seed) + " --scene " + join(start);
        std::fflush(stdout);
        std::fflush(stderr);
        progress = new (shared) Progress();
        const pid_t pid = fork();
        if (pid < 0) {
            eng::say(stderr, "monkey: cannot start a child: %s", std::strerror(errno));
            return 1;
        }
        if (pid == 0) {
            eng::Log::setQuiet(true);
            const int rc = runOne(child);
            std::fflush(stdout);
            std::fflush(stderr);
            _exit(rc);
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        const long long at = (long long)progress->event.load(), frames = (long long)progress->frames.load();
        std::string verdict;
        if (WIFSIGNALED(status)) {
            verdict = "CRASHED with signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
        } else if (WEXITSTATUS(status) == FOUND_SOMETHING) {
            verdict = "found something (the lines above)";
        } else if (WEXITSTATUS(status) != 0) {
            verdict = "ENDED with status " + std::to_string(WEXITSTATUS(status)) +
                      " (a sanitizer's report or a fatal error, above)";
        }
        if (!verdict.empty()) {
            ++failed;
            eng::say(stdout, "monkey: start '%s': %s at event %lld, frame %lld; repeat with: %s", join(start).c_str(),
                        verdict.c_str(), at, frames, repeat.c_str());
        }
        std::fflush(stdout);
        if (!scratch.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(scratch, ec);
        }
    }
    munmap(shared, sizeof(Progress));
    progress = nullptr;
    eng::say(stdout, "monkey: %zu starts, %lld events each, seed %u: %s", starts.size(), (long long)o.monkey, seed,
                failed ? (std::to_string(failed) + " with findings").c_str() : "nothing found");
    return failed ? 1 : 0;
}
