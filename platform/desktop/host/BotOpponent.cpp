/*
 * Runs a match service in this process and a second, headless copy of the game that connects to it
 * as the opponent. start opens the service first, since the child needs its port on the command
 * line, and then spawns the child. poll must be called regularly, because the service does its
 * work only there. stop ends the child before it closes the service, and may be called when
 * nothing is running.
 */
#include "platform/desktop/host/BotOpponent.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

std::string selfExecutable()
{
    char buf[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    return std::string(buf, size_t(n));
}

BotOpponent::~BotOpponent()
{
    stop();
}

bool BotOpponent::start(const std::string& executable, const std::string& dataDir, std::string& error)
{
    // Ends an opponent from an earlier start, so that its process is not lost when pid_ is
    // overwritten.
    stop();
    if (executable.empty() || access(executable.c_str(), X_OK) != 0) {
        error = "cannot find the game to start as the opponent";
        return false;
    }
    match::ServiceOptions o;
    o.port = 0;   // any free loopback port
    if (!service_.open(o, [](const std::string& line) { eng::log("bot service: %s", line.c_str()); }, error)) return false;

    mkdir(dataDir.c_str(), 0700);
    const std::string address = "127.0.0.1:" + std::to_string(service_.port());
    const std::string logPath = dataDir + "/bot.log";
    // A new seed each time: the opponent's habits and deals differ from one session to the next.
    const std::string seed = std::to_string(uint32_t(match::MatchService::nowMs() ^ uint64_t(getpid()) << 16) % 2000000000u + 1);
    std::vector<std::string> args = {executable, "--headless", "--match", address,   "--autoplay", "match", "--bot",
                                     "--games",  "1000000",    "--name",  "Bot",     "--seed",     seed,    "--data-dir",
                                     dataDir};
    // The pointers refer to the strings in args, which must neither change nor go away before the
    // spawn.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Errors go to the same log as normal output.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, executable.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        service_.close();
        error = "cannot start the opponent";
        return false;
    }
    pid_ = pid;
    eng::log("bot: opponent started (process %d) on %s", int(pid), address.c_str());
    return true;
}

void BotOpponent::poll()
{
    service_.service(0);
    // Collecting the ended child keeps it from lingering as a zombie and makes running() turn
    // false.
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_) {
        eng::log("bot: the opponent process ended");
        pid_ = 0;
    }
}

void BotOpponent::stop()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // A second is plenty for a headless game to go; then it is not asked again.
        for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // If the loop has already collected the child, this call returns -1 rather than 0, so no
        // kill goes to a process number that is no longer ours.
        if (waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = 0;
    }
    service_.close();
}
