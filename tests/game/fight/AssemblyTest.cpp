// Setting up a fight: fighters from the game state, portraits and their mirroring, widgets, the carried
// values, the opening sound under the music switch, and what the host and the runner are told.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "FightWorld.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "game/core/Global.h"
#include "game/fight/ControllerScene.h"
#include "game/fight/FightScene.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HeroAI.h"

namespace fight_test {
namespace {

using Assembly = FightWorld;

// Compares whole paths, so the caller must spell the path exactly as the audio log reports it.
bool played(const std::vector<std::string>& effects, const std::string& path) {
    return std::find(effects.begin(), effects.end(), path) != effects.end();
}

// Checks the state a fight has right after set-up, before the intro ends. The ids go into Global
// before startFight because the fighters are built from them.
TEST_F(Assembly, NormalModeFightersWidgetsAndPortraits) {
    Global* g = Global::init();
    g->playerHeroId = 7;
    g->aiHeroId = 2;
    // Passing false keeps the intro timer and the computer's own step. A quiet start would enable
    // the pause button and break the check on it further down.
    FightScene* fight = startFight(false);
    ASSERT_NE(fight, nullptr);

    EXPECT_EQ(fight->playerHero->getId(), 7);
    EXPECT_EQ(fight->aiHero->getId(), 2);
    EXPECT_EQ(fight->getAiId(), 2);
    EXPECT_EQ(fight->playerHero->getPosition(), eng::Vec2(50, -40));
    EXPECT_EQ(fight->aiHero->getPosition(), eng::Vec2(760, -40));
    EXPECT_EQ(fight->playerHero->getState(), READY);
    EXPECT_FALSE(fight->aiHero->isFacingRight) << "the computer starts facing the player";

    auto* portrait1 = fight->rootWidget->find<eng::ImageView>("touxiang1");
    auto* portrait2 = fight->rootWidget->find<eng::ImageView>("touxiang2");
    // Picture numbers run one ahead of hero ids: id 7 shows r8 and id 2 shows r3. The name labels
    // follow the same rule.
    EXPECT_EQ(portrait1->getPicturePath(), "SelectScene/Hero/r8.png");
    EXPECT_TRUE(portrait1->isFlippedX()) << "player picture 8 (> 6) is mirrored";
    EXPECT_EQ(portrait2->getPicturePath(), "SelectScene/Hero/r3.png");
    EXPECT_TRUE(portrait2->isFlippedX()) << "opponent picture 3 (<= 6) is mirrored";
    // The names beside the portraits, under the bars: the player's after its portrait, the computer's
    // before its own.
    auto* name1 = dynamic_cast<eng::Sprite*>(fight->rootWidget->getChildByName("playerName"));
    auto* name2 = dynamic_cast<eng::Sprite*>(fight->rootWidget->getChildByName("aiName"));
    ASSERT_TRUE(name1 && name2);
    EXPECT_TRUE(name1->getTexture()->getPath().ends_with("SelectScene/Hero/label8.png"));
    EXPECT_TRUE(name2->getTexture()->getPath().ends_with("SelectScene/Hero/label3.png"));
    EXPECT_GE(name1->getBoundingBox().getMinX(), portrait1->getBoundingBox().getMaxX());
    EXPECT_LE(name2->getBoundingBox().getMaxX(), portrait2->getBoundingBox().getMinX());

    // startFight writes -1 into this bar and steps up to three frames until it changes, so 100
    // here was put there by the fight's own step.
    EXPECT_FLOAT_EQ(fight->playerHpBar->getPercent(), 100);
    EXPECT_FLOAT_EQ(fight->aiMpBar->getPercent(), 0);
    for (eng::ImageView* charge :
         {fight->playerMpFull1, fight->playerMpFull2, fight->aiMpFull1, fight->aiMpFull2})
        EXPECT_FALSE(charge->isVisible()) << "charges start hidden";
    EXPECT_FALSE(fight->pauseButton->isEnabled()) << "the pause button waits for the intro";
    EXPECT_FALSE(fight->comboNumLabel->isVisible());
    EXPECT_FALSE(fight->controller->fightButton->isVisible());
    EXPECT_FALSE(fight->controller->introduce->isVisible());
    EXPECT_FALSE(fight->controller->guideMoveIntroduce->isVisible());
    EXPECT_EQ(fight->controller->guideAtkIntroduce->runningActionCount(), 0u) << "help blinking stopped";

    // The stage is one of the four pictures, scrolled from -620.
    ASSERT_NE(fight->stage, nullptr);
    EXPECT_EQ(fight->stage->getPosition(), eng::Vec2(-620, 0));
    EXPECT_EQ(fight->controller->bg, fight->stage);
    EXPECT_EQ(fight->controller->hero, fight->playerHero);
    EXPECT_EQ(fight->aiHero->playerHero, fight->playerHero);

    EXPECT_TRUE(played(effects(), "Music/begin.mp3"));
    // Events come back in the order they were written, so the last one is the newest message to
    // the host. The emptiness check has to come first, since back() needs at least one entry.
    const auto bridge = traceEvents("bridge");
    ASSERT_FALSE(bridge.empty());
    EXPECT_EQ(bridge.back()["text"], "Enter FightScene");
    EXPECT_EQ(bridge.back()["code"], 4);
    EXPECT_EQ(screens().back(), "FightScene");
}

// Both sides pick by scanning their slots in order and skipping -1. The player gets 4 from slot 1,
// not the later 9, and the opponent is 8 from slot 2, not 11 or 3.
TEST_F(Assembly, ChallengeModeTakesTheFirstStandingHeroAndOpponent) {
    Global* g = Global::init();
    g->isChallengeMode = true;
    g->challengeTeam[0] = -1;
    g->challengeTeam[1] = 4;
    g->challengeTeam[2] = 9;
    g->challengeLevel = 2;
    const int32_t opponents[5] = {-1, -1, 8, 11, 3};
    std::copy(opponents, opponents + 5, g->challengeOpponents);
    FightScene* fight = startFight();
    EXPECT_EQ(fight->playerHero->getId(), 4);
    EXPECT_EQ(fight->aiHero->getId(), 8);
    auto* portrait1 = fight->rootWidget->find<eng::ImageView>("touxiang1");
    // Id 4 gives picture 5, which is not above 6 and stays as drawn. The opponent's rule is the
    // reverse: id 8 gives picture 9, which is above 6 and also stays as drawn.
    EXPECT_EQ(portrait1->getPicturePath(), "SelectScene/Hero/r5.png");
    EXPECT_FALSE(portrait1->isFlippedX()) << "player picture 5 is not mirrored";
    EXPECT_FALSE(fight->rootWidget->find<eng::ImageView>("touxiang2")->isFlippedX()) << "picture 9";
}

// The level limits how many opponent slots are searched. At level 1 these are indices 0 to 2, so
// the 7 at index 3 is not found and the answer falls back to hero 0.
TEST_F(Assembly, ChallengeOpponentsOnlyWithinTheLevelElseHeroZero) {
    Global* g = Global::init();
    g->isChallengeMode = true;
    g->challengeTeam[0] = 3;
    g->challengeLevel = 1;
    g->challengeOpponents[3] = 7;  // beyond level 1's three slots
    FightScene* fight = startFight();
    EXPECT_EQ(fight->getAiId(), 0);
    // The same fight is asked again after Global changed. The new answer shows that getAiId works
    // from the current Global values, not from an id kept since set-up.
    g->challengeLevel = 4;
    g->challengeOpponents[0] = 12;
    EXPECT_EQ(fight->getAiId(), 12);
}

TEST_F(Assembly, CarriedValuesOnlyInChallengeMode) {
    Global* g = Global::init();
    // These values are set before the normal fight and not set again for the challenge fight, so
    // the normal fight must also leave them in Global unchanged.
    g->playerRemainingHp = 37.5f;
    g->aiRemainingMp = 20;
    FightScene* normal = startFight();
    EXPECT_EQ(normal->playerHero->hp, normal->playerHero->maxHp) << "normal mode ignores carried values";

    g->isChallengeMode = true;
    g->challengeTeam[0] = 1;
    g->challengeOpponents[0] = 0;
    // Uses run and not startFight because startFight steps frames, and the first fight step would
    // overwrite the full bars that are checked below.
    run(FightScene::scene());
    FightScene* fight = runningFight();
    EXPECT_FLOAT_EQ(fight->playerHero->hp, 37.5f);
    EXPECT_FLOAT_EQ(fight->playerHero->maxHp, 110) << "the maximum stays";
    EXPECT_FLOAT_EQ(fight->playerHero->mp, 0) << "-1.0 keeps the normal value";
    EXPECT_FLOAT_EQ(fight->aiHero->hp, fight->aiHero->maxHp);
    EXPECT_FLOAT_EQ(fight->aiHero->mp, 20);
    EXPECT_FLOAT_EQ(fight->playerHpBar->getPercent(), 100) << "bars show full until the first frame";
    // Two frames are needed because a schedule made between frames may first count on the frame
    // after next. After them the bars show 37.5 of 110, about 34.1 percent, and 20 of 50, which is
    // 40 percent.
    frames(2);
    EXPECT_FLOAT_EQ(fight->playerHpBar->getPercent(), 37.5f / 110 * 100);
    EXPECT_FLOAT_EQ(fight->aiMpBar->getPercent(), 20.0f / 50 * 100);
}

TEST_F(Assembly, OpeningSoundFollowsTheMusicSwitch) {
    // Sound effects stay switched on, so the missing opening sound can only be due to the music
    // switch.
    Global::init()->isBgMusicEnable = false;
    Global::init()->isSoundEnable = true;
    startFight();
    for (const std::string& path : effects()) EXPECT_NE(path, "Music/begin.mp3");
}

TEST_F(Assembly, DumpsCarryTheFightersAndSetReachesThem) {
    FightScene* fight = startFight();
    std::string error;
    // The first call names a known fighter and value and takes effect at once, without a frame.
    // The two after it fail for different reasons: "atk" is not a value that can be set, and
    // "boss" is not a fighter.
    EXPECT_TRUE(fight->setFighterValue("ai", "hp", 12.5f, error)) << error;
    EXPECT_FLOAT_EQ(fight->aiHero->hp, 12.5f);
    EXPECT_FALSE(fight->setFighterValue("ai", "atk", 1, error));
    EXPECT_FALSE(fight->setFighterValue("boss", "hp", 1, error));
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    fight->addToDump(line);
    // An exact comparison works here because 12.5 has an exact binary form, so it does not change
    // between float and the JSON number.
    EXPECT_EQ(line["ai"]["hp"], 12.5f);
    EXPECT_EQ(line["player"]["state"], "READY");
    EXPECT_EQ(line["comboCount"], 0);
}

}  // namespace
}  // namespace fight_test
