// The touch controller through real touches: pad tracking, zone order, walking limits, jumps, slides,
// the buttons, the special and "fight". Every test runs on the fixture layout and on the generated one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ControllerTestWorld.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/app/DesktopControls.h"
#include "game/fight/ControllerScene.h"
#include "game/fight/ControlsLayout.h"
#include "game/fight/FightScene.h"
#include "game/fighters/Hero.h"
#include "game/screens/Vs.h"

using controller_test::kZoneNames;
using controller_test::LayoutSource;
using controller_test::PlayWorld;

namespace {

// Drives the touch controller with simulated fingers and checks the hero, the stage picture and
// the knob after counted frames. Pad builds a small scene around a PlayWorld, and its helpers turn
// zone and button names into points to touch; each fixture class starts one Pad before a test and
// stops it afterwards. Tests that need several clean runs call stop and start again, which
// replaces the scene pointers held by Pad. Many expected values are exact sums from these start
// positions, so they depend on how many frames have run since the touch.
constexpr float kStartX = 300;
constexpr float kStartY = -40;
constexpr float kBgStartX = -620;

// A host like the fight's: stage picture, hero and controller on one layer.
class Pad {
public:
    // Builds the scene from nothing on each call, so loops over cases can use stop and start to
    // return to the same hero position, state and stage offset. Returns false, with the scene
    // pointers untouched, when the layout source is not ready.
    bool start(LayoutSource source) {
        world.start(source);
        if (!world.ready()) return false;
        eng::Scene* scene = eng::Scene::create();
        host = eng::Layer::create();
        scene->addChild(host);
        bg = eng::Sprite::create("stage.png");
        host->addChild(bg);
        // With the anchor at the lower left corner, the picture's x is its left edge, which is
        // what the scroll limits in the walking test are measured against.
        bg->setAnchorPoint(eng::Vec2(0, 0));
        bg->setPosition(kBgStartX, 0);
        hero = Hero::myCreate(0);
        host->addChild(hero);
        hero->changeState(READY);
        hero->setPosition(kStartX, kStartY);
        controller = ControllerScene::create();
        host->addChild(controller);
        // The controller moves both the stage picture and the hero, so it needs both before the
        // first touch arrives.
        controller->setBg(bg);
        controller->setHero(hero);
        eng::Director::instance().runScene(scene);
        // One frame passes before any touch, so that tests count their frames from a scene that is
        // already running.
        world.frames(1);
        return true;
    }
    void stop() { world.stop(); }

    eng::Vec2 zone(const std::string& name) const { return PlayWorld::zonePoint(controller, name); }
    eng::Vec2 button(const std::string& name) const { return PlayWorld::widgetCentre(controller, name); }
    float heroWidth() const { return hero->getBoundingBox().size.width; }
    eng::Vec2 knob() const { return controller->yuan->getPosition(); }
    // Puts a finger on the button and leaves it there. The default finger 5 keeps clear of fingers
    // 1 to 3, which the tests use on the pad, so a zone can stay held during the press.
    void press(const std::string& name, int finger = 5) {
        world.down(finger, button(name));
        world.frames(1);
    }
    // Turns the hero to face left in place, as a walking step does.
    void faceLeft() {
        // The hero's x is its left edge when facing right and its right edge when mirrored. At x
        // 300 and width 100 the body spans 300 to 400; mirroring alone would put it at 200 to 300,
        // and moving x to 400 brings it back.
        hero->setScaleX(-1);
        hero->isFacingRight = false;
        hero->setPositionX(hero->getPositionX() + heroWidth());
    }
    // The zone that wins at a pad point, in the pad's order; -1 for none.
    int winningZone(eng::Vec2 local) const {
        // The order of this array is the rule being modelled: the first box containing the point
        // wins. It must match kZoneNames and kEffects, since the returned index is used for both.
        eng::Widget* zones[8] = {controller->upZone,     controller->downZone,    controller->rightZone,
                                 controller->leftZone,   controller->rightUpZone, controller->rightDownZone,
                                 controller->leftUpZone, controller->leftDownZone};
        for (int i = 0; i < 8; ++i)
            if (zones[i]->getBoundingBox().containsPoint(local)) return i;
        return -1;
    }
    // A screen point that is neither on the pad nor on any of the controller's buttons.
    eng::Vec2 emptyPoint() const {
        const char* buttons[] = {"fight", "ti", "zhongji", "qingji", "fangyu"};
        // The pad's box is in its parent's coordinates, so the parent's transform brings it to the
        // screen, where the candidate points are.
        const eng::Rect pad = controller->moveBg->getParent()->getNodeToWorldTransform().applyToRect(
            controller->moveBg->getBoundingBox());
        // Scans from the top row down in steps of 20 points and takes the first free one. A layout
        // without a free point fails the test instead of handing out a misleading position.
        for (float y = 470; y > 10; y -= 20)
            for (float x = 10; x < 790; x += 20) {
                const eng::Vec2 p(x, y);
                bool taken = pad.containsPoint(p);
                for (const char* name : buttons)
                    taken = taken || controller->rootWidget->findWidget(name)->hitTest(p);
                if (!taken) return p;
            }
        ADD_FAILURE() << "the layout leaves no free point on the screen";
        return {};
    }

    PlayWorld world;
    // These pointers belong to the latest start. A copy kept in a local variable refers to the
    // earlier scene once a test has stopped and started the pad again, so it must be read anew.
    eng::Layer* host = nullptr;
    eng::Sprite* bg = nullptr;
    Hero* hero = nullptr;
    ControllerScene* controller = nullptr;
};

// The small tolerance absorbs float rounding from converting between screen and pad coordinates;
// it is far below one walking step of 3 points.
void expectNear(eng::Vec2 actual, eng::Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what << ": expected x " << expected.x << ", got " << actual.x;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what << ": expected y " << expected.y << ", got " << actual.y;
}

class ControllerTest : public ::testing::TestWithParam<LayoutSource> {
protected:
    // A skip here keeps the test body from running, so the bodies can rely on a complete scene.
    void SetUp() override {
        if (!pad.start(GetParam())) GTEST_SKIP() << "the generated controller layout is not there yet";
    }
    // GoogleTest calls this after a skipped SetUp and after a failed assertion too, so stop also
    // runs when start returned false or a loop ended between two cases.
    void TearDown() override { pad.stop(); }
    Pad pad;
};

// Supplies the suffix of each test's name, which GoogleTest requires to be unique within the
// suite.
std::string sourceName(const ::testing::TestParamInfo<LayoutSource>& info) {
    return controller_test::layoutName(info.param);
}

// ---- touch tracking ----

TEST_P(ControllerTest, TouchOutsideThePadIsNotClaimedButDisarmsTheDoubleTap) {
    pad.world.tap(1, pad.zone("right"));
    ASSERT_TRUE(pad.controller->firstTap) << "a touch on the right zone should count as the first tap";
    // Taken after the tap, because the tap on the right zone may itself have moved the hero.
    const float x = pad.hero->getPositionX();

    const eng::Vec2 outside = pad.emptyPoint();
    const eng::Vec2 home = pad.knob();
    pad.world.down(2, outside);
    pad.world.frames(1);
    EXPECT_FALSE(pad.controller->firstTap) << "a touch elsewhere should disarm the double tap";
    EXPECT_FALSE(pad.controller->secondTap);
    EXPECT_EQ(pad.controller->lastTapSide, 2) << "the side of the last tap stays";

    // Not claimed: moving it over the pad and lifting it there change nothing.
    pad.world.move(2, pad.zone("right"));
    pad.world.frames(3);
    pad.world.up(2, pad.zone("right"));
    pad.world.frames(1);
    expectNear(pad.knob(), home, "knob");
    EXPECT_FALSE(pad.controller->isStickActive);
    EXPECT_EQ(pad.hero->getPositionX(), x) << "an unclaimed touch must not walk the hero";
}

// The knob shows only the direction of the finger, not its distance: inside or outside, it is
// pushed out to the rim. The centre is the one point where that direction does not exist.
TEST_P(ControllerTest, DraggedKnobSitsOnTheRimAndStaysPutAtTheExactCentre) {
    ControllerScene* c = pad.controller;
    const eng::Vec2 centre = c->yuanWorldPos;
    // This is the unscaled radius, which fits the pad at its default size; zonesAroundTheRim also
    // multiplies by the pad's scale.
    const float r = c->moveBg->getContentSize().width / 2;
    pad.world.down(1, centre);
    pad.world.frames(1);
    ASSERT_TRUE(c->isStickActive) << "a touch at the centre should grab the knob";

    struct Drag {
        eng::Vec2 offset;  // from the centre
        const char* what;
    };
    const Drag drags[] = {{{r * 0.1f, r * 0.05f}, "finger inside the rim"},
                          {{-r * 3, r * 0.2f}, "finger far outside"},
                          {{0, -r * 0.3f}, "finger inside, below the centre"}};
    for (const Drag& drag : drags) {
        pad.world.move(1, centre + drag.offset);
        pad.world.frames(1);
        const float length = drag.offset.length();
        // Scales the offset to length r. With r 100, the offset (10, 5) has length 11.18 and
        // becomes about (89.4, 44.7), while (-300, 20) has length 300.67 and becomes about (-99.8,
        // 6.7).
        const eng::Vec2 rim = centre + drag.offset * (r / length);
        expectNear(pad.knob(), c->moveBg->convertToNodeSpace(rim), drag.what);
    }

    // The exact centre has no direction: the knob stays, nothing starts.
    const eng::Vec2 before = pad.knob();
    pad.world.move(1, centre);
    pad.world.frames(1);
    // Read one frame after the move, so that whatever the previous drag had started is not counted
    // against the centre.
    const float heroX = pad.hero->getPositionX();
    pad.world.frames(5);
    expectNear(pad.knob(), before, "knob after a drag to the exact centre");
    // Scaling a zero offset to the rim would divide by zero and give NaN coordinates, which this
    // check names directly.
    EXPECT_TRUE(std::isfinite(pad.knob().x) && std::isfinite(pad.knob().y));
    EXPECT_EQ(pad.hero->getPositionX(), heroX) << "a drag to the exact centre must start nothing";

    pad.world.up(1, centre);
    pad.world.frames(1);
    expectNear(pad.knob(), c->yuanHomePos, "knob after release");
    EXPECT_FALSE(c->isStickActive);
}

// A touch can start a zone without grabbing the knob. Such a finger has no stick to drag, so
// moving it ends the zone's operation and does not begin another.
TEST_P(ControllerTest, TouchFarFromTheCentreStartsItsZoneButMovingItStartsNothing) {
    ControllerScene* c = pad.controller;
    const eng::Size size = c->moveBg->getContentSize();
    // A corner point of the pad beyond 3/5 of its width from the centre, in a zone that does not jump.
    eng::Vec2 local;
    bool found = false;
    // Tries the bottom edge and a slanted line from the lower left corner. On a square pad with
    // its centre in the middle, a bottom point is 0.48 widths below the centre and so needs at
    // least 0.36 widths sideways to pass 0.6, because 0.36² + 0.48² = 0.6². That leaves only the
    // parts near the corners.
    for (float i = 0; i <= 1.0f && !found; i += 0.02f) {
        for (eng::Vec2 p : {eng::Vec2(size.width * i, 0.02f * size.height),
                            eng::Vec2(size.width * i, size.height * 0.5f * i)}) {
            const eng::Vec2 screen = PlayWorld::padToScreen(c, p);
            const int zone = pad.winningZone(p);
            // Accepts down, right, left, right_down and left_down. The jumping zones are left out
            // because a jump goes on by itself for 36 frames and would spoil the later check that
            // the hero stands still.
            if (screen.distance(c->yuanWorldPos) > size.width * 3 / 5 &&
                (zone == 1 || zone == 2 || zone == 3 || zone == 5 || zone == 7)) {
                local = p;
                found = true;
                // Leaves only the inner loop; the outer one ends through its own test of found.
                break;
            }
        }
    }
    if (!found) GTEST_SKIP() << "this layout has no walking or crouching zone far from the centre";
    const eng::Vec2 home = pad.knob();
    const eng::Vec2 screen = PlayWorld::padToScreen(c, local);
    pad.world.down(1, screen);
    pad.world.frames(3);
    EXPECT_FALSE(c->isStickActive) << "a touch this far out should leave the knob at rest";
    expectNear(pad.knob(), home, "knob");
    // Walking zones show up in the position and crouching ones in the state, so either change
    // counts as a start.
    const bool acted = pad.hero->getPositionX() != kStartX || pad.hero->getState() != READY;
    EXPECT_TRUE(acted) << "the zone " << kZoneNames[pad.winningZone(local)] << " should have started";

    pad.world.move(1, screen + eng::Vec2(1, 1));
    pad.world.frames(1);
    // Sampled after the frame that handles the move, so only movement that continues beyond the
    // cancel fails the check.
    const eng::Vec2 after = pad.hero->getPosition();
    pad.world.frames(20);
    expectNear(pad.hero->getPosition(), after, "hero after the finger moved");
    expectNear(pad.knob(), home, "knob after the finger moved");
}

// ---- zones ----

// What each zone does, seen from the frames around its touch. The hero starts at x 300 facing right,
// w is its width (100): a left turn shifts it right by w.
struct ZoneEffect {
    float dxAtOnce;  // on the frame of the touch, in units of (points, widths)
    float wAtOnce;
    // The state is checked only at this later point because some zones act on the frame after the
    // touch.
    HEROSTATE stateLater;  // two frames later
    float dxLater;
    float wLater;
};
// Indexed like the arrays of zones. Offsets count from kStartX: for left, the first frame gives -3
// + 100, so x is 397, and two frames later -9 + 100 gives 391. For left_down nothing has moved on
// the first frame, and one slide step after the turn gives -6 + 100, so x is 394.
constexpr ZoneEffect kEffects[8] = {
    {0, 0, JUMP, 0, 0},     // up: acts one frame later, jumps in place
    {0, 0, CROUCH, 0, 0},   // down: one frame later
    {3, 0, WALK, 9, 0},     // right: walks at once, 3 points per frame
    {-3, 1, WALK, -9, 1},   // left: turns and walks at once
    {12, 0, JUMP, 24, 0},   // right_up: steps twice on the frame it jumps, then 6 per frame
    {0, 0, CROUCH, 6, 0},   // right_down: crouches a frame later, slides from the frame after
    {-6, 1, JUMP, -18, 1},  // left_up: turns, steps once and jumps at once
    {0, 0, CROUCH, -6, 1},  // left_down: crouches a frame later, turns and slides from the frame after
};

// Needs a freshly started pad, because it compares with kStartX and counts frames from the touch.
// It leaves finger 1 down and the hero displaced, so callers that check several zones restart the
// pad between them.
void expectZoneActs(Pad& pad, int zone, eng::Vec2 screen, const std::string& label) {
    const ZoneEffect& e = kEffects[zone];
    // The width is read before the touch, as the turn to the left is expressed in widths.
    const float w = pad.heroWidth();
    pad.world.down(1, screen);
    pad.world.frames(1);
    EXPECT_FLOAT_EQ(pad.hero->getPositionX() - kStartX, e.dxAtOnce + e.wAtOnce * w)
        << label << ": on the frame of the touch, expected as zone " << kZoneNames[zone];
    // Together with the frame above this makes three, enough for the slower zones: they crouch or
    // jump on the second frame and the diagonal crouches take their first slide step on the third.
    pad.world.frames(2);
    EXPECT_EQ(pad.hero->getState(), e.stateLater) << label << ": expected " << heroStateName(e.stateLater)
                                                  << ", got " << heroStateName(pad.hero->getState());
    EXPECT_FLOAT_EQ(pad.hero->getPositionX() - kStartX, e.dxLater + e.wLater * w)
        << label << ": two frames later, expected as zone " << kZoneNames[zone];
}

// Runs each of the eight zones on both layouts, which gives 16 tests, each with its own Pad so
// that no zone inherits movement from another.
class ZoneTest : public ::testing::TestWithParam<std::tuple<LayoutSource, int>> {
protected:
    void SetUp() override {
        if (!pad.start(std::get<0>(GetParam())))
            GTEST_SKIP() << "the generated controller layout is not there yet";
    }
    void TearDown() override { pad.stop(); }
    Pad pad;
};

TEST_P(ZoneTest, HeldZoneRunsItsOperationAtOnceOrFromTheNextFrame) {
    const int zone = std::get<1>(GetParam());
    expectZoneActs(pad, zone, pad.zone(kZoneNames[zone]), kZoneNames[zone]);
}

INSTANTIATE_TEST_SUITE_P(Zones, ZoneTest,
                         ::testing::Combine(::testing::Values(LayoutSource::Fixture, LayoutSource::Generated),
                                            ::testing::Range(0, 8)),
                         [](const ::testing::TestParamInfo<std::tuple<LayoutSource, int>>& info) {
                             // Joins layout and zone into a name such as one ending in _right_up,
                             // so a failure names the zone without a lookup of its index.
                             return controller_test::layoutName(std::get<0>(info.param)) + "_" +
                                    kZoneNames[std::get<1>(info.param)];
                         });

// Collects the overlaps first and touches them afterwards. The list keeps indices and pad
// coordinates, not widgets, and so stays usable when the pad is restarted for each overlap.
TEST_P(ControllerTest, WhereZonesOverlapTheEarlierZoneWins) {
    struct Overlap {
        int winner, loser;
        eng::Vec2 local;
    };
    std::vector<Overlap> overlaps;
    ControllerScene* c = pad.controller;
    eng::Widget* zones[8] = {c->upZone,      c->downZone,      c->rightZone,  c->leftZone,
                             c->rightUpZone, c->rightDownZone, c->leftUpZone, c->leftDownZone};
    for (int i = 0; i < 8; ++i) {
        for (int j = i + 1; j < 8; ++j) {
            const eng::Rect a = zones[i]->getBoundingBox(), b = zones[j]->getBoundingBox();
            if (!a.intersectsRect(b)) continue;
            // The middle of the shared rectangle: the larger of the two minimums and the smaller
            // of the two maximums bound it on each axis. Boxes spanning 0 to 60 and 40 to 100
            // share 40 to 60, so the point is at 50.
            const eng::Vec2 p((std::max(a.getMinX(), b.getMinX()) + std::min(a.getMaxX(), b.getMaxX())) / 2,
                              (std::max(a.getMinY(), b.getMinY()) + std::min(a.getMaxY(), b.getMaxY())) / 2);
            if (pad.winningZone(p) == i)
                overlaps.push_back({i, j, p});  // else an even earlier zone covers it
        }
    }
    if (GetParam() == LayoutSource::Fixture) {
        // Keeps the test from passing on the fixture with nothing to compare; the generated layout
        // may have no overlaps and is then skipped.
        EXPECT_GE(overlaps.size(), 3u) << "the fixture layout overlaps on purpose";
    }
    if (overlaps.empty()) GTEST_SKIP() << "no overlapping zones in this layout";
    for (const Overlap& overlap : overlaps) {
        pad.stop();
        ASSERT_TRUE(pad.start(GetParam()));
        expectZoneActs(pad, overlap.winner, PlayWorld::padToScreen(pad.controller, overlap.local),
                       std::string(kZoneNames[overlap.winner]) + " over " + kZoneNames[overlap.loser]);
    }
}

TEST_P(ControllerTest, ReleasingEndsACrouchAndStopsThePad) {
    const eng::Vec2 down = pad.zone("down");
    pad.world.down(1, down);
    pad.world.frames(3);
    ASSERT_EQ(pad.hero->getState(), CROUCH);
    pad.world.up(1, down);
    pad.world.frames(1);
    EXPECT_EQ(pad.hero->getState(), READY) << "lifting the finger should end the crouch";
    expectNear(pad.knob(), pad.controller->yuanHomePos, "knob");
    // Long enough for a repeating zone operation to show itself, had the release left one running.
    pad.world.frames(20);
    EXPECT_EQ(pad.hero->getState(), READY) << "nothing should repeat after the release";
}

TEST_P(ControllerTest, BackgroundCancelsAHeldZoneLikeALiftedFinger) {
    struct Case {
        const char* zone;
        HEROSTATE held;
        HEROSTATE after;
    };
    // The two cases end differently: a cancelled walk only stops moving and keeps the state WALK,
    // while a cancelled crouch returns the hero to READY.
    for (const Case& c : {Case{"right", WALK, WALK}, Case{"down", CROUCH, READY}}) {
        pad.stop();
        ASSERT_TRUE(pad.start(GetParam()));
        // From the centre out to the zone, so the knob is dragged as well.
        pad.world.down(1, pad.controller->yuanWorldPos);
        pad.world.frames(1);
        pad.world.move(1, pad.zone(c.zone));
        pad.world.frames(3);
        ASSERT_EQ(pad.hero->getState(), c.held) << "holding " << c.zone;
        ASSERT_TRUE(pad.controller->isStickActive);

        // Going to the background cancels the finger; the frames stop until the game comes back.
        eng::Director& director = eng::Director::instance();
        // Stopping the loop is what cancels the touch here; the test itself does not lift finger
        // 1.
        director.stopFrameLoop();
        pad.world.frames(5);
        director.startFrameLoop();
        // The reference positions are read after the loop restarts but before another frame runs,
        // so even a single leftover step would be seen.
        const float x = pad.hero->getPositionX();
        const float bgX = pad.bg->getPositionX();
        pad.world.frames(10);
        EXPECT_EQ(pad.hero->getPositionX(), x)
            << c.zone << ": the pad must stop with the cancelled finger, the hero moved from " << x << " to "
            << pad.hero->getPositionX();
        EXPECT_EQ(pad.bg->getPositionX(), bgX) << c.zone << ": the stage must not scroll any more";
        EXPECT_EQ(pad.hero->getState(), c.after) << c.zone << ": expected " << heroStateName(c.after);
        EXPECT_FALSE(pad.controller->isStickActive) << c.zone;
        expectNear(pad.knob(), pad.controller->yuanHomePos, "knob after the cancel");
    }
}

// ---- a moved and resized pad ----

// The zones met in order by a finger dragged once around the rim (and a little beyond it), from the
// right going anticlockwise; repeats are folded.
std::vector<int> zonesAroundTheRim(Pad& pad) {
    // Reads the running zone from the controller's timers, which are keyed by zone index, so the
    // result does not depend on how the hero reacts. The finger is lifted at the end, but the hero
    // may have moved, so a caller needing exact positions must restart.
    ControllerScene* c = pad.controller;
    const eng::Vec2 centre = c->yuanWorldPos;
    // The scale brings the radius to screen size and the factor 1.1 puts the finger just outside
    // the rim, where the direction from the centre still selects a zone.
    const float r = c->moveBg->getContentSize().width / 2 * c->padScale() * 1.1f;
    pad.world.down(1, centre);
    pad.world.frames(1);
    EXPECT_TRUE(c->isStickActive) << "a touch at the pad centre should grab the knob";
    std::vector<int> met;
    // Takes 120 steps of 3 degrees with a frame after each, so that each move is handled before
    // the timers are read.
    for (int degrees = 0; degrees < 360; degrees += 3) {
        const float a = float(degrees) * 3.14159265f / 180;
        pad.world.move(1, centre + eng::Vec2(std::cos(a), std::sin(a)) * r);
        pad.world.frames(1);
        int zone = -1;
        for (int i = 0; i < 8; ++i)
            if (c->timers().has(i)) zone = i;
        // Points without a running zone are ignored, and a zone is added only when it differs from
        // the last one, so holding it over many steps gives one entry.
        if (zone >= 0 && (met.empty() || met.back() != zone)) met.push_back(zone);
    }
    pad.world.up(1, centre);
    pad.world.frames(1);
    return met;
}

TEST_P(ControllerTest, AMovedAndResizedPadMeetsTheSameZonesInOrderAroundItsRim) {
    // The untouched pad supplies the reference order, so the test works for both layouts without a
    // fixed list of zones.
    const std::vector<int> expected = zonesAroundTheRim(pad);
    // Once around: the eight zones, then the first one again.
    ASSERT_EQ(expected.size(), 9u) << "the default pad should meet all eight zones once around its rim";
    // Nine entries with eight different values means that no zone is missing and only one comes up
    // twice.
    EXPECT_EQ(std::set<int>(expected.begin(), expected.end()).size(), 8u);
    struct Case {
        ControlsLayout::Place place;
        const char* what;
    };
    // A place holds x, y and size in percent, so {400, 300, 140} must centre the pad at (400, 300)
    // with scale 1.4.
    for (const Case& test : {Case{{400, 300, 140}, "moved up to the middle, 140 %"},
                             Case{{150, 330, 70}, "moved up on the left, 70 %"}}) {
        pad.stop();
        ASSERT_TRUE(pad.start(GetParam()));
        ControlsLayout layout;
        layout.places[ControlsLayout::Pad] = test.place;
        pad.controller->applyLayout(layout);
        const eng::Vec2 centre = pad.controller->moveBg->getPosition();
        EXPECT_EQ(centre, eng::Vec2(float(test.place.x), float(test.place.y))) << test.what;
        EXPECT_FLOAT_EQ(pad.controller->padScale(), float(test.place.size) / 100) << test.what;
        EXPECT_EQ(zonesAroundTheRim(pad), expected) << test.what << ": the same zones, in the same order";
        // The zone points the desktop keys touch still start their own zone.
        for (int zone = 0; zone < 8; ++zone) {
            pad.stop();
            ASSERT_TRUE(pad.start(GetParam()));
            // Each start creates a new controller with the default layout, so the changed one has
            // to be applied again before a zone is touched.
            pad.controller->applyLayout(layout);
            const eng::Widget* widget = pad.controller->moveBg->findWidgetOrNull(kZoneNames[zone]);
            ASSERT_NE(widget, nullptr);
            // This point is in the pad's own coordinates; padToScreen then takes the pad's new
            // place and size into account.
            const eng::Vec2 local = DesktopControls::zoneTouchPoint(*pad.controller, widget);
            expectZoneActs(pad, zone, PlayWorld::padToScreen(pad.controller, local),
                           std::string(test.what) + ", key point of " + kZoneNames[zone]);
        }
    }
}

// Holds the pad and one button with separate fingers, to show that the opacity is decided for each
// part and not for the whole controller.
TEST_P(ControllerTest, PartsAreSeeThroughUntilTouched) {
    ControlsLayout layout;
    layout.idleOpacity = 40;
    pad.controller->applyLayout(layout);
    pad.world.frames(1);
    ControllerScene* c = pad.controller;
    eng::Widget* kick = c->rootWidget->findWidget("ti");
    EXPECT_EQ(c->moveBg->getOpacity(), 102) << "40 % of 255 while not touched";
    EXPECT_EQ(kick->getOpacity(), 102);
    pad.world.down(1, c->yuanWorldPos);
    pad.world.down(2, pad.button("ti"));
    pad.world.frames(1);
    EXPECT_EQ(c->moveBg->getOpacity(), 255) << "the held pad is drawn at full opacity";
    EXPECT_EQ(kick->getOpacity(), 255) << "the held button is drawn at full opacity";
    EXPECT_EQ(c->rootWidget->findWidget("qingji")->getOpacity(), 102) << "the others stay see-through";
    pad.world.up(1, c->yuanWorldPos);
    pad.world.up(2, pad.button("ti"));
    pad.world.frames(1);
    EXPECT_EQ(c->moveBg->getOpacity(), 102);
    EXPECT_EQ(kick->getOpacity(), 102);
}

// ---- refusals ----

TEST_P(ControllerTest, PadStartsNothingWhileTheHeroIsHelplessButTheKnobFollows) {
    // The state is set before the touch, so it must block the start of a zone while leaving the
    // knob's tracking alone.
    for (HEROSTATE state : {KNOCKDOWN, SPECIAL, FROZEN, BLOWN_AWAY, BOUND}) {
        pad.stop();
        ASSERT_TRUE(pad.start(GetParam()));
        pad.hero->changeState(state);
        const eng::Vec2 centre = pad.controller->yuanWorldPos;
        pad.world.down(1, centre);
        pad.world.frames(1);
        pad.world.move(1, pad.zone("right"));
        pad.world.frames(3);
        EXPECT_EQ(pad.hero->getPositionX(), kStartX)
            << "in " << heroStateName(state) << " the pad must not walk";
        EXPECT_EQ(pad.hero->getState(), state);
        EXPECT_TRUE(pad.controller->isStickActive)
            << "the knob still follows the finger in " << heroStateName(state);
        // Without this distance check a knob that stayed at rest would go unnoticed, since
        // isStickActive says only that it is held.
        EXPECT_GT(pad.knob().distance(pad.controller->yuanHomePos), 1.0f) << "the knob should be on the rim";
        EXPECT_EQ(pad.bg->getPositionX(), kBgStartX);
    }
}

// ---- walking ----

TEST_P(ControllerTest, WalkingStopsAtTheScreenEdgesWhileTheStageScrollsToItsLimits) {
    const float w = pad.heroWidth();
    // From 600 the hero needs 33 steps of 3 to reach 699, its right edge then being at 799. One
    // more step would touch 800, so it stops there while the stage still has a long way to go.
    pad.hero->setPositionX(600);
    const eng::Vec2 right = pad.zone("right");
    pad.world.down(1, right);
    // The stage has the longer way: steps of 3 from -620 reach -1178 after 186 frames, the last
    // value above -1180. The remaining frames show that both limits hold.
    pad.world.frames(300);
    const float x = pad.hero->getPositionX();
    EXPECT_LT(x + w, 800) << "the hero's right edge must stay on the screen";
    EXPECT_GE(x + w + pad.controller->walkStep, 800)
        << "the hero should walk up to the edge, stopped at x " << x;
    EXPECT_GT(pad.bg->getPositionX(), -1180);
    EXPECT_LE(pad.bg->getPositionX() - 3, -1180)
        << "the stage should scroll to its limit, got " << pad.bg->getPositionX();
    pad.world.up(1, right);

    const eng::Vec2 left = pad.zone("left");
    pad.world.down(1, left);
    // Going back, the stage takes 385 steps from -1178 to -23, because one more would land on -20
    // itself, and the limit is exclusive.
    pad.world.frames(600);
    // Facing left, the hero's x is its right edge, so the left edge has to come from the bounding
    // box.
    const eng::Rect body = pad.hero->getBoundingBox();
    EXPECT_GT(body.getMinX(), 0) << "the hero's left edge must stay on the screen";
    EXPECT_LE(body.getMinX(), 3) << "the hero should walk up to the left edge, stopped at " << body.getMinX();
    EXPECT_LT(pad.bg->getPositionX(), -20);
    EXPECT_GE(pad.bg->getPositionX() + 3, -20)
        << "the stage should scroll back to its limit, got " << pad.bg->getPositionX();
}

TEST_P(ControllerTest, BlockedSideTurnsTheHeroButNeitherStepsNorScrolls) {
    struct Case {
        bool blockRight;
        const char* zone;
    };
    for (const Case& test : {Case{true, "right"}, Case{false, "left"}}) {
        pad.stop();
        ASSERT_TRUE(pad.start(GetParam()));
        // The hero already faces right at the start, so it is turned away first; otherwise the
        // blocked right side would have no turn to test.
        if (test.blockRight) pad.faceLeft();
        (test.blockRight ? FightScene::isPlayerRightCollision : FightScene::isPlayerLeftCollision) = true;
        const eng::Rect before = pad.hero->getBoundingBox();
        pad.world.down(1, pad.zone(test.zone));
        pad.world.frames(10);
        EXPECT_EQ(pad.hero->isFacingRight, test.blockRight)
            << test.zone << ": the hero should turn to that side";
        EXPECT_FLOAT_EQ(pad.hero->getScaleX(), test.blockRight ? 1.0f : -1.0f);
        // Compares the body's edge and not the hero's x, because a turn moves x by the full width
        // even when the body stays.
        EXPECT_FLOAT_EQ(pad.hero->getBoundingBox().getMinX(), before.getMinX())
            << test.zone << ": a blocked hero's body must stay where it was";
        EXPECT_EQ(pad.bg->getPositionX(), kBgStartX) << test.zone << ": no scrolling toward a blocked side";
        // The flags are static and outlive this pad. The checks above are EXPECTs, so a failed one
        // still reaches this reset and the next case starts unblocked.
        FightScene::isPlayerRightCollision = FightScene::isPlayerLeftCollision = false;
    }
}

TEST_P(ControllerTest, TurningKeepsTheBodyInPlace) {
    const eng::Rect start = pad.hero->getBoundingBox();
    const eng::Vec2 left = pad.zone("left");
    pad.world.down(1, left);
    pad.world.frames(1);
    EXPECT_FALSE(pad.hero->isFacingRight);
    // Turning takes x from 300 to 400 and the step takes it to 397, so the body's left edge goes
    // from 300 to 297. The later step to the right adds the 3 back, with no drift from the two
    // turns.
    EXPECT_FLOAT_EQ(pad.hero->getBoundingBox().getMinX(), start.getMinX() - 3)
        << "turning left should only add the 3-point step";
    pad.world.up(1, left);
    pad.world.frames(1);
    pad.world.down(1, pad.zone("right"));
    pad.world.frames(1);
    EXPECT_TRUE(pad.hero->isFacingRight);
    EXPECT_FLOAT_EQ(pad.hero->getBoundingBox().getMinX(), start.getMinX())
        << "turning back should undo it exactly";
}

TEST_P(ControllerTest, HoldingADirectionDuringAnAttackSlidesSixPointsPerFrame) {
    pad.press("zhongji");
    ASSERT_EQ(pad.hero->getState(), HEAVY_ATTACK);
    pad.world.down(1, pad.zone("right"));
    // The first slide step falls on the frame of the touch, so four frames give four steps, or 24
    // points, where plain walking would give 12.
    pad.world.frames(4);
    EXPECT_EQ(pad.hero->getState(), HEAVY_ATTACK) << "walking must not cancel the attack";
    EXPECT_FLOAT_EQ(pad.hero->getPositionX() - kStartX, 6 * 4) << "expected four steps of 6 points";
}

// ---- jumps and slides ----

TEST_P(ControllerTest, ASecondJumpWaitsUntilTheFirstHasLanded) {
    pad.world.down(1, pad.zone("right_up"));
    std::vector<float> heights;
    // At 36 frames a jump, 80 frames leave room for the first landing and the next take-off while
    // the finger stays down.
    for (int i = 0; i < 80; ++i) {
        pad.world.frames(1);
        heights.push_back(pad.hero->getPositionY() - kStartY);
    }
    std::vector<int> takeOffs;
    float previous = 0;
    for (int i = 0; i < int(heights.size()); ++i) {
        EXPECT_LE(heights[i], 240.001f) << "frame " << i << ": jumps must not stack";
        // A take-off is a frame above the ground whose predecessor was on it, so a second jump
        // begun in mid-air would not be counted here; the height limit above catches that one.
        if (previous <= 0.001f && heights[i] > 0.001f) takeOffs.push_back(i);
        previous = heights[i];
    }
    ASSERT_GE(takeOffs.size(), 2u) << "holding right_up should jump again after landing";
    EXPECT_LE(takeOffs[0], 1) << "the first jump starts with the touch";
    EXPECT_GE(takeOffs[1] - takeOffs[0], 36) << "a jump lasts 0.6 s (36 frames) before the next can start";
    EXPECT_LE(takeOffs[1] - takeOffs[0], 37);
}

TEST_P(ControllerTest, UpWhileGuardingInTheAirDoesNotJumpAgain) {
    // "up" first acts on the frame after the touch, so a jump needs the finger down for two frames.
    pad.world.down(1, pad.zone("up"));
    pad.world.frames(2);
    pad.world.up(1, pad.zone("up"));
    pad.world.frames(1);
    // The lock taken by the jump must still be held here, or the guard below would be tested on a
    // hero that has already landed.
    ASSERT_TRUE(pad.controller->actionLock);
    pad.press("fangyu");
    ASSERT_EQ(pad.hero->getState(), DEFEND);
    pad.world.down(1, pad.zone("up"));
    float highest = 0;
    // The first jump is only about four frames old, so a second one would start from a hero
    // already above the ground and push the peak past 240.
    for (int i = 0; i < 30; ++i) {
        pad.world.frames(1);
        highest = std::max(highest, pad.hero->getPositionY() - kStartY);
    }
    EXPECT_LE(highest, 240.001f) << "a guard in the air must not allow a second jump";
}

TEST_P(ControllerTest, UpWhileWalkingDoesNothingButRightUpJumps) {
    pad.world.down(1, pad.zone("right"));
    pad.world.frames(2);
    ASSERT_EQ(pad.hero->getState(), WALK);
    pad.world.down(2, pad.zone("up"));
    pad.world.frames(3);
    EXPECT_EQ(pad.hero->getPositionY(), kStartY) << "up only jumps from standing, crouching or guarding";
    // The earlier fingers stay down, so the jump has to come from the new touch while the hero is
    // still in the middle of a walk.
    pad.world.down(3, pad.zone("right_up"));
    pad.world.frames(3);
    EXPECT_GT(pad.hero->getPositionY(), kStartY) << "right_up jumps in any state";
}

TEST_P(ControllerTest, CrouchSlideRunsForAThirdOfASecondAndMovingCutsItShort) {
    const eng::Vec2 point = pad.zone("right_down");
    pad.world.down(1, point);
    pad.world.frames(30);
    const float slid = pad.hero->getPositionX() - kStartX;
    EXPECT_EQ(pad.hero->getState(), CROUCH);
    EXPECT_FALSE(pad.controller->actionLock) << "the lock is released 0.3 s after the slide starts";
    // Whole multiples of 6 are exact in a float, so the remainder can be compared with zero
    // without a tolerance.
    EXPECT_EQ(std::fmod(slid, 6.0f), 0.0f) << "a slide moves 6 points per step, got " << slid;
    // 0.3 s is 18 frames at 60 per second. The range of 16 to 18 steps, 96 to 108 points, allows
    // for the frames on which the slide starts and ends.
    EXPECT_GE(slid, 16 * 6) << "a 0.3 s slide should take about 17 steps, got " << slid / 6;
    EXPECT_LE(slid, 18 * 6) << "a 0.3 s slide should take about 17 steps, got " << slid / 6;
    pad.world.frames(20);
    EXPECT_FLOAT_EQ(pad.hero->getPositionX() - kStartX, slid)
        << "holding the zone after a slide starts no new one";
    pad.world.up(1, point);
    pad.world.frames(2);

    // A moved finger stops the slide at once; the lock is still released on time.
    const float start = pad.hero->getPositionX();
    pad.hero->changeState(READY);
    pad.world.down(1, point);
    // The crouch comes on the second frame and the slide from the third, so the slide is under way
    // but far from finished when the finger moves.
    pad.world.frames(4);
    pad.world.move(1, point + eng::Vec2(0.5f, 0.5f));
    pad.world.frames(1);
    const float cut = pad.hero->getPositionX() - start;
    // Longer than the full 0.3 s, so both a slide that went on and a lock that was not released
    // would show.
    pad.world.frames(30);
    EXPECT_FLOAT_EQ(pad.hero->getPositionX() - start, cut) << "moving the finger should end the slide";
    EXPECT_LT(cut, slid);
    EXPECT_FALSE(pad.controller->actionLock);
}

// ---- buttons ----

TEST_P(ControllerTest, ButtonsGiveAirKickCrouchStrikeAndThePlainMoves) {
    struct Case {
        const char* zone;  // held first, or nullptr
        int frames;
        const char* button;
        HEROSTATE expected;
    };
    // Zones are held for three frames because up and down act only on the second, and the button
    // must find the hero already in the air or crouching. The guard must remain the last case: the
    // checks after the loop use the pad it leaves behind, with finger 5 still on its button.
    const Case cases[] = {{"up", 3, "ti", AIR_KICK},
                          {"down", 3, "qingji", CROUCH_STRIKE},
                          {"down", 3, "zhongji", CROUCH_STRIKE},
                          {nullptr, 0, "ti", KICK},
                          {nullptr, 0, "qingji", LIGHT_ATTACK},
                          {nullptr, 0, "zhongji", HEAVY_ATTACK},
                          {nullptr, 0, "fangyu", DEFEND}};
    for (const Case& test : cases) {
        pad.stop();
        ASSERT_TRUE(pad.start(GetParam()));
        if (test.zone) {
            pad.world.down(1, pad.zone(test.zone));
            pad.world.frames(test.frames);
        }
        pad.press(test.button);
        EXPECT_EQ(pad.hero->getState(), test.expected)
            << test.button << " after " << (test.zone ? test.zone : "nothing") << ": expected "
            << heroStateName(test.expected) << ", got " << heroStateName(pad.hero->getState());
    }
    // The guard outlasts the release of its button and the end of its animation.
    pad.world.up(5, pad.button("fangyu"));
    pad.world.frames(20);
    EXPECT_EQ(pad.hero->getState(), DEFEND);
}

TEST_P(ControllerTest, ButtonsAreIgnoredWhileTheHeroIsHelpless) {
    // Restarting for each of the 20 pairs keeps the effect of one button from hiding that of the
    // next.
    for (HEROSTATE state : {KNOCKDOWN, SPECIAL, FROZEN, BLOWN_AWAY, BOUND}) {
        for (const char* button : {"ti", "zhongji", "qingji", "fangyu"}) {
            pad.stop();
            ASSERT_TRUE(pad.start(GetParam()));
            pad.hero->changeState(state);
            pad.press(button);
            EXPECT_EQ(pad.hero->getState(), state)
                << button << " must be ignored in " << heroStateName(state);
        }
    }
}

// One row of the special's rules: the taps and charges going in, whether the special fires, and
// the charges left over.
struct SpecialCase {
    const char* button;
    int taps;  // touches on the right zone before the held one
    bool box1, box2;
    bool fires;
    bool box1After, box2After;
};

class SpecialTest : public ::testing::TestWithParam<std::tuple<LayoutSource, SpecialCase>> {
protected:
    void SetUp() override {
        if (!pad.start(std::get<0>(GetParam())))
            GTEST_SKIP() << "the generated controller layout is not there yet";
    }
    void TearDown() override { pad.stop(); }
    Pad pad;
};

TEST_P(SpecialTest, TwoTapsWalkingAndAnAttackFireTheSpecialWithACharge) {
    const SpecialCase& test = std::get<1>(GetParam());
    const eng::Vec2 right = pad.zone("right");
    // These taps arm the special and the held touch that follows counts as one more, so a single
    // tap is enough for the pair.
    for (int i = 0; i < test.taps; ++i) pad.world.tap(1, right);
    pad.world.down(1, right);
    pad.world.frames(3);
    ASSERT_EQ(pad.hero->getState(), WALK);
    // Charges are set only after the walk has begun, so the press below finds exactly the values
    // of this case.
    pad.hero->isMpBox1Full = test.box1;
    pad.hero->isMpBox2Full = test.box2;
    // Set to true so that the reset to false by a new special can be told apart from a flag that
    // was false anyway.
    pad.hero->isAtkDone = true;
    pad.press(test.button);

    const HEROSTATE plain = std::string(test.button) == "zhongji" ? HEAVY_ATTACK : LIGHT_ATTACK;
    const HEROSTATE expected = test.fires ? SPECIAL : plain;
    EXPECT_EQ(pad.hero->getState(), expected)
        << "expected " << heroStateName(expected) << ", got " << heroStateName(pad.hero->getState());
    EXPECT_EQ(pad.hero->isMpBox1Full, test.box1After) << "first charge";
    EXPECT_EQ(pad.hero->isMpBox2Full, test.box2After) << "second charge (spent first)";
    if (test.fires) {
        EXPECT_FALSE(pad.hero->isAtkDone) << "a new special has not hit yet";
        EXPECT_FALSE(pad.controller->firstTap || pad.controller->secondTap)
            << "the special uses up the arming";
    } else {
        // The held touch becomes the second tap only when an earlier tap exists, so with no taps
        // secondTap stays false.
        EXPECT_EQ(pad.controller->secondTap, test.taps >= 1) << "a plain attack leaves the arming as it was";
    }
}

// The special needs one earlier tap and a full first box. With both boxes full the second is spent
// and the first remains; with only the first full, that one is spent. A full second box alone does
// not fire and is kept, and without the earlier tap two full boxes stay full.
const SpecialCase kSpecialCases[] = {
    {"zhongji", 1, true, false, true, false, false},   {"zhongji", 1, true, true, true, true, false},
    {"zhongji", 1, false, false, false, false, false}, {"zhongji", 1, false, true, false, false, true},
    {"zhongji", 0, true, true, false, true, true},     {"qingji", 1, true, false, true, false, false},
    {"qingji", 1, true, true, true, true, false},      {"qingji", 1, false, false, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Specials, SpecialTest,
                         ::testing::Combine(::testing::Values(LayoutSource::Fixture, LayoutSource::Generated),
                                            ::testing::ValuesIn(kSpecialCases)),
                         [](const ::testing::TestParamInfo<std::tuple<LayoutSource, SpecialCase>>& info) {
                             const SpecialCase& c = std::get<1>(info.param);
                             // Builds suffixes such as _zhongji_taps1_charges10. A new row needs
                             // its own combination of button, taps and charges, or two tests would
                             // share a name.
                             return controller_test::layoutName(std::get<0>(info.param)) + "_" + c.button +
                                    "_taps" + std::to_string(c.taps) + "_charges" + (c.box1 ? "1" : "0") +
                                    (c.box2 ? "1" : "0");
                         });

TEST_P(ControllerTest, FightActsOnPress) {
    // The finger is not lifted, so a button that waited for the release would leave the old scene
    // running.
    pad.world.down(1, pad.button("fight"));
    pad.world.frames(2);
    eng::Scene* running = eng::Director::instance().runningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    // The screen is recognised by the type of the running scene's first child, which is why the
    // list is checked for being empty beforehand.
    EXPECT_NE(dynamic_cast<Vs*>(running->getChildren().front()), nullptr)
        << "pressing fight should leave for the versus screen";
}

TEST_P(ControllerTest, TagsAreSetInCode) {
    // These tags follow directly on the zone indices 0 to 7, so buttons and zones do not share a
    // number.
    const std::pair<const char*, int> tags[] = {{"ti", 8}, {"zhongji", 9}, {"qingji", 10}, {"fangyu", 11}};
    for (const auto& [name, tag] : tags)
        EXPECT_EQ(pad.controller->rootWidget->findWidget(name)->getTag(), tag) << name;
}

// Runs each ControllerTest once per layout; a generated layout that is not ready skips its half
// and leaves the fixture's tests in force.
INSTANTIATE_TEST_SUITE_P(Layouts, ControllerTest,
                         ::testing::Values(LayoutSource::Fixture, LayoutSource::Generated), sourceName);

}  // namespace
