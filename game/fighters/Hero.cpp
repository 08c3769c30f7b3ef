// Hero: the state machine's refusal rules and effects, the timed states, attributes, boxes, damage and
// sound cues. Limits: main thread only.
#include "game/fighters/Hero.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/FrameTime.h"
#include "engine/log/Log.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/assets/AssetCatalog.h"
#include "game/core/Global.h"
#include "game/core/Trace.h"
#include "game/fighters/HerosAnim.h"
#include "game/rules/HitTable.h"

namespace {

const char* const kHeroTag = "Hero";

// Animation played on entering each state, indexed by HEROSTATE.
constexpr const char* kAnimations[kHeroStateCount] = {
    "zhunbei", "zou", "fangun",  "kongzhongti", "xia",    "xiachuji", "dao", "jizhong",
    "qingji",  "ti",  "zhongji", "dazhao",      "fangyu", "bingdong", "fly", "jingu"};

// Sound cue of each state: the file stem, and the file of a cue shared by every hero (null for a cue in
// the hero's own sound folder). Six states are silent.
struct Cue {
    const char* name;
    const char* sharedPath;
};
constexpr Cue kCues[kHeroStateCount] = {{"", nullptr},
                                        {"zou", game::kSoundWalk},
                                        {"fangun", game::kSoundJump},
                                        {"ti", nullptr},
                                        {"", nullptr},
                                        {"ti", nullptr},
                                        {"jizhong", nullptr},
                                        {"jizhong", nullptr},
                                        {"qingji", nullptr},
                                        {"ti", nullptr},
                                        {"zhongji", nullptr},
                                        {"dazhao", nullptr},
                                        {"", nullptr},
                                        {"", nullptr},
                                        {"", nullptr},
                                        {"", nullptr}};

struct Attributes {
    float maxHp, maxMp, atk;
};
using game::kHeroCount;
constexpr Attributes kAttributes[kHeroCount] = {
    {100, 50, 5}, {110, 70, 6}, {90, 70, 5},  {110, 50, 5}, {100, 70, 5}, {100, 50, 5}, {100, 50, 6},
    {90, 35, 4},  {110, 80, 6}, {110, 70, 6}, {100, 50, 6}, {110, 40, 5}, {600, 90, 5}};

// The state an attacker's special puts its victim into, by the attacker's hero id.
constexpr HEROSTATE kSpecialEffects[kHeroCount] = {BLOWN_AWAY, KNOCKDOWN, FROZEN,     KNOCKDOWN, BLOWN_AWAY,
                                                   FROZEN,     KNOCKDOWN, BLOWN_AWAY, BOUND,     KNOCKDOWN,
                                                   KNOCKDOWN,  KNOCKDOWN, KNOCKDOWN};

bool validState(HEROSTATE s) {
    return s >= 0 && s < kHeroStateCount;
}

bool isOneOf(HEROSTATE s, std::initializer_list<HEROSTATE> set) {
    return std::find(set.begin(), set.end(), s) != set.end();
}

// A move puts the hero through its own setter, which may keep it on the stage.
class HeroBody final : public MoveBody {
public:
    explicit HeroBody(Hero* hero) : _hero(hero) {}
    MovePoint position() const override { return {_hero->getPositionX(), _hero->getPositionY()}; }
    void place(MovePoint point) override { _hero->setPosition(eng::Vec2(point.x, point.y)); }

private:
    Hero* _hero;
};

}  // namespace

// A hero's moves as one action of its node: they step where the frame steps actions, behind the actions of
// nodes that began theirs earlier, and stand still while the node is paused.
class MovesRunner final : public eng::Action {
public:
    explicit MovesRunner(Hero* hero) : _hero(hero) {}
    void step() override {
        if (_hero) _hero->stepMoves();
    }
    bool isDone() const override { return !_hero || _hero->_moves->count == 0; }
    void stop() override {
        // Taken off the node with moves under way (its actions were stopped): the moves go with it.
        if (_hero && _hero->_moves->count > 0) {
            _hero->_moves->clear();
            ++_hero->_movesCleared;
        }
        eng::Action::stop();
    }
    bool running() const { return getTarget() != nullptr; }
    // The hero is going: nothing of it is touched any more.
    void detach() { _hero = nullptr; }

private:
    Hero* _hero;
};

Hero* Hero::myCreate(int id) {
    auto* hero = new Hero();
    hero->myInit(id);
    hero->autorelease();
    return hero;
}

bool Hero::myInit(int id) {
    eng::Node::init();
    isFacingRight = true;
    isAtkDone = false;
    this->id = id;
    isMpBox1Full = false;
    isMpBox2Full = false;
    stateFrameCount = 0;

    herosAnim = HerosAnim::create(id);
    addChild(herosAnim);
    size = herosAnim->getContentSize();
    herosAnim->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    setContentSize(size);

    HeroAttributeInit();
    hp = maxHp;
    mp = 0;
    scheduleUpdate();
    if (!_runner) _runner = new MovesRunner(this);
    return true;
}

Hero::~Hero() {
    if (!_runner) return;
    _runner->detach();
    _runner->release();
}

void Hero::runMove(FighterMove move) {
    move.firstFrame = static_cast<int64_t>(eng::ActionManager::instance().currentFrame()) + 1;
    if (!_moves->add(move)) {
        eng::logPrint(eng::LogPriority::Error, kHeroTag, "%s: %d moves under way already, one more dropped",
                      traceName(), FighterMoves::kCapacity);
        return;
    }
    if (_runner && !_runner->running()) runAction(_runner);
}

void Hero::stepMoves() {
    const int64_t frame = static_cast<int64_t>(eng::ActionManager::instance().frameCount());
    const uint32_t cleared = _movesCleared;
    // Moves begun during this step (by an end) wait for the next frame, as their first frame says.
    const int32_t count = _moves->count;
    bool ended[FighterMoves::kCapacity] = {};
    HeroBody body(this);
    for (int32_t i = 0; i < count; ++i) {
        FighterMove& move = _moves->moves[i];
        if (move.firstFrame > frame) continue;
        if (stepMove(move, body)) {
            ended[i] = true;
            moveEnded(move.end);
            if (_movesCleared != cleared) return;  // the end dropped every move
        }
        if (isPaused()) break;  // an end paused the hero: the rest waits
    }
    int32_t kept = 0;
    for (int32_t i = 0; i < _moves->count; ++i)
        if (i >= count || !ended[i]) _moves->moves[kept++] = _moves->moves[i];
    _moves->count = kept;
}

void Hero::keepMovesIn(FighterMoves* store) {
    FighterMoves* next = store ? store : &_ownMoves;
    if (next == _moves) return;
    *next = *_moves;  // what is under way carries on from the new place
    _moves = next;
}

void Hero::resumeMoves(int64_t frameShift) {
    if (!_runner || _runner->running() || _moves->count == 0) return;
    int64_t first = _moves->moves[0].firstFrame + frameShift;
    for (int32_t i = 0; i < _moves->count; ++i) {
        FighterMove& move = _moves->moves[i];
        move.firstFrame += frameShift;
        first = std::min(first, move.firstFrame);
    }
    eng::ActionManager::instance().restoreAction(_runner, this,
                                                 static_cast<uint64_t>(std::max<int64_t>(first, 0)));
}

void Hero::moveEnded(FighterMove::End end) {
    if (_moveEndHandler) _moveEndHandler(end);
}

bool Hero::unStopState() const {
    return isOneOf(state, {AIR_KICK, CROUCH_STRIKE, KNOCKDOWN, HIT, LIGHT_ATTACK, KICK, HEAVY_ATTACK, FROZEN,
                           BLOWN_AWAY, BOUND});
}

bool Hero::isRefused(HEROSTATE newState) const {
    // A looping animation always counts as playing; a non-looping one until it has shown its last frame.
    const bool playing = herosAnim->isPlaying();
    const bool locked = unStopState();
    switch (newState) {
        case READY:
            return playing && state == READY;
        case WALK:
            // The lock holds against walking until some other state has been entered.
            return (playing && state == WALK) || state == JUMP || locked;
        case JUMP:
        case CROUCH_STRIKE:
        case LIGHT_ATTACK:
        case KICK:
        case HEAVY_ATTACK:
            return playing && locked;
        case AIR_KICK:
            return (playing && state == SPECIAL) ||
                   isOneOf(state, {AIR_KICK, CROUCH_STRIKE, LIGHT_ATTACK, KICK, HEAVY_ATTACK, FROZEN,
                                   BLOWN_AWAY, BOUND});
        case CROUCH:
            return isOneOf(state,
                           {SPECIAL, CROUCH, CROUCH_STRIKE, KICK, KNOCKDOWN, FROZEN, BLOWN_AWAY, BOUND});
        case KNOCKDOWN:
            return isOneOf(state, {KNOCKDOWN, FROZEN, BLOWN_AWAY, BOUND});
        case HIT:
            return isOneOf(state, {HIT, KNOCKDOWN, FROZEN, BLOWN_AWAY, BOUND});
        case SPECIAL:
            return (playing && state == SPECIAL) || isOneOf(state, {KNOCKDOWN, FROZEN, BLOWN_AWAY, BOUND});
        case DEFEND:
            return isOneOf(state, {DEFEND, KNOCKDOWN, FROZEN, BLOWN_AWAY, BOUND});
        case FROZEN:
        case BLOWN_AWAY:
        case BOUND:
            return state == newState;
    }
    return true;  // not a state: nothing to play
}

void Hero::changeState(HEROSTATE newState) {
    if (isRefused(newState)) return;
    if (kCues[newState].name[0] != '\0') playMusic(newState);
    if (newState == KNOCKDOWN || newState == HIT) mp += 10;
    herosAnim->play(kAnimations[newState]);  // the file's blend time and loop setting
    state = newState;
    // A new attack has hit nothing yet, whatever the one before it (possibly cut short) left behind.
    if (hits::isAttackState(newState)) isAtkDone = false;
    if (newState == SPECIAL) showSpecialEffect();
    Trace::state(traceName(), id, heroStateName(newState));
}

void Hero::showSpecialEffect() {
    if (specialEffect) specialEffect->removeFromParent();  // a special started again replaces its effect
    specialEffect = nullptr;
    const std::string path = game::heroSpecialEffectPath(id);
    if (path.empty() || !eng::SkeletonCache::instance().registerFile(path)) return;
    eng::SkeletonNode* effect = eng::SkeletonNode::create(game::heroSpecialEffectName(id));
    if (!effect) return;
    // Placed like the body (HerosAnim::setPosition), so the effect's space is the fighter's: it starts at
    // the body's centre on the floor line and, as a child, turns with the fighter.
    addChild(effect);
    effect->setPosition(eng::Vec2(size.width / 2, size.height / 2 + 20));
    effect->play("dazhao", 0, 0);
    specialEffect = effect;
    // Gone once its last frame has shown.
    const eng::SkeletonAnimation* anim = effect->data()->findAnimation("dazhao");
    const float seconds = static_cast<float>(anim ? anim->gameFrames() + 1 : 1) * eng::FRAME_DT;
    effect->runAction(
        eng::Sequence::create({eng::Delay::create(seconds), eng::CallFunction::create([this, effect] {
                                   if (specialEffect == effect) specialEffect = nullptr;
                                   effect->removeFromParent();
                               })}));
}

void Hero::update(float) {
    countTimedState(FROZEN, 150);
    countTimedState(BLOWN_AWAY, 90);
    countTimedState(KNOCKDOWN, 60);
    countTimedState(BOUND, 180);
}

void Hero::countTimedState(HEROSTATE timedState, int frames) {
    if (state != timedState) return;
    // The count is not reset on entry, so a state entered from another timed one ends early. ">=" rather
    // than "==": a count carried over from a longer timed state must not keep the hero here for ever.
    // A fighter whose health is gone stays down: its knock-down never runs out while the fight ends.
    if (++stateFrameCount >= frames && !(timedState == KNOCKDOWN && hp <= 0)) {
        changeState(READY);
        stateFrameCount = 0;
    }
}

void Hero::HeroAttributeInit() {
    if (id < 0 || id >= kHeroCount) return;
    maxHp = kAttributes[id].maxHp;
    maxMp = kAttributes[id].maxMp;
    atk = kAttributes[id].atk;
}

eng::Rect Hero::localBoxToParent(float width, float height) const {
    // Through the hero's own transform: position, the mirroring of a left-facing hero and any scale.
    return getNodeToParentTransform().applyToRect(eng::Rect(0, 0, width, height));
}

eng::Rect Hero::getHurtBoundingBox() const {
    return localBoxToParent(size.width * 9 / 10, size.height);
}

eng::Rect Hero::getAtkBoundingBox() const {
    return localBoxToParent(size.width * 12 / 10, size.height);
}

eng::Rect Hero::getOverlapBoundingBox() const {
    return localBoxToParent(size.width * 9 / 10, 0);
}

float Hero::getHurt(HEROSTATE attackState) const {
    switch (attackState) {
        case AIR_KICK:
        case CROUCH_STRIKE:
        case KICK:
            return atk / 2;
        case LIGHT_ATTACK:
            return (atk + atk) / 3;
        case HEAVY_ATTACK:
            return atk + 2;
        case SPECIAL:
            // Freezing and binding specials do no damage of their own.
            return id == 2 || id == 5 || id == 8 ? 0.0f : atk + 10;
        default:
            return 0;
    }
}

void Hero::getHurtByDaZhao(int attackerId) {
    if (attackerId < 0 || attackerId >= kHeroCount) return;
    changeState(kSpecialEffects[attackerId]);  // the refusal rules apply: a repeated effect does not restart
}

void Hero::playMusic(HEROSTATE cueState) {
    if (!Global::init()->isSoundEnable) return;
    if (!validState(cueState) || cueState > FROZEN) {
        eng::logPrint(eng::LogPriority::Error, kHeroTag, "stateName:%s Error!", "");
        return;
    }
    const Cue& cue = kCues[cueState];
    if (cue.name[0] == '\0') return;  // a silent state: there is no file to play
    const std::string path = cue.sharedPath ? std::string(cue.sharedPath) : game::heroSoundPath(id, cue.name);
    eng::Audio::instance().playEffect(path, 1.0f, 0.0f, 1.0f);
}
