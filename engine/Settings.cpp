// Key-value settings kept as one JSON object in "settings.json" of the writable directory.
#include "engine/Settings.h"

#include "engine/FileWriter.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

#include <json/json.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace eng {

namespace {
const char* FILE_NAME = "settings.json";
// A few consent flags and time stamps; anything this big is not ours.
constexpr size_t MAX_FILE_BYTES = 1u << 20;

std::string filePath() { return Files::get()->getWritablePath() + FILE_NAME; }

bool toInt64(const std::string& s, int64_t& out)
{
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || end == s.c_str() || *end != '\0') return false;
    out = int64_t(v);
    return true;
}

// Scalars only: numbers and booleans are kept in their text form.
bool scalarText(const Json::Value& v, std::string& out)
{
    switch (v.type()) {
    case Json::stringValue: out = v.asString(); return true;
    case Json::intValue: out = std::to_string(v.asLargestInt()); return true;
    case Json::uintValue: out = std::to_string(v.asLargestUInt()); return true;
    case Json::booleanValue: out = v.asBool() ? "true" : "false"; return true;
    case Json::realValue: out = Json::valueToString(v.asDouble()); return true;
    default: return false;
    }
}
} // namespace

Settings::Settings() = default;
Settings::~Settings() = default;

Settings* Settings::get()
{
    static Settings* s = new Settings();
    return s;
}

void Settings::ensureLoaded() const
{
    if (loaded_) return;
    loaded_ = true;
    values_.clear();
    handed_.clear();
    diskKnown_ = false;
    const std::string path = filePath();
    std::string text, reason, aside;
    // Missing is a first run; a file that is there but unusable is kept aside
    // before the next flush could write over it.
    auto setAside = [&](const std::string& what) {
        if (Files::keepAside(path, aside)) log("settings: %s; starting empty (kept as %s)", what.c_str(), aside.c_str());
        else log("settings: %s; starting empty (and it could not be kept aside: %s)", what.c_str(), aside.c_str());
    };
    Files::removeStaleTemporaries(path);   // left by a flush the process did not live to finish
    switch (Files::readFile(path, text, MAX_FILE_BYTES, reason)) {
    case Files::Read::Missing: diskKnown_ = true; return;   // an empty store needs no file
    case Files::Read::Unreadable: setAside("cannot read " + path + ": " + reason); return;
    case Files::Read::Ok: break;
    }

    Json::Value root;
    if (!parseJson(text, root) || !root.isObject()) {
        setAside(path + " is not a JSON object");
        return;
    }
    for (const std::string& key : root.getMemberNames()) {
        std::string v;
        if (scalarText(root[key], v)) values_[key] = v;
        else log("settings: ignoring non-scalar value of \"%s\"", key.c_str());
    }
    handed_ = values_;
    diskKnown_ = true;
}

void Settings::reload()
{
    // A write still waiting would land after the read and undo it.
    if (writer_) writer_->flush();
    reportWriteError();
    loaded_ = false;
    ensureLoaded();
}

std::string Settings::getString(const std::string& key, const std::string& def) const
{
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

int Settings::getInt(const std::string& key, int def) const
{
    int64_t v;
    if (!toInt64(getString(key), v) || v < INT_MIN || v > INT_MAX) return def;
    return int(v);
}

int64_t Settings::getInt64(const std::string& key, int64_t def) const
{
    int64_t v;
    return toInt64(getString(key), v) ? v : def;
}

bool Settings::getBool(const std::string& key, bool def) const
{
    const std::string v = getString(key);
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0") return false;
    return def;
}

void Settings::setString(const std::string& key, const std::string& v)
{
    ensureLoaded();
    values_[key] = v;
}

void Settings::setInt(const std::string& key, int v) { setString(key, std::to_string(v)); }
void Settings::setInt64(const std::string& key, int64_t v) { setString(key, std::to_string(v)); }
void Settings::setBool(const std::string& key, bool v) { setString(key, v ? "true" : "false"); }

bool Settings::has(const std::string& key) const
{
    ensureLoaded();
    return values_.count(key) != 0;
}

void Settings::remove(const std::string& key)
{
    ensureLoaded();
    values_.erase(key);
}

void Settings::handIfChanged()
{
    ensureLoaded();
    // The consent flags are stored again and again with the same values; each
    // write costs two flushes to disk.
    if (diskKnown_ && values_ == handed_) return;
    Json::Value root(Json::objectValue);
    for (const auto& [k, v] : values_) root[k] = v;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    if (!writer_) {
        writer_ = std::make_unique<FileWriter>();
        // Whatever way the process ends normally, what was handed over is stored.
        std::atexit([] { Settings::get()->flush(); });
    }
    writer_->hand(filePath(), Json::writeString(builder, root) + "\n");
    handed_ = values_;
    diskKnown_ = true;
}

void Settings::reportWriteError()
{
    std::string message;
    if (writer_ && writer_->takeError(message)) log("settings: %s", message.c_str());
}

bool Settings::flush()
{
    handIfChanged();
    // A record whose write failed is tried again here.
    const bool ok = !writer_ || writer_->flush();
    reportWriteError();
    return ok;
}

void Settings::flushSoon()
{
    handIfChanged();
    reportWriteError();
}

} // namespace eng
