// The versus screen: the clash rule, the normal-mode draw, the challenge compare order, the boss, the
// mirrored portraits sliding in, the sound and the change to the fight.
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>
#include <utility>

#include "../fight/FightWorld.h"
#include "engine/clock/Clock.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/core/Global.h"
#include "game/fight/FightScene.h"
#include "game/fighters/HeroAI.h"
#include "game/screens/Vs.h"

namespace fight_test {
namespace {

// Shows the versus screen with chosen heroes and checks the opponent, the portraits and the change
// to the fight. Inputs go through the shared Global object: normal mode draws the opponent from
// the clock second, while challenge mode takes it from the opponent and team arrays. Those values
// have to be written before show(), which builds and runs the splash. Results are then read from
// Global, from nodes found by name, or from the fight that follows after enough frames. The clock
// is fixed for the length of a test, so a draw can be repeated.
class Versus : public FightWorld {
protected:
    void SetUp() override {
        FightWorld::SetUp();
        eng::Clock::setFixed(kClockStart);
    }
    void TearDown() override {
        // The clock setting is global, so it goes back to real time before the base class cleans
        // up. Left fixed, it would carry over into later tests.
        eng::Clock::setReal();
        FightWorld::TearDown();
    }
    Vs* show() {
        eng::Scene* scene = Vs::scene();
        run(scene);
        return scene->getChildren().empty() ? nullptr : dynamic_cast<Vs*>(scene->getChildren()[0]);
    }
    // The result is null both when no node has this name and when the node is not a sprite, so
    // callers have to check it before use.
    static eng::Sprite* portrait(Vs* vs, const char* name) {
        return dynamic_cast<eng::Sprite*>(findNode(vs, name));
    }
    // The first clock second from kClockStart on whose draw (srand48(seconds), lrand48() % 12) is `id`.
    static int64_t secondDrawing(int id) {
        // The search repeats the draw for one second after another until it gives the wanted id.
        // It has no upper limit: the remainder by 12 is 0 to 11, so an id outside that range would
        // loop forever.
        for (int64_t s = kClockStart;; ++s) {
            srand48(static_cast<long>(s));
            if (lrand48() % 12 == id) return s;
        }
    }
    static constexpr int64_t kClockStart = 1767225600;
};

// A clash moves the id up by one, so 5 against 5 gives 6 and 10 against 10 gives 11, while 11
// jumps to 4. Different ids stay as they are, and so do an id compared with the empty slot -1 and
// hero 12 against 3.
TEST_F(Versus, StopSameHeroMovesAClashToTheNextIdAndElevenToFour) {
    const struct {
        int hero, other, after;
    } cases[] = {{5, 5, 6}, {11, 11, 4}, {10, 10, 11}, {0, 0, 1}, {3, 7, 3}, {4, -1, 4}, {12, 3, 12}};
    for (const auto& c : cases) {
        // stopSameHero changes its first argument in place, so it works on a copy and the table
        // row stays available for the message.
        int hero = c.hero;
        Vs::stopSameHero(hero, c.other);
        EXPECT_EQ(hero, c.after) << c.hero << " against " << c.other;
    }
}

TEST_F(Versus, NormalDrawWithItsClashRule) {
    const struct { int drawn, player, opponent; } cases[] = {{5, 5, 6}, {11, 11, 4}, {3, 7, 3}};
    for (const auto& c : cases) {
        // Fixing the clock at a second known to draw this id makes the random choice predictable.
        // Drawn 5 against player 5 then has to end as 6, and drawn 3 against player 7 stays 3.
        eng::Clock::setFixed(secondDrawing(c.drawn));
        Global::init()->playerHeroId = c.player;
        show();
        EXPECT_EQ(Global::init()->aiHeroId, c.opponent) << "drawn " << c.drawn << " for player " << c.player;
    }
}

// The second case pins the order of comparison. Opponent 3 meets entry 2 = 4 first and does not
// clash, then meets entry 1 = 3 and becomes 4. Entry 2 is not compared again, so the 4 stays.
// Going through the team from entry 0 upwards would turn 3 into 4 and then into 5. In each case
// the slot in play is the first opponent that is not -1.
TEST_F(Versus, ChallengeCompareOrderWithTheClashThatStays) {
    const struct {
        const char* what;
        int level;
        int32_t opponents[5];
        int32_t team[3];
        int slot;
        int opponent;
    } cases[] = {
        {"level 1, opponent 0 against team 0 6 2", 1, {0, 6, 2, -1, -1}, {0, 6, 2}, 0, 1},
        {"opponent 3 against entries 2 = 4 and 1 = 3: becomes 4 and stays",
         2,
         {-1, 3, 8, 11, -1},
         {0, 3, 4},
         1,
         4},
        {"no clash", 3, {-1, -1, 5, 10, 9}, {0, 3, 4}, 2, 5},
        {"opponent 2 against entry 2 = 2, empty slots no clash", 1, {-1, -1, 2, -1, -1}, {-1, -1, 2}, 2, 3},
        {"the boss at level 4 whatever the team", 4, {12, -1, -1, -1, -1}, {11, 12, 0}, 0, 12},
    };
    Global* g = Global::init();
    for (const auto& c : cases) {
        g->isChallengeMode = true;
        g->challengeLevel = c.level;
        // The screen writes the adjusted opponent back into the array, so both arrays are filled
        // anew for each case and nothing is left over from the one before.
        std::copy(c.opponents, c.opponents + 5, g->challengeOpponents);
        std::copy(c.team, c.team + 3, g->challengeTeam);
        Vs* vs = show();
        ASSERT_NE(vs, nullptr);
        EXPECT_EQ(g->challengeOpponents[c.slot], c.opponent) << c.what << ": changed in place";
        EXPECT_EQ(portrait(vs, "aiPortrait")->getTexture() != nullptr, true) << c.what;
        // The fight meets the opponent the splash showed.
        frames(90 + 60 + 2);
        FightScene* fight = runningFight();
        ASSERT_NE(fight, nullptr) << c.what;
        EXPECT_EQ(fight->aiHero->getId(), c.opponent) << c.what;
    }
}

// Heroes 0 and 5 are mirrored on the opponent's side, while 6 and 11 are mirrored on the player's.
// The pairs include 5 and 6, where the rule changes over.
TEST_F(Versus, PortraitsMirroredAndSlidingIn) {
    const struct {
        int player, ai;
        bool playerMirrored, aiMirrored;
    } cases[] = {{0, 5, false, true}, {5, 6, false, false}, {6, 11, true, false}, {11, 0, true, true}};
    for (const auto& c : cases) {
        Global* g = Global::init();
        g->isChallengeMode = true;
        g->challengeLevel = 1;
        g->challengeTeam[0] = c.player;
        // The unused team slots are emptied so that the clash rule cannot shift the opponent. A
        // leftover 6 there would turn opponent 6 into 7 and the wrong portrait would be checked.
        g->challengeTeam[1] = g->challengeTeam[2] = -1;
        g->challengeOpponents[0] = c.ai;
        Vs* vs = show();
        eng::Sprite* player = portrait(vs, "playerPortrait");
        eng::Sprite* ai = portrait(vs, "aiPortrait");
        ASSERT_TRUE(player && ai);
        EXPECT_EQ(player->isFlippedX(), c.playerMirrored) << "player hero " << c.player;
        EXPECT_EQ(ai->isFlippedX(), c.aiMirrored) << "opponent hero " << c.ai;
        EXPECT_FLOAT_EQ(player->getScale(), 1.5f);
        EXPECT_EQ(player->getPosition(), eng::Vec2(-100, 130));
        EXPECT_EQ(ai->getPosition(), eng::Vec2(900, 320));
        // After 32 frames, a little over half a second, the slide has ended. The player rests at
        // 800 / 6, about 133.3, and the opponent at five times that, about 666.7. Both heights
        // stay as they were at the start.
        frames(32);
        EXPECT_NEAR(player->getPositionX(), 800.0f / 6, 1e-3);
        EXPECT_FLOAT_EQ(player->getPositionY(), 130);
        EXPECT_NEAR(ai->getPositionX(), 5 * 800.0f / 6, 1e-3);
        EXPECT_FLOAT_EQ(ai->getPositionY(), 320);
    }
}

TEST_F(Versus, NamesUnderThePortraitsStayOnTheScreen) {
    for (auto [playerId, aiId] : {std::pair{0, 11}, std::pair{11, 12}, std::pair{7, 3}}) {
        Global* g = Global::init();
        g->isChallengeMode = true;
        g->challengeLevel = 1;
        g->challengeTeam[0] = playerId;
        g->challengeTeam[1] = g->challengeTeam[2] = -1;
        g->challengeOpponents[0] = aiId;
        Vs* vs = show();
        frames(32);  // the portraits have come to rest
        for (auto [portraitName, name, id] : {std::tuple{"playerPortrait", "playerName", playerId},
                                              std::tuple{"aiPortrait", "aiName", aiId}}) {
            eng::Sprite* portrait = this->portrait(vs, portraitName);
            auto* card = dynamic_cast<eng::Sprite*>(portrait ? portrait->getChildByName(name) : nullptr);
            ASSERT_NE(card, nullptr) << name << " of hero " << id;
            // Picture numbers start at 1 and hero ids at 0, so hero 0 has name1.png and hero 12
            // has name13.png.
            EXPECT_TRUE(card->getTexture()->getPath().ends_with("SelectScene/Hero/name" +
                                                                std::to_string(id + 1) + ".png"));
            const eng::Rect box = card->getBoundingBox();
            // The card's box is in the portrait's coordinates. Converting two opposite corners to
            // world space takes in the portrait's position and its scale of 1.5, so the limits are
            // compared with real screen points.
            const eng::Vec2 lo = portrait->convertToWorldSpace(eng::Vec2(box.getMinX(), box.getMinY()));
            const eng::Vec2 hi = portrait->convertToWorldSpace(eng::Vec2(box.getMaxX(), box.getMaxY()));
            EXPECT_GE(lo.x, 0) << name << " of hero " << id << " leaves the screen";
            EXPECT_LE(hi.x, 800) << name << " of hero " << id << " leaves the screen";
            EXPECT_GE(lo.y, 0) << name << " of hero " << id << " leaves the screen";
            EXPECT_LT(hi.y, portrait->getPositionY())
                << name << " of hero " << id << " is not under the portrait";
        }
    }
}

TEST_F(Versus, NormalFightAfterOnePointFiveSecondsChallengeThroughAFade) {
    for (bool challenge : {false, true}) {
        Global* g = Global::init();
        g->isChallengeMode = challenge;
        g->challengeTeam[0] = 2;
        g->challengeOpponents[0] = 0;
        // Sounds and trace are cleared for each mode, so the exact list of effects below holds
        // just what this splash played.
        clearSounds();
        clearTrace();
        show();
        EXPECT_EQ(effects(), std::vector<std::string>{"Music/vs.mp3"});
        EXPECT_EQ(screens().back(), "Vs");
        // 88 frames are about 1.47 s, just short of the change, and four more make about 1.53 s,
        // just past it. In challenge mode the running scene is then the fade, and runningFight()
        // already finds the fight inside it.
        frames(88);
        EXPECT_EQ(runningFight(), nullptr) << "still the splash before 1.5 s";
        frames(4);
        eng::Scene* running = eng::Director::instance().runningScene();
        const bool fading = dynamic_cast<eng::TransitionScene*>(running) != nullptr;
        EXPECT_EQ(fading, challenge) << (challenge ? "challenge mode fades" : "normal mode changes at once");
        EXPECT_NE(runningFight(), nullptr);
        if (challenge) {
            frames(62);
            EXPECT_EQ(dynamic_cast<eng::TransitionScene*>(eng::Director::instance().runningScene()), nullptr)
                << "the fade lasts 1.0 s";
        }
    }
}

TEST_F(Versus, VsSoundFollowsTheSoundSwitch) {
    Global::init()->isSoundEnable = false;
    show();
    EXPECT_TRUE(effects().empty());
}

}  // namespace
}  // namespace fight_test
