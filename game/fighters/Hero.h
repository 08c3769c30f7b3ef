// A fighter on the stage: its skeleton and its values, with the fighter's rules carried out on them.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/rules/FightState.h"
#include "game/rules/FighterMoves.h"
#include "game/rules/FighterRules.h"
#include "game/rules/HEROSTATE.h"

class HerosAnim;
class MovesRunner;
namespace eng {
class SkeletonNode;
}

// Geometry: facing right, the origin is the lower-left corner of the content; facing left the hero is
// mirrored (horizontal scale -1) and the origin is the lower-right corner. The skeleton sits inside at
// (width / 2, height / 2 + 20). The fight scene, the controller and the computer opponent read and
// write isFacingRight, hp, mp, isAtkDone and the two charge flags directly.
//
// The fighter's values (id, state, its count, health, energy, attack, the charges, the facing, the place
// and the mirror) live in a FighterState: the hero's own, or one the creator gives (the fight's state).
// The named fields below are references into it, so every reader and writer goes to the one copy; the
// node's place and x scale are set through the hero's setters, which write them there too.
class Hero : public eng::Node {
    // First, so that the references below bind to built storage.
    FighterState _ownValues;
    FighterState* _values;

public:
    // Builds hero `id` (0..12) with its values kept in `values` (not owned; it must outlive the hero), or
    // in its own for nullptr; autoreleased. The creator adds it, places it and calls changeState(READY).
    static Hero* myCreate(int id, FighterState* values = nullptr);
    // Skeleton, size, attributes (full health, no energy) and the per-frame step. Always true.
    bool myInit(int id);
    ~Hero() override;

    // Starts `newState` unless the state machine refuses it (silently, changing nothing). Order of an
    // accepted change: sound cue, energy (+10 for HIT and KNOCKDOWN), animation, state; an attack state
    // (the five strikes and the special) starts unresolved (isAtkDone false).
    void changeState(HEROSTATE newState);
    HEROSTATE getState() const { return state; }
    // True in the ten locked states (the attacks, HIT, KNOCKDOWN and the three special effects).
    bool unStopState() const;
    int getId() const { return id; }

    // Ends the timed states: FROZEN after 150 frames, BLOWN_AWAY 90, KNOCKDOWN 60, BOUND 180.
    void update(float dt) override;

    // Where the values are kept (read only here: the place and the mirror go through the setters, so the
    // node and the values never part).
    const FighterState& values() const { return *_values; }
    // The place and the mirror are written to the values as well as the node.
    using eng::Node::setPosition;
    void setPosition(const eng::Vec2& position) override;
    void setScaleX(float scaleX);
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    // The node takes its place and mirror from the values as they are (no stage bounds applied): after
    // the store was given back saved values (a restore), or the rules moved the fighter.
    void followValues();

    // maxHp, maxMp and atk of the hero's id.
    void HeroAttributeInit();
    // Body, attack reach and feet segment, in the parent's coordinates.
    eng::Rect getHurtBoundingBox() const;
    eng::Rect getAtkBoundingBox() const;
    eng::Rect getOverlapBoundingBox() const;
    // Damage of this hero's attack in `attackState` (0 for states that do not attack).
    float getHurt(HEROSTATE attackState) const;
    // The victim's side of an opponent's special: enters the state that attacker's special gives.
    void getHurtByDaZhao(int attackerId);
    // The state's sound cue, when sound effects are on.
    void playMusic(HEROSTATE cueState);
    // The name the trace gives this fighter's state changes ("player2" for a second player); nullptr
    // keeps the class's own ("player", or "ai" for the computer). Not owned: a string literal.
    void setTraceName(const char* who) { _traceName = who; }
    const char* traceName() const { return _traceName ? _traceName : traceWho(); }

    // Starts `move` as built (its first step in the next frame): the hero's moves step in the frame's action
    // phase, in the order they began, while the hero is not paused.
    void runMove(FighterMove move);
    // Steps every move under way that is due, doing the ends of those that end (called once a frame).
    void stepMoves();
    // Where the moves are kept: `store` (the fight's state; not owned), or the hero's own values for
    // nullptr; the moves under way go along.
    void keepMovesIn(FighterMoves* store);
    const FighterMoves& moves() const { return *_moves; }
    // Who steps the moves in place of the hero's own action (the fight, among the rest of its action phase):
    // told whenever a move begins, it calls stepMoves() once a frame while the hero is not paused, from the
    // frame after, until none is under way.
    class MovesHost {
    public:
        virtual void movesBegan(Hero& hero) = 0;

    protected:
        ~MovesHost() = default;
    };
    // nullptr: the hero's own action steps them. What is under way carries on with the new host. Not during a
    // frame.
    void runMovesBy(MovesHost* host);
    // Taken off the stage with cleanup: the moves under way go, also when a host steps them.
    void cleanup() override;
    // What the host does when a move with an end it handles ends (the controller's jump and slide).
    void setMoveEndHandler(std::function<void(FighterMove::End)> handler) {
        _moveEndHandler = std::move(handler);
    }

    // The values, by the names the game gives them.
    bool& isFacingRight;
    float& maxHp;
    float& hp;
    float& maxMp;
    float& mp;
    float& atk;
    bool& isAtkDone;
    bool& isMpBox1Full;
    bool& isMpBox2Full;
    int32_t& stateFrameCount;
    int32_t& id;
    HEROSTATE& state;

    HerosAnim* herosAnim = nullptr;
    eng::Size size;                              // the body (the skeleton's content size)
    eng::SkeletonNode* specialEffect = nullptr;  // while a special's effect shows (a child, not retained)

protected:
    explicit Hero(FighterState* values);
    // For the rules the hero carries out (the place and the mirror followed by followValues).
    FighterState& mutableValues() { return *_values; }
    // Plays the cue, the animation and the special's effect and writes the trace line, in its order.
    void carryOut(const fighter::StateChange& change);
    // Who the trace names for this fighter's state changes.
    virtual const char* traceWho() const { return "player"; }
    // A move ended: its end is done here (the computer's own ends) or by the handler.
    virtual void moveEnded(FighterMove::End end);

private:
    bool isRefused(HEROSTATE newState) const;
    // Drops every move under way (counted, so that a step under way notices).
    void dropMoves();
    // Shows what the special sends across the stage: a skeleton of its own beside the body, placed and
    // mirrored like it, that removes itself when its animation ends. Drawn only: the rules never see it.
    void showSpecialEffect();

    const char* _traceName = nullptr;
    FighterMoves* _moves = &_ownValues.moves;
    MovesRunner* _runner = nullptr;   // retained; in the action phase while moves are under way
    MovesHost* _movesHost = nullptr;  // not owned
    uint32_t _movesCleared = 0;       // counts the times the moves were dropped
    std::function<void(FighterMove::End)> _moveEndHandler;
    friend class MovesRunner;
};
