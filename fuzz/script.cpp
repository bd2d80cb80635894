// Automation scripts and command-line flags come from outside: any text must
// parse to a clear error or to steps that run without crashing.
#include "platform/desktop/Options.h"
#include "platform/desktop/Script.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct NullActions : ScriptActions {
    void touchDown(eng::Vec2) override {}
    void touchMove(eng::Vec2) override {}
    void touchUp(eng::Vec2) override {}
    void touchCancel() override {}
    void keyBack() override {}
    bool screenshot(const std::string&, std::string&) override { return true; }
    bool dump(const std::string&, std::string&) override { return true; }
    void hostReceive(int) override {}
    void hostReceiveText(int, const std::string&) override {}
    void hostReceiveBytes(int, const std::vector<uint8_t>&) override {}
    void hostGameStart(bool, const std::vector<uint8_t>&, const std::vector<uint8_t>&) override {}
    bool hostSet(const std::string&, const std::string&, std::string&) override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    Script script;
    std::string error;
    if (script.parse(text, error)) {
        NullActions actions;
        // Bounded: huge waits are counted down, not slept through.
        for (int frame = 0; frame < 2000 && !script.finished() && !script.quitRequested(); ++frame)
            if (!script.runFrame(actions, error)) break;
    } else if (error.rfind("script:", 0) != 0) {
        __builtin_trap();   // every parse failure names its line
    }

    // The same bytes as a command line, split at whitespace.
    std::vector<std::string> args;
    std::istringstream in(text);
    for (std::string w; in >> w && args.size() < 64;) args.push_back(w);
    ShellOptions options;
    parseOptions(args, options, error);
    return 0;
}
