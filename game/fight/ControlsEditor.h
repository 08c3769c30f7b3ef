// The controls editor: drag and resize the pad and the buttons, set their idle opacity, reduce motion.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "game/fight/ControlsLayout.h"

namespace eng {
class Button;
class DigitLabel;
class Touch;
}  // namespace eng

// A full-screen overlay that swallows every touch. It shows the controller's pad and buttons where the
// layout in use puts them, at its idle opacity; a finger on a part selects and drags it. "done" (and the
// back key) stores the layout (ControlsLayout::store) and closes the editor; the host hears of it through
// the close handler and resumes what it paused.
class ControlsEditor : public eng::Layer {
public:
    // `screenBelow` names the screen for dumps again once the editor closes.
    static ControlsEditor* create(const std::string& screenBelow, std::function<void()> onClose);
    ~ControlsEditor() override;

    // The layout as edited so far.
    const ControlsLayout& layout() const { return edited; }
    int selectedPart() const { return selected; }
    // The part drawn where `world` is, front-most first; -1 for none.
    int partAt(eng::Vec2 world) const;
    // The part's box on the screen.
    eng::Rect partBox(int part) const;

    void select(int part);
    // Moves the selected part's centre to `centre`, kept on the screen, in whole points.
    void moveSelectedTo(eng::Vec2 centre);
    // Size and idle opacity by steps of 10 percent, kept in their ranges.
    void resizeSelected(int deltaPercent);
    void changeOpacity(int deltaPercent);
    void toggleReduceMotion();
    // Every part back to the layout's place and size and the default opacity; the motion switch stays.
    void reset();
    // Stores the layout and closes.
    void done();

protected:
    ControlsEditor() = default;
    bool init(const std::string& screenBelow, std::function<void()> onClose);

private:
    void showLayout();
    eng::Button* addButton(const char* name, const std::string& picture, float x, float y,
                           void (ControlsEditor::*action)());
    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);

    ControlsLayout edited;
    int selected = ControlsLayout::Pad;
    std::string screenBelow;
    std::function<void()> onClose;
    bool closed = false;
    // The controller layout's own tree, its parts shown and never touched (owned by the layer).
    eng::Widget* preview = nullptr;
    eng::Widget* parts[ControlsLayout::PartCount] = {};
    eng::Vec2 homes[ControlsLayout::PartCount];
    float homeScales[ControlsLayout::PartCount] = {1, 1, 1, 1, 1};
    eng::Node* selectionFrame = nullptr;
    eng::DigitLabel* sizeLabel = nullptr;
    eng::DigitLabel* opacityLabel = nullptr;
    eng::Button* motionButton = nullptr;
    // The dragging finger and where it holds the part, from the part's centre.
    int dragTouch = -1;
    eng::Vec2 grabOffset;
};
