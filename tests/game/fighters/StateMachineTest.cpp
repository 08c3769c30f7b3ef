// The hero's state machine: the whole refusal table, the effects of an accepted change, the timed
// states counted in frames, and the trace line of every accepted change.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FighterTestWorld.h"
#include "engine/audio/Audio.h"
#include "game/core/Trace.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HerosAnim.h"

namespace fighters_test {
namespace {

constexpr const char* kAnimations[kHeroStateCount] = {
    "zhunbei", "zou", "fangun",  "kongzhongti", "xia",    "xiachuji", "dao", "jizhong",
    "qingji",  "ti",  "zhongji", "dazhao",      "fangyu", "bingdong", "fly", "jingu"};

// What a request meets, by requested state (rows) and current state (columns, in HEROSTATE order
// READY WALK JUMP AIR_KICK CROUCH CROUCH_STRIKE KNOCKDOWN HIT LIGHT_ATTACK KICK HEAVY_ATTACK SPECIAL
// DEFEND FROZEN BLOWN_AWAY BOUND): 'R' refused, 'P' refused while the current animation plays, '.' accepted.
constexpr const char* kRefusals[kHeroStateCount] = {
    /* READY         */ "P...............",
    /* WALK          */ ".PRR.RRRRRR..RRR",
    /* JUMP          */ "...P.PPPPPP..PPP",
    /* AIR_KICK      */ "...R.R..RRRP.RRR",
    /* CROUCH        */ "....RRR..R.R.RRR",
    /* CROUCH_STRIKE */ "...P.PPPPPP..PPP",
    /* KNOCKDOWN     */ "......R......RRR",
    /* HIT           */ "......RR.....RRR",
    /* LIGHT_ATTACK  */ "...P.PPPPPP..PPP",
    /* KICK          */ "...P.PPPPPP..PPP",
    /* HEAVY_ATTACK  */ "...P.PPPPPP..PPP",
    /* SPECIAL       */ "......R....P.RRR",
    /* DEFEND        */ "......R.....RRRR",
    /* FROZEN        */ ".............R..",
    /* BLOWN_AWAY    */ "..............R.",
    /* BOUND         */ "...............R",
};

class StateMachine : public FighterWorld {
protected:
    // A hero in `current`, its animation still playing (a frame in, so a restart shows) or stopped.
    Hero* heroIn(HEROSTATE current, bool playing) {
        Hero* hero = addHero(3);
        if (current != READY) hero->changeState(current);
        EXPECT_EQ(hero->getState(), current) << "could not enter " << heroStateName(current) << " from READY";
        // A change made between frames starts moving from the second frame on.
        frames(playing ? 2 : kAnimationFrames + 2);
        EXPECT_EQ(hero->herosAnim->isPlaying(), playing)
            << heroStateName(current) << ": the fixture animation should " << (playing ? "" : "not ")
            << "be playing";
        return hero;
    }
};

TEST_F(StateMachine, RefusalTableForEveryRequestCurrentStateAndPlaying) {
    for (int req = 0; req < kHeroStateCount; ++req) {
        for (int cur = 0; cur < kHeroStateCount; ++cur) {
            for (bool playing : {true, false}) {
                const auto requested = static_cast<HEROSTATE>(req);
                const auto current = static_cast<HEROSTATE>(cur);
                Hero* hero = heroIn(current, playing);
                const char rule = kRefusals[req][cur];
                const bool expectRefused = rule == 'R' || (rule == 'P' && playing);
                const float mpBefore = hero->mp;
                const int64_t sincePlay = hero->herosAnim->framesSincePlay();
                clearSounds();

                hero->changeState(requested);

                const std::string what = std::string(heroStateName(requested)) + " requested in " +
                                         heroStateName(current) + (playing ? " (playing)" : " (stopped)");
                const bool refused =
                    hero->getState() == current && hero->herosAnim->framesSincePlay() == sincePlay;
                EXPECT_EQ(refused, expectRefused)
                    << what << ": expected " << (expectRefused ? "refused" : "accepted") << ", got "
                    << (refused ? "refused" : "accepted");
                if (expectRefused) {
                    EXPECT_EQ(hero->mp, mpBefore) << what << ": a refused request must not change energy";
                    EXPECT_TRUE(sounds().empty()) << what << ": a refused request must not make a sound";
                } else {
                    EXPECT_EQ(hero->getState(), requested) << what;
                    EXPECT_EQ(hero->herosAnim->currentAnimationName(), kAnimations[req]) << what;
                    EXPECT_EQ(hero->herosAnim->framesSincePlay(), 0)
                        << what << ": the animation must restart";
                    const float gain = requested == HIT || requested == KNOCKDOWN ? 10.0f : 0.0f;
                    EXPECT_EQ(hero->mp, mpBefore + gain) << what << ": energy";
                }
                hero->removeFromParent();
            }
        }
    }
}

TEST_F(StateMachine, LockedStatesAreTheTen) {
    const std::vector<HEROSTATE> locked = {AIR_KICK, CROUCH_STRIKE, KNOCKDOWN, HIT,        LIGHT_ATTACK,
                                           KICK,     HEAVY_ATTACK,  FROZEN,    BLOWN_AWAY, BOUND};
    for (int s = 0; s < kHeroStateCount; ++s) {
        Hero* hero = addHero(0);
        hero->changeState(static_cast<HEROSTATE>(s));
        const bool expected = std::find(locked.begin(), locked.end(), s) != locked.end();
        EXPECT_EQ(hero->unStopState(), expected) << heroStateName(static_cast<HEROSTATE>(s));
        hero->removeFromParent();
    }
}

// A hero whose READY animation loops never restarts it: READY while READY is always refused.
TEST_F(StateMachine, LoopingAnimationCountsAsPlayingForEver) {
    useHeroes({"zhunbei"});
    Hero* hero = addHero(5);
    frames(3 * kAnimationFrames);
    const int64_t sincePlay = hero->herosAnim->framesSincePlay();
    hero->changeState(READY);
    EXPECT_EQ(hero->herosAnim->framesSincePlay(), sincePlay) << "a looping zhunbei must not restart";
}

struct Timed {
    HEROSTATE state;
    int frames;
};

TEST_F(StateMachine, TimedStatesEndOnTheirExactFrameWithTheCounterBackToZero) {
    for (Timed t : {Timed{FROZEN, 150}, Timed{BLOWN_AWAY, 90}, Timed{KNOCKDOWN, 60}, Timed{BOUND, 180}}) {
        Hero* hero = addHero(1);
        frames(1);  // the hero's step runs from the frame after its creation
        hero->changeState(t.state);
        frames(t.frames - 1);
        EXPECT_EQ(hero->getState(), t.state) << heroStateName(t.state) << " ended before frame " << t.frames;
        EXPECT_EQ(hero->stateFrameCount, t.frames - 1) << heroStateName(t.state);
        frames(1);
        EXPECT_EQ(hero->getState(), READY)
            << heroStateName(t.state) << " still on after " << t.frames << " frames";
        EXPECT_EQ(hero->stateFrameCount, 0) << heroStateName(t.state) << ": counter not reset";
        EXPECT_EQ(hero->herosAnim->currentAnimationName(), "zhunbei");
        hero->removeFromParent();
    }
}

// The counter is reset only when a timed state completes: a special that catches a hero lying knocked
// down ends as many frames early as the knockdown had counted.
TEST_F(StateMachine, TimedStateEnteredFromKnockdownEndsEarly) {
    Hero* hero = addHero(1);
    frames(1);
    hero->changeState(KNOCKDOWN);
    frames(20);
    hero->changeState(BLOWN_AWAY);
    ASSERT_EQ(hero->getState(), BLOWN_AWAY) << "BLOWN_AWAY during KNOCKDOWN must be accepted";
    EXPECT_EQ(hero->stateFrameCount, 20) << "entering a state must not touch the counter";
    frames(69);
    EXPECT_EQ(hero->getState(), BLOWN_AWAY) << "expected 70 more frames thrown (90 - 20)";
    frames(1);
    EXPECT_EQ(hero->getState(), READY) << "expected the throw to end 20 frames early";
    EXPECT_EQ(hero->stateFrameCount, 0);
}

// A count left by a longer timed state (a frozen hero that jumped out once its animation stopped) must
// not keep a later, shorter timed state on for ever.
TEST_F(StateMachine, LeftoverCountEndsAShorterTimedStateAtOnce) {
    Hero* hero = addHero(1);
    hero->changeState(FROZEN);
    frames(100);
    hero->changeState(JUMP);
    ASSERT_EQ(hero->getState(), JUMP) << "JUMP is accepted once bingdong has stopped";
    hero->changeState(KNOCKDOWN);
    frames(1);
    EXPECT_EQ(hero->getState(), READY) << "a count of 101 is already past KNOCKDOWN's 60 frames";
    EXPECT_EQ(hero->stateFrameCount, 0);
}

TEST_F(StateMachine, EveryHeroPlaysEveryStateAnimation) {
    for (int id = 0; id < 13; ++id) {
        Hero* hero = addHero(id);
        ASSERT_EQ(hero->herosAnim->data()->name, HerosAnim::skeletonName(id)) << "hero " << id;
        for (int s = 0; s < kHeroStateCount; ++s) {
            frames(kAnimationFrames + 2);
            hero->changeState(READY);
            hero->changeState(static_cast<HEROSTATE>(s));
            EXPECT_EQ(hero->herosAnim->currentAnimationName(), kAnimations[s])
                << "hero " << id << " in " << heroStateName(static_cast<HEROSTATE>(s));
        }
        hero->removeFromParent();
    }
}

// {"ev":"state"} for every accepted change, restarts included, after the change's sound cue.
TEST_F(StateMachine, TraceWritesEachAcceptedChangeAfterItsCue) {
    const std::string path = makeTempFolder("trace") + "/trace.jsonl";
    ASSERT_TRUE(Trace::open(path));
    eng::Audio::setCallObserver([](const eng::AudioCall& call) { Trace::audio(call); });
    Hero* hero = addHero(4);    // READY
    hero->changeState(JUMP);    // accepted, cue
    hero->changeState(JUMP);    // restart: accepted again
    hero->changeState(WALK);    // refused during a jump
    hero->changeState(DEFEND);  // accepted, no cue
    eng::Audio::setCallObserver(nullptr);
    Trace::close();

    std::vector<std::string> events;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j["ev"] == "state") {
            EXPECT_EQ(j["who"], "player");
            EXPECT_EQ(j["id"], 4);
            events.push_back("state " + j["state"].get<std::string>());
        } else if (j["ev"] == "effect") {
            events.push_back("effect " + j["path"].get<std::string>());
        }
    }
    const std::vector<std::string> expected = {"state READY", "effect Music/fangun.mp3",
                                               "state JUMP",  "effect Music/fangun.mp3",
                                               "state JUMP",  "state DEFEND"};
    EXPECT_EQ(events, expected);
}

}  // namespace
}  // namespace fighters_test
