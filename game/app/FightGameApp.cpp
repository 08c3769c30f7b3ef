// FightGameApp: the start-up steps and the background / foreground handling of the game.
#include "game/app/FightGameApp.h"

#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/settings/Settings.h"
#include "game/core/Ambience.h"
#include "game/flow/GameFlow.h"

FightGameApp::FightGameApp() = default;

FightGameApp::~FightGameApp() {
    finish();
}

void FightGameApp::finish() {
    if (_finished) return;
    _finished = true;
    eng::Application::shutdown();
    eng::Settings::instance().flush();
    eng::Audio::instance().shutdown();
}

void FightGameApp::onDisplayLost() {
    // As finish() does after the settings: the audio device is let go.
    eng::Audio::instance().shutdown();
}

void FightGameApp::initContextAttributes() {
    eng::View::setContextAttributes(eng::ContextAttributes{8, 8, 8, 8, 24, 8});
}

bool FightGameApp::onLaunchFinished() {
    eng::Director& director = eng::Director::instance();
    if (!director.view()) {
        eng::View* view = eng::View::create("My Game");
        if (!view) return false;
        director.setView(view);
    }
    // Stretched on both axes to fill the screen: no letterbox, the whole design area stays visible.
    director.view()->setDesignResolution(800, 480, eng::FitPolicy::ExactFit);
    director.setStatsOverlay(false);
    director.setFrameInterval(1.0 / 60);
    gameflow::install();
    director.runScene(gameflow::firstScene());
    return true;
}

void FightGameApp::onEnterBackground() {
    eng::Director::instance().stopFrameLoop();
    eng::Audio::instance().pauseMusic();
    Ambience::enterBackground();
}

void FightGameApp::onEnterForeground() {
    // The music switch is not consulted here: whatever was paused plays again.
    eng::Director::instance().startFrameLoop();
    eng::Audio::instance().resumeMusic();
    Ambience::enterForeground();
}
