// The computer's fighter: a Hero that decides for itself and ends its own states.
#pragma once

#include "game/fighters/Hero.h"
#include "game/fighters/SchedulesRunner.h"
#include "game/rules/ComputerRules.h"
#include "game/rules/FightState.h"

// Decides once per frame while it stands in READY (opening pause, facing and approach, attack choice with
// a lunge, special move) and ends its own states: attacks, hits and walks as soon as their animation
// stops, guards, crouches and knock-downs after a hold, the three special effects after their frames.
// Once it has won (the player's health is gone) it does none of this: the fight stands it.
class HeroAI : public Hero {
    // First, so that the references below bind to built storage.
    ComputerState _ownCounters;
    ComputerState* _counters;

public:
    // Builds computer hero `id` (0..12) facing left, its values kept in `values` and its counters in
    // `counters` (neither owned; they must outlive it), or in its own for nullptr; autoreleased. The creator
    // adds it, calls changeState(READY), places it and hands it the player with addPlayerHero before the
    // first frame.
    static HeroAI* myCreate(int id, FighterState* values = nullptr, ComputerState* counters = nullptr);
    // Hero set-up, the AI's start values, then mirrored to face left. Always true.
    bool myInit(int id);
    ~HeroAI() override;

    // Every position given to the computer (its walks, lunges, jumps and turns, a knock-back, a placing)
    // is moved along x so that its body stays on the 0..800 stage.
    using Hero::setPosition;
    void setPosition(const eng::Vec2& position) override;
    // `x` moved the least that keeps the body (at the current facing and width) on the stage.
    float onStageX(float x) const;

    // The player's fighter; not owned. Must be set before the AI's first frame.
    void addPlayerHero(Hero*& player);

    // True during the opening pause: the first 20 calls.
    bool isNeedWait();
    // Turns to face the player (a tie faces right), writes the distance between the two truncated
    // centres and says whether it is farther than 1.6 own skeleton widths (false without a player).
    bool isNeedMove(float& distance);
    // Draws an action for `distance` (measured in player skeleton widths W: up to 0.7 W, 1.3 W, 1.6 W) and
    // may start a lunge toward the player. False beyond 1.6 W, leaving `action` as it was.
    bool isNeedAtk(float distance, HEROSTATE& action);
    // Whether to fire the special now: always with the second charge full, on 4 draws in 10 with only the
    // first; never while the current attack is already resolved.
    bool isNeedDAZHAO();

    // The AI's per-frame step; replaces the plain hero's (the AI has no knock-down timer).
    void update(float dt) override;
    // Walking steps, run every frame for 40 frames; the frame time is not used.
    void MoveRight(float dt);
    void MoveLeft(float dt);
    // Starts the 40-frame walk to the right (left) from the next frame on; one under way runs on as it is.
    void scheduleWalk(bool right);
    // The walks under way (the fight keeps them in its state).
    SchedulesRunner& walks() { return _walks; }
    // The walks' timer keys.
    static constexpr int32_t kWalkRight = 0, kWalkLeft = 1;

    Hero* playerHero = nullptr;
    // The running fight's state, whose clock seeds and whose generator makes the computer's draws; not
    // owned. Without a fight (a computer on its own) the engine clock and a generator of its own serve.
    FightState* fightState = nullptr;
    float walkStep = 3.0f;   // points per frame of a walk while in WALK
    float slideStep = 6.0f;  // points per frame of a walk in any other state
    // Where the counters are kept.
    const ComputerState& counters() const { return *_counters; }
    // The counters, by the names the game gives them (references into counters()).
    int32_t& moveFrameCount;  // shared by MoveRight and MoveLeft
    int32_t& holdFrameCount;  // shared by the guard, crouch and knock-down holds
    bool& isActing;           // a lunge or a jump is running
    bool& isWaiting;          // the opening pause is running
    int32_t& waitFrameCount;

protected:
    HeroAI(FighterState* values, ComputerState* counters);
    const char* traceWho() const override { return "ai"; }
    // The lunge's and the jump's ends.
    void moveEnded(FighterMove::End end) override;

private:
    // What the computer's rules (game/rules/ComputerRules) ask of the node.
    class Body;
    // What the rules read besides the values: the player's, the body's size, the contact flags, the walk.
    computer::Surroundings surroundings() const;
    // Width of the skeleton's box in the current pose, in the hero's own (unmirrored) coordinates.
    static float skeletonWidth(const Hero* hero);
    // Without a player the AI cannot decide or jump; it stands still and says so once in the log.
    void logMissingPlayer();

    // The generator the draws come from, reseeded from the clock's milliseconds at each decision.
    Random48& random();
    int32_t clockSeed() const;

    bool _missingPlayerLogged = false;
    SchedulesRunner _walks{this, [](eng::Node* self, int32_t key) {
                               auto* ai = static_cast<HeroAI*>(self);
                               if (key == kWalkRight)
                                   ai->MoveRight(0);
                               else
                                   ai->MoveLeft(0);
                           }};
    Random48 _ownRandom;
};
