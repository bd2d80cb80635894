#pragma once
// Shared pieces of the skeleton tests: a temporary folder for hand-made
// skeleton, atlas and page files, and a log catcher.
#include "engine/Engine.h"
#include "engine/Skeleton.h"
#include "support/Headless.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace skeltest {

inline void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A w x h PNG coloured by a function of (x, y), pixels with the top row first.
inline void writePng(const std::string& path, int w, int h, const std::function<eng::Color4B(int, int)>& colour)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            const eng::Color4B c = colour(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

class SkeletonTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override
    {
        testsupport::HeadlessTest::SetUp();
        dir = testsupport::makeTempDir("tess-skel");
        eng::Log::setQuiet(true);
        eng::Log::setSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override
    {
        testsupport::HeadlessTest::TearDown();
        eng::Skeleton::purgeCache();
        eng::Texture::purgeUnused();
        eng::Log::resetSink();
        eng::Log::setQuiet(false);
        testsupport::removeTree(dir);
    }
    // A scene to play in (timers and updates run only in the running scene).
    eng::Scene* runScene()
    {
        eng::Scene* s = eng::Scene::create();
        eng::Director::get()->runWithScene(s);
        return s;
    }

    std::string dir;                  // ends with '/'
    std::vector<std::string> logged;
};

} // namespace skeltest
