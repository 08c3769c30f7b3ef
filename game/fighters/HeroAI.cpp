// HeroAI: the computer's rules (game/rules/ComputerRules) carried out on its node.
// Limits: main thread only; draws come from the fight's 48-bit generator, reseeded from the fight's clock,
// so a run on the fixed clock repeats exactly.
#include "game/fighters/HeroAI.h"

#include <cstdint>

#include "engine/clock/Clock.h"
#include "engine/log/Log.h"
#include "game/fighters/Contact.h"
#include "game/fighters/HerosAnim.h"

namespace {

// Engine callbacks on the fighter wrap it in a short-lived Body and hand that to the functions in
// computer, along with the fighter's values, its counters and a fresh Surroundings. Those
// functions decide and act back through Body, which changes state, runs moves and starts or stops
// walks. Walk timers come back in through MoveRight and MoveLeft, finished moves through
// moveEnded.
const char* const kHeroAITag = "HeroAI";

}  // namespace

class HeroAI::Body final : public computer::ComputerBody {
public:
    explicit Body(HeroAI* ai) : _ai(ai) {}
    float poseWidth() const override { return skeletonWidth(_ai); }
    // Reads playerHero unchecked, so it may be asked only while surroundings().player is not null.
    float playerPoseWidth() const override { return skeletonWidth(_ai->playerHero); }
    bool playing() const override { return _ai->herosAnim->isPlaying(); }
    int32_t drawSeed() const override { return _ai->clockSeed(); }
    void carryOut(const fighter::StateChange& change) override { _ai->carryOut(change); }
    void placed() override { _ai->followValues(); }
    void startWalk(bool right) override { _ai->scheduleWalk(right); }
    // May run inside the walk's own step: the runner holds on to its schedule while stepping and
    // drops it afterwards if no timer is left.
    void stopWalk(bool right) override { _ai->_walks.stop(right ? kWalkRight : kWalkLeft); }
    void runMove(const FighterMove& move) override { _ai->runMove(move); }
    void missingPlayer() override { _ai->logMissingPlayer(); }

private:
    HeroAI* _ai;
};

Random48& HeroAI::random() {
    // Handed out by reference so that draws advance the kept generator; a copy would give the same
    // draws again.
    return fightState ? fightState->random : _ownRandom;
}

int32_t HeroAI::clockSeed() const {
    if (fightState) return fightState->clock.millisecondSeed();
    const eng::ClockTime now = eng::Clock::now();
    return millisecondSeed(now.seconds, now.microseconds);
}

// The references bind once, to the store chosen here, so pointing _counters elsewhere later would
// leave them on the old one.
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
    // Over a 40-frame walk, 3 points a frame cover 120 points and 6 cover 240, before the stage
    // limits.
    walkStep = 3.0f;
    slideStep = 6.0f;
    // These resets write through the references, so counters passed in by the creator lose what
    // they held.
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
    // Copies the pointer: if the caller's variable changes later, this must be called again.
    playerHero = player;
}

float HeroAI::skeletonWidth(const Hero* hero) {
    return hero->herosAnim->getBoundingBox().size.width;
}

computer::Surroundings HeroAI::surroundings() const {
    computer::Surroundings around;
    around.player = playerHero ? &playerHero->values() : nullptr;
    around.bodyWidth = size.width;
    around.bodyHeight = size.height;
    around.playerBlockedLeft = Contact::playerBlockedLeft;
    around.playerBlockedRight = Contact::playerBlockedRight;
    around.walkStep = walkStep;
    around.slideStep = slideStep;
    return around;
}

float HeroAI::onStageX(float x) const {
    return computer::onStageX(values(), x, surroundings());
}

void HeroAI::setPosition(const eng::Vec2& position) {
    // Only x is limited. The qualified call reaches the base setter; an unqualified one would
    // recurse.
    Hero::setPosition(eng::Vec2(onStageX(position.x), position.y));
}

bool HeroAI::isNeedWait() {
    // Asking counts toward the pause, so a second call in one frame would shorten it.
    return computer::waits(*_counters);
}

bool HeroAI::isNeedMove(float& distance) {
    Body body(this);
    return computer::measure(mutableValues(), surroundings(), body, distance);
}

bool HeroAI::isNeedAtk(float distance, HEROSTATE& action) {
    Body body(this);
    return computer::chooseAttack(mutableValues(), *_counters, surroundings(), random(), body, distance,
                                  action);
}

bool HeroAI::isNeedDAZHAO() {
    return computer::wantsSpecial(values(), random());
}

// The elapsed time is ignored: the rules count frames, so pace follows the frame rate.
void HeroAI::update(float) {
    Body body(this);
    computer::step(mutableValues(), *_counters, surroundings(), random(), body);
}

void HeroAI::logMissingPlayer() {
    if (_missingPlayerLogged) return;
    eng::logPrint(eng::LogPriority::Error, kHeroAITag, "HeroAI %d has no player: call addPlayerHero first",
                  id);
    _missingPlayerLogged = true;
}

void HeroAI::moveEnded(FighterMove::End end) {
    Body body(this);
    // The rules get the end first; Hero handles it only when they return false, so it is not
    // handled twice.
    if (!computer::moveEnded(mutableValues(), *_counters, end, body)) Hero::moveEnded(end);
}

void HeroAI::scheduleWalk(bool right) {
    // A walk already under way keeps running with its count untouched.
    _walks.start(right ? kWalkRight : kWalkLeft);
}

// Shares moveFrameCount with MoveLeft, so the two directions have no separate progress.
void HeroAI::MoveRight(float) {
    Body body(this);
    computer::walkStep(mutableValues(), *_counters, surroundings(), true, body);
}

void HeroAI::MoveLeft(float) {
    Body body(this);
    computer::walkStep(mutableValues(), *_counters, surroundings(), false, body);
}
