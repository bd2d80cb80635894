#pragma once
// Test pictures made at run time, so tests need no committed binaries.
#include "engine/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// A w x h PNG at `path` coloured by a function of (x, y), top row first.
// False when the file cannot be written.
bool writePng(const std::string& path, int w, int h, const std::function<eng::Color4B(int, int)>& colour);

// A picture file read back as RGBA bytes, top row first.
struct Rgba {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    // The pixel at (x, y), y counted from the top row.
    eng::Color4B at(int x, int y) const
    {
        const uint8_t* p = pixels.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};
// False (and `out` empty) when the file cannot be read as a picture.
bool readPng(const std::string& path, Rgba& out);

} // namespace testsupport
