// View: exact-fit mapping and the view factory.
#include "engine/director/View.h"

#include "engine/render/headless/HeadlessRenderer.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {
// Creates views and converts points between output and design space. The installed factory and
// context attributes live in function-local statics, built on first use, so setting them is
// possible even during static initialisation. A view starts with the default design size until
// setDesignResolution replaces it.
View::Factory& factory() {
    static View::Factory installed;
    return installed;
}
ContextAttributes& attributes() {
    static ContextAttributes current;
    return current;
}
}  // namespace

View::View(const std::string& title, std::unique_ptr<Renderer> renderer, Size frame)
    : _title(title), _renderer(std::move(renderer)), _frame(frame) {}

View::~View() = default;

View* View::create(const std::string& title) {
    if (factory()) {
        // A factory that returns null is not an error: control falls through to the headless view.
        if (View* view = factory()(title)) return view;
    }
    return createHeadless(title);
}

View* View::createHeadless(const std::string& title) {
    auto* view = new View(title, std::make_unique<HeadlessRenderer>(),
                          Size(Renderer::kDesignWidth, Renderer::kDesignHeight));
    view->autorelease();
    return view;
}

void View::setFactory(Factory made) {
    factory() = std::move(made);
}

void View::setContextAttributes(const ContextAttributes& wanted) {
    attributes() = wanted;
}

const ContextAttributes& View::contextAttributes() {
    return attributes();
}

void View::setDesignResolution(float width, float height, FitPolicy policy) {
    _design = Size(width, height);
    _policy = policy;
    _renderer->setDesignSize(_design);
    // The default is shared by scenes, not held per view.
    Scene::setDefaultSize(_design);
}

Vec2 View::frameToDesign(Vec2 p) const {
    const Size frame = frameSize();
    if (frame.width <= 0 || frame.height <= 0) return p;
    // With an 800 x 480 design and a 1600 x 960 frame, (400, 240) gives x = 400 * 800 / 1600 = 200
    // and y = 480 - 240 * 480 / 960 = 360.
    return Vec2(p.x * _design.width / frame.width, _design.height - p.y * _design.height / frame.height);
}

Vec2 View::designToFrame(Vec2 p) const {
    const Size frame = frameSize();
    return Vec2(p.x * frame.width / _design.width, (_design.height - p.y) * frame.height / _design.height);
}

}  // namespace eng
