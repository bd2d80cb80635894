#pragma once
// Shared set-up for the media tests: a headless display on the game's
// renderer, a temporary resource root with tiny pictures made at run time,
// and helpers to draw a scene and read its pixels in design coordinates.
#include "engine/Engine.h"
#include "engine/Renderer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

namespace media_test {

struct Px {
    int r, g, b, a;
};
constexpr Px kBlack{0, 0, 0, 255};
constexpr Px kRed{255, 0, 0, 255};
constexpr Px kGreen{0, 255, 0, 255};
constexpr Px kBlue{0, 0, 255, 255};
constexpr Px kWhite{255, 255, 255, 255};

// Fills a w x h picture from a function of (x, y) (pixels, top row first) and
// writes it as PNG into dir.
std::string writePng(const std::filesystem::path& dir, const std::string& name, int w, int h,
                     const std::function<eng::Color4B(int, int)>& colour);

class MediaTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a fresh scene (made before the nodes it will hold: replacing the
    // running scene drains the autorelease pool).
    eng::Scene* newScene();
    // Runs a fresh scene holding just `root`.
    void show(eng::Node* root);
    // Draws the running scene and reads its pixels back.
    void draw();
    // Colour at design point (x, y), origin bottom-left.
    Px at(float x, float y) const;

    static std::filesystem::path dir_;
    eng::Scene* scene_ = nullptr;
    std::vector<uint8_t> rgba_;
    int w_ = 0, h_ = 0;
};

// Colours within a small tolerance (filtering and rounding of the blend).
::testing::AssertionResult near(const Px& got, const Px& want, int tol = 3);

} // namespace media_test
