// The attract mode's player: plays the player's side, fight after fight, through the controller.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>

#include "engine/app/DesktopInput.h"
#include "game/rules/HEROSTATE.h"

class FightScene;
class Hero;

// Every decision is the computer's own rule set (game/rules/Brain.h) seen from the player's side (an opening
// pause, walking in when farther than 1.6 own skeleton widths, the three distance bands in opponent widths
// with their draws of 0..10, the special on 4 draws in 10 with one charge and always with two), and every
// action is fed to the controller as the pad and buttons through DesktopInput: a walk holds the direction, a
// lunge keeps holding it while the attack plays, a jump is the diagonal away from the opponent, a crouch
// holds down and ends in the crouch strike, the special is two touches on the side zone, a held walk and the
// light attack. Between fights it picks a random hero for the player (normal mode) and runs the versus
// screen, which draws the opponent; a result stays on screen for kResultFrames. A fight still without a
// result after kFightLimitFrames of play is left the way the back key leaves it (to the main menu) and
// counted as unfinished, so the attract mode never stays on one fight.
class DemoPilot {
public:
    struct Summary {
        int fights = 0;  // finished and unfinished: the wins and the unfinished add up to it
        int playerWins = 0;
        int computerWins = 0;
        int unfinished = 0;  // left after kFightLimitFrames without a result
    };

    // Draws from its own generator seeded with `seed`, so the computer's draws are left alone.
    DemoPilot(eng::DesktopInput& input, uint32_t seed);
    ~DemoPilot();
    DemoPilot(const DemoPilot&) = delete;
    DemoPilot& operator=(const DemoPilot&) = delete;

    // One decision step; runs at the end of every input phase (installed as the input's phase hook).
    void step();
    const Summary& summary() const { return _summary; }
    // "demo: fights 3, player wins 1, computer wins 2, unfinished 0, frames 5000, hash 0123456789abcdef"
    std::string summaryLine(int64_t frames) const;

    static constexpr int kResultFrames = 180;
    // 90 s of play (the intro and pauses not counted).
    static constexpr int kFightLimitFrames = 5400;

private:
    struct Step {
        eng::PadDirection direction = eng::PadDirection::None;
        std::string press;  // a button held during the step, or empty
        int frames = 1;
        bool walk = false;  // ends early once within reach
    };

    void startNextFight();
    void playFight(FightScene& fight);
    void decide(Hero& self, Hero& opponent);
    void planAttack(HEROSTATE action, float lunge, eng::PadDirection toward, eng::PadDirection awayUp);
    void planSpecial(eng::PadDirection toward);
    void runPlan(Hero& self, Hero& opponent);
    void letGo();
    int draw(int modulo);

    static float skeletonWidth(const Hero& hero);
    static float centre(const Hero& hero);

    eng::DesktopInput& _input;
    std::mt19937 _random;
    Summary _summary;
    std::deque<Step> _plan;
    std::string _pressed;         // the button the pilot holds now
    bool _resultCounted = false;  // the result on screen has been counted
    int _resultFrames = 0;
    int _waitCalls = 0;
    int _fightFrames = 0;  // frames of play in the fight on screen
    bool _fightRequested = false;
};
