// Opaque pictures (decoded without alpha, like the JPEG stages) are copied without blending when drawn
// straight at full opacity; every way of drawing them must give exactly the pixels blending gives.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/base/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureLoader.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/SdlTextureData.h"

namespace {

// Draws the same picture twice into an offscreen renderer, from a texture marked opaque and from a
// copy that has an alpha channel, and counts the pixels whose colours differ. SetUp makes both
// textures and the renderer, frame() draws one of them and reads the result back, and the
// parameterised test compares the two results. Each Way sets the opacity, the turn and the
// horizontal scale.
struct Way {
    const char* name;
    uint8_t opacity;
    float degrees;
    float scaleX;
};

// gtest finds this by argument lookup and prints the name in its messages instead of the raw bytes
// of the struct.
void PrintTo(const Way& value, std::ostream* out) {
    *out << value.name;
}

// The cast is unchecked, so the texture's data must have come from the SDL renderer's side.
eng::SdlTextureData* dataOf(eng::Texture* texture) {
    return static_cast<eng::SdlTextureData*>(texture->data());
}

class OpaqueCopyTest : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override {
        eng::Resources::instance().setRoot(FIGHTGAME_RESOURCES_DIR);
        stage = eng::TextureCache::instance().load("1.jpg");
        ASSERT_NE(stage, nullptr) << "the generated stage 1.jpg is missing";
        // The same pixels with an alpha channel: always blended.
        auto pixels = eng::Image::load(eng::Resources::instance().fullPath("1.jpg"));
        ASSERT_TRUE(pixels.has_value());
        blendedCopy = eng::createTextureFromImage(*pixels, "opaque-test/stage-with-alpha");
        ASSERT_NE(blendedCopy, nullptr);
        // Held until TearDown. Taken before the next assertion, so the release there has its match
        // even if that assertion fails.
        blendedCopy->retain();
        ASSERT_FALSE(dataOf(blendedCopy)->isOpaque()) << "a picture made with alpha must not count as opaque";
        renderer = eng::SdlRenderer::createOffscreen(800, 480);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        renderer.reset();
        // TearDown runs even when an assertion stops SetUp early, so the copy may still be null.
        if (blendedCopy) blendedCopy->release();
    }

    // The left 400 x 300 pixels of `picture` drawn the given way over red.
    eng::Image frame(eng::Texture* picture, const Way& way) {
        const float r = way.degrees * 3.14159265f / 180.0f;
        const float c = std::cos(r), s = std::sin(r);
        // Scale, then turn, then move to (200, 100). Mirrored gives {-1, 0, 0, 1, 200, 100}: x
        // from 0 to 400 lands on 200 down to -200, and what falls left of the frame is cut off.
        const eng::AffineTransform m{c * way.scaleX, s * way.scaleX, -s, c, 200, 100};
        renderer->beginFrame(eng::Color4B{255, 0, 0, 255});
        renderer->drawTexture(picture, eng::Rect(0, 0, 400, 300), m, eng::Size(400, 300),
                              eng::DrawState{way.opacity, eng::Color3B{255, 255, 255}});
        renderer->endFrame();
        eng::Image out;
        // EXPECT, because gtest's ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(renderer->readFrame(out));
        return out;
    }

    eng::Texture* stage = nullptr;
    eng::Texture* blendedCopy = nullptr;
    std::unique_ptr<eng::SdlRenderer> renderer;
};

TEST_P(OpaqueCopyTest, GivesThePixelsOfBlending) {
    const Way way = GetParam();
    // Without this, both pictures might be blended and the comparison would pass without trying
    // the copy.
    ASSERT_TRUE(dataOf(stage)->isOpaque()) << "a JPEG picture should be known as opaque";
    const eng::Image fast = frame(stage, way);
    const eng::Image blended = frame(blendedCopy, way);
    int differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 800; ++x) {
            const eng::Color4B a = fast.pixel(x, y), b = blended.pixel(x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
        }
    EXPECT_EQ(differing, 0) << way.name << ": " << differing << " pixels differ from the blended drawing";
}

// Each later way departs from "straight" in a single value: opacity 128, 30 degrees or scale -1.
INSTANTIATE_TEST_SUITE_P(Ways, OpaqueCopyTest,
                         ::testing::Values(Way{"straight", 255, 0, 1}, Way{"faded", 128, 0, 1},
                                           Way{"rotated", 255, 30, 1}, Way{"mirrored", 255, 0, -1}),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             return std::string(info.param.name);
                         });

TEST(OpaquePicture, OnlyPicturesWithoutAlphaAreOpaque) {
    eng::Resources::instance().setRoot(FIGHTGAME_RESOURCES_DIR);
    eng::Texture* withAlpha = eng::TextureCache::instance().load("ready.png");
    ASSERT_NE(withAlpha, nullptr) << "the generated ready.png is missing";
    EXPECT_FALSE(dataOf(withAlpha)->isOpaque()) << "ready.png has transparent pixels and must be blended";
}

}  // namespace
