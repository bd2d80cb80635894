/*
 * Checks the text scripts that drive the desktop shell, and the shell's command-line options. A
 * script is parsed as a whole first, so a bad line is refused before any step runs; after that
 * runFrame is called once per frame and carries out the steps through a ScriptActions object.
 * Recorder is such an object: it logs each action with its frame number, so the expected lists fix
 * both the order and the timing. Both parse and runFrame report a failure as false with a text
 * that starts with the script's line. The option tests hand parseOptions a list of arguments and
 * compare the filled ShellOptions or the error.
 */
#include "platform/desktop/Options.h"
#include "platform/desktop/Script.h"

#include <gtest/gtest.h>

namespace {

// Records what a script does, frame by frame.
struct Recorder : ScriptActions {
    std::vector<std::string> log;
    // Advanced only by run(). A test that calls runFrame itself logs under the value left here.
    int frame = 0;
    void note(const std::string& s) { log.push_back(std::to_string(frame) + ":" + s); }
    // Positions are cut to whole numbers for the log, so expected values are easiest to read when
    // a script's steps land on whole points.
    void touchDown(eng::Vec2 p) override { note("down " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y))); }
    void touchMove(eng::Vec2 p) override { note("move " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y))); }
    void touchUp(eng::Vec2 p) override { note("up " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y))); }
    void touchCancel() override { note("cancel"); }
    void keyBack() override { note("back"); }
    bool screenshot(const std::string& p, std::string&) override { note("shot " + p); return true; }
    // Fails on purpose and supplies the reason, so that a test can follow an action's own error
    // text into the script's message. The screenshot above succeeds without writing a file.
    bool dump(const std::string& p, std::string& e) override { e = "cannot write dump '" + p + "'"; return false; }
    void hostReceive(int c) override { note("recv " + std::to_string(c)); }
    void hostReceiveText(int c, const std::string& t) override { note("recv " + std::to_string(c) + " [" + t + "]"); }
    // Only the number of bytes is logged: the hex block 0300 appears as "#2".
    void hostReceiveBytes(int c, const std::vector<uint8_t>& b) override { note("recv " + std::to_string(c) + " #" + std::to_string(b.size())); }
    void hostGameStart(bool f, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) override
    {
        note(std::string("start ") + (f ? "1 " : "0 ") + std::to_string(a.size()) + " " + std::to_string(b.size()));
    }
    bool hostSet(const std::string& n, const std::string& v, std::string&) override { note("set " + n + "=" + v); return true; }
    // The answer of the three typing actions. With false they still log the call but tell the
    // script that no text box is being edited.
    bool editing = true;
    int busyFrames = 0;   // frames the network stays busy
    bool typeText(const std::string& t) override { note("type [" + t + "]"); return editing; }
    bool keyReturn() override { note("return"); return editing; }
    bool keyDelete() override { note("delete"); return editing; }
    // Each question uses up one busy frame, so this relies on being asked once per frame. Starting
    // from 3, the answers are no, no, yes: the third question brings the count to 0. The test for
    // 0 on the left keeps the count from going negative.
    bool networkIdle() override { return busyFrames == 0 || --busyFrames == 0; }
    bool board = true;
    bool endGame(bool won) override { note(won ? "end won" : "end lost"); return board; }

    // Runs the script the way the shell does: one runFrame per frame.
    void run(Script& s, int maxFrames = 1000)
    {
        std::string err;
        // The frame limit ends a script that would never finish. ASSERT_TRUE returns from run()
        // only, so the calling test goes on to compare its log even after a failed step.
        for (frame = 0; frame < maxFrames && !s.finished() && !s.quitRequested(); ++frame)
            ASSERT_TRUE(s.runFrame(*this, err)) << err;
    }
};

TEST(Script, BadLinesReportTheirLineNumber)
{
    const struct { const char* text; const char* want; } cases[] = {
        {"wait 1\nfly 1 2\n", "script:2: unknown command 'fly'"},
        {"# comment\n\ntap 10\n", "script:3: tap needs X Y (each within +-100000)"},
        {"wait -1", "script:1: wait needs seconds from 0 to 86400"},
        // Numbers past what the frame count or a position can hold are refused, not wrapped.
        {"wait 1e30", "script:1: wait needs seconds from 0 to 86400"},
        {"wait 1e40", "script:1: wait needs seconds from 0 to 86400"},
        {"wait 86400.5", "script:1: wait needs seconds from 0 to 86400"},
        {"frames 1.5", "script:1: frames needs a whole number from 0 to 1000000000"},
        {"frames 99999999999999999999", "script:1: frames needs a whole number from 0 to 1000000000"},
        {"tap 1e30 5", "script:1: tap needs X Y (each within +-100000)"},
        {"move 5 -100001", "script:1: move needs X Y (each within +-100000)"},
        {"drag 0 0 3e9 1", "script:1: drag needs X1 Y1 X2 Y2 [STEPS] (each within +-100000)"},
        {"host receive 4294967296", "script:1: host receive needs a CODE"},
        {"drag 0 0 1 1 0", "script:1: drag STEPS must be 1..10000"},
        {"key home", "script:1: key knows 'back', 'return' and 'delete'"},
        {"type", "script:1: type needs the text to type"},
        {"http get", "script:1: http knows only 'wait [SECONDS]' (0 < SECONDS <= 600)"},
        {"http wait 0", "script:1: http knows only 'wait [SECONDS]' (0 < SECONDS <= 600)"},
        {"host receive x", "script:1: host receive needs a CODE"},
        {"host receive 3 bytes 0g", "script:1: host receive CODE bytes needs one HEX block"},
        {"host gamestart 2 - -", "script:1: host gamestart needs ME_FIRST(0|1) FIRST_HEX SECOND_HEX"},
        {"tap nan 3", "script:1: tap needs X Y (each within +-100000)"},
        {"screenshot", "script:1: screenshot needs a file name"},
        {"end", "script:1: end knows 'won' and 'lost'"},
        {"end draw", "script:1: end knows 'won' and 'lost'"},
    };
    for (auto& c : cases) {
        Script s;
        std::string err;
        // No actions object is involved here: the refusal comes from parsing alone.
        EXPECT_FALSE(s.parse(c.text, err)) << c.text;
        EXPECT_EQ(err, c.want);
    }
}

TEST(Script, TapAndDragSpreadOverFrames)
{
    Script s;
    std::string err;
    ASSERT_TRUE(s.parse("tap 10 20\ndrag 0 0 100 200 4\nkey back\n", err)) << err;
    Recorder r;
    r.run(s);
    // A tap takes its down and its up in successive frames, and the next command starts in the
    // frame of the up. The drag divides 100,200 into 4 steps of 25,50, one per frame from frame 2
    // to 5, and lifts in frame 6, where the back key follows at once.
    const std::vector<std::string> want = {
        "0:down 10,20", "1:up 10,20", "1:down 0,0", "2:move 25,50", "3:move 50,100", "4:move 75,150",
        "5:move 100,200", "6:up 100,200", "6:back",
    };
    EXPECT_EQ(r.log, want);
}

TEST(Script, WaitCountsFramesAndHostCommandsParse)
{
    Script s;
    std::string err;
    // Half a second is 30 frames at 60 per second, so the first host command runs in frame 30.
    // Commands that take no time share that frame, and "frames 2" moves the screenshot to 32. The
    // text argument keeps its bar and both of its spaces, and "-" stands for an empty hex block.
    ASSERT_TRUE(s.parse("wait 0.5\nhost receive 34 text a|b  c\nhost receive 3 bytes 0300\n"
                        "host gamestart 1 - 4b52\nhost set consent_delay 2\nframes 2\nscreenshot x.png\n", err)) << err;
    Recorder r;
    r.run(s);
    const std::vector<std::string> want = {
        "30:recv 34 [a|b  c]", "30:recv 3 #2", "30:start 1 0 2", "30:set consent_delay=2", "32:shot x.png",
    };
    EXPECT_EQ(r.log, want);
}

TEST(Script, EndingAGameNeedsABoard)
{
    Script s;
    std::string err;
    ASSERT_TRUE(s.parse("end won\nframes 1\nend lost\n", err)) << err;
    Recorder r;
    r.run(s);
    EXPECT_EQ(r.log, (std::vector<std::string>{"0:end won", "1:end lost"}));
    Script again;
    ASSERT_TRUE(again.parse("wait 0\nend won\n", err));
    r.board = false;
    EXPECT_FALSE(again.runFrame(r, err));
    EXPECT_EQ(err, "script:2: end: no board is running");
}

TEST(Script, AFailedStepStopsWithItsLine)
{
    Script s;
    std::string err;
    ASSERT_TRUE(s.parse("wait 0\n\ndump /nonexistent/d.json\ntap 1 1\n", err));
    Recorder r;
    EXPECT_FALSE(s.runFrame(r, err));
    EXPECT_EQ(err, "script:3: cannot write dump '/nonexistent/d.json'");
}

TEST(Script, TypingAndWaitingForTheNetwork)
{
    Script s;
    std::string err;
    // The space after 34 is trimmed while the one between the numbers stays, as the log shows.
    ASSERT_TRUE(s.parse("type 12 34 \nkey delete\nkey return\nhttp wait\ntap 1 1\n", err)) << err;
    Recorder r;
    r.busyFrames = 3;   // the wait lets frames pass until the network is idle
    r.run(s);
    // The wait asks in frames 0, 1 and 2 and is told yes in frame 2, where the tap then starts
    // without a further frame in between.
    EXPECT_EQ(r.log, (std::vector<std::string>{"0:type [12 34]", "0:delete", "0:return", "2:down 1,1", "3:up 1,1"}));

    // Typing with no box being edited is a failed step.
    Script t;
    ASSERT_TRUE(t.parse("wait 0\ntype 5\n", err));
    Recorder q;
    q.editing = false;
    EXPECT_FALSE(t.runFrame(q, err));
    EXPECT_EQ(err, "script:2: type: no text box is being edited");
}

TEST(Options, FlagsAndTheirErrors)
{
    ShellOptions o;
    std::string err;
    ASSERT_TRUE(parseOptions({"--headless", "--frames", "5", "--scene", "stage", "7", "--seed", "42",
                              "--clock", "2026-01-02T03:04:05", "--lang", "ko-KR", "--store", "cancel", "--signin",
                              "fail", "--reward", "refuse", "--dev-menu"}, o, err)) << err;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 5);
    // The scene flag takes a second word, here the stage number, which goes into sceneArg.
    EXPECT_EQ(o.scene, "stage");
    EXPECT_EQ(o.sceneArg, 7);
    // The seed is optional and dereferenced here, which is valid only because the flag was given.
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_TRUE(o.clock.has_value());
    EXPECT_EQ(o.lang, "ko-KR");
    EXPECT_EQ(o.store, "cancel");
    EXPECT_EQ(o.signin, "fail");
    EXPECT_EQ(o.reward, "refuse");
    EXPECT_TRUE(o.devMenu);

    ShellOptions m;
    ASSERT_TRUE(parseOptions({"--headless", "--match", "192.168.1.20:7461", "--autoplay", "match", "--games", "3", "--speed",
                              "2.5", "--turn-log", "t.jsonl", "--name", "Ann", "--bot", "--let-clock-run-out", "2"}, m, err)) << err;
    EXPECT_EQ(m.match, "192.168.1.20:7461");
    EXPECT_EQ(m.autoplay, "match");
    // 2.5 has an exact binary form, so comparing with == is sound.
    EXPECT_EQ(m.speed, 2.5);
    EXPECT_EQ(m.turnLog, "t.jsonl");
    EXPECT_EQ(m.name, "Ann");
    EXPECT_TRUE(m.bot);
    EXPECT_EQ(m.letClockRunOut, 2);
    ShellOptions b;
    EXPECT_TRUE(parseOptions({"--match", "bot"}, b, err)) << err;

    ShellOptions c;
    ASSERT_TRUE(parseOptions({"--cdn", "http://127.0.0.1:8000", "--policy-host", "https://p.example/",
                              "--ip-check", "http://127.0.0.1:8000/ipcheck", "--gdpr-host", "http://g.example",
                              "--package", "com.plovtek.other", "--installed", "a.b,,c.d", "--scene", "gdpr"}, c, err)) << err;
    EXPECT_EQ(c.cdn, "http://127.0.0.1:8000");
    EXPECT_EQ(c.policyHost, "https://p.example/");
    EXPECT_EQ(c.ipCheck, "http://127.0.0.1:8000/ipcheck");
    EXPECT_EQ(c.gdprHost, "http://g.example");
    EXPECT_EQ(c.packageId, "com.plovtek.other");
    // The empty name between the two commas is dropped.
    EXPECT_EQ(c.installed, (std::vector<std::string>{"a.b", "c.d"}));

    // Covers unknown flags, missing values, trailing characters and values beyond a limit, such as
    // month 13, stage 501 or port 70000, which exceeds 65535. Some lists fail only as a
    // combination: playing a match automatically without a window needs --match, and "bot" is not
    // accepted for it.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--frames"}, {"--frames", "-1"}, {"--frames", "1x"}, {"--clock", "2026-13-01T00:00:00"},
        {"--clock", "yesterday"}, {"--scene", "nowhere"}, {"--scene", "stage", "501"}, {"--autoplay", "endless"},
        {"--games", "0"}, {"--size", "10x10"}, {"--store", "free"}, {"--store"}, {"--signin", "ok?"}, {"--reward", "1"},
        {"--cdn", "cdn.example"}, {"--ip-check", "ftp://127.0.0.1/"}, {"--gdpr-host", "http://"}, {"--package", ""},
        {"--match", "nowhere"}, {"--match", "box:0"}, {"--match", "box:70000"}, {"--match"},
        {"--headless", "--autoplay", "match"}, {"--headless", "--autoplay", "match", "--match", "bot"},
        {"--speed", "0"}, {"--speed", "fast"}, {"--let-clock-run-out", "0"},
    };
    for (auto& args : bad) {
        ShellOptions x;
        EXPECT_FALSE(parseOptions(args, x, err)) << args[0];
        EXPECT_FALSE(err.empty());
    }
    // Out of range: the message names the range and the value given.
    const std::pair<std::vector<std::string>, std::string> ranges[] = {
        {{"--frames", "9223372036854775808"}, "--frames needs a whole number from 0 to 9223372036854775807, not '9223372036854775808'"},
        {{"--games", "2147483648"}, "--games needs a whole number from 1 to 2147483647, not '2147483648'"},
        {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295, not '4294967296'"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, not '-1'"},
        {{"--size", "100000x800"}, "--size needs WxH with each side from 100 to 16384, e.g. 450x800, not '100000x800'"},
        {{"--scene", "stage", "99999999999"}, "stage must be 1..500, not '99999999999'"},
        {{"--scene", "stage", "-3"}, "stage must be 1..500, not '-3'"},
    };
    // The first three values are one past the largest allowed, for example 2147483648 for a limit
    // of 2147483647, so a parser that wrapped or clamped them would be noticed. The message quotes
    // the argument as it was typed.
    for (auto& [args, want] : ranges) {
        ShellOptions x;
        EXPECT_FALSE(parseOptions(args, x, err)) << args[0];
        EXPECT_EQ(err, want);
    }
}

} // namespace
