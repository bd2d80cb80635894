/*
 * Turns command-line words into a ShellOptions, or stops at the first bad one with a message for
 * the user. parseOptions walks the words once from left to right; a branch matches a flag or a
 * small family of flags, takes its value through a shared lambda that moves the index, and checks
 * it on the spot where a rule exists. Rules that tie flags together run after the loop, so they
 * hold whatever order the flags came in. The usage text is written by hand, so a new flag or a
 * changed limit has to be entered there as well.
 */
#include "platform/desktop/Options.h"

#include "consent/ConsentHosts.h"
#include "engine/Clock.h"
#include "platform/match/MatchWire.h"

#include <charconv>
#include <cstdlib>

namespace {

// Succeeds only when the whole text is one number that fits T. from_chars skips no spaces and
// accepts no plus sign, and it takes a minus only for signed types, so " 5" and "+5" both fail.
template <class T>
bool parseNumber(const std::string& text, T& out)
{
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // The error code catches empty text and overflow, the pointer catches leftovers: "12x" stops
    // at the x and fails. By then out already holds 12, so callers must not use it after a false
    // result.
    return ec == std::errc() && p == end;
}

// "stage 9999999999" is a stage number out of range, not a flag.
bool looksNumeric(const std::string& s)
{
    // A sign is skipped only when something follows it, so a lone "-" is tested as a digit and
    // fails. "+5" passes here but not in parseNumber, which gives the stage range message instead
    // of an unknown flag.
    size_t i = s.size() > 1 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Larger than any screen, small enough for every texture size a driver accepts.
constexpr int MAX_WINDOW_SIDE = 16384;

// The word "bot" stands for the computer opponent and needs no port. Anything else has to split
// into host and port, and port 0 is refused even when the split succeeds.
bool validMatchAddress(const std::string& text)
{
    if (text == "bot") return true;
    std::string host;
    uint16_t port = 0;
    return match::splitAddress(text, host, port) && port != 0;
}

} // namespace

// The names --scene accepts. The list is built on the first call and lives until the program ends,
// so the returned reference stays valid. "stage" stands here without its number, which is a
// separate word on the command line.
const std::vector<std::string>& knownScenes()
{
    static const std::vector<std::string> scenes = {"intro", "main", "select", "stage", "endless", "board6",
                                                    "agree", "gdpr", "more", "alert", "withdraw", "editor",
                                                    "launch"};
    return scenes;
}

// Adjacent literals join into one constant string, so the caller has nothing to free. The limits
// and defaults quoted in it are plain text and do not follow the checks in parseOptions.
const char* usageText()
{
    return "usage: tessarinth [options]\n"
           "  --headless              no window and no audio device; fixed steps of 1/60 s\n"
           "  --render                headless: draw every frame\n"
           "  --script FILE           run an automation script\n"
           "  --frames N              stop after N frames\n"
           "  --data-dir DIR          writable directory (save data, settings)\n"
           "  --lang TAG              device language tag the host reports (e.g. ko-KR)\n"
           "  --country CODE          device country the host reports (e.g. kr)\n"
           "  --clock YYYY-MM-DDTHH:MM:SS  fixed local start time\n"
           "  --scene NAME            start in a scene: intro, main, select, stage N, endless, board6,\n"
           "                          agree, gdpr, more, alert (the menu under the alert popup),\n"
           "                          withdraw (the menu under the GDPR consent withdrawal),\n"
           "                          editor, launch (the normal start)\n"
           "  --dev-menu              the main menu shows a map editor button\n"
           "  --store ok|fail|cancel  how the sandbox store answers purchases (default ok)\n"
           "  --signin ok|fail        how the game service answers sign-in (default ok)\n"
           "  --reward grant|refuse   how the rewarded advert answers (default grant)\n"
           "  --host-log FILE         one JSON line per message sent to the host\n"
           "  --autoplay endless      play whole games automatically (with --headless)\n"
           "  --autoplay match        play whole two-player matches through --match (with --headless)\n"
           "  --games N               games or matches to autoplay (default 1)\n"
           "  --autoplay stage        play stages through the real scene (with --headless)\n"
           "  --stages A-B            stages for --autoplay stage (default 1-500)\n"
           "  --tries K               games per stage for --autoplay stage (default 1)\n"
           "  --monkey N              soak test, headless: N random touches, drags, cancels and back keys\n"
           "                          from every start (or the --scene given), with --seed S\n"
           "  --match HOST:PORT       play two-player matches through a tessarinth-match service\n"
           "  --match bot             play two-player matches against the computer\n"
           "  --name NAME             the name your opponent sees (default Player)\n"
           "  --bot                   with --autoplay match: take turns like a person, in real time\n"
           "  --speed X               with --autoplay match: run X times faster than real time (default 1)\n"
           "  --turn-log FILE         with --autoplay: board, tray and score after every turn (endless, stage: every move), as JSON lines\n"
           "  --let-clock-run-out N   with --autoplay match: sit out own turn N of the first match (tests)\n"
           "  --seed S                fixed random seed\n"
           "  --size WxH              window size in pixels (default 450x800); headless: the size\n"
           "                          frames and screenshots are drawn at (default 720x1280)\n"
           "  --safe-area T,R,B,L     window pixels covered at the top, right, bottom and left\n"
           "                          (a phone's notch and gesture bar); bars and buttons stay clear\n"
           "  --cdn URL               CDN of the policy document and the promotion\n"
           "  --policy-host URL       host of the terms and privacy pages\n"
           "  --ip-check URL          the GDPR module's IP-check service\n"
           "  --gdpr-host URL         host of the GDPR information page\n"
           "                          (the same keys in <data dir>/hosts.json)\n"
           "  --package ID            the app id the host reports (default com.plovtek.tessarinth)\n"
           "  --installed ID,ID       app ids the host reports as installed\n"
           "  --version               the game's version\n"
           "  --help                  this text\n";
}

// Fields are written as the words are read, so after a false return o may be half filled and only
// error is of use. Fields whose flags are absent keep what the caller put there. When a flag with
// a value is repeated the later value replaces the earlier one, except for --installed, which adds
// to its list.
bool parseOptions(const std::vector<std::string>& args, ShellOptions& o, std::string& error)
{
    size_t i = 0;
    // Moves i on to the value, so the loop's own step then passes over it. The next word is taken
    // whatever it looks like: "--name --bot" sets the name to "--bot" and does not switch the bot
    // on.
    auto value = [&](const std::string& flag, std::string& out) {
        if (i + 1 >= args.size()) { error = flag + " needs a value"; return false; }
        out = args[++i];
        return true;
    };
    for (; i < args.size(); ++i) {
        // A reference to the element, not to the position, so a still names the flag in error
        // messages after value has moved i.
        const std::string& a = args[i];
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--render") o.render = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--dev-menu") o.devMenu = true;
        else if (a == "--script") { if (!value(a, o.script)) return false; }
        else if (a == "--data-dir") { if (!value(a, o.dataDir)) return false; }
        else if (a == "--lang") { if (!value(a, o.lang)) return false; }
        else if (a == "--country") { if (!value(a, o.country)) return false; }
        else if (a == "--host-log") { if (!value(a, o.hostLog)) return false; }
        else if (a == "--name") { if (!value(a, o.name)) return false; }
        else if (a == "--bot") o.bot = true;
        else if (a == "--turn-log") { if (!value(a, o.turnLog)) return false; }
        else if (a == "--speed") {
            if (!value(a, v)) return false;
            char* end = nullptr;
            o.speed = std::strtod(v.c_str(), &end);
            // The range test is written as a negation so that "nan", which strtod reads in full,
            // is refused too: every comparison with it is false. *end catches leftovers such as
            // "2x".
            if (v.empty() || *end || !(o.speed >= 0.1 && o.speed <= 1000)) { error = "--speed needs a number from 0.1 to 1000, not '" + v + "'"; return false; }
        } else if (a == "--let-clock-run-out") {
            if (!value(a, v)) return false;
            if (!parseNumber(v, o.letClockRunOut) || o.letClockRunOut < 1) { error = "--let-clock-run-out needs a turn number from 1, not '" + v + "'"; return false; }
        }
        else if (a == "--match") {
            if (!value(a, o.match)) return false;
            if (!validMatchAddress(o.match)) { error = "--match needs HOST:PORT or bot, not '" + o.match + "'"; return false; }
        } else if (a == "--cdn" || a == "--policy-host" || a == "--ip-check" || a == "--gdpr-host") {
            if (!value(a, v)) return false;
            // Four flags share this one check; the conditional below yields the field itself, so
            // the assignment writes straight into the matching one.
            if (!ConsentHosts::isWebAddress(v)) { error = a + " needs an http:// or https:// address, not '" + v + "'"; return false; }
            (a == "--cdn" ? o.cdn : a == "--policy-host" ? o.policyHost : a == "--ip-check" ? o.ipCheck : o.gdprHost) = v;
        } else if (a == "--package") {
            if (!value(a, o.packageId)) return false;
            if (o.packageId.empty()) { error = "--package needs an app id"; return false; }
        } else if (a == "--installed") {
            if (!value(a, v)) return false;
            size_t start = 0;
            // Splits at commas and drops empty pieces: "a,,b" adds "a" and "b". The last piece has
            // no comma, so the text's length stands in for one; start then becomes length + 1 and
            // ends the loop.
            while (start <= v.size()) {
                size_t comma = v.find(',', start);
                if (comma == std::string::npos) comma = v.size();
                if (comma > start) o.installed.push_back(v.substr(start, comma - start));
                start = comma + 1;
            }
        } else if (a == "--frames") {
            if (!value(a, v)) return false;
            if (!parseNumber(v, o.frames) || o.frames < 0) {
                error = "--frames needs a whole number from 0 to 9223372036854775807, not '" + v + "'";
                return false;
            }
        } else if (a == "--clock") {
            if (!value(a, v)) return false;
            int64_t t = 0;
            // Parsed into a local first, so a malformed time never reaches o.clock.
            if (!eng::Clock::parseLocal(v.c_str(), t)) { error = "--clock needs YYYY-MM-DDTHH:MM:SS, not '" + v + "'"; return false; }
            o.clock = t;
        } else if (a == "--scene") {
            if (!value(a, o.scene)) return false;
            bool known = false;
            for (auto& s : knownScenes()) known |= (s == o.scene);
            if (!known) { error = "unknown scene '" + o.scene + "'"; return false; }
            if (o.scene == "stage") {
                // "stage N": the number is optional and defaults to 1.
                o.sceneArg = 1;
                // The next word is consumed only if it looks like a number. "--scene stage
                // --headless" leaves --headless to the loop and plays stage 1, while "--scene
                // stage 501" takes the 501 and reports the range.
                if (i + 1 < args.size() && looksNumeric(args[i + 1])) {
                    const std::string& n = args[++i];
                    if (!parseNumber(n, o.sceneArg) || o.sceneArg < 1 || o.sceneArg > 500) {
                        error = "stage must be 1..500, not '" + n + "'";
                        return false;
                    }
                }
            }
        } else if (a == "--store" || a == "--signin" || a == "--reward") {
            if (!value(a, v)) return false;
            // Each of the three flags has its own set of words; "cancel" is known to --store
            // alone.
            const bool ok = a == "--store" ? (v == "ok" || v == "fail" || v == "cancel")
                          : a == "--signin" ? (v == "ok" || v == "fail")
                                            : (v == "grant" || v == "refuse");
            if (!ok) { error = a + " does not know '" + v + "'"; return false; }
            (a == "--store" ? o.store : a == "--signin" ? o.signin : o.reward) = v;
        } else if (a == "--autoplay") {
            if (!value(a, o.autoplay)) return false;
            if (o.autoplay != "endless" && o.autoplay != "match" && o.autoplay != "stage") {
                error = "--autoplay knows 'endless', 'match' and 'stage'";
                return false;
            }
        } else if (a == "--stages") {
            if (!value(a, v)) return false;
            const size_t dash = v.find('-');
            // A single number means a range of one: the comma expression copies it to lastStage
            // and yields true, so "7" becomes 7 to 7. Otherwise the text is cut at the first dash,
            // "3-9" giving 3 and 9. "-5" has an empty first half and fails.
            const bool ok = dash == std::string::npos ? parseNumber(v, o.firstStage) && (o.lastStage = o.firstStage, true)
                                                      : parseNumber(v.substr(0, dash), o.firstStage) &&
                                                            parseNumber(v.substr(dash + 1), o.lastStage);
            if (!ok || o.firstStage < 1 || o.lastStage > 500 || o.firstStage > o.lastStage) {
                error = "--stages needs A-B with 1 <= A <= B <= 500, not '" + v + "'";
                return false;
            }
        } else if (a == "--tries") {
            if (!value(a, v)) return false;
            if (!parseNumber(v, o.tries) || o.tries < 1 || o.tries > 1000000) {
                error = "--tries needs a whole number from 1 to 1000000, not '" + v + "'";
                return false;
            }
        } else if (a == "--monkey") {
            if (!value(a, v)) return false;
            if (!parseNumber(v, o.monkey) || o.monkey < 1 || o.monkey > 1'000'000'000) {
                error = "--monkey needs a number of events from 1 to 1000000000, not '" + v + "'";
                return false;
            }
        } else if (a == "--games") {
            if (!value(a, v)) return false;
            if (!parseNumber(v, o.games) || o.games < 1) { error = "--games needs a whole number from 1 to 2147483647, not '" + v + "'"; return false; }
        } else if (a == "--seed") {
            if (!value(a, v)) return false;
            uint32_t s = 0;
            // The unsigned type does the range check: "-1" and "4294967296" both fail to parse.
            if (!parseNumber(v, s)) { error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'"; return false; }
            o.seed = s;
        } else if (a == "--size") {
            if (!value(a, v)) return false;
            size_t x = v.find('x');
            // The npos test has to come first. Without an x, npos + 1 wraps to 0 and both halves
            // would be the whole text, so "500" would pass as 500 by 500.
            if (x == std::string::npos || !parseNumber(v.substr(0, x), o.width) || !parseNumber(v.substr(x + 1), o.height) ||
                o.width < 100 || o.height < 100 || o.width > MAX_WINDOW_SIDE || o.height > MAX_WINDOW_SIDE) {
                error = "--size needs WxH with each side from 100 to 16384, e.g. 450x800, not '" + v + "'";
                return false;
            }
            // Records that the size was asked for, since width and height alone cannot tell a
            // given size from a default one.
            o.sizeGiven = true;
        } else if (a == "--safe-area") {
            if (!value(a, v)) return false;
            // The pointers stand in the order of the text, top, right, bottom, left, so
            // "90,0,60,0" puts 90 at the top and 60 at the bottom.
            float* edges[4] = {&o.safeTop, &o.safeRight, &o.safeBottom, &o.safeLeft};
            size_t start = 0;
            int n = 0;
            bool ok = true;
            while (ok && start <= v.size()) {
                size_t comma = v.find(',', start);
                if (comma == std::string::npos) comma = v.size();
                int px = 0;
                // n < 4 is tested first, which keeps a fifth number from being written past the
                // array. Empty pieces fail to parse, so a trailing comma is an error here, unlike
                // in --installed.
                ok = n < 4 && parseNumber(v.substr(start, comma - start), px) && px >= 0 && px <= MAX_WINDOW_SIDE;
                if (ok) *edges[n++] = float(px);
                start = comma + 1;
            }
            // Too few numbers leave ok true, so the count is checked as well: "90,0,60" ends with
            // n at 3.
            if (!ok || n != 4) {
                error = "--safe-area needs four pixel counts T,R,B,L from 0 to 16384, e.g. 90,0,60,0, not '" + v + "'";
                return false;
            }
        } else {
            error = "unknown flag '" + a + "'";
            return false;
        }
    }
    // A given --monkey is at least 1, so a positive count means the flag was used. It turns
    // headless on by itself; --autoplay below demands the flag instead.
    if (o.monkey > 0) {
        if (!o.autoplay.empty() || !o.script.empty()) { error = "--monkey plays alone: no --autoplay or --script with it"; return false; }
        o.headless = true;
    }
    if (!o.autoplay.empty() && !o.headless) { error = "--autoplay needs --headless"; return false; }
    // --match accepts "bot", but automatic matches need a service address, so both a missing
    // address and "bot" are refused here.
    if (o.autoplay == "match" && (o.match.empty() || o.match == "bot")) {
        error = "--autoplay match needs --match HOST:PORT";
        return false;
    }
    return true;
}
