#pragma once
// Shared set-up for tests that run game code headless: a fresh writable
// directory, the repo's resources, a fixed clock, a null audio device and a
// clean director. Step frames exactly as the headless shell does.
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// A new empty directory under the system temp dir, removed by the caller.
std::string makeTempDir(const std::string& prefix = "tess-test");
void removeTree(const std::string& dir);
// The source tree root (for resources and fixtures).
std::string sourceDir();
// Steps n frames of 1/60 s, advancing the fixed clock like the shell does.
void stepFrames(int n);

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string dataDir;
};

} // namespace testsupport
