#pragma once
// A fresh PlayerInfo on an empty writable directory, a recording host, a
// fresh session and captured log lines. Also an independent reader of
// "info.dat" written from its byte layout.
#include "app/session/GameManager.h"
#include "bridge/Adapter.h"
#include "bridge/RecordingHost.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "services/PlayerInfo.h"
#include "support/Session.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

inline std::string readBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeBytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Little-endian 64-bit fields, as the target machines store them.
inline std::string le64(int64_t v)
{
    std::string b(8, '\0');
    const uint64_t u = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) b[size_t(i)] = char((u >> (8 * i)) & 0xFF);
    return b;
}

inline int64_t readLe64(const std::string& b, size_t at)
{
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(b[at + size_t(i)]);
    return static_cast<int64_t>(u);
}

inline int64_t signedByteSum(const std::string& text)
{
    int64_t sum = 0;
    for (unsigned char c : text) sum += c >= 0x80 ? int64_t(c) - 256 : int64_t(c);
    return sum;
}

// Length, text, signed-byte sum.
inline std::string makeInfoDat(const std::string& text)
{
    return le64(int64_t(text.size())) + text + le64(signedByteSum(text));
}

struct InfoDat {
    bool sound = false;   // the layout holds: length in range, checksum right, nothing missing
    std::string text;
    Json::Value json;
};

inline InfoDat readInfoDat(const fs::path& p)
{
    InfoDat out;
    const std::string b = readBytes(p);
    if (b.size() < 16) return out;
    const int64_t n = readLe64(b, 0);
    if (n < 0 || uint64_t(n) + 16 > b.size()) return out;
    out.text = b.substr(8, size_t(n));
    out.sound = readLe64(b, 8 + size_t(n)) == signedByteSum(out.text) && b.size() == size_t(n) + 16;
    Json::CharReaderBuilder rb;
    std::string err;
    std::istringstream in(out.text);
    if (!Json::parseFromStream(rb, in, &out.json, &err)) out.sound = false;
    return out;
}

class SaveFixture : public ::testing::Test {
protected:
    fs::path dir;
    RecordingHost host;
    std::vector<std::string> logs;

    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("tess-save-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        eng::Files::get()->setWritablePath(dir.string() + "/");
        eng::Log::setSink([this](const std::string& line) { logs.push_back(line); });
        eng::Clock::fix(1767225600);   // 2026-01-01 00:00:00 UTC
        testsupport::resetSession(&host);
        eng::Director::get()->reset();
    }

    void TearDown() override
    {
        testsupport::resetSession();
        eng::Log::resetSink();
        eng::Clock::useSystem();
        fs::remove_all(dir);
    }

    PlayerInfo& player() { return *PlayerInfo::getInstance(); }
    fs::path infoDat() const { return dir / "info.dat"; }
    // The file once the writer has caught up.
    InfoDat saved()
    {
        player().flush();
        return readInfoDat(infoDat());
    }
    bool logged(const std::string& line) const { return std::find(logs.begin(), logs.end(), line) != logs.end(); }
    // A line that starts with `start` (the messages add the path and the reason).
    bool loggedStart(const std::string& start) const
    {
        return std::any_of(logs.begin(), logs.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    }
};
