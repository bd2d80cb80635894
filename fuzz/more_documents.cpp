// The promotion's two documents as the CDN sends them: the first byte picks
// the catalogue or the category document, the rest is the text. With the
// network off nothing is fetched. It must never crash, never list this app,
// and every picture it would store must land inside its downloads folder
// under a plain name.
#include "consent/MoreManager.h"
#include "fuzz/ScratchDir.h"
#include "engine/net/HttpClient.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
const char* const OWN_ID = "com.plovtek.tessarinth";

bool inside(const std::string& path)
{
    const std::string d = MoreManager::downloadDir();
    return path.size() > d.size() && path.compare(0, d.size(), d) == 0 &&
           path.find('/', d.size()) == std::string::npos && path[d.size()] != '.';
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    eng::HttpClient::get()->setNetworkEnabled(false);
    makeFuzzScratchDir(std::filesystem::temp_directory_path(), "tess-fuzz-");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    MoreManager::closeInstance();
    MoreManager* m = MoreManager::getInstance();
    const bool wide = data[0] & 2;
    m->connect_cdn((data[0] & 4) ? PLOV_OS_IOS : PLOV_OS_ANDROID, PLOV_IMGTYPE_WEBP,
                   wide ? PLOV_SCREEN_WIDE : PLOV_SCREEN_TALL, OWN_ID, (data[0] & 8) ? "" : "kr", "", false);
    if (data[0] & 1) m->setMoreJson(text);
    else m->setMoreJson_main(text);

    for (const auto& app : m->getApps()) {
        if (app.appId == OWN_ID) std::abort();
        if (app.state == 1 && !inside(app.picture)) std::abort();
        const std::string local = MoreManager::localPathFor(app.picture);
        if (!local.empty() && !inside(local)) std::abort();
    }
    for (int i = 0; i < MoreManager::ETC_COUNT; ++i) {
        const std::string local = MoreManager::localPathFor(m->getEtc(i).picture);
        if (!local.empty() && !inside(local)) std::abort();
    }
    if (m->isReady()) std::abort();   // nothing was downloaded
    eng::HttpClient::get()->cancelAll();
    return 0;
}
