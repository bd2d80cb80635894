// File service: writable directory, resource roots, whole-file reads, atomic writes.
#include "engine/Files.h"

#include "engine/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace eng {

namespace {
std::string withSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isFile(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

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
    writable_ = withSlash(dir);
    if (writable_.empty()) return;
    std::error_code ec;
    fs::create_directories(writable_, ec);
    if (ec) log("cannot create the data directory %s: %s", writable_.c_str(), ec.message().c_str());
}

void Files::setSearchPaths(std::vector<std::string> roots)
{
    roots_.clear();
    for (auto& r : roots)
        if (!r.empty()) roots_.push_back(withSlash(std::move(r)));
}

std::string Files::fullPath(const std::string& name) const
{
    if (name.empty()) return "";
    if (name.front() == '/' || roots_.empty()) return isFile(name) ? name : "";
    for (const std::string& root : roots_) {
        std::string p = root + name;
        if (isFile(p)) return p;
    }
    return "";
}

bool Files::exists(const std::string& name) const { return !fullPath(name).empty(); }

bool Files::readAll(const std::string& name, std::string& out) const
{
    const std::string path = fullPath(name);
    return !path.empty() && readFile(path, out);
}

bool Files::readFile(const std::string& path, std::string& out)
{
    if (!isFile(path)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) return false;
    out.swap(data);
    return true;
}

bool Files::writeAtomic(const std::string& path, const std::string& data)
{
    if (path.empty() || path.back() == '/') return false;
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    // The temporary file sits beside the target, so the rename never crosses file systems.
    std::string tmp = path + ".tmpXXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    ::fchmod(fd, 0644);   // mkstemp makes it private; save files are ordinary files
    bool ok = writeFully(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void Files::noteMissing(const std::string& name)
{
    if (name.empty()) return;
    if (std::find(missing_.begin(), missing_.end(), name) != missing_.end()) return;
    missing_.push_back(name);
}

} // namespace eng
