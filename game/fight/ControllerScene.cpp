// ControllerScene: the pad's touch tracking, the pad operations, walking, jumps and slides, the buttons,
// the special and the "fight" button.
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
#include "game/rules/Stage.h"

namespace {

// Screen width and the background's scroll range (its x stays strictly inside).
constexpr float kBgMinX = -1180;
constexpr float kBgMaxX = -20;

constexpr float kJumpHeight = stage::kJumpHeight;
constexpr float kJumpHalfSeconds = stage::kJumpHalfSeconds;
constexpr float kSlideSeconds = 0.3f;
constexpr float kSlideStepInterval = 0.02f;

}  // namespace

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
    for (eng::Touch* touch : padTouches) touch->release();
}

bool ControllerScene::init() {
    if (!eng::Layer::init()) return false;
    walkStep = 3;
    slideStep = 6;
    actionLock = false;
    isStickActive = false;
    firstTap = false;
    secondTap = false;
    lastTapSide = 0;

    rootWidget = eng::LayoutReader::load(game::kControllerLayout);
    // The reader has logged why; an empty root keeps the host screen usable (every widget a placeholder).
    if (!rootWidget) rootWidget = eng::Widget::create();
    addChild(rootWidget);
    rootWidget->setSwallowTouches(false);

    addPanel();
    applyLayout(ControlsLayout::current());
    return true;
}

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
    yuanHomePos = yuan->getPosition();
    yuanWorldPos = moveBg->convertToWorldSpace(yuanHomePos);

    eng::Widget** zones[] = {&upZone,      &downZone,      &rightZone,  &leftZone,
                             &rightUpZone, &rightDownZone, &leftUpZone, &leftDownZone};
    const char* zoneNames[] = {"up",       "down",       "right",   "left",
                               "right_up", "right_down", "left_up", "left_down"};
    for (int i = 0; i < 8; ++i) {
        *zones[i] = moveBg->findWidget(zoneNames[i]);
        (*zones[i])->setSwallowTouches(false);
    }

    eng::TouchListener* listener = eng::TouchListener::create();
    listener->onBegan = [this](eng::Touch* touch) { return onTouchBegan(touch); };
    listener->onMoved = [this](eng::Touch* touch) { onTouchMoved(touch); };
    listener->onEnded = [this](eng::Touch* touch) { onTouchEnded(touch); };
    listener->onCancelled = [this](eng::Touch* touch) { onTouchCancelled(touch); };
    eng::InputDispatcher::instance().addTouchListener(listener, this);

    const char* buttonNames[] = {"ti", "zhongji", "qingji", "fangyu"};
    const int tags[] = {kTagKick, kTagHeavy, kTagLight, kTagDefend};
    for (int i = 0; i < 4; ++i) {
        eng::Button* button = rootWidget->find<eng::Button>(buttonNames[i]);
        button->addTouchHandler(
            [this](eng::Widget* sender, eng::TouchEventType type) { FightTouchCallBack(sender, type); });
        button->addTouchHandler([this](eng::Widget*, eng::TouchEventType) { refreshOpacity(); });
        button->setTag(tags[i]);
    }

    parts[ControlsLayout::Pad] = moveBg;
    for (int p = ControlsLayout::Ti; p < ControlsLayout::PartCount; ++p)
        parts[p] = rootWidget->findWidget(ControlsLayout::kPartNames[p]);
    for (int p = 0; p < ControlsLayout::PartCount; ++p) {
        partHomes[p] = parts[p]->getPosition();
        partScales[p] = parts[p]->getScaleX();
    }
}

void ControllerScene::applyLayout(const ControlsLayout& layout) {
    for (int p = 0; p < ControlsLayout::PartCount; ++p) {
        const auto& place = layout.places[p];
        parts[p]->setPosition(place ? eng::Vec2(float(place->x), float(place->y)) : partHomes[p]);
        parts[p]->setScale(place ? partScales[p] * float(place->size) / 100.0f : partScales[p]);
    }
    yuanWorldPos = moveBg->convertToWorldSpace(yuanHomePos);
    idleAlpha = layout.idleAlpha();
    refreshOpacity();
}

float ControllerScene::padScale() const {
    return moveBg->getScaleX();
}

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
    if (hero && hero != player) hero->setMoveEndHandler(nullptr);
    hero = player;
    if (!hero) return;
    Hero* mover = hero;
    hero->setMoveEndHandler([this, mover](FighterMove::End end) { moveEnded(mover, end); });
}

eng::Rect ControllerScene::padWorldBox() const {
    const eng::Rect box = moveBg->getBoundingBox();
    const eng::Node* parent = moveBg->getParent();
    return parent ? parent->getNodeToWorldTransform().applyToRect(box) : box;
}

bool ControllerScene::heroIsHelpless() const {
    const HEROSTATE state = hero->getState();
    return state == KNOCKDOWN || state == SPECIAL || state == FROZEN || state == BLOWN_AWAY || state == BOUND;
}

void ControllerScene::whileSteerable(void (ControllerScene::*operation)(float), float dt) {
    // A held zone keeps its schedule but rests while the hero cannot be steered, exactly like a new touch
    // would: otherwise its walk request would end a special on the frame after it starts (the special is
    // not a locked state), and a frozen, bound or thrown hero would slide along the floor.
    if (heroIsHelpless()) return;
    (this->*operation)(dt);
}

// ---- touch tracking ----

bool ControllerScene::onTouchBegan(eng::Touch* touch) {
    if (_playback && !_capture) return false;
    const eng::Vec2 screen = touch->getLocation();
    const eng::Vec2 p = moveBg->convertToNodeSpace(screen);
    emit(input::Kind::Tap, uint8_t(tapSideAt(p)));
    if (!padWorldBox().containsPoint(screen)) return false;
    isPadTouched = true;
    refreshOpacity();
    const float d = screen.distance(yuanWorldPos);
    const bool grabbed = d <= moveBg->getContentSize().width * padScale() * 3 / 5;
    if (grabbed) yuan->setPosition(p);
    _captureGrabbed = grabbed;
    emit(input::Kind::PadDown, uint8_t(uint8_t(zoneAt(p)) | (grabbed ? input::kGrabbed : 0)));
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
            const eng::Vec2 rim(float(yuanWorldPos.x + dx * r / d), float(yuanWorldPos.y + dy * r / d));
            const eng::Vec2 p = moveBg->convertToNodeSpace(rim);
            yuan->setPosition(p);
            zone = uint8_t(zoneAt(p));
        }
    }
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
    stopTimers();
    isStickActive = false;
    isPadTouched = false;
    refreshOpacity();
    if (hero && hero->getState() == CROUCH) hero->changeState(READY);
}

void ControllerScene::resume() {
    eng::Layer::resume();
    bool lost = false;
    if (_capture) {
        // The local finger lifted while the pad was paused ends its operation in the next frame the
        // player's events reach.
        for (size_t i = padTouches.size(); i-- > 0;) {
            if (eng::InputDispatcher::instance().isDown(padTouches[i])) continue;
            forgetPadTouch(padTouches[i]);
            lost = true;
        }
        if (lost) {
            _captureGrabbed = false;
            _capture->push(input::Kind::PadUp);
        }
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
        if (lost && _journal) _journal->flag(_side, journalFrame(), input::Frame::kPadLost);
    }
    if (lost) endPadOperation();
}

bool ControllerScene::forgetPadTouch(eng::Touch* touch) {
    const auto it = std::find(padTouches.begin(), padTouches.end(), touch);
    if (it == padTouches.end()) return false;
    padTouches.erase(it);
    touch->release();
    return true;
}

// ---- input events ----

int64_t ControllerScene::journalFrame() const {
    return static_cast<int64_t>(eng::Scheduler::instance().currentFrame());
}

void ControllerScene::setJournal(replay::Journal* journal, int side) {
    _journal = journal;
    _side = side;
}

void ControllerScene::setPlayback(const replay::Journal* journal, int side) {
    _playback = journal;
    _side = side;
}

void ControllerScene::setBlockFlags(const bool* left, const bool* right) {
    _blockedLeft = left;
    _blockedRight = right;
}

void ControllerScene::playFrame() {
    if (!_playback || isPaused()) return;
    const input::Frame frame = _playback->at(_side, journalFrame());
    for (int i = 0; i < frame.count; ++i) applyEvent(frame.events[i]);
}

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
    switch (event.kind) {
        case input::Kind::Tap: {
            const int32_t side = event.arg <= 2 ? int32_t(event.arg) : 0;
            if (side == 0) {
                firstTap = false;
                secondTap = false;
                break;
            }
            if (lastTapSide != side) {
                lastTapSide = side;
                firstTap = false;
                secondTap = false;
            }
            if (!firstTap)
                firstTap = true;
            else
                secondTap = true;
            break;
        }
        case input::Kind::PadDown:
            if (event.arg & input::kGrabbed) isStickActive = true;
            startZone(input::Zone(event.arg & 0x0f));
            break;
        case input::Kind::PadMoved:
            stopTimers();
            if (!isStickActive || event.arg == input::kAtCentre) break;
            startZone(input::Zone(event.arg & 0x0f));
            break;
        case input::Kind::PadUp:
            endPadOperation();
            break;
        case input::Kind::Press: {
            if (!hero || heroIsHelpless()) break;
            switch (input::Button(event.arg)) {
                case input::Button::Kick:
                    if (hero->getState() == JUMP) hero->changeState(AIR_KICK);
                    hero->changeState(KICK);
                    break;
                case input::Button::Heavy:
                    if (daZhao()) break;
                    if (hero->getState() == CROUCH) hero->changeState(CROUCH_STRIKE);
                    hero->changeState(HEAVY_ATTACK);
                    break;
                case input::Button::Light:
                    if (daZhao()) break;
                    if (hero->getState() == CROUCH) hero->changeState(CROUCH_STRIKE);
                    hero->changeState(LIGHT_ATTACK);
                    break;
                case input::Button::Defend:
                    hero->changeState(DEFEND);
                    break;
            }
            break;
        }
        case input::Kind::None:
            break;
    }
}

input::Zone ControllerScene::zoneAt(eng::Vec2 p) const {
    const eng::Widget* zones[] = {upZone,      downZone,      rightZone,  leftZone,
                                  rightUpZone, rightDownZone, leftUpZone, leftDownZone};
    for (int i = 0; i < 8; ++i)
        if (zones[i]->getBoundingBox().containsPoint(p)) return input::Zone(i + 1);
    return input::Zone::None;
}

input::TapSide ControllerScene::tapSideAt(eng::Vec2 p) const {
    if (rightZone->getBoundingBox().containsPoint(p)) return input::TapSide::Right;
    if (leftZone->getBoundingBox().containsPoint(p)) return input::TapSide::Left;
    return input::TapSide::Other;
}

bool ControllerScene::IsButtonTouch(eng::Vec2 p) {
    return startZone(zoneAt(p));
}

bool ControllerScene::startZone(input::Zone zone) {
    if (!hero || heroIsHelpless()) return false;
    const int index = int(zone) - 1;
    if (index < 0 || index >= 8) return false;
    if (zoneOperations()[index].rightAway) (this->*zoneOperations()[index].operation)(0);
    _timers.start(index);
    return true;
}

const ControllerScene::ZoneOperation* ControllerScene::zoneOperations() {
    // In the order of input::Zone, from Up.
    static const ZoneOperation table[] = {
        {&ControllerScene::TouchUp, false},     {&ControllerScene::TouchDown, false},
        {&ControllerScene::TouchRight, true},   {&ControllerScene::TouchLeft, true},
        {&ControllerScene::TouchRightUp, true}, {&ControllerScene::TouchRightDown, false},
        {&ControllerScene::TouchLeftUp, true},  {&ControllerScene::TouchLeftDown, false},
    };
    return table;
}

void ControllerScene::runTimer(int32_t key) {
    if (key == kSlideRightTimer)
        whileSteerable(&ControllerScene::MoveRightJudge, eng::FRAME_DT);
    else if (key == kSlideLeftTimer)
        whileSteerable(&ControllerScene::MoveLeftJudge, eng::FRAME_DT);
    else if (key >= 0 && key < 8)
        whileSteerable(zoneOperations()[key].operation, eng::FRAME_DT);
}

void ControllerScene::stopTimers() {
    _timers.clear();
    unscheduleAll();
}

void ControllerScene::isTouchRightLeft(eng::Vec2 p) {
    applyEvent(input::Event{input::Kind::Tap, uint8_t(tapSideAt(p))});
}

// ---- walking ----

void ControllerScene::MoveRight(float dt) {
    hero->changeState(WALK);
    MoveRightJudge(dt);
}

void ControllerScene::MoveLeft(float dt) {
    hero->changeState(WALK);
    MoveLeftJudge(dt);
}

void ControllerScene::MoveRightJudge(float) {
    if (!hero) return;
    const float w = hero->getBoundingBox().size.width;
    if (!hero->isFacingRight) {
        // Mirroring flips the body around the hero's origin: shift it back so it stays where it was.
        hero->setScaleX(1.0f);
        hero->isFacingRight = true;
        hero->setPositionX(hero->getPositionX() - w);
    }
    const float step = float(hero->getState() == WALK ? walkStep : slideStep);
    const bool blockedRight = _blockedRight ? *_blockedRight : FightScene::isPlayerRightCollision;
    if (hero->getPositionX() + step + w < stage::kWidth && !blockedRight)
        hero->setPositionX(hero->getPositionX() + step);
    if (bg && bg->getPositionX() - walkStep > kBgMinX && !blockedRight)
        bg->setPositionX(bg->getPositionX() - walkStep);
}

void ControllerScene::MoveLeftJudge(float) {
    if (!hero) return;
    const float w = hero->getBoundingBox().size.width;
    if (hero->isFacingRight) {
        hero->setScaleX(-1.0f);
        hero->isFacingRight = false;
        hero->setPositionX(hero->getPositionX() + w);
    }
    const float step = float(hero->getState() == WALK ? walkStep : slideStep);
    const bool blockedLeft = _blockedLeft ? *_blockedLeft : FightScene::isPlayerLeftCollision;
    if (hero->getPositionX() - step > w && !blockedLeft) hero->setPositionX(hero->getPositionX() - step);
    if (bg && bg->getPositionX() + walkStep < kBgMaxX && !blockedLeft)
        bg->setPositionX(bg->getPositionX() + walkStep);
}

// ---- pad operations ----

void ControllerScene::runJump() {
    // Up and back down by the same amount negated (so the way down's x is -0).
    const float dx = 0;
    hero->runMove(FighterMove::chain(kJumpHalfSeconds, dx, kJumpHeight, kJumpHalfSeconds, -dx, -kJumpHeight,
                                     FighterMove::JumpEnd));
}

void ControllerScene::runSlide(bool right) {
    // A wait that keeps the hero in place while the scheduled step slides it sideways.
    hero->runMove(FighterMove::chain(kSlideSeconds, 0, 0,
                                     right ? FighterMove::SlideRightEnd : FighterMove::SlideLeftEnd));
}

void ControllerScene::moveEnded(Hero* mover, FighterMove::End end) {
    switch (end) {
        case FighterMove::JumpEnd:
            mover->changeState(READY);
            actionLock = false;
            break;
        case FighterMove::SlideRightEnd:
        case FighterMove::SlideLeftEnd:
            _timers.stop(end == FighterMove::SlideRightEnd ? kSlideRightTimer : kSlideLeftTimer);
            actionLock = false;
            break;
        default:
            break;
    }
}

void ControllerScene::TouchRight(float dt) {
    MoveRight(dt);
}

void ControllerScene::TouchLeft(float dt) {
    MoveLeft(dt);
}

void ControllerScene::TouchDown(float) {
    hero->changeState(CROUCH);
}

void ControllerScene::TouchUp(float) {
    const HEROSTATE state = hero->getState();
    if (state != READY && state != CROUCH && state != DEFEND) return;
    if (actionLock) return;
    actionLock = true;
    hero->changeState(JUMP);
    runJump();
}

void ControllerScene::TouchRightUp(float dt) {
    MoveRightJudge(dt);
    if (actionLock) return;
    actionLock = true;
    hero->changeState(JUMP);
    runJump();
    MoveRightJudge(dt);
}

void ControllerScene::TouchLeftUp(float dt) {
    MoveLeftJudge(dt);
    if (actionLock) return;
    actionLock = true;
    hero->changeState(JUMP);
    runJump();
}

void ControllerScene::TouchRightDown(float) {
    if (hero->getState() == CROUCH && hero->isFacingRight) return;
    if (actionLock) return;
    actionLock = true;
    hero->changeState(CROUCH);
    runSlide(true);
    _timers.start(kSlideRightTimer, kSlideStepInterval);
}

void ControllerScene::TouchLeftDown(float) {
    if (hero->getState() == CROUCH && !hero->isFacingRight) return;
    if (actionLock) return;
    actionLock = true;
    hero->changeState(CROUCH);
    runSlide(false);
    _timers.start(kSlideLeftTimer, kSlideStepInterval);
}

// ---- buttons ----

bool ControllerScene::daZhao() {
    if (hero->getState() != WALK) return false;
    if (!(firstTap && secondTap && hero->isMpBox1Full)) return false;
    hero->changeState(SPECIAL);
    hero->isAtkDone = false;
    // The second charge is spent first.
    if (hero->isMpBox2Full)
        hero->isMpBox2Full = false;
    else
        hero->isMpBox1Full = false;
    firstTap = false;
    secondTap = false;
    return true;
}

void ControllerScene::FightTouchCallBack(eng::Widget* sender, eng::TouchEventType type) {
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
            return;
    }
    emit(input::Kind::Press, uint8_t(button));
}

void ControllerScene::Fight(eng::Widget*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Began) return;
    flow::go(Screen::Training, Screen::Versus);
}
