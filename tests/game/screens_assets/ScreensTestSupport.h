// Shared helpers of the screen asset checks: the generated resource folder, a log capture, file reading.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Resources.h"
#include "engine/log/Log.h"
#include "engine/render/TextureCache.h"
#include "tests/support/LogCapture.h"

namespace screenstest {

inline std::string resources() {
    return FIGHTGAME_RESOURCES_DIR;
}
inline std::string fullPath(const std::string& relative) {
    return resources() + "/" + relative;
}

inline std::string readText(const std::string& relative) {
    std::ifstream in(fullPath(relative), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using LogCapture = testsupport::LogCapture;

// Points the engine at the generated resource folder.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Resources::instance().setRoot(resources());
        eng::TextureCache::instance().clear();
    }
};

}  // namespace screenstest
