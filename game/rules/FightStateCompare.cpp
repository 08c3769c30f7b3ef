// FightState's field-by-field comparison: every field in the order FightState.h declares it.
#include "game/rules/FightStateCompare.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Compares two fight states by feeding pairs of values to one collector, which keeps the text of
// the first mismatch and ignores later ones. Each helper handles one part of the state, builds a
// dotted path for its fields and reports to the same collector, so the order of the calls alone
// decides which mismatch gets named. A mismatch does not end the walk; the remaining fields are
// visited without changing the result. Absolute frame numbers of the second state have a shift
// subtracted before they are compared, while counts and durations are compared as they stand.
class Compare {
public:
    bool found() const { return !_first.empty(); }
    // The reference points into this object, so it must not outlive it; firstDifference returns a
    // copy for that reason.
    const std::string& first() const { return _first; }

    // memcpy reads the bits without breaking the aliasing rules. The text can look the same on
    // both sides, since std::to_string prints six decimals: 0.1f and the next float above it both
    // give 0.100000, yet they differ here.
    void field(const std::string& path, float a, float b) {
        uint32_t x, y;
        std::memcpy(&x, &a, sizeof x);
        std::memcpy(&y, &b, sizeof y);
        if (x != y) note(path, std::to_string(a), std::to_string(b));
    }
    // A bool argument picks this overload over the template, so the text reads true or false
    // instead of 1 or 0.
    void field(const std::string& path, bool a, bool b) {
        if (a != b) note(path, a ? "true" : "false", b ? "true" : "false");
    }
    // Both arguments must have the same type or Int cannot be deduced. The comparison is done in
    // Int, and only the text goes through int64_t, so an unsigned value above that range still
    // compares correctly but prints as negative.
    template <class Int>
    void field(const std::string& path, Int a, Int b) {
        if (a != b) note(path, std::to_string(int64_t(a)), std::to_string(int64_t(b)));
    }

private:
    // An empty _first stands for no difference yet. The stored text contains at least the
    // separators, so after one note it can never look empty again.
    void note(const std::string& path, const std::string& a, const std::string& b) {
        if (_first.empty()) _first = path + ": " + a + " vs " + b;
    }
    std::string _first;
};

// For example, at("ai.moves.moves", 0) gives "ai.moves.moves[0]".
std::string at(const std::string& path, int i) {
    return path + "[" + std::to_string(i) + "]";
}

void compareMove(Compare& c, const std::string& p, const FighterMove& a, const FighterMove& b,
                 int64_t shift) {
    c.field(p + ".legCount", a.legCount, b.legCount);
    // Only legs that both sides have are compared; unequal counts were already noted on the line
    // before. The 2 bounds the index whatever the counts say.
    for (int i = 0; i < a.legCount && i < b.legCount && i < 2; ++i) {
        const std::string leg = at(p + ".legs", i);
        c.field(leg + ".frames", a.legs[i].frames, b.legs[i].frames);
        c.field(leg + ".dx", a.legs[i].dx, b.legs[i].dx);
        c.field(leg + ".dy", a.legs[i].dy, b.legs[i].dy);
    }
    c.field(p + ".leg", a.leg, b.leg);
    c.field(p + ".legStarted", a.legStarted, b.legStarted);
    c.field(p + ".end", int(a.end), int(b.end));
    c.field(p + ".elapsed", a.elapsed, b.elapsed);
    c.field(p + ".start.x", a.start.x, b.start.x);
    c.field(p + ".start.y", a.start.y, b.start.y);
    c.field(p + ".previous.x", a.previous.x, b.previous.x);
    c.field(p + ".previous.y", a.previous.y, b.previous.y);
    // Only this field is an absolute frame number, so only it is shifted. With 100 in a, 160 in b
    // and a shift of 60, both sides come to 100 and agree.
    c.field(p + ".firstFrame", a.firstFrame, b.firstFrame - shift);
}

// Entries are matched by position, so the same timers held in a different order count as a
// difference. The shift passed in must be the scheduler's, because firstFrame is counted in its
// frames.
void compareSchedules(Compare& c, const std::string& p, const FighterSchedules& a, const FighterSchedules& b,
                      int64_t shift) {
    c.field(p + ".count", a.count, b.count);
    for (int32_t i = 0; i < a.count && i < b.count; ++i) {
        const std::string e = at(p + ".entries", i);
        c.field(e + ".firstFrame", a.entries[i].firstFrame, b.entries[i].firstFrame - shift);
        c.field(e + ".key", a.entries[i].key, b.entries[i].key);
        c.field(e + ".intervalFrames", a.entries[i].intervalFrames, b.entries[i].intervalFrames);
        c.field(e + ".countdown", a.entries[i].countdown, b.entries[i].countdown);
        c.field(e + ".stopped", a.entries[i].stopped, b.entries[i].stopped);
    }
    c.field(p + ".stepping", a.stepping, b.stepping);
    c.field(p + ".hasStopped", a.hasStopped, b.hasStopped);
}

void comparePose(Compare& c, const std::string& p, const PosePlayback& a, const PosePlayback& b,
                 int64_t shift) {
    c.field(p + ".animation", a.animation, b.animation);
    c.field(p + ".loop", a.loop, b.loop);
    c.field(p + ".blend", a.blend, b.blend);
    c.field(p + ".length", a.length, b.length);
    c.field(p + ".elapsed", a.elapsed, b.elapsed);
    c.field(p + ".playFrame", a.playFrame, b.playFrame - shift);
    // The pose blended from is read only while the blend lasts.
    if (a.elapsed >= a.blend && b.elapsed >= b.blend) return;
    // The bones are compared while either side is still blending. With elapsed 5 and blend 8 on
    // both sides they count; at 8 of 8 they are skipped. If just one side has finished, elapsed or
    // blend differs and has already been noted.
    for (int i = 0; i < PosePlayback::kMaxBones; ++i) {
        const std::string bone = at(p + ".blendFrom", i);
        const PoseBone& x = a.blendFrom[i];
        const PoseBone& y = b.blendFrom[i];
        c.field(bone + ".x", x.x, y.x);
        c.field(bone + ".y", x.y, y.y);
        c.field(bone + ".rotation", x.rotation, y.rotation);
        c.field(bone + ".scaleX", x.scaleX, y.scaleX);
        c.field(bone + ".scaleY", x.scaleY, y.scaleY);
        c.field(bone + ".opacity", x.opacity, y.opacity);
        c.field(bone + ".red", x.red, y.red);
        c.field(bone + ".green", x.green, y.green);
        c.field(bone + ".blue", x.blue, y.blue);
    }
}

// Splits the shift between the parts: moves and the pose are counted in action frames, the
// schedules in scheduler frames. Swapping the two would report false differences whenever the
// shifts are unequal.
void compareFighter(Compare& c, const std::string& p, const FighterState& a, const FighterState& b,
                    FrameShift shift) {
    c.field(p + ".id", a.id, b.id);
    c.field(p + ".x", a.x, b.x);
    c.field(p + ".y", a.y, b.y);
    c.field(p + ".facingRight", a.facingRight, b.facingRight);
    c.field(p + ".state", int(a.state), int(b.state));
    c.field(p + ".stateFrameCount", a.stateFrameCount, b.stateFrameCount);
    c.field(p + ".hp", a.hp, b.hp);
    c.field(p + ".maxHp", a.maxHp, b.maxHp);
    c.field(p + ".mp", a.mp, b.mp);
    c.field(p + ".maxMp", a.maxMp, b.maxMp);
    c.field(p + ".atk", a.atk, b.atk);
    c.field(p + ".isAtkDone", a.isAtkDone, b.isAtkDone);
    c.field(p + ".charge1", a.charge1, b.charge1);
    c.field(p + ".charge2", a.charge2, b.charge2);
    c.field(p + ".poseFrames", a.poseFrames, b.poseFrames);
    c.field(p + ".poseWidth", a.poseWidth, b.poseWidth);
    c.field(p + ".moves.count", a.moves.count, b.moves.count);
    // The count is compared first, so a missing move is named as a count difference and not as a
    // difference inside some slot. The capacity bounds the index even if both counts are too
    // large.
    for (int32_t i = 0; i < a.moves.count && i < b.moves.count && i < FighterMoves::kCapacity; ++i)
        compareMove(c, at(p + ".moves.moves", i), a.moves.moves[i], b.moves.moves[i], shift.action);
    compareSchedules(c, p + ".schedules", a.schedules, b.schedules, shift.scheduler);
    c.field(p + ".scaleX", a.scaleX, b.scaleX);
    comparePose(c, p + ".pose", a.posePlayback(), b.posePlayback(), shift.action);
}

// No field here is an absolute frame number, so no shift is needed.
void compareController(Compare& c, const std::string& p, const ControllerState& a, const ControllerState& b) {
    c.field(p + ".actionLock", a.actionLock, b.actionLock);
    c.field(p + ".firstTap", a.firstTap, b.firstTap);
    c.field(p + ".secondTap", a.secondTap, b.secondTap);
    c.field(p + ".lastTapSide", a.lastTapSide, b.lastTapSide);
    c.field(p + ".isStickActive", a.isStickActive, b.isStickActive);
    c.field(p + ".paused", a.paused, b.paused);
    c.field(p + ".isPadTouched", a.isPadTouched, b.isPadTouched);
}

// Runners and action parts are two separate lists on two frame counters, hence the two different
// shifts below. Both are compared slot by slot, so the same ids in another order count as a
// difference.
void compareTimers(Compare& c, const FightTimers& a, const FightTimers& b, FrameShift shift) {
    const std::string p = "timers";
    c.field(p + ".inputs", a.inputs, b.inputs);
    c.field(p + ".playerStep", a.playerStep, b.playerStep);
    c.field(p + ".opponentStep", a.opponentStep, b.opponentStep);
    c.field(p + ".fightStep", a.fightStep, b.fightStep);
    c.field(p + ".overlap", a.overlap, b.overlap);
    c.field(p + ".comboCountdown", a.comboCountdown, b.comboCountdown);
    c.field(p + ".freezeCountdown", a.freezeCountdown, b.freezeCountdown);
    c.field(p + ".introFrames", a.introFrames, b.introFrames);
    c.field(p + ".runnerCount", a.runnerCount, b.runnerCount);
    for (int32_t i = 0; i < a.runnerCount && i < b.runnerCount && i < FightTimers::kRunners; ++i) {
        c.field(at(p + ".runners", i), a.runners[i], b.runners[i]);
        c.field(at(p + ".runnerFirstFrame", i), a.runnerFirstFrame[i],
                b.runnerFirstFrame[i] - shift.scheduler);
    }
    c.field(p + ".actionCount", a.actionCount, b.actionCount);
    for (int32_t i = 0; i < a.actionCount && i < b.actionCount && i < FightTimers::kActionParts; ++i) {
        c.field(at(p + ".actions", i), a.actions[i], b.actions[i]);
        c.field(at(p + ".actionFirstFrame", i), a.actionFirstFrame[i], b.actionFirstFrame[i] - shift.action);
    }
}

}  // namespace

// An empty FrameShift holds two zeros, so absolute frame numbers must match exactly here.
std::string firstDifference(const FightState& a, const FightState& b) {
    return firstDifference(a, b, FrameShift{});
}

// A difference in the player hides one in the computer or the timers, because the player is
// compared first. The result is therefore the earliest field in this order, which need not be the
// cause of the others.
std::string firstDifference(const FightState& a, const FightState& b, FrameShift shift) {
    Compare c;
    compareFighter(c, "player", a.player, b.player, shift);
    compareFighter(c, "ai", a.ai, b.ai, shift);
    c.field("computer.moveFrameCount", a.computer.moveFrameCount, b.computer.moveFrameCount);
    c.field("computer.holdFrameCount", a.computer.holdFrameCount, b.computer.holdFrameCount);
    c.field("computer.isActing", a.computer.isActing, b.computer.isActing);
    c.field("computer.isWaiting", a.computer.isWaiting, b.computer.isWaiting);
    c.field("computer.waitFrameCount", a.computer.waitFrameCount, b.computer.waitFrameCount);
    compareController(c, "controller", a.controller, b.controller);
    c.field("endFrameCount", a.endFrameCount, b.endFrameCount);
    c.field("comboCount", a.comboCount, b.comboCount);
    c.field("shownComboCount", a.shownComboCount, b.shownComboCount);
    c.field("maxComboNum", a.maxComboNum, b.maxComboNum);
    c.field("isResultShown", a.isResultShown, b.isResultShown);
    c.field("stageX", a.stageX, b.stageX);
    c.field("isPlayerLeftCollision", a.isPlayerLeftCollision, b.isPlayerLeftCollision);
    c.field("isPlayerRightCollision", a.isPlayerRightCollision, b.isPlayerRightCollision);
    // This is the fight's own count and takes no shift: two runs that match must stand at the same
    // fight frame even when the engine's frame numbers differ.
    c.field("frame", a.frame, b.frame);
    c.field("clock.startSeconds", a.clock.startSeconds, b.clock.startSeconds);
    c.field("clock.frames", a.clock.frames, b.clock.frames);
    // Comparing the generator's state shows a differing draw even when no other field has changed
    // because of it yet.
    c.field("random", a.random.state(), b.random.state());
    for (int i = 0; i < 4; ++i) c.field(at("hud.chargeShown", i), a.hud.chargeShown[i], b.hud.chargeShown[i]);
    c.field("hud.comboShown", a.hud.comboShown, b.hud.comboShown);
    compareController(c, "controller2", a.controller2, b.controller2);
    compareTimers(c, a.timers, b.timers, shift);
    c.field("comboCount2", a.comboCount2, b.comboCount2);
    c.field("isPlayer2LeftCollision", a.isPlayer2LeftCollision, b.isPlayer2LeftCollision);
    c.field("isPlayer2RightCollision", a.isPlayer2RightCollision, b.isPlayer2RightCollision);
    for (int i = 0; i < 2; ++i) {
        c.field(at("paused.fighter", i), a.paused.fighter[i], b.paused.fighter[i]);
        c.field(at("paused.pose", i), a.paused.pose[i], b.paused.pose[i]);
    }
    c.field("paused.fight", a.paused.fight, b.paused.fight);
    return c.first();
}
