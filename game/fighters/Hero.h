// A fighter on the stage: its skeleton, its combat numbers, hit boxes and the sixteen-state machine.
#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/rules/FighterMoves.h"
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
class Hero : public eng::Node {
public:
    // Builds hero `id` (0..12); autoreleased. The creator adds it, places it and calls changeState(READY).
    static Hero* myCreate(int id);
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
    // Where the moves are kept: `store` (the fight's state; not owned), or the hero's own for nullptr; the
    // moves under way go along.
    void keepMovesIn(FighterMoves* store);
    const FighterMoves& moves() const { return *_moves; }
    // After the store was given back a saved set of moves: they run on from it, their frames `frameShift`
    // later (the frames passed since the save). Not during a frame.
    void resumeMoves(int64_t frameShift);
    // What the host does when a move with an end it handles ends (the controller's jump and slide).
    void setMoveEndHandler(std::function<void(FighterMove::End)> handler) {
        _moveEndHandler = std::move(handler);
    }

    bool isFacingRight = true;
    HerosAnim* herosAnim = nullptr;
    float maxHp = 0;
    float hp = 0;
    float maxMp = 0;
    float mp = 0;
    float atk = 0;
    bool isAtkDone = false;
    bool isMpBox1Full = false;
    bool isMpBox2Full = false;
    int stateFrameCount = 0;
    int id = -1;
    HEROSTATE state = READY;
    eng::Size size;
    eng::SkeletonNode* specialEffect = nullptr;  // while a special's effect shows (a child, not retained)

protected:
    Hero() = default;
    // Who the trace names for this fighter's state changes.
    virtual const char* traceWho() const { return "player"; }
    // A move ended: its end is done here (the computer's own ends) or by the handler.
    virtual void moveEnded(FighterMove::End end);

private:
    bool isRefused(HEROSTATE newState) const;
    // Shows what the special sends across the stage: a skeleton of its own beside the body, placed and
    // mirrored like it, that removes itself when its animation ends. Drawn only: the rules never see it.
    void showSpecialEffect();
    eng::Rect localBoxToParent(float width, float height) const;
    void countTimedState(HEROSTATE timedState, int frames);

    const char* _traceName = nullptr;
    FighterMoves _ownMoves;
    FighterMoves* _moves = &_ownMoves;
    MovesRunner* _runner = nullptr;  // retained; in the action phase while moves are under way
    uint32_t _movesCleared = 0;      // counts the times the moves were dropped
    std::function<void(FighterMove::End)> _moveEndHandler;
    friend class MovesRunner;
};
