#pragma once
// What /proc says of another process: its CPU time and its resident memory.
// Read by the load generator (--watch) and by the match bench.
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace procfig {

// User plus system time in seconds; 0 when the process is gone.
inline double cpuSeconds(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');   // the name may hold spaces and brackets
    if (close == std::string::npos) return 0;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// VmRSS in kB; 0 when the process is gone.
inline long residentKb(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long v = 0;
    while (in >> key) {
        if (key == "VmRSS:") { in >> v; return v; }
        in.ignore(1 << 16, '\n');
    }
    return 0;
}

} // namespace procfig
