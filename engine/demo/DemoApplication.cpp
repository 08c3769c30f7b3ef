// DemoApplication: the same start-up steps a game takes.
#include "DemoApplication.h"

#include "DemoLayer.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/log/Log.h"

namespace demo {

// Configures the context attributes, then opens the view, hands it to the director and starts the
// first demo scene, passing on the statistics choice given at construction. Going to the
// background stops the director's frame loop and returning starts it again.
void DemoApplication::initContextAttributes() {
    eng::View::setContextAttributes(eng::ContextAttributes{8, 8, 8, 8, 24, 8});
}

bool DemoApplication::onLaunchFinished() {
    eng::Director& director = eng::Director::instance();
    eng::View* view = eng::View::create("Engine demo");
    // Without a view the launch fails before the director has been touched.
    if (!view) return false;
    director.setView(view);
    // DemoLayer reads the visible size while it builds its nodes, so the view and its resolution
    // are set before the scene is created.
    view->setDesignResolution(800, 480, eng::FitPolicy::ExactFit);
    director.setStatsOverlay(_stats);
    director.setFrameInterval(1.0 / 60);
    director.runScene(DemoLayer::scene(0));
    return true;
}

void DemoApplication::onEnterBackground() {
    ENG_LOGI("demo", "background");
    eng::Director::instance().stopFrameLoop();
}

void DemoApplication::onEnterForeground() {
    ENG_LOGI("demo", "foreground");
    eng::Director::instance().startFrameLoop();
}

}  // namespace demo
