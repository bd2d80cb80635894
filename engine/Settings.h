#pragma once
// Key-value settings that persist in the writable directory ("settings.json").
// Writes stay in memory until flush() or flushSoon().
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace eng {

class FileWriter;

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
    // Writes the values and waits for the disk; when nothing changed since
    // the file was read or last written, nothing is written (true). A player's
    // decision is stored this way.
    bool flush();
    // Hands the values to a background writer and returns at once: for values
    // the game can work out again at the next start (what the start-up
    // learns), so the first frame does not wait for the disk. The next
    // flush() writes them too if they are still waiting.
    void flushSoon();
    // Re-reads the file of the current writable directory (a broken file is
    // reported and treated as empty, and kept aside as settings.json.bad).
    void reload();

private:
    Settings();
    ~Settings();
    // Loaded lazily on first use.
    mutable std::map<std::string, std::string> values_;
    // What the file holds or has been handed to the writer to hold, as far as
    // this process knows (after a read or a hand-over).
    mutable std::map<std::string, std::string> handed_;
    mutable bool diskKnown_ = false;
    mutable bool loaded_ = false;
    std::unique_ptr<FileWriter> writer_;
    void ensureLoaded() const;
    // Hands the values over when they differ from what was handed last.
    void handIfChanged();
    void reportWriteError();
};

} // namespace eng
