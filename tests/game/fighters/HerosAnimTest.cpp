// The hero's skeleton: the roster's files, the 20-point placement and independent copies.
#include <gtest/gtest.h>

#include "FighterTestWorld.h"
#include "engine/actions/MoveTo.h"
#include "engine/log/Log.h"
#include "game/fighters/HerosAnim.h"

namespace fighters_test {
namespace {

using Skeletons = FighterWorld;

TEST_F(Skeletons, RosterFilesAndTheBoss) {
    EXPECT_EQ(HerosAnim::animationFile(0), "Heros/heirenwushi/heirenwushi.ExportJson");
    EXPECT_EQ(HerosAnim::animationFile(12), "Heros/boss/boss.ExportJson");
    HerosAnim* boss = HerosAnim::create(12);
    EXPECT_EQ(boss->getId(), 12);
    ASSERT_NE(boss->data(), nullptr) << "the boss skeleton was not built";
    EXPECT_EQ(boss->data()->name, "boss");
    // The id is set even when no skeleton could be built, so the width from the fixture file is
    // what proves the file was read.
    EXPECT_EQ(boss->getContentSize().width, 80.0f) << "the boss skeleton was not built from its file";
}

// Which setter runs depends on the pointer's static type: through HerosAnim* the 20 points are
// added, through eng::Node* they are not. Code that holds the skeleton as a plain node must add
// the offset itself if it wants it.
TEST_F(Skeletons, SetPositionLiftsTwentyPointsButTheEngineSetterDoesNot) {
    HerosAnim* anim = HerosAnim::create(4);
    stage->addChild(anim);
    anim->setPosition(eng::Vec2(0, 0));
    EXPECT_EQ(anim->getPosition().y, 20.0f);
    EXPECT_EQ(anim->getPosition().x, 0.0f);
    static_cast<eng::Node*>(anim)->setPosition(eng::Vec2(10, 10));
    EXPECT_EQ(anim->getPosition().y, 10.0f) << "the engine's own setter must not add the offset";
    // The action moves its target as a plain node, so y ends at 50 and not at 70. Ten frames leave
    // room for the 0.1 second move to finish.
    anim->runAction(eng::MoveTo::create(0.1f, eng::Vec2(50, 50)));
    frames(10);
    EXPECT_EQ(anim->getPosition().y, 50.0f) << "a move action must land where it was told";
}

// Both copies exist before either plays, and the second starts five frames after the first. If
// they shared their playback, b's start would rename a's animation and set its frame count back to
// 0.
TEST_F(Skeletons, TwoOfTheSameHeroAreIndependent) {
    HerosAnim* a = HerosAnim::create(7);
    HerosAnim* b = HerosAnim::create(7);  // registers the same file again
    stage->addChild(a);
    stage->addChild(b);
    a->play("qingji");
    frames(5);
    b->play("ti");
    EXPECT_EQ(a->currentAnimationName(), "qingji");
    EXPECT_GT(a->framesSincePlay(), 0) << "the first skeleton must run on when the second restarts";
    EXPECT_EQ(b->currentAnimationName(), "ti");
    EXPECT_EQ(b->framesSincePlay(), 0);
}

// The roster's ids run from 0 to 12, so 13 is the first one outside. create still returns an
// object that keeps the id, but with no size and nothing to play, so callers can't take a non-null
// result as proof of a skeleton.
TEST_F(Skeletons, AnIdOutsideTheRosterBuildsNothing) {
    HerosAnim* anim = HerosAnim::create(13);
    EXPECT_EQ(anim->getId(), 13);
    EXPECT_EQ(anim->getContentSize().width, 0.0f);
    // The setting is global, so it is turned off just around the one call that is expected to log.
    eng::setLogToStderr(false);
    anim->play("zhunbei");  // safe: logs and changes nothing
    eng::setLogToStderr(true);
    EXPECT_FALSE(anim->isPlaying());
}

}  // namespace
}  // namespace fighters_test
