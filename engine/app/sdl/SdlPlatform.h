// Desktop platform on SDL: a resizable window, mouse / finger / key / game-controller events, minimise
// as background, full screen on request.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/app/Platform.h"

namespace eng {

// Touches: the left mouse button is touch 0; each SDL finger is a touch of its own (ids from 1); mouse
// events that SDL makes up from a finger are dropped, so one finger is one touch. Keys: Escape (and
// the Android back button) is KeyCode::BACK; key repeats are dropped. Keys and every connected game
// controller go through desktopInput() (see DesktopInput.h).
class SdlPlatform : public Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;

    bool start() override;
    View* createView(const std::string& title) override;
    void pumpEvents(bool frameRunning) override;
    void waitForNextFrame(double interval) override;
    bool isHeadless() const override { return false; }
    void stop() override;
    bool toggleFullScreen() override;
    bool isFullScreen() const override;

private:
    int fingerId(int64_t sdlFinger, bool allocate);
    void openController(int deviceIndex);
    void closeController(int32_t instanceId);
    // The number a connected controller got when it connected (0 for one not known).
    int controllerNumber(int32_t instanceId) const;

    bool _started = false;
    bool _mouseDown = false;
    bool _minimised = false;
    std::unordered_map<int64_t, int> _fingers;  // SDL finger id -> touch id
    double _deadline = -1;
    bool _controllersStarted = false;
    std::unordered_map<int32_t, void*> _controllers;      // joystick instance id -> SDL_GameController
    std::unordered_map<int32_t, int> _controllerNumbers;  // joystick instance id -> 0, 1, ...
};

}  // namespace eng
