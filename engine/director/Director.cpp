// Director: scene changes at frame boundaries and the fixed order of a frame.
#include "engine/director/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Redraw.h"
#include "engine/clock/Clock.h"
#include "engine/director/EventSource.h"
#include "engine/director/StatsOverlay.h"
#include "engine/director/TransitionScene.h"
#include "engine/director/View.h"
#include "engine/input/InputDispatcher.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/settings/Settings.h"

namespace eng {

Director& Director::instance() {
    static Director director;
    return director;
}

Director::Director() : _stats(new StatsOverlay()) {
    // Made first so that they outlive the director at exit.
    AutoreleasePool::instance();
    Scheduler::instance();
    ActionManager::instance();
    InputDispatcher::instance();
    TextureCache::instance();
}

Director::~Director() {
    end();
    if (_view) _view->release();
    delete _stats;
}

Scheduler& Director::scheduler() const {
    return Scheduler::instance();
}
ActionManager& Director::actionManager() const {
    return ActionManager::instance();
}
InputDispatcher& Director::inputDispatcher() const {
    return InputDispatcher::instance();
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(_running) != nullptr;
}

Size Director::visibleSize() const {
    return _view ? _view->designResolution() : Size(Renderer::kDesignWidth, Renderer::kDesignHeight);
}

void Director::setFrameInterval(double seconds) {
    if (seconds > 0) _frameInterval = seconds;
}

void Director::stopFrameLoop() {
    if (!_loopRunning) return;
    _loopRunning = false;
    // Fingers do not stay down while the game is away.
    InputDispatcher::instance().cancelAllTouches();
}

void Director::startFrameLoop() {
    _loopRunning = true;
}

void Director::setView(View* view) {
    if (view != _view) {
        Redraw::request();
        _drewFrame = false;
    }
    assignRef(_view, view);
}

void Director::setDrawingEnabled(bool enabled) {
    if (enabled && !_drawing) Redraw::request();
    _drawing = enabled;
}

void Director::setRedrawCheck(bool enabled) {
    if (!enabled) {
        _checkDrawn.reset();
        _checkSkipped.reset();
        _checkNext.reset();
        _checkShownPixels = Image();
        return;
    }
    if (!_checkDrawn) _checkDrawn = std::make_unique<HeadlessRenderer>();
    if (!_checkSkipped) _checkSkipped = std::make_unique<HeadlessRenderer>();
    if (!_checkNext) _checkNext = std::make_unique<HeadlessRenderer>();
    // The comparison starts from a frame drawn with the check on.
    Redraw::request();
}

uint64_t Director::redrawCheckMisses() const {
    return _checkMisses + (_view ? _view->renderer().redrawCheckMisses() : 0);
}

Renderer& Director::renderer() {
    if (!_view) setView(View::createHeadless(""));
    return _view->renderer();
}

void Director::runScene(Scene* scene) {
    if (!scene) {
        ENG_LOGE("director", "runScene without a scene");
        return;
    }
    if (_running) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    _running = scene;
    scene->onEnter();
    if (!isInTransition()) scene->onTransitionFinished();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        ENG_LOGE("director", "replaceScene without a scene");
        return;
    }
    if (!_running) {
        runScene(scene);
        return;
    }
    // A request for the scene already running cancels earlier requests and changes nothing.
    assignRef(_pending, scene == _running ? nullptr : scene);
}

void Director::transitionFinished(TransitionScene* transition) {
    if (transition == _running) _finishedTransition = transition;
}

void Director::exitScene(Scene* scene) {
    // Pictures only the leaving screen showed go once the frame's autoreleased objects are gone too.
    _screenLeft = true;
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
    scene->release();
}

void Director::applyPendingScene() {
    if (!_pending) {
        if (!_finishedTransition || _finishedTransition != _running) {
            _finishedTransition = nullptr;
            return;
        }
        // The transition has played: its incoming scene becomes the running scene.
        Redraw::request();
        TransitionScene* transition = _finishedTransition;
        _finishedTransition = nullptr;
        Scene* incoming = transition->inScene();
        incoming->retain();
        _running = incoming;
        transition->finish();
        exitScene(transition);
        incoming->onTransitionFinished();
        return;
    }
    _finishedTransition = nullptr;
    Scene* next = _pending;
    _pending = nullptr;
    Scene* old = _running;
    _running = next;

    if (auto* oldTransition = dynamic_cast<TransitionScene*>(old)) {
        if (dynamic_cast<TransitionScene*>(next)) {
            // A new transition starts from what the cut-short one was bringing in.
            Scene* incoming = oldTransition->inScene();
            incoming->retain();
            oldTransition->finish();
            exitScene(oldTransition);
            incoming->onTransitionFinished();
            old = incoming;
        } else {
            oldTransition->abandon();
            exitScene(oldTransition);
            old = nullptr;
        }
    }
    Redraw::request();
    if (auto* transition = dynamic_cast<TransitionScene*>(next)) {
        // The outgoing scene keeps running under the transition, which now holds it.
        transition->setOutScene(old);
        if (old) old->release();
        transition->onEnter();
        return;
    }
    if (old) exitScene(old);
    next->onEnter();
    next->onTransitionFinished();
}

namespace {
void record(Renderer& into, Scene* scene, Size design) {
    into.setDesignSize(design);
    into.beginFrame(Color4B{0, 0, 0, 255});
    if (scene) scene->visit(into, AffineTransform::identity(), DrawState{});
    into.endFrame();
}
}  // namespace

void Director::drawFrame() {
    Renderer& target = renderer();  // may make the view, which asks for a redraw
    // Lowered before the visit: a change made while drawing (a picture loaded on first use) asks for the
    // next frame.
    Redraw::clear();
    const int lastDrawCalls = target.stats().drawCalls;
    target.setRedrawCheck(_checkDrawn != nullptr);
    target.beginFrame(Color4B{0, 0, 0, 255});
    if (_running) _running->visit(target, AffineTransform::identity(), DrawState{});
    if (_statsOverlay) _stats->draw(target, lastDrawCalls);
    target.endFrame();
    _drewFrame = true;
    if (_checkDrawn) {
        record(*_checkNext, _running, target.designSize());
        checkPartialRedraw();
        // The frame drawn becomes the one skipped frames are compared with; the one before goes (with
        // its hold on the pictures only it showed).
        std::swap(_checkDrawn, _checkNext);
        _checkNext->beginFrame();
        _checkNext->endFrame();
    }
}

void Director::checkPartialRedraw() {
    const DrawList& before = static_cast<HeadlessRenderer&>(*_checkDrawn).lastFrame();
    auto& next = static_cast<HeadlessRenderer&>(*_checkNext);
    const DrawList& now = next.lastFrame();
    Image pixels;
    if (!next.readPixels(pixels)) {
        _checkShownPixels = Image();  // nothing to compare the next frame with
        return;
    }
    const PixelMapping mapping{next.designSize(), pixels.width(), pixels.height()};
    std::vector<PixelArea> areas;
    const bool inPart = !_checkShownPixels.empty() && _checkShownPixels.width() == pixels.width() &&
                        _checkShownPixels.height() == pixels.height() &&
                        now.changedAreas(before, mapping, DrawList::kMostChangedAreas, areas);
    if (inPart) {
        // A window would keep the last frame's pixels outside the areas and draw the frame inside them.
        std::vector<bool> redrawn(size_t(pixels.width()) * size_t(pixels.height()), false);
        for (const PixelArea& a : areas)
            for (int y = a.y; y < a.y + a.h; ++y)
                for (int x = a.x; x < a.x + a.w; ++x)
                    redrawn[size_t(y) * size_t(pixels.width()) + size_t(x)] = true;
        const auto& kept = _checkShownPixels.pixels();
        const auto& full = pixels.pixels();
        for (size_t i = 0; i < full.size(); ++i) {
            if (redrawn[i] || kept[i] == full[i]) continue;
            ++_checkMisses;
            ENG_LOGE(
                "director",
                "redraw check: frame %llu drawn in %zu areas differs from the whole frame at pixel %d,%d",
                static_cast<unsigned long long>(_frames + 1), areas.size(), int(i % size_t(pixels.width())),
                int(i / size_t(pixels.width())));
            break;
        }
    }
    _checkShownPixels = std::move(pixels);
}

bool Director::canSkipDraw() {
    if (!_onlyChanges || !_drewFrame || _statsOverlay || Redraw::isRequested()) return false;
    if (!_checkDrawn) return true;
    record(*_checkSkipped, _running, renderer().designSize());
    const auto& drawn = static_cast<HeadlessRenderer&>(*_checkDrawn).lastFrame();
    const auto& skipped = static_cast<HeadlessRenderer&>(*_checkSkipped).lastFrame();
    if (drawn.sameAs(skipped)) return true;
    ++_checkMisses;
    ENG_LOGE("director", "redraw check: frame %llu changed the picture without asking for a redraw",
             static_cast<unsigned long long>(_frames + 1));
    return false;
}

bool Director::stepFrame(bool draw) {
    _drewLastStep = false;
    if (!_loopRunning) {
        if (_eventSource) _eventSource->pumpEvents(false);
        if (!_loopRunning) {
            // Real time goes on while the game is away; game time does not.
            if (Clock::isFixed()) Clock::advanceFrame();
            return false;
        }
    }
    applyPendingScene();
    if (_eventSource) _eventSource->pumpEvents(true);
    if (!_loopRunning) {
        if (Clock::isFixed()) Clock::advanceFrame();
        return false;
    }
    Scheduler::instance().update(FRAME_DT);
    ActionManager::instance().update(FRAME_DT);
    if (auto* transition = dynamic_cast<TransitionScene*>(_running)) transition->stepFrame();
    if (_drawing && draw && !canSkipDraw()) {
        drawFrame();
        _drewLastStep = true;
    }
    AutoreleasePool::instance().drain();
    if (_screenLeft) {
        // The heroes and stages of the screen left behind are not kept in memory for later.
        _screenLeft = false;
        TextureCache::instance().removeUnused();
    }
    // Everything the frame wrote to the settings store goes to disk together.
    Settings::instance().commitIfDirty();
    if (Clock::isFixed()) Clock::advanceFrame();
    ++_frames;
    return true;
}

void Director::idleFrame() {
    _drewLastStep = false;
    if (_eventSource) _eventSource->pumpEvents(_loopRunning);
    if (_loopRunning && _drawing && !canSkipDraw()) {
        drawFrame();
        _drewLastStep = true;
    }
    AutoreleasePool::instance().drain();
    Settings::instance().commitIfDirty();
}

bool Director::saveScreenshot(const std::string& path) {
    // The last frame drawn is the picture on screen, also when later frames skipped their draw.
    if (!_drewFrame) drawFrame();
    return renderer().saveScreenshot(path);
}

void Director::end() {
    if (_pending) {
        _pending->release();
        _pending = nullptr;
    }
    _finishedTransition = nullptr;
    if (_running) {
        Scene* running = _running;
        _running = nullptr;
        if (auto* transition = dynamic_cast<TransitionScene*>(running)) transition->abandon();
        exitScene(running);
    }
    InputDispatcher::instance().setEnabled(true);
    AutoreleasePool::instance().drain();
    _drewFrame = false;
}

}  // namespace eng
