// The fight's own rules on plain data: hits through a guard, the push cancelled at the stage's edge, the
// special that only reaches forward, the end of a fight (both down, the loser's frames on the floor, the
// result), the charges, the combo label, the stars and the challenge ladder.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/rules/FightRules.h"
#include "game/rules/FighterRules.h"

namespace {

using FightRequest = fightrules::Request;
using FightResult = fightrules::Result;

constexpr float kFightBodyWidth = 100, kFightBodyHeight = 200;

// A plain fight whose requests are carried out as the game does (state changes through the fighter's
// machine, an accepted one starts an animation) and written down, the HUD's and the bars' left out.
class FightWorld final : public fightrules::RequestSink {
public:
    explicit FightWorld(bool versus = false) : fight{state, {}, 3, versus, {}} {
        place(state.player, 0, 100, true);
        place(state.ai, 1, 300, false);
        for (fightrules::Body& b : fight.body) b = {kFightBodyWidth, kFightBodyHeight, true};
    }
    FightWorld(const FightWorld&) = delete;

    static void place(FighterState& f, int32_t id, float x, bool facingRight) {
        f.id = id;
        fighter::initAttributes(f);
        f.hp = f.maxHp;
        f.x = x;
        f.facingRight = facingRight;
        f.scaleX = facingRight ? 1.0f : -1.0f;
    }

    void carryOut(const FightRequest& r, fightrules::Fight& f) override {
        if (r.kind == FightRequest::ShowHud || r.kind == FightRequest::ShowBars) return;
        done.push_back(r);
        FighterState& who = fightrules::fighter(f, r.who);
        switch (r.kind) {
            case FightRequest::ChangeState:
                if (fighter::changeState(who, r.state, f.body[r.who].playing).accepted)
                    f.body[r.who].playing = true;
                break;
            case FightRequest::Turn:
                who.facingRight = r.right;
                who.scaleX = r.right ? 1.0f : -1.0f;
                who.x = r.x;
                break;
            case FightRequest::RunMove:
                movesRun.push_back(*r.move);
                break;
            case FightRequest::ReadProgress:
                f.progress = progress;
                break;
            default:
                break;
        }
    }

    // The requests of `kind`, in order.
    std::vector<FightRequest> of(FightRequest::Kind kind) const {
        std::vector<FightRequest> out;
        for (const FightRequest& r : done)
            if (r.kind == kind) out.push_back(r);
        return out;
    }
    bool has(FightRequest::Kind kind, int32_t who) const {
        for (const FightRequest& r : done)
            if (r.kind == kind && r.who == who) return true;
        return false;
    }
    void step() { fightrules::step(fight, *this); }
    void conduct() { fightrules::conduct(fight, *this); }

    FightState state;
    fightrules::Fight fight;
    fightrules::ChallengeProgress progress;
    std::vector<FightRequest> done;
    std::vector<FighterMove> movesRun;  // the moves of the RunMove requests, in order
};

TEST(FightRules, AttacksResolveByTheirSidesTableThroughAGuard) {
    struct Case {
        const char* what;
        int32_t attacker;
        HEROSTATE attack, guard;
        float divisor;  // of the damage, 0 for none
        bool guardBlow, guardSound, pushed, victimReels;
    };
    const Case cases[] = {
        {"the player's heavy attack on a guard", 0, HEAVY_ATTACK, DEFEND, 5, true, true, true, false},
        {"the player's kick on a guard", 0, KICK, DEFEND, 2, true, false, false, false},
        {"the player's clean kick", 0, KICK, READY, 1, false, false, true, true},
        {"the computer's low strike on a guard still makes the player reel", 1, CROUCH_STRIKE, DEFEND, 0,
         true, false, false, true},
    };
    for (const Case& c : cases) {
        FightWorld w;
        FighterState& attacker = fightrules::fighter(w.fight, c.attacker);
        FighterState& victim = fightrules::fighter(w.fight, 1 - c.attacker);
        attacker.state = c.attack;
        victim.state = c.guard;
        w.state.comboCount = 3;
        const float hp = victim.hp;
        const float damage = fighter::damage(attacker, c.attack);
        w.step();

        EXPECT_TRUE(attacker.isAtkDone) << c.what;
        EXPECT_FLOAT_EQ(victim.hp, c.divisor == 0 ? hp : hp - damage / c.divisor) << c.what;
        const std::vector<FightRequest> blows = w.of(FightRequest::Blow);
        ASSERT_EQ(blows.size(), 1u) << c.what;
        EXPECT_EQ(blows[0].who, 1 - c.attacker) << c.what;
        EXPECT_EQ(blows[0].blow == fightrules::BlowKind::Guard, c.guardBlow) << c.what;
        EXPECT_EQ(!w.of(FightRequest::GuardSound).empty(), c.guardSound) << c.what;
        EXPECT_EQ(!w.of(FightRequest::RunMove).empty(), c.pushed) << c.what;
        // The player's reel ends the combo; the computer's adds to it.
        bool reeled = false;
        for (const FightRequest& r : w.of(FightRequest::ChangeState))
            reeled |= r.who == 1 - c.attacker && r.state == HIT;
        EXPECT_EQ(reeled, c.victimReels) << c.what;
        const int32_t combo = !c.victimReels ? 3 : c.attacker == 0 ? 4 : 0;
        EXPECT_EQ(w.state.comboCount, combo) << c.what;
    }
    // An attack resolves once: the next frame finds it done.
    FightWorld w;
    w.state.player.state = KICK;
    w.step();
    const size_t blows = w.of(FightRequest::Blow).size();
    w.step();
    EXPECT_EQ(w.of(FightRequest::Blow).size(), blows);
}

TEST(FightRules, APushAtTheStageEdgeIsCancelledButItsMoveStillRuns) {
    struct Case {
        float attackerX, victimX, dx;
    };
    // The player kicks rightward: in the middle the computer goes 60 back, at the right edge it stays.
    for (const Case& c : {Case{250, 400, 60}, Case{600, 790, 0}, Case{650, 750, 0}}) {
        FightWorld w;
        w.state.player.x = c.attackerX;
        w.state.ai.x = c.victimX;
        w.state.player.state = KICK;
        w.step();
        const std::vector<FightRequest> moves = w.of(FightRequest::RunMove);
        ASSERT_EQ(moves.size(), 1u) << c.victimX;
        EXPECT_EQ(moves[0].who, 1);
        EXPECT_FLOAT_EQ(w.movesRun[0].legs[0].dx, c.dx) << c.victimX;
        EXPECT_EQ(w.movesRun[0].legs[0].frames, 18) << "0.3 s, also when cancelled";
        EXPECT_EQ(fightrules::isCrossBorder(w.state.ai, w.fight.body[1], 3), c.dx == 0) << c.victimX;
    }
    // Near the left edge too, by the walking step and half the body.
    FighterState f;
    f.x = 52;
    EXPECT_TRUE(fightrules::isCrossBorder(f, {kFightBodyWidth, kFightBodyHeight, false}, 3));
    f.x = 54;
    EXPECT_FALSE(fightrules::isCrossBorder(f, {kFightBodyWidth, kFightBodyHeight, false}, 3));
}

TEST(FightRules, ASpecialReachesOnlyAnOpponentInFront) {
    struct Case {
        float victimX;
        HEROSTATE victimState;
        bool reaches;
        float share;  // of the damage taken
    };
    for (const Case& c : {Case{50, READY, false, 0}, Case{100, READY, false, 0}, Case{700, READY, true, 1},
                          Case{300, DEFEND, true, 0.5f}}) {
        FightWorld w;
        w.state.player.state = SPECIAL;
        w.state.ai.x = c.victimX;
        w.state.ai.state = c.victimState;
        const float hp = w.state.ai.hp;
        w.step();
        EXPECT_TRUE(w.state.player.isAtkDone) << "spent even when it misses, at " << c.victimX;
        EXPECT_FLOAT_EQ(w.state.ai.hp, hp - c.share * fighter::damage(w.state.player, SPECIAL)) << c.victimX;
        const std::vector<FightRequest> specials = w.of(FightRequest::HitBySpecial);
        ASSERT_EQ(specials.size(), c.reaches ? 1u : 0u) << c.victimX;
        if (!c.reaches) continue;
        EXPECT_EQ(specials[0].hero, w.state.player.id);
        const std::vector<FightRequest> blows = w.of(FightRequest::Blow);
        ASSERT_EQ(blows.size(), 1u);
        EXPECT_EQ(blows[0].blow,
                  c.victimState == DEFEND ? fightrules::BlowKind::Guard : fightrules::BlowKind::Special);
        EXPECT_EQ(w.state.comboCount, 0) << "a special is no combo hit";
    }
}

// Conducts frames until the result shows; the frames it took.
int framesToResult(FightWorld& w) {
    for (int frame = 1; frame <= 100; ++frame) {
        w.done.clear();
        w.conduct();
        if (!w.of(FightRequest::ShowResult).empty()) return frame;
    }
    return -1;
}

TEST(FightRules, BothDownInOneFrameIsThePlayersWinAndAVersusDraw) {
    for (bool versus : {false, true}) {
        FightWorld w(versus);
        w.state.player.hp = w.state.ai.hp = 0;
        w.conduct();
        EXPECT_EQ(w.state.ai.state, KNOCKDOWN) << versus;
        EXPECT_EQ(w.state.player.state == KNOCKDOWN, versus) << versus;
        EXPECT_EQ(w.has(FightRequest::PauseController, 1), versus) << "player 2's pad pauses too";
        ASSERT_GT(framesToResult(w), 0);
        EXPECT_EQ(w.of(FightRequest::ShowResult)[0].result,
                  versus ? FightResult::VersusDraw : FightResult::NormalWin);
        EXPECT_EQ(w.has(FightRequest::FreezePose, 0), versus) << versus;
        EXPECT_TRUE(w.has(FightRequest::FreezePose, 1)) << versus;
    }
}

TEST(FightRules, TheLoserLiesDownFortyFramesThenTheResultShows) {
    struct Case {
        bool playerWins;
        FightResult result;
    };
    for (const Case& c : {Case{true, FightResult::NormalWin}, Case{false, FightResult::NormalFailure}}) {
        FightWorld w;
        FighterState& loser = c.playerWins ? w.state.ai : w.state.player;
        loser.hp = 0;
        w.state.maxComboNum = 4;
        w.state.isPlayerLeftCollision = w.state.isPlayerRightCollision = true;
        // The winner walks: it stands at once; the loser is down from the first frame on.
        (c.playerWins ? w.state.player : w.state.ai).state = WALK;
        w.conduct();
        EXPECT_EQ((c.playerWins ? w.state.player : w.state.ai).state, READY);
        EXPECT_EQ(loser.state, KNOCKDOWN);
        EXPECT_EQ(framesToResult(w), 41) << "41 frames of the end counted, the result on the next";
        // The last frame: the loser's pose freezes, the fight freezes, then the result.
        std::vector<FightRequest::Kind> kinds;
        for (const FightRequest& r : w.done)
            if (r.kind != FightRequest::KnockOut && r.kind != FightRequest::ChangeState &&
                r.kind != FightRequest::ReadProgress)
                kinds.push_back(r.kind);
        EXPECT_EQ(kinds, (std::vector<FightRequest::Kind>{FightRequest::FreezePose, FightRequest::Freeze,
                                                          FightRequest::ShowResult}));
        EXPECT_EQ(w.of(FightRequest::FreezePose)[0].who, c.playerWins ? 1 : 0);
        const FightRequest result = w.of(FightRequest::ShowResult)[0];
        EXPECT_EQ(result.result, c.result);
        EXPECT_EQ(result.combo, c.playerWins ? 4 : 0) << "a defeat reports no combo";
        EXPECT_EQ(w.state.endFrameCount, 0);
        EXPECT_EQ(w.state.maxComboNum, 0);
        EXPECT_TRUE(w.state.isResultShown);
        EXPECT_FALSE(w.state.isPlayerLeftCollision || w.state.isPlayerRightCollision);
    }
}

TEST(FightRules, FullEnergyFillsTheFirstFreeChargeAndStartsAgainFromNothing) {
    FightWorld w;
    FighterState& p = w.state.player;
    bool* shown = w.state.hud.chargeShown;
    auto fillAt = [&](float mp) {
        p.mp = mp;
        fightrules::fillCharges(w.fight, w);
    };
    fillAt(p.maxMp - 0.5f);
    EXPECT_FALSE(p.charge1 || shown[0]) << "not yet full";
    fillAt(p.maxMp);
    EXPECT_TRUE(p.charge1 && shown[0]);
    EXPECT_FALSE(p.charge2 || shown[1]);
    EXPECT_EQ(p.mp, 0);
    fillAt(p.maxMp + 3);
    EXPECT_TRUE(p.charge2 && shown[1]);
    EXPECT_EQ(p.mp, 0);
    fillAt(p.maxMp + 3);
    EXPECT_EQ(p.mp, p.maxMp + 3) << "with both charges full the energy keeps growing";
    // A special spent the second charge: its picture goes, and the next fill takes it again.
    p.charge2 = false;
    fillAt(0);
    EXPECT_FALSE(shown[1]);
    EXPECT_TRUE(shown[0]);
    fillAt(p.maxMp);
    EXPECT_TRUE(p.charge2 && shown[1]);
    EXPECT_FALSE(shown[2] || shown[3]) << "the computer's pictures are its own";
}

TEST(FightRules, TheComboLabelShowsAChangeAndHoldsTheLastShownValue) {
    FightWorld w;
    struct Look {
        int32_t combo;
        int32_t shows;  // the count shown, 0 for nothing new
        bool visible;
    };
    // Broken at 2, a new combo reaching 2 again stays hidden until it changes.
    const Look looks[] = {{2, 2, true},  {2, 0, true},  {0, 0, false}, {1, 1, true},
                          {0, 0, false}, {1, 0, false}, {3, 3, true}};
    for (const Look& l : looks) {
        w.done.clear();
        w.state.comboCount = l.combo;
        fightrules::comboLabel(w.fight, w);
        const std::vector<FightRequest> shown = w.of(FightRequest::ShowCombo);
        EXPECT_EQ(shown.empty() ? 0 : shown[0].count, l.shows) << l.combo;
        EXPECT_EQ(w.state.hud.comboShown, l.visible) << l.combo;
    }
}

TEST(FightRules, StarsOfAWonFight) {
    struct Case {
        float combo, hp;
        int32_t stars;
    };
    // Health out of 100, in single precision: 60 health alone is just above 0.6.
    for (const Case& c : {Case{0, 50, 1}, Case{1, 40, 1}, Case{0, 60, 2}, Case{0, 99, 2}, Case{4, 60, 3},
                          Case{0, 100, 3}, Case{12, 1, 3}}) {
        FightState s;
        s.player.maxHp = 100;
        s.player.hp = c.hp;
        s.maxComboNum = c.combo;
        EXPECT_EQ(fightrules::score(s), c.stars) << c.combo << " " << c.hp;
    }
}

TEST(FightRules, TheLadderCarriesOverAndPassesWithTheLevelsLastOpponent) {
    struct Case {
        const char* what;
        int32_t level;
        std::vector<int32_t> opponents;
        float hp;
        FightResult result;
        std::vector<int32_t> opponentsAfter;
        float carriedHp;
    };
    const Case cases[] = {
        {"the first of three beaten",
         1,
         {0, 6, 2, -1, -1},
         70,
         FightResult::ChallengeWin,
         {-1, 6, 2, -1, -1},
         70},
        {"the last of three passes",
         1,
         {-1, -1, 2, -1, -1},
         70,
         FightResult::ChallengePass,
         {-1, -1, -1, -1, -1},
         -1},
        {"won with the health gone goes on with 1",
         2,
         {3, 4, 8, 11, -1},
         0,
         FightResult::ChallengeWin,
         {-1, 4, 8, 11, -1},
         1},
        {"the boss alone passes the last level",
         4,
         {12, -1, -1, -1, -1},
         5,
         FightResult::ChallengePass,
         {-1, -1, -1, -1, -1},
         -1},
        {"a fifth slot that is not the last changes nothing",
         1,
         {-1, -1, -1, -1, 9},
         70,
         FightResult::ChallengeWin,
         {-1, -1, -1, -1, 9},
         50},
    };
    for (const Case& c : cases) {
        fightrules::ChallengeProgress p;
        p.active = true;
        p.level = c.level;
        std::copy(c.opponents.begin(), c.opponents.end(), p.opponents);
        p.playerHp = 50;
        p.aiHp = p.aiMp = 30;
        FighterState player;
        player.hp = c.hp;
        player.mp = 12;
        EXPECT_EQ(fightrules::playerWon(p, player), c.result) << c.what;
        EXPECT_EQ(std::vector<int32_t>(p.opponents, p.opponents + 5), c.opponentsAfter) << c.what;
        EXPECT_EQ(p.playerHp, c.carriedHp) << c.what;
        if (c.carriedHp != 50) {
            EXPECT_EQ(p.aiHp, -1) << c.what << ": a fresh opponent";
        }
    }

    // A defeat: the first teammate still in falls and the next meets the damaged opponent; with the last
    // one down the challenge is over.
    fightrules::ChallengeProgress p;
    p.active = true;
    p.team[0] = 1, p.team[1] = 2, p.team[2] = 3;
    FighterState ai;
    ai.hp = 40;
    ai.mp = 7;
    for (int fallen = 0; fallen < 3; ++fallen) {
        EXPECT_EQ(fightrules::aiWon(p, ai), FightResult::ChallengeFailure);
        EXPECT_EQ(p.team[fallen], -1);
        EXPECT_EQ(p.active, fallen < 2) << fallen;
        EXPECT_EQ(p.aiHp, fallen < 2 ? 40 : -1) << fallen;
        EXPECT_EQ(p.playerHp, -1);
    }

    // In a fight the ladder is read when the result comes, and the result carries its mode.
    FightWorld w;
    w.progress.active = true;
    w.progress.level = 1;
    w.progress.opponents[2] = 2;
    w.state.ai.hp = 0;
    ASSERT_GT(framesToResult(w), 0);
    EXPECT_EQ(w.of(FightRequest::ShowResult)[0].result, FightResult::ChallengePass);
    EXPECT_EQ(w.fight.progress.opponents[2], -1);
}

TEST(FightRules, ContactFlagsFollowTheFeetAndPlayer2KeepsItsOwn) {
    FightWorld w(true);
    FightState& s = w.state;
    s.ai.x = 180;  // the player's body over the opponent's feet, the opponent to its right
    fightrules::keepContact(w.fight);
    EXPECT_TRUE(s.isPlayerRightCollision);
    EXPECT_FALSE(s.isPlayerLeftCollision);
    EXPECT_TRUE(s.isPlayer2LeftCollision);
    EXPECT_FALSE(s.isPlayer2RightCollision);
    s.ai.y = 300;  // above the feet: both cleared
    fightrules::keepContact(w.fight);
    EXPECT_FALSE(s.isPlayerRightCollision || s.isPlayer2LeftCollision);
}

TEST(FightRules, AStoppedPlayerStandsAndTurnsTowardTheOpponent) {
    FightWorld w;
    w.state.player.x = 500;  // passed the computer at 300, still facing right
    w.state.player.state = LIGHT_ATTACK;
    w.state.player.isAtkDone = true;
    w.fight.body[0].playing = false;
    fightrules::conductPlayer(w.fight, 0, w);
    EXPECT_EQ(w.state.player.state, READY);
    EXPECT_FALSE(w.state.player.isAtkDone);
    const std::vector<FightRequest> turns = w.of(FightRequest::Turn);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_FALSE(turns[0].right);
    EXPECT_FLOAT_EQ(turns[0].x, 600) << "shifted by the width, so the mirrored body stays";
    // A player still in its animation is left alone.
    w.done.clear();
    w.state.player.state = KICK;
    w.fight.body[0].playing = true;
    fightrules::conductPlayer(w.fight, 0, w);
    EXPECT_TRUE(w.done.empty());
}

}  // namespace
