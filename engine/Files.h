#pragma once
// File service: writable directory, resource search path, existence test,
// whole-file reads, and the record of resources that were asked for and missing.
#include <string>
#include <vector>

namespace eng {

class Files {
public:
    static Files* get();

    // Directory for save data and settings (created on demand); ends with '/'.
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return writable_; }

    // Resource roots tried in order: a name like "res/ingame/pause.webp" is
    // looked up as root + name. Absolute names are used as they are.
    void setSearchPaths(std::vector<std::string> roots);
    const std::vector<std::string>& getSearchPaths() const { return roots_; }
    // The full path of a resource, or "" when no root holds it.
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Reads a resource (or an absolute path) whole; false when it cannot be read.
    bool readAll(const std::string& name, std::string& out) const;
    // Reads exactly `path` (no search); false when it cannot be read.
    static bool readFile(const std::string& path, std::string& out);
    // Writes a file in full through a temporary file, a flush to disk and a
    // rename, so a crash leaves either the old or the new content.
    static bool writeAtomic(const std::string& path, const std::string& data);

    // Resources asked for and not found since start, each once, in order.
    void noteMissing(const std::string& name);
    const std::vector<std::string>& missing() const { return missing_; }
    void clearMissing() { missing_.clear(); }

private:
    Files() = default;
    std::string writable_;
    std::vector<std::string> roots_;
    std::vector<std::string> missing_;
};

} // namespace eng
