// DemoPilot: a small plan of timed steps (a held direction and a held button each) made from the
// computer's decision rules and played through DesktopInput's code-held direction and presses.
// Limits: normal mode only; lunges and jumps are approximated by holding a direction (6 points a frame
// while the hero is not walking).
#include "game/app/DemoPilot.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/scene/Scene.h"
#include "game/assets/AssetCatalog.h"
#include "game/core/Flow.h"
#include "game/core/Global.h"
#include "game/fight/ControllerScene.h"
#include "game/fight/FightScene.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HeroAI.h"
#include "game/fighters/HerosAnim.h"
#include "game/rules/Brain.h"
#include "game/screens/Vs.h"

namespace {

using eng::PadDirection;

constexpr int kPlayableHeroes = game::kPlayableHeroCount;
// A step of a held direction while the hero attacks or jumps moves it this far.
constexpr float kSlideStep = 6;

FightScene* findFight(eng::Node* node) {
    if (auto* fight = dynamic_cast<FightScene*>(node)) return fight;
    for (eng::Node* child : node->getChildren())
        if (FightScene* fight = findFight(child)) return fight;
    return nullptr;
}

bool holds(eng::Node* node, bool (*test)(eng::Node*)) {
    if (test(node)) return true;
    for (eng::Node* child : node->getChildren())
        if (holds(child, test)) return true;
    return false;
}

}  // namespace

DemoPilot::DemoPilot(eng::DesktopInput& input, uint32_t seed) : _input(input), _random(seed) {}

DemoPilot::~DemoPilot() {
    letGo();
}

int DemoPilot::draw(int modulo) {
    return int(_random() % uint32_t(modulo));
}

float DemoPilot::skeletonWidth(const Hero& hero) {
    return hero.herosAnim ? hero.herosAnim->getBoundingBox().size.width : hero.getContentSize().width;
}

float DemoPilot::centre(const Hero& hero) {
    const float half = skeletonWidth(hero) / 2;
    return hero.getPositionX() + (hero.isFacingRight ? half : -half);
}

std::string DemoPilot::summaryLine(int64_t frames) const {
    char hash[17];
    formatHash(FightScene::finishedFightsHash(), hash);
    char line[192];
    std::snprintf(line, sizeof line,
                  "demo: fights %d, player wins %d, computer wins %d, unfinished %d, frames %lld, hash %s",
                  _summary.fights, _summary.playerWins, _summary.computerWins, _summary.unfinished,
                  static_cast<long long>(frames), hash);
    return line;
}

void DemoPilot::letGo() {
    _input.setCodeDirection(PadDirection::None);
    if (!_pressed.empty()) _input.pressTarget(_pressed, false);
    _pressed.clear();
}

void DemoPilot::startNextFight() {
    if (_fightRequested) return;
    _fightRequested = true;
    Global* global = Global::init();
    global->isChallengeMode = false;
    for (int32_t& slot : global->challengeTeam) slot = -1;
    global->playerRemainingHp = global->playerRemainingMp = -1.0f;
    global->aiRemainingHp = global->aiRemainingMp = -1.0f;
    // One of the heroes the player could pick now (the locked ones wait for the challenge levels).
    std::vector<int> open;
    for (int id = 0; id < kPlayableHeroes; ++id)
        if (!global->isHeroLock(id)) open.push_back(id);
    global->playerHeroId = open.empty() ? 0 : open[size_t(draw(int(open.size())))];
    // The versus screen draws the opponent and leads to the fight, as after training.
    flow::go(Screen::Result, Screen::Versus);
}

void DemoPilot::step() {
    eng::Director& director = eng::Director::instance();
    eng::Scene* scene = director.runningScene();
    if (!scene || director.pendingScene() || dynamic_cast<eng::TransitionScene*>(scene)) {
        letGo();
        return;
    }
    FightScene* fight = findFight(scene);
    if (!fight) {
        _plan.clear();
        letGo();
        _resultCounted = false;
        _waitCalls = 0;  // every fight opens with the pause
        _fightFrames = 0;
        // The versus screen is on its way to the fight; anything else (the main menu at start, a
        // screen the player opened) gives way to the next fight.
        if (holds(scene, [](eng::Node* n) { return dynamic_cast<Vs*>(n) != nullptr; })) return;
        _fightRequested = false;
        startNextFight();
        return;
    }
    _fightRequested = false;
    if (fight->isResultShown) {
        _plan.clear();
        letGo();
        if (!_resultCounted) {
            _resultCounted = true;
            _resultFrames = 0;
            ++_summary.fights;
            // The fight checks the computer's health first.
            if (fight->aiHero && fight->aiHero->hp <= 0)
                ++_summary.playerWins;
            else
                ++_summary.computerWins;
        }
        if (++_resultFrames >= kResultFrames) startNextFight();
        return;
    }
    _resultCounted = false;
    playFight(*fight);
}

void DemoPilot::playFight(FightScene& fight) {
    if (!fight.playerHero || !fight.aiHero || !fight.controller) return;
    if (fight.controller->isPaused()) {
        // The intro (or a pause the player opened): nothing can be touched, start afresh afterwards.
        _plan.clear();
        letGo();
        return;
    }
    if (++_fightFrames > kFightLimitFrames) {
        // No result in time (two fighters that keep missing each other): leave as the back key does;
        // the main menu then gives way to the next fight.
        _plan.clear();
        letGo();
        ++_summary.fights;
        ++_summary.unfinished;
        _fightFrames = 0;
        FightScene::leaveForMainMenu();
        return;
    }
    Hero& self = *fight.playerHero;
    Hero& opponent = *fight.aiHero;
    if (_plan.empty()) decide(self, opponent);
    runPlan(self, opponent);
}

void DemoPilot::decide(Hero& self, Hero& opponent) {
    // The computer decides only while it stands. The pilot also after its own walk (a walk lasts as long
    // as its animation plays) and after its guard's 60 frames: a guarding player keeps guarding until
    // another request replaces it, so the next decision is what ends the guard.
    const HEROSTATE state = self.getState();
    if (state != READY && state != WALK && state != DEFEND) return;
    if (_waitCalls < brain::kOpeningPause) {
        ++_waitCalls;
        return;
    }
    const brain::Sight sight = brain::look(centre(self), centre(opponent));
    const PadDirection toward = sight.opponentToTheRight ? PadDirection::Right : PadDirection::Left;
    const PadDirection awayUp = sight.opponentToTheRight ? PadDirection::LeftUp : PadDirection::RightUp;
    if (brain::wantsToWalk(sight.distance, skeletonWidth(self))) {
        _plan.push_back(Step{toward, "", brain::kWalkFrames, true});
        return;
    }
    const brain::Attack attack =
        brain::chooseAttack(sight.distance, skeletonWidth(opponent), draw(brain::kAttackDraw), true);
    // The computer's special test follows its attack choice in the same frame and wins over it.
    if (!self.isAtkDone &&
        brain::wantsSpecial(draw(brain::kSpecialDraw), self.isMpBox1Full, self.isMpBox2Full)) {
        planSpecial(toward);
        return;
    }
    planAttack(attack.action, attack.lunge, toward, awayUp);
}

void DemoPilot::planAttack(HEROSTATE action, float lunge, PadDirection toward, PadDirection awayUp) {
    const int lungeFrames = int(std::lround(lunge / kSlideStep));
    switch (action) {
        case LIGHT_ATTACK:
        case HEAVY_ATTACK:
        case KICK:
            // The button goes down first, so the held direction slides the attacking hero instead of
            // walking it.
            _plan.push_back(Step{PadDirection::None,
                                 action == LIGHT_ATTACK   ? "qingji"
                                 : action == HEAVY_ATTACK ? "zhongji"
                                                          : "ti",
                                 2});
            if (lungeFrames > 0) _plan.push_back(Step{toward, "", lungeFrames});
            break;
        case JUMP:
            // Away from the opponent, about 80 points, like the computer's jump.
            _plan.push_back(Step{awayUp, "", 13});
            break;
        case CROUCH:
            // The computer's crouch always ends in the low strike.
            _plan.push_back(Step{PadDirection::Down, "", 12});
            _plan.push_back(Step{PadDirection::Down, "qingji", 2});
            break;
        case DEFEND:
            // The computer guards for its animation and 60 frames more.
            _plan.push_back(Step{PadDirection::None, "fangyu", 2});
            _plan.push_back(Step{PadDirection::None, "", 60});
            break;
        default:
            break;
    }
    _plan.push_back(Step{PadDirection::None, "", 1});
}

void DemoPilot::planSpecial(PadDirection toward) {
    // Two touches on the side zone arm it, the second held walks, the light attack fires it.
    _plan.push_back(Step{toward, "", 1});
    _plan.push_back(Step{PadDirection::None, "", 1});
    _plan.push_back(Step{toward, "", 3});
    _plan.push_back(Step{toward, "qingji", 2});
    _plan.push_back(Step{PadDirection::None, "", 1});
}

void DemoPilot::runPlan(Hero& self, Hero& opponent) {
    if (_plan.empty()) {
        letGo();
        return;
    }
    Step& now = _plan.front();
    if (now.walk) {
        if (!brain::wantsToWalk(brain::look(centre(self), centre(opponent)).distance, skeletonWidth(self)))
            now.frames = 0;
    }
    if (now.frames <= 0) {
        _plan.pop_front();
        runPlan(self, opponent);
        return;
    }
    if (_pressed != now.press) {
        if (!_pressed.empty()) _input.pressTarget(_pressed, false);
        _pressed = now.press;
        if (!_pressed.empty()) _input.pressTarget(_pressed, true);
    }
    _input.setCodeDirection(now.direction);
    --now.frames;
}
