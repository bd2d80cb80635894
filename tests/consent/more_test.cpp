// The more-games promotion against a real server: the documents, the country
// filters, the downloads and their reuse, the final check, hostile picture
// names, the showing rule and the page.
#include "ConsentFixture.h"
#include "consent/MoreScene.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Sprite.h"
#include "support/Pictures.h"

#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <cmath>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Runs MoreManager and its page against an HTTP server inside the test. The fixture serves a
// catalogue that leads from OWN_ID to a category and from there to the category document; a test
// serves that document, calls start(), waits for networkIdle() and then reads the manager's state.
// Routes have to be in place before start(), since the downloads begin there. start() replaces the
// manager but leaves the downloaded files on disk, and the tests about reuse depend on that.
const char* const OWN_ID = "com.plovtek.tessarinth";

// Reads in binary mode, so picture bytes arrive unchanged. A file that cannot be opened gives an
// empty string.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class MoreTest : public ConsentTest {
protected:
    void SetUp() override
    {
        ConsentTest::SetUp();
        // A scratch folder of its own: HostilePictureNamesAreRefused lists the writable folder and
        // accepts only known names there.
        pictures = testsupport::makeTempDir("tess-more-pics");
        servePicture("/img/bg_col", 360, 640);
        servePicture("/img/bg_row", 640, 360);
        servePicture("/img/gotit", 40, 40);
        servePicture("/img/frame", 120, 140);
        servePicture("/img/more", 150, 60);
        servePicture("/img/start", 150, 60);
        servePicture("/img/x", 60, 60);
        // icon0 to icon19, enough for the largest document used, category(20).
        for (int i = 0; i < 20; ++i) servePicture("/img/icon" + std::to_string(i), 100, 100);
        // The lookup takes two steps: APPS gives the category name of an app id, and CATEGORYS
        // gives the address of that category's document.
        Json::Value catalogue;
        catalogue["APPS"][OWN_ID] = "puzzle";
        catalogue["APPS"]["com.plovtek.other"] = "none";
        catalogue["CATEGORYS"]["puzzle"] = server.url("/cat/puzzle.json");
        serveJson("/moregame/main.json", catalogue);
    }
    void TearDown() override
    {
        ConsentTest::TearDown();
        testsupport::removeTree(pictures);
    }
    // The route gets ".png" while the documents name the address without it: the promotion adds
    // the extension of the format it was started with. "/img/icon0" in a document is therefore
    // requested as "/img/icon0.png".
    void servePicture(const std::string& path, int w, int h)
    {
        const std::string file = pictures + "p.png";
        // On failure ASSERT_TRUE leaves only this helper, not the calling test; the route is then
        // not set.
        ASSERT_TRUE(testsupport::writePng(file, w, h, [&](int x, int y) {
            return eng::Color4B{uint8_t(x * 7), uint8_t(y * 3), uint8_t(w), 255};
        }));
        Reply r;
        r.body = readBytes(file);
        server.route(path + ".png", r);
    }
    // Serving the same path again replaces the earlier document. Tests that start several times
    // with different documents rely on this.
    void serveJson(const std::string& path, const Json::Value& v)
    {
        Reply r;
        r.body = Json::FastWriter().write(v);
        server.route(path, r);
    }
    // A category document with `apps` apps icon0.. (ids com.plovtek.appN) and the six pictures.
    Json::Value category(int apps, int rate = 100)
    {
        Json::Value doc;
        doc["DENY_APPID"] = "com.plovtek.banned|com.plovtek.other";
        doc["RATE"] = rate;
        // Seven addresses for six pictures: only the background that suits the screen's shape is
        // downloaded, bg_col for the tall one.
        doc["BG_IMG_URL_COL"] = server.url("/img/bg_col");
        doc["BG_IMG_URL_ROW"] = server.url("/img/bg_row");
        doc["GOTIT_IMG_URL"] = server.url("/img/gotit");
        doc["ICONBACK_IMG_URL"] = server.url("/img/frame");
        doc["MORE_IMG_URL"] = server.url("/img/more");
        doc["START_IMG_URL"] = server.url("/img/start");
        doc["X_IMG_URL"] = server.url("/img/x");
        doc["PACKAGE"] = Json::Value(Json::arrayValue);
        for (int i = 0; i < apps; ++i) doc["PACKAGE"].append(app("com.plovtek.app" + std::to_string(i), i));
        return doc;
    }
    // The defaults "all" and "empty" mean no restriction. Real lists hold country codes joined by
    // '|', such as "KR|JP".
    Json::Value app(const std::string& id, int icon, const char* allow = "all", const char* deny = "empty")
    {
        Json::Value a;
        a["AOS_PACKAGE"] = id;
        a["AOS_ALLOW_CONTRY_CODE"] = allow;
        a["AOS_DENY_CONTRY_CODE"] = deny;
        a["IMG_URL"] = server.url("/img/icon" + std::to_string(icon));
        return a;
    }
    // A start of the promotion as the platform makes it.
    void start(const char* country = "kr", int noAuto = 0, std::vector<const char*> installed = {})
    {
        // Closing first makes the next call work on a new manager. The installed ids go in between
        // the close and the set-up, so they belong to that new manager and are known before its
        // check runs.
        MoreManager::closeInstance();
        for (const char* id : installed) MoreManager::nativeInstallPackage(id);
        // The 1 asks for the tall screen; a 0 in its place gives PLOV_SCREEN_WIDE, as
        // ThePlatformEntryChecksItsArguments shows.
        MoreManager::nativeMoreSet("AOS_PACKAGE", "png", country, OWN_ID, "", 1, noAuto);
    }
    // Counts from the start of the test, over all starts so far, so a test about one start
    // compares the values before and after it. rfind with position 0 matches only at the beginning
    // of the path.
    size_t pictureRequests() const
    {
        size_t n = 0;
        for (const auto& r : server.requests()) n += r.path.rfind("/img/", 0) == 0;
        return n;
    }
    // Fetched anew on each use, because start() and closeInstance() end the old object; a pointer
    // kept across them would dangle.
    static MoreManager* more() { return MoreManager::getInstance(); }
    std::string pictures;
};

TEST_F(MoreTest, DownloadsCheckAndBecomeReadyThenReuseTheFiles)
{
    Json::Value doc = category(13);
    doc["PACKAGE"].append(app(OWN_ID, 19));   // this app is never promoted
    serveJson("/cat/puzzle.json", doc);
    start("kr", 0, {"COM.PLOVTEK.APP3"});   // reported before the check; any case
    ASSERT_TRUE(networkIdle());
    ASSERT_TRUE(more()->isReady());
    EXPECT_EQ(more()->getApps().size(), 13u);
    // Six page pictures and one icon for each of the 13 listed apps. The entry for OWN_ID is
    // dropped before the downloads, so icon19 is not requested.
    EXPECT_EQ(pictureRequests(), 6u + 13u);
    for (const auto& a : more()->getApps()) {
        EXPECT_NE(a.appId, OWN_ID);
        EXPECT_EQ(a.picture.rfind(MoreManager::downloadDir(), 0), 0u) << a.picture;
        EXPECT_EQ(a.state, a.appId == "com.plovtek.app3" ? 1 : 0) << a.appId;
    }
    EXPECT_TRUE(fs::exists(MoreManager::downloadDir() + "icon0.png"));
    EXPECT_TRUE(fs::exists(MoreManager::downloadDir() + "bg_col.png"));
    EXPECT_TRUE(more()->isMoreViewOk());   // RATE 100

    // The next start finds every picture on disk: no picture requests, and ready
    // while the category document is processed.
    const size_t before = pictureRequests();
    start();
    ASSERT_TRUE(networkIdle());
    EXPECT_TRUE(more()->isReady());
    EXPECT_EQ(pictureRequests(), before);
    MoreManager::closeInstance();
    // Drives the two steps by hand and doesn't step the network in between. That shows readiness
    // turning on inside setMoreJson itself, with nothing left to download.
    more()->connect_cdn(PLOV_OS_ANDROID, PLOV_IMGTYPE_PNG, PLOV_SCREEN_TALL, OWN_ID, "kr", "", false);
    EXPECT_FALSE(more()->isReady());
    more()->setMoreJson(Json::FastWriter().write(doc));
    EXPECT_TRUE(more()->isReady());
    EXPECT_EQ(more()->pendingDownloads(), 0u);
}

// An icon at the address of one of the page's pictures (here the icon frame)
// is an icon download of its own: the promotion still becomes ready, and
// twice more so when two icons and the close button share one address.
TEST_F(MoreTest, AnIconAtTheAddressOfAPagePictureStillCounts)
{
    // Twelve apps are exactly the minimum, so losing a single icon to a shared address would leave
    // the promotion not ready.
    Json::Value doc = category(12);
    doc["PACKAGE"][0]["IMG_URL"] = server.url("/img/frame");
    doc["PACKAGE"][1]["IMG_URL"] = server.url("/img/x");
    doc["PACKAGE"][2]["IMG_URL"] = server.url("/img/x");
    serveJson("/cat/puzzle.json", doc);
    start();
    ASSERT_TRUE(networkIdle());
    EXPECT_EQ(more()->pendingDownloads(), 0u);
    // Counts icons, not files: the 12 icons use 11 files, nine of their own plus frame.png and
    // x.png.
    EXPECT_EQ(more()->getLoadedIcons(), 12);
    EXPECT_EQ(more()->getLoadedEtc(), MoreManager::ETC_COUNT);
    ASSERT_TRUE(more()->isReady());
    EXPECT_EQ(more()->getApps()[0].picture, MoreManager::downloadDir() + "frame.png");
    EXPECT_EQ(more()->getApps()[2].picture, MoreManager::downloadDir() + "x.png");
    // The page's frame and the first icon point at the same file on disk.
    EXPECT_EQ(more()->getEtc(2).picture, MoreManager::downloadDir() + "frame.png");
}

TEST_F(MoreTest, TheShowingRule)
{
    // RATE 0 and 100 make the random choice certain, so the test cannot fail by chance.
    serveJson("/cat/puzzle.json", category(12, 0));
    start();
    ASSERT_TRUE(networkIdle());
    ASSERT_TRUE(more()->isReady());
    EXPECT_EQ(more()->getRate(), 0);
    // isMoreViewOk remembers that it was asked: the first call answers for the automatic showing
    // and obeys RATE, and later calls only ask for readiness. The order of these two lines is
    // therefore part of the test.
    EXPECT_FALSE(more()->isMoreViewOk());   // never by itself after the intro ...
    EXPECT_TRUE(more()->isMoreViewOk());    // ... but from the menu once ready

    serveJson("/cat/puzzle.json", category(12, 100));
    // noAuto wins over RATE 100, but just for the first call.
    start("kr", 1);   // the platform asked for no automatic showing
    ASSERT_TRUE(networkIdle());
    EXPECT_FALSE(more()->isMoreViewOk());
    EXPECT_TRUE(more()->isMoreViewOk());

    // The early calls use up the automatic question without an answer being ready. They must not
    // fix the result at "no" for good: after the downloads the menu gets a yes.
    start();   // asked before anything arrived: not ready, and later calls say so too
    EXPECT_FALSE(more()->isMoreViewOk());
    EXPECT_FALSE(more()->isMoreViewOk());
    ASSERT_TRUE(networkIdle());
    EXPECT_TRUE(more()->isMoreViewOk());
}

TEST_F(MoreTest, CountryFilters)
{
    // Starts with no apps and adds one entry for each rule. The last three, without an id, without
    // a picture and of the wrong type, must be skipped without harming the entries before them.
    Json::Value doc = category(0);
    doc["PACKAGE"].append(app("kr.jp.only", 0, "KR|JP"));
    doc["PACKAGE"].append(app("not.in.us", 1, "all", "US"));
    doc["PACKAGE"].append(app("everywhere", 2));
    doc["PACKAGE"].append(app("empty.lists", 3, "", "empty"));
    doc["PACKAGE"].append(app("allow.wins", 4, "us", "us"));
    doc["PACKAGE"].append(app("", 5));                       // no id
    Json::Value noPicture = app("no.picture", 6);
    noPicture["IMG_URL"] = "empty";
    doc["PACKAGE"].append(noPicture);
    doc["PACKAGE"].append("not an object");
    const std::string text = Json::FastWriter().write(doc);

    struct Case {
        const char* country;
        std::vector<std::string> listed;
    };
    // For "us" the entry kr.jp.only lacks the country, not.in.us denies it, and allow.wins names
    // it in both lists and stays. Case doesn't matter, and "US-x" gives the same list as "us". The
    // names stand in document order, because the whole vector is compared.
    const Case cases[] = {
        {"kr", {"kr.jp.only", "not.in.us", "everywhere", "empty.lists"}},
        {"JP", {"kr.jp.only", "not.in.us", "everywhere", "empty.lists"}},
        {"us", {"everywhere", "empty.lists", "allow.wins"}},
        {"US-x", {"everywhere", "empty.lists", "allow.wins"}},
        {"", {"everywhere", "empty.lists"}},   // restricted lists need a country
    };
    ConsentHosts::get().cdn.clear();   // the documents are handed in directly
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        MoreManager::closeInstance();
        more()->connect_cdn(PLOV_OS_ANDROID, PLOV_IMGTYPE_PNG, PLOV_SCREEN_TALL, OWN_ID, c.country, "", false);
        // The app list is filled during this call, so it can be read at once without waiting for
        // pictures.
        more()->setMoreJson(text);
        std::vector<std::string> ids;
        for (const auto& a : more()->getApps()) ids.push_back(a.appId);
        EXPECT_EQ(ids, c.listed);
    }

    // iOS reads its own members.
    MoreManager::closeInstance();
    more()->connect_cdn(PLOV_OS_IOS, PLOV_IMGTYPE_PNG, PLOV_SCREEN_TALL, "123", "kr", "", false);
    Json::Value ios = category(0);
    Json::Value a;
    // The spelling differs between the members, "iOS_APPID" but "IOS_ALLOW_CONTRY_CODE", and has
    // to match exactly. No deny list is given, and its absence blocks nothing.
    a["iOS_APPID"] = "999";
    a["IOS_ALLOW_CONTRY_CODE"] = "JP";
    a["IMG_URL"] = server.url("/img/icon0");
    ios["PACKAGE"].append(a);
    // append stored a copy, so changing the value here leaves the first entry as it was: 999 for
    // JP only, 998 for KR. With country "kr" just 998 remains.
    a["iOS_APPID"] = "998";
    a["IOS_ALLOW_CONTRY_CODE"] = "KR";
    ios["PACKAGE"].append(a);
    more()->setMoreJson(Json::FastWriter().write(ios));
    ASSERT_EQ(more()->getApps().size(), 1u);
    EXPECT_EQ(more()->getApps()[0].appId, "998");
}

TEST_F(MoreTest, WhatLeavesThePromotionNotReady)
{
    struct Case {
        const char* what;
        std::function<void(Json::Value&)> edit;
        // False means that no picture may be requested at all. True is not checked, since files
        // from an earlier round are reused and the number of requests then says little.
        bool picturesAsked;
    };
    // category(14) has two apps to spare, so each edit alone is the reason for the refusal: 11
    // apps are one short of the minimum, and a page picture without a usable address leaves five
    // of six. OWN_ID stands second in its deny list, so the whole '|' list has to be searched.
    const Case cases[] = {
        {"fewer than 12 usable apps", [](Json::Value& d) { d["PACKAGE"].resize(11); }, true},
        {"the document denies this app", [](Json::Value& d) { d["DENY_APPID"] = std::string("x|") + OWN_ID; }, false},
        {"a picture of the page missing", [](Json::Value& d) { d.removeMember("X_IMG_URL"); }, true},
        {"a picture of the page not a text", [](Json::Value& d) { d["MORE_IMG_URL"] = 5; }, true},
        {"no PACKAGE list", [](Json::Value& d) { d["PACKAGE"] = "none"; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json::Value doc = category(14);
        c.edit(doc);
        serveJson("/cat/puzzle.json", doc);
        // Taken in each round because the count runs on. In the round with the denied app icon11
        // to icon13 are not on disk yet, so a wrong start of the downloads would show as requests.
        const size_t before = pictureRequests();
        start();
        ASSERT_TRUE(networkIdle());
        EXPECT_FALSE(more()->isReady());
        EXPECT_FALSE(more()->isMoreViewOk());
        if (!c.picturesAsked) EXPECT_EQ(pictureRequests(), before);
    }

    // Documents that never come: a catalogue without this app, a 404, not JSON.
    Json::Value other;
    // The catalogue arrives in good order but has no entry for OWN_ID, so there is no category to
    // ask for.
    other["APPS"]["com.plovtek.else"] = "puzzle";
    serveJson("/moregame/main.json", other);
    start();
    ASSERT_TRUE(networkIdle());
    EXPECT_FALSE(more()->isReady());
    Reply broken;
    // Cut off in the middle, so it cannot be parsed.
    broken.body = "{\"APPS\":";
    server.route("/moregame/main.json", broken);
    start();
    ASSERT_TRUE(networkIdle());
    EXPECT_FALSE(more()->isReady());
}

TEST_F(MoreTest, APictureThatDoesNotLoadIsDeletedAndThePromotionWaits)
{
    serveJson("/cat/puzzle.json", category(12));
    Reply garbage;
    // The download itself succeeds; only the final check, which loads each picture, can find this
    // out.
    garbage.body = "this is not a picture";
    server.route("/img/icon7.png", garbage);
    start();
    ASSERT_TRUE(networkIdle());
    EXPECT_FALSE(more()->isReady());
    // Deleting the file matters for the next start: a file on disk counts as downloaded, so a bad
    // copy left there would be reused each time.
    EXPECT_FALSE(fs::exists(MoreManager::downloadDir() + "icon7.png"));
    EXPECT_TRUE(fs::exists(MoreManager::downloadDir() + "icon6.png"));

    // The next start downloads only what is missing, and a good copy makes it ready.
    servePicture("/img/icon7", 100, 100);
    const size_t before = pictureRequests();
    // Lets go of textures kept from the first check, so the second start judges the files and not
    // the memory.
    eng::Texture::purgeUnused();
    start();
    ASSERT_TRUE(networkIdle());
    EXPECT_EQ(pictureRequests(), before + 1);
    EXPECT_TRUE(more()->isReady());
}

TEST_F(MoreTest, HostilePictureNamesAreRefused)
{
    const std::string dir = MoreManager::downloadDir();
    const std::string h = "http://127.0.0.1:9/img/";
    // A name is the text after the last '/'. It may hold ASCII letters, digits, '-', '_' and '.',
    // has 1 to 100 characters and doesn't begin with a dot. Anything else gives an empty path; the
    // name is not repaired.
    for (const char* name : {"icon0.png", "a-b_c.9.webp", "X"})
        EXPECT_EQ(MoreManager::localPathFor(h + name), dir + name) << name;
    const std::string hostile[] = {
        h + "../../info.dat",   // the last segment is fine, but see below
        h + "..",
        h + ".settings.json",
        h + "",
        h + "a?name=info.dat",
        h + "a.png#frag",
        h + "a%2F..%2Finfo.dat",
        h + "a b.png",
        h + "a\\..\\info.dat",
        h + std::string(101, 'a'),
        h + "caf\xC3\xA9.png",
        h + "a\n.png",
        "no-slash-at-all",
    };
    for (const std::string& address : hostile) {
        const std::string local = MoreManager::localPathFor(address);
        if (address == h + "../../info.dat") {
            // Only the last segment counts, and it lands in the downloads folder.
            EXPECT_EQ(local, dir + "info.dat");
            continue;
        }
        EXPECT_EQ(local, "") << address;
    }
    // The longest name allowed; the list above has one with 101 characters, which is refused.
    EXPECT_EQ(MoreManager::localPathFor(h + std::string(100, 'a')), dir + std::string(100, 'a'));

    // Through the whole flow: hostile icons and page pictures are never fetched
    // and never written, and the save and the settings stay as they were.
    eng::Files::writeAtomic(eng::Files::get()->getWritablePath() + "info.dat", "SAVE");
    // Without the flush the value might exist only in memory, and there would be no settings.json
    // to compare with afterwards.
    eng::Settings::get()->setString("KEEP", "me");
    eng::Settings::get()->flush();
    const std::string settingsBefore = readBytes(eng::Files::get()->getWritablePath() + "settings.json");
    Json::Value doc = category(12);
    // The query, the percent signs and, further down, the '#' make these three addresses unusable,
    // so no request for them may appear at the server.
    doc["PACKAGE"][0]["IMG_URL"] = server.url("/img/x?file=../settings.json&y=");
    doc["PACKAGE"][1]["IMG_URL"] = server.url("/img/%2e%2e%2finfo");
    doc["PACKAGE"][2]["IMG_URL"] = server.url("/img/../info");   // "info.png" in the downloads folder at most
    doc["X_IMG_URL"] = server.url("/img/x#");
    serveJson("/cat/puzzle.json", doc);
    std::vector<std::string> logged;
    eng::Log::setSink([&](const std::string& l) { logged.push_back(l); });
    start();
    ASSERT_TRUE(networkIdle());
    eng::Log::resetSink();
    EXPECT_FALSE(more()->isReady());
    for (const auto& r : server.requests()) {
        EXPECT_EQ(r.path.find('?'), std::string::npos) << r.path;
        EXPECT_EQ(r.path.find("%2e"), std::string::npos) << r.path;
    }
    EXPECT_EQ(readBytes(eng::Files::get()->getWritablePath() + "info.dat"), "SAVE");
    EXPECT_EQ(readBytes(eng::Files::get()->getWritablePath() + "settings.json"), settingsBefore);
    // Looks for stray files beside the expected ones; "more" is the downloads folder.
    for (const auto& entry : fs::directory_iterator(eng::Files::get()->getWritablePath())) {
        const std::string n = entry.path().filename().string();
        EXPECT_TRUE(n == "info.dat" || n == "settings.json" || n == "more") << n;
    }
    // Three addresses are refused, two icons and X_IMG_URL, so at least three lines are expected;
    // other failures may add more.
    EXPECT_GE(logged.size(), 3u);
}

TEST_F(MoreTest, ThePlatformEntryChecksItsArguments)
{
    struct Case {
        const char *kind, *format, *country, *appId, *extra;
    };
    // Each row spoils one argument. A null country or extra text is refused, while the accepted
    // call below passes an empty country.
    const Case refused[] = {
        {"ANDROID", "webp", "kr", OWN_ID, ""},
        {"AOS_PACKAGE", "jpg", "kr", OWN_ID, ""},
        {"AOS_PACKAGE", "png", nullptr, OWN_ID, ""},
        {"AOS_PACKAGE", "png", "kr", nullptr, ""},
        {"AOS_PACKAGE", "png", "kr", OWN_ID, nullptr},
        {nullptr, "png", "kr", OWN_ID, ""},
    };
    for (const Case& c : refused) {
        MoreManager::closeInstance();
        MoreManager::nativeMoreSet(c.kind, c.format, c.country, c.appId, c.extra, 1, 0);
        // Checked directly after the call, so it shows that no request was even begun, not merely
        // that none succeeded.
        EXPECT_EQ(eng::HttpClient::get()->inFlight(), 0u);
    }
    ASSERT_TRUE(networkIdle());
    EXPECT_EQ(server.requestCount(), 0u);
    MoreManager::nativeMoreSet("iOS_APPID", "webp", "", "123", "x", 0, 1);
    // The single request is the one for the catalogue; everything else waits for its answer.
    EXPECT_EQ(eng::HttpClient::get()->inFlight(), 1u);
    EXPECT_EQ(more()->getScreen(), PLOV_SCREEN_WIDE);
    MoreManager::nativeInstallPackage(nullptr);   // nothing, no crash
    EXPECT_TRUE(more()->getInstalled().empty());
}

class MorePageTest : public MoreTest {
protected:
    // Returns null when the promotion is not ready. createScene gives a plain scene with the
    // MoreScene among its children, and the director switches to it on a later frame, so one frame
    // is stepped before the search.
    MoreScene* openPage()
    {
        eng::Scene* s = MoreScene::createScene();
        if (!s) return nullptr;
        eng::Director::get()->replaceScene(s);
        testsupport::stepFrames(1);
        for (eng::Node* c : eng::Director::get()->getRunningScene()->getChildren())
            if (auto* m = dynamic_cast<MoreScene*>(c)) return m;
        return nullptr;
    }
    // Goes through the whole tree, so a call on the page also returns the buttons inside the
    // frames. A button comes before those nested in it.
    static std::vector<Button*> buttonsIn(eng::Node* n)
    {
        std::vector<Button*> out;
        for (eng::Node* c : n->getChildren()) {
            if (auto* b = dynamic_cast<Button*>(c)) out.push_back(b);
            for (Button* b : buttonsIn(c)) out.push_back(b);
        }
        return out;
    }
};

TEST_F(MorePageTest, TwelveIconsTheInstalledDimmedAndTheButtons)
{
    EXPECT_EQ(MoreScene::createScene(), nullptr);   // not ready: no page
    serveJson("/cat/puzzle.json", category(15));
    start("kr", 0, {"com.plovtek.app0", "com.plovtek.app1"});
    ASSERT_TRUE(networkIdle());
    ASSERT_TRUE(more()->isReady());
    MoreScene* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(host.withCode(MSG_OVERLAY_ON).size(), 1u);

    // Tall layout: 4 rows of 3 frames, on a background stretched over the screen.
    const float s = std::min(720.0f / 360, 1280.0f / 640);
    int frames = 0, installedSeen = 0;
    std::vector<std::string> shown;
    for (eng::Node* c : page->getChildren()) {
        auto* frame = dynamic_cast<eng::Sprite*>(c);
        // Frames are told from the page's other sprites by the name of their texture.
        if (!frame || frame->getTexture()->name().find("frame.png") == std::string::npos) continue;
        ++frames;
        EXPECT_FLOAT_EQ(frame->getScale(), s);
        auto buttons = buttonsIn(frame);
        ASSERT_EQ(buttons.size(), 1u);
        eng::Node* icon = buttons[0]->getNormal();
        // In the frame's own unscaled coordinates: half of its width of 120, and its full height
        // of 140.
        EXPECT_FLOAT_EQ(buttons[0]->getPositionX(), 60);
        EXPECT_FLOAT_EQ(buttons[0]->getPositionY(), 140);
        if (icon->getTag() == MoreScene::INSTALLED_TAG) {
            ++installedSeen;
            EXPECT_EQ(icon->getOpacity(), 75);
            ASSERT_EQ(icon->getChildrenCount(), 1u);
            EXPECT_EQ(icon->getChildren()[0]->getTag(), MoreScene::MARK_TAG);
        } else {
            EXPECT_EQ(icon->getOpacity(), 255);
        }
    }
    EXPECT_EQ(frames, 12);
    // The frame of row 0, column 0 and of row 3, column 2.
    auto frameAt = [&](float x, float y) {
        for (eng::Node* c : page->getChildren())
            if (dynamic_cast<eng::Sprite*>(c) && std::abs(c->getPositionX() - x) < 0.01f && std::abs(c->getPositionY() - y) < 0.01f)
                return true;
        return false;
    };
    // Frames are placed by their centre, hence half the scaled size is added. Row 0, column 0
    // gives x = 33.84 + 120 = 153.84 and y = 209.92 + 140 = 349.92; row 3, column 2 gives 626.16
    // and 1037.28.
    EXPECT_TRUE(frameAt(720 * 0.047f + s * 60, 1280 * 0.164f + s * 70));
    EXPECT_TRUE(frameAt(720 * (0.047f + 0.328f * 2) + s * 60, 1280 * (0.164f + 0.179f * 3) + s * 70));
    int installedShown = 0;   // of the twelve drawn at random from fifteen
    // getIconlist draws again here. The count agrees with the page because the seed follows the
    // clock, so don't advance eng::Clock between opening the page and this call.
    _IconInfo shownIcons[MoreManager::ICON_COUNT];
    _MoreEtcImgInfo unused;
    more()->getIconlist(shownIcons, unused);
    for (const _IconInfo& i : shownIcons) installedShown += i.state == 1;
    EXPECT_EQ(installedSeen, installedShown);

    // Pressing an icon opens its store page; close goes to the menu.
    std::vector<Button*> all = buttonsIn(page);
    Button* icon = nullptr;
    for (Button* b : all)
        if (dynamic_cast<eng::Sprite*>(b->getParent())) icon = b;
    ASSERT_NE(icon, nullptr);
    tap(icon);
    ASSERT_EQ(host.withCode(MSG_OPEN_STORE_PAGE).size(), 1u);
    EXPECT_EQ(host.withCode(MSG_OPEN_STORE_PAGE)[0].rfind("24(com.plovtek.app", 0), 0u);
    Button* close = nullptr;
    // The close button hangs directly on the page, in the corner at the full width and height;
    // icon buttons have a frame as their parent.
    for (Button* b : all)
        if (b->getParent() == page && b->getPositionX() == 720 && b->getPositionY() == 1280) close = b;
    ASSERT_NE(close, nullptr);
    tap(close);
    EXPECT_EQ(host.withCode(MSG_OVERLAY_OFF).size(), 1u);
    // The message is expected right after the tap, but the change of scene takes some frames.
    testsupport::stepFrames(30);
    EXPECT_EQ(sceneName(), "main");
}

TEST_F(MorePageTest, TheIconOrderIsRandomAndTheBackKeyLeaves)
{
    serveJson("/cat/puzzle.json", category(20));
    start();
    ASSERT_TRUE(networkIdle());
    ASSERT_TRUE(more()->isReady());
    _IconInfo a[MoreManager::ICON_COUNT], b[MoreManager::ICON_COUNT];
    _MoreEtcImgInfo pics;
    more()->getIconlist(a, pics);
    eng::Clock::advance(1);   // another seed
    more()->getIconlist(b, pics);
    // A set keeps an id once, so a size of 12 proves that no app was drawn twice.
    std::set<std::string> ids;
    bool differ = false;
    for (int i = 0; i < MoreManager::ICON_COUNT; ++i) {
        ids.insert(a[i].appId);
        // One differing position is enough: the same twelve apps in another order count as a new
        // draw.
        differ |= a[i].appId != b[i].appId;
    }
    EXPECT_EQ(ids.size(), 12u);   // twelve different apps
    EXPECT_TRUE(differ);
    for (const std::string& p : pics.path) EXPECT_FALSE(p.empty());

    ASSERT_NE(openPage(), nullptr);
    backKey();
    testsupport::stepFrames(30);
    EXPECT_EQ(sceneName(), "main");
}

} // namespace

namespace {

// The sample CDN of tools/cdn/ makes a ready promotion in every country.
TEST_F(MoreTest, TheSampleCdnIsComplete)
{
    const std::string site = testsupport::sourceDir() + "tools/cdn/site";
    for (const auto& entry : fs::recursive_directory_iterator(site)) {
        if (!entry.is_regular_file()) continue;
        std::string body = readBytes(entry.path().string());
        // What is left after cutting off the site folder starts with '/' and serves as the route,
        // so the folder layout mirrors the addresses. Files of the same path replace the fixture's
        // routes, the catalogue included.
        const std::string path = entry.path().string().substr(site.size());
        // The placeholder address has 18 characters. Each round removes one occurrence and the
        // inserted address contains none, so the loop ends.
        for (size_t at; (at = body.find("http://cdn.invalid")) != std::string::npos;)
            body.replace(at, 18, server.url());
        Reply r;
        r.body = body;
        server.route(path, r);
    }
    // The empty country is the hardest case, as it gets only unrestricted apps; at least twelve of
    // them must exist.
    for (const char* country : {"kr", "us", "de", ""}) {
        SCOPED_TRACE(country);
        MoreManager::closeInstance();
        MoreManager::nativeMoreSet("AOS_PACKAGE", "webp", country, OWN_ID, "", 1, 0);
        ASSERT_TRUE(networkIdle());
        EXPECT_TRUE(more()->isReady());
        EXPECT_GE(more()->getApps().size(), 12u);
        for (const auto& a : more()->getApps()) EXPECT_NE(a.appId, OWN_ID);
    }
}

} // namespace
