// ControlsEditor: the preview of the controller's parts, dragging, the size and opacity steps, the switch.
// Limits: one dragging finger at a time; the parts are the controller layout's own pictures.
#include "game/fight/ControlsEditor.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputDispatcher.h"
#include "engine/input/KeyListener.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Picture.h"
#include "game/assets/AssetCatalog.h"
#include "game/core/Trace.h"

namespace {

constexpr int kSizeStep = 10;
constexpr int kOpacityStep = 5;
constexpr float kDigitScale = 0.6f;

// Four bars around the selected part.
class PartFrame : public eng::Node {
public:
    // The editor is held as a plain pointer, since the frame is added to it as a child.
    static PartFrame* create(const ControlsEditor* editor) {
        auto* frame = new PartFrame();
        frame->editor = editor;
        frame->autorelease();
        return frame;
    }
    // The transform is ignored because partBox already gives screen coordinates. The bars lie just
    // outside the part: a box at (100, 50) of 60 by 40 is framed from (97, 47) with 66 by 46.
    void draw(eng::Renderer& renderer, const eng::AffineTransform&, const eng::DrawState&) override {
        const eng::Rect box = editor->partBox(editor->selectedPart());
        const float t = 3;
        const float x = box.origin.x - t, y = box.origin.y - t;
        const float w = box.size.width + 2 * t, h = box.size.height + 2 * t;
        const eng::Color4B colour{120, 220, 255, 255};
        renderer.drawSolidRect(eng::Rect(x, y, w, t), colour);
        renderer.drawSolidRect(eng::Rect(x, y + h - t, w, t), colour);
        renderer.drawSolidRect(eng::Rect(x, y, t, h), colour);
        renderer.drawSolidRect(eng::Rect(x + w - t, y, t, h), colour);
    }

private:
    const ControlsEditor* editor = nullptr;
};

}  // namespace

ControlsEditor* ControlsEditor::create(const std::string& screenBelow, std::function<void()> onClose) {
    auto* layer = new ControlsEditor();
    if (!layer->init(screenBelow, std::move(onClose))) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ControlsEditor::~ControlsEditor() = default;

bool ControlsEditor::init(const std::string& below, std::function<void()> closeHandler) {
    if (!eng::Layer::init()) return false;
    screenBelow = below;
    onClose = std::move(closeHandler);
    // Editing works on this copy; ControlsLayout gets it back only in done.
    edited = ControlsLayout::current();

    // A stage under a light dim, so that the idle opacity shows as it will over a fight.
    eng::Panel* dim = eng::Panel::create();
    // This panel fills the screen and swallows touches, so the screen below the editor does not
    // react while it is open.
    dim->setContentSize(eng::Size(800, 480));
    dim->setBackgroundPicture(game::stagePicturePath(1));
    dim->setTouchEnabled(true);
    dim->setSwallowTouches(true);
    addChild(dim);
    eng::Panel* shade = eng::Panel::create();
    shade->setContentSize(eng::Size(800, 480));
    shade->setBackgroundColor(eng::Color3B(8, 4, 10), 60);
    addChild(shade);
    eng::Panel* band = eng::Panel::create();
    band->setContentSize(eng::Size(800, 152));
    // The band covers y 328 to 480, behind the two rows of buttons at 376 and 440.
    band->setPosition(0, 328);
    band->setBackgroundColor(eng::Color3B(8, 4, 10), 170);
    addChild(band);

    preview = eng::LayoutReader::load(game::kControllerLayout);
    if (!preview) preview = eng::Widget::create();
    addChild(preview);
    // Leaves only the parts that can be placed, plus whatever else the layout draws.
    for (const char* hidden : {"fight", "introduce", "guideMoveIntroduce", "guideAtkIntroduce"})
        preview->findWidget(hidden)->setVisible(false);
    for (int p = 0; p < ControlsLayout::PartCount; ++p) {
        parts[p] = preview->findWidget(p == ControlsLayout::Pad ? "moveBg" : ControlsLayout::kPartNames[p]);
        // Pictures only: the preview's buttons must never be pressed or focused.
        parts[p]->setTouchEnabled(false);
        // Must be read before showLayout first moves the parts: these are the places and scales a
        // reset returns to.
        homes[p] = parts[p]->getPosition();
        homeScales[p] = parts[p]->getScaleX();
    }

    selectionFrame = PartFrame::create(this);
    addChild(selectionFrame);

    // Drags start on a part; touches elsewhere fall through to the dim panel, which swallows them.
    eng::Node* dragSurface = eng::Node::create();
    addChild(dragSurface);
    eng::TouchListener* listener = eng::TouchListener::create();
    listener->setSwallow(true);
    listener->onBegan = [this](eng::Touch* touch) { return onTouchBegan(touch); };
    listener->onMoved = [this](eng::Touch* touch) { onTouchMoved(touch); };
    // No id check is needed: onTouchBegan refuses a second finger during a drag, so the touch that
    // ends is the one being dragged.
    listener->onEnded = [this](eng::Touch*) { dragTouch = -1; };
    listener->onCancelled = [this](eng::Touch*) { dragTouch = -1; };
    eng::InputDispatcher::instance().addTouchListener(listener, dragSurface);

    auto label = [this](const char* picture, float x, float y) {
        eng::Picture* p = eng::Picture::create(picture);
        p->setPosition(x, y);
        addChild(p);
    };
    label(game::kEditorHintPicture, 400, 300);
    label(game::kEditorSizePicture, 130, 440);
    label(game::kEditorOpacityPicture, 470, 440);
    auto digits = [this](float x, float y) {
        eng::DigitLabel* d = eng::DigitLabel::create(game::kEditorDigits, 30, 46, '0');
        d->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        d->setScale(kDigitScale);
        d->setPosition(x, y);
        addChild(d);
        return d;
    };
    // The four step buttons pass no action; addButton's handler works out their step from the
    // name, so the names must keep their "size" or "opacity" start and their "Up" or "Down" end.
    addButton("sizeDown", game::kEditorMinusButton, 220, 440, nullptr);
    sizeLabel = digits(280, 440);
    addButton("sizeUp", game::kEditorPlusButton, 340, 440, nullptr);
    addButton("opacityDown", game::kEditorMinusButton, 590, 440, nullptr);
    opacityLabel = digits(650, 440);
    addButton("opacityUp", game::kEditorPlusButton, 710, 440, nullptr);
    motionButton = addButton("reduceMotion", game::kEditorMotionOffButton, 200, 376,
                             &ControlsEditor::toggleReduceMotion);
    addButton("reset", game::kEditorResetButton, 430, 376, &ControlsEditor::reset);
    addButton("done", game::kEditorDoneButton, 620, 376, &ControlsEditor::done);

    eng::KeyListener* keys = eng::KeyListener::create();
    keys->onReleased = [this](eng::KeyCode key) {
        if (key == eng::KeyCode::BACK) done();
    };
    eng::InputDispatcher::instance().addKeyListener(keys, this);

    // Has to wait until the labels and the motion button exist, because it writes to them.
    showLayout();
    Trace::screen("ControlsEditor");
    return true;
}

eng::Button* ControlsEditor::addButton(const char* name, const std::string& picture, float x, float y,
                                       void (ControlsEditor::*action)()) {
    eng::Button* button = eng::Button::create(picture, game::pressedPicturePath(picture));
    button->setName(name);
    button->setTouchEnabled(true);
    button->setPosition(x, y);
    // The handler outlives this call, so it takes its own copy of the name rather than the
    // pointer.
    const std::string which = name;
    button->addTouchHandler([this, action, which](eng::Widget*, eng::TouchEventType type) {
        if (type != eng::TouchEventType::Ended) return;
        if (action) {
            (this->*action)();
        } else {
            const int sign = which.back() == 'p' ? 1 : -1;  // "...Up" or "...Down"
            // Tests whether the name starts with "size". So "sizeUp" resizes by +10, and
            // "opacityDown" changes the opacity by -5.
            if (which.rfind("size", 0) == 0)
                resizeSelected(sign * kSizeStep);
            else
                changeOpacity(sign * kOpacityStep);
        }
    });
    addChild(button);
    return button;
}

// The one place that carries the edited layout to the screen: the editing methods change `edited`
// or `selected` and then call it. It computes from the home values, so repeated calls do not add
// up.
void ControlsEditor::showLayout() {
    for (int p = 0; p < ControlsLayout::PartCount; ++p) {
        const auto& place = edited.places[p];
        parts[p]->setPosition(place ? eng::Vec2(float(place->x), float(place->y)) : homes[p]);
        // A size is a percentage of the part's own scale: 120 on a home scale of 0.5 gives 0.6.
        parts[p]->setScale(place ? homeScales[p] * float(place->size) / 100.0f : homeScales[p]);
        // The selected part is shown in full, as if touched; the others show the idle opacity
        // being chosen.
        parts[p]->setOpacity(uint8_t(p == selected ? 255 : edited.idleAlpha()));
    }
    const auto& place = edited.places[selected];
    sizeLabel->setText(std::to_string(place ? place->size : 100));
    opacityLabel->setText(std::to_string(edited.idleOpacity));
    motionButton->loadTextureNormal(edited.reduceMotion ? game::kEditorMotionOnButton
                                                        : game::kEditorMotionOffButton);
    // Follows the change of the normal picture, because the pressed picture's path is derived from
    // it.
    motionButton->loadTexturePressed(game::pressedPicturePath(motionButton->getNormalPath()));
}

// The result is in screen coordinates, for hit tests and the selection frame. A part number out of
// range gives an empty box.
eng::Rect ControlsEditor::partBox(int part) const {
    if (part < 0 || part >= ControlsLayout::PartCount) return {};
    const eng::Node* node = parts[part];
    const eng::Rect box = node->getBoundingBox();
    const eng::Node* parent = node->getParent();
    return parent ? parent->getNodeToWorldTransform().applyToRect(box) : box;
}

int ControlsEditor::partAt(eng::Vec2 world) const {
    // The buttons are drawn after the pad: they come first.
    for (int p = ControlsLayout::PartCount - 1; p >= 0; --p)
        if (partBox(p).containsPoint(world)) return p;
    return -1;
}

void ControlsEditor::select(int part) {
    // Keeps `selected` a valid index, which the other methods use without checking.
    if (part < 0 || part >= ControlsLayout::PartCount) return;
    selected = part;
    showLayout();
}

void ControlsEditor::moveSelectedTo(eng::Vec2 centre) {
    auto& place = edited.places[selected];
    const int size = place ? place->size : 100;
    // Only the centre is held within the 800 by 480 screen, so a part may hang over the edge.
    // Places are whole points: -12.4 becomes 0 and 233.6 becomes 234.
    const int x = int(std::lround(std::clamp(centre.x, 0.0f, 800.0f)));
    const int y = int(std::lround(std::clamp(centre.y, 0.0f, 480.0f)));
    // The first move of a part that had no place gives it one, at size 100 unless it was resized
    // before.
    place = ControlsLayout::Place{x, y, size};
    showLayout();
}

void ControlsEditor::resizeSelected(int deltaPercent) {
    auto& place = edited.places[selected];
    // A place stores position and size together, so a part that is resized before it was ever
    // moved gets its current position written down with the new size.
    const eng::Vec2 at = parts[selected]->getPosition();
    const int size = std::clamp((place ? place->size : 100) + deltaPercent, ControlsLayout::kMinSize,
                                ControlsLayout::kMaxSize);
    place = ControlsLayout::Place{int(std::lround(at.x)), int(std::lround(at.y)), size};
    showLayout();
}

void ControlsEditor::changeOpacity(int deltaPercent) {
    // A step past a limit stops at the limit, so further presses there change nothing.
    edited.idleOpacity = std::clamp(edited.idleOpacity + deltaPercent, ControlsLayout::kMinOpacity,
                                    ControlsLayout::kMaxOpacity);
    showLayout();
}

void ControlsEditor::toggleReduceMotion() {
    edited.reduceMotion = !edited.reduceMotion;
    showLayout();
}

void ControlsEditor::reset() {
    // The motion switch is the player's own need, not part of the layout: it stays as it is.
    const bool motion = edited.reduceMotion;
    edited = ControlsLayout();
    edited.reduceMotion = motion;
    showLayout();
}

void ControlsEditor::done() {
    // Both the button and the BACK key lead here; the guard keeps a second call from storing again
    // and from running an emptied handler.
    if (closed) return;
    closed = true;
    // Stored before the handler runs, so the host is told only after the new layout has been
    // handed over.
    ControlsLayout::store(edited);
    Trace::setCurrentScreen(screenBelow.c_str());
    // The handler may release the host's last hold on this layer: nothing of it is used afterwards.
    std::function<void()> handler = std::move(onClose);
    // Removal from the parent may drop the last other hold. This one keeps the layer alive until
    // the handler has returned, so the release has to stay the last step.
    retain();
    removeFromParent();
    if (handler) handler();
    release();
}

bool ControlsEditor::onTouchBegan(eng::Touch* touch) {
    // A finger is being dragged while dragTouch is zero or more; -1 means none.
    if (dragTouch >= 0) return false;
    const int part = partAt(touch->getLocation());
    if (part < 0) return false;
    select(part);
    dragTouch = touch->getId();
    // Keeps the part from jumping to the finger. A part at (600, 100) grabbed at (610, 95) gives
    // an offset of (10, -5), so a finger at (650, 120) puts the part at (640, 125).
    grabOffset = touch->getLocation() - parts[part]->getPosition();
    return true;
}

void ControlsEditor::onTouchMoved(eng::Touch* touch) {
    if (touch->getId() != dragTouch) return;
    moveSelectedTo(touch->getLocation() - grabOffset);
}
