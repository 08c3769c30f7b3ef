// The fight writes its state's hash every 60 frames and once when it ends, and the state it hashes is the
// one on screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "FightWorld.h"
#include "game/fight/FightScene.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HeroAI.h"

namespace fight_test {
namespace {

// Runs a fight frame by frame and reads back the "hash" events it traced, next to the fight's own
// state and a static hash over finished fights. The steps depend on their order: the periodic
// hashes are counted while both heroes still fight, then captureState is compared with the live
// heroes, and only then does the AI hero lose its hp, so that a third event can be put down to the
// end of the fight.
class StateHash : public FightWorld {};

TEST_F(StateHash, EverySixtyFramesAndOnceAtTheEnd) {
    FightScene* fight = startFight(false);
    const int64_t start = fight->fightState.frame;
    frames(130);
    EXPECT_EQ(fight->fightState.frame, start + 130) << "the fight counts each of its frames once";
    std::vector<nlohmann::json> hashes = traceEvents("hash");
    // Counts the multiples of 60 passed since start: from frame 0, 130 / 60 - 0 = 2. From frame 50
    // it would be 180 / 60 - 0 = 3, so the next assertion also needs start % 60 to be below 50.
    ASSERT_EQ(hashes.size(), size_t((start + 130) / 60 - start / 60)) << "one hash at every 60th frame";
    ASSERT_EQ(hashes.size(), 2u);
    const std::regex hex("^[0-9a-f]{16}$");
    for (const auto& h : hashes) EXPECT_TRUE(std::regex_match(h["value"].get<std::string>(), hex)) << h;
    EXPECT_NE(hashes[0]["value"], hashes[1]["value"]) << "the fight's clock moved between the two";

    fight->captureState();
    EXPECT_EQ(fight->fightState.player.x, fight->playerHero->getPositionX());
    EXPECT_EQ(fight->fightState.ai.state, fight->aiHero->getState());

    const uint64_t before = FightScene::finishedFightsHash();
    fight->aiHero->hp = 0;
    // Any 60 frames in a row contain a multiple of 60, so a fight that went on hashing after its
    // end would show up as a fourth event.
    frames(60);
    hashes = traceEvents("hash");
    ASSERT_EQ(hashes.size(), 3u) << "the end of the fight writes one more, and then none";
    EXPECT_NE(FightScene::finishedFightsHash(), before) << "the finished fight joins the run's hash";
}

}  // namespace
}  // namespace fight_test
