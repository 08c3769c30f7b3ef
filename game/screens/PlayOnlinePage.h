// The online page: host on a port or join HOST:PORT, one line for what went wrong, and the wait for
// the other player.
#pragma once

#include <string>

#include "engine/input/KeyCode.h"
#include "engine/scene/Layer.h"
#include "game/core/Lobby.h"

namespace eng {
class DigitLabel;
class ImageView;
class Scene;
class Widget;
}  // namespace eng

// Two boxes take typing: the port (shown with its default) and the address; a touch on a box makes it
// the one typing goes to, backspace deletes, return uses the box's button. "host" and "join" hand what
// was typed to the online lobby: a mistake shows on the status line and the player tries again; else
// the hero select follows, and back here the page waits for the other game ("WAITING FOR THE OTHER
// PLAYER") until the picks are exchanged and the versus screen comes. "back" and the back key cancel the
// wait, or lead back to the versus choice. What was typed is kept for the next visit of the run.
class PlayOnlinePage : public eng::Layer {
public:
    static PlayOnlinePage* create();
    static eng::Scene* scene();
    bool init() override;
    void onExit() override;
    // Follows the lobby: the wait, a failure, the select after a name was looked up.
    void update(float dt) override;

    void hostPressed();
    void joinPressed();
    void backPressed();
    void typed(const std::string& text);
    void keyPressed(eng::KeyCode key);
    void keyReleased(eng::KeyCode key);

    const std::string& statusText() const { return _statusText; }

    static constexpr size_t kMaxPortLength = 5;
    static constexpr size_t kMaxAddressLength = 64;

protected:
    PlayOnlinePage() = default;

private:
    void setActive(int field);
    void showTyped();
    void setStatus(const std::string& text);
    // The status line says what went wrong (nothing for an empty problem), and the trace hears it.
    void showProblem(const std::string& problem);
    void show(online::Lobby::State state);

    int _active = 0;  // 0 the port, 1 the address
    online::Lobby::State _shown = online::Lobby::State::Idle;
    std::string _statusText;
    eng::ImageView* _fields[2] = {nullptr, nullptr};
    eng::DigitLabel* _texts[2] = {nullptr, nullptr};
    eng::DigitLabel* _status = nullptr;
    eng::Widget* _waiting = nullptr;
};
