// HeroAI: the computer's decision rules, its per-frame step and its walking steps.
// Limits: main thread only; draws come from the fight's 48-bit generator, reseeded from the fight's clock,
// so a run on the fixed clock repeats exactly.
#include "game/fighters/HeroAI.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/clock/Clock.h"
#include "engine/log/Log.h"
#include "game/fighters/Contact.h"
#include "game/fighters/HerosAnim.h"
#include "game/rules/Brain.h"
#include "game/rules/Stage.h"

namespace {

const char* const kHeroAITag = "HeroAI";
constexpr float kStageWidth = stage::kWidth;
constexpr float kLungeSeconds = 0.4f;
constexpr float kJumpDx = 80.0f;
constexpr float kJumpHeight = stage::kJumpHeight;
constexpr float kJumpHalfSeconds = stage::kJumpHalfSeconds;

}  // namespace

Random48& HeroAI::random() {
    return fightState ? fightState->random : _ownRandom;
}

int32_t HeroAI::clockSeed() const {
    if (fightState) return fightState->clock.millisecondSeed();
    const eng::ClockTime now = eng::Clock::now();
    return millisecondSeed(now.seconds, now.microseconds);
}

HeroAI::HeroAI(FighterState* values, ComputerState* counters)
    : Hero(values),
      _counters(counters ? counters : &_ownCounters),
      moveFrameCount(_counters->moveFrameCount),
      holdFrameCount(_counters->holdFrameCount),
      isActing(_counters->isActing),
      isWaiting(_counters->isWaiting),
      waitFrameCount(_counters->waitFrameCount) {}

HeroAI* HeroAI::myCreate(int id, FighterState* values, ComputerState* counters) {
    auto* ai = new HeroAI(values, counters);
    ai->myInit(id);
    ai->autorelease();
    return ai;
}

bool HeroAI::myInit(int id) {
    Hero::myInit(id);
    walkStep = 3.0f;
    slideStep = 6.0f;
    moveFrameCount = 0;
    holdFrameCount = 0;
    isActing = false;
    isWaiting = true;
    waitFrameCount = 0;
    // Mirrored, the body lies left of the origin; moving right by its width keeps it on the same ground.
    setScaleX(-1.0f);
    setPositionX(getPositionX() + skeletonWidth(this));
    isFacingRight = false;
    return true;
}

HeroAI::~HeroAI() = default;

void HeroAI::addPlayerHero(Hero*& player) {
    playerHero = player;
}

float HeroAI::skeletonWidth(const Hero* hero) {
    return hero->herosAnim->getBoundingBox().size.width;
}

float HeroAI::centre(const Hero* hero) {
    const float half = skeletonWidth(hero) / 2;
    return hero->getPositionX() + (hero->isFacingRight ? half : -half);
}

float HeroAI::onStageX(float x) const {
    // Facing right the body spans x .. x + width, mirrored x - width .. x.
    const float width = getBoundingBox().size.width;
    const float low = isFacingRight ? 0.0f : width;
    const float high = isFacingRight ? kStageWidth - width : kStageWidth;
    return low <= high ? std::clamp(x, low, high) : x;
}

void HeroAI::setPosition(const eng::Vec2& position) {
    Hero::setPosition(eng::Vec2(onStageX(position.x), position.y));
}

bool HeroAI::isNeedWait() {
    if (!isWaiting) return false;
    if (++waitFrameCount >= brain::kOpeningPause) isWaiting = false;
    return true;
}

bool HeroAI::isNeedMove(float& distance) {
    const float ownWidth = skeletonWidth(this);
    const brain::Sight sight = brain::look(centre(this), centre(playerHero));
    const bool faceRight = sight.opponentToTheRight;
    if (faceRight != isFacingRight) {
        isFacingRight = faceRight;
        // Turning swaps which edge the origin marks; the shift keeps the body where it was on screen.
        if (faceRight) {
            setScaleX(1.0f);
            setPositionX(getPositionX() - ownWidth);
        } else {
            setScaleX(-1.0f);
            setPositionX(getPositionX() + ownWidth);
        }
    }
    distance = sight.distance;
    return brain::wantsToWalk(distance, ownWidth);
}

bool HeroAI::isNeedAtk(float distance, HEROSTATE& action) {
    random().seed(clockSeed());
    const brain::Attack attack =
        brain::chooseAttack(distance, skeletonWidth(playerHero), random().below(brain::kAttackDraw));
    if (!attack.chosen) return false;
    if (attack.lunge > 0) lunge(attack.lunge, attack.lungeBlockable);
    action = attack.action;
    return true;
}

void HeroAI::lunge(float length, bool contactChecked) {
    if (isActing) return;
    if (contactChecked && (isFacingRight ? Contact::playerBlockedLeft : Contact::playerBlockedRight)) return;
    isActing = true;
    // A lunge stops where the body meets the stage's edge, on either side.
    const float x = getPositionX();
    const float dx = onStageX(x + (isFacingRight ? length : -length)) - x;
    runMove(FighterMove::chain(kLungeSeconds, dx, 0, FighterMove::LungeEnd));
}

bool HeroAI::isNeedDAZHAO() {
    if (isAtkDone) return false;
    return brain::wantsSpecial(random().below(brain::kSpecialDraw), isMpBox1Full, isMpBox2Full);
}

void HeroAI::update(float) {
    float distance = 0;
    // Every move already stops at the stage's edges (setPosition); this catches a facing flipped from
    // outside without a move.
    setPositionX(getPositionX());
    if (hasWon()) {
        // While the player lies down the computer decides nothing and stops walking; the fight stands it
        // once its move has played out.
        _walks.stop(kWalkRight);
        _walks.stop(kWalkLeft);
        moveFrameCount = 0;
        return;
    }
    switch (state) {
        case READY: {
            if (isNeedWait()) return;  // not even the end-of-animation check during the pause
            if (!hasPlayer()) return;
            if (isNeedMove(distance)) {
                changeState(WALK);
                scheduleWalk(isFacingRight);
            }
            HEROSTATE action = READY;
            if (isNeedAtk(distance, action)) changeState(action);
            if (isNeedDAZHAO()) {
                changeState(SPECIAL);
                if (isMpBox2Full)
                    isMpBox2Full = false;
                else
                    isMpBox1Full = false;
            }
            break;
        }
        case JUMP:
            if (isActing) return;  // in the air
            if (hasPlayer()) jumpAway();
            break;
        case FROZEN:
        case BLOWN_AWAY:
        case BOUND: {
            const int frames = state == FROZEN ? 150 : state == BLOWN_AWAY ? 90 : 180;
            // ">=": a count carried over from a cut-short effect must end the next one early, never
            // leave the fighter in it for good.
            if (++stateFrameCount >= frames) {
                changeState(READY);
                stateFrameCount = 0;
            }
            break;
        }
        default:
            break;
    }

    if (herosAnim->isPlaying()) return;
    switch (state) {
        case DEFEND:
            if (++holdFrameCount > 59) {
                holdFrameCount = 0;
                changeState(READY);
            }
            break;
        case CROUCH:
            if (++holdFrameCount > 9) {
                holdFrameCount = 0;
                changeState(CROUCH_STRIKE);  // a crouch always ends in a low strike
            }
            break;
        case KNOCKDOWN:
            if (++holdFrameCount > 64 && hp > 0) {  // down for good once the health is gone
                holdFrameCount = 0;
                changeState(READY);
            }
            break;
        default:
            changeState(READY);
            break;
    }
    isAtkDone = false;
}

bool HeroAI::hasWon() const {
    // Both down in one frame is the player's win.
    return playerHero && playerHero->hp <= 0 && hp > 0;
}

bool HeroAI::hasPlayer() {
    if (playerHero) return true;
    if (!_missingPlayerLogged) {
        eng::logPrint(eng::LogPriority::Error, kHeroAITag,
                      "HeroAI %d has no player: call addPlayerHero first", id);
        _missingPlayerLogged = true;
    }
    return false;
}

void HeroAI::jumpAway() {
    isActing = true;
    changeState(JUMP);  // the somersault and its cue start over
    const float x = getPositionX();
    float dx = 0;
    if (playerHero->getPositionX() >= x) {
        if (x - kJumpDx >= 0) dx = -kJumpDx;
    } else {
        if (x + kJumpDx <= kStageWidth) dx = kJumpDx;
    }
    runMove(FighterMove::chain(kJumpHalfSeconds, dx, kJumpHeight, kJumpHalfSeconds, dx, -kJumpHeight,
                               FighterMove::JumpAwayEnd));
}

void HeroAI::moveEnded(FighterMove::End end) {
    switch (end) {
        case FighterMove::LungeEnd:
            isActing = false;
            return;
        case FighterMove::JumpAwayEnd:
            if (state != FROZEN && state != BLOWN_AWAY && state != BOUND) changeState(READY);
            isActing = false;
            return;
        default:
            Hero::moveEnded(end);
    }
}

void HeroAI::scheduleWalk(bool right) {
    // A walk already under way keeps running with its count untouched.
    _walks.start(right ? kWalkRight : kWalkLeft);
}

void HeroAI::MoveRight(float) {
    walkStepBy(1.0f, kWalkRight);
}

void HeroAI::MoveLeft(float) {
    walkStepBy(-1.0f, kWalkLeft);
}

void HeroAI::walkStepBy(float direction, int32_t key) {
    ++moveFrameCount;
    const float step = state == WALK ? walkStep : slideStep;
    const float x = getPositionX();
    const float width = getBoundingBox().size.width;
    // Facing left the origin is the body's right edge, so the left bound is the width itself.
    if (direction > 0) {
        if (x + step + width < kStageWidth) setPositionX(x + step);
    } else {
        if (x - step > width) setPositionX(x - step);
    }
    if (moveFrameCount > brain::kWalkFrames - 1) {
        _walks.stop(key);
        moveFrameCount = 0;
    }
}
