// TransitionScene: frame counting, input lock and the hand-over to the director.
#include "engine/director/TransitionScene.h"

#include <algorithm>
#include "engine/base/Redraw.h"

#include "engine/base/FrameTime.h"
#include "engine/director/Director.h"
#include "engine/input/InputDispatcher.h"

namespace eng {

// Runs a scene change counted in frames. Entering it disables input and starts the incoming scene;
// each step then advances the count that drawing turns into progress, until the director is told
// once that the end is reached. The finish path exits only the outgoing scene, while abandoning
// exits both.
TransitionScene::~TransitionScene() {
    if (_in) _in->release();
    if (_out) _out->release();
}

bool TransitionScene::initWithDuration(float seconds, Scene* incoming) {
    // A failure here leaves _in null with nothing retained, so the destructor has no reference to
    // give back.
    if (!incoming || !Scene::init()) return false;
    _in = incoming;
    _in->retain();
    _durationFrames = std::max(1, framesForDuration(seconds));
    return true;
}

float TransitionScene::progress() const {
    return std::min(1.0f, float(_elapsed) / float(_durationFrames));
}

void TransitionScene::setOutScene(Scene* scene) {
    assignRef(_out, scene);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Disabling also cancels claimed touches, so this runs before the incoming scene enters.
    InputDispatcher::instance().setEnabled(false);
    if (_in && !_in->isRunning()) _in->onEnter();
}

void TransitionScene::stepFrame() {
    if (_done) return;
    ++_elapsed;
    Redraw::request();
    if (_elapsed >= _durationFrames) {
        // Set before the director is called, so a nested or later step returns early and cannot
        // report the end twice.
        _done = true;
        Director::instance().transitionFinished(this);
    }
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                            const DrawState& parent) {
    if (!isVisible()) return;
    drawTransition(renderer, parentToWorld, parent, progress());
}

void TransitionScene::exitScene(Scene*& scene) {
    if (!scene) return;
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
    scene->release();
    scene = nullptr;
}

void TransitionScene::finish() {
    exitScene(_out);
    InputDispatcher::instance().setEnabled(true);
}

void TransitionScene::abandon() {
    exitScene(_out);
    exitScene(_in);
    InputDispatcher::instance().setEnabled(true);
}

}  // namespace eng
