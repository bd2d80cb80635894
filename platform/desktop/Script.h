#pragma once
// Automation scripts: one command a line, blank lines and '#' lines skipped.
// Coordinates are design points (720x1280, origin bottom left).
// Parsing turns every command into small steps; a "wait" step lets frames pass.
#include "engine/Math.h"

#include <cstdint>
#include <string>
#include <vector>

struct ScriptStep {
    enum Kind {
        Wait, Down, Move, Up, Cancel, KeyBack, Screenshot, Dump, Quit,
        HostReceive, HostReceiveText, HostReceiveBytes, HostGameStart, HostSet,
        Type, KeyReturn, KeyDelete, HttpWait, EndGame, Sleep
    } kind;
    explicit ScriptStep(Kind k) : kind(k) {}
    int line = 0;
    int64_t frames = 0;          // Wait
    double seconds = 0;          // HttpWait: real seconds at most; Sleep: real seconds
    eng::Vec2 point;             // Down, Move, Up: a design point of the scene's root layer
    int edge = 0;                // Down, Up: 1 the point is on the top bar, 2 on the bottom bar
    int code = 0;                // HostReceive*
    std::string text;            // file names, texts, host set name
    std::string value;           // host set value
    std::vector<uint8_t> bytes, bytes2;
    bool flag = false;           // HostGameStart: me first; EndGame: won
};

// What running a script does; the shell implements it, tests may fake it.
class ScriptActions {
public:
    virtual ~ScriptActions() = default;
    virtual void touchDown(eng::Vec2 p) = 0;
    virtual void touchMove(eng::Vec2 p) = 0;
    virtual void touchUp(eng::Vec2 p) = 0;
    virtual void touchCancel() = 0;
    virtual void keyBack() = 0;
    // Return false with a message when the file cannot be written.
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
    virtual bool dump(const std::string& path, std::string& error) = 0;
    virtual void hostReceive(int code) = 0;
    virtual void hostReceiveText(int code, const std::string& text) = 0;
    virtual void hostReceiveBytes(int code, const std::vector<uint8_t>& bytes) = 0;
    virtual void hostGameStart(bool meFirst, const std::vector<uint8_t>& first, const std::vector<uint8_t>& second) = 0;
    virtual bool hostSet(const std::string& name, const std::string& value, std::string& error) = 0;
    // Text typed into the text box being edited; false when none is.
    virtual bool typeText(const std::string& text) { (void)text; return false; }
    virtual bool keyReturn() { return false; }
    virtual bool keyDelete() { return false; }
    // Ends the running board's game at once, won or lost, as its last move
    // would; false when no board is running.
    virtual bool endGame(bool won) { (void)won; return false; }
    // True when no HTTP request is running.
    virtual bool networkIdle() { return true; }
};

class Script {
public:
    // Parses the whole text; on the first bad line returns false with
    // "script:LINE: message" in error.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& path, std::string& error);

    // Runs steps until one asks for frames to pass (or the end). Call once per
    // frame before the frame is stepped. Returns false on a failed step (error set).
    bool runFrame(ScriptActions& actions, std::string& error);
    bool finished() const { return pc_ >= steps_.size() && waiting_ == 0; }
    bool quitRequested() const { return quit_; }
    const std::vector<ScriptStep>& steps() const { return steps_; }

private:
    std::vector<ScriptStep> steps_;
    size_t pc_ = 0;
    int64_t waiting_ = 0;
    bool quit_ = false;
    double httpDeadline_ = -1;   // real time at which an "http wait" gives up
};
