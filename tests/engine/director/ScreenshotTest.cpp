// A headless screenshot of a small scene, checked pixel by pixel: picture orientation, mirroring,
// rotation, opacity and a solid colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace eng {
namespace {

// Fills its content rectangle with its colour.
class SolidNode : public Node {
public:
    static SolidNode* create(Size size, Color3B color) {
        auto* node = new SolidNode();
        node->init();
        node->setContentSize(size);
        node->setColor(color);
        node->autorelease();
        return node;
    }
    // Colour and opacity are taken from the state handed in, not from the node's own getters.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override {
        const Size size = getContentSize();
        renderer.drawSolidRect(nodeToWorld.applyToRect(Rect(0, 0, size.width, size.height)),
                               Color4B(state.color, state.opacity));
    }
};

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};
constexpr Color4B kGrey{100, 100, 100, 255};

// Alpha is left out of the text, just as near() leaves it out of the comparison.
std::string describe(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The channels are promoted to int before the subtraction, so 90 - 100 gives -10 and a distance of
// 10 instead of wrapping round. Alpha is not compared.
bool near(Color4B a, Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST(Screenshot, HeadlessFrameMatchesTheScenePixelByPixel) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("runtime-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // 20 x 10 picture: red top-left, green top-right, blue bottom-left, white bottom-right.
    Image picture(20, 10);
    // Rows count from the top here, unlike the scene's y. Four different colours make a flip or a
    // turn show up as a wrong colour in some quadrant.
    picture.fillRect(0, 0, 10, 5, kRed);
    picture.fillRect(10, 0, 10, 5, kGreen);
    picture.fillRect(0, 5, 10, 5, kBlue);
    picture.fillRect(10, 5, 10, 5, kWhite);
    const std::string picturePath = (dir / "quadrants.png").string();
    ASSERT_TRUE(picture.savePng(picturePath));

    Director& director = Director::instance();
    director.end();
    Scene* scene = Scene::create();
    // Covers design y 0 to 240, which is rows 240 to 479 of the 480-row shot. Row 300 is therefore
    // grey and row 100 stays black. The z of -1 puts it behind the sprites, where the half
    // transparent one needs it to blend with.
    scene->addChild(SolidNode::create(Size(800, 240), Color3B{kGrey.r, kGrey.g, kGrey.b}), -1);
    // The centres are 200 apart and a scaled sprite is 40 wide, so the sprites never overlap.
    const Vec2 centres[4] = {{100, 100}, {300, 100}, {500, 100}, {700, 100}};
    for (int i = 0; i < 4; ++i) {
        Sprite* sprite = Sprite::create(picturePath);
        sprite->setPosition(centres[i]);
        sprite->setScale(2);
        scene->addChild(sprite);
        // Has to come after setScale(2), which sets both axes and would undo the negative x.
        if (i == 1) sprite->setScaleX(-2);    // mirrored
        if (i == 2) sprite->setOpacity(128);  // half transparent over the grey
        if (i == 3) sprite->setRotation(90);  // a quarter turn clockwise
    }
    director.runScene(scene);
    director.stepFrame();
    const std::string shotPath = (dir / "shot.png").string();
    ASSERT_TRUE(director.saveScreenshot(shotPath));
    director.end();

    auto shot = Image::load(shotPath);
    ASSERT_TRUE(shot.has_value());
    // The sample rows below are worked out as 480 - y, so they hold for this size only.
    ASSERT_EQ(shot->width(), 800);
    ASSERT_EQ(shot->height(), 480);

    // The expected blend of a colour at opacity 128 over the grey. For red, (255 * 128 + 100 *
    // 127) / 255 gives 177 and (0 + 100 * 127) / 255 gives 49, so the result is (177, 49, 49). The
    // division cuts off the fraction, and the tolerance of 3 leaves room for a renderer that
    // rounds differently.
    const auto half = [](Color4B c) {
        const auto mix = [](int a, int b) { return uint8_t((a * 128 + b * 127) / 255); };
        return Color4B{mix(c.r, kGrey.r), mix(c.g, kGrey.g), mix(c.b, kGrey.b), 255};
    };
    // Design (x, y) with y up; the sprite centre (cx, 100) is pixel row 380. Samples sit in the middle of
    // each 20 x 10 screen quadrant.
    struct Sample {
        const char* what;
        int x, y;
        Color4B expected;
        int tolerance;
    };
    // The plain sprite covers x 80 to 120 and rows 370 to 390, so its top-left quadrant has its
    // middle at (90, 375). The turned one is 20 wide and 40 high around (700, 380), with quadrants
    // of 10 x 20, which puts its top-right middle at (705, 370).
    const Sample samples[] = {
        {"plain top-left", 90, 375, kRed, 0},
        {"plain top-right", 110, 375, kGreen, 0},
        {"plain bottom-left", 90, 385, kBlue, 0},
        {"plain bottom-right", 110, 385, kWhite, 0},
        {"mirrored top-left", 290, 375, kGreen, 0},
        {"mirrored top-right", 310, 375, kRed, 0},
        {"mirrored bottom-left", 290, 385, kWhite, 0},
        {"mirrored bottom-right", 310, 385, kBlue, 0},
        {"half opacity red", 490, 375, half(kRed), 3},
        {"half opacity white", 510, 385, half(kWhite), 3},
        {"turned: red goes top-right", 705, 370, kRed, 0},
        {"turned: green bottom-right", 705, 390, kGreen, 0},
        {"turned: blue top-left", 695, 370, kBlue, 0},
        {"turned: white bottom-left", 695, 390, kWhite, 0},
        {"solid background", 400, 300, kGrey, 0},
        {"cleared to black above it", 400, 100, Color4B{0, 0, 0, 255}, 0},
    };
    for (const Sample& s : samples) {
        const Color4B got = shot->pixel(s.x, s.y);
        EXPECT_TRUE(near(got, s.expected, s.tolerance))
            << s.what << " at (" << s.x << "," << s.y << "): expected " << describe(s.expected) << ", got "
            << describe(got);
    }
    // Reached even when samples differ, because the loop uses EXPECT and not ASSERT.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
