// The fight state's hash sees every field's value and nothing else, and the fight's clock tells the time
// exactly as the engine's fixed clock does.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <set>

#include "engine/clock/Clock.h"
#include "game/rules/FightState.h"

namespace {

// The base state that the hash tests change one field at a time. A few fields get values of their
// own on each side, along with a running clock and a seeded generator, and the rest keep their
// defaults. A case that only writes the value already here changes nothing and fails its check, so
// look at the cases below before changing a value.
FightState sample() {
    FightState s;
    s.player.id = 3;
    s.player.x = 120.5f;
    s.ai.id = 7;
    s.ai.x = 610;
    s.ai.facingRight = false;
    s.clock = FightClock{1767225600, 4242};
    s.random.seed(99);
    return s;
}

}  // namespace

// Each case changes one field of a fresh sample and demands a hash that differs from the base and
// from the other cases' hashes. The case that sets ai.hp to -0.0f needs the sign bit to count:
// zero and negative zero compare equal as floats, yet they must hash apart.
TEST(FightStateHash, EveryFieldCounts) {
    struct Case {
        const char* field;
        std::function<void(FightState&)> change;
    } cases[] = {
        {"player.x", [](FightState& s) { s.player.x += 0.25f; }},
        {"player.y", [](FightState& s) { s.player.y = 1; }},
        {"player.facingRight", [](FightState& s) { s.player.facingRight = false; }},
        {"player.state", [](FightState& s) { s.player.state = KICK; }},
        {"player.stateFrameCount", [](FightState& s) { s.player.stateFrameCount = 1; }},
        {"player.hp", [](FightState& s) { s.player.hp = 1; }},
        {"player.mp", [](FightState& s) { s.player.mp = 1; }},
        {"player.isAtkDone", [](FightState& s) { s.player.isAtkDone = true; }},
        {"player.charge1", [](FightState& s) { s.player.charge1 = true; }},
        {"player.charge2", [](FightState& s) { s.player.charge2 = true; }},
        {"player.poseFrames", [](FightState& s) { s.player.poseFrames = 5; }},
        {"player.poseWidth", [](FightState& s) { s.player.poseWidth = 81; }},
        {"ai.id", [](FightState& s) { s.ai.id = 8; }},
        {"ai.hp", [](FightState& s) { s.ai.hp = -0.0f; }},
        {"computer.moveFrameCount", [](FightState& s) { s.computer.moveFrameCount = 1; }},
        {"computer.holdFrameCount", [](FightState& s) { s.computer.holdFrameCount = 1; }},
        {"computer.isActing", [](FightState& s) { s.computer.isActing = true; }},
        {"computer.isWaiting", [](FightState& s) { s.computer.isWaiting = false; }},
        {"computer.waitFrameCount", [](FightState& s) { s.computer.waitFrameCount = 1; }},
        {"controller.actionLock", [](FightState& s) { s.controller.actionLock = true; }},
        {"controller.firstTap", [](FightState& s) { s.controller.firstTap = true; }},
        {"controller.secondTap", [](FightState& s) { s.controller.secondTap = true; }},
        {"controller.lastTapSide", [](FightState& s) { s.controller.lastTapSide = 2; }},
        {"controller.isStickActive", [](FightState& s) { s.controller.isStickActive = true; }},
        {"controller.paused", [](FightState& s) { s.controller.paused = true; }},
        {"endFrameCount", [](FightState& s) { s.endFrameCount = 1; }},
        {"comboCount", [](FightState& s) { s.comboCount = 1; }},
        {"shownComboCount", [](FightState& s) { s.shownComboCount = 1; }},
        {"maxComboNum", [](FightState& s) { s.maxComboNum = 1; }},
        {"isResultShown", [](FightState& s) { s.isResultShown = true; }},
        {"stageX", [](FightState& s) { s.stageX = -620; }},
        {"isPlayerLeftCollision", [](FightState& s) { s.isPlayerLeftCollision = true; }},
        {"isPlayerRightCollision", [](FightState& s) { s.isPlayerRightCollision = true; }},
        {"frame", [](FightState& s) { s.frame = 1; }},
        {"clock.startSeconds", [](FightState& s) { s.clock.startSeconds += 1; }},
        {"clock.frames", [](FightState& s) { s.clock.frames += 1; }},
        {"random", [](FightState& s) { s.random.next(); }},
    };
    const uint64_t base = hashFightState(sample());
    // The base hash is in the set from the start, so a field the hash skips fails both checks. The
    // set also catches two fields mixed in alike: charge1 and charge2 both go to true, and only
    // their place in the hash tells them apart.
    std::set<uint64_t> seen{base};
    for (const Case& c : cases) {
        // A new sample for each case keeps the changes from piling up, so a failure points at the
        // one field named.
        FightState s = sample();
        c.change(s);
        const uint64_t h = hashFightState(s);
        EXPECT_NE(h, base) << "changing " << c.field << " left the hash as it was";
        EXPECT_TRUE(seen.insert(h).second) << "changing " << c.field << " gave another field's hash";
    }
}

// Hashing any of these fields would give a state holding it another hash than the one recorded
// without it. Two states that differ only here hash alike; to tell them apart takes
// firstDifference, which does report moves, timers and the HUD.
TEST(FightStateHash, LeavesOutWhatTheReplaysWereHashedWithout) {
    struct Case {
        const char* field;
        std::function<void(FightState&)> change;
    } cases[] = {
        {"player.moves",
         [](FightState& s) { s.player.moves.add(FighterMove::chain(0.3f, 0, 240, FighterMove::JumpEnd)); }},
        {"ai.schedules", [](FightState& s) { s.ai.schedules.start(2, 1, 10); }},
        {"hud", [](FightState& s) { s.hud.comboShown = true; }},
        {"controller.isPadTouched", [](FightState& s) { s.controller.isPadTouched = true; }},
        {"controller2", [](FightState& s) { s.controller2.actionLock = s.controller2.firstTap = true; }},
    };
    const uint64_t base = hashFightState(sample());
    for (const Case& c : cases) {
        FightState s = sample();
        c.change(s);
        EXPECT_EQ(hashFightState(s), base) << "changing " << c.field << " changed the hash";
    }
}

TEST(FightStateHash, PaddingDoesNotCount) {
    // Raw bytes with the state's alignment, since a plain unsigned char array promises only an
    // alignment of one.
    alignas(FightState) unsigned char a[sizeof(FightState)], b[sizeof(FightState)];
    std::memset(a, 0x00, sizeof a);
    std::memset(b, 0xA5, sizeof b);
    // Equal states are built over memory filled with 0x00 and with 0xA5. Bytes between fields can
    // keep the fill, so a hash taken over the raw memory could differ here, while one that reads
    // field by field cannot.
    FightState* sa = new (a) FightState(sample());
    FightState* sb = new (b) FightState(sample());
    EXPECT_EQ(hashFightState(*sa), hashFightState(*sb)) << "bytes between fields changed the hash";
    EXPECT_LE(sizeof(FightState), 8u * 1024u) << "the state should stay a small copy";
}

TEST(FightStateHash, CombinedInOrderAndWrittenAsSixteenDigits) {
    // Taking 1 then 2 must not equal taking 2 then 1, otherwise a run whose frames came in another
    // order could end with the same combined hash.
    EXPECT_NE(combineHashes(combineHashes(0, 1), 2), combineHashes(combineHashes(0, 2), 1));
    // Sixteen digits and the terminating zero. 0xABC has three digits, so thirteen zeros lead it,
    // and the letters are lower case.
    char text[17];
    formatHash(0xABCull, text);
    EXPECT_STREQ(text, "0000000000000abc");
}

TEST(FightClock, TellsTheEngineClocksTime) {
    eng::Clock::setFixed(1767225600);
    // The engine clock is advanced at the end of each round, so in round N it has moved N times
    // and must match a FightClock built directly with N frames. Round 0 compares the bare start
    // time.
    for (int64_t frame = 0; frame < 200; ++frame) {
        const eng::ClockTime now = eng::Clock::now();
        const FightClock clock{1767225600, frame};
        ASSERT_EQ(clock.seconds(), now.seconds) << "frame " << frame;
        ASSERT_EQ(clock.microseconds(), now.microseconds) << "frame " << frame;
        ASSERT_EQ(clock.millisecondSeed(), millisecondSeed(now.seconds, now.microseconds))
            << "frame " << frame;
        eng::Clock::advanceFrame();
    }
    // The fixed time is global to the engine clock, so it is given back for the tests that run
    // after this one.
    eng::Clock::setReal();
}
