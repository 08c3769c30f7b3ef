// The rollback session over in-memory links on a tick clock: both sides and an offline replay agree whatever
// the link does; predictions never repeat a press; the session waits beyond its prediction limit, ends on
// silence and on a desync, and the side that runs ahead gives way.
#include <gtest/gtest.h>
#include <functional>
#include <optional>

#include "game/net/SetupExchange.h"
#include "tests/game/net/MemoryLink.h"
#include "tests/game/net/ScriptedPlay.h"

namespace {

using netplay::RollbackSession;
using netplay::SessionStatus;
using netplay::Side;

using InputFn = std::function<uint32_t(uint32_t frame)>;

// One Game serves one run: run neither resets tick nor clears the events and tick counts, so a
// second call would add to the first. The sessions are locals of run but work on these sims and
// links, which a test can set up beforehand and read afterwards.
struct Game {
    int64_t tick = 0;
    std::unique_ptr<toy::MemoryLink> linkA, linkB;
    toy::Sim simA, simB;
    toy::Played a, b;
};

struct Scenario {
    toy::Wire ab, ba;
    int delayA = 2, delayB = 2;
    uint32_t frames = 900;
    int startB = 0;          // B's first tick comes this many ticks after A's
    int cutBtoAAtTick = -1;  // from this tick nothing gets from B to A
    uint64_t seed = 7;
    bool cutBtoAOnceAHasAll = false;  // nothing more from B once A has confirmed every frame
};

netplay::SessionOptions options(int delay, uint32_t frames, const int64_t& tick) {
    netplay::SessionOptions o;
    o.inputDelay = delay;
    o.heldMask = toy::kHeldMask;
    o.endFrame = frames;
    // The session's clock follows the test's ticks instead of real time: tick 180 reads 3000 ms.
    // The lambda keeps a reference, so the tick must outlive the session.
    o.clockMs = [&tick] { return tick * 1000 / 60; };
    return o;
}

void run(Game& g, const Scenario& s, InputFn inA = {}, InputFn inB = {}, int maxTicks = 20000) {
    auto [la, lb] = toy::MemoryLink::pair(g.tick, s.seed);
    g.linkA = std::move(la);
    g.linkB = std::move(lb);
    g.linkA->wire = s.ab;
    g.linkB->wire = s.ba;
    if (!inA) inA = [&](uint32_t f) { return toy::scriptedInput(s.seed, 0, f); };
    if (!inB) inB = [&](uint32_t f) { return toy::scriptedInput(s.seed, 1, f); };
    RollbackSession<toy::Sim> A(g.simA, *g.linkA, Side::P1, options(s.delayA, s.frames, g.tick));
    RollbackSession<toy::Sim> B(g.simB, *g.linkB, Side::P2, options(s.delayB, s.frames, g.tick));
    for (; g.tick < maxTicks; ++g.tick) {
        if (g.tick == s.cutBtoAAtTick || (s.cutBtoAOnceAHasAll && A.confirmed() >= s.frames))
            g.linkB->wire.cut = true;
        if (A.status() == SessionStatus::Running) {
            A.tick(inA(A.frame() + s.delayA), g.a.events);
            ++g.a.ticks;
            EXPECT_LE(A.frame(), A.confirmed() + 8u)
                << "player 1 predicted past the limit at tick " << g.tick;
        }
        if (g.tick >= s.startB && B.status() == SessionStatus::Running) {
            B.tick(inB(B.frame() + s.delayB), g.b.events);
            ++g.b.ticks;
        }
        if (A.status() != SessionStatus::Running && B.status() != SessionStatus::Running) break;
    }
    for (auto [session, played] : {std::pair{&A, &g.a}, std::pair{&B, &g.b}}) {
        played->status = session->status();
        played->frames = session->confirmedFrames();
        played->hashes = session->confirmedHashes();
        played->finalHash = session->hash();
        played->stats = session->stats();
    }
    g.a.result = g.simA.result();
    g.b.result = g.simB.result();
}

struct LinkCase {
    const char* name;
    Scenario setup;
};

TEST(RollbackSession, BothSidesAgreeWithAnOfflineReplayWhateverTheLinkDoes) {
    // After the two wires come delayA, delayB, frames, startB, cutBtoAAtTick and seed; what a case
    // leaves out keeps its default.
    const LinkCase cases[] = {
        {"perfect link", {}},
        {"2 ticks each way", {{2}, {2}}},
        {"3 ticks, jitter 3, 10% loss, 5% duplicates",
         {{3, 3, 0.10, 0.05}, {3, 3, 0.10, 0.05}, 2, 2, 900, 0, -1, 11}},
        {"one way slow", {{1}, {6, 1}, 2, 2, 900, 0, -1, 12}},
        {"30% loss, jitter 5", {{2, 5, 0.30}, {2, 5, 0.30}, 2, 2, 900, 0, -1, 13}},
        {"input delays 0 and 4", {{2, 1}, {2, 1}, 0, 4, 900, 0, -1, 14}},
        {"long fight, a late start", {{2, 2, 0.05}, {2, 2, 0.05}, 2, 2, 5400, 20, -1, 15}},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        run(g, c.setup);
        std::printf("%s\n  %s\n  %s\n", c.name, toy::statsLine("player 1", g.a).c_str(),
                    toy::statsLine("player 2", g.b).c_str());
        ASSERT_EQ(g.a.status, SessionStatus::Finished) << netplay::statusText(g.a.status);
        ASSERT_EQ(g.b.status, SessionStatus::Finished) << netplay::statusText(g.b.status);
        // Built from the scripts alone, not from either session. With delays 0 and 4, player 1's
        // script counts from frame 0 while player 2's first four frames are empty.
        const auto expected =
            toy::scriptedFrames(c.setup.seed, c.setup.frames, c.setup.delayA, c.setup.delayB);
        EXPECT_TRUE(g.a.frames == expected) << "player 1's confirmed inputs are not the scripts'";
        EXPECT_TRUE(g.b.frames == expected) << "player 2's confirmed inputs are not the scripts'";
        const toy::Offline offline = toy::replayOffline(expected);
        EXPECT_EQ(g.a.hashes, offline.hashes);
        EXPECT_EQ(g.b.hashes, offline.hashes);
        EXPECT_EQ(g.a.finalHash, offline.finalHash);
        EXPECT_EQ(g.b.finalHash, offline.finalHash);
        EXPECT_EQ(g.a.result, offline.result);
        EXPECT_EQ(g.b.result, offline.result);
        // Events only from confirmed frames, each once: exactly the replay's.
        EXPECT_TRUE(g.a.events == offline.events)
            << g.a.events.size() << " events, replay has " << offline.events.size();
        EXPECT_TRUE(g.b.events == offline.events)
            << g.b.events.size() << " events, replay has " << offline.events.size();
        EXPECT_LE(g.a.stats.deepestRollback, 8u);
        EXPECT_LE(g.b.stats.deepestRollback, 8u);
    }
}

TEST(RollbackSession, APredictionHoldsWhatIsHeldAndNeverRepeatsAPress) {
    Game g;
    std::vector<replay::Frame> steps;
    std::vector<uint32_t> stepFrames;
    // Every step is logged, re-simulated ones too, so one frame number can appear several times.
    g.simA.steps = &steps;
    g.simA.stepFrames = &stepFrames;
    Scenario s{{4}, {4}};
    s.frames = 120;
    // Player 2 holds bit 0 from frame 10 and presses once, at frame 30.
    run(
        g, s, [](uint32_t) { return 0u; },
        [](uint32_t f) { return (f >= 10 ? 1u : 0u) | (f == 30 ? 0x100u : 0u); });
    ASSERT_EQ(g.a.status, SessionStatus::Finished);
    EXPECT_GT(g.a.stats.rollbacks, 0u) << "a 4-tick link should have made player 1 predict wrongly";
    bool sawPress = false;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (stepFrames[i] == 30) {
            // One step with the press is enough, as frame 30 may first be stepped on a prediction
            // without it.
            sawPress = sawPress || (steps[i].p2 & 0x100);
        } else {
            EXPECT_EQ(steps[i].p2 & ~toy::kHeldMask, 0u)
                << "frame " << stepFrames[i] << " stepped with a press";
        }
        // Frames from 10 on may be predicted without the bit until player 2's input arrives. The
        // limit of 8 frames keeps that below 20.
        if (stepFrames[i] > 20) {
            EXPECT_EQ(steps[i].p2 & 1u, 1u) << "frame " << stepFrames[i] << " dropped the held bit";
        }
    }
    EXPECT_TRUE(sawPress);
    ASSERT_EQ(g.a.events.size(), 1u);
    // Frame 30's word is 0x101; the held bit is masked out of the event, and side 1 is player 2.
    EXPECT_EQ(g.a.events[0], (toy::Sim::Event{30, 1, 0x100}));
}

TEST(RollbackSession, WaitsAtItsPredictionLimitThenEndsWhenTheOpponentFallsSilent) {
    Game g;
    Scenario s{{1}, {1}};
    s.frames = 3000;
    s.cutBtoAAtTick = 100;
    run(g, s, {}, {}, 2000);
    EXPECT_EQ(g.a.status, SessionStatus::OpponentLeft) << netplay::statusText(g.a.status);
    EXPECT_EQ(g.b.status, SessionStatus::OpponentLeft) << netplay::statusText(g.b.status);
    // Three seconds of silence are 180 ticks; the frames it could still show before waiting come first.
    EXPECT_GE(g.a.ticks, 100 + 180);
    EXPECT_LE(g.a.ticks, 100 + 200);
    EXPECT_GE(g.a.stats.framesWaited, 160u);
    // Player 2 gave one word a tick for 100 ticks, after 2 empty frames, so about 102 frames can
    // be confirmed.
    EXPECT_LE(g.a.frames.size(), 100u + 8u) << "it confirmed frames it never had player 2's input for";
}

// The other side's last words (its acknowledgements, its goodbye) lost after this side has every frame:
// the fight is over here all the same, not left.
TEST(RollbackSession, ASideWithEveryFrameFinishesWhenTheOtherGoesQuietAtTheEnd) {
    Game g;
    // Player 1's inputs take longer to arrive than player 2's: player 1 has every frame before player 2
    // has said it has them all.
    Scenario s{{10}, {1}};
    s.frames = 300;
    s.cutBtoAOnceAHasAll = true;
    run(g, s, {}, {}, 2000);
    EXPECT_EQ(g.a.status, SessionStatus::Finished) << netplay::statusText(g.a.status);
    EXPECT_EQ(g.b.status, SessionStatus::Finished) << netplay::statusText(g.b.status);
    EXPECT_EQ(g.a.frames.size(), 300u);
    EXPECT_EQ(g.a.frames, g.b.frames);
    EXPECT_EQ(g.a.finalHash, g.b.finalHash);
}

// Each game runs the fight's intro at its own pace after the setup: while one is still in it (4 s here,
// longer than the silence that ends a fight), its setup exchange keeps the other's running session hearing
// from it.
TEST(RollbackSession, ASideStillInItsIntroKeepsTheOthersSessionFromFallingSilent) {
    int64_t tick = 0;
    auto [linkA, linkB] = toy::MemoryLink::pair(tick, 5);
    linkA->wire = {2};
    linkB->wire = {2};
    auto clock = [&tick] { return tick * 1000 / 60; };
    netplay::SetupExchange setupA(*linkA, Side::P1, "1", 42, 3000, clock);
    netplay::SetupExchange setupB(*linkB, Side::P2, "2", 0, 3000, clock);
    for (; tick < 100; ++tick) {
        const bool doneA = setupA.tick() == netplay::SetupExchange::Status::Done;
        const bool doneB = setupB.tick() == netplay::SetupExchange::Status::Done;
        if (doneA && doneB) break;
    }
    ASSERT_LT(tick, 100) << "the setup never finished";
    toy::Sim simA, simB;
    RollbackSession<toy::Sim> A(simA, *linkA, Side::P1, options(2, 300, tick));
    std::optional<RollbackSession<toy::Sim>> B;
    const int64_t bStarts = tick + 240;
    std::vector<toy::Sim::Event> events;
    for (; tick < bStarts + 2000; ++tick) {
        if (A.status() == SessionStatus::Running) A.tick(toy::scriptedInput(3, 0, A.frame() + 2), events);
        if (tick < bStarts) {
            EXPECT_NE(setupB.tick(), netplay::SetupExchange::Status::OpponentLeft) << "at tick " << tick;
        } else {
            if (!B) B.emplace(simB, *linkB, Side::P2, options(2, 300, tick));
            if (B->status() == SessionStatus::Running)
                B->tick(toy::scriptedInput(3, 1, B->frame() + 2), events);
        }
        if (A.status() != SessionStatus::Running && B && B->status() != SessionStatus::Running) break;
    }
    EXPECT_EQ(A.status(), SessionStatus::Finished) << netplay::statusText(A.status());
    ASSERT_TRUE(B);
    EXPECT_EQ(B->status(), SessionStatus::Finished) << netplay::statusText(B->status());
    EXPECT_EQ(A.confirmedFrames(), B->confirmedFrames());
}

TEST(RollbackSession, AMismatchedHashStopsBothSidesAsADesync) {
    Game g;
    // Only B's simulation goes astray, from frame 200 on, so the hashes after 60, 120 and 180
    // frames still match.
    g.simB.divergeAt = 200;
    Scenario s{{2}, {2}};
    run(g, s, {}, {}, 2000);
    EXPECT_EQ(g.a.status, SessionStatus::Desync) << netplay::statusText(g.a.status);
    EXPECT_EQ(g.b.status, SessionStatus::Desync) << netplay::statusText(g.b.status);
    // The first hash after the fault is frame 240's.
    EXPECT_GE(g.a.frames.size(), 200u);
    EXPECT_LE(g.a.frames.size(), 250u);
    // Player 1's own hashes after 60, 120, 180 and 240 frames: the one that exposed the mismatch
    // is kept too.
    EXPECT_EQ(g.a.hashes.size(), 4u);
}

TEST(RollbackSession, TheSideThatRunsAheadGivesWay) {
    Game g;
    Scenario s{{2}, {2}};
    s.startB = 6;
    s.frames = 1200;
    run(g, s);
    std::printf("%s\n%s\n", toy::statsLine("player 1", g.a).c_str(), toy::statsLine("player 2", g.b).c_str());
    ASSERT_EQ(g.a.status, SessionStatus::Finished);
    ASSERT_EQ(g.b.status, SessionStatus::Finished);
    EXPECT_GT(g.a.stats.syncWaits, 0u) << "player 1 started ahead and never waited for player 2";
    EXPECT_LE(g.b.stats.syncWaits, g.a.stats.syncWaits);
    // Giving way may change only the pace, never the outcome of the fight.
    EXPECT_EQ(g.a.finalHash, g.b.finalHash);
}

}  // namespace
