// The data directory: taking it says what is wrong with it (another game, a
// file in the way, no write access), and clears the temporary files that
// unfinished atomic writes of any of its files left behind.
#include "engine/Files.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;
using eng::Files;

namespace {
class DataDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "tess-datadir-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl + "/";
        saved = Files::get()->getWritablePath();
    }
    void TearDown() override
    {
        Files::get()->setWritablePath(saved);
        eng::Log::resetSink();
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    void touch(const std::string& rel) const
    {
        fs::create_directories(fs::path(dir + rel).parent_path());
        std::ofstream(dir + rel) << "x";
    }
    std::set<std::string> left() const
    {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir).string());
        return out;
    }
    std::string dir, saved;
};
} // namespace

TEST_F(DataDir, TakingItRemovesEveryFilesUnfinishedTemporaries)
{
    for (const char* name : {"remote_save.json.tmpA1b2C3", "info.dat.tmpzzzzzz", "settings.json.tmpQwErTy",
                             "leaderboards.html.tmp000000", "more/cache.webp.tmpABCDEF", "info.dat", "notes.tmp",
                             "x.tmpABCDEFG", "y.tmpAB-CDE", ".tmpABCDEF", "remote_save.json",
                             "a/b/deep.json.tmpABCDEF"})
        touch(name);
    std::vector<std::string> logs;
    eng::Log::setSink([&](const std::string& l) { logs.push_back(l); });
    Files::get()->setWritablePath(dir);
    std::string reason;
    ASSERT_EQ(Files::get()->lockWritablePath(reason), Files::Lock::Held) << reason;
    EXPECT_EQ(left(), (std::set<std::string>{"info.dat", "notes.tmp", "x.tmpABCDEFG", "y.tmpAB-CDE", ".tmpABCDEF",
                                             "remote_save.json", "a/b/deep.json.tmpABCDEF", ".lock"}));
    EXPECT_EQ(logs, std::vector<std::string>{"removed 5 temporary files left by an unfinished write"});
}

TEST_F(DataDir, AnotherGamesDirectoryIsLeftAlone)
{
    touch("remote_save.json.tmpA1b2C3");   // may be that game's write in progress
    const int held = ::open((dir + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    // flock locks belong to the open file: a child process takes them apart from ours.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(held);
        Files::get()->setWritablePath(dir);
        std::string reason;
        const bool inUse = Files::get()->lockWritablePath(reason) == Files::Lock::InUse;
        const bool kept = fs::exists(dir + "remote_save.json.tmpA1b2C3");
        ::_exit(inUse && kept && reason.find("another running game") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(held);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(DataDir, AFileInTheWayIsNamedAsSuch)
{
    touch("plain");
    std::string reason;
    Files::get()->setWritablePath(dir + "plain");
    EXPECT_EQ(Files::get()->lockWritablePath(reason), Files::Lock::Unusable);
    EXPECT_EQ(reason, "it is a file, not a directory");
    Files::get()->setWritablePath(dir + "plain/below");
    EXPECT_EQ(Files::get()->lockWritablePath(reason), Files::Lock::Unusable);
    EXPECT_EQ(reason, "a part of the path is a file, not a directory");
}

// Root may write anywhere, so the check runs in a child that is an ordinary
// user (nobody) when the tests run as root.
TEST_F(DataDir, AReadOnlyDirectoryIsNamedAsSuch)
{
    const std::string ro = dir + "ro";
    fs::create_directories(ro);
    touch("ro/.lock");   // an earlier run's lock file: opening it alone would succeed
    ::chmod((ro + "/.lock").c_str(), 0666);
    ::chmod(ro.c_str(), 0555);
    ::chmod(dir.c_str(), 0755);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        Files::get()->setWritablePath(ro);
        std::string reason;
        const Files::Lock l = Files::get()->lockWritablePath(reason);
        ::_exit(l == Files::Lock::Unusable && reason.rfind("it is read-only", 0) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot become an ordinary user to see a read-only directory";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
