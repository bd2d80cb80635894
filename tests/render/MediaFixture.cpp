/*
 * Keeps one headless display open for a whole suite and gives each test an empty director with the
 * search path set to a temporary directory. A test hands its nodes to newScene or show, calls draw
 * to render and copy the frame into rgba_, then checks points with at and near. Since at reads
 * that copy, it reflects the last draw and not later changes to the scene.
 */
#include "MediaFixture.h"

#include "support/Pictures.h"

#include <SDL_image.h>

#include <cstdlib>

namespace media_test {

std::filesystem::path MediaTest::dir_;

std::string writePng(const std::filesystem::path& dir, const std::string& name, int w, int h,
                     const std::function<eng::Color4B(int, int)>& colour) {
    const std::string path = (dir / name).string();
    testsupport::writePng(path, w, h, colour);
    return path;
}

void MediaTest::SetUpTestSuite() {
    eng::Log::setQuiet(true);
    // The process id keeps test programs running side by side out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() / ("tess-media-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    eng::DisplayOptions o;
    o.headless = true;
    ASSERT_TRUE(eng::Display::get()->open(o));
}

void MediaTest::TearDownTestSuite() {
    eng::Director::get()->reset();
    eng::AutoreleasePool::drain();
    eng::Display::get()->close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void MediaTest::SetUp() {
    eng::Files::get()->setSearchPaths({dir_.string() + "/"});
    eng::Files::get()->clearMissing();
}

void MediaTest::TearDown() {
    eng::Director::get()->reset();
    // Nodes go before textures: purgeUnused can only drop pictures that no sprite still holds.
    eng::AutoreleasePool::drain();
    eng::SpriteFrames::clear();
    eng::Texture::purgeUnused();
    scene_ = nullptr;
}

eng::Scene* MediaTest::newScene() {
    // A running scene would only be replaced at the next frame step.
    eng::Director::get()->reset();
    scene_ = eng::Scene::create();
    eng::Director::get()->runWithScene(scene_);
    return scene_;
}

void MediaTest::show(eng::Node* root) {
    // newScene drains the autorelease pool, which would free a root nothing else holds yet.
    eng::RefPtr<eng::Node> keep(root);
    newScene()->addChild(root);
}

void MediaTest::draw() {
    ASSERT_TRUE(eng::Display::get()->isOpen());
    eng::Display::get()->renderFrame();
    ASSERT_TRUE(eng::Display::get()->readPixels(rgba_, w_, h_));
    ASSERT_EQ(w_, 720);
    ASSERT_EQ(h_, 1280);
}

Px MediaTest::at(float x, float y) const {
    // Design y grows upwards and rows grow downwards, so y 0 is row 1279 and y 1275 is row 4.
    const int px = int(x), py = h_ - 1 - int(y);
    // The alpha of -1 makes a point off the canvas fail against an opaque colour.
    if (px < 0 || py < 0 || px >= w_ || py >= h_) return {-1, -1, -1, -1};
    const uint8_t* p = rgba_.data() + (size_t(py) * size_t(w_) + size_t(px)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult near(const Px& got, const Px& want, int tol) {
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol &&
        std::abs(got.a - want.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << "," << got.a
                                         << ") want (" << want.r << "," << want.g << "," << want.b << ","
                                         << want.a << ")";
}

} // namespace media_test
