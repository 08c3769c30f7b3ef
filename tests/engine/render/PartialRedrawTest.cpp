// Redrawing only where a frame changed: the areas found between two recorded frames, and the redraw
// check that compares a frame drawn in part with the whole frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Redraw.h"
#include "engine/director/Director.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/TextureLoader.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/SdlTextureData.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace eng {
namespace {

constexpr Color4B kGrey{90, 90, 90, 255};

// A frame like a fight's: a backdrop over the whole output, then small pictures at `spots`.
void frame(DrawList& list, Texture* picture, const std::vector<Vec2>& spots, Color4B backdrop = kGrey) {
    list.clear();
    list.addSolidRect(Rect(0, 0, 800, 480), backdrop);
    for (Vec2 at : spots)
        list.addTexture(picture, Rect(0, 0, 20, 10), AffineTransform::translation(at.x, at.y), Size(20, 10),
                        DrawState{});
}

bool inside(const PixelArea& inner, const std::vector<PixelArea>& areas) {
    for (const PixelArea& a : areas)
        if (inner.x >= a.x && inner.y >= a.y && inner.x + inner.w <= a.x + a.w &&
            inner.y + inner.h <= a.y + a.h)
            return true;
    return false;
}

TEST(DrawList, ChangedAreasHoldEveryChangedCallAndFallBackToTheWholeOutput) {
    Texture* picture = createTextureFromImage(Image(20, 10, Color4B{200, 30, 30, 255}), "box");
    picture->retain();
    const PixelMapping mapping;  // 800 x 480, one pixel per design point
    // A 20 x 10 picture at (x, 100): pixels x..x+20, rows 370..380, with a pixel more around.
    auto spot = [](int x) { return PixelArea{x - 1, 369, 22, 12}; };
    std::vector<Vec2> many;
    for (int i = 0; i < 12; ++i) many.push_back(Vec2(float(30 + 60 * i), 100));
    std::vector<Vec2> manyMoved = many;
    for (Vec2& at : manyMoved) at.y += 2;
    struct Case {
        std::string name;
        std::function<void(DrawList&, DrawList&)> make;  // before, after
        bool inPart;
        std::vector<PixelArea> exact;   // the areas, when they are known exactly
        std::vector<PixelArea> within;  // pixel rectangles that must be inside the areas
    };
    const std::vector<Case> cases = {
        {"the same frame",
         [&](DrawList& a, DrawList& b) {
             frame(a, picture, {{100, 100}}), frame(b, picture, {{100, 100}});
         },
         true,
         {},
         {}},
        {"a picture moved",
         [&](DrawList& a, DrawList& b) {
             frame(a, picture, {{100, 100}, {500, 100}}), frame(b, picture, {{300, 100}, {500, 100}});
         },
         true,
         {spot(100), spot(300)},
         {}},
        {"a picture added at the end",
         [&](DrawList& a, DrawList& b) {
             frame(a, picture, {{100, 100}}), frame(b, picture, {{100, 100}, {600, 100}});
         },
         true,
         {spot(600)},
         {}},
        {"a picture taken away in the middle",
         [&](DrawList& a, DrawList& b) {
             frame(a, picture, {{100, 100}, {400, 100}, {700, 100}}),
                 frame(b, picture, {{100, 100}, {700, 100}});
         },
         true,
         {spot(400)},
         {}},
        {"a picture added in front and another moved at the end",
         [&](DrawList& a, DrawList& b) {
             frame(a, picture, {{100, 100}, {300, 100}, {500, 100}, {700, 100}});
             frame(b, picture, {{50, 100}, {100, 100}, {300, 100}, {500, 100}, {720, 100}});
         },
         true,
         {spot(50), PixelArea{699, 369, 42, 12}},
         {}},
        {"more changes than areas",
         [&](DrawList& a, DrawList& b) { frame(a, picture, many), frame(b, picture, manyMoved); },
         true,
         {},
         {spot(30), spot(690), PixelArea{29, 367, 22, 12}, PixelArea{689, 367, 22, 12}}},
        {"another clear colour",
         [&](DrawList& a, DrawList& b) {
             frame(a, picture, {}), frame(b, picture, {});
             b.setClearColor(Color4B{0, 0, 40, 255});
         },
         false,
         {},
         {}},
        {"the backdrop changed",
         [&](DrawList& a, DrawList& b) {
             frame(a, picture, {}), frame(b, picture, {}, Color4B{10, 10, 10, 255});
         },
         false,
         {},
         {}},
        {"a render target",
         [&](DrawList& a, DrawList& b) {
             frame(a, picture, {}), frame(b, picture, {});
             b.addPushTarget(picture);
             b.addPopTarget();
         },
         false,
         {},
         {}},
    };
    for (const Case& c : cases) {
        DrawList before, after;
        c.make(before, after);
        std::vector<PixelArea> areas;
        ASSERT_EQ(after.changedAreas(before, mapping, DrawList::kMostChangedAreas, areas), c.inPart)
            << c.name;
        if (!c.inPart) continue;
        EXPECT_LE(int(areas.size()), DrawList::kMostChangedAreas) << c.name;
        if (!c.exact.empty() || c.within.empty()) {
            EXPECT_EQ(areas, c.exact) << c.name;
        }
        for (const PixelArea& w : c.within)
            EXPECT_TRUE(inside(w, areas)) << c.name << ": " << w.x << "," << w.y;
    }
    picture->release();
}

// The check catches what the areas miss: a picture whose pixels change in place draws the same calls,
// so a window redrawing in part would keep the old picture on screen.
TEST(RedrawCheck, CatchesAFrameDrawnInPartThatDiffersFromTheWholeFrame) {
    Director& director = Director::instance();
    director.end();
    director.startFrameLoop();
    director.setRedrawCheck(true);
    Texture* picture = createTextureFromImage(Image(40, 30, Color4B{200, 30, 30, 255}), "box");
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithTexture(picture);
    sprite->setPosition(200, 200);
    scene->addChild(sprite);
    director.runScene(scene);
    director.stepFrame();
    const uint64_t misses = director.redrawCheckMisses();

    sprite->setPosition(260, 120);  // drawn in part: the old and the new place
    director.stepFrame();
    Redraw::request();  // drawn again, nothing changed
    director.stepFrame();
    EXPECT_EQ(director.redrawCheckMisses(), misses) << "a moved picture and a same frame are no miss";

    SDL_Surface* blue = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(blue, nullptr);
    SDL_FillRect(blue, nullptr, SDL_MapRGBA(blue->format, 20, 40, 220, 255));
    picture->setData(std::make_unique<SdlTextureData>(blue));
    Redraw::request();
    director.stepFrame();
    EXPECT_EQ(director.redrawCheckMisses(), misses + 1);

    director.setRedrawCheck(false);
    director.end();
}

// A GPU window (SDL's offscreen video driver with Mesa's EGL) draws a fight-like run of frames in part:
// under the redraw check it compares each frame drawn in part on its own output with the same frame drawn
// whole there. Stage scrolls (by one step, at the stage's edge, by half a pixel), a hero turning and
// moving, the frame after a scroll and an unchanged frame all show the whole frames' pixels; a picture
// whose pixels change in place (the same calls) is caught.
TEST(RedrawCheck, AGpuWindowDrawnInPartShowsTheWholeFrames) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no offscreen video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("partial", 0, 0, 800, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // A stage one and a half screens wide whose every column differs, a see-through hero, a HUD plate.
    Image stagePixels(1200, 480, kGrey);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 1200; ++x)
            stagePixels.setPixel(x, y, Color4B{uint8_t(x * 7), uint8_t(y * 3 + x), uint8_t(x / 5 + y), 255});
    Image heroPixels(40, 60, Color4B{220, 200, 40, 200});
    heroPixels.fillRect(12, 10, 16, 20, Color4B{30, 60, 200, 255});
    Texture* stage = createTextureFromImage(stagePixels, "stage");
    Texture* hero = createTextureFromImage(heroPixels, "hero");
    Texture* plate = createTextureFromImage(Image(120, 30, Color4B{250, 250, 250, 120}), "plate");
    for (Texture* t : {stage, hero, plate}) t->retain();
    struct Frame {
        float stageX, heroX, heroAngle;
    };
    const std::vector<Frame> frames = {
        {-200, 300, 0},      // drawn whole: nothing on screen yet
        {-200, 310, 10},     // the hero moves
        {-200, 310, 10},     // nothing changed
        {-200, 318, 14},     // the hero moves
        {-203, 321, 20},     // the stage scrolls by one step with the hero walking
        {-206, 324, 20},     // and again
        {-206, 328, 35},     // the frame after the scroll
        {-206, 331, 40},     // and the next
        {-400, 334, 35},     // the stage at its edge
        {-400, 337, 0},      // the hero walks on at the edge
        {-400, 340, 5},      // and on
        {-400.5f, 343, 5},   // the stage half a pixel off (smooth sampling)
        {-400.5f, 346, 10},  // the hero moves over it
        {-400.5f, 349, 15},  // and on
    };
    auto draw = [&](SdlRenderer& renderer, const Frame& f) {
        renderer.beginFrame(Color4B{0, 0, 0, 255});
        renderer.drawTexture(stage, Rect(0, 0, 1200, 480), AffineTransform::translation(f.stageX, 0),
                             Size(1200, 480), DrawState{});
        const float turn = f.heroAngle * 3.14159265f / 180;
        const AffineTransform body{std::cos(turn), std::sin(turn), -std::sin(turn),
                                   std::cos(turn), f.heroX,        100};
        renderer.drawTexture(hero, Rect(0, 0, 40, 60), body, Size(40, 60), DrawState{});
        renderer.drawTexture(plate, Rect(0, 0, 120, 30), AffineTransform::translation(20, 430), Size(120, 30),
                             DrawState{});
        renderer.endFrame();
    };
    {
        auto renderer = SdlRenderer::createForWindow(window, false);
        ASSERT_TRUE(renderer);
        if (!renderer->isPartialRedraw()) {
            const std::string name = renderer->backendName();
            renderer.reset();
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            GTEST_SKIP() << "the window draws in software (" << name << "): whole frames only";
        }
        RecordProperty("renderer", renderer->backendName());
        renderer->setRedrawCheck(true);
        for (const Frame& f : frames) draw(*renderer, f);
        EXPECT_EQ(renderer->redrawCheckMisses(), 0u);
        EXPECT_GE(renderer->partialFrames(), 5u) << "the frames that changed little should be drawn in part";

        SDL_Surface* blue = SDL_CreateRGBSurfaceWithFormat(0, 40, 60, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(blue, nullptr);
        SDL_FillRect(blue, nullptr, SDL_MapRGBA(blue->format, 20, 40, 220, 255));
        hero->setData(std::make_unique<SdlTextureData>(blue));
        draw(*renderer, frames.back());
        EXPECT_EQ(renderer->redrawCheckMisses(), 1u) << "the hero's new pixels are not in the drawn areas";
    }
    for (Texture* t : {stage, hero, plate}) t->release();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
}

}  // namespace
}  // namespace eng
