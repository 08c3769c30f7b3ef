// DesktopControls: the bindings of the controls file turned into DesktopInput bindings, and the locator
// that finds the controller's widgets in the running scene.
// Depends on ControllerScene's widget members, the running scene and the settings folder.
#include "game/app/DesktopControls.h"

#include <cmath>

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Widget.h"
#include "game/fight/ControllerScene.h"

namespace {

using Action = ControlsFile::Action;

eng::InputBinding bindingFor(Action action) {
    switch (action) {
        case Action::Up:
            return eng::InputBinding::toDirection(0);
        case Action::Down:
            return eng::InputBinding::toDirection(1);
        case Action::Left:
            return eng::InputBinding::toDirection(2);
        case Action::Right:
            return eng::InputBinding::toDirection(3);
        case Action::Back:
            return eng::InputBinding::toKey(eng::KeyCode::BACK);
        case Action::FullScreen:
            return eng::InputBinding::toCommand("fullscreen");
        default:
            return eng::InputBinding::toPress(ControlsFile::actionName(action));
    }
}

eng::Scene* runningScene() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    if (auto* transition = dynamic_cast<eng::TransitionScene*>(scene)) scene = transition->inScene();
    return scene;
}

// Shown (itself and every ancestor visible), running and not frozen (no ancestor paused).
bool touchable(const eng::Node* node) {
    if (!node || !node->isRunning()) return false;
    for (const eng::Node* n = node; n; n = n->getParent())
        if (!n->isVisible() || n->isPaused()) return false;
    return true;
}

bool shown(const eng::Node* node) {
    if (!node || !node->isRunning()) return false;
    for (const eng::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The last match in draw order (front-most) for which `accept` holds.
template <typename Accept>
void searchFrontMost(eng::Node* node, Accept accept, eng::Node*& found) {
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) searchFrontMost(children[i], accept, found);
    if (accept(node)) found = node;
    for (; i < children.size(); ++i) searchFrontMost(children[i], accept, found);
}

eng::Vec2 worldCentre(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

const eng::Widget* const* zonesOf(const ControllerScene& c, std::array<const eng::Widget*, 8>& out) {
    out = {c.upZone, c.downZone, c.rightZone, c.leftZone, c.rightUpZone, c.rightDownZone, c.leftUpZone, c.leftDownZone};
    return out.data();
}

// The first zone, in the controller's order, whose box holds `p` (pad space); -1 for none.
int firstZoneAt(const std::array<const eng::Widget*, 8>& zones, eng::Vec2 p) {
    for (int i = 0; i < 8; ++i)
        if (zones[size_t(i)] && zones[size_t(i)]->getBoundingBox().containsPoint(p)) return i;
    return -1;
}

}  // namespace

const std::array<std::string, 8> DesktopControls::kZoneNames = {"up",       "down",       "right",   "left",
                                                                "right_up", "right_down", "left_up", "left_down"};

void DesktopControls::install(eng::DesktopInput& input, const ControlsFile::Bindings& bindings) {
    input.clearBindings();
    for (size_t a = 0; a < ControlsFile::kActionCount; ++a) {
        const eng::InputBinding binding = bindingFor(Action(a));
        for (eng::KeyCode key : bindings.keys[a]) input.bindKey(key, binding);
        for (eng::PadButton button : bindings.pad[a]) input.bindPadButton(button, binding);
    }
    input.setDirectionTargets(kZoneNames);
    input.setLocator([](const std::string& target) { return locate(target); });
}

void DesktopControls::installFromSettings(eng::DesktopInput& input) {
    const std::string folder = eng::Settings::instance().folder();
    std::vector<std::string> problems;
    const ControlsFile::Bindings bindings =
        folder.empty() ? ControlsFile::defaults() : ControlsFile::load(folder + ControlsFile::kFileName, problems);
    for (const std::string& problem : problems) ENG_LOGW("controls", "%s (line ignored)", problem.c_str());
    install(input, bindings);
}

ControllerScene* DesktopControls::activeController() {
    eng::Scene* scene = runningScene();
    if (!scene) return nullptr;
    eng::Node* found = nullptr;
    searchFrontMost(
        scene, [](eng::Node* node) { return dynamic_cast<ControllerScene*>(node) && touchable(node); }, found);
    return static_cast<ControllerScene*>(found);
}

eng::Vec2 DesktopControls::zoneTouchPoint(const ControllerScene& c, const eng::Widget* zone) {
    std::array<const eng::Widget*, 8> zones;
    zonesOf(c, zones);
    int index = -1;
    for (int i = 0; i < 8; ++i)
        if (zones[size_t(i)] == zone) index = i;
    const eng::Rect box = zone->getBoundingBox();
    const eng::Vec2 centre(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    if (!c.moveBg || index < 0) return centre;
    const eng::Size pad = c.moveBg->getContentSize();
    const eng::Vec2 home = c.yuanHomePos;
    // The knob is grabbed within 3/5 of the pad width of its rest point; keep a point of margin.
    const float grab = pad.width * 3 / 5 - 1;
    const float radius = pad.width / 2;
    // From the centre toward the knob, the first point that grabs the knob, lies on the pad, starts this
    // zone, and whose rim point (where a move puts the knob) stays in this zone.
    for (int step = 0; step <= 16; ++step) {
        const float t = float(step) / 16;
        const eng::Vec2 q(centre.x + (home.x - centre.x) * t, centre.y + (home.y - centre.y) * t);
        const eng::Vec2 world = c.moveBg->convertToWorldSpace(q);
        if (world.distance(c.yuanWorldPos) > grab) continue;
        if (q.x < 0 || q.y < 0 || q.x > pad.width || q.y > pad.height) continue;
        if (firstZoneAt(zones, q) != index) continue;
        const float d = q.distance(home);
        if (d <= 0) continue;
        const eng::Vec2 rim(home.x + (q.x - home.x) * radius / d, home.y + (q.y - home.y) * radius / d);
        if (firstZoneAt(zones, rim) != index) continue;
        return q;
    }
    return centre;
}

std::optional<eng::TouchTarget> DesktopControls::locate(const std::string& target) {
    for (size_t i = 0; i < kZoneNames.size(); ++i) {
        if (target != kZoneNames[i]) continue;
        ControllerScene* c = activeController();
        if (!c || !c->moveBg) return std::nullopt;
        std::array<const eng::Widget*, 8> zones;
        zonesOf(*c, zones);
        if (!zones[i]) return std::nullopt;
        return eng::TouchTarget{c->moveBg->convertToWorldSpace(zoneTouchPoint(*c, zones[i])), c};
    }
    if (target == "pause") {
        eng::Scene* scene = runningScene();
        if (!scene) return std::nullopt;
        eng::Node* found = nullptr;
        searchFrontMost(
            scene, [](eng::Node* node) { return node->getName() == "pause" && shown(node); }, found);
        if (!found) return std::nullopt;
        return eng::TouchTarget{worldCentre(found), found};
    }
    ControllerScene* c = activeController();
    if (!c || !c->rootWidget) return std::nullopt;
    eng::Widget* widget = c->rootWidget->findWidgetOrNull(target);
    if (!widget || !touchable(widget)) return std::nullopt;
    return eng::TouchTarget{worldCentre(widget), c};
}
