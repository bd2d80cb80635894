// Every shipped resource loads through the engine the way the game loads
// it: pictures through Texture::load, sounds through the audio device's
// decoder, texts through StringUtil, skeletons through Skeleton. A failure
// names each file at fault. The whole content also stays small, and every
// word drawn into a picture, in every language, fits its place.
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Skeleton.h"
#include "services/StringUtil.h"
#include "support/Headless.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Resource names ("res/ingame/hexa0.webp") of the regular files under `folder`, sorted.
std::vector<std::string> filesUnder(const std::string& folder)
{
    const fs::path root = testsupport::sourceDir();
    std::vector<std::string> out;
    // With an error_code a missing folder gives an empty list and no exception. Callers notice
    // through their counts, such as the 16 sounds or the 500 maps.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::end(it); it.increment(ec))
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), root).generic_string());
    // Directory order is not defined. Sorting keeps the failure lists stable and settles which of
    // two equal maps is named as the first.
    std::sort(out.begin(), out.end());
    return out;
}

// Returns the extension with its dot in lower case, so "A.PNG" gives ".png", and an empty string
// when there is none. The cast is needed because tolower is undefined for negative char values.
std::string extension(const std::string& name)
{
    const std::string e = fs::path(name).extension().string();
    std::string lower;
    for (char c : e) lower += char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string listOf(const std::vector<std::string>& names)
{
    std::string s;
    for (auto& n : names) s += "\n  " + n;
    return s;
}

// Catches the engine's log lines in a vector, so a test can report why a resource failed. Tests
// clear it before each file, which ties the lines to that file.
class ContentTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override
    {
        testsupport::HeadlessTest::SetUp();
        eng::Log::setQuiet(true);
        eng::Log::setSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override
    {
        // EverySoundIsOggVorbisTheDeviceDecodes opens a device. Undoing it here also covers a test
        // that an ASSERT ended early.
        eng::Audio::get()->useNullDevice();
        // The sink holds a pointer to this fixture, so it has to go before the fixture does.
        eng::Log::resetSink();
        eng::Log::setQuiet(false);
        testsupport::HeadlessTest::TearDown();
    }
    std::vector<std::string> logged;
};

TEST_F(ContentTest, EveryPictureDecodes)
{
    std::vector<std::string> bad, unknown;
    int pictures = 0;
    for (const std::string& name : filesUnder("res")) {
        const std::string ext = extension(name);
        if (ext == ".json" || ext == ".atlas") continue;   // skeletons, checked below
        if (ext == ".dat" && name.rfind("res/map/", 0) == 0) continue;   // stage maps (stages.maps_keep_the_rules)
        if (ext != ".webp" && ext != ".png") {
            // Listed apart from pictures that fail to decode, because the cure differs: such a
            // file has a type the game cannot use.
            unknown.push_back(name);
            continue;
        }
        ++pictures;
        eng::Texture* t = eng::Texture::load(name);
        if (!t || t->width() <= 0 || t->height() <= 0) bad.push_back(name);
        eng::Texture::purgeUnused();   // keep the run's memory flat
    }
    // An empty or missing folder would otherwise pass without a single check.
    EXPECT_GT(pictures, 0);
    EXPECT_TRUE(bad.empty()) << bad.size() << " pictures do not load:" << listOf(bad);
    EXPECT_TRUE(unknown.empty()) << "files under res/ the game cannot load (not .webp, .png, skeleton, atlas or stage map):"
                                 << listOf(unknown);
}

TEST_F(ContentTest, EverySoundIsOggVorbisTheDeviceDecodes)
{
    // Mix_LoadWAV converts to the format of the open device and fails without one, so this must
    // come before the loop.
    ASSERT_TRUE(eng::Audio::get()->openDevice()) << "the dummy audio driver must open (SDL_AUDIODRIVER=dummy)";
    std::vector<std::string> bad;
    int sounds = 0;
    for (const std::string& name : filesUnder("sound")) {
        ++sounds;
        std::string bytes;
        if (!eng::Files::get()->readAll(name, bytes)) {
            bad.push_back(name + " (unreadable)");
            continue;
        }
        // An Ogg page whose first packet is a Vorbis identification header.
        if (extension(name) != ".ogg" || bytes.size() < 35 || bytes.compare(0, 4, "OggS") != 0 ||
            bytes.compare(28, 7, "\x01vorbis") != 0) {
            // The page header is 27 bytes plus a segment table of one entry, so the packet begins
            // at byte 28. Its seven bytes end at 35, which is the least size accepted.
            bad.push_back(name + " (not Ogg Vorbis)");
            continue;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(eng::Files::get()->fullPath(name).c_str());
        if (!chunk || chunk->alen == 0) bad.push_back(name + " (does not decode: " + Mix_GetError() + ")");
        // A chunk can exist and still be empty; it is reported above and has to be freed all the
        // same.
        if (chunk) Mix_FreeChunk(chunk);
        // The engine's own path: decoded on the first request, a failure logged.
        logged.clear();
        // playEffect's outcome is read from the log, which is why the lines are cleared just
        // before.
        eng::Audio::get()->playEffect(name);
        for (auto& line : logged)
            if (line.find("cannot be decoded") != std::string::npos) bad.push_back(name + " (" + line + ")");
    }
    // An exact number, so adding or removing a sound means changing it here too.
    EXPECT_EQ(sounds, 16);
    EXPECT_TRUE(bad.empty()) << bad.size() << " sounds do not load:" << listOf(bad);
    EXPECT_TRUE(eng::Files::get()->missing().empty());
}

TEST_F(ContentTest, EveryTextFileHasTheGamesKeys)
{
    const char* keys[] = {"REQUIRED_GAMECENTER", "QUIT_APPLICATION", "QUIT_GAME", "REVIEW_RECOMMAND",
                          "RESTART", "NOT_ENOUGH_ITEM", "CANNOT_USE", "MISSION_SCORE", "MISSION_LIFE",
                          "MISSION_ICE", "MISSION_COLOR", "BAR_MORE", "BAR_SHARE", "BAR_FACEBOOK", "BAR_YOUTUBE",
                          "BAR_GAME_SERVICE", "MULTI_FINAL", "COMBO_DOUBLE", "COMBO_TRIPLE", "PURCHASE_DONE",
                          "REWARD_DONE"};
    std::vector<std::string> bad;
    int files = 0;
    StringUtil* texts = StringUtil::getInstance();
    for (const std::string& name : filesUnder("txt")) {
        if (extension(name) != ".txt") {
            bad.push_back(name + " (not a .txt file)");
            continue;
        }
        ++files;
        std::string bytes;
        if (!eng::Files::get()->readAll(name, bytes)) {
            bad.push_back(name + " (unreadable)");
            continue;
        }
        // The file's own bytes, so a missing language cannot hide behind the English fallback.
        texts->loadFromMemory(bytes.data(), int(bytes.size()));
        std::string absent;
        for (const char* key : keys) {
            const std::string v = texts->getText(key);
            // "Text Load Fail" is what getText answers for a key it doesn't have; an empty text
            // counts as absent as well.
            if (v == "Text Load Fail" || v.empty()) absent += std::string(absent.empty() ? "" : ", ") + key;
        }
        if (!absent.empty()) bad.push_back(name + " (missing " + absent + ")");
    }
    // StringUtil is shared by the whole program, so English is put back for whatever runs next.
    texts->loadTxt("en");
    EXPECT_EQ(files, 16);
    EXPECT_TRUE(bad.empty()) << bad.size() << " text files are incomplete:" << listOf(bad);
}

// The pipeline (tools/content/pictures.py) notes, for every picture with words
// and every language, the file the game reads and where each word went: its
// ink, the box it had to keep to, its size and Pango's count of characters no
// font could draw. The words must be the language's own (its text file's),
// the lookup must pick that file, and every word must fit.
TEST_F(ContentTest, EveryWordInEveryLanguageFitsItsPicture)
{
    std::string bytes;
    ASSERT_TRUE(eng::Files::readFile(testsupport::sourceDir() + "/tools/content/words.json", bytes));
    Json::Value doc;
    std::string error;
    ASSERT_TRUE(eng::parseJson(bytes, doc, &error, true)) << error;
    const Json::Value& languages = doc["languages"];
    ASSERT_EQ(languages.size(), 16u);

    eng::Files* files = eng::Files::get();
    StringUtil* texts = StringUtil::getInstance();
    std::vector<std::string> bad;
    std::map<std::string, int> perLanguage;
    int words = 0;
    for (const Json::Value& lang : languages) {
        const std::string code = lang.asString();
        texts->loadTxt(code.c_str());   // also points the picture lookup at this language
        // English is the base language and is reported as an empty string. If a text file were
        // missing, the lookup would fall back and the checks below would compare the wrong
        // language.
        ASSERT_EQ(files->getLanguage(), code == "en" ? "" : code) << code << ": no text file of its own";
        for (const Json::Value& e : doc["pictures"]) {
            if (e["lang"].asString() != code) continue;
            // Counted before any check, so the comparison at the end is about which pictures are
            // listed and not about which ones pass.
            ++perLanguage[code];
            const std::string picture = e["picture"].asString(), file = e["file"].asString();
            const std::string where = code + " " + file;
            if (files->localName(picture) != file) {
                bad.push_back(where + ": the game reads " + files->localName(picture) + " instead");
                continue;
            }
            // Loads by the general name, so the picture takes the same way through the language
            // lookup as in the game.
            eng::Texture* t = eng::Texture::load(picture);
            const int w = e["size"][0].asInt(), h = e["size"][1].asInt();
            // A different size means that the notes in words.json describe another picture, so its
            // measurements would prove nothing.
            if (!t || t->width() != w || t->height() != h) {
                bad.push_back(where + ": not the picture that was measured (re-run tools/content/pictures.py)");
                continue;
            }
            for (const Json::Value& d : e["words"]) {
                ++words;
                const std::string key = d["key"].asString(), text = d["text"].asString();
                const std::string said = where + " " + key + " \"" + d["drawn"].asString() + "\"";
                if (text != texts->getText(key.c_str())) {
                    bad.push_back(said + ": the text file says \"" + texts->getText(key.c_str()) + "\"");
                    continue;
                }
                if (d["unknown_glyphs"].asInt() != 0)
                    bad.push_back(said + ": " + std::to_string(d["unknown_glyphs"].asInt()) + " characters without a glyph");
                const double size = d["size"].asDouble(), asked = d["requested_size"].asDouble();
                // Overhang allowed past the box: the outline and the side bearings.
                const double slack = d["outline"].asDouble() + 0.1 * size + 0.01;
                const Json::Value& ink = d["ink"];
                const Json::Value& box = d["box"];
                const char* side[] = {"left", "top", "right", "bottom"};
                for (int i = 0; i < 4; ++i) {
                    // A side without a limit is null in the notes.
                    if (box[i].isNull()) continue;
                    // Positive means outside on each side. A box starting at 10 with ink from 7
                    // gives 3 on the left; ink up to 105 in a box ending at 100 gives 5 on the
                    // right, which is too much for a slack of 4.01.
                    const double over = i < 2 ? box[i].asDouble() - ink[i].asDouble() : ink[i].asDouble() - box[i].asDouble();
                    if (over > slack)
                        bad.push_back(said + ": runs " + std::to_string(over) + " px past its box on the " + side[i]);
                }
                // Measured against the whole picture, which has no slack but half a pixel for
                // rounding.
                const Json::Value& px = d["ink_px"];
                if (px[0].asDouble() < -0.5 || px[1].asDouble() < -0.5 || px[2].asDouble() > w + 0.5 ||
                    px[3].asDouble() > h + 0.5)
                    bad.push_back(said + ": cut off at the picture's edge");
                if (!d["wrapped"].asBool() && d["lines"].asInt() != 1) bad.push_back(said + ": breaks into lines");
                // Both limits count: a word asked for at 30 px may shrink to 15, but one asked for
                // at 20 only to 12, not to 10.
                if (size < 12.0 || size < 0.5 * asked)
                    bad.push_back(said + ": shrunk to " + std::to_string(size) + " px of " + std::to_string(asked));
            }
        }
        eng::Texture::purgeUnused();
    }
    texts->loadTxt("en");
    EXPECT_GT(words, 0);
    for (const auto& [code, count] : perLanguage)
        EXPECT_EQ(count, perLanguage["en"]) << code << " has a different set of pictures with words than en";
    // A language without any picture never enters the map, so the loop above would miss it; the
    // size shows it.
    EXPECT_EQ(perLanguage.size(), 16u);
    EXPECT_TRUE(bad.empty()) << bad.size() << " words are not the language's or do not fit:" << listOf(bad);
}

TEST_F(ContentTest, EverySkeletonLoadsWithItsAnimation)
{
    std::vector<std::string> bad;
    int skeletons = 0;
    for (const std::string& name : filesUnder("res/spine")) {
        if (extension(name) != ".json") continue;
        ++skeletons;
        // Cuts off the five characters of ".json": the atlas lies beside the skeleton under the
        // same name.
        const std::string atlas = name.substr(0, name.size() - 5) + ".atlas";
        // Both records are emptied first, so the reason given below belongs to this skeleton
        // alone.
        logged.clear();
        eng::Files::get()->clearMissing();
        eng::Skeleton* s = eng::Skeleton::create(name, atlas);
        if (!s) {
            std::string why = logged.empty() ? "" : logged.back();
            for (auto& m : eng::Files::get()->missing()) why += " missing " + m;
            bad.push_back(name + " (" + why + ")");
        } else if (!s->hasAnimation("animation")) {
            // The skeleton loads even without it, so the name has to be asked for separately.
            bad.push_back(name + " (no animation named \"animation\")");
        }
    }
    // Releases the skeletons created above first, so that the cache is purged when they no longer
    // use it.
    eng::AutoreleasePool::drain();
    eng::Skeleton::purgeCache();
    EXPECT_EQ(skeletons, 2);
    EXPECT_TRUE(bad.empty()) << bad.size() << " skeletons do not load:" << listOf(bad);
}

// Two stages with the same map would be one stage played twice.
TEST_F(ContentTest, NoTwoStageMapsAreTheSame)
{
    const fs::path root = testsupport::sourceDir();
    std::map<std::string, std::string> firstWith;   // bytes -> the first map with them
    std::vector<std::string> twins;
    const std::vector<std::string> maps = filesUnder("res/map");
    for (const std::string& name : maps) {
        if (extension(name) != ".dat") continue;
        std::ifstream in(root / name, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // emplace changes nothing when the bytes are already a key; it then points at the earlier
        // map, whose name goes into the message. The whole contents are the key, so only truly
        // equal files match.
        if (auto [at, fresh] = firstWith.emplace(bytes, name); !fresh) twins.push_back(name + " = " + at->second);
    }
    // Counts different maps, not files: 500 files with one pair of twins would give 499.
    EXPECT_EQ(firstWith.size(), 500u);
    EXPECT_TRUE(twins.empty()) << listOf(twins);
}

TEST_F(ContentTest, ContentStaysUnderFortyMegabytes)
{
    const fs::path root = testsupport::sourceDir();
    uintmax_t total = 0;
    std::string parts;
    for (const char* folder : {"res", "sound", "txt", "fonts"}) {
        uintmax_t bytes = 0;
        for (const std::string& name : filesUnder(folder)) bytes += fs::file_size(root / name);
        // The share of each folder goes into the failure message, rounded down to whole KiB.
        parts += std::string(" ") + folder + "=" + std::to_string(bytes / 1024) + " KiB";
        total += bytes;
    }
    // Decimal megabytes: the limit is 40,000,000 bytes, and a total of exactly that many already
    // fails.
    EXPECT_LT(total, uintmax_t(40) * 1000 * 1000) << "content is " << total << " bytes:" << parts;
    // Puts the size into the test report, so its growth can be followed while the test still
    // passes.
    RecordProperty("content_bytes", std::to_string(total));
}

} // namespace
