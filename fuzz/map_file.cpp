// The stage map reader on any bytes: never reads outside the data, keeps only
// sound content on board cells, and what it accepts writes back to a file that
// reads the same. A broken file's log line is formed too (silenced).
#include "engine/Log.h"
#include "stage/MapFile.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    eng::Log::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy so that any read past the end is caught.
    std::vector<char> buf(data, data + size);
    MapData m;
    const MapReadResult r = MapFile::readStage(int(1 + size % 500), std::string_view(buf.data(), buf.size()), m);
    if (r.offset > size || r.records < 0 || r.records > m.boardSize() * m.boardSize()) std::abort();
    if (m.boardLine != 5 && m.boardLine != 6) std::abort();
    for (int a = 0; a < MapData::MAX_SIZE; ++a)
        for (int b = 0; b < MapData::MAX_SIZE; ++b) {
            const MapCell& c = m.cells[size_t(a)][size_t(b)];
            if (c.code == Cell::CELL_EMPTY) continue;
            if (!MapData::inHexagon(m.boardLine, a, b) || c.hits < 1) std::abort();
            if (!((c.code >= 0 && c.code <= 8) || c.code == Cell::CELL_HP)) std::abort();
        }
    if (r.ok()) {
        MapData again;
        if (!MapFile::read(MapFile::write(m), again).ok() || !(again == m)) std::abort();
    }
    return 0;
}
