/*
 * Passes the game's messages and questions on to whichever host is installed, and turns the host's
 * language tag into one of the game's language codes. The host pointer falls back to a null host,
 * so callers need no check of their own. Null texts become empty ones and impossible byte ranges
 * are dropped before the host sees them.
 */
#include "bridge/Adapter.h"

#include <cstring>
#include <strings.h>

namespace {
HostCalls nullHost;
HostCalls* host = &nullHost;

// A longer prefix must stand before its own beginning: with "zh" first, "zh-Hans-CN" would give
// zht instead of zhs.
struct LanguageRule { const char* prefix; const char* code; };
// Checked in order: the first prefix the tag starts with wins.
constexpr LanguageRule LANGUAGES[] = {
    {"ko", "ko"}, {"ja", "ja"}, {"de", "de"}, {"es", "es"}, {"fr", "fr"}, {"hi", "hi"},
    {"id", "in"}, {"in", "in"}, {"it", "it"}, {"pt", "pt"}, {"ru", "ru"}, {"th", "th"},
    {"tr", "tr"}, {"vi", "vi"}, {"zh_CN", "zhs"}, {"zh-hans", "zhs"}, {"zh", "zht"},
};

// Tags come in any case ("zh-Hans-CN", "ZH_cn"); the prefixes are lower case.
bool startsWith(const char* text, const char* prefix)
{
    // Only the prefix's length is compared; a shorter text differs at its terminating zero and
    // does not match.
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}
} // namespace

void Adapter::setHost(HostCalls* h) { host = h ? h : &nullHost; }
HostCalls* Adapter::getHost() { return host; }

// --- outgoing ----------------------------------------------------------------------

void Adapter::send(MESSAGE code) { host->send(code); }
void Adapter::send(MESSAGE code, int value) { host->send(code, value); }
void Adapter::send(MESSAGE code, const char* text) { host->send(code, text ? text : ""); }
void Adapter::send(MESSAGE code, const char* text, int value) { host->send(code, text ? text : "", value); }

void Adapter::send(MESSAGE code, const unsigned char* data, int length)
{
    // Null data with length 0 still goes out, as an empty message.
    if (length < 0 || (!data && length > 0)) return;
    host->send(code, data, length);
}

void Adapter::send(MESSAGE code, int value, const char* data, int length)
{
    // The cast selects the unsigned overload, which checks the length; without it this call would
    // resolve to itself.
    send(code, value, reinterpret_cast<const unsigned char*>(data), length);
}

void Adapter::send(MESSAGE code, int value, const unsigned char* data, int length)
{
    if (length < 0 || (!data && length > 0)) return;
    host->send(code, value, data, length);
}

// --- queries -----------------------------------------------------------------------

std::string Adapter::getAppName() { return host->getAppName(); }
std::string Adapter::getVersionName() { return host->getVersionName(); }
// The result points to a string literal, not into the temporary tag, so it outlives the tag.
std::string Adapter::getLanguage() { return languageCodeForTag(host->getLanguage().c_str()); }
std::string Adapter::getNational() { return host->getNational(); }
bool Adapter::hasMatchService() { return host->hasMatchService(); }

const char* Adapter::languageCodeForTag(const char* tag)
{
    if (!tag) return "en";
    for (const LanguageRule& rule : LANGUAGES)
        if (startsWith(tag, rule.prefix)) return rule.code;
    return "en";
}

void Adapter::ump_showPrivacyOptions() { host->ump_showPrivacyOptions(); }
void Adapter::ump_consentRequest() { host->ump_consentRequest(); }
bool Adapter::ump_getConsentOn() { return host->ump_getConsentOn(); }
bool Adapter::ump_getConsentProcessEnd() { return host->ump_getConsentProcessEnd(); }
