/*
 * Turns a text of one-line commands into a flat list of small steps, then plays that list against
 * a ScriptActions object. Parsing checks the whole text up front and expands a compound command
 * such as a tap or a drag into touches with one-frame waits between them. Playback keeps its place
 * in pc_ and waiting_: each runFrame call performs steps until one of them needs frames to pass,
 * so the caller has to run one frame between calls. Errors from both phases carry the script line
 * number, which is stamped on every step as it is added.
 */
#include "platform/desktop/Script.h"

#include "app/session/SafeareaManager.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {
// Script points are design points of the scene's root layer, as the layout
// code writes them; in a window of another shape the root is scaled (and the
// bars moved), so they go through the same mapping to reach the same buttons.
eng::Vec2 onCanvas(const ScriptStep& s)
{
    using Edge = SafeareaManager::Edge;
    // The mapping happens when the step runs, not when it is parsed, so it follows the layout in
    // force at that moment. Edge::None is used for points given without a bar word.
    return SafeareaManager::getInstance()->designToCanvas(s.point, s.edge == 1 ? Edge::Top : s.edge == 2 ? Edge::Bottom : Edge::None);
}
} // namespace

namespace {

// Splits at runs of whitespace with no quoting, so no returned word is ever empty. Arguments that
// may contain spaces are taken from the raw line with restAfter instead.
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Bounds that keep every number a script gives far from the limits of the
// types it ends up in (frame counts, float-to-int conversions of positions).
constexpr double MAX_WAIT_SECONDS = 86400;          // a day of game time
constexpr int64_t MAX_FRAMES = 1000000000;
constexpr float MAX_COORDINATE = 100000;            // design points; the canvas is 720 x 1280

// Accepts a word only if all of it is a finite number: "12px" is refused because reading stops
// before the end, and "inf" and "nan" by the isfinite test. The range is left to the caller.
bool toFloat(const std::string& s, float& out)
{
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library has no floating-point from_chars; strtof
    // (the "C" locale) reads the same numbers once what from_chars refuses is refused.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0])) || s[0] == '+' ||
        s.find_first_of("xXpP") != std::string::npos)
        return false;
    // strtof sets errno on a range error but does not clear it on success, so an old value would
    // make a good number look bad.
    errno = 0;
    char* stop = nullptr;
    out = std::strtof(s.c_str(), &stop);
    return errno == 0 && stop == s.c_str() + s.size() && std::isfinite(out);
#else
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
#endif
}

// Whole decimal numbers only: "-5" passes, while "+5", "5.0" and a number too large for 64 bits
// are refused.
bool toInt(const std::string& s, int64_t& out)
{
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// "-" stands for an empty block.
bool toBytes(const std::string& hex, std::vector<uint8_t>& out)
{
    out.clear();
    if (hex == "-") return true;
    // Two digits make one byte, so "0aFF" gives 10 and 255, and an odd count cannot be split into
    // pairs.
    if (hex.size() % 2) return false;
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned v = 0;
        auto [p, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
        // The end check catches a pair with one good digit: "1g" reads as 1 without an error but
        // stops one character early.
        if (ec != std::errc() || p != hex.data() + i + 2) return false;
        out.push_back(uint8_t(v));
    }
    return true;
}

// The remainder of the line after the first `skip` words, spacing kept.
std::string restAfter(const std::string& line, int skip)
{
    // Works on the raw line because joining the split words again would lose repeated spaces. For
    // "host set title  a  b" with skip 3 the result is "a  b", with both inner spaces.
    size_t i = 0;
    for (int w = 0; w < skip; ++w) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    }
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t end = line.size();
    while (end > i && std::isspace(static_cast<unsigned char>(line[end - 1]))) --end;
    // With nothing after the skipped words, i and end meet at the end of the line and the result
    // is empty, as for "host receive 5 text".
    return line.substr(i, end - i);
}

} // namespace

bool Script::load(const std::string& path, std::string& error)
{
    std::error_code ec;
    // Asked before opening because on some systems a directory opens like a file and only fails
    // when read. The error_code form does not throw, so a missing path falls through to the open
    // below, which reports the reason.
    if (std::filesystem::is_directory(path, ec)) { error = "script: '" + path + "' is a directory, not a script file"; return false; }
    std::ifstream in(path, std::ios::binary);
    if (!in) { error = "script: cannot read '" + path + "': " + std::strerror(errno); return false; }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), error);
}

// Replaces the steps of an earlier parse and rewinds playback. On a bad line the steps of the
// lines before it stay in steps_, so the result has to be checked before running.
bool Script::parse(const std::string& text, std::string& error)
{
    steps_.clear();
    pc_ = 0;
    waiting_ = 0;
    quit_ = false;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> w = words(line);
        // Only a '#' that starts the first word makes a comment; later in a line it is part of an
        // argument. Skipped lines still count in n, so messages match the file.
        if (w.empty() || w[0][0] == '#') continue;

        auto fail = [&](const std::string& msg) {
            error = "script:" + std::to_string(n) + ": " + msg;
            return false;
        };
        // Takes the step by value, so a caller can change its own copy and add it again, as tap
        // does.
        auto add = [&](ScriptStep s) { s.line = n; steps_.push_back(std::move(s)); };
        auto coordinate = [&](const std::string& s, float& v) { return toFloat(s, v) && std::fabs(v) <= MAX_COORDINATE; };
        // Reads w[at] and w[at + 1] without a bounds check, so each caller tests the word count
        // first in the same condition.
        auto point = [&](size_t at, eng::Vec2& p) { return coordinate(w[at], p.x) && coordinate(w[at + 1], p.y); };
        auto wait = [&](int64_t frames) { ScriptStep s{ScriptStep::Wait}; s.frames = frames; add(s); };
        const std::string& cmd = w[0];

        if (cmd == "wait") {
            float secs = 0;
            if (w.size() != 2 || !toFloat(w[1], secs) || secs < 0 || secs > MAX_WAIT_SECONDS)
                return fail("wait needs seconds from 0 to 86400");
            // Game time at 60 frames a second, rounded to the nearest frame: 0.5 gives 30 frames,
            // 0.01 gives 1 and 0.005 gives 0.
            wait(std::llround(double(secs) * 60.0));
        } else if (cmd == "frames") {
            int64_t f = 0;
            if (w.size() != 2 || !toInt(w[1], f) || f < 0 || f > MAX_FRAMES)
                return fail("frames needs a whole number from 0 to 1000000000");
            wait(f);
        } else if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
            eng::Vec2 p;
            // The bar word is the only fourth word accepted; anything else there fails the test
            // below.
            const bool barWord = w.size() == 4 && (w[3] == "top" || w[3] == "bottom");
            if ((w.size() != 3 && !barWord) || !point(1, p))
                return fail(cmd + " needs X Y (each within +-100000)");
            ScriptStep s{cmd == "move" ? ScriptStep::Move : cmd == "up" ? ScriptStep::Up : ScriptStep::Down};
            s.point = p;
            s.edge = !barWord ? 0 : w[3] == "top" ? 1 : 2;
            add(s);
            if (cmd == "tap") {
                // Lets one frame pass between press and release; without it both would be
                // delivered in the same runFrame call. The Up step reuses s, so it keeps the point
                // and the edge.
                wait(1);
                s.kind = ScriptStep::Up;
                add(s);
            }
        } else if (cmd == "cancel") {
            if (w.size() != 1) return fail("cancel takes no arguments");
            add(ScriptStep{ScriptStep::Cancel});
        } else if (cmd == "drag") {
            eng::Vec2 a, b;
            int64_t steps = 10;
            if ((w.size() != 5 && w.size() != 6) || !point(1, a) || !point(3, b)) return fail("drag needs X1 Y1 X2 Y2 [STEPS] (each within +-100000)");
            if (w.size() == 6 && (!toInt(w[5], steps) || steps < 1 || steps > 10000)) return fail("drag STEPS must be 1..10000");
            ScriptStep s{ScriptStep::Down};
            s.point = a;
            add(s);
            for (int64_t i = 1; i <= steps; ++i) {
                wait(1);
                ScriptStep m{ScriptStep::Move};
                // i runs from 1 to steps, so the first move already leaves the start and the last
                // lands on the end point. From x 0 to 100 in 4 steps the moves go to 25, 50, 75
                // and 100.
                m.point = a + (b - a) * (float(i) / float(steps));
                add(m);
            }
            // One more frame with the finger resting on the end point before release, so a drag
            // takes STEPS + 1 frames.
            wait(1);
            ScriptStep u{ScriptStep::Up};
            u.point = b;
            add(u);
        } else if (cmd == "key") {
            if (w.size() != 2 || (w[1] != "back" && w[1] != "return" && w[1] != "delete"))
                return fail("key knows 'back', 'return' and 'delete'");
            add(ScriptStep{w[1] == "back" ? ScriptStep::KeyBack : w[1] == "return" ? ScriptStep::KeyReturn : ScriptStep::KeyDelete});
        } else if (cmd == "end") {
            if (w.size() != 2 || (w[1] != "won" && w[1] != "lost")) return fail("end knows 'won' and 'lost'");
            ScriptStep s{ScriptStep::EndGame};
            s.flag = w[1] == "won";
            add(s);
        } else if (cmd == "type") {
            if (w.size() < 2) return fail("type needs the text to type");
            ScriptStep s{ScriptStep::Type};
            s.text = restAfter(line, 1);
            add(s);
        } else if (cmd == "sleep") {
            // Real time, no frames: spreads a fast headless run out for kill trials.
            float ms = 0;
            if (w.size() != 2 || !toFloat(w[1], ms) || ms < 0 || ms > 10000) return fail("sleep needs milliseconds from 0 to 10000");
            ScriptStep s{ScriptStep::Sleep};
            s.seconds = double(ms) / 1000.0;
            add(s);
        } else if (cmd == "http") {
            float secs = 10;
            if (w.size() < 2 || w[1] != "wait" || w.size() > 3 || (w.size() == 3 && (!toFloat(w[2], secs) || secs <= 0 || secs > 600)))
                return fail("http knows only 'wait [SECONDS]' (0 < SECONDS <= 600)");
            ScriptStep s{ScriptStep::HttpWait};
            s.seconds = secs;
            add(s);
        } else if (cmd == "screenshot" || cmd == "dump") {
            if (w.size() != 2) return fail(cmd + " needs a file name");
            ScriptStep s{cmd == "dump" ? ScriptStep::Dump : ScriptStep::Screenshot};
            s.text = w[1];
            add(s);
        } else if (cmd == "quit") {
            if (w.size() != 1) return fail("quit takes no arguments");
            add(ScriptStep{ScriptStep::Quit});
        } else if (cmd == "host") {
            if (w.size() < 2) return fail("host needs receive, gamestart or set");
            int64_t code = 0;
            if (w[1] == "receive") {
                // Read as 64 bits and then range checked, so the narrowing to int below cannot
                // change the value.
                if (w.size() < 3 || !toInt(w[2], code) || code < INT32_MIN || code > INT32_MAX) return fail("host receive needs a CODE");
                ScriptStep s{ScriptStep::HostReceive};
                s.code = int(code);
                if (w.size() == 3) {
                    add(s);
                } else if (w[3] == "text") {
                    // The step begins as a plain HostReceive holding the code, and only its kind
                    // and payload change for the longer forms.
                    s.kind = ScriptStep::HostReceiveText;
                    s.text = restAfter(line, 4);
                    add(s);
                } else if (w[3] == "bytes") {
                    s.kind = ScriptStep::HostReceiveBytes;
                    if (w.size() != 5 || !toBytes(w[4], s.bytes)) return fail("host receive CODE bytes needs one HEX block");
                    add(s);
                } else {
                    return fail("host receive CODE takes 'text TEXT...' or 'bytes HEX'");
                }
            } else if (w[1] == "gamestart") {
                ScriptStep s{ScriptStep::HostGameStart};
                if (w.size() != 5 || (w[2] != "0" && w[2] != "1" && w[2] != "true" && w[2] != "false"))
                    return fail("host gamestart needs ME_FIRST(0|1) FIRST_HEX SECOND_HEX");
                s.flag = (w[2] == "1" || w[2] == "true");
                // Either block may be "-" for empty, but both words must be present, which the
                // count of 5 above ensures.
                if (!toBytes(w[3], s.bytes) || !toBytes(w[4], s.bytes2)) return fail("host gamestart: bad HEX block");
                add(s);
            } else if (w[1] == "set") {
                if (w.size() < 4) return fail("host set needs NAME VALUE");
                ScriptStep s{ScriptStep::HostSet};
                s.text = w[2];
                s.value = restAfter(line, 3);
                add(s);
            } else {
                return fail("unknown host command '" + w[1] + "'");
            }
        } else {
            return fail("unknown command '" + cmd + "'");
        }
    }
    return true;
}

bool Script::runFrame(ScriptActions& act, std::string& error)
{
    // Uses up one frame of a running wait without touching the steps.
    if (waiting_ > 0) {
        --waiting_;
        return true;
    }
    while (pc_ < steps_.size() && !quit_) {
        // pc_ moves on before the step runs, so a step that has to run again must move it back
        // itself.
        const ScriptStep& s = steps_[pc_++];
        auto fail = [&](const std::string& msg) {
            error = "script:" + std::to_string(s.line) + ": " + msg;
            return false;
        };
        std::string err;
        switch (s.kind) {
        case ScriptStep::Wait:
            // A zero wait passes no frame. Without this test waiting_ would become -1, and
            // finished() would then stay false because it compares with 0.
            if (s.frames == 0) break;
            // For "frames 3" this call sets 2, the next two calls count down to 0, and the fourth
            // runs the following step.
            waiting_ = s.frames - 1;   // this frame is the first of the wait
            return true;
        case ScriptStep::Down: act.touchDown(onCanvas(s)); break;
        case ScriptStep::Move: act.touchMove(onCanvas(s)); break;
        case ScriptStep::Up: act.touchUp(onCanvas(s)); break;
        case ScriptStep::Cancel: act.touchCancel(); break;
        case ScriptStep::KeyBack: act.keyBack(); break;
        case ScriptStep::Screenshot:
            if (!act.screenshot(s.text, err)) return fail(err);
            break;
        case ScriptStep::Dump:
            if (!act.dump(s.text, err)) return fail(err);
            break;
        // Ends the loop and leaves later steps unplayed, so finished() can still be false here;
        // the caller has to look at quitRequested() as well.
        case ScriptStep::Quit: quit_ = true; break;
        case ScriptStep::HostReceive: act.hostReceive(s.code); break;
        case ScriptStep::HostReceiveText: act.hostReceiveText(s.code, s.text); break;
        case ScriptStep::HostReceiveBytes: act.hostReceiveBytes(s.code, s.bytes); break;
        case ScriptStep::HostGameStart: act.hostGameStart(s.flag, s.bytes, s.bytes2); break;
        case ScriptStep::HostSet:
            if (!act.hostSet(s.text, s.value, err)) return fail(err);
            break;
        case ScriptStep::EndGame:
            if (!act.endGame(s.flag)) return fail("end: no board is running");
            break;
        case ScriptStep::Type:
            if (!act.typeText(s.text)) return fail("type: no text box is being edited");
            break;
        case ScriptStep::KeyReturn:
            if (!act.keyReturn()) return fail("key return: no text box is being edited");
            break;
        case ScriptStep::KeyDelete:
            if (!act.keyDelete()) return fail("key delete: no text box is being edited");
            break;
        case ScriptStep::Sleep:
            // Blocks the calling thread and then goes on to the next step within the same frame.
            std::this_thread::sleep_for(std::chrono::duration<double>(s.seconds));
            break;
        case ScriptStep::HttpWait: {
            // Frames pass (a little real time apart) until every request has answered.
            if (act.networkIdle()) { httpDeadline_ = -1; break; }
            // The steady clock does not jump when the system time is changed.
            const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
            // Set only on the first pass; a negative value means no wait is under way, and later
            // frames compare against the same deadline.
            if (httpDeadline_ < 0) httpDeadline_ = now + s.seconds;
            if (now > httpDeadline_) return fail("http wait: requests still running after the time allowed");
            // Steps back so the next call runs this same step and asks networkIdle() again.
            --pc_;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return true;
        }
        }
    }
    return true;
}
