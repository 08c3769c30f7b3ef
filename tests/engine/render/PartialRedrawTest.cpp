// Redrawing only where a frame changed: the areas found between two recorded frames, and the redraw
// check that compares a frame drawn in part with the whole frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Redraw.h"
#include "engine/director/Director.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/TextureLoader.h"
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

}  // namespace
}  // namespace eng
