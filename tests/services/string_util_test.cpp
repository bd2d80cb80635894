// The text table: the file format's cases, the cut-off bytes, the length
// limits, the trimming helpers, the language files and the tag mapping.
#include "bridge/Adapter.h"
#include "bridge/RecordingHost.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "services/StringUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>
#include <map>
#include <string>

namespace {
// Loads the text into the shared StringUtil and collects what getText finds. Only the keys listed
// below are looked up, so a case using another key must add it there. The table outlives each
// call: the cases hold only because a load replaces the earlier entries, as in "white space only",
// which must come out empty after cases that filled A and B.
std::map<std::string, std::string> parse(const std::string& text)
{
    StringUtil* s = StringUtil::getInstance();
    // The length is passed separately, so a zero byte inside the text reaches the parser instead
    // of ending the string at the call.
    s->loadFromMemory(text.data(), int(text.size()));
    std::map<std::string, std::string> out;
    // Read back through the public lookup for every key the case names.
    for (const char* key : {"A", "B", "", "K", "LONG"}) {
        // Copying into a string makes the test below compare characters, not pointers. A missing
        // key is recognised only by this fallback text, so an empty value still counts as found.
        const std::string v = s->getText(key);
        if (v != "Text Load Fail") out[key] = v;
    }
    return out;
}
} // namespace

TEST(TextFile, EntryCases)
{
    using M = std::map<std::string, std::string>;
    struct Case { const char* name; std::string text; M expected; };
    // A '[' ends a value, but a lone ']' stays in it: "[A]ok[B" gives "ok" and "[A]a]b" gives
    // "a]b". The zero byte case states its size, 4 + 1 + 4 = 9 bytes, because a plain literal
    // would be cut at the zero.
    const Case cases[] = {
        {"trimmed, inner line breaks kept", "  [A] hello \n[B]\n two\nlines \n", M{{"A", "hello"}, {"B", "two\nlines"}}},
        {"later key wins", "[A]x[A]y", M{{"A", "y"}}},
        {"empty key", "[]z", M{{"", "z"}}},
        {"text before the first entry is ignored", "# notes\n[K]v", M{{"K", "v"}}},
        {"0xFD ends the text", "[A]1\xFD[B]2", M{{"A", "1"}}},
        {"zero byte ends the text", std::string("[A]1\0[B]2", 9), M{{"A", "1"}}},
        {"an open bracket without a close keeps what came before", "[A]ok[B", M{{"A", "ok"}}},
        {"trimmed key", "[ A\t]v", M{{"A", "v"}}},
        {"white space only", " \t\r\n", M{}},
        {"value of spaces is empty", "[A]   [B]b", M{{"A", ""}, {"B", "b"}}},
        {"brackets of a value end it", "[A]a]b", M{{"A", "a]b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse(c.text), c.expected);
    }
}

TEST(TextFile, KeysAndValuesAreCutWithoutSplittingACharacter)
{
    // Of these 150 bytes the table keeps the first 99, so the lookup below uses the shortened key.
    const std::string longKey(150, 'k');
    // Grows in steps of three bytes to exactly 1500, that is 500 syllables, well past the 999
    // bytes a value keeps.
    std::string longValue;
    while (longValue.size() < 1500) longValue += "\xEA\xB0\x80";   // a three-byte Hangul syllable
    const std::string text = "[" + longKey + "]v[LONG]" + longValue;
    StringUtil* s = StringUtil::getInstance();
    s->loadFromMemory(text.data(), int(text.size()));
    EXPECT_STREQ(s->getText(longKey.substr(0, 99).c_str()), "v");
    const std::string v = s->getText("LONG");
    EXPECT_EQ(v.size(), 999u);   // 333 whole characters
    EXPECT_EQ(v, longValue.substr(0, 999));
}

// The returned number is the offset to pass to the next call. In the 11-byte text, the first call
// skips 'x' and stops at the '[' of B, offset 7; the second reaches the end, 11; the third finds
// no entry and gives -1. An unclosed bracket gives -1 too.
TEST(TextFile, NextPairReportsWhereTheNextEntryStarts)
{
    // The call is given no buffer sizes, so both arrays must have the capacities the class
    // declares.
    char key[StringUtil::KEY_CAP], value[StringUtil::VALUE_CAP];
    const char* text = "x[A] 1 [B]2";
    EXPECT_EQ(StringUtil::getNextKeyValuePair(text, 0, key, value), 7);
    EXPECT_STREQ(key, "A");
    EXPECT_STREQ(value, "1");
    EXPECT_EQ(StringUtil::getNextKeyValuePair(text, 7, key, value), 11);
    EXPECT_EQ(StringUtil::getNextKeyValuePair(text, 11, key, value), -1);
    EXPECT_EQ(StringUtil::getNextKeyValuePair("[open", 0, key, value), -1);
    // The size is the count of bytes before 0xFD. The literal is in two pieces because 'c' and 'd'
    // are hex digits and would otherwise be read as part of the escape.
    EXPECT_EQ(StringUtil::getSize("ab\xFD" "cd"), 2);
}

TEST(TextFile, TrimmingHelpers)
{
    struct Case { std::string in; std::string out; };
    for (const Case& c : {Case{"  a b \n", "a b"}, Case{"\t\x0B\x0C\r", ""}, Case{"x", "x"}, Case{" \xC3\xA9 ", "\xC3\xA9"}}) {
        char buf[16] = {};
        std::copy(c.in.begin(), c.in.end(), buf);
        int n = int(c.in.size());
        // Trims in place and updates n: "  a b \n" goes from 7 bytes to 3, and bytes 3 to 15 must
        // then be zero.
        StringUtil::utf8_trim(buf, n);
        EXPECT_EQ(std::string(buf, size_t(n)), c.out);
        for (size_t i = size_t(n); i < sizeof buf; ++i) EXPECT_EQ(buf[i], 0) << "tail must be zero";
    }

    char buf[8] = "abcdef";
    int n = 6;
    StringUtil::utf8_trim_from(buf, n, 9);   // outside: nothing
    StringUtil::utf8_trim_to(buf, n, -1);
    EXPECT_EQ(n, 6);
    // Positions are inclusive in both helpers: trim_to removes bytes 0 to 1, leaving 4, and
    // trim_from then keeps bytes 0 to 1, leaving 2. The erase helpers below count the same way.
    StringUtil::utf8_trim_to(buf, n, 1);     // drop "ab"
    EXPECT_EQ(std::string(buf, size_t(n)), "cdef");
    StringUtil::utf8_trim_from(buf, n, 1);   // keep "cd"
    EXPECT_EQ(std::string(buf), "cd");
    EXPECT_EQ(n, 2);

    std::string s = "hello";
    StringUtil::eraseFrom(s, 1);
    EXPECT_EQ(s, "he");
    StringUtil::eraseTo(s, 0);
    EXPECT_EQ(s, "e");
    // In UTF-8, 0xA0 can be the last byte of a character, such as C3 A0, so trimming it as a space
    // would break that character.
    EXPECT_FALSE(StringUtil::isspace_utf8(0xA0));
    EXPECT_TRUE(StringUtil::isspace_utf8(0x0D));
}

class LanguageFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* root = std::getenv("TESS_SOURCE_DIR");
        eng::Files::get()->setSearchPaths({std::string(root ? root : ".") + "/"});
    }
};

TEST_F(LanguageFiles, EveryCodeHasTheGamesKeys)
{
    const char* codes[] = {"ko", "ja", "de", "es", "fr", "hi", "in", "it", "pt", "ru", "th", "tr", "vi", "zhs", "zht", "en"};
    const char* keys[] = {"REQUIRED_GAMECENTER", "QUIT_APPLICATION", "QUIT_GAME", "REVIEW_RECOMMAND", "RESTART",
                          "NOT_ENOUGH_ITEM", "CANNOT_USE"};
    for (const char* code : codes) {
        // Checked first because loadTxt falls back to English for a missing file, and the key
        // checks would then pass without it.
        ASSERT_TRUE(eng::Files::get()->exists(std::string("txt/") + code + ".txt")) << code;
        StringUtil::getInstance()->loadTxt(code);
        for (const char* key : keys) EXPECT_STRNE(StringUtil::getInstance()->getText(key), "Text Load Fail") << code << " " << key;
    }
}

TEST_F(LanguageFiles, UnknownCodeFallsBackToEnglishAndUnknownKeysSaySo)
{
    StringUtil::getInstance()->loadTxt("xx");
    EXPECT_STRNE(StringUtil::getInstance()->getText("RESTART"), "Text Load Fail");
    EXPECT_STREQ(StringUtil::getInstance()->getText("NO_SUCH_KEY"), "Text Load Fail");
}

// Loading a language's texts points the pictures at that language too, and a
// later load (a language switch) at the next one: the picture cache is keyed
// by the file read, so the same name gives the new language's picture.
TEST_F(LanguageFiles, PicturesFollowTheLoadedLanguage)
{
    const std::string name = "res/popup/title_result.webp";
    StringUtil* texts = StringUtil::getInstance();
    texts->loadTxt("ko");
    // The references keep the pictures alive until the comparisons, so a freed picture's address
    // cannot be reused by a later one. Each picture must be loaded right after its loadTxt, since
    // the current language decides which file is read.
    eng::RefPtr<eng::Texture> ko(eng::Texture::load(name));
    EXPECT_EQ(eng::Files::get()->localName(name), "res/ko/popup/title_result.webp");
    texts->loadTxt("zht");
    eng::RefPtr<eng::Texture> zht(eng::Texture::load(name));
    EXPECT_EQ(eng::Files::get()->localName(name), "res/zht/popup/title_result.webp");
    texts->loadTxt("xx");   // no such text file: English texts, English pictures
    eng::RefPtr<eng::Texture> en(eng::Texture::load(name));
    EXPECT_EQ(eng::Files::get()->localName(name), name);
    texts->loadTxt("en");
    ASSERT_TRUE(ko && zht && en);
    EXPECT_NE(ko.get(), zht.get());
    EXPECT_NE(ko.get(), en.get());
    // The "xx" fallback and a plain "en" read the same file, so the cache returns the same object.
    EXPECT_EQ(eng::Texture::load(name), en.get());
    // The lookup never goes elsewhere for files that are not pictures.
    EXPECT_EQ(eng::Files::get()->localName("txt/ko.txt"), "txt/ko.txt");
}

TEST(LanguageTag, MapsToTheTextFileCodes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"zh-hant-TW", "zht"}, {"zh_CN", "zhs"}, {"zh-hans-CN", "zhs"}, {"zh_TW", "zht"}, {"zh", "zht"},
        {"id-ID", "in"},       {"in_ID", "in"},  {"pt-BR", "pt"},       {"nl", "en"},       {"ko-KR", "ko"},
        {"ja", "ja"},          {"de_AT", "de"},  {"es-419", "es"},      {"fr", "fr"},       {"hi-IN", "hi"},
        {"it", "it"},          {"ru", "ru"},     {"th-TH", "th"},       {"tr", "tr"},       {"vi-VN", "vi"},
        {"en-GB", "en"},       {"", "en"},       {"k", "en"},
        // Any case: the platform's tags are mixed case.
        {"zh-Hans-CN", "zhs"}, {"ZH_cn", "zhs"}, {"zh-Hant-TW", "zht"}, {"KO-kr", "ko"}, {"Pt-BR", "pt"},
        {"ID", "in"},
    };
    RecordingHost host;
    Adapter::setHost(&host);
    for (auto [tag, code] : cases) {
        // The tag is asked of the host again at each call, so changing this field is enough to
        // switch language.
        host.language = tag;
        EXPECT_EQ(Adapter::getLanguage(), code) << tag;
    }
    // The adapter holds a pointer to the local host, so it must be cleared before the host goes
    // out of scope.
    Adapter::setHost(nullptr);
    EXPECT_EQ(Adapter::getLanguage(), "en");   // no host: English
}

// A text file far larger than any table is not read whole: it is named in the
// log and the English table stands in.
TEST(TextFileSize, AnOversizedTableIsRefusedWithAMessage)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("tess-txt-" + std::to_string(::getpid()));
    fs::create_directories(root / "txt");
    const char* src = std::getenv("TESS_SOURCE_DIR");
    // The English table must be here too, because the fallback reads it through the same replaced
    // search path.
    fs::copy_file(fs::path(src ? src : ".") / "txt/en.txt", root / "txt/en.txt", fs::copy_options::overwrite_existing);
    {
        std::ofstream big(root / "txt/ko.txt", std::ios::binary);
        const std::string line = "RESTART=" + std::string(1000, 'x') + "\n";
        // Each line is 8 + 1000 + 1 = 1009 bytes, so 3000 of them make 3,027,000, above the limit
        // of 1,048,576. The enclosing block closes the stream, so all bytes are in the file before
        // loadTxt runs.
        for (int i = 0; i < 3000; ++i) big << line;   // 3 MB
    }
    const std::vector<std::string> savedRoots = eng::Files::get()->getSearchPaths();
    eng::Files::get()->setSearchPaths({root.string() + "/"});
    std::vector<std::string> logs;
    eng::Log::setSink([&](const std::string& l) { logs.push_back(l); });
    StringUtil::getInstance()->loadTxt("ko");
    // The sink refers to the local logs, and the search paths are shared by later tests. Both are
    // put back before the ASSERT, which would leave the function at once on failure.
    eng::Log::resetSink();
    eng::Files::get()->setSearchPaths(savedRoots);
    fs::remove_all(root);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0], "text table: txt/ko.txt cannot be used (larger than 1048576 bytes); reading txt/en.txt instead");
    // A short text shows that the value came from the English table, not from the 1000 x's.
    EXPECT_LT(std::strlen(StringUtil::getInstance()->getText("RESTART")), 100u);
    EXPECT_STRNE(StringUtil::getInstance()->getText("RESTART"), "Text Load Fail");
}
