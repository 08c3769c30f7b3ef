// The fight screen: stage, both fighters, HUD and controller, and the per-frame hit resolution.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "game/core/FightProbe.h"
#include "game/fight/ENDSCENEMOD.h"
#include "game/fight/FightSnapshot.h"
#include "game/fighters/Contact.h"
#include "game/fighters/Hero.h"
#include "game/fighters/SchedulesRunner.h"
#include "game/replay/Journal.h"
#include "game/replay/Replay.h"
#include "game/rules/FightState.h"
#include "game/rules/HEROSTATE.h"
#include "game/rules/Stage.h"

namespace eng {
class Button;
class DigitLabel;
class ImageView;
class LoadingBar;
class Scene;
class Sprite;
}  // namespace eng
class ControllerScene;
class FightEffects;
class HeroAI;

// One fight: the player's Hero against the computer's HeroAI (or, in versus, player 2's Hero, steered by
// its own input events on the player's rules and mirrored) until one health bar is empty, then the
// result layer (EndScene) on top. Every fight keeps a journal of both sides' input events and is saved as
// a replay when it ends; a replay handed to playNext is played back by the next fight instead of touches.
// Freezing for the intro, a pause or the result pauses the controller and both fighter nodes; the fight's own
// timers (per-frame step, contact check, combo label) keep running until the result is shown. Those timers,
// the fighters' per-frame steps and the fighters' timer runners are data (FightState::timers), run by two
// engine schedules of the fight; what steps where the frame steps actions (the fighters' moves, the intro's
// count, then the skeletons) is data there too, run by one engine stepper of the fight. All nodes belong to
// the layer; members are plain pointers.
class FightScene : public eng::Layer, public FightProbe {
public:
    // A new scene holding a new fight (the versus screen runs it).
    static eng::Scene* scene();
    // The fight set up, auto-released; nullptr when the layer cannot be set up.
    static FightScene* create();
    ~FightScene() override;
    bool init() override;
    void onExit() override;

    // The hero the player fights with: playerHeroId in normal mode, else the first team slot that is
    // not -1 (playerHeroId when the whole team is empty).
    static int currentPlayerHeroId();
    // The computer's hero: aiHeroId in normal mode, else the first opponent of the level not yet beaten
    // (0 when there is none).
    int getAiId();
    void getMyUIComponent();
    // The two portraits, mirrored so that both look toward the middle.
    void addTouXiang();
    // Challenge mode: the health and energy carried from the previous fight.
    void setRemaining();

    // The per-frame step: DynamicConduct, the player's attack, the computer's attack, the reactions.
    void update(float dt) override;
    // A special hits an opponent anywhere in front of the attacker, never one behind or level with it.
    bool isDaZhaoHit(Hero* attacker, Hero* victim);
    // Within one walking step of a screen edge (half the body width around the position): no knock-back.
    bool isCrossBorder(Hero* hero);
    // Keeps the two contact flags: the player's body against the computer's feet.
    void stopOverlap(float dt);

    // Stance and facing of the player, the four bars, the charges and the end of the fight.
    void DynamicConduct();
    void MpBoxDynamicChange();
    // Every 0.5 s: shows the combo once it changed, hides it when broken.
    void DynamicComboNum(float dt);
    // Shows the charge pictures and the combo label as the fight's state has them.
    void showHud();
    // Stars of a won fight: 1 up to 0.6 (best combo / 10 + health share, in single precision), 2 below
    // 1.0, 3 from 1.0 on.
    int getScore();

    // The "ready" and "fight" pictures, with the fighters frozen until the second has passed (the intro's
    // frames are counted in the state; the pictures only show them).
    void myReadyFight(float dt);
    // Freezes (pauses) the controller and both fighters, and unfreezes them in the same order.
    void myPauseGame(float dt);
    void ResumeGame();
    // The pause overlay's "resume": recorded, then ResumeGame.
    void resumeFromPause();
    // The "pause" button: freeze and lay the pause overlay over the fight.
    void PauseGame(eng::Widget* sender, eng::TouchEventType type);
    // The back key leaves for the main menu (over "level clear" after applying the pass); every other key
    // is ignored.
    void onKeyReleased(eng::KeyCode key);
    // Leaving for the main menu (back key, the pause overlay's "menu"): stops the effects, clears the
    // contact flags, the challenge team and mode, the carried values and the best combo.
    static void leaveForMainMenu();
    // The controller and the effects take the controls layout in use (after the controls editor closed).
    void applyControlsLayout();
    // The stage, the shadows and the fighters are drawn shifted by the effects' shake, and a struck
    // fighter with its flash; the HUD, the effects and the controller stay still.
    void visit(eng::Renderer& renderer, const eng::AffineTransform& parentToWorld,
               const eng::DrawState& parentState) override;

    // The next fight plays `replay` back: its heroes, clock and carried values, and its input events
    // instead of touches and keys. Taken by the next fight's set-up.
    static void playNext(const replay::Replay& replay);
    // Called once a played-back fight reaches its end (its result, or its last recorded frame) with the
    // final hash, the number of frames played and the first frame whose hash differed from the
    // recording's (0 when every hash agreed).
    using PlaybackEnd = void (*)(const FightScene& fight, uint64_t finalHash, int64_t frames,
                                 int64_t firstDifference);
    static void setPlaybackEnd(PlaybackEnd callback);
    bool isPlayback() const { return _playback; }
    // The next fight is one side of an online fight (a versus fight of versus::current()'s heroes): its
    // clock starts at `clockStart`, both fighters follow the input words the session gives (setOnlineWords
    // before each stepFrames(1)), the local player's touches wait in takeLocalInput, and there is no pause.
    static void playOnlineNext(int64_t clockStart);
    bool isOnline() const { return _online; }
    input::Frame takeLocalInput();
    void setOnlineWords(uint32_t player1, uint32_t player2);
    // While held, the fight moves only in stepFrames (the online session steps it when the inputs allow);
    // the rest of the screen moves with the frames.
    void setHeld(bool held);
    // An online fight that ended (finished, or stopped by a desync or a silent opponent) keeps its replay.
    void endOnline();
    // An online fight stopped before its result (a desync, a silent opponent): the fight freezes under
    // the message (StoppedOnline), which leads back to the menu.
    void showOnlineStop(bool desync);
    bool isVersus() const { return _versus; }
    // The replay of this fight so far (header, both sides' words, the hashes).
    replay::Replay recording() const;
    // Identifies the fight's rules and data in a replay: the simulation's version and the fighters'
    // skeleton files.
    static uint64_t buildHash();
    static uint64_t assetHash();

    // The whole fight as it stands between two frames, from the end of its intro until its result;
    // false (nothing written) before or after that (the online session starts with the first frame it is
    // accepted in, the same on both sides).
    bool save(FightSnapshot& out) const;
    // Brings a saved moment of this fight back (also frames later, and as often as wanted): the next frame
    // played is the one after it. Not during a frame.
    void restore(const FightSnapshot& saved);
    // Plays `frames` frames of the fight at once, without drawing, sounds or trace (frames run again
    // after a restore were already shown). Not during a frame.
    void stepFrames(int frames, bool quiet = true);

    // FightProbe: the fighters in the runner's dumps, and `set player.hp` and the like.
    void addToDump(nlohmann::ordered_json& line) override;
    bool setFighterValue(const std::string& who, const std::string& field, float value,
                         std::string& error) override;

    // True while the player's fighter is blocked by the opponent on that side; cleared whenever a
    // fight ends or is left. The fighters read them as Contact's; the running fight keeps them in its state.
    static inline SharedValue<bool>& isPlayerLeftCollision = Contact::playerBlockedLeft;
    static inline SharedValue<bool>& isPlayerRightCollision = Contact::playerBlockedRight;
    // The best combo of the running fight (kept in its state while it lasts).
    static inline SharedValue<float> maxComboNum;

    // The fight as data: its clock, its random generator, the fighters' and controllers' values and the
    // fight's own counters live here; captureState copies the rest in from the nodes.
    FightState fightState;

    eng::Widget* rootWidget = nullptr;
    // The computer's fighter; nullptr in versus.
    HeroAI* aiHero = nullptr;
    Hero* playerHero = nullptr;
    // The second fighter: the computer's (aiHero) or player 2's.
    Hero* opponentHero = nullptr;
    ControllerScene* controller = nullptr;
    // Player 2's controller in versus (hidden, fed by player 2's events); nullptr otherwise.
    ControllerScene* controller2 = nullptr;
    // Player 2's blocking flags and combo in versus (the counters below are the state's).
    bool& isPlayer2LeftCollision = fightState.isPlayer2LeftCollision;
    bool& isPlayer2RightCollision = fightState.isPlayer2RightCollision;
    int32_t& comboCount2 = fightState.comboCount2;
    eng::LoadingBar* playerHpBar = nullptr;
    eng::LoadingBar* aiHpBar = nullptr;
    eng::LoadingBar* playerMpBar = nullptr;
    eng::LoadingBar* aiMpBar = nullptr;
    eng::ImageView* playerMpFull1 = nullptr;
    eng::ImageView* playerMpFull2 = nullptr;
    eng::ImageView* aiMpFull1 = nullptr;
    eng::ImageView* aiMpFull2 = nullptr;
    eng::Button* pauseButton = nullptr;
    // Frames since a fighter's health fell to 0.
    int32_t& endFrameCount = fightState.endFrameCount;
    // The player's landed attacks since the player was last struck.
    int32_t& comboCount = fightState.comboCount;
    // The value last written to the combo label.
    int32_t& shownComboCount = fightState.shownComboCount;
    eng::ImageView* comboPicture = nullptr;
    eng::DigitLabel* comboNumLabel = nullptr;
    eng::Sprite* readySprite = nullptr;
    eng::Sprite* fightSprite = nullptr;
    // The stage picture the controller scrolls.
    eng::Sprite* stage = nullptr;
    // Sparks, flashes, the shake, health trails, "K.O." and shadows, from the blows resolved below.
    FightEffects* effects = nullptr;
    // The result layer has been added: the intro's end no longer unfreezes the fight.
    bool& isResultShown = fightState.isResultShown;
    // Copies the skeletons' playback, whether the controllers are paused and the stage's place into
    // fightState (the fighters, the controllers and the fight's counters keep their values there).
    void captureState();
    // The hash of every fight that has ended in this run, in order (the demo's summary prints it).
    static uint64_t finishedFightsHash();

    static constexpr float kStageWidth = stage::kWidth;

protected:
    FightScene() = default;

private:
    // Carries out the fight's rules' requests (game/rules/FightRules.h) on the nodes.
    class RulesCarrier;
    friend class RulesCarrier;
    // A fighter's health is gone.
    bool isDecided() const;
    void showResult(ENDSCENEMOD mode, int score, int combo);
    void readyPassed();
    void fightPassed();
    // {"ev":"hash"} with the state's hash now; `final` also adds it to finishedFightsHash (once).
    void traceHash(bool final);
    // The frame's input events that do not come from touches: player 2's, or a replay's.
    void playInputs();
    // Saves the fight's replay in the data folder (once).
    void saveReplay();
    void finishPlayback();
    void noteNextFrameInput();
    // The runners of the fighters' timers: the computer's walk, then each controller's (nullptr for those
    // not in this fight).
    void timerRunners(SchedulesRunner* runners[FightTimers::kRunners]) const;
    // The fight's two engine schedules: the first runs before the effects' step (player 2's or a replay's
    // events), the second after it (everything else of FightState::timers, in its order).
    void runInputs();
    void runTimers();
    void runTimerRunners();
    // Stops the fight's own timers (not the fighters' steps): nothing of the fight moves on by itself.
    void stopOwnTimers();
    // One frame of the intro's pictures, where the frame steps actions (the fighters thaw there).
    void stepIntro();
    // The fight's step of the action phase: the parts in FightTimers::actions in their order, then the
    // skeletons (an engine stepper of the fight, so the heroes' own runners and skeletons' steppers rest).
    void runActions();
    // Puts `part` (FightTimers::kPlayerMoves, ...) behind the others unless it is there already.
    void beginActionPart(int8_t part);
    // Tells the fight when a fighter's moves begin.
    class ActionsHost final : public Hero::MovesHost {
    public:
        explicit ActionsHost(FightScene* fight) : _fight(fight) {}
        void movesBegan(Hero& hero) override;

    private:
        FightScene* _fight;
    };
    // Places the fighters' timer runners in FightState::timers as the engine places a schedule.
    class RunnerHost final : public SchedulesRunner::Host {
    public:
        explicit RunnerHost(FightScene* fight) : _fight(fight) {}
        void runnerNeeded(SchedulesRunner& runner, bool needed) override;

    private:
        FightScene* _fight;
    };

    bool _versus = false;
    bool _online = false;
    bool _held = false;
    input::Frame _onlineLocal;
    // Online: both words of each fight frame, as the session last gave them (a held fight's frames are
    // not the engine's, so the journal's numbering does not serve the replay).
    std::vector<replay::Frame> _onlineFrames;
    bool _player2LiftedWhilePaused = false;
    bool _playback = false;
    bool _replaySaved = false;
    bool _playbackEnded = false;
    replay::Journal _journal;
    replay::Header _header;
    std::vector<uint64_t> _hashes;
    uint64_t _finalHash = 0;
    // A played-back fight: the recorded hashes, frames and final hash to compare with.
    replay::Replay _recorded;
    int64_t _firstDifference = 0;
    std::vector<replay::Edit> _edits;
    size_t _nextEdit = 0;
    uint64_t _nextFrameInputHash = 0;
    int64_t _nextFrameInputFrame = -1;
    RunnerHost _runnerHost{this};
    ActionsHost _actionsHost{this};

    bool _finalHashTraced = false;
    static uint64_t _finishedFightsHash;
};
