// The pause overlay laid over a running fight: "resume" goes on, "menu" leaves for the main menu; the music
// and sound switches, and "controls" opens the controls editor.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace eng {
class Button;
}  // namespace eng

// Always a child of the running FightScene, which it unfreezes or leaves. Its layout swallows every
// touch, so nothing of the fight beneath can be pressed.
class Pause : public eng::Layer {
public:
    // The overlay set up, auto-released; nullptr when the layer cannot be set up.
    static Pause* create();
    ~Pause() override;
    bool init() override;

    // Touch handlers; each acts only when the touch ends on its button.
    void ResumeGame(eng::Widget* sender, eng::TouchEventType type);
    void ReturnMenu(eng::Widget* sender, eng::TouchEventType type);
    void setBgMusicEnable(eng::Widget* sender, eng::TouchEventType type);
    void setSoundEnable(eng::Widget* sender, eng::TouchEventType type);
    void OpenControlsEditor(eng::Widget* sender, eng::TouchEventType type);

    // Root of the overlay's layout (owned by the layer).
    eng::Widget* rootWidget = nullptr;
    eng::Button* musicButton = nullptr;
    eng::Button* soundButton = nullptr;

protected:
    Pause() = default;
};
