// One reset of every singleton that the engine and the game keep, for the test worlds: the running scene
// and its timers and actions, the picture and skeleton caches, the audio backend's call list, the clock, the
// saved progress in memory, the versus picks, the trace, the fight's class-wide values and the screen flow.
#pragma once

#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/clock/Clock.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/settings/Settings.h"
#include "engine/skeleton/SkeletonCache.h"
#include "game/core/Global.h"
#include "game/core/Trace.h"
#include "game/core/Versus.h"
#include "game/fight/FightScene.h"
#include "game/fighters/Contact.h"
#include "game/flow/GameFlow.h"

namespace testsupport {

// Global's fields as a first start leaves them, with music and sound on.
inline void resetGlobal(Global* g) {
    const Global defaults;
    g->isFirstTime = defaults.isFirstTime;
    g->isBgMusicEnable = true;
    g->isSoundEnable = true;
    g->playerHeroId = defaults.playerHeroId;
    g->aiHeroId = defaults.aiHeroId;
    for (int32_t& slot : g->challengeTeam) slot = -1;
    for (int32_t& slot : g->challengeOpponents) slot = -1;
    g->isChallengeMode = false;
    g->challengeLevel = 1;
    g->playerRemainingHp = g->playerRemainingMp = g->aiRemainingHp = g->aiRemainingMp = -1.0f;
    g->heroLock2 = g->heroLock4 = g->heroLock9 = g->heroLock10 = g->heroLock11 = g->heroLock12 = true;
}

// Everything back to a fresh start; the saved progress goes to `dataFolder` (Global reads it from there).
inline void resetSingletons(const std::string& dataFolder) {
    eng::Director::instance().end();
    eng::AutoreleasePool::instance().drain();
    eng::SkeletonCache::instance().clear();
    eng::TextureCache::instance().clear();
    eng::Audio::useHeadless().clearCalls();
    eng::Clock::setReal();
    eng::Settings::instance().setFolder(dataFolder);
    Trace::close();
    Trace::setFrame(0);
    resetGlobal(Global::init());
    versus::reset();
    Contact::playerBlockedLeft = Contact::playerBlockedRight = false;
    FightScene::maxComboNum = 0;
    gameflow::install();
}

}  // namespace testsupport
