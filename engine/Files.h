#pragma once
// File service: writable directory, resource search path, existence test,
// whole-file reads, and the record of resources that were asked for and missing.
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
    // Packaged resources that are not files (an Android app's assets): the
    // reader fills `out` with a resource's bytes, or answers false. Roots are
    // tried first. A resource that code needs as a file is copied once into
    // cacheDir (emptied when cacheTag, e.g. the app's version, changes).
    using AssetReader = std::function<bool(const std::string& name, std::string& out)>;
    void setAssetReader(AssetReader reader, const std::string& cacheDir, const std::string& cacheTag);
    bool hasAssetReader() const { return bool(reader_); }

    // The player's language for pictures: a picture "res/<path>" is taken from
    // "res/<code>/<path>" when that exists, so words drawn into pictures follow
    // the language while pictures without words stay shared. A code that is
    // not 2 or 3 lower-case letters (or "" for none) turns this off.
    void setLanguage(const std::string& code);
    const std::string& getLanguage() const { return language_; }
    // The resource name a picture is read from in the current language:
    // "res/ko/popup/title_result.webp" when that exists, else `name` as given.
    std::string localName(const std::string& name) const;

    // The full path of a resource, or "" when no root (and no asset reader) holds it.
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const;
    enum class Read { Ok, Missing, Unreadable };
    // Reads a resource (or an absolute path) whole; false when it cannot be read.
    bool readAll(const std::string& name, std::string& out) const;
    // The same with a size limit: larger than maxBytes (or not readable) is
    // Unreadable with the reason; Missing when no root holds it.
    Read readAll(const std::string& name, std::string& out, size_t maxBytes, std::string& reason) const;
    // Reads exactly `path` (no search); false when it cannot be read.
    static bool readFile(const std::string& path, std::string& out);
    // The same with the difference between absent and unreadable kept: a file
    // that exists but cannot be read, is not a plain file, or is larger than
    // maxBytes is Unreadable, with the reason in `reason`.
    static Read readFile(const std::string& path, std::string& out, size_t maxBytes, std::string& reason);
    // Writes a file in full through a temporary file, a flush to disk and a
    // rename, so a crash leaves either the old or the new content. On failure
    // `reason` (when given) says which step failed and why.
    static bool writeAtomic(const std::string& path, const std::string& data, std::string* reason = nullptr);
    // Removes the temporary files that writes of `path` left behind when the
    // process died mid-write; returns how many. Only for a directory this
    // process holds the lock of (another writer's temporary file is live).
    static int removeStaleTemporaries(const std::string& path);
    // Moves a file that cannot be used out of the way ("NAME.bad", or
    // "NAME.bad2"... when that exists) so nothing overwrites it; the new
    // name in `aside`. False (with the reason in `aside`) when it stays.
    static bool keepAside(const std::string& path, std::string& aside);
    // The same for a file that stays in use: a copy of its `bytes` under the
    // first free "NAME.bad" name, unless one of those already holds the same
    // bytes (then `aside` names it and nothing is written).
    static bool keepCopyAside(const std::string& path, const std::string& bytes, std::string& aside);

    // An exclusive lock on the writable directory for the life of the process
    // (the kernel drops it when the process dies, however it dies). False with
    // the reason when another process holds it or it cannot be taken.
    // Held: ours. InUse: another game holds it. Unusable: the directory is
    // missing and cannot be made, is no directory, or cannot be written.
    // Taking it removes the temporary files of unfinished writes under the
    // directory (removeStaleTemporariesIn).
    enum class Lock { Held, InUse, Unusable };
    Lock lockWritablePath(std::string& reason);
    // Removes every "NAME.tmpXXXXXX" temporary file in `dir` and the folders
    // just below it; returns how many.
    static int removeStaleTemporariesIn(const std::string& dir);
    bool holdsLock() const { return lockFd_ >= 0; }
    void unlockWritablePath();

    // Resources asked for and not found since start, each once, in order.
    void noteMissing(const std::string& name);
    const std::vector<std::string>& missing() const { return missing_; }
    void clearMissing() { missing_.clear(); }

private:
    Files() = default;
    std::string writable_;
    std::vector<std::string> roots_;
    std::vector<std::string> missing_;
    int lockFd_ = -1;
    AssetReader reader_;
    std::string cacheDir_;
    std::string language_;
    mutable std::unordered_map<std::string, std::string> localNames_;   // resources do not change while running
    mutable std::unordered_set<std::string> absentAssets_;   // asked once, not asked again
    std::string fromAssets(const std::string& name) const;
};

} // namespace eng
