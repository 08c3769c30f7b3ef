// The fight's whole frame on its state: one carrier does what every rule asks, on the state, and writes
// down what the screen must do. Each part runs where and as the running fight runs it (game/fight).
#include "game/rules/FightStep.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "game/rules/ComputerRules.h"
#include "game/rules/FighterMoves.h"
#include "game/rules/FighterRules.h"
#include "game/rules/PadRules.h"

namespace fightstep {
namespace {

// The computer's walk keys and the runners' ids in the fight's order of them.
constexpr int32_t kWalkRight = 0, kWalkLeft = 1;
// The controllers use runner ids 1 and 2. The computer exists only outside versus and the second
// controller only in it, so within one fight fighter 1 has either id 0 or id 2.
constexpr int8_t kComputerWalks = 0;

// As the engine counts an interval: whole frames, at least one.
int32_t intervalFrames(float seconds) {
    // Written as a negated comparison so that a NaN lands here too, along with zero and negative
    // times.
    if (!(seconds > 0)) return 1;
    // 0.25 seconds gives 15 frames; 0.001 seconds rounds to 0 and is raised to 1, so an interval
    // can never be zero.
    return std::max(1, static_cast<int32_t>(std::lround(static_cast<double>(seconds) * 60.0)));
}

// A negative animation means none. A one-shot of length 30 plays at elapsed 29 and is over at 30;
// the test for elapsed 0 makes even a one-shot of length 0 count as playing before its first
// advance.
bool posePlays(const PosePlayback& p) {
    return p.animation >= 0 && (p.loop || p.elapsed < p.length || p.elapsed == 0);
}

// Declared ahead because PadCarrier holds a reference to it; PadCarrier::carryOut needs the whole
// class and is therefore defined after it.
class Frame;

// A controller's rules' requests on the fighter it steers.
class PadCarrier final : public padrules::RequestSink {
public:
    PadCarrier(Frame& frame, int32_t who) : _frame(frame), _who(who) {}
    void carryOut(const padrules::Request& r, padrules::Fighter& f) override;

private:
    Frame& _frame;
    int32_t _who;
};

// Carries one frame of the fight. The rules decide and call back through the sink and body
// interfaces; this class then changes the state at once, or appends an event for the screen. It is
// built anew for each step, so the width cache and progressRead never last beyond one frame.
class Frame final : public fightrules::RequestSink, public computer::ComputerBody {
public:
    Frame(FightState& s, const FightData& d, input::Frame p1, input::Frame p2, StepEvents& out)
        : s(s), d(d), out(out) {
        words[0] = p1;
        words[1] = p2;
        // Both frame numbers are fixed from s.frame as it stands on entry, so every phase of the
        // step uses the same ones even if a rule changes s.frame meanwhile. With a base of 100 and
        // frame 0, this step is frame 101.
        schedulerFrame = d.schedulerFrame0 + s.frame + 1;
        actionFrame = d.actionFrame0 + s.frame + 1;
    }

    FightState& s;
    const FightData& d;
    StepEvents& out;
    input::Frame words[2];
    int64_t schedulerFrame = 0, actionFrame = 0;
    bool progressRead = false;

    FighterState& fighter(int32_t who) { return who == 0 ? s.player : s.ai; }
    ControllerState& controller(int32_t who) { return who == 0 ? s.controller : s.controller2; }
    bool hasController(int32_t who) const { return who == 0 || d.versus; }
    bool isComputer(int32_t who) const { return who == 1 && !d.versus; }

    void event(StepEvent e) { out.events.push_back(e); }

    PosePlayback pose(int32_t who) { return fighter(who).posePlayback(); }
    // The playback's fields before the blend's pose: what most questions need, without copying the pose.
    PosePlayback head(int32_t who) {
        // Only the bytes ahead of blendFrom are filled from the fighter, so this copy must never
        // be stored as a whole pose. It relies on blendFrom staying behind the other playback
        // fields in the struct.
        PosePlayback p;
        std::memcpy(static_cast<void*>(&p), fighter(who).pose.data(), offsetof(PosePlayback, blendFrom));
        return p;
    }
    // Writes the same leading bytes that head reads, leaving the stored blend bones as they were.
    // The width must be dropped because it depends on these fields.
    void setHead(int32_t who, const PosePlayback& p) {
        std::memcpy(fighter(who).pose.data(), static_cast<const void*>(&p),
                    offsetof(PosePlayback, blendFrom));
        _widthKnown[who] = false;
    }
    bool isPlaying(int32_t who) { return posePlays(head(who)); }
    // The width follows from the playback alone: worked out once until the playback changes.
    float width(int32_t who) {
        if (_widthKnown[who]) return _width[who];
        const Skeleton& k = d.skeleton[who];
        // The skeleton gets the full pose, blend bones included, not just the head. Without a
        // width function the width is 0, and that is cached as well.
        _width[who] = k.width ? k.width(k.data, pose(who)) : 0;
        _widthKnown[who] = true;
        return _width[who];
    }
    // Cleared by setHead and play, the two places in this class that write the pose bytes. A new
    // writer must clear it too, or width returns the old pose's value.
    bool _widthKnown[2] = {};
    float _width[2] = {};

    // ---- the fighter's body ----

    void carryOutChange(int32_t who, const fighter::StateChange& change) {
        for (int32_t i = 0; i < change.count; ++i) {
            const fighter::StateEvent& e = change.events[i];
            // This local hides the member of the same name; event() still appends to the member's
            // list.
            StepEvent out;
            out.who = who;
            out.state = e.state;
            out.name = e.name;
            switch (e.kind) {
                case fighter::StateEvent::PlayCue:
                    out.kind = StepEvent::Cue;
                    event(out);
                    break;
                case fighter::StateEvent::PlayAnimation:
                    play(who, e.name);
                    break;
                case fighter::StateEvent::ShowSpecialEffect:
                    out.kind = StepEvent::SpecialEffect;
                    event(out);
                    break;
                case fighter::StateEvent::TraceState:
                    out.kind = StepEvent::State;
                    event(out);
                    break;
            }
        }
    }
    void play(int32_t who, const char* name) {
        const Skeleton& k = d.skeleton[who];
        PosePlayback p = pose(who);
        // The skeleton works on a copy, so when it refuses the animation the fighter keeps its old
        // pose and no event is sent.
        if (!k.play || !k.play(k.data, p, name, actionFrame)) return;
        // The whole pose is stored, not just its head, so that blend bones set up by the new
        // animation are kept.
        fighter(who).pose = FighterState::poseBytes(p);
        _widthKnown[who] = false;
        StepEvent e;
        e.kind = StepEvent::Animation;
        e.who = who;
        e.name = name;
        event(e);
    }
    // isPlaying is evaluated before the rule runs, so the rule learns about the animation that was
    // running, not the one this change may start.
    void changeState(int32_t who, HEROSTATE next) {
        carryOutChange(who, fighter::changeState(fighter(who), next, isPlaying(who)));
    }
    // A placing through the fighter's own setter: the computer keeps its body on the stage.
    void place(int32_t who, float x, float y) {
        FighterState& f = fighter(who);
        f.x = isComputer(who) ? computer::onStageX(f, x, surroundings()) : x;
        f.y = y;
    }
    void runMove(int32_t who, FighterMove move) {
        // The first step falls in the next action frame: a move asked for at frame 200 gets 201,
        // and stepMoves passes over it at 200. The move is taken by value so that this stamp does
        // not reach the caller's copy.
        move.firstFrame = actionFrame + 1;
        if (!fighter(who).moves.add(move)) {
            StepEvent e;
            e.kind = StepEvent::MoveDropped;
            e.who = who;
            event(e);
            return;
        }
        beginActionPart(who == 0 ? FightTimers::kPlayerMoves : FightTimers::kOpponentMoves);
    }
    void beginActionPart(int8_t part) { s.timers.beginAction(part, actionFrame + 1); }

    // ---- the timers and their runners ----

    // The runner of a fighter's timers: the computer's walks, or the controller steering it.
    static int8_t runnerOf(int32_t who, bool versus) { return who == 0 ? 1 : versus ? 2 : kComputerWalks; }
    void runnerNeeded(int8_t id, bool needed) {
        if (needed)
            s.timers.joinRunner(id, schedulerFrame + 1);
        else
            s.timers.leaveRunner(id);
    }
    void startTimer(int32_t who, int32_t key, float seconds) {
        FighterSchedules& store = fighter(who).schedules;
        // A refused timer is reported and leaves the runners alone. An accepted one is first due
        // from the next scheduler frame, and its runner joins only after the store holds it.
        if (!store.start(key, intervalFrames(seconds), schedulerFrame + 1)) {
            StepEvent e;
            e.kind = StepEvent::TimerDropped;
            e.who = who;
            event(e);
            return;
        }
        if (!store.empty()) runnerNeeded(runnerOf(who, d.versus), true);
    }
    void idleCheck(int32_t who) {
        const FighterSchedules& store = fighter(who).schedules;
        // While the store is being stepped the runner stays, even if a callback has just stopped
        // the last timer; runRunner repeats this check once the step has returned.
        if (store.stepping || !store.empty()) return;
        runnerNeeded(runnerOf(who, d.versus), false);
    }
    void stopTimer(int32_t who, int32_t key) {
        fighter(who).schedules.stop(key);
        idleCheck(who);
    }
    void clearTimers(int32_t who) {
        fighter(who).schedules.clear();
        idleCheck(who);
    }

    // ---- the controllers ----

    padrules::Fighter padView(int32_t who) {
        // The view is a snapshot for one rule call. Writing to it does not move the fighter;
        // changes go through PadCarrier, which also updates the view.
        const FighterState& f = fighter(who);
        padrules::Fighter v;
        // Only the first fighter's controller is given a stage position to scroll.
        v.hasStage = who == 0;
        v.stageX = who == 0 ? s.stageX : 0;
        v.present = true;
        v.state = f.state;
        v.x = f.x;
        v.facingRight = f.facingRight;
        v.charge1 = f.charge1;
        v.charge2 = f.charge2;
        v.blockedLeft = who == 0 ? s.isPlayerLeftCollision : s.isPlayer2LeftCollision;
        v.blockedRight = who == 0 ? s.isPlayerRightCollision : s.isPlayer2RightCollision;
        return v;
    }
    // View, carrier and pad live on the stack for this one call, so a rule must not keep
    // references to them. Building the view afresh lets each call see what the previous one
    // changed.
    template <class Rule>
    auto withPad(int32_t who, Rule&& rule) {
        padrules::Fighter view = padView(who);
        PadCarrier carrier(*this, who);
        padrules::Pad pad{controller(who), view, carrier, padrules::Steps{d.walkStep, d.slideStep}};
        return rule(pad);
    }
    void applyEvent(int32_t who, const input::Event& e) {
        // A release ends the pad's operation directly and does not reach padrules::applyEvent.
        if (e.kind == input::Kind::PadUp) {
            withPad(who, [](padrules::Pad& pad) { padrules::endPadOperation(pad); });
            return;
        }
        if (e.kind == input::Kind::PadDown && who == 0 && d.playerTouches) s.controller.isPadTouched = true;
        withPad(who, [&](padrules::Pad& pad) { padrules::applyEvent(pad, e); });
    }
    void resumeController(int32_t who) {
        controller(who).paused = false;
        // A finger lifted while it was paused ends the pad's operation now.
        if (words[who].flags & input::Frame::kPadLost)
            withPad(who, [](padrules::Pad& pad) { padrules::endPadOperation(pad); });
    }

    // ---- pausing ----

    void freeze() {
        // Stops the controllers and both fighters, but neither the poses nor the intro, which have
        // flags of their own. This matters because the intro has to run on while the fighters
        // stand still, and then release them.
        s.controller.paused = true;
        if (d.versus) s.controller2.paused = true;
        s.paused.fighter[0] = s.paused.fighter[1] = true;
    }
    void resumeAll() {
        // Once the fight is decided the controllers stay paused, and only the fighters' own flags
        // are cleared.
        if (!fightrules::isDecided(s)) {
            resumeController(0);
            if (d.versus) resumeController(1);
        }
        s.paused.fighter[0] = s.paused.fighter[1] = false;
    }

    // ---- the fight's rules ----

    fightrules::Fight view(bool withPlaying = true) {
        // The playing flags are sampled here and do not follow later animation changes, which is
        // why carryOut refreshes them. Without withPlaying both are given as false.
        fightrules::Fight f{s,
                            {{d.bodyWidth[0], d.bodyHeight[0], withPlaying && isPlaying(0)},
                             {d.bodyWidth[1], d.bodyHeight[1], withPlaying && isPlaying(1)}},
                            d.walkStep,
                            d.versus,
                            {}};
        return f;
    }
    // Requests take effect while the rule is still running, so the order in which it makes them is
    // also the order of the state changes and events.
    void carryOut(const fightrules::Request& r, fightrules::Fight& fight) override {
        using R = fightrules::Request;
        FighterState& f = fighter(r.who);
        StepEvent e;
        e.who = r.who;
        switch (r.kind) {
            case R::ChangeState:
                changeState(r.who, r.state);
                break;
            case R::Turn:
                // scaleX and facingRight go together, 1 with right and -1 with left; the pad's
                // Face request sets the same pair.
                f.scaleX = r.right ? 1.0f : -1.0f;
                f.facingRight = r.right;
                // Going through place keeps the computer on the stage even when the rule asks for
                // a position beyond it.
                place(r.who, r.x, f.y);
                break;
            case R::RunMove:
                runMove(r.who, *r.move);
                break;
            case R::GuardSound:
                e.kind = StepEvent::GuardSound;
                event(e);
                break;
            case R::Blow:
                e.kind = StepEvent::Blow;
                e.blow = r.blow;
                e.x = r.x;
                e.y = r.y;
                event(e);
                break;
            case R::HitBySpecial:
                carryOutChange(r.who, fighter::hitBySpecial(f, r.hero, isPlaying(r.who)));
                break;
            case R::ShowBars:
                e.kind = StepEvent::ShowBars;
                event(e);
                break;
            case R::ShowHud:
                e.kind = StepEvent::ShowHud;
                event(e);
                break;
            case R::ShowCombo:
                e.kind = StepEvent::ShowCombo;
                e.count = r.count;
                event(e);
                break;
            case R::KnockOut:
                e.kind = StepEvent::KnockOut;
                event(e);
                break;
            case R::PauseController:
                controller(r.who).paused = true;
                break;
            case R::FreezePose:
                s.paused.pose[r.who] = true;
                break;
            case R::Freeze:
                freeze();
                e.kind = StepEvent::Freeze;
                event(e);
                break;
            case R::ReadProgress:
                fight.progress = d.progress;
                progressRead = true;
                e.kind = StepEvent::ReadProgress;
                event(e);
                break;
            case R::ShowResult:
                // Progress is handed out only if it was read earlier in this same step; otherwise
                // out.progress stays untouched and progressWritten is not set here.
                if (progressRead) {
                    out.progress = fight.progress;
                    out.progressWritten = true;
                }
                showResult(r);
                break;
            case R::TraceHash:
                hash(false);
                break;
        }
        // These requests can change the animation or stop the fight's bodies while the rule goes
        // on using the same fight object, so its playing flags are sampled again.
        if (r.kind == R::ChangeState || r.kind == R::HitBySpecial || r.kind == R::FreezePose ||
            r.kind == R::Freeze) {
            fight.body[0].playing = isPlaying(0);
            fight.body[1].playing = isPlaying(1);
        }
    }
    void showResult(const fightrules::Request& r) {
        FightTimers& t = s.timers;
        // The fighters' own steps are not switched off, so timed states keep counting after the
        // result. Clearing the countdowns keeps a pending combo label or freeze from firing later.
        t.inputs = t.fightStep = t.overlap = false;
        t.comboCountdown = t.freezeCountdown = 0;
        s.isResultShown = true;
        // Comes after the flags above so that the final hash covers the state with the result
        // shown, and before the Result event so that it precedes it in the list.
        hash(true);
        StepEvent e;
        e.kind = StepEvent::Result;
        e.result = r.result;
        e.score = r.score;
        e.combo = r.combo;
        event(e);
    }
    // The pose's frames and width as the fight takes them in.
    void capture() {
        for (int32_t who = 0; who < 2; ++who) {
            fighter(who).poseFrames = head(who).elapsed;
            fighter(who).poseWidth = width(who);
        }
    }
    // The pose's frames and width are captured first; without that the hash would cover values
    // left from an earlier capture.
    void hash(bool final) {
        capture();
        StepEvent e;
        e.kind = StepEvent::Hash;
        e.hash = hashFightState(s);
        e.final = final;
        event(e);
    }

    // ---- the computer ----

    computer::Surroundings surroundings() {
        computer::Surroundings around;
        // A pointer to the live player, so later reads through it see his current values, while
        // the blocked flags below are copies from this moment.
        around.player = &s.player;
        around.bodyWidth = d.bodyWidth[1];
        around.bodyHeight = d.bodyHeight[1];
        around.playerBlockedLeft = s.isPlayerLeftCollision;
        around.playerBlockedRight = s.isPlayerRightCollision;
        around.walkStep = d.computerWalkStep;
        around.slideStep = d.computerSlideStep;
        return around;
    }
    // The interface is const but width fills its cache, hence the cast. Only the cache is written,
    // never the fight's state.
    float poseWidth() const override { return const_cast<Frame*>(this)->width(1); }
    float playerPoseWidth() const override { return const_cast<Frame*>(this)->width(0); }
    bool playing() const override { return const_cast<Frame*>(this)->isPlaying(1); }
    int32_t drawSeed() const override { return s.clock.millisecondSeed(); }
    void carryOut(const fighter::StateChange& change) override { carryOutChange(1, change); }
    void placed() override {}
    // Zero seconds becomes an interval of one frame, the shortest there is.
    void startWalk(bool right) override { startTimer(1, right ? kWalkRight : kWalkLeft, 0); }
    void stopWalk(bool right) override { stopTimer(1, right ? kWalkRight : kWalkLeft); }
    void runMove(const FighterMove& move) override { runMove(1, move); }
    void missingPlayer() override {}

    // ---- a move's end ----

    void moveEnded(int32_t who, FighterMove::End end) {
        if (isComputer(who)) {
            computer::moveEnded(s.ai, s.computer, end, *this);
            return;
        }
        withPad(who, [end](padrules::Pad& pad) { padrules::moveEnded(pad, end); });
    }

    // ---- the phases ----

    void inputs() {
        // Only the first player's word is read for pausing. If it carries both flags, the pause
        // opens and then closes, and both events are sent.
        const uint8_t flags = words[0].flags;
        if (flags & input::Frame::kPauseOpened) {
            freeze();
            StepEvent e;
            e.kind = StepEvent::PauseOpened;
            event(e);
        }
        if (flags & input::Frame::kPauseClosed) {
            resumeAll();
            StepEvent e;
            e.kind = StepEvent::PauseClosed;
            event(e);
        }
        for (int32_t who = 0; who < 2; ++who) {
            // Player 2's events come through the fight's own input timer, which the result stops.
            if (!hasController(who) || (who == 1 && !s.timers.inputs)) continue;
            for (int i = 0; i < words[who].count; ++i) {
                // Tested before each event because an earlier one may have paused the controller;
                // the rest of this frame's events are then passed over, not queued.
                if (controller(who).paused) break;
                applyEvent(who, words[who].events[i]);
            }
        }
    }

    void timedStep(int32_t who) {
        if (isComputer(who)) {
            computer::step(s.ai, s.computer, surroundings(), s.random, *this);
            return;
        }
        carryOutChange(who, fighter::countTimedState(fighter(who), isPlaying(who)));
    }

    bool ownerPaused(int8_t runner) const {
        // The computer's walks wait on its fighter's flag, a controller's timers on the
        // controller's own. After a decided fight is resumed, the two can differ.
        return runner == kComputerWalks ? s.paused.fighter[1]
                                        : (runner == 1 ? s.controller.paused : s.controller2.paused);
    }
    void runRunner(int8_t runner) {
        const int32_t who = runner == 1 ? 0 : 1;
        FighterSchedules& store = fighter(who).schedules;
        store.step(schedulerFrame, [&](int32_t key) {
            if (runner == kComputerWalks)
                computer::walkStep(s.ai, s.computer, surroundings(), key == kWalkRight, *this);
            else
                withPad(who, [key](padrules::Pad& pad) { padrules::runTimer(pad, key); });
            // Returning false tells the store that the owner was paused by the timer that just
            // ran.
            return !ownerPaused(runner);
        });
        idleCheck(who);
    }

    void scheduler() {
        FightTimers& t = s.timers;
        // Timed states come first, so the fight's rules below see the states as this frame leaves
        // them.
        if (t.playerStep && !s.paused.fighter[0]) timedStep(0);
        if (t.opponentStep && !s.paused.fighter[1]) timedStep(1);
        if (t.fightStep) {
            fightrules::Fight fight = view();
            fightrules::step(fight, *this);
        }
        // Read only after the fight step, which may have shown the result and cleared this flag;
        // contact is then no longer kept in that same frame.
        if (t.overlap) {
            fightrules::Fight fight = view(false);
            fightrules::keepContact(fight);
        }
        // Zero means off. A countdown of 3 fires on the third frame and is loaded again with
        // comboFrames. It is loaded before the rule runs, so that a request made by the rule can
        // still clear it.
        if (t.comboCountdown > 0 && --t.comboCountdown == 0) {
            t.comboCountdown = d.comboFrames;
            fightrules::Fight fight = view();
            fightrules::comboLabel(fight, *this);
        }
        // Unlike the combo countdown this fires once. It stops the fighters and starts the intro,
        // whose first step comes in the next action frame.
        if (t.freezeCountdown > 0 && --t.freezeCountdown == 0) {
            freeze();
            t.introFrames = 0;
            beginActionPart(FightTimers::kIntro);
        }
        // The pause is tested for each runner at its turn, so a pause set by an earlier runner or
        // by the fight step holds back the later ones.
        t.runRunners(schedulerFrame, [this](int8_t id) {
            if (!ownerPaused(id)) runRunner(id);
        });
    }

    void stepIntro() {
        int32_t& frames = s.timers.introFrames;
        // A negative count means the intro is not running.
        if (frames < 0) return;
        const int32_t move = d.pictureMoveFrames;
        ++frames;
        StepEvent e;
        // The count rises by one a frame, so testing for equality fires once. With a move of 10
        // frames and a wait of 30, the ready picture passes at 30 and the fight picture at 60.
        if (frames == 3 * move) {
            e.kind = StepEvent::IntroReadyPassed;
            event(e);
        }
        if (frames == d.fightPictureWaitFrames + 3 * move) {
            // actions reads the -1 and ends the intro's part.
            frames = -1;
            e.kind = StepEvent::IntroFightPassed;
            event(e);
            // If the result is already shown, the intro ends without releasing the fighters.
            if (!s.isResultShown) {
                resumeAll();
                e.kind = StepEvent::Resume;
                event(e);
            }
        }
    }

    // The fighter's moves of this frame in the order they began; true once none is under way.
    bool stepMoves(int32_t who) {
        FighterMoves& moves = fighter(who).moves;
        // Fixed before the loop: ending a move can add new ones behind this index, and those must
        // not be stepped in this frame.
        const int32_t count = moves.count;
        // Ended moves are only marked during the loop, because removing them at once would shift
        // the indexes still to be visited.
        bool ended[FighterMoves::kCapacity] = {};
        struct Body final : MoveBody {
            Frame& frame;
            int32_t who;
            Body(Frame& frame, int32_t who) : frame(frame), who(who) {}
            MovePoint position() const override {
                const FighterState& f = frame.fighter(who);
                return {f.x, f.y};
            }
            void place(MovePoint p) override { frame.place(who, p.x, p.y); }
        } body(*this, who);
        for (int32_t i = 0; i < count; ++i) {
            FighterMove& move = moves.moves[i];
            if (move.firstFrame > actionFrame) continue;
            // Steps the move through body, whose place goes through the frame's own, so the
            // computer stays on the stage during moves as well.
            if (stepMove(move, body)) {
                ended[i] = true;
                moveEnded(who, move.end);
            }
            if (s.paused.fighter[who]) break;  // an end paused the fighter: the rest waits
        }
        // Closes the gaps and keeps the order. With three moves of which the second ended, and one
        // added meanwhile, slots 0, 2 and 3 become 0, 1 and 2.
        int32_t kept = 0;
        for (int32_t i = 0; i < moves.count; ++i)
            if (i >= count || !ended[i]) moves.moves[kept++] = moves.moves[i];
        moves.count = kept;
        return moves.count == 0;
    }

    void actions() {
        FightTimers& t = s.timers;
        // Returning true ends a part; a paused part returns false, so it stays and goes on later.
        // The intro looks only at paused.fight, and so runs while the fighters are frozen.
        t.stepActions(actionFrame, [this, &t](int8_t part) {
            if (part == FightTimers::kIntro) {
                if (s.paused.fight) return false;
                stepIntro();
                return t.introFrames < 0;
            }
            const int32_t who = part == FightTimers::kPlayerMoves ? 0 : 1;
            if (s.paused.fighter[who]) return false;
            return stepMoves(who);
        });
        for (int32_t who = 0; who < 2; ++who) {
            if (s.paused.pose[who]) continue;
            PosePlayback p = head(who);
            // A pose advances only in frames after its playFrame.
            if (p.animation < 0 || actionFrame <= p.playFrame) continue;
            // A one-shot counts on until both its length and its blend are over: with length 5 and
            // blend 8, elapsed stops at 8. A looping one has no end.
            if (!p.loop && p.elapsed >= p.length && p.elapsed >= p.blend) continue;
            ++p.elapsed;
            setHead(who, p);
        }
    }
};

// Carries out a controller's request on the real fighter and copies the outcome into the rule's
// view, so that the rest of the same rule works with current values.
void PadCarrier::carryOut(const padrules::Request& r, padrules::Fighter& f) {
    using padrules::Request;
    FighterState& hero = _frame.fighter(_who);
    switch (r.kind) {
        case Request::ChangeState:
            _frame.changeState(_who, r.state);
            // Read back from the fighter instead of the request, because the state rules decide
            // what the change leads to.
            f.state = hero.state;
            break;
        case Request::Unresolve:
            hero.isAtkDone = false;
            break;
        case Request::SetCharges:
            hero.charge1 = f.charge1 = r.charge1;
            hero.charge2 = f.charge2 = r.charge2;
            break;
        case Request::Face:
            hero.scaleX = r.right ? 1.0f : -1.0f;
            hero.facingRight = f.facingRight = r.right;
            break;
        case Request::PlaceX:
            _frame.place(_who, r.value, hero.y);
            // Read back after placing, so the view holds the position the fighter really got.
            f.x = hero.x;
            break;
        case Request::ScrollStage:
            _frame.s.stageX += r.value;
            f.stageX = _frame.s.stageX;
            break;
        case Request::RunMove:
            _frame.runMove(_who, *r.move);
            break;
        case Request::StartTimer:
            _frame.startTimer(_who, r.key, r.value);
            break;
        case Request::StopTimer:
            _frame.stopTimer(_who, r.key);
            break;
        case Request::StopTimers:
            _frame.clearTimers(_who);
            break;
        case Request::Measure:
            // The width is measured only on request and goes into the view alone; the fighter is
            // not changed.
            f.width = fighter::bodyBox(hero, _frame.d.bodyWidth[_who], _frame.d.bodyHeight[_who]).width;
            break;
    }
}

}  // namespace

// Runs the phases in a fixed order: input first, so that timers and rules act on it in the same
// frame, then the scheduler's work, then moves and poses. The closing capture must stay last,
// because the actions advance the poses whose frames and width it stores. Events are appended to
// the caller's list, which is not cleared here.
void step(FightState& state, const FightData& data, input::Frame player1, input::Frame player2,
          StepEvents& events) {
    Frame frame(state, data, player1, player2, events);
    frame.inputs();
    frame.scheduler();
    frame.actions();
    frame.capture();
}

}  // namespace fightstep
