// The fight's step of the action phase: both fighters' moves step in the order they began (also after a
// restore), the skeletons behind every move of the frame, and a paused fighter's moves or a paused skeleton
// not at all.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/fight/FightScene.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HerosAnim.h"
#include "game/rules/FighterMoves.h"
#include "tests/game/fight/FightWorld.h"

namespace {

using fight_test::FightWorld;

class ActionPhaseTest : public FightWorld {
protected:
    // A move of `frames` frames straight to the right, with `end` at its end.
    static FighterMove rightBy(int frames, FighterMove::End end = FighterMove::NoEnd) {
        return FighterMove::chain(static_cast<float>(frames) / 60.0f, 40.0f, 0.0f, end);
    }
};

// What the player's move finds of the opponent in the frame it ends, beside how the opponent was before and
// after that frame.
struct AtTheEnd {
    bool ended = false;
    float opponentX = 0, opponentXBefore = 0, opponentXAfter = 0;
    int64_t opponentPose = 0, opponentPoseBefore = 0, opponentPoseAfter = 0;
    // The frame the player's move ended in.
    int64_t frame = 0;

    bool operator==(const AtTheEnd&) const = default;
};

// Two moves that end in the same frame, the first begun a frame before the other: the fighter whose move
// began first steps first, and the skeletons step only behind both. A restore while both are under way brings
// that order back.
TEST_F(ActionPhaseTest, MovesStepInTheOrderTheyBeganAndTheSkeletonsBehindThem) {
    for (const bool opponentFirst : {true, false}) {
        SCOPED_TRACE(opponentFirst ? "the opponent's move began first" : "the player's move began first");
        FightScene* fight = startFight();
        ASSERT_NE(fight, nullptr);
        faceOff(fight);
        Hero* player = fight->playerHero;
        Hero* opponent = fight->opponentHero;
        AtTheEnd seen;
        player->setMoveEndHandler([&](FighterMove::End) {
            seen.ended = true;
            seen.opponentX = opponent->getPositionX();
            seen.opponentPose = opponent->herosAnim->framesSincePlay();
            seen.frame = fight->fightState.frame;
            // The end plays an animation in the frame it comes in, as landing does.
            player->herosAnim->play(player->herosAnim->currentAnimationName());
        });
        // The opponent's skeleton plays all along (the fixture's animations last 12 frames).
        opponent->herosAnim->play(opponent->herosAnim->currentAnimationName());
        Hero* first = opponentFirst ? opponent : player;
        Hero* second = opponentFirst ? player : opponent;
        first->runMove(rightBy(6));
        frames(1);
        second->runMove(rightBy(5, FighterMove::JumpEnd));
        frames(1);

        FightSnapshot saved;
        ASSERT_TRUE(fight->save(saved));
        auto playToTheEnd = [&] {
            seen = AtTheEnd{};
            for (int i = 0; i < 10 && !seen.ended; ++i) {
                const float x = opponent->getPositionX();
                const int64_t pose = opponent->herosAnim->framesSincePlay();
                frames(1);
                seen.opponentXBefore = x;
                seen.opponentPoseBefore = pose;
            }
            seen.opponentXAfter = opponent->getPositionX();
            seen.opponentPoseAfter = opponent->herosAnim->framesSincePlay();
            return seen;
        };
        const AtTheEnd once = playToTheEnd();
        ASSERT_TRUE(once.ended);
        ASSERT_EQ(opponent->moves().count, 0) << "both moves end in the same frame";
        ASSERT_NE(once.opponentXAfter, once.opponentXBefore) << "the opponent's last step moves it";
        EXPECT_EQ(once.opponentX, opponentFirst ? once.opponentXAfter : once.opponentXBefore);
        EXPECT_EQ(once.opponentPose, once.opponentPoseBefore) << "a skeleton stepped before a move";
        EXPECT_EQ(once.opponentPoseAfter, once.opponentPoseBefore + 1);
        // The animation the end played counts from its own frame: nothing of it has played yet.
        EXPECT_EQ(player->herosAnim->framesSincePlay(), 0);

        fight->restore(saved);
        EXPECT_EQ(playToTheEnd(), once) << "the restore lost the order the moves began in";
    }
}

// A paused fighter's moves stand still while its skeleton plays on; a paused skeleton stands still too; the
// other fighter goes on all along, and each goes on from where it stopped once resumed.
TEST_F(ActionPhaseTest, APausedFightersMovesAndAPausedSkeletonDoNotStep) {
    FightScene* fight = startFight();
    ASSERT_NE(fight, nullptr);
    faceOff(fight);
    Hero* player = fight->playerHero;
    Hero* opponent = fight->opponentHero;
    for (Hero* hero : {player, opponent}) {
        hero->runMove(rightBy(8));
        hero->herosAnim->play(hero->herosAnim->currentAnimationName());
    }
    frames(2);
    opponent->pause();
    const float opponentX = opponent->getPositionX(), playerX = player->getPositionX();
    const int64_t pose = opponent->herosAnim->framesSincePlay();
    frames(2);
    EXPECT_EQ(opponent->getPositionX(), opponentX) << "a paused fighter's move stepped";
    EXPECT_EQ(opponent->herosAnim->framesSincePlay(), pose + 2) << "the fighter's pause stopped its skeleton";
    opponent->herosAnim->pause();
    frames(2);
    EXPECT_EQ(opponent->herosAnim->framesSincePlay(), pose + 2) << "a paused skeleton stepped";
    EXPECT_NE(player->getPositionX(), playerX);
    EXPECT_EQ(player->herosAnim->framesSincePlay(), pose + 4);

    opponent->resume();
    opponent->herosAnim->resume();
    const float stoppedAt = opponent->getPositionX();
    frames(1);
    EXPECT_NE(opponent->getPositionX(), stoppedAt);
    EXPECT_EQ(opponent->herosAnim->framesSincePlay(), pose + 3);
    // Begun between frames, the move stepped once before the pause: after the resume's step six are left,
    // and it ends in the sixth frame from there, no sooner.
    frames(5);
    EXPECT_EQ(opponent->moves().count, 1);
    frames(1);
    EXPECT_EQ(opponent->moves().count, 0);
}

}  // namespace
