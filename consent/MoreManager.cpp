/*
 * Turns two JSON documents and a set of downloaded pictures into the data for the more-games page.
 * connect_cdn clears the records and requests of an earlier run and asks for the catalogue; each
 * good answer then starts the next step, through setMoreJson_main and setMoreJson to the
 * downloads. Records in apps and etc change from remote address to local path as files arrive,
 * while loadedIcons and loadedEtc count them. Once both counts are complete, package_install_check
 * tests the pictures and sets ready, on which isMoreViewOk and getIconlist depend. A failed or
 * unsuitable answer ends the chain with ready still false.
 */
#include "consent/MoreManager.h"

#include "consent/ConsentHosts.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
MoreManager* instance = nullptr;

// Members of the category document for the six pictures, in the table's order;
// the background depends on the layout.
const char* const ETC_KEYS[MoreManager::ETC_COUNT] = {nullptr, "GOTIT_IMG_URL", "ICONBACK_IMG_URL",
                                                      "MORE_IMG_URL", "START_IMG_URL", "X_IMG_URL"};

// Sizes are compared first so that one index fits both strings. The casts are needed because
// tolower is undefined for a negative char.
bool sameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// A member as text; missing members and members of another kind read as `missing`.
std::string text(const Json::Value& obj, const char* key, const char* missing = "empty")
{
    if (!obj.isObject()) return missing;
    const Json::Value& v = obj[key];
    return v.isString() ? v.asString() : missing;
}

// Empty pieces are dropped: "US||KR" gives US and KR, and an empty string gives no entries. For
// the last piece bar becomes s.size(), which moves start past the end and stops the loop.
std::vector<std::string> splitBars(const std::string& s)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        size_t bar = s.find('|', start);
        if (bar == std::string::npos) bar = s.size();
        if (bar > start) out.push_back(s.substr(start, bar - start));
        start = bar + 1;
    }
    return out;
}

// "empty" is what text() returns for a missing member, so a list left out of the document
// restricts nothing.
bool unrestricted(const std::string& list) { return list.empty() || list == "empty" || list == "all"; }

// Country codes compare on their first two letters.
bool countryIn(const std::string& list, const std::string& country)
{
    const std::string code = country.substr(0, 2);
    for (const std::string& entry : splitBars(list))
        if (sameText(entry.substr(0, 2), code)) return true;
    return false;
}

bool loadsAsPicture(const std::string& path)
{
    return !path.empty() && eng::Texture::load(path) != nullptr;
}

// The error_code form reports a filesystem error instead of throwing; the result is ignored, as a
// file already gone needs no action.
void deleteFile(const std::string& path)
{
    std::error_code ec;
    fs::remove(path, ec);
}
} // namespace

MoreManager* MoreManager::getInstance()
{
    if (!instance) instance = new MoreManager();
    return instance;
}

// The next getInstance makes a new object without records or installed names, so no pointer should
// be kept across this call.
void MoreManager::closeInstance()
{
    if (instance) instance->release();
    instance = nullptr;
}

void MoreManager::nativeMoreSet(const char* kind, const char* format, const char* country, const char* appId,
                                const char* extra, int screen, int noAuto)
{
    if (!kind || !format || !country || !appId || !extra) return;
    const std::string k = kind, f = format;
    if (k != "AOS_PACKAGE" && k != "iOS_APPID") return;
    if (f != "webp" && f != "png") return;
    // Any nonzero screen selects the tall layout, but only a noAuto of exactly 1 makes the first
    // isMoreViewOk answer false.
    getInstance()->connect_cdn(k == "AOS_PACKAGE" ? PLOV_OS_ANDROID : PLOV_OS_IOS,
                               f == "webp" ? PLOV_IMGTYPE_WEBP : PLOV_IMGTYPE_PNG,
                               screen != 0 ? PLOV_SCREEN_TALL : PLOV_SCREEN_WIDE, appId, country, extra, noAuto == 1);
}

// The names outlive a new connect_cdn, but they are read only in package_install_check: one that
// arrives after that check marks nothing until the check runs again.
void MoreManager::nativeInstallPackage(const char* appId)
{
    if (appId) getInstance()->installed.push_back(appId);
}

void MoreManager::connect_cdn(PLOV_OS os_, PLOV_IMGTYPE imageType, PLOV_SCREEN screen_, const std::string& appId,
                              const std::string& country, const std::string&, bool noAuto)
{
    noAutoShow = noAuto;
    rate = 10;
    ready = false;
    firstCheckPending = true;
    loadedIcons = loadedEtc = 0;
    apps.clear();
    for (EtcImage& e : etc) e = {};
    // A late answer from an earlier run would write into the records just cleared, so its requests
    // are dropped before new ones start.
    catalogueRequest.cancel();
    categoryRequest.cancel();
    downloads.clear();   // drops their requests

    os = os_;
    screen = screen_;
    extension = imageType == PLOV_IMGTYPE_PNG ? ".png" : ".webp";
    ownAppId = appId;
    countryCode = country;
    const std::string& host = ConsentHosts::get().cdn;
    connect_cdn_new(host.empty() ? std::string() : host + CATALOGUE_PATH);
}

void MoreManager::connect_cdn_new(const std::string& address)
{
    eng::HttpRequest r;
    r.url = address;
    r.maxBytes = MAX_DOCUMENT_BYTES;
    catalogueRequest = eng::HttpClient::get()->send(r, [this](const eng::HttpResponse& a) {
        if (a.succeeded && a.status == 200) setMoreJson_main(a.body);
    });
}

void MoreManager::setMoreJson_main(const std::string& body)
{
    Json::Value doc;
    if (!eng::parseJson(body, doc) || !doc.isObject()) return;
    // This app's id gives a category name, and that name gives the address of the second document.
    // An unlisted app reads as "none" and stops here, as does a category that merely begins so,
    // such as "None2".
    const std::string category = text(doc["APPS"], ownAppId.c_str(), "none");
    if (sameText(category.substr(0, 4), "none")) return;
    const std::string address = text(doc["CATEGORYS"], category.c_str(), "none");
    if (address == "none") return;
    eng::HttpRequest r;
    r.url = address;
    r.maxBytes = MAX_DOCUMENT_BYTES;
    categoryRequest = eng::HttpClient::get()->send(r, [this](const eng::HttpResponse& a) {
        if (a.succeeded && a.status == 200) setMoreJson(a.body);
    });
}

void MoreManager::setMoreJson(const std::string& body)
{
    Json::Value doc;
    if (!eng::parseJson(body, doc) || !doc.isObject()) return;

    // An app on the deny list leaves before any picture is requested, so ready stays false.
    const std::string deny = text(doc, "DENY_APPID");
    if (deny != "empty" && !deny.empty())
        for (const std::string& id : splitBars(deny))
            if (sameText(id, ownAppId)) return;

    // Kept within 0 to 100 because isMoreViewOk compares it with a remainder of 100: 250 becomes
    // 100, -5 becomes 0, and a missing or non-integer value gives 10.
    const Json::Value& r = doc["RATE"];
    rate = int16_t(r.isInt() ? std::clamp(r.asInt(), 0, 100) : 10);

    for (int i = 0; i < ETC_COUNT; ++i) {
        const char* key = ETC_KEYS[i] ? ETC_KEYS[i] : screen == PLOV_SCREEN_WIDE ? "BG_IMG_URL_ROW" : "BG_IMG_URL_COL";
        const std::string address = text(doc, key);
        // All six pictures are required. One missing address ends the run before the apps are
        // read, though downloads for the pictures ahead of it may already have started.
        if (address == "empty") return;
        etc[i] = {0, address};
        setEtcProc(char(i));
    }

    const Json::Value& packages = doc["PACKAGE"];
    if (packages.isArray())
        for (const Json::Value& app : packages) takeApp(app, countryCode);

    // Icons already on disk are counted before any download is requested, since onDownload adds to
    // the same counter.
    for (const AppEntry& e : apps)
        if (e.state == 1) ++loadedIcons;
    for (const AppEntry& e : apps)
        if (e.state != 1) download(e.picture, true);
    // With every icon on disk no icon download will trigger the check, so it is tried here; if
    // page pictures are still outstanding, the last of them triggers it later.
    if (loadedIcons >= ICON_COUNT && size_t(loadedIcons) == apps.size()) package_install_check();
}

void MoreManager::takeApp(const Json::Value& app, const std::string& country)
{
    if (!app.isObject()) return;
    const bool android = os == PLOV_OS_ANDROID;
    const std::string id = text(app, android ? "AOS_PACKAGE" : "iOS_APPID");
    const std::string allow = text(app, android ? "AOS_ALLOW_CONTRY_CODE" : "IOS_ALLOW_CONTRY_CODE");
    const std::string deny = text(app, android ? "AOS_DENY_CONTRY_CODE" : "IOS_DENY_CONTRY_CODE");
    const std::string picture = text(app, "IMG_URL");
    if (id.empty() || id == "empty" || picture.empty() || picture == "empty") return;

    const bool open = unrestricted(allow) && unrestricted(deny);
    if (!open && country.empty()) return;   // a restricted app needs a known country
    if (sameText(id, ownAppId)) return;
    bool take = open;
    // A real allow list decides alone and the deny list is not consulted: allow "US|KR" takes
    // country "KR" and leaves out "JP". Without an allow list, every country not denied is taken.
    if (!open) take = !unrestricted(allow) ? countryIn(allow, country) : !countryIn(deny, country);
    if (!take) return;

    const std::string address = picture + extension;
    const std::string local = localPathFor(address);
    AppEntry e;
    e.appId = id;
    if (!local.empty() && is_exist_file(local)) {
        e.state = 1;
        e.picture = local;
    } else {
        e.picture = address;
    }
    apps.push_back(e);
}

void MoreManager::setEtcProc(char index)
{
    const int i = index;
    if (i < 0 || i >= ETC_COUNT) return;
    // Expects the address without its extension, so it must run once per record. Afterwards the
    // record holds either the local path or the full address, by which onDownload finds it again.
    const std::string address = etc[i].picture + extension;
    const std::string local = localPathFor(address);
    if (!local.empty() && is_exist_file(local)) {
        etc[i] = {1, local};
        ++loadedEtc;
        return;
    }
    etc[i].picture = address;
    download(address, false);
}

bool MoreManager::is_exist_file(const std::string& path)
{
    // A filesystem error reads as "not there", which leads to a download; a folder of that name
    // does not count either.
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::string MoreManager::downloadDir()
{
    std::string dir = eng::Files::get()->getWritablePath();
    std::error_code ec;
    // Pictures are loaded by full path, so the folder must not depend on the working directory.
    if (!dir.empty() && dir[0] != '/') dir = fs::absolute(dir, ec).string();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + DOWNLOAD_DIR;
}

// The last segment of a remote address becomes a file name only when it is
// plainly a name: letters, digits, '.', '-' and '_', not empty, not starting
// with '.', at most MAX_NAME characters, and the address carries no query or
// fragment. Anything else (".." or a path, "%2e", a query that would pick the
// name) is refused, and the picture then counts as not downloaded.
std::string MoreManager::localPathFor(const std::string& address)
{
    if (address.find_first_of("?#\\") != std::string::npos) return {};
    const size_t slash = address.rfind('/');
    if (slash == std::string::npos) return {};
    const std::string name = address.substr(slash + 1);
    // The limit includes the extension, which callers have already appended: with ".webp" at most
    // 95 characters remain for the rest.
    if (name.empty() || name.size() > MAX_NAME || name[0] == '.') return {};
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return {};
    return downloadDir() + name;
}

void MoreManager::download(const std::string& address, bool icon)
{
    if (downloads.count({icon, address})) return;   // one request serves every record of that kind and address
    // A refused picture still belongs to the totals, so the counts cannot complete and ready stays
    // false for this run.
    if (localPathFor(address).empty()) {
        eng::log("more: refused the picture name of %s", address.c_str());
        return;
    }
    eng::HttpRequest r;
    r.url = address;
    r.maxBytes = MAX_PICTURE_BYTES;
    downloads.emplace(std::make_pair(icon, address), eng::HttpClient::get()->send(r, [this, address, icon](const eng::HttpResponse& a) {
        onDownload(address, icon, a);
    }));
}

void MoreManager::onDownload(const std::string& address, bool icon, const eng::HttpResponse& a)
{
    // The handle goes; the callback's own captures stay valid until it returns.
    auto it = downloads.find({icon, address});
    eng::HttpRequestHandle done;
    if (it != downloads.end()) {
        done = std::move(it->second);
        downloads.erase(it);
    }
    // On failure the record keeps its remote address and is not counted. Nothing here retries, so
    // the page stays unavailable until a new run.
    if (!a.succeeded || a.status != 200) return;
    const std::string local = localPathFor(address);
    if (local.empty()) return;
    std::error_code ec;
    fs::create_directories(downloadDir(), ec);
    if (!eng::Files::writeAtomic(local, a.body)) {
        eng::log("more: cannot write %s", local.c_str());
        return;
    }
    // Several records may share one address. Each is switched to the local file and counted,
    // because the totals count records, not files.
    if (icon) {
        for (AppEntry& e : apps)
            if (e.picture == address) {
                e.state = 1;
                e.picture = local;
                ++loadedIcons;
            }
        // Every icon must have arrived, not just twelve: with 14 apps, 13 loaded icons still wait.
        if (size_t(loadedIcons) == apps.size() && loadedIcons >= ICON_COUNT) package_install_check();
        return;
    }
    for (EtcImage& e : etc)
        if (e.picture == address) {
            e = {1, local};
            ++loadedEtc;
        }
    if (loadedEtc == ETC_COUNT) package_install_check();
}

void MoreManager::package_install_check()
{
    // Icons and page pictures finish in any order and each side calls this, so the call that
    // completes both totals is the one that gets through.
    if (loadedEtc != ETC_COUNT || loadedIcons < ICON_COUNT || size_t(loadedIcons) != apps.size()) return;
    for (EtcImage& e : etc) {
        if (loadsAsPicture(e.picture)) continue;
        // A saved file need not be a readable picture. Deleting a bad one makes the next run
        // download it again instead of reusing it; this run ends without ready.
        if (!e.picture.empty()) deleteFile(e.picture);
        e = {};
        return;
    }
    for (AppEntry& e : apps) {
        // From here state no longer means "picture on disk" but "installed", so the old value is
        // cleared before the installed names are matched.
        e.state = 0;
        if (loadsAsPicture(e.picture)) continue;
        if (!e.picture.empty()) deleteFile(e.picture);
        e.picture.clear();
        return;
    }
    for (AppEntry& e : apps)
        for (const std::string& id : installed)
            if (sameText(e.appId, id)) e.state = 1;
    ready = true;
}

bool MoreManager::isMoreViewOk()
{
    // Only the first call after connect_cdn is subject to noAutoShow and the random draw; later
    // calls simply report ready. That first call is used up even when the pictures are not ready
    // yet.
    if (!firstCheckPending) return ready;
    firstCheckPending = false;
    if (noAutoShow || !ready) return false;
    eng::Random::seed(uint32_t(eng::Clock::now()));
    // With rate 10 the remainders 0 to 9 pass, about one time in ten; rate 100 lets every one
    // through.
    return eng::Random::next() % 100 < rate;
}

void MoreManager::getIconlist(_IconInfo (&icons)[ICON_COUNT], _MoreEtcImgInfo& out)
{
    // Both outputs are left untouched when not ready. Once ready there are at least ICON_COUNT
    // apps, so every slot gets filled.
    if (!ready) return;
    for (int i = 0; i < ETC_COUNT; ++i) out.path[i] = etc[i].picture;
    eng::Random::seed(uint32_t(eng::Clock::now()));
    std::vector<size_t> left(apps.size());
    for (size_t i = 0; i < left.size(); ++i) left[i] = i;
    // A random order of every record; the page gets the first twelve.
    for (int n = 0; !left.empty(); ++n) {
        // Draws among the indices still left and then removes the one drawn, so no record appears
        // twice on the page.
        const size_t at = size_t(eng::Random::next()) % left.size();
        if (n < ICON_COUNT) {
            const AppEntry& e = apps[left[at]];
            icons[n] = {e.state, e.picture, e.appId};
        }
        left.erase(left.begin() + long(at));
    }
}
