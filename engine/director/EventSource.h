// Where a frame's input and lifecycle events come from (a platform backend); pumped once per frame.
#pragma once

namespace eng {

class EventSource {
public:
    virtual ~EventSource() = default;
    // Delivers pending events: touches and keys to the InputDispatcher (dropped when `frameRunning` is
    // false), lifecycle and quit events to the application.
    virtual void pumpEvents(bool frameRunning) = 0;
};

}  // namespace eng
