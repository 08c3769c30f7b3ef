// The game's application object: drawing context, launch (view, design size, first screen) and lifecycle.
#pragma once

#include "engine/app/Application.h"

// Exactly one per process; made by the start entry and kept until the process ends.
class FightGameApp : private eng::Application {
public:
    FightGameApp();
    ~FightGameApp() override;

    using eng::Application::exitCode;
    using eng::Application::isInBackground;
    using eng::Application::isQuitRequested;
    using eng::Application::launch;
    using eng::Application::platform;
    using eng::Application::quit;
    using eng::Application::run;
    using eng::Application::setPlatform;
    using eng::Application::setStepHook;
    using eng::Application::stepFrame;
    using eng::Application::tick;
    using eng::Application::waitForNextFrame;
    using eng::Application::waitForNextStep;

    // Ends the scenes and the platform, saves pending settings and releases the audio device. Idempotent.
    void finish();

private:
    bool onLaunchFinished() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
    void initContextAttributes() override;
    void onDisplayLost() override;

    bool _finished = false;
};
