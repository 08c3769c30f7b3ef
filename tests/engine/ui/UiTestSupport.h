// Shared test helpers for the UI tests: fixture paths, a log capture and a renderer that records draws.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Resources.h"
#include "engine/input/InputDispatcher.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NullRenderer.h"

namespace uitest {

inline std::string fixtures() {
    return std::string(FIGHTGAME_SOURCE_DIR) + "/tests/engine/ui/fixtures";
}

using LogCapture = testsupport::LogCapture;

// Renderer that only records what it is asked to draw.
class RecordingRenderer : public testsupport::NullRenderer {
public:
    struct Quad {
        eng::Texture* texture;
        eng::Rect src;
        eng::AffineTransform toWorld;
        eng::Size size;
        eng::DrawState state;
    };
    void beginFrame(eng::Color4B) override { quads.clear(), rects.clear(); }
    void drawTexture(eng::Texture* t, const eng::Rect& src, const eng::AffineTransform& toWorld,
                     eng::Size size, const eng::DrawState& state) override {
        quads.push_back({t, src, toWorld, size, state});
    }
    void drawSolidRect(const eng::Rect& world, eng::Color4B color) override {
        rects.push_back({world, color});
    }

    std::vector<Quad> quads;
    std::vector<std::pair<eng::Rect, eng::Color4B>> rects;
};

// A running scene with the fixture folder as resource root; everything is released after each test.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Resources::instance().setRoot(fixtures());
        eng::TextureCache::instance().clear();
        liveNodes_ = eng::Node::liveNodeCount();
        scene = eng::Scene::create();
        scene->retain();
        scene->onEnter();
    }
    void TearDown() override {
        scene->onExit();
        scene->cleanup();
        scene->release();
        eng::AutoreleasePool::instance().drain();
        eng::InputDispatcher::instance().removeAllListeners();
        EXPECT_EQ(eng::Node::liveNodeCount(), liveNodes_) << "nodes leaked by the test";
    }

    eng::Scene* scene = nullptr;

private:
    int liveNodes_ = 0;
};

}  // namespace uitest
