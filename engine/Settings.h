#pragma once
// Key-value settings that persist in the writable directory ("settings.json").
// Writes stay in memory until flush().
#include <cstdint>
#include <map>
#include <string>

namespace eng {

class Settings {
public:
    static Settings* get();
    std::string getString(const std::string& key, const std::string& def = "") const;
    int getInt(const std::string& key, int def = 0) const;
    int64_t getInt64(const std::string& key, int64_t def = 0) const;
    bool getBool(const std::string& key, bool def = false) const;
    void setString(const std::string& key, const std::string& v);
    void setInt(const std::string& key, int v);
    void setInt64(const std::string& key, int64_t v);
    void setBool(const std::string& key, bool v);
    bool has(const std::string& key) const;
    void remove(const std::string& key);
    // Writes the values; when nothing changed since the file was read or last
    // written, nothing is written (true).
    bool flush();
    // Re-reads the file of the current writable directory (a broken file is
    // reported and treated as empty, and kept aside as settings.json.bad).
    void reload();

private:
    Settings() = default;
    // Loaded lazily on first use.
    mutable std::map<std::string, std::string> values_;
    // What the file holds, as far as this process knows (after a read or a write).
    mutable std::map<std::string, std::string> onDisk_;
    mutable bool diskKnown_ = false;
    mutable bool loaded_ = false;
    void ensureLoaded() const;
};

} // namespace eng
