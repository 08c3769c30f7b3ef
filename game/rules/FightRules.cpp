// The fight's own rules: each request goes out as it is decided, since what follows may read what it did (a
// state change the fighter's machine refuses, an animation that starts playing).
#include "game/rules/FightRules.h"

#include <algorithm>
#include <initializer_list>

#include "game/rules/FighterRules.h"
#include "game/rules/HitTable.h"
#include "game/rules/Ladder.h"
#include "game/rules/Stage.h"

namespace fightrules {

namespace {

bool isOneOf(HEROSTATE s, std::initializer_list<HEROSTATE> set) {
    for (HEROSTATE x : set)
        if (s == x) return true;
    return false;
}

// Closed edges, sizes given backwards normalised: as the engine's rectangles intersect.
bool overlaps(const fighter::Box& a, const fighter::Box& b) {
    const float ax0 = std::min(a.x, a.x + a.width), ax1 = std::max(a.x, a.x + a.width);
    const float ay0 = std::min(a.y, a.y + a.height), ay1 = std::max(a.y, a.y + a.height);
    const float bx0 = std::min(b.x, b.x + b.width), bx1 = std::max(b.x, b.x + b.width);
    const float by0 = std::min(b.y, b.y + b.height), by1 = std::max(b.y, b.y + b.height);
    return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
}

fighter::Box hurtBoxOf(Fight& fight, int32_t who) {
    return fighter::hurtBox(fighter(fight, who), fight.body[who].width, fight.body[who].height);
}

fighter::Box attackBoxOf(Fight& fight, int32_t who) {
    return fighter::attackBox(fighter(fight, who), fight.body[who].width, fight.body[who].height);
}

void send(Fight& fight, RequestSink& out, const Request& request) {
    out.carryOut(request, fight);
}

void sendKind(Fight& fight, RequestSink& out, Request::Kind kind, int32_t who = 0) {
    Request r;
    r.kind = kind;
    r.who = who;
    send(fight, out, r);
}

void changeState(Fight& fight, RequestSink& out, int32_t who, HEROSTATE state) {
    Request r;
    r.kind = Request::ChangeState;
    r.who = who;
    r.state = state;
    send(fight, out, r);
}

void runMove(Fight& fight, RequestSink& out, int32_t who, const FighterMove& move) {
    Request r;
    r.kind = Request::RunMove;
    r.who = who;
    r.move = &move;
    send(fight, out, r);
}

void showResult(Fight& fight, RequestSink& out, Result result, int32_t score, int32_t combo) {
    fight.state.isResultShown = true;
    Request r;
    r.kind = Request::ShowResult;
    r.result = result;
    r.score = score;
    r.combo = combo;
    send(fight, out, r);
}

// Tells the effects of a blow: `landed` false for one that was guarded or met nothing it could hurt (no
// effect then unless the victim guarded).
void noteBlow(Fight& fight, RequestSink& out, int32_t attacker, HEROSTATE attack, bool landed) {
    const int32_t victim = 1 - attacker;
    if (!landed && fighter(fight, victim).state != DEFEND) return;
    Request r;
    r.kind = Request::Blow;
    r.who = victim;
    r.blow = blowKind(attack, !landed);
    const fighter::Box body = hurtBoxOf(fight, victim);
    if (attack == SPECIAL) {
        // A special needs no contact: it lands on the middle of the body.
        r.x = body.x + body.width * 0.5f;
        r.y = body.y + body.height * 0.5f;
    } else {
        // The middle of the overlap of the reach and the body (the body's middle when apart).
        const fighter::Box reach = attackBoxOf(fight, attacker);
        const float x0 = std::max(reach.x, body.x), x1 = std::min(reach.x + reach.width, body.x + body.width);
        const float y0 = std::max(reach.y, body.y),
                    y1 = std::min(reach.y + reach.height, body.y + body.height);
        if (x0 > x1 || y0 > y1) {
            r.x = body.x + body.width * 0.5f;
            r.y = body.y + body.height * 0.5f;
        } else {
            r.x = (x0 + x1) / 2;
            r.y = (y0 + y1) / 2;
        }
    }
    send(fight, out, r);
}

void knockBack(Fight& fight, RequestSink& out, int32_t victim, float dx) {
    const FighterState& f = fighter(fight, victim);
    // At the border the push is cancelled, but the 0.3 s move still runs.
    if (isCrossBorder(f, fight.body[victim], fight.walkStep)) dx = 0;
    runMove(fight, out, victim, FighterMove::single(kKnockBackSeconds, dx, 0, MovePoint{f.x, f.y}));
}

void hop(Fight& fight, RequestSink& out, int32_t victim) {
    // Up and back down by the same amount negated (so the way down's x is -0).
    const float dx = 0;
    runMove(
        fight, out, victim,
        FighterMove::chain(kHopSeconds, dx, kHopHeight, kHopSeconds, -dx, -kHopHeight, FighterMove::NoEnd));
}

void resolveSpecial(Fight& fight, RequestSink& out, int32_t attacker) {
    const int32_t victim = 1 - attacker;
    FighterState& a = fighter(fight, attacker);
    FighterState& v = fighter(fight, victim);
    // A special that misses is spent all the same (the caller has marked it resolved).
    if (!specialReaches(a, v)) return;
    noteBlow(fight, out, attacker, SPECIAL, v.state != DEFEND);
    float dmg = fighter::damage(a, SPECIAL);
    if (v.state == DEFEND) dmg /= 2;
    v.hp -= dmg;
    Request r;
    r.kind = Request::HitBySpecial;
    r.who = victim;
    r.hero = a.id;
    send(fight, out, r);
}

// The winner starts nothing new (the pad is paused, the computer decides nothing once it has won): a walk
// stops at once, any other move plays out, and then the winner stands, once.
void standWhenDone(Fight& fight, RequestSink& out, int32_t winner) {
    const HEROSTATE state = fighter(fight, winner).state;
    if (state == READY) return;
    if (state == WALK || !fight.body[winner].playing) changeState(fight, out, winner, READY);
}

void playerWonOutcome(Fight& fight, RequestSink& out) {
    FightState& s = fight.state;
    sendKind(fight, out, Request::Freeze);
    const int32_t stars = score(s);
    const auto combo = static_cast<int32_t>(s.maxComboNum);
    sendKind(fight, out, Request::ReadProgress);
    const Result result = fight.progress.active ? playerWon(fight.progress, s.player) : Result::NormalWin;
    showResult(fight, out, result, stars, combo);
    s.maxComboNum = 0;
}

void aiWonOutcome(Fight& fight, RequestSink& out) {
    FightState& s = fight.state;
    sendKind(fight, out, Request::Freeze);
    s.maxComboNum = 0;
    sendKind(fight, out, Request::ReadProgress);
    const Result result = fight.progress.active ? aiWon(fight.progress, s.ai) : Result::NormalFailure;
    showResult(fight, out, result, 0, 0);
}

// The loser lies down for the end frames while the winner finishes its move and stands; then the loser's
// animation freezes in its pose and the result shows.
void endFight(Fight& fight, RequestSink& out, bool playerWon) {
    FightState& s = fight.state;
    const int32_t winner = playerWon ? 0 : 1;
    sendKind(fight, out, Request::KnockOut);
    if (s.endFrameCount <= kEndFrames) {
        sendKind(fight, out, Request::PauseController, 0);
        standWhenDone(fight, out, winner);
        changeState(fight, out, 1 - winner, KNOCKDOWN);
        s.endFrameCount += 1;
        return;
    }
    if (playerWon) {
        sendKind(fight, out, Request::FreezePose, 1);
    } else {
        changeState(fight, out, 1, READY);
        sendKind(fight, out, Request::FreezePose, 0);
    }
    s.endFrameCount = 0;
    if (playerWon)
        playerWonOutcome(fight, out);
    else
        aiWonOutcome(fight, out);
    s.isPlayerRightCollision = false;
    s.isPlayerLeftCollision = false;
}

// `winner` 0 or 1, -1 for a draw (both down).
void endVersus(Fight& fight, RequestSink& out, int32_t winner) {
    FightState& s = fight.state;
    sendKind(fight, out, Request::KnockOut);
    if (s.endFrameCount <= kEndFrames) {
        sendKind(fight, out, Request::PauseController, 0);
        sendKind(fight, out, Request::PauseController, 1);
        if (winner >= 0) standWhenDone(fight, out, winner);
        if (winner != 0) changeState(fight, out, 0, KNOCKDOWN);
        if (winner != 1) changeState(fight, out, 1, KNOCKDOWN);
        s.endFrameCount += 1;
        return;
    }
    if (winner != 0) sendKind(fight, out, Request::FreezePose, 0);
    if (winner != 1) sendKind(fight, out, Request::FreezePose, 1);
    s.endFrameCount = 0;
    sendKind(fight, out, Request::Freeze);
    s.maxComboNum = 0;
    s.isPlayerRightCollision = false;
    s.isPlayerLeftCollision = false;
    showResult(fight, out,
               winner == 0   ? Result::VersusPlayer1
               : winner == 1 ? Result::VersusPlayer2
                             : Result::VersusDraw,
               0, 0);
}

}  // namespace

BlowKind blowKind(HEROSTATE attack, bool guarded) {
    if (guarded) return BlowKind::Guard;
    switch (attack) {
        case HEAVY_ATTACK:
        case CROUCH_STRIKE:
            return BlowKind::Heavy;
        case SPECIAL:
            return BlowKind::Special;
        default:
            return BlowKind::Light;
    }
}

FighterState& fighter(Fight& fight, int32_t who) {
    return who == 0 ? fight.state.player : fight.state.ai;
}

void step(Fight& fight, RequestSink& out) {
    FightState& s = fight.state;
    ++s.frame;
    ++s.clock.frames;
    conduct(fight, out);

    const bool comboHit = resolveAttack(fight, 0, out);
    const bool playerStruck = resolveAttack(fight, 1, out);
    if (playerStruck) {
        changeState(fight, out, 0, HIT);
        s.comboCount = 0;
        // Player 2's blow that made player 1 reel counts in player 2's combo.
        if (fight.versus) s.comboCount2 += 1;
    }
    if (comboHit) {
        // The count rises even when the computer's state refuses the HIT.
        changeState(fight, out, 1, HIT);
        s.comboCount += 1;
        if (fight.versus) s.comboCount2 = 0;
        if (static_cast<float>(s.comboCount) > s.maxComboNum)
            s.maxComboNum = static_cast<float>(s.comboCount);
    }
    // From the frame after the deciding blow, the pad and the buttons start nothing.
    if (isDecided(s)) sendKind(fight, out, Request::PauseController, 0);
    if (s.frame % kHashFrames == 0 && !s.isResultShown) sendKind(fight, out, Request::TraceHash);
}

void conduct(Fight& fight, RequestSink& out) {
    conductPlayer(fight, 0, out);
    if (fight.versus) conductPlayer(fight, 1, out);
    sendKind(fight, out, Request::ShowBars);
    fillCharges(fight, out);

    const FightState& s = fight.state;
    if (fight.versus) {
        // Both down in one frame is a draw.
        const bool first = s.player.hp > 0, second = s.ai.hp > 0;
        if (!first || !second) endVersus(fight, out, first ? 0 : second ? 1 : -1);
        return;
    }
    // The computer is tested first: when both fall in the same frame the player wins.
    if (s.ai.hp <= 0)
        endFight(fight, out, true);
    else if (s.player.hp <= 0)
        endFight(fight, out, false);
}

void conductPlayer(Fight& fight, int32_t self, RequestSink& out) {
    if (fight.body[self].playing) return;
    FighterState& f = fighter(fight, self);
    // Once the fight is decided a standing player stays as it is (no restart of the stance).
    const bool standing = f.state == READY && isDecided(fight.state);
    if (!standing && !isOneOf(f.state, {CROUCH, DEFEND, KNOCKDOWN, FROZEN, BLOWN_AWAY, BOUND}))
        changeState(fight, out, self, READY);
    f.isAtkDone = false;
    // Turn toward the opponent; the shift by the width keeps the mirrored body where it was.
    const float w = fighter::bodyBox(f, fight.body[self].width, fight.body[self].height).width;
    const float px = f.x;
    const float ax = fighter(fight, 1 - self).x;
    Request r;
    r.kind = Request::Turn;
    r.who = self;
    if (px <= ax && !f.facingRight) {
        r.right = true;
        r.x = px - w;
        send(fight, out, r);
    } else if (px > ax && f.facingRight) {
        r.right = false;
        r.x = px + w;
        send(fight, out, r);
    }
}

bool resolveAttack(Fight& fight, int32_t attacker, RequestSink& out) {
    const int32_t victim = 1 - attacker;
    FighterState& x = fighter(fight, attacker);
    const HEROSTATE attack = x.state;
    if (attack != SPECIAL && !overlaps(attackBoxOf(fight, attacker), hurtBoxOf(fight, victim))) return false;
    if (!hits::isAttackState(attack)) return false;
    if (x.isAtkDone) return false;
    x.isAtkDone = true;
    if (attack == SPECIAL) {
        resolveSpecial(fight, out, attacker);
        return false;
    }
    const hits::Side side = attacker == 1 && !fight.versus ? hits::Side::Computer : hits::Side::Player;
    const hits::Rule* rule = hits::rule(side, attack);
    if (!rule) return false;
    FighterState& y = fighter(fight, victim);
    const hits::Outcome hit = hits::resolve(*rule, y.state, fighter::damage(x, attack));
    noteBlow(fight, out, attacker, attack, hit.clean);
    // The player pushes the computer the way the player faces; the computer pushes the player backwards
    // from where the player faces.
    const float dir =
        side == hits::Side::Player ? (x.facingRight ? 1.0f : -1.0f) : (y.facingRight ? -1.0f : 1.0f);
    if (hit.push != 0) knockBack(fight, out, victim, hit.push * dir);
    if (hit.guardSound) sendKind(fight, out, Request::GuardSound);
    if (hit.knockDown) changeState(fight, out, victim, KNOCKDOWN);
    if (hit.damage != 0) y.hp -= hit.damage;
    if (hit.energy != 0) y.mp += hit.energy;
    if (hit.hop) hop(fight, out, victim);
    return hit.reels;
}

bool specialReaches(const FighterState& attacker, const FighterState& victim) {
    return attacker.facingRight ? attacker.x < victim.x : attacker.x > victim.x;
}

bool isCrossBorder(const FighterState& f, const Body& body, int32_t walkStep) {
    const float w = fighter::bodyBox(f, body.width, body.height).width;
    const auto s = static_cast<float>(walkStep);
    if (f.x + s + w / 2 > stage::kWidth) return true;
    return f.x - s < w / 2;
}

void keepContact(Fight& fight) {
    auto keep = [&](int32_t self, bool& left, bool& right) {
        const FighterState& a = fighter(fight, self);
        const FighterState& b = fighter(fight, 1 - self);
        const fighter::Box feet =
            fighter::feetBox(b, fight.body[1 - self].width, fight.body[1 - self].height);
        if (overlaps(hurtBoxOf(fight, self), feet)) {
            // A flag already set stays set; level positions set neither.
            if (a.x < b.x) right = true;
            if (a.x > b.x) left = true;
        } else {
            right = false;
            left = false;
        }
    };
    FightState& s = fight.state;
    keep(0, s.isPlayerLeftCollision, s.isPlayerRightCollision);
    if (fight.versus) keep(1, s.isPlayer2LeftCollision, s.isPlayer2RightCollision);
}

void fillCharges(Fight& fight, RequestSink& out) {
    FightState& s = fight.state;
    bool* shown = s.hud.chargeShown;
    // A charge spent by a special disappears here.
    if (!s.player.charge1) shown[0] = false;
    if (!s.player.charge2) shown[1] = false;
    if (!s.ai.charge1) shown[2] = false;
    if (!s.ai.charge2) shown[3] = false;

    auto fill = [](FighterState& f, bool& first, bool& second) {
        if (static_cast<double>(f.mp) / static_cast<double>(f.maxMp) * 100.0 < 100.0) return;
        if (!first) {
            first = true;
            f.charge1 = true;
            f.mp = 0;
        } else if (!second) {
            f.charge2 = true;
            second = true;
            f.mp = 0;
        }
        // With both charges full the energy keeps growing past one charge.
    };
    fill(s.player, shown[0], shown[1]);
    fill(s.ai, shown[2], shown[3]);
    sendKind(fight, out, Request::ShowHud);
}

void comboLabel(Fight& fight, RequestSink& out) {
    FightState& s = fight.state;
    if (s.comboCount == 0) {
        s.hud.comboShown = false;
        sendKind(fight, out, Request::ShowHud);
        return;
    }
    if (s.shownComboCount == s.comboCount) return;
    s.hud.comboShown = true;
    Request r;
    r.kind = Request::ShowCombo;
    r.count = s.comboCount;
    send(fight, out, r);
    s.shownComboCount = s.comboCount;
}

bool isDecided(const FightState& state) {
    return state.ai.hp <= 0 || state.player.hp <= 0;
}

int32_t score(const FightState& state) {
    // Single precision on purpose: 60 of 100 health gives the float nearest 0.6, just above the double.
    const float x = state.maxComboNum / 10 + state.player.hp / state.player.maxHp;
    if (static_cast<double>(x) <= 0.6) return 1;
    if (x < 1.0f) return 2;
    return 3;
}

Result playerWon(ChallengeProgress& p, const FighterState& player) {
    // The beaten opponent is the first slot still filled; the level is passed with its last opponent (slot
    // 2, 3, 4 or 0 for levels 1 to 4). A filled fifth slot that is not the level's last, or no filled slot at
    // all (neither happens through the select screen), changes nothing and the result still shows.
    const int lastSlot = ladder::lastSlot(p.level);
    for (int slot = 0; slot < 5; ++slot) {
        if (p.opponents[slot] == -1) continue;
        if (slot == lastSlot) {
            p.opponents[slot] = -1;
            p.playerHp = p.playerMp = p.aiHp = p.aiMp = -1.0f;
            return Result::ChallengePass;
        }
        if (slot < 4) {
            p.opponents[slot] = -1;
            // A win with the health gone (both down in one frame) goes on with 1: 0 would lose the next
            // fight in its intro, and -1 means full health.
            p.playerHp = player.hp > 0 ? player.hp : 1.0f;
            p.playerMp = player.mp;
            p.aiHp = -1.0f;
            p.aiMp = -1.0f;
        }
        break;
    }
    return Result::ChallengeWin;
}

Result aiWon(ChallengeProgress& p, const FighterState& ai) {
    int32_t* team = p.team;
    // The fallen hero is the first team slot still filled; the next one meets the damaged opponent.
    if (team[0] != -1 || team[1] != -1) {
        team[team[0] != -1 ? 0 : 1] = -1;
        p.playerHp = -1.0f;
        p.playerMp = -1.0f;
        p.aiHp = ai.hp;
        p.aiMp = ai.mp;
    } else if (team[2] != -1) {
        team[2] = -1;
        p.playerHp = p.playerMp = p.aiHp = p.aiMp = -1.0f;
        p.active = false;
    }
    return Result::ChallengeFailure;
}

}  // namespace fightrules
