// A still screen is not drawn again: which changes ask for a redraw, and the check that catches a change
// that forgot to.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Delay.h"
#include "engine/actions/MoveBy.h"
#include "engine/base/Redraw.h"
#include "engine/director/Director.h"
#include "engine/director/FadeTransition.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// A filled rectangle over its content size; `shade` is drawn but, like a careless custom node, changes
// without asking for a redraw.
class Box : public Node {
public:
    // The new box goes to the autorelease pool, so a caller that wants to keep it has to add it to
    // a parent or retain it.
    static Box* create() {
        auto* box = new Box();
        box->init();
        box->setContentSize(Size(40, 30));
        box->autorelease();
        return box;
    }
    // Only red comes from shade; green, blue and opacity come from the draw state. After
    // setColor(10, 20, 30) with shade 200 the box is drawn as (200, 20, 30), so the colour row
    // below is visible through green and blue alone.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override {
        renderer.drawSolidRect(nodeToWorld.applyToRect(Rect(Vec2(0, 0), getContentSize())),
                               Color4B{shade, state.color.g, state.color.b, state.opacity});
    }
    uint8_t shade = 200;
};

class RedrawTest : public ::testing::Test {
protected:
    // The Director is one instance shared by the tests, so it is ended first to drop what an
    // earlier test left running. The closing step uses up the first frame, and each test then
    // starts from a still screen.
    void SetUp() override {
        director().end();
        director().startFrameLoop();
        scene = Scene::create();
        box = Box::create();
        scene->addChild(box);
        director().runScene(scene);
        director().stepFrame();  // the first frame is always drawn
    }
    // Runs even after a failed ASSERT, so a test that stops halfway does not leave the check on
    // for the next one.
    void TearDown() override {
        director().setRedrawCheck(false);
        director().end();
    }
    static Director& director() { return Director::instance(); }
    // The cast to a reference throws std::bad_cast unless the Director runs with the headless
    // renderer, the one that counts frames.
    static uint64_t drawn() { return dynamic_cast<HeadlessRenderer&>(director().renderer()).framesDrawn(); }
    // Frames drawn over `frames` steps.
    static uint64_t drawnOver(int frames) {
        // The counter keeps running, so only the difference counts; frames drawn earlier do not
        // matter.
        const uint64_t before = drawn();
        for (int i = 0; i < frames; ++i) director().stepFrame();
        return drawn() - before;
    }
    Scene* scene = nullptr;
    Box* box = nullptr;
};

TEST_F(RedrawTest, EachChangeOfThePictureDrawsOneFrameAndAStillScreenNone) {
    ASSERT_EQ(drawnOver(10), 0u) << "a still screen must not be drawn again";
    struct Change {
        std::string name;
        std::function<void()> apply;
        uint64_t frames;  // frames drawn over the next five steps
    };
    // The rows run in order on one box and build on each other: the repeated position needs the
    // row before it, and the child must be added before it is reordered and removed. Rows that use
    // box stay above the scene change, which replaces the scene holding it. At 60 steps a second,
    // a move of 3 / 60 s changes the picture in three steps, while a delay of that length changes
    // nothing.
    const std::vector<Change> changes = {
        {"position", [this] { box->setPosition(10, 5); }, 1},
        {"the same position again", [this] { box->setPosition(10, 5); }, 0},
        {"scale", [this] { box->setScale(2); }, 1},
        {"rotation", [this] { box->setRotation(30); }, 1},
        {"anchor", [this] { box->setAnchorPoint(Vec2(0.5f, 0.5f)); }, 1},
        {"content size", [this] { box->setContentSize(Size(10, 10)); }, 1},
        {"opacity", [this] { box->setOpacity(100); }, 1},
        {"colour", [this] { box->setColor(Color3B(10, 20, 30)); }, 1},
        {"hidden", [this] { box->setVisible(false); }, 1},
        {"hidden again", [this] { box->setVisible(false); }, 0},
        {"shown", [this] { box->setVisible(true); }, 1},
        {"a child added", [this] { box->addChild(Box::create(), 0, "child"); }, 1},
        {"z order", [this] { box->getChildByName("child")->setLocalZOrder(-1); }, 1},
        {"a child removed", [this] { box->removeChildByTag(-1); }, 1},
        {"a move over three frames", [this] { box->runAction(MoveBy::create(3 / 60.f, Vec2(30, 0))); }, 3},
        {"a delay alone", [this] { box->runAction(Delay::create(3 / 60.f)); }, 0},
        {"a scene change",
         [] {
             Scene* next = Scene::create();
             next->addChild(Box::create());
             director().replaceScene(next);
         },
         1},
        {"a fade of four frames",
         [] { director().replaceScene(FadeTransition::create(4 / 60.f, Scene::create())); }, 5},
        {"an uncovered window", [] { Redraw::request(); }, 1},
    };
    for (const Change& change : changes) {
        change.apply();
        // Six steps leave one to spare after the longest row, the fade with five frames, so a
        // sixth, unwanted frame would still be counted.
        EXPECT_EQ(drawnOver(6), change.frames) << change.name << ": frames drawn over the next six";
    }
}

TEST_F(RedrawTest, WithoutDrawOnlyChangesEveryFrameIsDrawn) {
    director().setDrawOnlyChanges(false);
    EXPECT_EQ(drawnOver(5), 5u);
    // Switching back restores the mode the other tests rely on, and the zero below shows that the
    // switch leaves no redraw pending.
    director().setDrawOnlyChanges(true);
    EXPECT_EQ(drawnOver(5), 0u);
}

TEST_F(RedrawTest, TheCheckCatchesAPictureChangedWithoutARedraw) {
    director().setRedrawCheck(true);
    director().stepFrame();
    // Read after one step with the check on and used as a baseline, so the test does not depend on
    // the counter starting at zero.
    const uint64_t misses = director().redrawCheckMisses();
    EXPECT_EQ(drawnOver(3), 0u);
    EXPECT_EQ(director().redrawCheckMisses(), misses) << "a still screen is no miss";
    // Written straight to the field, past the setters that would ask for a redraw. Red drops from
    // 200 to 90, so the picture differs from the last one drawn.
    box->shade = 90;  // drawn, but nothing asked for a redraw
    EXPECT_EQ(drawnOver(1), 1u) << "the check draws the frame it caught";
    EXPECT_EQ(director().redrawCheckMisses(), misses + 1);
    // shade is still 90, but the caught frame already shows it, so the same change is not reported
    // twice.
    EXPECT_EQ(drawnOver(3), 0u) << "after the caught frame the screen is still again";
    EXPECT_EQ(director().redrawCheckMisses(), misses + 1);
}

}  // namespace
}  // namespace eng
