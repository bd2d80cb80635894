#include "engine/Log.h"
#include "platform/desktop/Options.h"
#include "platform/desktop/Shell.h"

#include <SDL.h>

int main(int argc, char** argv)
{
    // Every line the game prints, on either stream, starts with its name.
    eng::Log::setPrefix(SHELL_PREFIX);
    // SDL's own messages too, through the same log.
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char* message) { eng::log("%s", message); }, nullptr);
    ShellOptions options;
    std::string error;
    if (!parseOptions({argv + 1, argv + argc}, options, error)) {
        eng::sayText(stderr, error + "\n" + usageText());
        return 2;
    }
    if (options.help) {
        eng::sayText(stdout, usageText());
        return 0;
    }
    if (options.version) {
        eng::say(stdout, "version %s", TESS_VERSION);
        return 0;
    }
    return runShell(options);
}
