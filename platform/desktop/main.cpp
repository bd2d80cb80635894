/*
 * Turns the command line into options and hands them to the shell, returning 2 for bad options and
 * 0 after help.
 */
#include "platform/desktop/Options.h"
#include "platform/desktop/Shell.h"

#include <iostream>

int main(int argc, char** argv)
{
    ShellOptions options;
    std::string error;
    if (!parseOptions({argv + 1, argv + argc}, options, error)) {
        std::cerr << "tessarinth: " << error << "\n" << usageText();
        return 2;
    }
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    return runShell(options);
}
