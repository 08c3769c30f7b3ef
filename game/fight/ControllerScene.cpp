// ControllerScene: the pad's touch tracking, the buttons and the "fight" button; the pad's rules' requests
// carried out on the hero, the background and the timers.
// Limits: one hero, one background; the layout must hold every named widget (a missing one becomes an
// invisible placeholder and logs a line).
#include "game/fight/ControllerScene.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Blink.h"
#include "engine/actions/Forever.h"
#include "engine/base/FrameTime.h"
#include "engine/director/Director.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "game/assets/AssetCatalog.h"
#include "game/core/Flow.h"
#include "game/fight/FightScene.h"
#include "game/fighters/Hero.h"
#include "game/replay/Journal.h"
#include "game/rules/PadRulesInline.h"

// Called straight from the rules' bodies, so that each request costs what doing it costs.
class ControllerScene::Steering {
public:
    // Lives for one withRules call. The hero may be null; carryOut then works only for requests
    // that do not touch him, and the view's `present` tells the rules whether he is there.
    Steering(ControllerScene* pad, Hero* hero) : _pad(pad), _hero(hero) {}

    // Does each request at once and writes the outcome back into `f`, the view the running rule
    // goes on reading. Without the write-back a rule that acts and then tests would decide on old
    // values.
    void carryOut(const padrules::Request& r, padrules::Fighter& f) {
        using padrules::Request;
        switch (r.kind) {
            case Request::ChangeState:
                _hero->changeState(r.state);
                // Read back from the hero and not copied from the request, so the rule sees the
                // state he is really in after the call.
                f.state = _hero->getState();
                break;
            case Request::Unresolve:
                _hero->isAtkDone = false;
                break;
            case Request::SetCharges:
                _hero->isMpBox1Full = r.charge1;
                _hero->isMpBox2Full = r.charge2;
                f.charge1 = r.charge1;
                f.charge2 = r.charge2;
                break;
            case Request::Face:
                // The mirrored drawing and the flag have to change together: the scale turns the
                // picture, while fighterView reads only isFacingRight.
                _hero->setScaleX(r.right ? 1.0f : -1.0f);
                _hero->isFacingRight = r.right;
                f.facingRight = r.right;
                break;
            case Request::PlaceX:
                _hero->setPositionX(r.value);
                f.x = _hero->getPositionX();
                break;
            case Request::ScrollStage:
                // A relative shift, unlike PlaceX, which sets an absolute x: a stage at -100 with
                // a value of -3 goes to -103. It needs a background, which the view reports as
                // hasStage.
                _pad->bg->setPositionX(_pad->bg->getPositionX() + r.value);
                f.stageX = _pad->bg->getPositionX();
                break;
            case Request::RunMove:
                // Nothing is written back here: the end of the move arrives later through the
                // handler installed by setHero, as a separate moveEnded call.
                _hero->runMove(*r.move);
                break;
            case Request::StartTimer:
                _pad->_timers.start(r.key, r.value);
                break;
            case Request::StopTimer:
                _pad->_timers.stop(r.key);
                break;
            case Request::StopTimers:
                _pad->stopTimers();
                break;
            case Request::Measure:
                // fighterView does not fill in the width, so a rule has to request Measure before
                // it reads f.width.
                f.width = _hero->getBoundingBox().size.width;
                break;
        }
    }

private:
    ControllerScene* _pad;
    Hero* _hero;
};

// A fresh snapshot for one rule call. Without a hero only the stage fields are filled in.
padrules::Fighter ControllerScene::fighterView(const Hero* steered) const {
    padrules::Fighter f;
    f.hasStage = bg != nullptr;
    f.stageX = bg ? bg->getPositionX() : 0;
    if (!steered) return f;
    f.present = true;
    f.state = steered->getState();
    f.x = steered->getPositionX();
    f.facingRight = steered->isFacingRight;
    f.charge1 = steered->isMpBox1Full;
    f.charge2 = steered->isMpBox2Full;
    // The flag is read through the pointer at each call, so it is always the current one. Without
    // a pointer from setBlockFlags the fight's own static flag is used.
    f.blockedLeft = _blockedLeft ? *_blockedLeft : FightScene::isPlayerLeftCollision;
    f.blockedRight = _blockedRight ? *_blockedRight : FightScene::isPlayerRightCollision;
    return f;
}

// The way into the rules for events, timers and move ends alike: it takes a new snapshot of the
// fighter, pairs it with an executor and the pad's lasting state, and returns what the rule
// returns. The return type is deduced, so this definition must stay above its first use.
template <class Rule>
auto ControllerScene::withRules(Hero* steered, Rule&& rule) {
    padrules::Fighter fighter = fighterView(steered);
    Steering steering(this, steered);
    padrules::PadOf<Steering> pad{*_state, fighter, steering, padrules::Steps{walkStep, slideStep}};
    return rule(pad);
}

ControllerScene* ControllerScene::create() {
    auto* layer = new ControllerScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ControllerScene::~ControllerScene() {
    // Gives back the references onTouchBegan took for fingers that are still down when the layer
    // goes.
    for (eng::Touch* touch : padTouches) touch->release();
}

bool ControllerScene::init() {
    if (!eng::Layer::init()) return false;
    walkStep = 3;
    slideStep = 6;
    *_state = ControllerState{};

    rootWidget = eng::LayoutReader::load(game::kControllerLayout);
    // The reader has logged why; an empty root keeps the host screen usable (every widget a placeholder).
    if (!rootWidget) rootWidget = eng::Widget::create();
    addChild(rootWidget);
    rootWidget->setSwallowTouches(false);

    // addPanel comes first: applyLayout works on the parts, home positions and scales that it
    // collects.
    addPanel();
    applyLayout(ControlsLayout::current());
    return true;
}

// Meant to run once, from init: a second run would add the button handlers and the touch listener
// again, and each press would count twice.
void ControllerScene::addPanel() {
    fightButton = rootWidget->find<eng::Button>("fight");
    fightButton->addTouchHandler(
        [this](eng::Widget* sender, eng::TouchEventType type) { Fight(sender, type); });

    introduce = rootWidget->findWidget("introduce");
    guideMoveIntroduce = rootWidget->findWidget("guideMoveIntroduce");
    guideAtkIntroduce = rootWidget->findWidget("guideAtkIntroduce");
    for (eng::Widget* picture : {guideMoveIntroduce, guideAtkIntroduce})
        picture->runAction(eng::Forever::create(eng::Blink::create(1.0f, 1)));

    moveBg = rootWidget->findWidget("moveBg");
    moveBg->setSwallowTouches(false);

    yuan = moveBg->findWidget("yuan");
    // Taken while the knob still rests at its layout position; endPadOperation puts it back there.
    yuanHomePos = yuan->getPosition();
    yuanWorldPos = moveBg->convertToWorldSpace(yuanHomePos);

    // Entry i here and entry i of zoneNames belong together, so both lists have to be changed in
    // step.
    eng::Widget** zones[] = {&upZone,      &downZone,      &rightZone,  &leftZone,
                             &rightUpZone, &rightDownZone, &leftUpZone, &leftDownZone};
    const char* zoneNames[] = {"up",       "down",       "right",   "left",
                               "right_up", "right_down", "left_up", "left_down"};
    for (int i = 0; i < 8; ++i) {
        *zones[i] = moveBg->findWidget(zoneNames[i]);
        (*zones[i])->setSwallowTouches(false);
    }

    eng::TouchListener* listener = eng::TouchListener::create();
    // The return value decides whether this listener gets the rest of the finger's events, so a
    // touch that began off the pad is not followed.
    listener->onBegan = [this](eng::Touch* touch) { return onTouchBegan(touch); };
    listener->onMoved = [this](eng::Touch* touch) { onTouchMoved(touch); };
    listener->onEnded = [this](eng::Touch* touch) { onTouchEnded(touch); };
    listener->onCancelled = [this](eng::Touch* touch) { onTouchCancelled(touch); };
    eng::InputDispatcher::instance().addTouchListener(listener, this);

    const char* buttonNames[] = {"ti", "zhongji", "qingji", "fangyu"};
    // Paired by index with buttonNames; FightTouchCallBack tells the buttons apart by tag alone.
    // "zhongji", for instance, gets kTagHeavy and ends up as input::Button::Heavy.
    const int tags[] = {kTagKick, kTagHeavy, kTagLight, kTagDefend};
    for (int i = 0; i < 4; ++i) {
        eng::Button* button = rootWidget->find<eng::Button>(buttonNames[i]);
        button->addTouchHandler(
            [this](eng::Widget* sender, eng::TouchEventType type) { FightTouchCallBack(sender, type); });
        // Separate from the handler above because it must act on every event type: a release
        // changes the highlight as much as a press does.
        button->addTouchHandler([this](eng::Widget*, eng::TouchEventType) { refreshOpacity(); });
        button->setTag(tags[i]);
    }

    parts[ControlsLayout::Pad] = moveBg;
    for (int p = ControlsLayout::Ti; p < ControlsLayout::PartCount; ++p)
        parts[p] = rootWidget->findWidget(ControlsLayout::kPartNames[p]);
    for (int p = 0; p < ControlsLayout::PartCount; ++p) {
        // The layout file's own values, kept as the base for applyLayout, so that applying layouts
        // repeatedly does not add up.
        partHomes[p] = parts[p]->getPosition();
        partScales[p] = parts[p]->getScaleX();
    }
}

// Moves and scales each part, or returns it to its home where the layout has no place for it. The
// size is a percentage of the home scale: 150 on a part with scale 0.8 gives 0.8 * 150 / 100 =
// 1.2, however often it is applied.
void ControllerScene::applyLayout(const ControlsLayout& layout) {
    for (int p = 0; p < ControlsLayout::PartCount; ++p) {
        const auto& place = layout.places[p];
        parts[p]->setPosition(place ? eng::Vec2(float(place->x), float(place->y)) : partHomes[p]);
        parts[p]->setScale(place ? partScales[p] * float(place->size) / 100.0f : partScales[p]);
    }
    // The knob's home is fixed within moveBg, but its world position follows the pad. Left stale,
    // grabs and directions would be measured from the old centre.
    yuanWorldPos = moveBg->convertToWorldSpace(yuanHomePos);
    idleAlpha = layout.idleAlpha();
    refreshOpacity();
}

float ControllerScene::padScale() const {
    return moveBg->getScaleX();
}

// Touched parts are fully opaque, the others get the layout's idle alpha. The pad goes by
// isPadTouched, the buttons by their own highlight.
void ControllerScene::refreshOpacity() {
    const auto alpha = [this](bool touched) { return uint8_t(touched ? 255 : idleAlpha); };
    moveBg->setOpacity(alpha(isPadTouched));
    for (int p = ControlsLayout::Ti; p < ControlsLayout::PartCount; ++p)
        parts[p]->setOpacity(alpha(parts[p]->isHighlighted()));
}

void ControllerScene::setBg(eng::Sprite* const& background) {
    bg = background;
}

void ControllerScene::setHero(Hero* const& player) {
    // A hero who has been replaced must not go on reporting his move ends to this pad.
    if (hero && hero != player) hero->setMoveEndHandler(nullptr);
    hero = player;
    if (!hero) return;
    // The handler carries the fighter who made the move, so moveEnded steers him and does not
    // depend on what `hero` is by then.
    Hero* mover = hero;
    hero->setMoveEndHandler([this, mover](FighterMove::End end) { moveEnded(mover, end); });
}

eng::Rect ControllerScene::padWorldBox() const {
    const eng::Rect box = moveBg->getBoundingBox();
    const eng::Node* parent = moveBg->getParent();
    // The bounding box is in the parent's coordinates, while touches are compared in world space.
    return parent ? parent->getNodeToWorldTransform().applyToRect(box) : box;
}

// Switches the rules' state to outside storage, or back to the pad's own with nullptr. The current
// values are copied over first, so a held zone survives the switch. The store has to stay valid
// until it is replaced.
void ControllerScene::keepStateIn(ControllerState* store) {
    ControllerState* next = store ? store : &_ownState;
    if (next == _state) return;
    *next = *_state;
    _state = next;
}

// ---- touch tracking ----

bool ControllerScene::onTouchBegan(eng::Touch* touch) {
    // During playback the journal supplies the events, so local fingers are ignored, unless a
    // capture is collecting them.
    if (_playback && !_capture) return false;
    const eng::Vec2 screen = touch->getLocation();
    const eng::Vec2 p = moveBg->convertToNodeSpace(screen);
    // Sent for every finger, before the check against the pad's box: a touch elsewhere on the
    // screen still counts as a tap.
    emit(input::Kind::Tap, uint8_t(tapSideAt(p)));
    if (!padWorldBox().containsPoint(screen)) return false;
    isPadTouched = true;
    refreshOpacity();
    const float d = screen.distance(yuanWorldPos);
    // The knob can be grabbed from a little outside the pad. With a width of 200 and a scale of
    // 1.5 the reach is 200 * 1.5 * 3 / 5 = 180, while the pad's radius is 150.
    const bool grabbed = d <= moveBg->getContentSize().width * padScale() * 3 / 5;
    if (grabbed) yuan->setPosition(p);
    // Remembered here because a captured event is not applied yet, so isStickActive cannot tell
    // onTouchMoved about this finger.
    _captureGrabbed = grabbed;
    emit(input::Kind::PadDown, uint8_t(uint8_t(zoneAt(p)) | (grabbed ? input::kGrabbed : 0)));
    // padTouches keeps the pointer beyond this callback; forgetPadTouch or the destructor releases
    // it.
    touch->retain();
    padTouches.push_back(touch);
    return true;
}

void ControllerScene::onTouchMoved(eng::Touch* touch) {
    if (_playback && !_capture) return;
    uint8_t zone = input::kAtCentre;
    if (_capture ? _captureGrabbed : isStickActive) {
        const double r = moveBg->getContentSize().width / 2.0 * padScale();
        const eng::Vec2 t = touch->getLocation();
        const double dx = double(t.x) - yuanWorldPos.x;
        const double dy = double(t.y) - yuanWorldPos.y;
        const double d = std::sqrt(dx * dx + dy * dy);
        // At the very centre there is no direction: the knob stays where it was and no zone is chosen.
        if (d != 0) {
            // Moves the finger's point along its direction onto the rim, so only the angle chooses
            // the zone, not the distance. With centre (100,100), r = 50 and the finger at
            // (160,180), d is 100 and the point becomes (130,140).
            const eng::Vec2 rim(float(yuanWorldPos.x + dx * r / d), float(yuanWorldPos.y + dy * r / d));
            const eng::Vec2 p = moveBg->convertToNodeSpace(rim);
            yuan->setPosition(p);
            zone = uint8_t(zoneAt(p));
        }
    }
    // Sent for every move, also without a grabbed knob; the zone is then kAtCentre.
    emit(input::Kind::PadMoved, zone);
}

void ControllerScene::onTouchEnded(eng::Touch* touch) {
    if (_playback && !_capture) return;
    _captureGrabbed = false;
    forgetPadTouch(touch);
    emit(input::Kind::PadUp);
}

void ControllerScene::onTouchCancelled(eng::Touch* touch) {
    // The engine cancels the fingers that are down when the game goes to the background. Ignoring that
    // would leave a held walk walking after the return, until the pad is touched again: a cancelled
    // finger ends like a lifted one.
    onTouchEnded(touch);
}

void ControllerScene::endPadOperation() {
    yuan->setPosition(yuanHomePos);
    // The rules run before refreshOpacity, which reads isPadTouched as they leave it.
    withRules(hero, [](padrules::PadOf<Steering>& pad) { padrules::endPadOperation(pad); });
    refreshOpacity();
}

// Fingers may have lifted while the pad was paused, so the tracked touches are compared with the
// dispatcher. What a lost finger leads to depends on the mode: a captured PadUp, a flag read from
// the journal, or, in live play, an immediate end that is also recorded.
void ControllerScene::resume() {
    eng::Layer::resume();
    bool lost = false;
    if (_capture) {
        // The local finger lifted while the pad was paused ends its operation in the next frame the
        // player's events reach.
        for (size_t i = padTouches.size(); i-- > 0;) {
            if (eng::InputDispatcher::instance().isDown(padTouches[i])) continue;
            // Erases entry i; the loop counts down so that the entries still to be checked keep
            // their indexes.
            forgetPadTouch(padTouches[i]);
            lost = true;
        }
        if (lost) {
            _captureGrabbed = false;
            _capture->push(input::Kind::PadUp);
        }
        // From here `lost` no longer speaks of the local finger, whose PadUp waits in the capture.
        // It says whether the journal ends the operation in this very frame.
        lost = _playback && (_playback->at(_side, journalFrame()).flags & input::Frame::kPadLost);
    } else if (_playback) {
        lost = _playback->at(_side, journalFrame()).flags & input::Frame::kPadLost;
    } else {
        // While paused the dispatcher offered this layer none of the pad touches' ends or cancels.
        for (size_t i = padTouches.size(); i-- > 0;) {
            if (eng::InputDispatcher::instance().isDown(padTouches[i])) continue;
            forgetPadTouch(padTouches[i]);
            lost = true;
        }
        // Recorded as a frame flag and not as an event, so that a playback resuming at this frame
        // ends the operation at the same point.
        if (lost && _journal) _journal->flag(_side, journalFrame(), input::Frame::kPadLost);
    }
    if (lost) endPadOperation();
}

// Returns false for a finger that is not tracked, so that a touch is released only if onTouchBegan
// retained it.
bool ControllerScene::forgetPadTouch(eng::Touch* touch) {
    const auto it = std::find(padTouches.begin(), padTouches.end(), touch);
    if (it == padTouches.end()) return false;
    padTouches.erase(it);
    touch->release();
    return true;
}

// ---- input events ----

int64_t ControllerScene::journalFrame() const {
    // Recording and playback both use the scheduler's frame number as the key, so an event is
    // found again only if both runs count frames alike.
    return static_cast<int64_t>(eng::Scheduler::instance().currentFrame());
}

void ControllerScene::setJournal(replay::Journal* journal, int side) {
    _journal = journal;
    _side = side;
}

void ControllerScene::setPlayback(const replay::Journal* journal, int side) {
    _playback = journal;
    // The same field that setJournal writes: a pad with both a journal and a playback must be
    // given the same side in both calls, or the later one wins.
    _side = side;
}

// Keeps the pointers, not the values, so the flags must outlive their use here. nullptr goes back
// to FightScene's flags.
void ControllerScene::setBlockFlags(const bool* left, const bool* right) {
    _blockedLeft = left;
    _blockedRight = right;
}

void ControllerScene::playFrame() {
    if (!_playback || isPaused()) return;
    const input::Frame frame = _playback->at(_side, journalFrame());
    // Applied directly, in recorded order, and not through emit, which would record or capture
    // them a second time.
    for (int i = 0; i < frame.count; ++i) applyEvent(frame.events[i]);
}

// Local pad and button input passes through here. With a capture the event is only stored;
// otherwise the hook runs, the journal records the event, and only then does it act on the fight.
void ControllerScene::emit(input::Kind kind, uint8_t arg) {
    const input::Event event{kind, arg};
    if (_capture) {
        _capture->push(kind, arg);
        return;
    }
    if (_beforeEvent) _beforeEvent();
    // A word holds seven events of a frame; one more in the same 1/60 s (never seen from a hand) is
    // dropped, so that the recording and the fight stay the same.
    if (_journal && !_journal->record(_side, journalFrame(), event)) return;
    applyEvent(event);
}

void ControllerScene::applyEvent(const input::Event& event) {
    // Lifting needs more than the rules: the knob and the opacity have to be reset too, which
    // endPadOperation does.
    if (event.kind == input::Kind::PadUp) {
        endPadOperation();
        return;
    }
    withRules(hero, [&](padrules::PadOf<Steering>& pad) { padrules::applyEvent(pad, event); });
}

// Expects a point in moveBg's coordinates. Index i becomes input::Zone(i + 1), so this order has
// to follow that enum. Where boxes overlap the first match wins, which puts the four straight
// zones before the diagonals.
input::Zone ControllerScene::zoneAt(eng::Vec2 p) const {
    const eng::Widget* zones[] = {upZone,      downZone,      rightZone,  leftZone,
                                  rightUpZone, rightDownZone, leftUpZone, leftDownZone};
    for (int i = 0; i < 8; ++i)
        if (zones[i]->getBoundingBox().containsPoint(p)) return input::Zone(i + 1);
    return input::Zone::None;
}

// Only the plain left and right zones count as a side; the diagonals give Other.
input::TapSide ControllerScene::tapSideAt(eng::Vec2 p) const {
    if (rightZone->getBoundingBox().containsPoint(p)) return input::TapSide::Right;
    if (leftZone->getBoundingBox().containsPoint(p)) return input::TapSide::Left;
    return input::TapSide::Other;
}

bool ControllerScene::IsButtonTouch(eng::Vec2 p) {
    return startZone(zoneAt(p));
}

bool ControllerScene::startZone(input::Zone zone) {
    return withRules(hero, [zone](padrules::PadOf<Steering>& pad) { return padrules::startZone(pad, zone); });
}

// Every frame while a zone is held: the rules and the carrying out of their requests are inlined into this
// one call, so that the plain data between them costs next to nothing.
[[gnu::flatten]] void ControllerScene::runTimer(int32_t key) {
    withRules(hero, [key](padrules::PadOf<Steering>& pad) { padrules::runTimer(pad, key); });
}

// Clears the rules' keyed timers and also whatever is scheduled on the layer itself; either alone
// could leave a walk running.
void ControllerScene::stopTimers() {
    _timers.clear();
    unscheduleAll();
}

void ControllerScene::isTouchRightLeft(eng::Vec2 p) {
    // Goes to the rules without emit, so this tap is neither recorded nor captured.
    applyEvent(input::Event{input::Kind::Tap, uint8_t(tapSideAt(p))});
}

// ---- walking, the pad operations, the special ----

void ControllerScene::MoveRight(float) {
    // Like the handlers below, this ignores its float argument. The flag passed to the rule means
    // right when true.
    withRules(hero, [](padrules::PadOf<Steering>& pad) { padrules::walk(pad, true); });
}

void ControllerScene::MoveLeft(float) {
    withRules(hero, [](padrules::PadOf<Steering>& pad) { padrules::walk(pad, false); });
}

void ControllerScene::MoveRightJudge(float) {
    withRules(hero, [](padrules::PadOf<Steering>& pad) { padrules::step(pad, true); });
}

void ControllerScene::MoveLeftJudge(float) {
    withRules(hero, [](padrules::PadOf<Steering>& pad) { padrules::step(pad, false); });
}

void ControllerScene::moveEnded(Hero* mover, FighterMove::End end) {
    withRules(mover, [end](padrules::PadOf<Steering>& pad) { padrules::moveEnded(pad, end); });
}

// The eight Touch handlers each name a fixed zone and do not look at where the finger is.
void ControllerScene::TouchUp(float) {
    withRules(hero, [](padrules::PadOf<Steering>& pad) { padrules::zoneCall(pad, input::Zone::Up); });
}

void ControllerScene::TouchDown(float) {
    withRules(hero, [](padrules::PadOf<Steering>& pad) { padrules::zoneCall(pad, input::Zone::Down); });
}

void ControllerScene::TouchRight(float) {
    withRules(hero, [](padrules::PadOf<Steering>& pad) { padrules::zoneCall(pad, input::Zone::Right); });
}

void ControllerScene::TouchLeft(float) {
    withRules(hero, [](padrules::PadOf<Steering>& pad) { padrules::zoneCall(pad, input::Zone::Left); });
}

void ControllerScene::TouchRightUp(float) {
    withRules(hero, [](padrules::PadOf<Steering>& pad) { padrules::zoneCall(pad, input::Zone::RightUp); });
}

void ControllerScene::TouchRightDown(float) {
    withRules(hero, [](padrules::PadOf<Steering>& pad) { padrules::zoneCall(pad, input::Zone::RightDown); });
}

void ControllerScene::TouchLeftUp(float) {
    withRules(hero, [](padrules::PadOf<Steering>& pad) { padrules::zoneCall(pad, input::Zone::LeftUp); });
}

void ControllerScene::TouchLeftDown(float) {
    withRules(hero, [](padrules::PadOf<Steering>& pad) { padrules::zoneCall(pad, input::Zone::LeftDown); });
}

bool ControllerScene::daZhao() {
    return withRules(hero, [](padrules::PadOf<Steering>& pad) { return padrules::special(pad); });
}

// ---- buttons ----

void ControllerScene::FightTouchCallBack(eng::Widget* sender, eng::TouchEventType type) {
    // Only the start of a press counts, and there must be a hero to act. As on the pad, playback
    // shuts out local presses unless they are being captured.
    if (type != eng::TouchEventType::Began || !hero || !sender || (_playback && !_capture)) return;
    input::Button button;
    switch (sender->getTag()) {
        case kTagKick:
            button = input::Button::Kick;
            break;
        case kTagHeavy:
            button = input::Button::Heavy;
            break;
        case kTagLight:
            button = input::Button::Light;
            break;
        case kTagDefend:
            button = input::Button::Defend;
            break;
        default:
            // An unknown tag leaves here, so `button` always has a value when it is emitted below.
            return;
    }
    emit(input::Kind::Press, uint8_t(button));
}

void ControllerScene::Fight(eng::Widget*, eng::TouchEventType type) {
    // This button changes the screen and is not fight input, so it bypasses emit and the journal.
    // Acting on Began alone keeps one press from switching twice.
    if (type != eng::TouchEventType::Began) return;
    flow::go(Screen::Training, Screen::Versus);
}
