// The on-screen controller: direction pad with a draggable knob, four action buttons, "fight" and help
// pictures.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "game/fight/ControlsLayout.h"
#include "game/fighters/SchedulesRunner.h"
#include "game/rules/FightState.h"
#include "game/rules/FighterMoves.h"
#include "game/rules/Input.h"
#include "game/rules/PadRules.h"

namespace eng {
class Sprite;
class Touch;
}  // namespace eng
class Hero;
namespace replay {
class Journal;
}

// A transparent full-screen layer above the host's stage and fighters (the fight and the training hall).
// The host adds it, then hands over its scrolling background (setBg) and the player's hero (setHero)
// before the first touch. Touches become input events (game/rules/Input.h), so a journal can record them and
// a replay or a second player can feed them instead of touches. What an event, a held zone or a move's end
// does is the pad's rules' word (game/rules/PadRules.h): the layer carries out their requests on the hero
// (Hero::changeState, its node, its facing and charge fields), the background and its timers. Widget
// members are owned by the layout tree, bg and hero by the host.
class ControllerScene : public eng::Layer {
public:
    // The layer with its layout set up, auto-released; nullptr when the layer cannot be set up.
    static ControllerScene* create();
    ~ControllerScene() override;
    bool init() override;
    // A pad touch that ended or was cancelled while the controller was paused (the intro, the pause
    // overlay) ends the pad operation now, as it would have then.
    void resume() override;

    // Finds the widgets, starts the help pictures blinking, registers the pad's touch handlers and the
    // buttons' handler.
    void addPanel();

    // The host's scrolling background (anchor bottom-left) and the player's hero; not owned.
    void setBg(eng::Sprite* const& background);
    void setHero(Hero* const& player);

    // Starts the pad operation of the first zone (up, down, right, left, right_up, right_down, left_up,
    // left_down) whose box holds `p` (pad coordinates); false when the hero cannot be steered now or no
    // zone holds the point.
    bool IsButtonTouch(eng::Vec2 p);
    // Double-tap arming of the special: two touches in a row beginning on the same side zone.
    void isTouchRightLeft(eng::Vec2 p);
    // The zone holding `p` (pad coordinates), and the side zone a touch there begins on.
    input::Zone zoneAt(eng::Vec2 p) const;
    input::TapSide tapSideAt(eng::Vec2 p) const;
    // Starts the pad operation of `zone`; false when the hero cannot be steered now or zone is None.
    bool startZone(input::Zone zone);
    // The held zone's operation and the slide's step (the fight keeps them in its state). Keys: a zone's
    // index from Up (0..7), then the slide's steps right and left.
    SchedulesRunner& timers() { return _timers; }
    static constexpr int32_t kSlideRightTimer = padrules::kSlideRightTimer;
    static constexpr int32_t kSlideLeftTimer = padrules::kSlideLeftTimer;
    // Where the controller's values are kept: `store` (the fight's state; not owned), or the controller's
    // own for nullptr. The values go along.
    void keepStateIn(ControllerState* store);
    const ControllerState& state() const { return *_state; }

    // One input event, as a touch or a button makes it: recorded in the journal (when one is set) and
    // acted on.
    void applyEvent(const input::Event& event);
    // Records this controller's events as `side` of `journal` (nullptr stops); not owned.
    void setJournal(replay::Journal* journal, int side);
    // Takes its events from `journal` instead of touches (a replay, or player 2 fed by the fight): touches
    // and buttons are ignored, and a finger lost during a pause is the journal's word. nullptr: touches.
    void setPlayback(const replay::Journal* journal, int side);
    bool isPlayback() const { return _playback != nullptr; }
    // Touches and buttons become events in `sink` and act on nothing (online play: the local player's
    // events wait for their frame); nullptr: they act. Not owned.
    void setCapture(input::Frame* sink) { _capture = sink; }
    // The flags that block this controller's hero on each side (the fight keeps them); the player's own
    // (Contact) unless a second player's are given. Not owned.
    void setBlockFlags(const bool* left, const bool* right);
    // Called before each event this controller makes is recorded and applied (the fight notes the state a
    // frame's input finds).
    void setBeforeEvent(std::function<void()> callback) { _beforeEvent = std::move(callback); }
    // Feeds the journal's events of the running frame (the host calls it once per frame, in the frame's
    // input phase, while playing back).
    void playFrame();

    // The pad's touch handlers (one touch at a time); a cancelled touch ends like a lifted finger.
    // Ending or cancelling any touch the pad claimed ends the pad operation.
    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);
    void onTouchCancelled(eng::Touch* touch);

    // Walking steps: turn to the side, step the hero inside the screen, scroll the background.
    void MoveRight(float dt);
    void MoveLeft(float dt);
    void MoveRightJudge(float dt);
    void MoveLeftJudge(float dt);

    // Pad operations, called every frame while their zone is held.
    void TouchUp(float dt);
    void TouchDown(float dt);
    void TouchRight(float dt);
    void TouchLeft(float dt);
    void TouchRightUp(float dt);
    void TouchRightDown(float dt);
    void TouchLeftUp(float dt);
    void TouchLeftDown(float dt);

    // Fires the special when the hero walks, the pad is armed and a charge is full; true when it fired.
    bool daZhao();
    // Kick (tag 8), heavy (9), light (10) and defend (11), on press.
    void FightTouchCallBack(eng::Widget* sender, eng::TouchEventType type);
    // Leaves training for the versus screen, on press.
    void Fight(eng::Widget* sender, eng::TouchEventType type);

    // Puts the pad and the buttons where `layout` places them (the layout's own place otherwise) and
    // takes its idle opacity. Only where they are drawn and touched changes, never what they do.
    void applyLayout(const ControlsLayout& layout);
    // The pad's scale (1 at its layout size); the knob's grab and rim distances grow with it.
    float padScale() const;
    // The pad and the buttons at the idle opacity, each at full opacity while touched (called whenever a
    // touch on them begins, moves in or out, or ends).
    void refreshOpacity();

    // Tags of the four action buttons, set in code over whatever the layout holds.
    static constexpr int kTagKick = 8;
    static constexpr int kTagHeavy = 9;
    static constexpr int kTagLight = 10;
    static constexpr int kTagDefend = 11;

    eng::Widget* fightButton = nullptr;
    eng::Widget* introduce = nullptr;
    eng::Widget* guideMoveIntroduce = nullptr;
    eng::Widget* guideAtkIntroduce = nullptr;
    // Points per call while walking (also the fight's border margin), and in every other state.
    int32_t walkStep = 3;
    int32_t slideStep = 6;
    eng::Widget* rootWidget = nullptr;
    eng::Sprite* bg = nullptr;
    Hero* hero = nullptr;
    eng::Widget* yuan = nullptr;
    // The knob's rest position in the pad's coordinates and on the screen (the pad centre).
    eng::Vec2 yuanHomePos;
    eng::Vec2 yuanWorldPos;
    // The opacity (0..255) of the pad and the buttons while they are not touched.
    int idleAlpha = 115;
    eng::Widget* moveBg = nullptr;
    eng::Widget* upZone = nullptr;
    eng::Widget* downZone = nullptr;
    eng::Widget* rightZone = nullptr;
    eng::Widget* leftZone = nullptr;
    eng::Widget* rightUpZone = nullptr;
    eng::Widget* rightDownZone = nullptr;
    eng::Widget* leftUpZone = nullptr;
    eng::Widget* leftDownZone = nullptr;
    // The parts in ControlsLayout's order (pad, ti, qingji, zhongji, fangyu) with the layout's places.
    eng::Widget* parts[ControlsLayout::PartCount] = {};
    eng::Vec2 partHomes[ControlsLayout::PartCount];
    float partScales[ControlsLayout::PartCount] = {1, 1, 1, 1, 1};

private:
    // The controller's values: the store in use (its own until keepStateIn gives another).
    ControllerState _ownState;
    ControllerState* _state = &_ownState;

public:
    // One of the controller's values, read and written where they are kept now: `controller->actionLock`
    // works as a field would, and no copy drifts from the fight's state.
    template <class T, T ControllerState::*Field>
    class StateValue {
    public:
        explicit StateValue(ControllerState* const* store) : _store(store) {}
        StateValue(const StateValue&) = delete;
        StateValue& operator=(const StateValue& other) { return *this = T(other); }
        StateValue& operator=(T value) {
            (*_store)->*Field = value;
            return *this;
        }
        operator T() const { return (*_store)->*Field; }

    private:
        ControllerState* const* _store;
    };
    // Set while a jump or a crouch-slide runs.
    StateValue<bool, &ControllerState::actionLock> actionLock{&_state};
    // The pad's touch took the knob: moving it steers.
    StateValue<bool, &ControllerState::isStickActive> isStickActive{&_state};
    // Set while the pad holds a claimed touch (also one too far out to grab the knob).
    StateValue<bool, &ControllerState::isPadTouched> isPadTouched{&_state};
    // The special's double-tap arming, and the side of the last tap (0 none, 1 left, 2 right).
    StateValue<bool, &ControllerState::firstTap> firstTap{&_state};
    StateValue<bool, &ControllerState::secondTap> secondTap{&_state};
    StateValue<int32_t, &ControllerState::lastTapSide> lastTapSide{&_state};

protected:
    ControllerScene() = default;

private:
    // Carries out the rules' requests on a hero, the background and the timers (ControllerScene.cpp).
    class Steering;
    // The hero (or nothing) and the background as the rules read them.
    padrules::Fighter fighterView(const Hero* steered) const;
    // Runs `rule` on this controller's values and `steered`, carrying out what it asks as it asks it.
    template <class Rule>
    auto withRules(Hero* steered, Rule&& rule);
    // The pad's box on the screen.
    eng::Rect padWorldBox() const;
    // One of the timers' calls.
    void runTimer(int32_t key);
    // Stops the pad's operations and the slide's step, as unscheduling the layer's schedules does.
    void stopTimers();
    // The jump's and the slide's ends, on the hero that moved.
    void moveEnded(Hero* mover, FighterMove::End end);
    // Forgets (and releases) a touch the pad claimed; false when it was not one of them.
    bool forgetPadTouch(eng::Touch* touch);

    // A touch event: recorded, then applied.
    void emit(input::Kind kind, uint8_t arg = 0);
    void endPadOperation();
    int64_t journalFrame() const;

    // The touches the pad claimed and has not seen end, retained.
    std::vector<eng::Touch*> padTouches;
    replay::Journal* _journal = nullptr;
    const replay::Journal* _playback = nullptr;
    input::Frame* _capture = nullptr;
    bool _captureGrabbed = false;  // the local touch took the knob (capture only)
    std::function<void()> _beforeEvent;
    const bool* _blockedLeft = nullptr;
    const bool* _blockedRight = nullptr;
    int _side = 0;
    SchedulesRunner _timers{
        this, [](eng::Node* self, int32_t key) { static_cast<ControllerScene*>(self)->runTimer(key); }};
};
