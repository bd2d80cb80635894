#pragma once
// Shared pieces of the skeleton tests: a temporary folder for hand-made
// skeleton, atlas and page files, and a log catcher.
#include "engine/Engine.h"
#include "engine/Skeleton.h"
#include "support/Headless.h"
#include "support/Pictures.h"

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

using testsupport::writePng;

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
