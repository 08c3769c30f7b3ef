// Hero: the fighter's rules (game/rules/FighterRules) carried out on a node: the sound cues, the
// animations, the special's effect, the trace lines, the moves. Limits: main thread only.
#include "game/fighters/Hero.h"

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

namespace {

const char* const kHeroTag = "Hero";

eng::Rect boxRect(const fighter::Box& box) {
    return eng::Rect(box.x, box.y, box.width, box.height);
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
        // Taken off the node with moves under way (its actions were stopped): the moves go with it, unless
        // it is only handing them to a host.
        if (_hero && !_hero->_movesHost) _hero->dropMoves();
        eng::Action::stop();
    }
    bool running() const { return getTarget() != nullptr; }
    // The hero is going: nothing of it is touched any more.
    void detach() { _hero = nullptr; }

private:
    Hero* _hero;
};

Hero::Hero(FighterState* values)
    : _values(values ? values : &_ownValues),
      isFacingRight(_values->facingRight),
      maxHp(_values->maxHp),
      hp(_values->hp),
      maxMp(_values->maxMp),
      mp(_values->mp),
      atk(_values->atk),
      isAtkDone(_values->isAtkDone),
      isMpBox1Full(_values->charge1),
      isMpBox2Full(_values->charge2),
      stateFrameCount(_values->stateFrameCount),
      id(_values->id),
      state(_values->state) {}

Hero* Hero::myCreate(int id, FighterState* values) {
    auto* hero = new Hero(values);
    hero->myInit(id);
    hero->autorelease();
    return hero;
}

bool Hero::myInit(int id) {
    eng::Node::init();
    // A new fighter, whatever the store held before.
    isFacingRight = true;
    isAtkDone = false;
    this->id = id;
    isMpBox1Full = false;
    isMpBox2Full = false;
    stateFrameCount = 0;
    state = READY;
    _values->x = getPositionX();
    _values->y = getPositionY();
    _values->scaleX = getScaleX();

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
    if (_movesHost)
        _movesHost->movesBegan(*this);
    else if (_runner && !_runner->running())
        runAction(_runner);
}

void Hero::dropMoves() {
    if (_moves->count == 0) return;
    _moves->clear();
    ++_movesCleared;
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
    FighterMoves* next = store ? store : &_ownValues.moves;
    if (next == _moves) return;
    *next = *_moves;  // what is under way carries on from the new place
    _moves = next;
}

void Hero::runMovesBy(MovesHost* host) {
    if (host == _movesHost) return;
    MovesHost* previous = _movesHost;
    _movesHost = host;
    if (_moves->count == 0) return;
    // What is under way goes on with the new host, or with the hero's own action again.
    if (!previous && _runner && _runner->running()) stopAction(_runner);
    if (host)
        host->movesBegan(*this);
    else if (_runner)
        runAction(_runner);
}

void Hero::cleanup() {
    // The hero's own action drops the moves when the engine stops it; a host's moves go the same way.
    if (_movesHost) dropMoves();
    eng::Node::cleanup();
}

void Hero::moveEnded(FighterMove::End end) {
    if (_moveEndHandler) _moveEndHandler(end);
}

void Hero::setPosition(const eng::Vec2& position) {
    _values->x = position.x;
    _values->y = position.y;
    eng::Node::setPosition(position);
}

void Hero::setScaleX(float scaleX) {
    setScale(scaleX, getScaleY());
}

void Hero::setScale(float scaleX, float scaleY) {
    _values->scaleX = scaleX;
    eng::Node::setScale(scaleX, scaleY);
}

void Hero::followValues() {
    eng::Node::setPosition(eng::Vec2(_values->x, _values->y));
    eng::Node::setScale(_values->scaleX, getScaleY());
}

bool Hero::unStopState() const {
    return fighter::isLocked(state);
}

bool Hero::isRefused(HEROSTATE newState) const {
    // A looping animation always counts as playing; a non-looping one until it has shown its last frame.
    return fighter::refuses(state, newState, herosAnim->isPlaying());
}

void Hero::changeState(HEROSTATE newState) {
    carryOut(fighter::changeState(*_values, newState, herosAnim->isPlaying()));
}

void Hero::carryOut(const fighter::StateChange& change) {
    for (int32_t i = 0; i < change.count; ++i) {
        const fighter::StateEvent& event = change.events[i];
        switch (event.kind) {
            case fighter::StateEvent::PlayCue:
                playMusic(event.state);
                break;
            case fighter::StateEvent::PlayAnimation:
                herosAnim->play(event.name);  // the file's blend time and loop setting
                break;
            case fighter::StateEvent::ShowSpecialEffect:
                showSpecialEffect();
                break;
            case fighter::StateEvent::TraceState:
                Trace::state(traceName(), id, event.name);
                break;
        }
    }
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
    carryOut(fighter::countTimedState(*_values, herosAnim->isPlaying()));
}

void Hero::HeroAttributeInit() {
    fighter::initAttributes(*_values);
}

eng::Rect Hero::getHurtBoundingBox() const {
    return boxRect(fighter::hurtBox(*_values, size.width, size.height));
}

eng::Rect Hero::getAtkBoundingBox() const {
    return boxRect(fighter::attackBox(*_values, size.width, size.height));
}

eng::Rect Hero::getOverlapBoundingBox() const {
    return boxRect(fighter::feetBox(*_values, size.width, size.height));
}

float Hero::getHurt(HEROSTATE attackState) const {
    return fighter::damage(*_values, attackState);
}

void Hero::getHurtByDaZhao(int attackerId) {
    // The refusal rules apply: a repeated effect does not restart.
    carryOut(fighter::hitBySpecial(*_values, attackerId, herosAnim->isPlaying()));
}

void Hero::playMusic(HEROSTATE cueState) {
    if (!Global::init()->isSoundEnable) return;
    if (cueState < 0 || cueState > FROZEN) {
        eng::logPrint(eng::LogPriority::Error, kHeroTag, "stateName:%s Error!", "");
        return;
    }
    const fighter::Cue cue = fighter::cueOf(cueState);
    if (cue.name[0] == '\0') return;  // a silent state: there is no file to play
    const std::string path = cue.sharedPath ? std::string(cue.sharedPath) : game::heroSoundPath(id, cue.name);
    eng::Audio::instance().playEffect(path, 1.0f, 0.0f, 1.0f);
}
