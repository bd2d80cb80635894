#pragma once
// Test pictures made at run time, so tests need no committed binaries.
#include "engine/Math.h"

#include <functional>
#include <string>

namespace testsupport {

// A w x h PNG at `path` coloured by a function of (x, y), top row first.
// False when the file cannot be written.
bool writePng(const std::string& path, int w, int h, const std::function<eng::Color4B(int, int)>& colour);

} // namespace testsupport
