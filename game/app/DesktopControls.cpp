// DesktopControls: the bindings of the controls file turned into DesktopInput bindings, and the locator
// that finds the controller's widgets in the running scene.
#include "game/app/DesktopControls.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"
#include "engine/log/Log.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "game/app/FocusFrame.h"
#include "game/app/Player2Input.h"
#include "game/core/Versus.h"
#include "game/fight/ControllerScene.h"

namespace {

using Action = ControlsFile::Action;

// Turns an action into the one binding that its keys and pad buttons, for one player or two, all
// share. The direction numbers here run up, down, left, right, while kZoneNames and kUnit put
// right before left, so the two numberings must not be mixed.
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
        case Action::Fight:
        case Action::Qingji:
            // Without the controller (menus, the pause overlay, the result) they press the focused button.
            return eng::InputBinding::toPress(ControlsFile::actionName(action),
                                              DesktopControls::kFocusTarget);
        // Ti, Zhongji, Fangyu and Pause name no second target, so unlike the two above they do not
        // press the focused button of a menu. Their action name is the target string that locate()
        // resolves.
        default:
            return eng::InputBinding::toPress(ControlsFile::actionName(action));
    }
}

// While a transition runs, the scene coming in stands for the running one, so searches and the
// focus frame work on the screen that will stay. Null when the director has no scene.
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

// Like touchable() but without the pause test, so a node under a frozen ancestor still counts. The
// pause button and shownController() depend on that difference.
bool shown(const eng::Node* node) {
    if (!node || !node->isRunning()) return false;
    for (const eng::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The last match in draw order (front-most) for which `accept` holds.
template <typename Accept>
void searchFrontMost(eng::Node* node, Accept accept, eng::Node*& found) {
    // The first loop stops at the first child whose z is not negative, so the split around the
    // node relies on the children being sorted by z order.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        searchFrontMost(children[i], accept, found);
    // A later match overwrites an earlier one, which leaves the front-most at the end. The caller
    // must start with `found` null, since it stays untouched when nothing matches.
    if (accept(node)) found = node;
    for (; i < children.size(); ++i) searchFrontMost(children[i], accept, found);
}

eng::Vec2 worldCentre(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

// The order here is a contract: entry i is the zone named kZoneNames[i], and locate() uses one
// index for both. It also decides which zone wins where boxes overlap. Entries may be null.
const eng::Widget* const* zonesOf(const ControllerScene& c, std::array<const eng::Widget*, 8>& out) {
    out = {c.upZone,      c.downZone,      c.rightZone,  c.leftZone,
           c.rightUpZone, c.rightDownZone, c.leftUpZone, c.leftDownZone};
    return out.data();
}

// The first zone, in the controller's order, whose box holds `p` (pad space); -1 for none.
int firstZoneAt(const std::array<const eng::Widget*, 8>& zones, eng::Vec2 p) {
    for (int i = 0; i < 8; ++i)
        if (zones[size_t(i)] && zones[size_t(i)]->getBoundingBox().containsPoint(p)) return i;
    return -1;
}

// A node's bounding box is in its parent's space, so the parent's transform takes it to the world.
// A node without a parent has its box returned as it is.
eng::Rect worldBox(const eng::Node* node) {
    const eng::Rect box = node->getBoundingBox();
    const eng::Node* parent = node->getParent();
    return parent ? parent->getNodeToWorldTransform().applyToRect(box) : box;
}

// A node counts as its own descendant.
bool isDescendant(const eng::Node* node, const eng::Node* ancestor) {
    for (const eng::Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// Every node of the tree in draw order (children with z < 0, the node, then the others).
void inDrawOrder(eng::Node* node, std::vector<eng::Node*>& out) {
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) inDrawOrder(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i) inDrawOrder(children[i], out);
}

// A button a finger could press now: shown, not frozen, enabled.
bool isPressable(eng::Node* node) {
    if (auto* button = dynamic_cast<eng::Button*>(node))
        return button->isTouchEnabled() && button->isEnabled() && touchable(button);
    // An image button inside a menu also needs the menu enabled; one with any other parent is
    // judged by itself.
    if (auto* item = dynamic_cast<eng::ImageButton*>(node)) {
        auto* menu = dynamic_cast<eng::Menu*>(item->getParent());
        return item->isEnabled() && (!menu || menu->isEnabled()) && touchable(item);
    }
    return false;
}

// Something drawn in front that takes a touch at `point` before `node` could (an overlay's panel).
bool isCovered(const std::vector<eng::Node*>& order, size_t index, eng::Vec2 point) {
    // `order` must come from inDrawOrder(), where a higher index means drawn later, so just the
    // entries after the button can lie over it.
    for (size_t i = index + 1; i < order.size(); ++i) {
        eng::Node* front = order[i];
        // The button's own children are drawn over it but belong to it, so they never count as a
        // cover. Hidden or frozen nodes take no touch and are passed over too.
        if (isDescendant(front, order[index]) || !touchable(front)) continue;
        const auto* widget = dynamic_cast<const eng::Widget*>(front);
        const bool takes =
            (widget && widget->isTouchEnabled() && widget->isSwallowTouches()) || isPressable(front);
        if (takes && worldBox(front).containsPoint(point)) return true;
    }
    return false;
}

// The frame around the focused button of a menu screen (retained), on top of that button's scene.
FocusFrame* g_frame = nullptr;
constexpr int kFrameZ = 1 << 20;

// Moves the focus by replacing the frame, and clears it when `node` is null. The old frame is
// detached before its reference is released, and g_frame is reset so that no stale pointer remains
// if the function returns early.
void setFocus(eng::Node* node) {
    if (g_frame && g_frame->target() == node) return;
    if (g_frame) {
        g_frame->setTarget(nullptr);
        g_frame->removeFromParent();
        g_frame->release();
        g_frame = nullptr;
    }
    eng::Scene* scene = runningScene();
    if (!node || !scene) return;
    g_frame = FocusFrame::create();
    // This reference keeps g_frame valid after its scene has dropped its children, so
    // focusedButton() can still ask the frame whether it is running.
    g_frame->retain();
    g_frame->setTarget(node);
    scene->addChild(g_frame, kFrameZ);
}

}  // namespace

const char* const DesktopControls::kFocusTarget = "focus";

std::vector<eng::Node*> DesktopControls::menuButtons() {
    std::vector<eng::Node*> buttons;
    eng::Scene* scene = runningScene();
    // With a controller to play on, the directions are the pad's.
    if (!scene || activeController()) return buttons;
    std::vector<eng::Node*> order;
    inDrawOrder(scene, order);
    for (size_t i = 0; i < order.size(); ++i) {
        if (!isPressable(order[i])) continue;
        // Only the middle of the box is tested, which is also where locate() puts the touch. A
        // button with just an edge covered therefore stays in the list.
        const eng::Rect box = worldBox(order[i]);
        if (!isCovered(order, i, eng::Vec2(box.getMidX(), box.getMidY()))) buttons.push_back(order[i]);
    }
    return buttons;
}

// Drops the frame first if the button or the frame itself has left the running scene. The result
// can still be a button that is disabled or covered now, so callers compare it with menuButtons().
eng::Node* DesktopControls::focusedButton() {
    if (g_frame && (!g_frame->target() || !g_frame->target()->isRunning() || !g_frame->isRunning()))
        setFocus(nullptr);  // its screen is gone
    return g_frame ? g_frame->target() : nullptr;
}

// Returns false only when there is no button to focus. A press that merely shows the focus, or
// finds nothing on that side, still returns true.
bool DesktopControls::moveFocus(eng::PadDirection direction) {
    const std::vector<eng::Node*> buttons = menuButtons();
    if (buttons.empty()) return false;
    eng::Node* current = focusedButton();
    // A focused button that can no longer be pressed, for example under a new overlay, counts as
    // no focus, so the choice starts again from the middle.
    if (current && std::find(buttons.begin(), buttons.end(), current) == buttons.end()) current = nullptr;
    auto centreOf = [](eng::Node* node) {
        const eng::Rect box = worldBox(node);
        return eng::Vec2(box.getMidX(), box.getMidY());
    };
    eng::Node* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    if (!current) {
        // The first press shows the focus on the button nearest the middle of the screen.
        for (eng::Node* button : buttons) {
            const float score = centreOf(button).distance(eng::Vec2(400, 240));
            if (score < bestScore) {
                bestScore = score;
                best = button;
            }
        }
        setFocus(best);
        return true;
    }
    // locate() passes None to make the focus visible; with a usable focus already there, nothing
    // moves.
    if (direction == eng::PadDirection::None) return true;
    // Indexed by PadDirection, in the order of kZoneNames, with y pointing up. None has no entry
    // and must have returned before this point.
    static const eng::Vec2 kUnit[8] = {{0, 1},
                                       {0, -1},
                                       {1, 0},
                                       {-1, 0},
                                       {0.7071f, 0.7071f},
                                       {0.7071f, -0.7071f},
                                       {-0.7071f, 0.7071f},
                                       {-0.7071f, -0.7071f}};
    const eng::Vec2 unit = kUnit[int(direction)];
    const eng::Vec2 from = centreOf(current);
    // The nearest button on that side, straight ahead counting more than off to the side.
    for (eng::Node* button : buttons) {
        if (button == current) continue;
        const eng::Vec2 v = centreOf(button) - from;
        // The dot product gives the distance ahead and the cross product the distance to the side.
        // Going right, a button at offset (100, 0) scores 100, while one at (40, 30) scores 40 + 3
        // * 30 = 130, so the farther but straight one wins.
        const float along = v.x * unit.x + v.y * unit.y;
        // Buttons behind, level with, or within one point ahead of the current one are not on that
        // side.
        if (along <= 1) continue;
        const float across = std::fabs(v.x * unit.y - v.y * unit.x);
        const float score = along + 3 * across;
        if (score < bestScore) {
            bestScore = score;
            best = button;
        }
    }
    // With nothing on that side the focus stays where it is; it does not wrap around.
    if (best) setFocus(best);
    return true;
}

const std::array<std::string, 8> DesktopControls::kZoneNames = {
    "up", "down", "right", "left", "right_up", "right_down", "left_up", "left_down"};

// Clears the old bindings first, so installing again replaces them instead of adding to them.
// One-player and two-player bindings go in through separate calls, which lets the same key mean
// different things in the two modes.
void DesktopControls::install(eng::DesktopInput& input, const ControlsFile::Bindings& bindings) {
    input.clearBindings();
    for (size_t a = 0; a < ControlsFile::kActionCount; ++a) {
        const eng::InputBinding binding = bindingFor(Action(a));
        for (eng::KeyCode key : bindings.keys[a]) input.bindKey(key, binding);
        for (eng::PadButton button : bindings.pad[a]) input.bindPadButton(button, binding);
        for (int player = 0; player < 2; ++player) {
            for (eng::KeyCode key : bindings.versus[size_t(player)].keys[a])
                input.bindTwoPlayerKey(player, key, binding);
            for (eng::PadButton button : bindings.versus[size_t(player)].pad[a])
                input.bindTwoPlayerPadButton(player, button, binding);
        }
    }
    // Passed as a function, so the answer follows the versus mode at the time of asking rather
    // than at installation.
    input.setTwoPlayerCheck([] { return versus::current().local(); });
    input.setSecondPlayerSink(Player2Input::sink(input));
    input.setDirectionTargets(kZoneNames);
    input.setLocator([](const std::string& target) { return locate(target); });
    input.setUnplacedDirectionHandler([](eng::PadDirection direction) { return moveFocus(direction); });
}

void DesktopControls::installFromSettings(eng::DesktopInput& input) {
    const std::string folder = eng::Settings::instance().folder();
    std::vector<std::string> problems;
    // Without a settings folder the defaults apply and no file is read. The file name is appended
    // directly, so the folder string has to bring its own trailing separator.
    const ControlsFile::Bindings bindings =
        folder.empty() ? ControlsFile::defaults()
                       : ControlsFile::load(folder + ControlsFile::kFileName, problems);
    for (const std::string& problem : problems) ENG_LOGW("controls", "%s (line ignored)", problem.c_str());
    install(input, bindings);
}

// The controller must be touchable, so a frozen fight gives null here. That is what hands the
// directions over to menuButtons() while a pause overlay is up.
ControllerScene* DesktopControls::activeController() {
    eng::Scene* scene = runningScene();
    if (!scene) return nullptr;
    eng::Node* found = nullptr;
    searchFrontMost(
        scene, [](eng::Node* node) { return dynamic_cast<ControllerScene*>(node) && touchable(node); },
        found);
    // The search accepts nothing but ControllerScene nodes, so the static cast holds; a null
    // result stays null.
    return static_cast<ControllerScene*>(found);
}

ControllerScene* DesktopControls::shownController() {
    eng::Scene* scene = runningScene();
    if (!scene) return nullptr;
    eng::Node* found = nullptr;
    searchFrontMost(
        scene, [](eng::Node* node) { return dynamic_cast<ControllerScene*>(node) && shown(node); }, found);
    return static_cast<ControllerScene*>(found);
}

// Finds where a finger should land to start the given zone, in pad space; locate() converts it to
// world space. `zone` must not be null, as its box is read before any check.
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
    const float grab = pad.width * c.padScale() * 3 / 5 - 1;
    const float radius = pad.width / 2;
    // From the centre toward the knob, the first point that grabs the knob, lies on the pad, starts this
    // zone, and whose rim point (where a move puts the knob) stays in this zone.
    for (int step = 0; step <= 16; ++step) {
        // Seventeen samples run from the zone's centre (t = 0) to the knob's rest point (t = 1),
        // so the accepted point is the one nearest the zone's centre.
        const float t = float(step) / 16;
        const eng::Vec2 q(centre.x + (home.x - centre.x) * t, centre.y + (home.y - centre.y) * t);
        const eng::Vec2 world = c.moveBg->convertToWorldSpace(q);
        if (world.distance(c.yuanWorldPos) > grab) continue;
        if (q.x < 0 || q.y < 0 || q.x > pad.width || q.y > pad.height) continue;
        // Zone boxes may overlap, and the first in order takes the point, so lying inside this
        // zone's box is not enough.
        if (firstZoneAt(zones, q) != index) continue;
        const float d = q.distance(home);
        // At the rest point itself there is no direction to extend to the rim, and the division
        // below would be by zero.
        if (d <= 0) continue;
        // Stretches the line from the rest point through q to the pad's radius. With home (75,
        // 75), radius 75 and q (75, 120), d is 45 and the rim point is (75, 150).
        const eng::Vec2 rim(home.x + (q.x - home.x) * radius / d, home.y + (q.y - home.y) * radius / d);
        if (firstZoneAt(zones, rim) != index) continue;
        return q;
    }
    // No sample met every condition, so the plain centre of the zone is the fallback.
    return centre;
}

// Resolves a target name in a fixed order: zone names, the focus, the pause button, then any other
// name as a widget of the active controller. An empty result means there is nowhere to touch now.
std::optional<eng::TouchTarget> DesktopControls::locate(const std::string& target) {
    for (size_t i = 0; i < kZoneNames.size(); ++i) {
        if (target != kZoneNames[i]) continue;
        ControllerScene* c = activeController();
        if (!c || !c->moveBg) return std::nullopt;
        std::array<const eng::Widget*, 8> zones;
        zonesOf(*c, zones);
        if (!zones[i]) return std::nullopt;
        // Zones and controller widgets report the controller as the target's node, while the focus
        // and pause cases report the found button itself.
        return eng::TouchTarget{c->moveBg->convertToWorldSpace(zoneTouchPoint(*c, zones[i])), c};
    }
    if (target == kFocusTarget) {
        eng::Node* focus = focusedButton();
        const std::vector<eng::Node*> buttons = menuButtons();
        if (!focus || std::find(buttons.begin(), buttons.end(), focus) == buttons.end()) {
            // Nothing focused yet: this press only shows where the focus is.
            moveFocus(eng::PadDirection::None);
            return std::nullopt;
        }
        const eng::Rect box = worldBox(focus);
        return eng::TouchTarget{eng::Vec2(box.getMidX(), box.getMidY()), focus};
    }
    if (target == "pause") {
        eng::Scene* scene = runningScene();
        if (!scene) return std::nullopt;
        eng::Node* found = nullptr;
        // Searches the whole scene by node name, so the button need not belong to an active
        // controller. shown() rather than touchable() lets it be found while the fight is frozen.
        searchFrontMost(
            scene, [](eng::Node* node) { return node->getName() == "pause" && shown(node); }, found);
        if (!found) return std::nullopt;
        return eng::TouchTarget{worldCentre(found), found};
    }
    ControllerScene* c = activeController();
    if (!c || !c->rootWidget) return std::nullopt;
    eng::Widget* widget = c->rootWidget->findWidgetOrNull(target);
    // The controller being touchable does not cover its widgets: one that is hidden or paused by
    // itself, or under such a parent, gives no target.
    if (!widget || !touchable(widget)) return std::nullopt;
    return eng::TouchTarget{worldCentre(widget), c};
}
