// ComputerRules: the computer's step as it always ran on its node, now on its values. Every place it
// takes is kept on the stage with the width measured where it stands before the move, as the node did.
#include "game/rules/ComputerRules.h"

#include <algorithm>

#include "game/rules/Brain.h"
#include "game/rules/Stage.h"

namespace {

constexpr float kComputerLungeSeconds = 0.4f;
constexpr float kComputerJumpDx = 80.0f;

// The body's width on the stage as the node's bounds give it at its place and mirror.
float stageWidthOf(const FighterState& self, const computer::Surroundings& around) {
    return fighter::bodyBox(self, around.bodyWidth, around.bodyHeight).width;
}

// Puts the fighter at `x`, kept on the stage.
void placeAt(FighterState& self, const computer::Surroundings& around, computer::ComputerBody& body,
             float x) {
    self.x = computer::onStageX(self, x, around);
    body.placed();
}

float centreOf(const FighterState& f, float poseWidth) {
    const float half = poseWidth / 2;
    return f.x + (f.facingRight ? half : -half);
}

void enter(FighterState& self, computer::ComputerBody& body, HEROSTATE state) {
    body.carryOut(fighter::changeState(self, state, body.playing()));
}

void lunge(FighterState& self, ComputerState& counters, const computer::Surroundings& around,
           computer::ComputerBody& body, float length, bool contactChecked) {
    if (counters.isActing) return;
    if (contactChecked && (self.facingRight ? around.playerBlockedLeft : around.playerBlockedRight)) return;
    counters.isActing = true;
    // A lunge stops where the body meets the stage's edge, on either side.
    const float x = self.x;
    const float dx = computer::onStageX(self, x + (self.facingRight ? length : -length), around) - x;
    body.runMove(FighterMove::chain(kComputerLungeSeconds, dx, 0, FighterMove::LungeEnd));
}

void jumpAway(FighterState& self, ComputerState& counters, const computer::Surroundings& around,
              computer::ComputerBody& body) {
    counters.isActing = true;
    enter(self, body, JUMP);  // the somersault and its cue start over
    const float x = self.x;
    float dx = 0;
    if (around.player->x >= x) {
        if (x - kComputerJumpDx >= 0) dx = -kComputerJumpDx;
    } else {
        if (x + kComputerJumpDx <= stage::kWidth) dx = kComputerJumpDx;
    }
    body.runMove(FighterMove::chain(stage::kJumpHalfSeconds, dx, stage::kJumpHeight, stage::kJumpHalfSeconds,
                                    dx, -stage::kJumpHeight, FighterMove::JumpAwayEnd));
}

bool inSpecialEffect(HEROSTATE s) {
    return s == FROZEN || s == BLOWN_AWAY || s == BOUND;
}

}  // namespace

namespace computer {

float onStageX(const FighterState& self, float x, const Surroundings& around) {
    // Facing right the body spans x .. x + width, mirrored x - width .. x.
    const float width = stageWidthOf(self, around);
    const float low = self.facingRight ? 0.0f : width;
    const float high = self.facingRight ? stage::kWidth - width : stage::kWidth;
    return low <= high ? std::clamp(x, low, high) : x;
}

bool waits(ComputerState& counters) {
    if (!counters.isWaiting) return false;
    if (++counters.waitFrameCount >= brain::kOpeningPause) counters.isWaiting = false;
    return true;
}

bool measure(FighterState& self, const Surroundings& around, ComputerBody& body, float& distance) {
    if (!around.player) return false;
    const float ownWidth = body.poseWidth();
    const brain::Sight sight =
        brain::look(centreOf(self, ownWidth), centreOf(*around.player, body.playerPoseWidth()));
    const bool faceRight = sight.opponentToTheRight;
    if (faceRight != self.facingRight) {
        self.facingRight = faceRight;
        // Turning swaps which edge the origin marks; the shift keeps the body where it was on screen.
        self.scaleX = faceRight ? 1.0f : -1.0f;
        body.placed();
        placeAt(self, around, body, faceRight ? self.x - ownWidth : self.x + ownWidth);
    }
    distance = sight.distance;
    return brain::wantsToWalk(distance, ownWidth);
}

bool chooseAttack(FighterState& self, ComputerState& counters, const Surroundings& around, Random48& random,
                  ComputerBody& body, float distance, HEROSTATE& action) {
    random.seed(body.drawSeed());
    const brain::Attack attack =
        brain::chooseAttack(distance, body.playerPoseWidth(), random.below(brain::kAttackDraw));
    if (!attack.chosen) return false;
    if (attack.lunge > 0) lunge(self, counters, around, body, attack.lunge, attack.lungeBlockable);
    action = attack.action;
    return true;
}

bool wantsSpecial(const FighterState& self, Random48& random) {
    if (self.isAtkDone) return false;
    return brain::wantsSpecial(random.below(brain::kSpecialDraw), self.charge1, self.charge2);
}

void step(FighterState& self, ComputerState& counters, const Surroundings& around, Random48& random,
          ComputerBody& body) {
    // Every move already stops at the stage's edges; this catches a facing flipped from outside without
    // a move.
    placeAt(self, around, body, self.x);
    // Both down in one frame is the player's win.
    if (around.player && around.player->hp <= 0 && self.hp > 0) {
        // While the player lies down the computer decides nothing and stops walking; the fight stands it
        // once its move has played out.
        body.stopWalk(true);
        body.stopWalk(false);
        counters.moveFrameCount = 0;
        return;
    }
    switch (self.state) {
        case READY: {
            if (waits(counters)) return;  // not even the end-of-animation check during the pause
            if (!around.player) {
                body.missingPlayer();
                return;
            }
            float distance = 0;
            if (measure(self, around, body, distance)) {
                enter(self, body, WALK);
                body.startWalk(self.facingRight);
            }
            HEROSTATE action = READY;
            if (chooseAttack(self, counters, around, random, body, distance, action))
                enter(self, body, action);
            if (wantsSpecial(self, random)) {
                enter(self, body, SPECIAL);
                if (self.charge2)
                    self.charge2 = false;
                else
                    self.charge1 = false;
            }
            break;
        }
        case JUMP:
            if (counters.isActing) return;  // in the air
            if (around.player)
                jumpAway(self, counters, around, body);
            else
                body.missingPlayer();
            break;
        case FROZEN:
        case BLOWN_AWAY:
        case BOUND:
            // ">=": a count carried over from a cut-short effect must end the next one early, never leave
            // the fighter in it for good.
            if (++self.stateFrameCount >= fighter::timedStateFrames(self.state)) {
                enter(self, body, READY);
                self.stateFrameCount = 0;
            }
            break;
        default:
            break;
    }

    if (body.playing()) return;
    switch (self.state) {
        case DEFEND:
            if (++counters.holdFrameCount > 59) {
                counters.holdFrameCount = 0;
                enter(self, body, READY);
            }
            break;
        case CROUCH:
            if (++counters.holdFrameCount > 9) {
                counters.holdFrameCount = 0;
                enter(self, body, CROUCH_STRIKE);  // a crouch always ends in a low strike
            }
            break;
        case KNOCKDOWN:
            if (++counters.holdFrameCount > 64 && self.hp > 0) {  // down for good once the health is gone
                counters.holdFrameCount = 0;
                enter(self, body, READY);
            }
            break;
        default:
            enter(self, body, READY);
            break;
    }
    self.isAtkDone = false;
}

void walkStep(FighterState& self, ComputerState& counters, const Surroundings& around, bool right,
              ComputerBody& body) {
    ++counters.moveFrameCount;
    const float step = self.state == WALK ? around.walkStep : around.slideStep;
    const float x = self.x;
    const float width = stageWidthOf(self, around);
    // Facing left the origin is the body's right edge, so the left bound is the width itself.
    if (right) {
        if (x + step + width < stage::kWidth) placeAt(self, around, body, x + step);
    } else {
        if (x - step > width) placeAt(self, around, body, x - step);
    }
    if (counters.moveFrameCount > brain::kWalkFrames - 1) {
        body.stopWalk(right);
        counters.moveFrameCount = 0;
    }
}

bool moveEnded(FighterState& self, ComputerState& counters, FighterMove::End end, ComputerBody& body) {
    switch (end) {
        case FighterMove::LungeEnd:
            counters.isActing = false;
            return true;
        case FighterMove::JumpAwayEnd:
            if (!inSpecialEffect(self.state)) enter(self, body, READY);
            counters.isActing = false;
            return true;
        default:
            return false;
    }
}

}  // namespace computer
