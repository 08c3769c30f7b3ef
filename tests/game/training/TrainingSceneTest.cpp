// The training hall through real touches: its tree, first and later visits, the dummy pushes, the
// always-charged special and the states that stay. Runs on the fixture and on the generated controller
// layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ControllerTestWorld.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Widget.h"
#include "game/core/Global.h"
#include "game/core/Trace.h"
#include "game/fight/ControllerScene.h"
#include "game/fight/FightScene.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HerosAnim.h"
#include "game/screens/TrainingScene.h"

using controller_test::LayoutSource;
using controller_test::PlayWorld;

namespace {

// Drives the training hall with simulated touches and reads the result straight from the scene's
// nodes. A test calls open() first, which builds the scene, runs one frame and fills the training
// and hero pointers that the other helpers dereference. Touches go to points looked up by zone or
// button name, and world.frames() then advances the game so that the touch takes effect. Expected
// pushes are worked out from frame counts, so the order of reading a position, pressing and
// stepping frames matters. The parameterised tests run once for each controller layout, and a
// derived fixture repeats the main path on the generated assets.
class TrainingTest : public ::testing::TestWithParam<LayoutSource> {
protected:
    void SetUp() override {
        world.start(GetParam());
        // A skip in SetUp keeps the test body from running, so no test goes on with a world that
        // has no layout. TearDown still runs after a skip, so world.stop() is also reached for a
        // world that is not ready.
        if (!world.ready()) GTEST_SKIP() << "the generated controller layout is not there yet";
        Global::init()->playerHeroId = 3;
        Global::init()->isFirstTime = false;
    }
    void TearDown() override { world.stop(); }

    // Opens the hall as the select screen does, and lets its first frame run.
    void open() {
        // The hall layer is the first child of the scene that scene() returns, so it can be
        // fetched before the scene runs. The hero pointer is read after the first frame, and a
        // test that opens the hall again gets fresh pointers for both.
        eng::Scene* scene = TrainingScene::scene();
        training = dynamic_cast<TrainingScene*>(scene->getChildren().front());
        ASSERT_NE(training, nullptr);
        eng::Director::instance().runScene(scene);
        world.frames(1);
        hero = training->hero;
    }
    eng::Vec2 zone(const std::string& name) { return PlayWorld::zonePoint(training->controller, name); }
    eng::Vec2 button(const std::string& name) { return PlayWorld::widgetCentre(training->controller, name); }
    // The dummy is a child of the stage, so its own position is in stage coordinates and stays the
    // same while the stage scrolls. Converting through bg gives the place on the screen, which is
    // what the hero's position has to be compared with.
    float dummyScreenX() { return training->bg->convertToWorldSpace(training->muZhuang->getPosition()).x; }
    bool attackReachesDummy() {
        return hero->getAtkBoundingBox().intersectsRect(training->getMuZhuangBoundingBox());
    }

    PlayWorld world;
    TrainingScene* training = nullptr;
    Hero* hero = nullptr;
};

// The returned text becomes the suffix of the test name, so it has to be unique for each layout
// and hold only characters that GoogleTest accepts in names.
std::string sourceName(const ::testing::TestParamInfo<LayoutSource>& info) {
    return controller_test::layoutName(info.param);
}

// The order of the children is checked by index, because the hall is drawn and found by it: stage
// first, then hero, then controller. A node added directly to the hall breaks the count of 3.
TEST_P(TrainingTest, HallHoldsStageWithDummyThenHeroThenController) {
    open();
    const auto& children = training->getChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], training->bg);
    EXPECT_EQ(children[1], training->hero);
    EXPECT_EQ(children[2], training->controller);
    EXPECT_EQ(training->muZhuang->getParent(), training->bg) << "the dummy scrolls with the stage";
    EXPECT_EQ(training->bg->getPosition(), eng::Vec2(-20, 0));
    EXPECT_EQ(training->bg->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(training->muZhuang->getPosition(), eng::Vec2(650, 150));
    EXPECT_EQ(hero->getPosition(), eng::Vec2(50, -40));
    EXPECT_EQ(hero->getId(), 3) << "the hero is the one picked";
    EXPECT_EQ(hero->getState(), READY);
    EXPECT_EQ(training->controller->hero, hero);
    EXPECT_EQ(training->controller->bg, training->bg);
    EXPECT_TRUE(training->controller->fightButton->isVisible()) << "training shows the fight button";
    EXPECT_TRUE(training->controller->introduce->isVisible());

    // The hit box is in screen coordinates, not stage ones: stage offset -20 plus dummy position
    // 650 minus 90 puts its left edge at 540. Its width is 7/5 of the picture, so a picture 100
    // wide gives a box 140 wide, reaching from 540 to 680.
    const eng::Rect box = training->getMuZhuangBoundingBox();
    const eng::Size dummy = training->muZhuang->getContentSize();
    EXPECT_FLOAT_EQ(box.origin.x, -20 + 650 - 90);
    EXPECT_FLOAT_EQ(box.origin.y, 150);
    EXPECT_FLOAT_EQ(box.size.width, dummy.width * 7 / 5);
    EXPECT_FLOAT_EQ(box.size.height, dummy.height);
}

// Two visits run in one test so that the trace can show that a later visit still writes its screen
// event, its host message and its save.
TEST_P(TrainingTest, HelpPicturesBlinkOnTheFirstVisitOnly) {
    const std::string tracePath = world.root + "/trace.jsonl";
    ASSERT_TRUE(Trace::open(tracePath));
    struct Visit {
        bool firstTime;
        bool shown;
    };
    for (const Visit& visit : {Visit{true, true}, Visit{false, false}}) {
        Global::init()->isFirstTime = visit.firstTime;
        // The flag lives in both Global and the settings, so both are set before the visit. On the
        // first visit both start true, which means the two false checks after open() can pass only
        // if the hall itself cleared them.
        eng::Settings::instance().setBool("isFirstTime", visit.firstTime);
        open();
        for (eng::Widget* picture :
             {training->controller->guideMoveIntroduce, training->controller->guideAtkIntroduce}) {
            EXPECT_EQ(picture->runningActionCount() > 0, visit.shown)
                << (visit.firstTime ? "first" : "later") << " visit: blinking";
            if (!visit.shown) {
                EXPECT_FALSE(picture->isVisible()) << "later visits hide the help pictures";
            }
        }
        EXPECT_FALSE(Global::init()->isFirstTime);
        EXPECT_FALSE(eng::Settings::instance().getBool("isFirstTime", true)) << "the visit is saved at once";
        eng::Director::instance().end();
    }
    // The trace is closed before it is read back, so that the counts below work on a finished
    // file.
    Trace::close();

    std::ifstream in(tracePath);
    int entries = 0, bridges = 0, saves = 0;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event["ev"] == "screen" && event["name"] == "TrainingScene") ++entries;
        // A host message counts only when both its text and its code match, so a change to either
        // one shows up as a wrong number of bridges.
        if (event["ev"] == "bridge" && event["text"] == "Enter TrainingScene" && event["code"] == 3)
            ++bridges;
        if (event["ev"] == "save") ++saves;
    }
    EXPECT_EQ(entries, 2) << "each visit writes one screen event";
    EXPECT_EQ(bridges, 2) << "each visit tells the host";
    EXPECT_EQ(saves, 2) << "each visit saves the settings";
}

// Pushing left first shows the limit: ten frames leave the stage at -20. Ten frames to the right
// then take it to -20 - 30 = -50. The dummy keeps its stage position of 650 while its place on the
// screen drops by the same 30, which tells scrolling apart from pushing.
TEST_P(TrainingTest, WalkingScrollsOnlyToTheRightAtFirstAndTheDummyMovesWithTheStage) {
    open();
    const float dummyStart = dummyScreenX();
    world.down(1, zone("left"));
    world.frames(10);
    EXPECT_EQ(training->bg->getPositionX(), -20) << "the stage starts at its left limit";
    world.up(1, zone("left"));
    // One frame between the two touches lets the release take effect before the same finger goes
    // down in another zone.
    world.frames(1);

    world.down(1, zone("right"));
    world.frames(10);
    EXPECT_FLOAT_EQ(training->bg->getPositionX(), -20 - 3 * 10) << "3 points per step";
    EXPECT_FLOAT_EQ(dummyScreenX(), dummyStart - 30) << "the dummy scrolls with the stage";
    EXPECT_FLOAT_EQ(training->muZhuang->getPositionX(), 650) << "walking does not push the dummy";
    EXPECT_FALSE(FightScene::isPlayerLeftCollision || FightScene::isPlayerRightCollision)
        << "nothing blocks the hero outside a fight";
}

TEST_P(TrainingTest, AttacksPushTheDummyFivePointsPerFrameOfContact) {
    struct Case {
        const char* button;
        bool facingRight;
    };
    for (const Case& test : {Case{"qingji", true}, Case{"ti", true}, Case{"zhongji", false}}) {
        // Each case gets a new world, because the case before it has moved the dummy and may have
        // turned the hero round. The first pass also replaces the world that SetUp started.
        world.stop();
        world.start(GetParam());
        open();
        const eng::Rect dummyBox = training->getMuZhuangBoundingBox();
        if (test.facingRight) {
            // The hero is placed from the two boxes so that they overlap. With the dummy's box
            // starting at 540 and an attack box 100 wide, he stands at 540 - 100 + 30 = 470. The
            // assertion below checks that the attack really reaches from there.
            hero->setPositionX(dummyBox.getMinX() - hero->getAtkBoundingBox().size.width + 30);
        } else {
            // Facing left takes both the negative scale and the flag, and the position is then
            // measured from the right edge of the dummy's box. For a box ending at 680 and an
            // attack 100 wide the hero stands at 680 + 100 - 30 = 750.
            hero->setScaleX(-1);
            hero->isFacingRight = false;
            hero->setPositionX(dummyBox.getMaxX() + hero->getAtkBoundingBox().size.width - 30);
        }
        ASSERT_TRUE(attackReachesDummy()) << "test set-up: the attack should reach the dummy";
        // The start is read before the press, since the frame that handles the press already
        // pushes the dummy once. That push is why the count of contacts below begins at 1 and not
        // at 0.
        const float start = training->muZhuang->getPositionX();
        world.down(2, button(test.button));
        world.frames(1);
        ASSERT_NE(hero->getState(), READY) << test.button << " should start an attack";
        int contacts = 1;  // the frame of the press
        for (int i = 0; i < 30; ++i) {
            // Contact is judged before the frame is run, because the frame moves the dummy and may
            // end the animation. Sampling afterwards would miss a push that took the dummy out of
            // reach.
            const bool attacking = hero->herosAnim->isPlaying() && hero->getState() != READY;
            contacts += attacking && attackReachesDummy() ? 1 : 0;
            world.frames(1);
        }
        const float sign = test.facingRight ? 1.0f : -1.0f;
        // More than one contact is required so that the comparison below rests on the loop and not
        // just on the press. Seven contacts, for example, mean 35 points to the right, or -35 when
        // the hero faces left.
        EXPECT_GT(contacts, 1) << test.button;
        EXPECT_FLOAT_EQ(training->muZhuang->getPositionX() - start, sign * 5 * contacts)
            << test.button << ": expected " << contacts << " pushes of 5 points";
        EXPECT_EQ(training->muZhuang->getPositionY(), 150) << "the dummy never leaves the floor";
        EXPECT_EQ(hero->getState(), READY) << "an attack returns to the stance when its animation ends";
        world.up(2, button(test.button));
    }
}

TEST_P(TrainingTest, TheSpecialIsAlwaysChargedAndPushesTheDummyAheadOnly) {
    open();
    struct Case {
        bool dummyAhead;
    };
    // The middle case puts the dummy behind the hero, and the last one puts it ahead again, in the
    // same hall. This shows that the special pushes once more after a pass in which it did not.
    for (const Case& test : {Case{true}, Case{false}, Case{true}}) {
        if (!test.dummyAhead) {
            // Stand beyond the dummy, still facing right.
            hero->setPositionX(dummyScreenX() + 50);
        } else {
            hero->setPositionX(50);
        }
        const eng::Vec2 right = zone("right");
        // The special needs this exact sequence: a tap on the right zone, a second touch held
        // there so that the hero walks, and then light attack while the first charge is full. The
        // finger stays down until the special is over.
        world.tap(1, right);
        world.down(1, right);
        world.frames(2);
        ASSERT_TRUE(hero->isMpBox1Full) << "training refills the first charge every frame";
        const float start = training->muZhuang->getPositionX();
        world.down(2, button("qingji"));
        world.frames(1);
        ASSERT_EQ(hero->getState(), SPECIAL) << "two taps, walking and light attack fire the special";
        int frames = 0;
        // Frames are counted while the special lasts, and the frame of the press is not among
        // them: 20 counted frames mean 100 points. The limit of 200 keeps the test from hanging if
        // the state never ends.
        while (hero->getState() == SPECIAL && frames < 200) {
            world.frames(1);
            ++frames;
        }
        const float moved = training->muZhuang->getPositionX() - start;
        if (test.dummyAhead) {
            EXPECT_FLOAT_EQ(moved, 5.0f * frames)
                << "expected 5 points for each of the special's " << frames << " frames";
        } else {
            EXPECT_EQ(moved, 0) << "a dummy behind the hero stays";
        }
        world.up(2, button("qingji"));
        world.up(1, right);
        world.frames(2);
    }
}

TEST_P(TrainingTest, CrouchingAndGuardingStayWhileOtherStatesReturnToTheStance) {
    open();
    const eng::Vec2 down = zone("down");
    world.down(1, down);
    // Forty frames are meant to be longer than the animation, so the state seen afterwards is the
    // one the hero keeps or falls back to. The same wait is used for the crouch, the guard and the
    // kick.
    world.frames(40);
    EXPECT_EQ(hero->getState(), CROUCH) << "a held crouch outlasts its animation";
    world.up(1, down);
    world.frames(1);

    world.down(2, button("fangyu"));
    world.frames(1);
    world.up(2, button("fangyu"));
    world.frames(40);
    EXPECT_EQ(hero->getState(), DEFEND) << "a guard outlasts its animation and its button";

    // The kick starts out of the guard that is still up, so this step also shows that an attack
    // button can end a guard.
    world.down(2, button("ti"));
    world.frames(1);
    ASSERT_EQ(hero->getState(), KICK);
    // The flag is set by hand, as if the kick had already been resolved. Otherwise the check for
    // false at the end could pass without the return to the stance clearing anything.
    hero->isAtkDone = true;
    world.up(2, button("ti"));
    world.frames(40);
    EXPECT_EQ(hero->getState(), READY) << "a kick returns to the stance";
    EXPECT_FALSE(hero->isAtkDone) << "returning to the stance clears the resolved attack";
}

// The whole hall on the generated assets: real heroes, the real layout and pictures.
class TrainingOnGeneratedAssets : public TrainingTest {
protected:
    // This replaces the base SetUp and does not call it, because TEST_F supplies no parameter and
    // GetParam() would fail. TearDown is inherited and stops the world as usual.
    void SetUp() override {
        world.startOnGeneratedAssets();
        if (!world.ready()) GTEST_SKIP() << "the generated assets are not there yet";
        Global::init()->playerHeroId = 0;
        Global::init()->isFirstTime = true;
    }
};

TEST_F(TrainingOnGeneratedAssets, HeroWalksToTheDummyAndPushesItAcrossTheHall) {
    open();
    EXPECT_GT(training->muZhuang->getContentSize().width, 0) << "the dummy picture should load";
    EXPECT_TRUE(training->controller->guideMoveIntroduce->runningActionCount() > 0)
        << "first visit: blinking";
    const eng::Vec2 right = zone("right");
    world.down(1, right);
    int walked = 0;
    // The walk ends at contact or after 600 frames, whichever comes first. The assertion after the
    // loop tells the two apart, so a hero who never arrives fails there and does not spoil the
    // push checks.
    while (!attackReachesDummy() && walked < 600) {
        world.frames(1);
        ++walked;
    }
    ASSERT_TRUE(attackReachesDummy()) << "walking right should bring the hero to the dummy";
    EXPECT_LT(training->bg->getPositionX(), -20) << "walking right scrolls the hall";
    world.up(1, right);
    world.frames(1);

    const float start = training->muZhuang->getPositionX();
    // Each button is held for one frame, and the 60 frames that follow leave time for the attack
    // to finish before the next press. Only a net move to the right is checked, as the number of
    // contacts depends on the real animations.
    for (const char* attack : {"qingji", "zhongji", "ti"}) {
        world.down(2, button(attack));
        world.frames(1);
        world.up(2, button(attack));
        world.frames(60);
    }
    EXPECT_GT(training->muZhuang->getPositionX(), start) << "the attacks should push the dummy away";

    // The special from walking after two taps, as a player does it.
    const float beforeSpecial = training->muZhuang->getPositionX();
    // Moving the hero back to 50 puts the dummy ahead of him again, which the special needs in
    // order to push it.
    hero->setPositionX(50);
    world.tap(1, right);
    world.down(1, right);
    world.frames(3);
    world.down(2, button("qingji"));
    world.frames(1);
    EXPECT_EQ(hero->getState(), SPECIAL);
    world.up(2, button("qingji"));
    world.frames(30);
    // Thirty frames after the press at 5 points each give at least 150. The bound is a minimum
    // because one more frame, that of the press, lies inside the measured span.
    EXPECT_GE(training->muZhuang->getPositionX() - beforeSpecial, 5 * 30) << "the special pushes every frame";
}

INSTANTIATE_TEST_SUITE_P(Layouts, TrainingTest,
                         ::testing::Values(LayoutSource::Fixture, LayoutSource::Generated), sourceName);

}  // namespace
