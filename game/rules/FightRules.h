// The fight's own rules on plain data: each frame's step (stance and turn, the two attacks, the reels and the
// combos), the contact flags, the charges, the combo label, the end of the fight with its stars and the
// challenge ladder's outcome, as requests in the order they are carried out.
#pragma once

#include <cstdint>

#include "game/rules/FightState.h"
#include "game/rules/FighterMoves.h"
#include "game/rules/HEROSTATE.h"

namespace fightrules {

// The loser lies down (and the winner stands) for this many frames before the result.
inline constexpr int32_t kEndFrames = 40;
inline constexpr float kKnockBackSeconds = 0.3f;
inline constexpr float kHopHeight = 150.0f;
inline constexpr float kHopSeconds = 0.4f;
// The hash is traced every this many frames of the fight.
inline constexpr int64_t kHashFrames = 60;

// The result screen's modes, by the same numbers.
enum class Result : int32_t {
    ChallengeFailure = 0,
    ChallengePass = 1,
    ChallengeWin = 2,
    NormalFailure = 3,
    NormalWin = 4,
    VersusPlayer1 = 5,
    VersusPlayer2 = 6,
    VersusDraw = 7,
};

// How the effects show a blow: kick, air kick and light attack are light, heavy attack and the low strike
// heavy; a guarded blow is a guard, whatever it was.
enum class BlowKind : uint8_t { Light, Heavy, Special, Guard };
BlowKind blowKind(HEROSTATE attack, bool guarded);

// The challenge as it goes on between fights: the team, the level's opponents not yet beaten, the level
// and the values carried to the next fight (exactly -1 for nothing carried).
struct ChallengeProgress {
    bool active = false;
    int32_t team[3] = {-1, -1, -1};
    int32_t opponents[5] = {-1, -1, -1, -1, -1};
    int32_t level = 1;
    float playerHp = -1, playerMp = -1, aiHp = -1, aiMp = -1;
};

// A fighter's body as the rules read it: its size (the node's content) and whether its animation plays.
struct Body {
    float width = 0, height = 0;
    bool playing = false;
};

// What the rules work on. Fighter 0 is the player, 1 the opponent (the computer, or player 2 in versus).
// Whoever carries out the requests keeps `body[i].playing` true after each one; `progress` is read in on a
// ReadProgress.
struct Fight {
    FightState& state;
    Body body[2];
    // The player's controller's walking step: within it of a screen edge there is no knock-back.
    int32_t walkStep = 3;
    bool versus = false;
    ChallengeProgress progress;
};

// One thing for the fighters, the effects, the controllers, the HUD or the fight's node to do.
struct Request {
    enum Kind : uint8_t {
        ChangeState,      // fighter `who` to `state`; its machine may refuse it
        Turn,             // `who` faces right (`right`) or left with its mirror, placed at `x`
        RunMove,          // `who` starts `move`
        GuardSound,       // the guard's sound
        Blow,             // the effects hear of a blow of `blow` on `who` at (`x`, `y`)
        HitBySpecial,     // `who` takes the special of hero `hero`
        ShowBars,         // the health and energy bars as the fighters' values have them
        ShowHud,          // the charge pictures and the combo label as the state's HUD has them
        ShowCombo,        // the combo label shows `count` with its bounce, then the HUD as ShowHud
        KnockOut,         // the effects' knock-out
        PauseController,  // the controller of fighter `who` starts nothing more
        FreezePose,       // `who`'s skeleton stops in its pose
        Freeze,           // the controller and both fighters freeze
        ReadProgress,     // the challenge's progress into the view
        ShowResult,       // the result layer with `result`, `score` and `combo`; the progress goes back
        TraceHash,        // the state's hash goes to the trace
    };
    Kind kind = ChangeState;
    int32_t who = 0;
    HEROSTATE state = READY;
    bool right = false;
    float x = 0, y = 0;
    BlowKind blow = BlowKind::Light;
    int32_t hero = 0;
    int32_t count = 0;
    Result result = Result::NormalWin;
    int32_t score = 0, combo = 0;
    const FighterMove* move = nullptr;  // while the request is carried out
};

// Carries out each request as the rules make it (what follows may read what it did).
class RequestSink {
public:
    virtual void carryOut(const Request& request, Fight& fight) = 0;

protected:
    ~RequestSink() = default;
};

FighterState& fighter(Fight& fight, int32_t who);

// One frame of the fight's step: the frame counted, the stance and the end (conduct), the player's attack
// and the opponent's, the reels and combos, the pad paused once decided, the hash every 60 frames.
void step(Fight& fight, RequestSink& out);
// A standing player turns toward the opponent when its animation stops (player 2 too in versus), the bars,
// the charges, and the end of the fight once a health is gone.
void conduct(Fight& fight, RequestSink& out);
// A fighter's own turn and stance when its animation stops.
void conductPlayer(Fight& fight, int32_t self, RequestSink& out);
// One landed attack of `attacker` on the other fighter by the hit table of its side (both people fight by
// the player's table, only the computer by its own); true when the victim reels.
bool resolveAttack(Fight& fight, int32_t attacker, RequestSink& out);
// A special hits an opponent anywhere in front of the attacker, never one behind or level with it.
bool specialReaches(const FighterState& attacker, const FighterState& victim);
// Within one walking step of a screen edge (half the body width around the position): no knock-back.
bool isCrossBorder(const FighterState& f, const Body& body, int32_t walkStep);
// The player's contact flags (and player 2's in versus): set on the side of a body touching the other's
// feet, both cleared once apart.
void keepContact(Fight& fight);
// A fighter whose energy is full fills its first charge not yet shown, then its second, its energy back to
// 0 (a spent charge's picture goes first); then the HUD shows.
void fillCharges(Fight& fight, RequestSink& out);
// The combo label's look: shown with the count once it changed, hidden once the combo is broken (the last
// shown value stays, so a new combo reaching it again shows only once it changes).
void comboLabel(Fight& fight, RequestSink& out);
// A fighter's health is gone.
bool isDecided(const FightState& state);
// Stars of a won fight: 1 up to 0.6 (best combo / 10 + health share, in single precision), 2 below 1.0, 3
// from 1.0 on.
int32_t score(const FightState& state);
// The ladder after the player beat the first opponent still in the level: carried over to the next (health
// at least 1), or the level passed with its last opponent (nothing carried).
Result playerWon(ChallengeProgress& progress, const FighterState& player);
// The ladder after the computer won: the first team hero still in falls and the next meets the damaged
// opponent; with the last one the challenge ends.
Result aiWon(ChallengeProgress& progress, const FighterState& ai);

}  // namespace fightrules
