// File service: writable directory, resource roots, whole-file reads, atomic writes.
#include "engine/Files.h"

#include "engine/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace eng {

namespace {
// An empty string stays empty, so "" keeps meaning "not set" for writable_ and cacheDir_.
// Otherwise "save" and "save/" both become "save/", and names can be appended directly.
std::string withSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// stat follows symbolic links, so a link to a regular file counts. A directory, or a path that
// cannot be examined, does not.
bool isFile(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string errnoText(int e) { return std::strerror(e); }

// mkstemp's six random characters after this suffix.
const char* const TEMP_SUFFIX = ".tmp";
constexpr size_t TEMP_RANDOM = 6;
const char* const LOCK_FILE = ".lock";

// write may accept fewer bytes than offered, so the loop resumes where it stopped: if 4 of 10
// bytes go out, the next call offers the other 6. Empty data succeeds without a call. On false,
// errno still describes the failed write for the caller's message.
bool writeFully(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}
} // namespace

Files* Files::get()
{
    static Files* f = new Files();
    return f;
}

void Files::setWritablePath(const std::string& dir)
{
    // The lock belongs to the old directory, so it is dropped on a real change. The comparison
    // uses the slashed form, so naming the same directory with or without its final '/' keeps the
    // lock.
    if (withSlash(dir) != writable_) unlockWritablePath();
    writable_ = withSlash(dir);
    if (writable_.empty()) return;
    std::error_code ec;
    fs::create_directories(writable_, ec);
    if (ec) log("cannot create the data directory %s: %s", writable_.c_str(), ec.message().c_str());
}

void Files::setSearchPaths(std::vector<std::string> roots)
{
    // Cached picture names depend on which files the roots hold.
    localNames_.clear();
    roots_.clear();
    for (auto& r : roots)
        if (!r.empty()) roots_.push_back(withSlash(std::move(r)));
}

// With neither roots nor a reader, relative names resolve against the working directory. The
// reader comes last, and asking it may write a file: fromAssets returns the path of a copy it
// makes in the cache.
std::string Files::fullPath(const std::string& name) const
{
    if (name.empty()) return "";
    if (name.front() == '/') return isFile(name) ? name : "";
    if (roots_.empty() && !reader_) return isFile(name) ? name : "";
    for (const std::string& root : roots_) {
        std::string p = root + name;
        if (isFile(p)) return p;
    }
    return reader_ ? fromAssets(name) : "";
}

void Files::setAssetReader(AssetReader reader, const std::string& cacheDir, const std::string& cacheTag)
{
    reader_ = std::move(reader);
    cacheDir_ = withSlash(cacheDir);
    localNames_.clear();
    absentAssets_.clear();
    if (!reader_ || cacheDir_.empty()) return;
    // A cache from another version of the assets goes as a whole.
    std::string tag;
    const std::string tagFile = cacheDir_ + ".tag";
    // A missing tag file counts as a mismatch, so the first run takes this path too. The whole
    // directory is deleted, so it must hold nothing but the cache. The tag is written last: if the
    // process stops earlier, the next start finds no match and clears again.
    if (!readFile(tagFile, tag) || tag != cacheTag) {
        std::error_code ec;
        fs::remove_all(cacheDir_, ec);
        fs::create_directories(cacheDir_, ec);
        if (ec || !writeAtomic(tagFile, cacheTag)) log("assets: cannot prepare the cache %s", cacheDir_.c_str());
    }
}

// Requires reader_ to be set, since calling an empty std::function throws; fullPath checks this
// first.
std::string Files::fromAssets(const std::string& name) const
{
    // Names come from the game's own code and data; one that climbs out of the
    // cache is not a resource.
    if (name.find("..") != std::string::npos || absentAssets_.count(name)) return "";
    const std::string cached = cacheDir_ + name;
    // An existing copy is used without asking the reader; only the tag check in setAssetReader
    // retires old copies.
    if (isFile(cached)) return cached;
    std::string bytes;
    if (!reader_(name, bytes)) {
        // readAll consults the same set, so a name found absent by either path costs no further
        // reader call until setAssetReader clears it.
        absentAssets_.insert(name);
        return "";
    }
    std::error_code ec;
    fs::create_directories(fs::path(cached).parent_path(), ec);
    std::string reason;
    // An atomic write matters here because isFile alone decides later whether the copy is usable,
    // and half a file would pass. A failed copy is not marked absent, so the next request tries
    // again.
    if (!writeAtomic(cached, bytes, &reason)) {
        log("assets: cannot copy %s into the cache: %s", name.c_str(), reason.c_str());
        return "";
    }
    return cached;
}

bool Files::exists(const std::string& name) const { return !fullPath(name).empty(); }

void Files::setLanguage(const std::string& code)
{
    // The code becomes a folder name: only a plain language code may.
    bool plain = code.size() >= 2 && code.size() <= 3;
    // "ko" passes; "k", "KO" and "zh-Hans" do not and leave language_ empty.
    for (char c : code) plain = plain && c >= 'a' && c <= 'z';
    const std::string next = plain ? code : "";
    // The cached names point into the previous language's folder.
    if (next != language_) localNames_.clear();
    language_ = next;
}

// With language "ko", "res/popup/a.webp" loses its 4-character prefix and becomes
// "res/ko/popup/a.webp". Names outside "res/" come back unchanged.
std::string Files::localName(const std::string& name) const
{
    static const std::string prefix = "res/";
    if (language_.empty() || name.compare(0, prefix.size(), prefix) != 0) return name;
    if (auto it = localNames_.find(name); it != localNames_.end()) return it->second;
    std::string local = prefix + language_ + "/" + name.substr(prefix.size());
    if (!exists(local)) local = name;
    // The fallback is stored as well, so a picture without a translated version is looked up only
    // once per language.
    localNames_.emplace(name, local);
    return local;
}

// Searches in the same order as fullPath: roots, cached copies, then the reader. Absolute names,
// names containing ".." and runs without a reader take the fullPath route at the end.
bool Files::readAll(const std::string& name, std::string& out) const
{
    // Whole reads go straight to the reader: no copy in the cache is needed.
    if (reader_ && !name.empty() && name.front() != '/' && name.find("..") == std::string::npos) {
        // The first root holding the file decides; if reading it fails, later roots are not tried.
        for (const std::string& root : roots_)
            if (isFile(root + name)) return readFile(root + name, out);
        if (isFile(cacheDir_ + name)) return readFile(cacheDir_ + name, out);
        if (absentAssets_.count(name)) return false;
        // The reader fills a separate string, so `out` keeps its old content when it answers
        // false.
        std::string bytes;
        if (!reader_(name, bytes)) {
            absentAssets_.insert(name);
            return false;
        }
        out.swap(bytes);
        return true;
    }
    const std::string path = fullPath(name);
    return !path.empty() && readFile(path, out);
}

Files::Read Files::readAll(const std::string& name, std::string& out, size_t maxBytes, std::string& reason) const
{
    if (reader_ && !name.empty() && name.front() != '/' && name.find("..") == std::string::npos) {
        for (const std::string& root : roots_)
            if (isFile(root + name)) return readFile(root + name, out, maxBytes, reason);
        if (isFile(cacheDir_ + name)) return readFile(cacheDir_ + name, out, maxBytes, reason);
        // The reader delivers a resource whole, so the limit can only be applied afterwards: it
        // bounds what the caller receives, not the memory used meanwhile.
        std::string bytes;
        if (!readAll(name, bytes)) return Read::Missing;
        if (bytes.size() > maxBytes) {
            reason = "larger than " + std::to_string(maxBytes) + " bytes";
            return Read::Unreadable;
        }
        out.swap(bytes);
        return Read::Ok;
    }
    const std::string path = fullPath(name);
    if (path.empty()) return Read::Missing;
    return readFile(path, out, maxBytes, reason);
}

bool Files::readFile(const std::string& path, std::string& out)
{
    std::string reason;
    // SIZE_MAX acts as "no limit", because no size can exceed it.
    return readFile(path, out, SIZE_MAX, reason) == Read::Ok;
}

Files::Read Files::readFile(const std::string& path, std::string& out, size_t maxBytes, std::string& reason)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        // ENOTDIR means a parent in the path is a file, so the target cannot exist either. Other
        // errors, such as denied access, leave its existence open and must not be reported as
        // Missing.
        if (errno == ENOENT || errno == ENOTDIR) return Read::Missing;
        reason = errnoText(errno);
        return Read::Unreadable;
    }
    // Tested before fopen, which could block on a named pipe.
    if (!S_ISREG(st.st_mode)) { reason = "not a plain file"; return Read::Unreadable; }
    // The limit is inclusive: with maxBytes 10, a file of 10 bytes is read and one of 11 is
    // refused.
    if (uint64_t(st.st_size) > maxBytes) {
        reason = "larger than " + std::to_string(maxBytes) + " bytes";
        return Read::Unreadable;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) { reason = errnoText(errno); return Read::Unreadable; }
    std::string data;
    char buf[65536];
    size_t n;
    bool tooBig = false;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (data.size() + n > maxBytes) { tooBig = true; break; }   // grew since the stat
        data.append(buf, n);
    }
    // errno is saved before fclose, which may change it.
    const int readError = std::ferror(f) ? errno : 0;
    std::fclose(f);
    if (tooBig) { reason = "larger than " + std::to_string(maxBytes) + " bytes"; return Read::Unreadable; }
    if (readError) { reason = errnoText(readError); return Read::Unreadable; }
    // `out` changes only here, so every failure leaves the caller's string as it was.
    out.swap(data);
    return Read::Ok;
}

// The order carries the guarantee: the data is synced before the rename, otherwise a power loss
// could leave the new name on incomplete content. Any failure up to the rename removes the
// temporary file and leaves the target untouched.
bool Files::writeAtomic(const std::string& path, const std::string& data, std::string* reason)
{
    auto fail = [&](const std::string& why) {
        if (reason) *reason = why;
        return false;
    };
    if (path.empty() || path.back() == '/') return fail("no file name");
    const size_t slash = path.rfind('/');
    // "save/a.dat" gives "save", "a.dat" gives "." and "/a.dat" gives "/".
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    // The temporary file sits beside the target, so the rename never crosses file systems.
    std::string tmp = path + TEMP_SUFFIX + std::string(TEMP_RANDOM, 'X');
    // mkstemp replaces the X's inside tmp itself, so the rename and unlink below use the real
    // name.
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return fail("cannot create a temporary file: " + errnoText(errno));
    ::fchmod(fd, 0644);   // mkstemp makes it private; save files are ordinary files
    std::string why;
    if (!writeFully(fd, data)) why = "write: " + errnoText(errno);
    else if (::fsync(fd) != 0) why = "fsync: " + errnoText(errno);
    // close runs even after a failed write, to free the descriptor, but does not replace the first
    // error.
    if (::close(fd) != 0 && why.empty()) why = "close: " + errnoText(errno);
    if (why.empty() && ::rename(tmp.c_str(), path.c_str()) != 0) why = "rename: " + errnoText(errno);
    if (!why.empty()) {
        ::unlink(tmp.c_str());
        return fail(why);
    }
    // Make the rename itself durable.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

int Files::removeStaleTemporaries(const std::string& path)
{
    const fs::path target(path);
    const std::string prefix = target.filename().string() + TEMP_SUFFIX;
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(target.parent_path().empty() ? "." : target.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "a.dat" the prefix "a.dat.tmp" has 9 characters, so only names of exactly 15 match.
        if (name.size() != prefix.size() + TEMP_RANDOM || name.compare(0, prefix.size(), prefix) != 0) continue;
        // A separate error code, so one file that cannot be removed does not end the loop, which
        // stops on ec.
        std::error_code rec;
        if (it->is_regular_file(rec) && fs::remove(it->path(), rec)) ++removed;
    }
    return removed;
}

bool Files::keepAside(const std::string& path, std::string& aside)
{
    for (int n = 1; n <= 99; ++n) {
        const std::string name = path + ".bad" + (n == 1 ? "" : std::to_string(n));
        struct stat st{};
        // lstat, so that even a dangling symbolic link counts as a taken name and is not replaced
        // by the rename.
        if (::lstat(name.c_str(), &st) == 0) continue;   // an older one is kept too
        if (::rename(path.c_str(), name.c_str()) == 0) {
            aside = name;
            return true;
        }
        aside = "cannot rename it to " + name + ": " + errnoText(errno);
        return false;
    }
    aside = "99 earlier copies are already kept aside";
    return false;
}

// Repeated calls with the same bytes settle on one copy. If ".bad" holds other bytes and ".bad2"
// is free, the first call writes ".bad2" and the next finds it there.
bool Files::keepCopyAside(const std::string& path, const std::string& bytes, std::string& aside)
{
    for (int n = 1; n <= 99; ++n) {
        const std::string name = path + ".bad" + (n == 1 ? "" : std::to_string(n));
        struct stat st{};
        if (::lstat(name.c_str(), &st) == 0) {
            std::string kept;
            // The size is compared first, so files of another length are not read.
            if (S_ISREG(st.st_mode) && size_t(st.st_size) == bytes.size() && readFile(name, kept) && kept == bytes) {
                aside = name;
                return true;
            }
            continue;
        }
        std::string why;
        if (writeAtomic(name, bytes, &why)) {
            aside = name;
            return true;
        }
        aside = "cannot write " + name + ": " + why;
        return false;
    }
    aside = "99 earlier copies are already kept aside";
    return false;
}

int Files::removeStaleTemporariesIn(const std::string& dir)
{
    std::error_code ec;
    int removed = 0;
    const fs::path root(dir.empty() ? "." : dir);
    for (fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end; !ec && it != end;
         it.increment(ec)) {
        // Entries of `dir` itself have depth 0, so its folders are entered, but folders found
        // inside those are not.
        if (it.depth() >= 1) it.disable_recursion_pending();   // our files lie at most one folder down
        const std::string name = it->path().filename().string();
        const size_t at = name.rfind(TEMP_SUFFIX);
        // The last ".tmp" counts, and something must precede it: "a.dat.tmpAb12Cd" fits,
        // ".tmpAb12Cd" does not.
        if (at == std::string::npos || at == 0 || name.size() != at + std::strlen(TEMP_SUFFIX) + TEMP_RANDOM) continue;
        // Length alone is not enough: "save.tmp-notes" also has six characters after the suffix,
        // but its '-' keeps it from being deleted.
        const bool random = std::all_of(name.begin() + long(name.size() - TEMP_RANDOM), name.end(),
                                        [](unsigned char c) { return std::isalnum(c) != 0; });
        std::error_code rec;
        if (random && it->is_regular_file(rec) && fs::remove(it->path(), rec)) ++removed;
    }
    return removed;
}

Files::Lock Files::lockWritablePath(std::string& reason)
{
    // Opening and locking the file a second time would conflict with our own lock and look like
    // another game's.
    if (lockFd_ >= 0) return Lock::Held;
    if (writable_.empty()) { reason = "no writable directory"; return Lock::Unusable; }
    // Say what is wrong with the directory itself before blaming another game.
    const std::string dir = writable_.size() > 1 ? writable_.substr(0, writable_.size() - 1) : writable_;
    struct stat st{};
    if (::stat(dir.c_str(), &st) != 0) {
        reason = errno == ENOTDIR ? "a part of the path is a file, not a directory" : "it cannot be made: " + errnoText(errno);
        return Lock::Unusable;
    }
    if (!S_ISDIR(st.st_mode)) { reason = "it is a file, not a directory"; return Lock::Unusable; }
    const std::string path = writable_ + LOCK_FILE;
    // The file's presence means nothing; only the flock on it counts. O_CLOEXEC matters because
    // the lock lives as long as any copy of this descriptor, and a program started from here would
    // otherwise inherit one.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int e = errno;
        reason = e == EACCES || e == EPERM || e == EROFS ? "it is read-only (" + errnoText(e) + ")"
                                                         : "cannot open " + path + ": " + errnoText(e);
        return Lock::Unusable;
    }
    // LOCK_NB answers at once instead of waiting for the other process to finish.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) { reason = "another running game holds " + path; return Lock::InUse; }
        reason = "cannot lock " + path + ": " + errnoText(e);
        return Lock::Unusable;
    }
    // The lock file may already be there in a directory we cannot write: try.
    std::string probe = writable_ + ".probe" + TEMP_SUFFIX + std::string(TEMP_RANDOM, 'X');
    // The probe's name fits the temporary pattern, so if the process dies before the unlink, the
    // next successful lock clears it away.
    const int pfd = ::mkstemp(probe.data());
    if (pfd < 0) {
        const int e = errno;
        ::close(fd);
        reason = e == EACCES || e == EPERM || e == EROFS ? "it is read-only (" + errnoText(e) + ")"
                                                         : "cannot write in it: " + errnoText(e);
        return Lock::Unusable;
    }
    ::close(pfd);
    ::unlink(probe.c_str());
    // Set only after the probe succeeded, so holdsLock() also means the directory accepted a new
    // file. The earlier exits close fd, which gives the lock back.
    lockFd_ = fd;
    // Held now, so no other game writes here: a temporary file left beside any
    // file written atomically (the save, the settings, the host's copies) is
    // from a write that did not live to finish.
    if (const int removed = removeStaleTemporariesIn(writable_))
        log("removed %d temporary file%s left by an unfinished write", removed, removed == 1 ? "" : "s");
    return Lock::Held;
}

void Files::unlockWritablePath()
{
    // Harmless without a lock, which lets setWritablePath call it on any change. The lock file
    // itself stays on disk.
    if (lockFd_ < 0) return;
    ::close(lockFd_);   // closing drops the lock
    lockFd_ = -1;
}

void Files::noteMissing(const std::string& name)
{
    if (name.empty()) return;
    if (std::find(missing_.begin(), missing_.end(), name) != missing_.end()) return;
    missing_.push_back(name);
}

} // namespace eng
