// Platform without a window: events come from code (tests, the scenario runner) and frames run back to back.
#pragma once

#include <vector>

#include "engine/app/Platform.h"
#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"

namespace eng {

// Injected events wait in a queue and are delivered in the input phase of the next frame, in the order
// they were injected. Touch ids are free (several fingers at once); locations are design points.
class HeadlessPlatform : public Platform {
public:
    bool start() override { return true; }
    View* createView(const std::string& title) override;
    void pumpEvents(bool frameRunning) override;
    void waitForNextFrame(double) override {}
    bool isHeadless() const override { return true; }

    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    void keyPressed(KeyCode code);
    void keyReleased(KeyCode code);
    // Lifecycle events as the system sends them (delivered even while the frame loop is stopped).
    void sendBackground();
    void sendForeground();
    void sendQuit(int exitCode = 0);

    size_t pendingEvents() const { return _events.size(); }

private:
    enum class Kind { Began, Moved, Ended, Cancelled, KeyDown, KeyUp, Background, Foreground, Quit };
    struct Event {
        Kind kind;
        int id = 0;
        Vec2 location;
        KeyCode key = KeyCode::NONE;
    };
    std::vector<Event> _events;
};

}  // namespace eng
