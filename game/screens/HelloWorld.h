// The main menu: the two game modes and versus (two people on one machine), the music and sound switches, the
// controls editor, the menu music and the back key.
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace eng {
class Button;
class Ref;
class Scene;
}  // namespace eng

class HelloWorld : public eng::Layer {
public:
    static HelloWorld* create();
    // A new scene holding a new menu.
    static eng::Scene* createScene();

    ~HelloWorld() override;
    bool init() override;

    // Button handlers; each acts only when the touch ends on its button.
    void StartCallBack(eng::Ref* sender, eng::TouchEventType type);
    void ChallengeCallBack(eng::Ref* sender, eng::TouchEventType type);
    void VersusCallBack(eng::Ref* sender, eng::TouchEventType type);
    void setBgMusicEnable(eng::Ref* sender, eng::TouchEventType type);
    void setSoundEnable(eng::Ref* sender, eng::TouchEventType type);
    // "controls": the controls editor over the menu.
    void openControlsEditor(eng::Ref* sender, eng::TouchEventType type);
    // Every released key reports "Game Exit"; the back key also stops the music and the audio engine.
    void onKeyReleased(eng::KeyCode key);

    // Parts of the layout tree (owned by it).
    eng::Button* bgMusicButton = nullptr;
    eng::Button* soundButton = nullptr;

private:
    HelloWorld() = default;
};
