// FightScene: set-up, the carrier of the fight's own rules (game/rules/FightRules.h: the frame's step, the
// hits, the contact flags, the charges, the end and the outcome) on the nodes, the HUD, the intro, pause and
// leaving.
// Limits: main thread only; one fight at a time (the contact flags and the best combo are class-wide,
// kept in the running fight's state).
#include "game/fight/FightScene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/FrameTime.h"
#include "engine/base/Resources.h"
#include "engine/clock/Clock.h"
#include "engine/director/Director.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/KeyListener.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "game/assets/AssetCatalog.h"
#include "game/core/Ambience.h"
#include "game/core/Flow.h"
#include "game/core/Global.h"
#include "game/core/ToolJni.h"
#include "game/core/Trace.h"
#include "game/core/Versus.h"
#include "game/fight/ControllerScene.h"
#include "game/fight/ControlsLayout.h"
#include "game/fight/EndScene.h"
#include "game/fight/FightEffects.h"
#include "game/fight/Pause.h"
#include "game/fight/StoppedOnline.h"
#include "game/fighters/FighterDump.h"
#include "game/fighters/Hero.h"
#include "game/fighters/HeroAI.h"
#include "game/fighters/HerosAnim.h"
#include "game/replay/ReplayStore.h"
#include "game/rules/FightRules.h"
#include "game/rules/Ladder.h"

uint64_t FightScene::_finishedFightsHash = 0;

namespace {

// The replay the next fight plays back, and who hears of its end.
std::optional<replay::Replay> g_nextPlayback;
std::optional<int64_t> g_nextOnlineClock;
FightScene::PlaybackEnd g_playbackEnd = nullptr;

// Raised whenever a change alters what a fight does from the same input (rules, numbers, the order of a
// frame): replays of another version are refused.
constexpr uint64_t kSimulationVersion = 1;

uint64_t fnv1a(uint64_t hash, std::string_view bytes) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// The stage picture is wider than the screen; the controller scrolls it between -1180 and -20.
constexpr float kStageStartX = -620.0f;
constexpr float kPlayerStartX = 50.0f;
constexpr float kAiStartX = 760.0f;
constexpr float kFighterY = -40.0f;
// The floor line the fighters stand on (their feet lie this high above their node's origin).
constexpr float kFloorY = kFighterY + 80.0f;
// The combo label looks at the combo every 0.5 s; the intro freezes the fighters 0.2 s in.
constexpr float kComboSeconds = 0.5f;
constexpr float kFreezeSeconds = 0.2f;
// The intro's pictures: "ready" comes in, holds and leaves; "fight" waits a second, then does the same.
// The fighters thaw in the frame the "fight" picture has left.
constexpr float kPictureMoveSeconds = 0.4f;
constexpr float kFightPictureWaitSeconds = 1.0f;
// The engine keys of the fight's two schedules.
constexpr const char* kInputsKey = "fightInputs";
constexpr const char* kTimersKey = "fightTimers";

}  // namespace

eng::Scene* FightScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (FightScene* layer = FightScene::create()) scene->addChild(layer);
    return scene;
}

FightScene* FightScene::create() {
    auto* layer = new FightScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

FightScene::~FightScene() {
    eng::ActionManager::instance().removeStepper(this);
    // A fighter that outlives the fight steps and keeps its moves itself, and its skeleton steps itself.
    for (Hero* hero : {playerHero, opponentHero}) {
        if (!hero) continue;
        hero->runMovesBy(nullptr);
        hero->keepMovesIn(nullptr);
        if (hero->herosAnim) {
            hero->herosAnim->setHosted(false);
            hero->herosAnim->keepPoseIn(nullptr);
        }
    }
    // And its timers, which run by themselves again.
    SchedulesRunner* runners[FightTimers::kRunners] = {};
    timerRunners(runners);
    for (SchedulesRunner* runner : runners) {
        if (!runner) continue;
        runner->keepIn(nullptr);
        runner->runBy(nullptr);
    }
    // And each controller its values.
    for (ControllerScene* pad : {controller, controller2})
        if (pad) pad->keepStateIn(nullptr);
    // The class-wide best combo and contact flags keep their values by themselves again (unless a later
    // fight has taken them up).
    if (maxComboNum.isKeptAt(&fightState.maxComboNum)) maxComboNum.keepAt(nullptr);
    if (isPlayerLeftCollision.isKeptAt(&fightState.isPlayerLeftCollision))
        isPlayerLeftCollision.keepAt(nullptr);
    if (isPlayerRightCollision.isKeptAt(&fightState.isPlayerRightCollision))
        isPlayerRightCollision.keepAt(nullptr);
    if (Trace::fightProbe() == this) Trace::setFightProbe(nullptr);
}

void FightScene::noteNextFrameInput() {
    const int64_t k = static_cast<int64_t>(eng::Scheduler::instance().currentFrame()) - _journal.firstFrame();
    if (k != fightState.frame + 1 || _nextFrameInputFrame == k) return;
    // The state this frame's input finds: the fight's end when no step follows (a touch let go as the
    // game shuts down comes after the last frame, and a replay ends before it).
    captureState();
    _nextFrameInputHash = hashFightState(fightState);
    _nextFrameInputFrame = k;
}

void FightScene::onExit() {
    if (_held) setHeld(false);
    // A fight left without a result (the back key, the pause overlay's menu) ends here.
    traceHash(true);
    if (Trace::fightProbe() == this) Trace::setFightProbe(nullptr);
    Ambience::leave(this);
    eng::Layer::onExit();
}

int FightScene::currentPlayerHeroId() {
    if (versus::current().active && versus::current().heroes[0] >= 0) return versus::current().heroes[0];
    Global* global = Global::init();
    if (!global->isChallengeMode) return global->playerHeroId;
    for (int32_t id : global->challengeTeam)
        if (id != -1) return id;
    return global->playerHeroId;
}

bool FightScene::init() {
    if (!eng::Layer::init()) return false;
    Global* global = Global::init();

    endFrameCount = 0;
    comboCount = 0;
    shownComboCount = 0;
    // The best combo and the contact flags are the state's while the fight lasts, with their values now.
    maxComboNum.keepAt(&fightState.maxComboNum);
    isPlayerLeftCollision.keepAt(&fightState.isPlayerLeftCollision);
    isPlayerRightCollision.keepAt(&fightState.isPlayerRightCollision);

    if (g_nextPlayback) {
        _recorded = std::move(*g_nextPlayback);
        g_nextPlayback.reset();
        _playback = true;
    }
    if (g_nextOnlineClock && !_playback) {
        _online = true;
        fightState.clock = FightClock{*g_nextOnlineClock, 0};
    }
    g_nextOnlineClock.reset();
    _versus = _playback ? _recorded.header.mode == "versus" || _recorded.header.mode == "online"
                        : versus::current().active || _online;
    _journal = replay::Journal(static_cast<int64_t>(eng::Scheduler::instance().currentFrame()));
    // Player 2's and a replay's events come first in every frame, as touches do; keys pressed before the
    // fight began count for nothing.
    schedule([this](float) { runInputs(); }, kInputsKey);
    fightState.timers.inputs = _versus || _playback;
    if (_versus) versus::take();

    // The fight's clock starts from the engine's (or the replay's); from here on the fight counts its own
    // frames.
    if (_playback)
        fightState.clock =
            FightClock{_recorded.header.clockStart, static_cast<int64_t>(_recorded.header.seed[0])};
    else if (!_online)
        fightState.clock = eng::Clock::isFixed()
                               ? FightClock{eng::Clock::fixedStartSeconds(), eng::Clock::fixedFrames()}
                               : FightClock{eng::Clock::now().seconds, 0};
    _header.clockStart = fightState.clock.startSeconds;
    _header.seed[0] = static_cast<uint64_t>(fightState.clock.frames);
    // The stage: one of four pictures, drawn by the fight's generator seeded with the clock's seconds.
    fightState.random.seed(fightState.clock.seconds());
    const int stageNumber = fightState.random.below(game::kStageCount) + 1;
    _header.stage = stageNumber;
    stage = eng::Sprite::create(game::stagePicturePath(stageNumber));
    // From here on the clock holds the time of the frame the computer decides in next: the computer's step
    // runs before the fight's in every frame, and the fight's step moves the clock on.
    ++fightState.clock.frames;
    stage->setAnchorPoint(eng::Vec2(0, 0));
    stage->setPosition(kStageStartX, 0);
    addChild(stage);
    effects = FightEffects::create();
    addChild(effects->shadowLayer());
    // Everything else of the fight's frame runs after the effects' step: the fighters' steps, the fight's
    // own timers, the fighters' timer runners.
    schedule([this](float) { runTimers(); }, kTimersKey);

    rootWidget = eng::LayoutReader::load(game::kFightLayout);
    // A missing layout is logged by the reader; the fight still runs (placeholder widgets, no HUD).
    if (!rootWidget) rootWidget = eng::Widget::create();
    addChild(rootWidget);
    addChild(effects->trailLayer());

    const int playerId = _playback ? _recorded.header.hero[0] : currentPlayerHeroId();
    // The fighters' values are part of the fight's state.
    playerHero = Hero::myCreate(playerId, &fightState.player);
    playerHero->unscheduleUpdate();  // run among the fight's timers
    addChild(playerHero);
    playerHero->changeState(READY);
    playerHero->setPosition(kPlayerStartX, kFighterY);

    if (_versus) {
        // Player 2 stands where the computer would, facing left like it (mirrored, so the body lies left of
        // the origin).
        Hero* second = Hero::myCreate(getAiId(), &fightState.ai);
        second->unscheduleUpdate();
        second->setTraceName("player2");
        addChild(second);
        second->changeState(READY);
        second->setScaleX(-1.0f);
        second->isFacingRight = false;
        second->setPosition(kAiStartX, kFighterY);
        opponentHero = second;
    } else {
        aiHero = HeroAI::myCreate(getAiId(), &fightState.ai, &fightState.computer);
        aiHero->unscheduleUpdate();
        addChild(aiHero);
        aiHero->changeState(READY);
        aiHero->setPosition(kAiStartX, kFighterY);
        opponentHero = aiHero;
    }
    addChild(effects);

    controller = ControllerScene::create();
    addChild(controller);
    controller->fightButton->setVisible(false);
    controller->introduce->setVisible(false);
    controller->guideMoveIntroduce->stopAllActions();
    controller->guideMoveIntroduce->setVisible(false);
    controller->guideAtkIntroduce->stopAllActions();
    controller->guideAtkIntroduce->setVisible(false);

    controller->setBg(stage);
    controller->setHero(playerHero);
    // The fighters' moves are part of the fight's state. They step where the frame steps actions, among the
    // fight's other parts there, and so do the fighters' skeletons (FightTimers::actions).
    playerHero->keepMovesIn(&fightState.player.moves);
    opponentHero->keepMovesIn(&fightState.ai.moves);
    for (Hero* hero : {playerHero, opponentHero}) {
        hero->runMovesBy(&_actionsHost);
        hero->herosAnim->setHosted(true);
    }
    // The skeletons play their playback in the fighters' state.
    playerHero->herosAnim->keepPoseIn(&fightState.player);
    opponentHero->herosAnim->keepPoseIn(&fightState.ai);
    eng::ActionManager::instance().addStepper(this, [this](float) { runActions(); });
    // So are the timers that steer them: the computer's walk, each controller's zone and slide step.
    controller->timers().keepIn(&fightState.player.schedules);
    if (aiHero) aiHero->walks().keepIn(&fightState.ai.schedules);
    // And the controllers' values.
    controller->keepStateIn(&fightState.controller);
    // Their runners run among the fight's timers, in the order they start.
    controller->timers().runBy(&_runnerHost);
    if (aiHero) aiHero->walks().runBy(&_runnerHost);
    if (aiHero) {
        aiHero->addPlayerHero(playerHero);
        aiHero->fightState = &fightState;
    }
    if (_versus) {
        // Hidden and touch-free: player 2 steers by its events alone. Only player 1's walk scrolls the stage.
        controller2 = ControllerScene::create();
        controller2->setVisible(false);
        controller2->setPlayback(&_journal, 1);
        controller2->setHero(opponentHero);
        controller2->timers().keepIn(&fightState.ai.schedules);
        controller2->keepStateIn(&fightState.controller2);
        controller2->timers().runBy(&_runnerHost);
        controller2->setBlockFlags(&isPlayer2LeftCollision, &isPlayer2RightCollision);
        addChild(controller2);
        for (eng::Widget* picture : {controller2->guideMoveIntroduce, controller2->guideAtkIntroduce}) {
            picture->stopAllActions();
            picture->setVisible(false);
        }
    }
    if (_playback) {
        std::vector<uint64_t> words[2];
        for (const replay::Frame& f : _recorded.frames) {
            words[0].push_back(f.p1);
            words[1].push_back(f.p2);
        }
        // Word k of the recording is this fight's frame k.
        _journal = replay::Journal(_journal.firstFrame());
        _journal.setWords(0, std::move(words[0]));
        _journal.setWords(1, std::move(words[1]));
        controller->setPlayback(&_journal, 0);
    } else if (_online) {
        // Both fighters follow the session's words; the visible controller only gathers the local player's.
        controller->setPlayback(&_journal, 0);
        controller->setCapture(&_onlineLocal);
    } else {
        controller->setJournal(&_journal, 0);
        controller->setBeforeEvent([this] { noteNextFrameInput(); });
    }

    addTouXiang();
    getMyUIComponent();
    setRemaining();
    _header.mode = _online ? "online" : _versus ? "versus" : global->isChallengeMode ? "challenge" : "normal";
    _header.hero[0] = playerHero->getId();
    _header.hero[1] = opponentHero->getId();
    _header.health[0] = playerHero->hp;
    _header.health[1] = opponentHero->hp;
    _header.energy[0] = playerHero->mp;
    _header.energy[1] = opponentHero->mp;
    _header.buildHash = buildHash();
    _header.assetHash = assetHash();
    effects->setFighters(playerHero, opponentHero);
    effects->setHealthBars(playerHpBar, aiHpBar);
    effects->setFloor(kFighterY, kFloorY);
    effects->setFrozenCheck([this] { return playerHero->isPaused(); });
    effects->setReduceMotion(ControlsLayout::current().reduceMotion);

    // The music switch, not the sound switch, governs the opening sound.
    if (global->isBgMusicEnable) eng::Audio::instance().playEffect(game::kSoundGong);

    FightTimers& timers = fightState.timers;
    timers.playerStep = timers.opponentStep = true;
    timers.fightStep = timers.overlap = true;
    timers.comboCountdown = eng::framesForInterval(kComboSeconds);

    eng::KeyListener* keys = eng::KeyListener::create();
    keys->onReleased = [this](eng::KeyCode key) { onKeyReleased(key); };
    eng::InputDispatcher::instance().addKeyListener(keys, this);

    timers.freezeCountdown = eng::framesForInterval(kFreezeSeconds);

    ToolJni::init()->sendMessage("Enter FightScene", 4);
    Trace::setFightProbe(this);
    Trace::screen("FightScene");
    Ambience::enter(this, game::stageAmbiencePath(stageNumber));
    return true;
}

int FightScene::getAiId() {
    if (_playback) return _recorded.header.hero[1];
    if (_versus) return versus::current().heroes[1];
    Global* global = Global::init();
    if (!global->isChallengeMode) return global->aiHeroId;
    const int level = global->challengeLevel;
    const int count = ladder::opponentCount(level);
    for (int slot = 0; slot < count; ++slot)
        if (global->challengeOpponents[slot] != -1) return global->challengeOpponents[slot];
    return 0;
}

void FightScene::getMyUIComponent() {
    playerHpBar = rootWidget->find<eng::LoadingBar>("playerHp");
    playerHpBar->setPercent(playerHero->hp / playerHero->maxHp * 100);
    aiHpBar = rootWidget->find<eng::LoadingBar>("AIHp");
    aiHpBar->setPercent(opponentHero->hp / opponentHero->maxHp * 100);
    playerMpBar = rootWidget->find<eng::LoadingBar>("playerMp");
    playerMpBar->setPercent(playerHero->mp / playerHero->maxMp * 100);
    aiMpBar = rootWidget->find<eng::LoadingBar>("AIMp");
    aiMpBar->setPercent(opponentHero->mp / opponentHero->maxMp * 100);

    playerMpFull1 = rootWidget->find<eng::ImageView>("playerMpFull1");
    playerMpFull2 = rootWidget->find<eng::ImageView>("playerMpFull2");
    aiMpFull1 = rootWidget->find<eng::ImageView>("AIMpFull1");
    aiMpFull2 = rootWidget->find<eng::ImageView>("AIMpFull2");
    for (eng::ImageView* charge : {playerMpFull1, playerMpFull2, aiMpFull1, aiMpFull2})
        charge->setVisible(false);

    pauseButton = rootWidget->find<eng::Button>("pause");
    pauseButton->addTouchHandler(
        [this](eng::Widget* sender, eng::TouchEventType type) { PauseGame(sender, type); });
    // Usable once the intro has passed.
    pauseButton->setEnabled(false);

    comboPicture = rootWidget->find<eng::ImageView>("comboPicture");
    comboNumLabel = rootWidget->find<eng::DigitLabel>("comboNum");
    comboNumLabel->setVisible(false);
}

void FightScene::addTouXiang() {
    // Picture numbers 1..6 look right, 7..13 look left: each side is mirrored to face the middle.
    const int playerId = currentPlayerHeroId();
    auto* playerPortrait = rootWidget->find<eng::ImageView>("touxiang1");
    playerPortrait->loadTexture(game::heroPortraitPath(playerId));
    if (playerId + 1 > 6) playerPortrait->setFlippedX(true);

    const int aiId = getAiId();
    auto* aiPortrait = rootWidget->find<eng::ImageView>("touxiang2");
    aiPortrait->loadTexture(game::heroPortraitPath(aiId));
    if (aiId + 1 <= 6) aiPortrait->setFlippedX(true);

    // The names beside the portraits, under the bars: the player's after its portrait, the computer's
    // before its own.
    auto label = [this](eng::Widget* portrait, int id, bool before) {
        eng::Sprite* name = eng::Sprite::create(game::heroNameLabelPath(id));
        if (!name || !portrait->getParent()) return;
        const eng::Rect box = portrait->getBoundingBox();
        const eng::Vec2 at(before ? box.getMinX() - 6 : box.getMaxX() + 6, box.getMinY() + 4);
        name->setAnchorPoint(eng::Vec2(before ? 1.0f : 0.0f, 0.5f));
        name->setPosition(rootWidget->convertToNodeSpace(portrait->getParent()->convertToWorldSpace(at)));
        name->setName(before ? "aiName" : "playerName");
        rootWidget->addChild(name);
    };
    label(playerPortrait, playerId, false);
    label(aiPortrait, aiId, true);
}

void FightScene::setRemaining() {
    if (_playback) {
        // The replay's values are the ones the fight started with, carried or not.
        playerHero->hp = _recorded.header.health[0];
        playerHero->mp = _recorded.header.energy[0];
        opponentHero->hp = _recorded.header.health[1];
        opponentHero->mp = _recorded.header.energy[1];
        return;
    }
    Global* global = Global::init();
    if (!global->isChallengeMode || _versus) return;
    if (global->playerRemainingHp != -1.0f) playerHero->hp = global->playerRemainingHp;
    if (global->playerRemainingMp != -1.0f) playerHero->mp = global->playerRemainingMp;
    if (global->aiRemainingHp != -1.0f) aiHero->hp = global->aiRemainingHp;
    if (global->aiRemainingMp != -1.0f) aiHero->mp = global->aiRemainingMp;
}

// ---- the frame step and hit resolution ----

// Carries out the fight's rules' requests on the nodes, and keeps the rules' view of the bodies true after
// each one (a state change starts an animation).
class FightScene::RulesCarrier final : public fightrules::RequestSink {
public:
    explicit RulesCarrier(FightScene* fight) : _fight(fight) {}

    // The rules' view of this fight as it stands (`playing` false: whether the animations play is not read).
    fightrules::Fight view(bool playing = true) const {
        FightScene& f = *_fight;
        return {f.fightState,
                {body(f.playerHero, playing), body(f.opponentHero, playing)},
                f.controller->walkStep,
                f._versus,
                {}};
    }

    void carryOut(const fightrules::Request& r, fightrules::Fight& fight) override {
        using R = fightrules::Request;
        FightScene& f = *_fight;
        Hero* hero = r.who == 0 ? f.playerHero : f.opponentHero;
        switch (r.kind) {
            case R::ChangeState:
                hero->changeState(r.state);
                break;
            case R::Turn:
                hero->setScaleX(r.right ? 1.0f : -1.0f);
                hero->isFacingRight = r.right;
                hero->setPositionX(r.x);
                break;
            case R::RunMove:
                hero->runMove(*r.move);
                break;
            case R::GuardSound:
                if (Global::init()->isSoundEnable) eng::Audio::instance().playEffect(game::kSoundGuard);
                break;
            case R::Blow: {
                FightHit hit;
                hit.kind = r.blow;
                hit.point = eng::Vec2(r.x, r.y);
                hit.victimIsPlayer = r.who == 0;
                f.effects->onHit(hit);
                break;
            }
            case R::HitBySpecial:
                hero->getHurtByDaZhao(r.hero);
                break;
            case R::ShowBars:
                f.playerHpBar->setPercent(f.playerHero->hp / f.playerHero->maxHp * 100);
                f.aiHpBar->setPercent(f.opponentHero->hp / f.opponentHero->maxHp * 100);
                f.playerMpBar->setPercent(f.playerHero->mp / f.playerHero->maxMp * 100);
                f.aiMpBar->setPercent(f.opponentHero->mp / f.opponentHero->maxMp * 100);
                break;
            case R::ShowHud:
                f.showHud();
                break;
            case R::ShowCombo: {
                f.showHud();
                f.comboNumLabel->runAction(
                    eng::Sequence::create({eng::ScaleTo::create(0.1f, 1.2f), eng::ScaleTo::create(0.1f, 1.0f),
                                           eng::Delay::create(0.2f)}));
                char text[16];
                std::snprintf(text, sizeof text, "%d", r.count);
                f.comboNumLabel->setText(text);
                break;
            }
            case R::KnockOut:
                f.effects->onKnockOut();
                break;
            case R::PauseController:
                (r.who == 0 ? f.controller : f.controller2)->pause();
                break;
            case R::FreezePose:
                hero->herosAnim->pause();
                break;
            case R::Freeze:
                f.myPauseGame(0);
                break;
            case R::ReadProgress:
                readProgress(fight.progress);
                _progressRead = true;
                break;
            case R::ShowResult:
                // A fight that never read the challenge (versus) leaves it as it is.
                if (_progressRead) writeProgress(fight.progress);
                f.showResult(static_cast<ENDSCENEMOD>(r.result), r.score, r.combo);
                break;
            case R::TraceHash:
                f.traceHash(false);
                break;
        }
        // Only these start or stop an animation.
        if (r.kind == R::ChangeState || r.kind == R::HitBySpecial || r.kind == R::FreezePose ||
            r.kind == R::Freeze) {
            fight.body[0].playing = f.playerHero->herosAnim->isPlaying();
            fight.body[1].playing = f.opponentHero->herosAnim->isPlaying();
        }
    }

private:
    static fightrules::Body body(const Hero* hero, bool playing) {
        return {hero->size.width, hero->size.height, playing && hero->herosAnim->isPlaying()};
    }
    static void readProgress(fightrules::ChallengeProgress& p) {
        const Global* g = Global::init();
        p.active = g->isChallengeMode;
        std::copy(std::begin(g->challengeTeam), std::end(g->challengeTeam), p.team);
        std::copy(std::begin(g->challengeOpponents), std::end(g->challengeOpponents), p.opponents);
        p.level = g->challengeLevel;
        p.playerHp = g->playerRemainingHp;
        p.playerMp = g->playerRemainingMp;
        p.aiHp = g->aiRemainingHp;
        p.aiMp = g->aiRemainingMp;
    }
    static void writeProgress(const fightrules::ChallengeProgress& p) {
        Global* g = Global::init();
        g->isChallengeMode = p.active;
        std::copy(std::begin(p.team), std::end(p.team), g->challengeTeam);
        std::copy(std::begin(p.opponents), std::end(p.opponents), g->challengeOpponents);
        g->challengeLevel = p.level;
        g->playerRemainingHp = p.playerHp;
        g->playerRemainingMp = p.playerMp;
        g->aiRemainingHp = p.aiHp;
        g->aiRemainingMp = p.aiMp;
    }

    FightScene* _fight;
    bool _progressRead = false;
};

void FightScene::update(float) {
    RulesCarrier carrier(this);
    fightrules::Fight fight = carrier.view();
    fightrules::step(fight, carrier);
}

void FightScene::runInputs() {
    if (fightState.timers.inputs) playInputs();
}

void FightScene::runTimers() {
    // As the engine ran them when each was a schedule of its own: a frozen fighter's step does not run, a
    // timer stopped by an earlier call does not run either.
    FightTimers& t = fightState.timers;
    if (t.playerStep && !playerHero->isPaused()) playerHero->update(eng::FRAME_DT);
    if (t.opponentStep && !opponentHero->isPaused()) opponentHero->update(eng::FRAME_DT);
    if (t.fightStep) update(eng::FRAME_DT);
    if (t.overlap) stopOverlap(eng::FRAME_DT);
    if (t.comboCountdown > 0 && --t.comboCountdown == 0) {
        t.comboCountdown = eng::framesForInterval(kComboSeconds);
        DynamicComboNum(eng::FRAME_DT);
    }
    if (t.freezeCountdown > 0 && --t.freezeCountdown == 0) myReadyFight(eng::FRAME_DT);
    runTimerRunners();
}

void FightScene::runTimerRunners() {
    FightTimers& t = fightState.timers;
    if (t.runnerCount == 0) return;
    SchedulesRunner* runners[FightTimers::kRunners] = {};
    timerRunners(runners);
    t.runRunners(static_cast<int64_t>(eng::Scheduler::instance().frameCount()), [&runners](int8_t id) {
        SchedulesRunner* runner = runners[id];
        if (runner && !runner->owner()->isPaused()) runner->step();
    });
}

void FightScene::beginActionPart(int8_t part) {
    // Stepping from the frame after the one it begins in.
    fightState.timers.beginAction(part,
                                  static_cast<int64_t>(eng::ActionManager::instance().currentFrame()) + 1);
}

void FightScene::runActions() {
    FightTimers& t = fightState.timers;
    t.stepActions(static_cast<int64_t>(eng::ActionManager::instance().frameCount()), [this, &t](int8_t part) {
        if (part == FightTimers::kIntro) {
            if (isPaused()) return false;
            stepIntro();
            return t.introFrames < 0;
        }
        Hero* hero = part == FightTimers::kPlayerMoves ? playerHero : opponentHero;
        if (hero->isPaused()) return false;
        hero->stepMoves();
        return hero->moves().count == 0;
    });
    // The skeletons step behind every move of the frame, so an animation a move's end plays counts from here.
    for (Hero* hero : {playerHero, opponentHero})
        if (hero->herosAnim && !hero->herosAnim->isPaused()) hero->herosAnim->advance();
}

void FightScene::ActionsHost::movesBegan(Hero& hero) {
    _fight->beginActionPart(&hero == _fight->playerHero ? FightTimers::kPlayerMoves
                                                        : FightTimers::kOpponentMoves);
}

void FightScene::RunnerHost::runnerNeeded(SchedulesRunner& runner, bool needed) {
    SchedulesRunner* runners[FightTimers::kRunners] = {};
    _fight->timerRunners(runners);
    const auto id = int8_t(std::find(runners, runners + FightTimers::kRunners, &runner) - runners);
    if (id == FightTimers::kRunners) return;
    FightTimers& t = _fight->fightState.timers;
    if (needed)
        // Counting from the frame after the one it starts in.
        t.joinRunner(id, static_cast<int64_t>(eng::Scheduler::instance().currentFrame()) + 1);
    else
        t.leaveRunner(id);
}

void FightScene::stopOwnTimers() {
    FightTimers& t = fightState.timers;
    t.inputs = t.fightStep = t.overlap = false;
    t.comboCountdown = t.freezeCountdown = 0;
}

bool FightScene::isDecided() const {
    return fightrules::isDecided(fightState);
}

void FightScene::captureState() {
    FightState& s = fightState;
    // The fighters' values and the computer's counters are kept in the state already.
    auto fighter = [](const Hero* hero, FighterState& f) {
        f.poseFrames = hero->herosAnim ? hero->herosAnim->framesSincePlay() : 0;
        f.poseWidth = hero->herosAnim ? hero->herosAnim->getBoundingBox().size.width : 0;
    };
    if (playerHero) fighter(playerHero, s.player);
    if (opponentHero) fighter(opponentHero, s.ai);
    // The controllers keep their values in the state; whether they are paused is their nodes' word.
    if (controller) s.controller.paused = controller->isPaused();
    if (controller2) s.controller2.paused = controller2->isPaused();
    s.stageX = stage ? stage->getPositionX() : 0;
    const Hero* heroes[2] = {playerHero, opponentHero};
    for (int i = 0; i < 2; ++i) {
        s.paused.fighter[i] = heroes[i] && heroes[i]->isPaused();
        s.paused.pose[i] = heroes[i] && heroes[i]->herosAnim && heroes[i]->herosAnim->isPaused();
    }
    s.paused.fight = isPaused();
}

void FightScene::traceHash(bool final) {
    if (_finalHashTraced) return;
    captureState();
    const uint64_t hash = hashFightState(fightState);
    char text[17];
    formatHash(hash, text);
    Trace::event("hash", {{"value", text}});
    if (_playback) {
        // The recording's hash of the same moment: hashes[k] after (k + 1) * 60 frames.
        const int64_t k = fightState.frame / replay::kHashInterval - 1;
        const bool atInterval = fightState.frame % replay::kHashInterval == 0 && k >= 0 && !final;
        if (atInterval && static_cast<size_t>(k) < _recorded.hashes.size() && _recorded.hashes[k] != hash &&
            _firstDifference == 0)
            _firstDifference = fightState.frame;
    }
    if (!final) {
        if (fightState.frame % replay::kHashInterval == 0) _hashes.push_back(hash);
        return;
    }
    _finalHashTraced = true;
    _finalHash = _nextFrameInputFrame == fightState.frame + 1 ? _nextFrameInputHash : hash;
    _finishedFightsHash = combineHashes(_finishedFightsHash, hash);
    if (_playback)
        finishPlayback();
    else if (!_online)
        saveReplay();
}

uint64_t FightScene::finishedFightsHash() {
    return _finishedFightsHash;
}

bool FightScene::isDaZhaoHit(Hero* attacker, Hero* victim) {
    return fightrules::specialReaches(attacker->values(), victim->values());
}

bool FightScene::isCrossBorder(Hero* hero) {
    const fightrules::Body body{hero->size.width, hero->size.height, false};
    return fightrules::isCrossBorder(hero->values(), body, controller->walkStep);
}

void FightScene::stopOverlap(float) {
    fightrules::Fight fight = RulesCarrier(this).view(false);
    fightrules::keepContact(fight);
}

// ---- outcome, HUD and score ----

void FightScene::DynamicConduct() {
    RulesCarrier carrier(this);
    fightrules::Fight fight = carrier.view();
    fightrules::conduct(fight, carrier);
}

void FightScene::showResult(ENDSCENEMOD mode, int score, int combo) {
    // Also drops a pending freeze of the intro: its end would unfreeze the fight under the result.
    // The rules marked the result as shown (isResultShown) before they asked for it.
    stopOwnTimers();
    traceHash(true);
    if (EndScene* result = EndScene::myCreate(mode, score, combo)) addChild(result);
}

void FightScene::MpBoxDynamicChange() {
    RulesCarrier carrier(this);
    fightrules::Fight fight = carrier.view();
    fightrules::fillCharges(fight, carrier);
}

void FightScene::DynamicComboNum(float) {
    RulesCarrier carrier(this);
    fightrules::Fight fight = carrier.view();
    fightrules::comboLabel(fight, carrier);
}

void FightScene::showHud() {
    const HudState& hud = fightState.hud;
    eng::ImageView* charges[4] = {playerMpFull1, playerMpFull2, aiMpFull1, aiMpFull2};
    for (int i = 0; i < 4; ++i) charges[i]->setVisible(hud.chargeShown[i]);
    comboNumLabel->setVisible(hud.comboShown);
}

int FightScene::getScore() {
    return fightrules::score(fightState);
}

// ---- intro, pause and leaving ----

void FightScene::myReadyFight(float) {
    const eng::Size visible = eng::Director::instance().visibleSize();
    const float h = visible.height;
    const float w = visible.width;
    myPauseGame(0);

    readySprite = eng::Sprite::create(game::kReadyPicture);
    fightSprite = eng::Sprite::create(game::kFightPicture);
    readySprite->setPosition(900, h / 2);
    fightSprite->setPosition(900, h / 2);
    addChild(readySprite);
    addChild(fightSprite);
    fightSprite->setVisible(false);

    constexpr float move = kPictureMoveSeconds;
    readySprite->runAction(
        eng::Sequence::create({eng::MoveTo::create(move, eng::Vec2(w / 2, h / 2)), eng::Delay::create(move),
                               eng::MoveTo::create(move, eng::Vec2(-100, h / 2))}));
    fightSprite->runAction(eng::Sequence::create(
        {eng::Delay::create(kFightPictureWaitSeconds), eng::MoveTo::create(move, eng::Vec2(w / 2, h / 2)),
         eng::Delay::create(move), eng::MoveTo::create(move, eng::Vec2(-100, h / 2))}));
    // Counted from the same frame on as the pictures' moves, and stepped behind them.
    fightState.timers.introFrames = 0;
    beginActionPart(FightTimers::kIntro);
}

void FightScene::stepIntro() {
    int32_t& frames = fightState.timers.introFrames;
    if (frames < 0) return;
    const int move = eng::framesForInterval(kPictureMoveSeconds);
    ++frames;
    if (frames == 3 * move) readyPassed();
    if (frames == eng::framesForInterval(kFightPictureWaitSeconds) + 3 * move) {
        frames = -1;
        fightPassed();
    }
}

void FightScene::readyPassed() {
    if (readySprite) readySprite->removeFromParent();
    readySprite = nullptr;
    if (fightSprite) fightSprite->setVisible(true);
}

void FightScene::fightPassed() {
    if (fightSprite) fightSprite->removeFromParent();
    fightSprite = nullptr;
    // A fight that ended during the intro stays frozen under its result.
    if (isResultShown) return;
    ResumeGame();
    // Never online: the other side plays on.
    pauseButton->setEnabled(!_online);
}

void FightScene::myPauseGame(float) {
    controller->pause();
    if (controller2) controller2->pause();
    opponentHero->pause();
    playerHero->pause();
}

void FightScene::resumeFromPause() {
    if (!_playback)
        _journal.flag(0, static_cast<int64_t>(eng::Scheduler::instance().currentFrame()),
                      input::Frame::kPauseClosed);
    ResumeGame();
}

void FightScene::ResumeGame() {
    // Player 2's direction let go during the pause ends its pad operation now, as a lifted finger does.
    if (controller2 && _player2LiftedWhilePaused && !_playback && !isDecided()) {
        _journal.flag(1, static_cast<int64_t>(eng::Scheduler::instance().currentFrame()),
                      input::Frame::kPadLost);
        _player2LiftedWhilePaused = false;
    }
    // A decided fight keeps its pad paused (a pause overlay closed while the loser lies down).
    if (!isDecided()) {
        controller->resume();
        if (controller2) controller2->resume();
    }
    opponentHero->resume();
    playerHero->resume();
}

void FightScene::PauseGame(eng::Widget*, eng::TouchEventType type) {
    if (type != eng::TouchEventType::Ended || _playback) return;
    // A pause freezes the fighters for its frames: a replay must freeze them in the same ones.
    _journal.flag(0, static_cast<int64_t>(eng::Scheduler::instance().currentFrame()),
                  input::Frame::kPauseOpened);
    myPauseGame(0);
    if (Pause* overlay = Pause::create()) addChild(overlay);
}

void FightScene::onKeyReleased(eng::KeyCode key) {
    if (key != eng::KeyCode::BACK) return;
    // Leaving "level clear" by the back key keeps the pass, exactly as its "continue" would.
    for (eng::Node* child : getChildren())
        if (auto* result = dynamic_cast<EndScene*>(child)) result->applyPass();
    leaveForMainMenu();
}

void FightScene::leaveForMainMenu() {
    eng::Audio::instance().stopAllEffects();
    isPlayerRightCollision = false;
    isPlayerLeftCollision = false;
    Global* g = Global::init();
    for (int32_t& slot : g->challengeTeam) slot = -1;
    g->isChallengeMode = false;
    g->playerRemainingHp = -1.0f;
    g->playerRemainingMp = -1.0f;
    g->aiRemainingHp = -1.0f;
    g->aiRemainingMp = -1.0f;
    maxComboNum = 0;
    flow::go(Screen::Fight, Screen::MainMenu);
}

void FightScene::applyControlsLayout() {
    controller->applyLayout(ControlsLayout::current());
    effects->setReduceMotion(ControlsLayout::current().reduceMotion);
}

void FightScene::visit(eng::Renderer& renderer, const eng::AffineTransform& parentToWorld,
                       const eng::DrawState& parentState) {
    if (!isVisible()) return;
    auto mul = [](unsigned x, unsigned y) { return uint8_t((x * y + 127) / 255); };
    auto tinted = [&](const eng::DrawState& s, eng::Color3B c) {
        eng::DrawState out = s;
        out.color = eng::Color3B(mul(s.color.r, c.r), mul(s.color.g, c.g), mul(s.color.b, c.b));
        return out;
    };
    const eng::AffineTransform nodeToWorld =
        eng::AffineTransform::concat(getNodeToParentTransform(), parentToWorld);
    const eng::DrawState state =
        tinted(eng::DrawState{mul(parentState.opacity, getOpacity()), parentState.color}, getColor());
    const eng::Vec2 offset = effects->shakeOffset();
    const eng::AffineTransform shaken =
        eng::AffineTransform::concat(nodeToWorld, eng::AffineTransform::translation(offset.x, offset.y));
    for (eng::Node* child : getChildren()) {
        const bool isFighter = child == playerHero || child == opponentHero;
        if (!isFighter && child != stage && child != effects->shadowLayer()) {
            child->visit(renderer, nodeToWorld, state);
            continue;
        }
        const eng::DrawState childState =
            isFighter ? tinted(state, effects->flashTint(child == playerHero)) : state;
        child->visit(renderer, shaken, childState);
    }
}

// ---- the runner's probe ----

void FightScene::addToDump(nlohmann::ordered_json& line) {
    if (playerHero) line["player"] = fighterDump(*playerHero);
    if (aiHero) line["ai"] = fighterDump(*aiHero);
    if (_versus && opponentHero) {
        line["player2"] = fighterDump(*opponentHero);
        line["comboCount2"] = comboCount2;
    }
    line["comboCount"] = comboCount;
    line["maxComboNum"] = fightState.maxComboNum;
}

bool FightScene::setFighterValue(const std::string& who, const std::string& field, float value,
                                 std::string& error) {
    Hero* hero = who == "player"               ? playerHero
                 : who == "ai"                 ? static_cast<Hero*>(aiHero)
                 : who == "player2" && _versus ? opponentHero
                                               : nullptr;
    if (!hero) {
        error = "no fighter called '" + who + "'";
        return false;
    }
    if (field == "hp") {
        hero->hp = value;
    } else if (field == "mp") {
        hero->mp = value;
    } else {
        error = "a fighter has no value '" + field + "'";
        return false;
    }
    // The replay sets it again in the same frame.
    const int64_t k = static_cast<int64_t>(eng::Scheduler::instance().currentFrame()) - _journal.firstFrame();
    if (!_playback && k >= 0 && _edits.size() < replay::kMaxEdits)
        _edits.push_back(replay::Edit{static_cast<uint32_t>(k), hero == playerHero ? 0 : 1, field, value});
    return true;
}

// ---- input events, replays ----

void FightScene::playInputs() {
    const int64_t frame = static_cast<int64_t>(eng::Scheduler::instance().currentFrame());
    // A played-back fight ends with its recording, also one that was left before its result: after its last
    // recorded frame, before anything of the next one (this runs first in a frame), as the recording's own
    // end came.
    if (_playback && fightState.frame + 1 >= static_cast<int64_t>(_recorded.frames.size())) {
        traceHash(true);
        return;
    }
    if (_online) {
        controller->playFrame();
        controller2->playFrame();
        return;
    }
    if (_playback) {
        const int64_t k = frame - _journal.firstFrame();
        for (; _nextEdit < _recorded.edits.size() && _recorded.edits[_nextEdit].frame <= k; ++_nextEdit) {
            const replay::Edit& e = _recorded.edits[_nextEdit];
            Hero* hero = e.side == 0 ? playerHero : opponentHero;
            (e.field == "hp" ? hero->hp : hero->mp) = e.value;
        }
        const uint8_t flags = _journal.at(0, frame).flags;
        if (flags & input::Frame::kPauseOpened) {
            myPauseGame(0);
            if (Pause* overlay = Pause::create()) addChild(overlay);
        }
        if (flags & input::Frame::kPauseClosed) {
            for (eng::Node* child : getChildren())
                if (auto* overlay = dynamic_cast<Pause*>(child)) {
                    overlay->ResumeGame(nullptr, eng::TouchEventType::Ended);
                    break;
                }
        }
        controller->playFrame();
    } else if (_versus) {
        // Player 2's keys, pad or the runner's `p2` lines of this frame; a paused pad takes none, as a
        // paused controller takes no touch.
        const input::Frame events = versus::take();
        for (int i = 0; i < events.count; ++i) {
            if (controller2->isPaused()) {
                if (events.events[i].kind == input::Kind::PadUp) _player2LiftedWhilePaused = true;
                if (events.events[i].kind == input::Kind::PadDown) _player2LiftedWhilePaused = false;
                continue;
            }
            _journal.record(1, frame, events.events[i]);
        }
    }
    if (controller2) controller2->playFrame();
}

void FightScene::playNext(const replay::Replay& replay) {
    g_nextPlayback = replay;
}

void FightScene::setPlaybackEnd(PlaybackEnd callback) {
    g_playbackEnd = callback;
}

replay::Replay FightScene::recording() const {
    replay::Replay r;
    r.header = _header;
    // Word k holds the events before the fight's frame k (word 0: its first frame, before any step).
    const size_t frames = static_cast<size_t>(fightState.frame) + 1;
    r.frames.resize(frames);
    for (size_t k = 0; k < frames; ++k)
        r.frames[k] = _online ? (k < _onlineFrames.size() ? _onlineFrames[k] : replay::Frame{})
                              : replay::Frame{_journal.word(0, k), _journal.word(1, k)};
    r.hashes = _hashes;
    r.hashes.resize(frames / replay::kHashInterval, 0);
    r.finalHash = _finalHash;
    for (const replay::Edit& e : _edits)
        if (e.frame < frames) r.edits.push_back(e);
    return r;
}

void FightScene::saveReplay() {
    if (_replaySaved || _playback) return;
    _replaySaved = true;
    const std::string folder = eng::Settings::instance().folder();
    if (folder.empty()) return;
    std::string path, error;
    if (!replay::ReplayStore(folder).save(recording(), path, error))
        eng::logPrint(eng::LogPriority::Warning, "fight", "the fight's replay was not kept: %s",
                      error.c_str());
}

void FightScene::finishPlayback() {
    if (_playbackEnded) return;
    _playbackEnded = true;
    // Nothing moves after the recording's end.
    myPauseGame(0);
    stopOwnTimers();
    if (g_playbackEnd) g_playbackEnd(*this, _finalHash, fightState.frame, _firstDifference);
}

uint64_t FightScene::buildHash() {
    return fnv1a(0xcbf29ce484222325ull, "fight simulation " + std::to_string(kSimulationVersion));
}

uint64_t FightScene::assetHash() {
    // The fighters' skeletons decide pose widths, lengths and blends, which the rules read.
    static const uint64_t hash = [] {
        uint64_t h = 0xcbf29ce484222325ull;
        for (int id = 0; id < game::kHeroCount; ++id) {
            const std::string path = HerosAnim::animationFile(id);
            h = fnv1a(h, path);
            if (const auto bytes = eng::Resources::instance().read(path)) h = fnv1a(h, *bytes);
        }
        return h;
    }();
    return hash;
}

// ---- saving and restoring the whole fight ----

namespace {

// Pauses or resumes the node itself (its schedules and actions), never what a class adds to that.
void setNodePaused(eng::Node* node, bool paused) {
    if (!node || node->isPaused() == paused) return;
    if (paused)
        node->eng::Node::pause();
    else
        node->eng::Node::resume();
}

}  // namespace

void FightScene::timerRunners(SchedulesRunner* runners[FightTimers::kRunners]) const {
    runners[0] = aiHero ? &aiHero->walks() : nullptr;
    runners[1] = controller ? &controller->timers() : nullptr;
    runners[2] = controller2 ? &controller2->timers() : nullptr;
}

bool FightScene::save(FightSnapshot& out) const {
    // The intro's pictures are not part of it: its frames are not saved.
    const FightTimers& timers = fightState.timers;
    if (readySprite || fightSprite || timers.freezeCountdown > 0 || timers.introFrames >= 0 ||
        isResultShown || !playerHero || !opponentHero || !controller)
        return false;
    // The fighters' values, moves and the computer's counters go with the state; their nodes' pause does not.
    const Hero* heroes[2] = {playerHero, opponentHero};
    for (int i = 0; i < 2; ++i) {
        out.fighters[i].paused = heroes[i]->isPaused();
        out.fighters[i].posePaused = heroes[i]->herosAnim->isPaused();
    }
    out.state = fightState;
    // The controllers' values came with the state; whether they are paused is their nodes' word.
    out.state.controller.paused = controller->isPaused();
    out.state.controller2.paused = controller2 && controller2->isPaused();
    for (int i = 0; i < 2; ++i) {
        out.state.paused.fighter[i] = out.fighters[i].paused;
        out.state.paused.pose[i] = out.fighters[i].posePaused;
    }
    out.state.paused.fight = isPaused();
    out.stageX = stage->getPositionX();
    out.finalHashTraced = _finalHashTraced;
    out.hashes = _hashes.size();
    out.schedulerFrame = eng::Scheduler::instance().currentFrame();
    out.actionFrame = eng::ActionManager::instance().currentFrame();
    return true;
}

void FightScene::restore(const FightSnapshot& s) {
    eng::Scheduler& scheduler = eng::Scheduler::instance();
    eng::ActionManager& actions = eng::ActionManager::instance();
    const int64_t scheduleShift =
        static_cast<int64_t>(scheduler.currentFrame()) - static_cast<int64_t>(s.schedulerFrame);
    const int64_t actionShift =
        static_cast<int64_t>(actions.currentFrame()) - static_cast<int64_t>(s.actionFrame);
    Hero* heroes[2] = {playerHero, opponentHero};
    ControllerScene* pads[2] = {controller, controller2};
    for (int i = 0; i < 2; ++i) {
        setNodePaused(heroes[i], s.fighters[i].paused);
        setNodePaused(heroes[i]->herosAnim, s.fighters[i].posePaused);
        setNodePaused(pads[i], (i == 0 ? s.state.controller : s.state.controller2).paused);
    }
    // The fighters' moves come back with the state, and so does the order the action phase steps them in;
    // their frames move on.
    fightState = s.state;
    for (FighterMoves* moves : {&fightState.player.moves, &fightState.ai.moves})
        for (int32_t i = 0; i < moves->count; ++i) moves->moves[i].firstFrame += actionShift;
    // The fight's own timers and the fighters' come back with the state, their frames moved on.
    SchedulesRunner* runners[FightTimers::kRunners] = {};
    timerRunners(runners);
    for (SchedulesRunner* runner : runners)
        if (runner) runner->shiftFrames(scheduleShift);
    FightTimers& timers = fightState.timers;
    for (int32_t i = 0; i < timers.runnerCount; ++i) timers.runnerFirstFrame[i] += scheduleShift;
    for (int32_t i = 0; i < timers.actionCount; ++i) timers.actionFirstFrame[i] += actionShift;

    for (int i = 0; i < 2; ++i) {
        Hero* hero = heroes[i];
        // Its values came back with the state; the node takes its place and mirror from them.
        hero->followValues();
        // The playback came back with the state, where the skeleton plays it; its frames move on as the
        // moves' do.
        hero->herosAnim->poseRestored(actionShift);
    }
    // A result shown in frames now undone goes with them.
    std::vector<eng::Node*> results;
    for (eng::Node* child : getChildren())
        if (dynamic_cast<EndScene*>(child)) results.push_back(child);
    for (eng::Node* result : results) result->removeFromParent();
    // The fight's counters and contact flags came back with the state (a save is never taken with the
    // result shown).
    stage->setPositionX(s.stageX);
    showHud();
    _finalHashTraced = s.finalHashTraced;
    if (_hashes.size() > s.hashes) _hashes.resize(s.hashes);
    // Input words are kept by engine frame: the same fight frame now comes that many frames later.
    _journal.shiftFrames(scheduleShift);
    _nextFrameInputFrame = -1;
}

void FightScene::stepFrames(int frames, bool quiet) {
    const bool audioMuted = eng::Audio::instance().effectsMuted();
    if (quiet) {
        eng::Audio::instance().setEffectsMuted(true);
        Trace::setMuted(true);
    }
    // A held fight moves alone here; the rest of the screen moves with the frames.
    eng::Scheduler::instance().setSolo(_held);
    eng::ActionManager::instance().setSolo(_held);
    for (int i = 0; i < frames; ++i) {
        eng::Scheduler::instance().update(eng::FRAME_DT);
        eng::ActionManager::instance().update(eng::FRAME_DT);
    }
    eng::Scheduler::instance().setSolo(false);
    eng::ActionManager::instance().setSolo(false);
    if (quiet) {
        Trace::setMuted(false);
        eng::Audio::instance().setEffectsMuted(audioMuted);
    }
}

void FightScene::playOnlineNext(int64_t clockStart) {
    g_nextOnlineClock = clockStart;
}

input::Frame FightScene::takeLocalInput() {
    const input::Frame taken = _onlineLocal;
    _onlineLocal = input::Frame{};
    return taken;
}

void FightScene::setOnlineWords(uint32_t player1, uint32_t player2) {
    const int64_t frame = static_cast<int64_t>(eng::Scheduler::instance().currentFrame());
    const replay::Frame words{input::Frame::unpack32(player1).pack(), input::Frame::unpack32(player2).pack()};
    _journal.setWord(0, frame, words.p1);
    _journal.setWord(1, frame, words.p2);
    const size_t k = static_cast<size_t>(fightState.frame) + 1;
    if (_onlineFrames.size() <= k) _onlineFrames.resize(k + 1);
    _onlineFrames[k] = words;
}

void FightScene::setHeld(bool held) {
    _held = held;
    // The fight's two schedules and its step of the action phase run everything of its frame.
    eng::Scheduler::instance().setHeld(this, held);
    eng::ActionManager::instance().setHeld(this, held);
    for (eng::Node* pad : {static_cast<eng::Node*>(controller), static_cast<eng::Node*>(controller2)})
        if (pad) eng::ActionManager::instance().setHeld(pad, held);
}

void FightScene::showOnlineStop(bool desync) {
    if (!_online) return;
    // As under a result: nothing of the fight moves any more, and there is no pause.
    stopOwnTimers();
    myPauseGame(0);
    isResultShown = true;
    if (pauseButton) pauseButton->setEnabled(false);
    if (StoppedOnline* stop =
            StoppedOnline::create(desync ? StoppedOnline::Why::Desync : StoppedOnline::Why::OpponentLeft))
        addChild(stop);
}

void FightScene::endOnline() {
    if (!_online) return;
    if (!_finalHashTraced) traceHash(true);
    saveReplay();
}
