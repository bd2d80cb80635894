// Writes or checks the stage maps.
//   tess_stagegen --out DIR     writes DIR/0001.dat ... DIR/0500.dat
//   tess_stagegen --check DIR   regenerates every map in memory and compares it,
//                               byte for byte, with DIR's; checks the design rules
//   tess_stagegen --rules DIR   only reads DIR's maps and checks the design rules
//                               (quick: no games are played)
#include "stage/MapFile.h"
#include "platform/desktop/autoplay/StageBot.h"
#include "tools/stages/StageDesign.h"

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// Binary mode keeps the bytes exact, since the callers compare them whole. False means the file
// could not be opened; an empty file returns true with an empty string.
bool readFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFile(const std::string& path, const std::string& data)
{
    // A failed open leaves the stream in its failed state, so the write does nothing and the
    // result is false as well.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
    return bool(out);
}

// Counts problems over the whole stage range and turns the count into the exit code. A missing or
// undecodable map counts once and skips the later checks, which need a decoded map.
int checkRules(const std::string& dir)
{
    int failures = 0;
    std::map<std::string, int> firstWith;   // map bytes -> the first stage with them
    for (int stage = 1; stage <= stagegen::STAGES; ++stage) {
        std::string bytes;
        MapData map;
        const std::string path = dir + MapFile::fileName(stage);
        if (!readFile(path, bytes)) {
            std::fprintf(stderr, "stage %d: %s is missing\n", stage, path.c_str());
            ++failures;
            continue;
        }
        const MapReadResult r = MapFile::read(bytes, map);
        // Encoding the decoded map again must give the file's own bytes, so a file that decodes
        // but is encoded differently fails too.
        if (!r.ok() || MapFile::write(map) != bytes) {
            std::fprintf(stderr, "stage %d: %s does not read back as written (%s)\n", stage, path.c_str(), r.describe().c_str());
            ++failures;
            continue;
        }
        for (const std::string& p : stagegen::checkStage(stage, map)) {
            std::fprintf(stderr, "stage %d: %s\n", stage, p.c_str());
            ++failures;
        }
        // emplace keeps the first entry, so if stages 7, 20 and 31 held the same bytes, 20 and 31
        // would both be reported against 7.
        if (auto [at, fresh] = firstWith.emplace(bytes, stage); !fresh) {
            std::fprintf(stderr, "stage %d: the same map as stage %d\n", stage, at->second);
            ++failures;
        }
    }
    if (failures > 0) {
        std::fprintf(stderr, "%d problems\n", failures);
        return 1;
    }
    std::printf("%s keeps the design rules\n", dir.c_str());
    return 0;
}

int usage()
{
    // Exit code 2 tells a wrong command line apart from 1, which means problems were found.
    std::fprintf(stderr, "usage: tess_stagegen --out DIR | --check DIR | --rules DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) return usage();
    const std::string mode = argv[1];
    std::string dir = argv[2];
    // File names are appended directly, so "maps" becomes "maps/". An empty argument stays empty
    // and gives relative paths; adding the slash would point at the root.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    // Returns before any map is designed, which is what keeps this mode quick.
    if (mode == "--rules") return checkRules(dir);
    if (mode != "--out" && mode != "--check") return usage();

    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1, and 16
    // becomes 6.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
    // The whole set is designed before the loop because a stage's variant depends on the maps of
    // earlier stages.
    const std::vector<MapData> maps =
        stagegen::designStages([](int stage, int variant) { return stagegen::designStage(stage, variant); }, int(threads));

    int failures = 0, side6 = 0;
    // Indexed by the missionType value itself, so nine slots reach index 8; the summary prints
    // slots 1, 2, 4 and 8.
    int missions[9] = {};
    for (int stage = 1; stage <= stagegen::STAGES; ++stage) {
        const MapData& map = maps[size_t(stage)];
        const std::string bytes = MapFile::write(map);
        const std::string path = dir + MapFile::fileName(stage);
        for (const std::string& p : stagegen::checkStage(stage, map)) {
            std::fprintf(stderr, "stage %d: %s\n", stage, p.c_str());
            ++failures;
        }
        MapData back;
        if (!MapFile::read(bytes, back).ok() || !(back == map)) {
            std::fprintf(stderr, "stage %d: the map does not read back as written\n", stage);
            ++failures;
        }
        // A failed write ends the run at once, leaving the files already written, whereas a broken
        // design rule is only counted and its map is still written.
        if (mode == "--out") {
            if (!writeFile(path, bytes)) {
                std::fprintf(stderr, "stage %d: cannot write %s\n", stage, path.c_str());
                return 1;
            }
        } else {
            std::string old;
            if (!readFile(path, old)) {
                std::fprintf(stderr, "stage %d: %s is missing\n", stage, path.c_str());
                ++failures;
            } else if (old != bytes) {
                std::fprintf(stderr, "stage %d: %s differs from what the generator makes\n", stage, path.c_str());
                ++failures;
            }
        }
        side6 += map.boardLine == 6;
        if (map.missionType > 0 && map.missionType <= 8) ++missions[map.missionType];
    }
    std::printf("%d stages: %d score, %d life, %d ice, %d colour; %d on side 6\n", stagegen::STAGES, missions[1],
                missions[2], missions[4], missions[8], side6);
    // With --out the maps are on disk by now even when problems were counted; only the exit code
    // and messages tell.
    if (failures > 0) {
        std::fprintf(stderr, "%d problems\n", failures);
        return 1;
    }
    std::printf(mode == "--out" ? "written to %s\n" : "%s matches the generator\n", dir.c_str());
    return 0;
}
