// What the application needs of an operating system: a view, events and frame pacing.
#pragma once

#include <string>

#include "engine/director/EventSource.h"

namespace eng {

class View;

class Platform : public EventSource {
public:
    // Starts the platform's subsystems; false (and one log line) when it cannot.
    virtual bool start() = 0;
    // A new view with this title (auto-released), or nullptr (and one log line).
    virtual View* createView(const std::string& title) = 0;
    // Waits until the next frame is due (`interval` seconds after the previous one); returns at once headless.
    virtual void waitForNextFrame(double interval) = 0;
    virtual bool isHeadless() const = 0;
    // Releases what start() took.
    virtual void stop() {}
};

}  // namespace eng
