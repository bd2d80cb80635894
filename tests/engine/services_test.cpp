// Files, settings, clock, random stream and log.
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A fresh directory per test, removed afterwards.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so it gets the string's own writable
        // buffer, and afterwards tmpl holds the real name.
        std::string tmpl = (fs::temp_directory_path() / "tess-engine-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl + "/";
        // The Files object is shared by the whole process, so whatever a test changes in it has to
        // be put back in TearDown.
        savedWritable = Files::get()->getWritablePath();
        savedRoots = Files::get()->getSearchPaths();
    }
    void TearDown() override
    {
        Files::get()->setWritablePath(savedWritable);
        Files::get()->setSearchPaths(savedRoots);
        Files::get()->clearMissing();
        // The error_code overload reports a failed removal instead of throwing, so clean-up cannot
        // fail a test that has passed.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const std::string& rel, const std::string& text)
    {
        // An ofstream does not create directories, so the parents of a name such as
        // "one/res/a.txt" are made first.
        fs::create_directories(fs::path(dir + rel).parent_path());
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // code under test can read the file at once.
        std::ofstream(dir + rel, std::ios::binary) << text;
    }
    // Reads the bytes unchanged. A file that cannot be opened gives an empty string, so an empty
    // result alone does not tell a missing file from an empty one.
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Ends with a slash, so tests append relative names directly.
    std::string dir, savedWritable;
    std::vector<std::string> savedRoots;
};

class FilesTest : public TempDir {};

TEST_F(FilesTest, TheWritableDirectoryIsCreatedAndEndsWithASlash)
{
    // Neither "a" nor "b" exists yet, so both levels have to be created, and the slash is left off
    // to see it added.
    Files::get()->setWritablePath(dir + "a/b");
    EXPECT_EQ(Files::get()->getWritablePath(), dir + "a/b/");
    EXPECT_TRUE(fs::is_directory(dir + "a/b"));
}

TEST_F(FilesTest, ResourcesAreLookedUpThroughTheRootsInOrder)
{
    write("one/res/a.txt", "from one");
    write("two/res/a.txt", "from two");
    write("two/res/b.txt", "only two");
    fs::create_directories(dir + "one/res/dir.webp");
    Files* f = Files::get();
    // One root comes without a closing slash and one with it; both must join to a path with a
    // single slash, as the fullPath check below shows for the second.
    f->setSearchPaths({dir + "one", dir + "two/"});
    std::string text;
    EXPECT_TRUE(f->readAll("res/a.txt", text));
    EXPECT_EQ(text, "from one");
    EXPECT_EQ(f->fullPath("res/b.txt"), dir + "two/res/b.txt");
    EXPECT_FALSE(f->exists("res/none.txt"));
    EXPECT_FALSE(f->exists("res/dir.webp"));   // a directory is not a resource
    EXPECT_FALSE(f->exists(""));
    EXPECT_TRUE(f->readAll(dir + "two/res/b.txt", text));   // absolute names as they are
    EXPECT_EQ(text, "only two");
    // A failed read must leave the caller's string alone, so it gets a value that would show a
    // clear.
    text = "kept";
    EXPECT_FALSE(f->readAll("res/none.txt", text));
    EXPECT_EQ(text, "kept");
}

TEST_F(FilesTest, AtomicWritesReplaceInFullOrNotAtAll)
{
    const std::string target = dir + "info.dat";
    // The length is given because the text holds a zero byte: 5 + 1 + 5 = 11. Built from the bare
    // literal, the string would stop after "first".
    ASSERT_TRUE(Files::writeAtomic(target, std::string("first\0bytes", 11)));
    EXPECT_EQ(read(target), std::string("first\0bytes", 11));
    ASSERT_TRUE(Files::writeAtomic(target, "second"));
    EXPECT_EQ(read(target), "second");

    // Three targets that cannot be written: a parent directory that does not exist and is not
    // created, an empty name, and a name taken by a directory.
    EXPECT_FALSE(Files::writeAtomic(dir + "missing/dir/x", "data"));
    EXPECT_FALSE(Files::writeAtomic("", "data"));
    fs::create_directories(dir + "in-the-way");
    EXPECT_FALSE(Files::writeAtomic(dir + "in-the-way", "data"));
    // Removed again so that the count at the end sees only info.dat.
    fs::remove(dir + "in-the-way");
    if (::geteuid() != 0) {   // root writes anywhere
        ::chmod(dir.c_str(), 0500);
        // With mode 0500 no entry can be added to or renamed in the directory, so the write fails
        // and the old content must survive. Mode 0700 is restored so that TearDown can empty the
        // directory.
        EXPECT_FALSE(Files::writeAtomic(target, "third"));
        ::chmod(dir.c_str(), 0700);
        EXPECT_EQ(read(target), "second");
    }
    // No temporary files are left behind.
    int entries = 0;
    for (auto& e : fs::directory_iterator(dir)) { (void)e; ++entries; }
    EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, MissingResourcesAreNotedOnceInOrder)
{
    Files* f = Files::get();
    f->clearMissing();
    // Six calls leave three names: repeats keep the place of their first mention, and the empty
    // name is not noted.
    for (const char* n : {"res/b.webp", "res/a.webp", "res/b.webp", "", "res/c.webp", "res/a.webp"}) f->noteMissing(n);
    EXPECT_EQ(f->missing(), (std::vector<std::string>{"res/b.webp", "res/a.webp", "res/c.webp"}));
}

TEST_F(FilesTest, PicturesComeFromTheLanguageFolderWhenItHasThem)
{
    // Two real pictures of different sizes stand for the English and the Korean word.
    const char* src = std::getenv("TESS_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    const std::string english = read(std::string(src) + "/res/popup/reward_x.webp");
    const std::string korean = read(std::string(src) + "/res/popup/close.webp");
    ASSERT_FALSE(english.empty());
    ASSERT_FALSE(korean.empty());
    write("r/res/popup/word.webp", english);
    write("r/res/ko/popup/word.webp", korean);
    write("r/res/popup/plain.webp", english);
    Files* f = Files::get();
    f->setSearchPaths({dir + "r"});
    const std::string savedLanguage = f->getLanguage();

    f->setLanguage("");
    {
    // The inner block makes both references go away before purgeUnused at the end. While it lasts,
    // holding the first texture keeps its address from being reused, so comparing pointers really
    // tells two textures apart.
    RefPtr<Texture> en(Texture::load("res/popup/word.webp"));
    ASSERT_TRUE(en);
    f->setLanguage("ko");
    EXPECT_EQ(f->localName("res/popup/word.webp"), "res/ko/popup/word.webp");
    EXPECT_EQ(f->localName("res/popup/plain.webp"), "res/popup/plain.webp");   // no Korean copy: the shared one
    EXPECT_EQ(f->localName("sound/ogg/1.ogg"), "sound/ogg/1.ogg");             // only pictures under res/
    RefPtr<Texture> ko(Texture::load("res/popup/word.webp"));
    ASSERT_TRUE(ko);
    EXPECT_NE(ko.get(), en.get());   // the cache is keyed by the file read, not the name asked for
    EXPECT_NE(ko->width(), en->width());
    EXPECT_EQ(ko->name(), "res/popup/word.webp");   // callers still see the name they asked for
    // The plain picture has the English bytes, so an equal width shows that the shared file was
    // read although Korean is still selected.
    EXPECT_EQ(Texture::load("res/popup/plain.webp")->width(), en->width());
    f->setLanguage("");
    EXPECT_EQ(Texture::load("res/popup/word.webp"), en.get());   // switching back finds the English one cached
    }

    // A code becomes a folder name, so anything but a plain code turns the lookup off.
    for (const char* bad : {"../ko", "k/o", "KO", "x", "abcd"}) {
        // The cases are path separators, capitals, one letter and four letters. A refused code
        // reads back as empty, and names then pass through unchanged.
        f->setLanguage(bad);
        EXPECT_EQ(f->getLanguage(), "") << bad;
        EXPECT_EQ(f->localName("res/popup/word.webp"), "res/popup/word.webp") << bad;
    }
    // TearDown restores the paths but not the language, so the test does it here.
    f->setLanguage(savedLanguage);
    Texture::purgeUnused();
}

class SettingsTest : public TempDir {
protected:
    void SetUp() override
    {
        TempDir::SetUp();
        // The order matters: the base class makes the directory, the writable path then points at
        // it, and only then does reload read from there, dropping what an earlier test left in the
        // shared store.
        Files::get()->setWritablePath(dir);
        Settings::get()->reload();
    }
};

TEST_F(SettingsTest, ValuesSurviveAFlushAndAReload)
{
    Settings* s = Settings::get();
    s->setString("GDPR_COUNTRY", "KR");
    s->setInt("POLICY_VER", 3);
    // Far beyond the 32-bit limit of about 2.1 billion, so a detour through int would show.
    s->setInt64("AGREE_SAVETIME", 1893456000123LL);
    s->setBool("GDPR_AGREE", true);
    s->setString("gone", "x");
    s->remove("gone");
    EXPECT_FALSE(fs::exists(dir + "settings.json"));   // nothing is written before flush
    ASSERT_TRUE(s->flush());
    s->setString("unflushed", "y");
    s->reload();
    EXPECT_EQ(s->getString("GDPR_COUNTRY"), "KR");
    EXPECT_EQ(s->getInt("POLICY_VER"), 3);
    EXPECT_EQ(s->getInt64("AGREE_SAVETIME"), 1893456000123LL);
    EXPECT_TRUE(s->getBool("GDPR_AGREE"));
    EXPECT_FALSE(s->has("gone"));
    EXPECT_FALSE(s->has("unflushed"));
}

TEST_F(SettingsTest, ValuesOfTheWrongKindGiveTheDefault)
{
    // The store writes its own values as strings, whereas this file holds bare numbers and a bare
    // boolean, so the getters have to convert between kinds.
    write("settings.json", R"({"n": 12, "big": 99999999999, "text": "12x", "flag": true, "real": 1.5, "list": [1]})");
    Settings* s = Settings::get();
    s->reload();
    EXPECT_EQ(s->getInt("n"), 12);
    EXPECT_EQ(s->getString("n"), "12");
    EXPECT_EQ(s->getInt("big", -1), -1);   // does not fit an int
    EXPECT_EQ(s->getInt64("big"), 99999999999LL);
    // The whole text must be a number; the leading 12 of "12x" is not taken.
    EXPECT_EQ(s->getInt("text", 7), 7);
    EXPECT_TRUE(s->getBool("flag"));
    EXPECT_TRUE(s->getBool("text", true));
    // An array is no value the store can hold, so its key counts as absent.
    EXPECT_FALSE(s->has("list"));
    EXPECT_EQ(s->getString("absent", "def"), "def");
}

TEST_F(SettingsTest, ABrokenFileIsSetAsideAndTheStoreStartsEmpty)
{
    // A cut-off object, two valid JSON texts that are not objects, and bytes that are not JSON at
    // all.
    for (const char* broken : {"{\"a\": ", "[1, 2]", "\"text\"", "\x01\x02garbage"}) {
        SCOPED_TRACE(broken);
        // Without this, the copy set aside in the previous round could stand in for the one this
        // round has to make.
        fs::remove(dir + "settings.json.bad");
        write("settings.json", broken);
        Settings* s = Settings::get();
        s->reload();
        EXPECT_FALSE(s->has("a"));
        EXPECT_EQ(read(dir + "settings.json.bad"), broken);
        s->setString("a", "1");
        ASSERT_TRUE(s->flush());
        s->reload();
        EXPECT_EQ(s->getString("a"), "1");
    }
}

// A file that is there but cannot be read is not a first run: it is kept aside
// before a flush writes a fresh one.
TEST_F(SettingsTest, AnUnreadableFileIsSetAsideToo)
{
    // Permission bits do not stop root, so mode 0 would not make the file unreadable.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads anything";
    write("settings.json", "{\"GDPR_AGREE\": \"true\"}");
    ::chmod((dir + "settings.json").c_str(), 0);
    Settings* s = Settings::get();
    s->reload();
    EXPECT_FALSE(s->has("GDPR_AGREE"));
    EXPECT_FALSE(fs::exists(dir + "settings.json"));
    ASSERT_TRUE(fs::exists(dir + "settings.json.bad"));
    s->setString("a", "1");
    // The flush writes a new settings.json beside the file set aside. That one still has mode 0,
    // so it is made readable before its content is compared.
    ASSERT_TRUE(s->flush());
    ::chmod((dir + "settings.json.bad").c_str(), 0600);
    EXPECT_EQ(read(dir + "settings.json.bad"), "{\"GDPR_AGREE\": \"true\"}");
}

// A flush with nothing changed since the file was read or written leaves it be
// (the consent flags are stored with the same values at every start).
TEST_F(SettingsTest, AFlushWithoutChangesWritesNothing)
{
    Settings* s = Settings::get();
    EXPECT_TRUE(s->flush());
    EXPECT_FALSE(fs::exists(dir + "settings.json"));   // an empty store needs no file
    s->setBool("GDPR_CHECK_ON", true);
    ASSERT_TRUE(s->flush());
    // The inode number tells whether the file was replaced: a new file written beside the old one
    // and moved over it has a different number, even if the content is the same.
    auto inode = [&] { struct stat st{}; ::stat((dir + "settings.json").c_str(), &st); return st.st_ino; };
    const auto first = inode();
    s->setBool("GDPR_CHECK_ON", true);
    EXPECT_TRUE(s->flush());
    // After a reload the comparison has to work against values read from disk, not just those set
    // in this run.
    s->reload();
    s->setBool("GDPR_CHECK_ON", true);
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(inode(), first);   // never replaced
    s->setBool("GDPR_CHECK_ON", false);
    EXPECT_TRUE(s->flush());
    EXPECT_NE(inode(), first);
    s->reload();
    // The default is true, so false can only come from the stored value.
    EXPECT_FALSE(s->getBool("GDPR_CHECK_ON", true));
}

// What the start-up learns is handed to the background writer; a later
// decision stored at once is never overtaken by that older write.
TEST_F(SettingsTest, AWriteSoonLandsInTheBackgroundAndNeverOvertakesANewerOne)
{
    Settings* s = Settings::get();
    s->setString("GDPR_COUNTRY", "DE");
    s->flushSoon();                          // returns before the disk is touched
    // Set after the hand-over, so the older write does not contain it. If that write landed last,
    // the search below would not find it.
    s->setBool("GDPR_AGREE", true);
    ASSERT_TRUE(s->flush());                 // the newer values, waited for
    // The exact text matters: booleans are stored as quoted strings, with a space on both sides of
    // the colon.
    EXPECT_NE(read(dir + "settings.json").find("\"GDPR_AGREE\" : \"true\""), std::string::npos)
        << read(dir + "settings.json");
    s->setString("GDPR_COUNTRY", "FR");
    s->flushSoon();
    s->reload();                             // waits for what is still being written
    EXPECT_EQ(s->getString("GDPR_COUNTRY"), "FR");
    EXPECT_TRUE(s->getBool("GDPR_AGREE"));
}

TEST_F(SettingsTest, AFailedFlushKeepsTheValuesInMemory)
{
    Settings* s = Settings::get();
    fs::create_directories(dir + "settings.json");   // something in the way of the file
    s->setString("k", "new");
    EXPECT_FALSE(s->flush());
    EXPECT_EQ(s->getString("k"), "new");
    fs::remove(dir + "settings.json");
    // Nothing is set between the two flushes, so the retry works from what memory kept.
    EXPECT_TRUE(s->flush());
}

TEST(ClockTest, AFixedClockMovesOnlyWhenAdvanced)
{
    Clock::fix(1700000000);
    EXPECT_TRUE(Clock::isFixed());
    EXPECT_EQ(Clock::now(), 1700000000);
    // 90 steps of 1/60 s make 1.5 s, read back as one second and 500000 microseconds. The
    // tolerance of 5 leaves room for float error but not for rounding each step: 90 x 16667 would
    // be 30 too many.
    for (int i = 0; i < 90; ++i) Clock::advance(1.0f / 60);
    int64_t sec, usec;
    Clock::timeOfDay(sec, usec);
    EXPECT_EQ(sec, 1700000001);
    EXPECT_NEAR(double(usec), 500000, 5);
    // The clock is shared by the process, so a fixed one must not outlast the test.
    Clock::useSystem();
    EXPECT_FALSE(Clock::isFixed());
    EXPECT_GT(Clock::now(), 1700000000);
}

TEST(ClockTest, LocalTimesParseStrictly)
{
    int64_t t = 0;
    ASSERT_TRUE(Clock::parseLocal("2024-02-29T13:45:07", t));
    // Fixing the clock at the parsed time and reading it back as local time makes the check
    // independent of the machine's time zone.
    Clock::fix(t);
    const std::tm tm = Clock::localTime();
    // A tm counts years from 1900 and months from 0, so 2024 is 124 and February is 1.
    EXPECT_EQ(tm.tm_year, 124);
    EXPECT_EQ(tm.tm_mon, 1);
    EXPECT_EQ(tm.tm_mday, 29);
    EXPECT_EQ(tm.tm_hour, 13);
    EXPECT_EQ(tm.tm_min, 45);
    EXPECT_EQ(tm.tm_sec, 7);
    Clock::useSystem();

    // First come fields out of range, including days that mktime would quietly carry into the next
    // month; then wrong layouts: a space for the T, a one-digit month, a trailing Z, a letter, and
    // a sign that a number parser would accept.
    for (const char* bad : {"", "2024-02-30T00:00:00", "2023-02-29T00:00:00", "2024-13-01T00:00:00",
                            "2024-00-10T00:00:00", "2024-01-01T24:00:00", "2024-01-01T00:60:00",
                            "2024-01-01T00:00:60", "2024-01-01 00:00:00", "2024-1-01T00:00:00",
                            "2024-01-01T00:00:00Z", "20x4-01-01T00:00:00", "+024-01-01T00:00:00"}) {
        // A refused text must leave the output untouched.
        int64_t out = 42;
        EXPECT_FALSE(Clock::parseLocal(bad, out)) << bad;
        EXPECT_EQ(out, 42);
    }
    EXPECT_FALSE(Clock::parseLocal(nullptr, t));
}

TEST(RandomTest, ASeedGivesTheReferenceStream)
{
    // The reference PCG32 with state 42 on stream 54 begins a15c02b7 7b47f409 ba1d3330;
    // next() keeps the top 31 bits. Any change here changes every seeded game.
    Random::seed(42);
    // The shift drops the lowest bit, so 0xa15c02b7 becomes 0x50ae015b, which fits an int32_t
    // without turning negative.
    EXPECT_EQ(Random::next(), int32_t(0xa15c02b7u >> 1));
    EXPECT_EQ(Random::next(), int32_t(0x7b47f409u >> 1));
    EXPECT_EQ(Random::next(), int32_t(0xba1d3330u >> 1));
    // Seeding again restarts the stream from its first value instead of continuing it.
    Random::seed(42);
    EXPECT_EQ(Random::next(), int32_t(0xa15c02b7u >> 1));
}

TEST(RandomTest, ALockedSeedIgnoresLaterSeeds)
{
    Random::seed(7);
    const int32_t first = Random::next();
    // Locking also restarts the stream: the next value is the first one of seed 7, not the second.
    Random::lockSeed(7);
    Random::seed(42);
    EXPECT_TRUE(Random::isLocked());
    EXPECT_EQ(Random::next(), first);
    // The lock is shared by the process and would make later tests ignore their seeds.
    Random::unlock();
    Random::seed(42);
    EXPECT_EQ(Random::next(), int32_t(0xa15c02b7u >> 1));
}

TEST(LogTest, LinesReachTheSinkFormattedAndSplit)
{
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it must be reset before the vector goes out of
    // scope.
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    log("path : %s", "res/map/0001.dat");
    // One call gives two lines, and the closing newline adds no empty third, so the three calls
    // make 1 + 2 + 1 = 4.
    log("a %d\nb\n", 5);
    // Long enough to show a cut by a fixed formatting buffer.
    log("%s", std::string(2000, 'x').c_str());
    Log::resetSink();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "path : res/map/0001.dat");
    EXPECT_EQ(lines[1], "a 5");
    EXPECT_EQ(lines[2], "b");
    EXPECT_EQ(lines[3].size(), 2000u);
}

} // namespace
