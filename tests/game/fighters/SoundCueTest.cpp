// Sound cues of the state changes: file paths, effect parameters, the sound switch and the log line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FighterTestWorld.h"
#include "engine/log/Log.h"
#include "game/core/Global.h"
#include "game/fighters/Hero.h"

namespace fighters_test {
namespace {

using SoundCues = FighterWorld;

// The file each state's entry plays for hero `id` ("" = silent).
std::string expectedCue(int id, HEROSTATE s) {
    // Attack and hit sounds have a folder per hero, such as "Music/3/ti.mp3" for hero 3; walking
    // and jumping share one file among all heroes.
    const std::string own = "Music/" + std::to_string(id) + "/";
    switch (s) {
        case WALK:
            return "Music/zou.mp3";
        case JUMP:
            return "Music/fangun.mp3";
        case AIR_KICK:
        case CROUCH_STRIKE:
        case KICK:
            return own + "ti.mp3";
        case KNOCKDOWN:
        case HIT:
            return own + "jizhong.mp3";
        case LIGHT_ATTACK:
            return own + "qingji.mp3";
        case HEAVY_ATTACK:
            return own + "zhongji.mp3";
        case SPECIAL:
            return own + "dazhao.mp3";
        // Covers READY, CROUCH, DEFEND, FROZEN, BLOWN_AWAY and BOUND.
        default:
            return "";
    }
}

TEST_F(SoundCues, EveryStateOfEveryHeroPlaysItsCueOnceAtNeutralSettings) {
    for (int id = 0; id < 13; ++id) {
        Hero* hero = addHero(id);
        for (int s = 0; s < kHeroStateCount; ++s) {
            const auto state = static_cast<HEROSTATE>(s);
            frames(kAnimationFrames + 2);
            // Going back to READY each time keeps the states from refusing one another. From READY
            // the only request that can be refused is READY itself, and it has no cue to miss.
            hero->changeState(READY);
            // Cleared after the return to READY, so that what is recorded belongs to the tested
            // change alone.
            clearSounds();
            hero->changeState(state);
            const std::string want = expectedCue(id, state);
            const auto played = sounds();
            const std::string what = "hero " + std::to_string(id) + " entering " + heroStateName(state);
            if (want.empty()) {
                EXPECT_TRUE(played.empty()) << what << " should be silent, played " << played.size();
                continue;
            }
            // Must be an ASSERT: with nothing recorded, played[0] below would read past the end of
            // an empty vector.
            ASSERT_EQ(played.size(), 1u) << what;
            EXPECT_EQ(played[0].path, want) << what;
            EXPECT_EQ(played[0].pitch, 1.0f) << what;
            EXPECT_EQ(played[0].pan, 0.0f) << what;
            EXPECT_EQ(played[0].gain, 1.0f) << what;
        }
        hero->removeFromParent();
    }
}

TEST_F(SoundCues, SwitchedOffNoStateChangeMakesASound) {
    // Set on the shared Global before the hero exists, so its first change to READY is covered
    // too. TearDown switches sound on again.
    Global::init()->isSoundEnable = false;
    Hero* hero = addHero(3);
    for (int s = 0; s < kHeroStateCount; ++s) {
        frames(kAnimationFrames + 2);
        hero->changeState(READY);
        hero->changeState(static_cast<HEROSTATE>(s));
    }
    EXPECT_TRUE(sounds().empty()) << sounds().size() << " effects played with sound effects off";
}

// Of the six changes after the light attack, KICK and JUMP are refused once each while an
// animation plays. The accepted ones leave one ti and two fangun, in that order.
TEST_F(SoundCues, RefusedChangeIsSilentAndARestartPlaysAgain) {
    Hero* hero = addHero(3);
    hero->changeState(LIGHT_ATTACK);
    clearSounds();
    hero->changeState(KICK);  // refused while qingji plays
    EXPECT_TRUE(sounds().empty()) << "a refused change played a sound";
    // The animation lasts 12 frames and, for a change made between frames, begins to move only on
    // the second one. Two extra frames make sure it has stopped.
    frames(kAnimationFrames + 2);
    hero->changeState(KICK);  // accepted once qingji has stopped
    hero->changeState(JUMP);  // refused: ti plays and KICK is locked
    frames(kAnimationFrames + 2);
    hero->changeState(JUMP);
    hero->changeState(JUMP);  // a jump restarted in the air sounds again
    std::vector<std::string> paths;
    for (const auto& call : sounds()) paths.push_back(call.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"Music/3/ti.mp3", "Music/fangun.mp3", "Music/fangun.mp3"}));
}

// Calls playMusic directly, so the hero stays in READY and no refusal rule takes part. Two states
// without a cue are tried but just one line is expected: BOUND, which comes after FROZEN in the
// enum, writes it, and READY stays quiet.
TEST_F(SoundCues, StatesWithoutACueAboveFrozenWriteTheErrorLine) {
    std::vector<std::string> lines;
    eng::setLogToStderr(false);
    const int sink =
        eng::setLogSink([&](eng::LogPriority, const char*, const char* text) { lines.push_back(text); });
    // Created with the sink already in place, so a line logged while the hero is made or enters
    // READY would fail the comparison as well.
    Hero* hero = addHero(3);
    clearSounds();
    hero->playMusic(BOUND);
    hero->playMusic(READY);
    // The sink holds a reference to the local `lines`, so it has to be removed before the test
    // returns; a later log line would otherwise write into a destroyed vector.
    eng::removeLogSink(sink);
    eng::setLogToStderr(true);
    EXPECT_EQ(lines, (std::vector<std::string>{"stateName: Error!"}));
    EXPECT_TRUE(sounds().empty()) << "a state without a cue has no file to play";
}

}  // namespace
}  // namespace fighters_test
