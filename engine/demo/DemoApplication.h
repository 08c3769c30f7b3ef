// The demo's application object: opens the view and runs the first demo screen.
#pragma once

#include "engine/app/Application.h"

namespace demo {

class DemoApplication : public eng::Application {
public:
    explicit DemoApplication(bool stats) : _stats(stats) {}
    void initContextAttributes() override;
    bool onLaunchFinished() override;
    void onEnterBackground() override;
    void onEnterForeground() override;

private:
    bool _stats;
};

}  // namespace demo
