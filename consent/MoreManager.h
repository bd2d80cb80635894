#pragma once
// The more-games promotion. The platform starts it once (NativeMoreSet): the
// manager fetches the catalogue from the CDN, picks this app's category
// document, filters its apps by country, downloads the page's six pictures and
// the icons into its own folder of the writable directory (reusing what is
// already there), checks that every picture loads, and marks installed apps.
// Then the page (MoreScene) can be shown.
#include "engine/Ref.h"
#include "engine/net/HttpClient.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Json {
class Value;
}

enum PLOV_OS { PLOV_OS_ANDROID = 0, PLOV_OS_IOS = 1 };
enum PLOV_IMGTYPE { PLOV_IMGTYPE_WEBP = 0, PLOV_IMGTYPE_PNG = 1 };
enum PLOV_SCREEN { PLOV_SCREEN_WIDE = 0, PLOV_SCREEN_TALL = 1 };

struct _IconInfo {
    int state = 0;          // 1: installed
    std::string path;
    std::string appId;
};

struct _MoreEtcImgInfo {
    // 0 background, 1 installed mark, 2 icon frame, 3 more-games button, 4 start button, 5 close button
    std::string path[6];
};

class MoreManager : public eng::Ref {
public:
    static MoreManager* getInstance();
    static void closeInstance();

    static constexpr int ICON_COUNT = 12;
    static constexpr int ETC_COUNT = 6;
    static constexpr const char* CATALOGUE_PATH = "/moregame/main.json";
    // Downloads live here, under the writable directory, apart from the save and the settings.
    static constexpr const char* DOWNLOAD_DIR = "more/";
    static constexpr size_t MAX_NAME = 100;
    static constexpr size_t MAX_DOCUMENT_BYTES = 256 * 1024;
    static constexpr size_t MAX_PICTURE_BYTES = 4u << 20;

    struct AppEntry {
        int state = 0;          // 1: picture on disk; after the final check 1 = installed
        std::string picture;    // download address, then local path
        std::string appId;
    };
    struct EtcImage {
        int state = 0;
        std::string picture;
    };

    // The platform's entry points (the exported native functions call these).
    // kind "AOS_PACKAGE" or "iOS_APPID", format "webp" or "png"; a missing text does nothing.
    static void nativeMoreSet(const char* kind, const char* format, const char* country, const char* appId,
                              const char* extra, int screen, int noAuto);
    static void nativeInstallPackage(const char* appId);

    void connect_cdn(PLOV_OS os, PLOV_IMGTYPE imageType, PLOV_SCREEN screen, const std::string& appId,
                     const std::string& country, const std::string& extra, bool noAutoShow);
    // Sends the GET request for the catalogue at `address`.
    void connect_cdn_new(const std::string& address);
    void setMoreJson_main(const std::string& text);
    void setMoreJson(const std::string& text);
    void setEtcProc(char index);
    static bool is_exist_file(const std::string& path);
    void package_install_check();
    bool isMoreViewOk();
    void getIconlist(_IconInfo (&icons)[ICON_COUNT], _MoreEtcImgInfo& etc);

    // The local file for a picture address: the downloads folder plus the
    // address's last segment. Empty when that name is not safe (see .cpp).
    static std::string localPathFor(const std::string& address);
    static std::string downloadDir();

    bool isReady() const { return ready; }
    int getRate() const { return rate; }
    PLOV_SCREEN getScreen() const { return screen; }
    const std::vector<AppEntry>& getApps() const { return apps; }
    const EtcImage& getEtc(int i) const { return etc[i]; }
    int getLoadedIcons() const { return loadedIcons; }
    int getLoadedEtc() const { return loadedEtc; }
    const std::vector<std::string>& getInstalled() const { return installed; }
    size_t pendingDownloads() const { return downloads.size(); }

private:
    MoreManager() = default;
    void download(const std::string& address, bool icon);
    void onDownload(const std::string& address, bool icon, const eng::HttpResponse& answer);
    void takeApp(const Json::Value& app, const std::string& country);

    PLOV_OS os = PLOV_OS_ANDROID;
    PLOV_SCREEN screen = PLOV_SCREEN_TALL;
    std::string extension = ".webp";
    std::string ownAppId, countryCode;
    int16_t rate = 10;
    bool ready = false, firstCheckPending = true, noAutoShow = false;
    int16_t loadedIcons = 0, loadedEtc = 0;
    std::vector<AppEntry> apps;
    EtcImage etc[ETC_COUNT];
    std::vector<std::string> installed;

    eng::HttpRequestHandle catalogueRequest, categoryRequest;
    // By kind (icon or page picture) and address: an icon at the address of a
    // page picture is a request of its own, answered into the icon records.
    std::map<std::pair<bool, std::string>, eng::HttpRequestHandle> downloads;
};
