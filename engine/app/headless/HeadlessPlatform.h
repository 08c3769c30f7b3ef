// Platform without a window or devices: events come only from code, frames run back to back.
#pragma once

#include "engine/app/Platform.h"

namespace eng {

class HeadlessPlatform : public Platform {
public:
    bool start() override { return true; }
    // A headless view: frames are recorded, pixels made only for screenshots.
    View* createView(const std::string& title) override;
    void pumpEvents(bool frameRunning) override { deliverInjected(frameRunning); }
    void waitForNextFrame(double) override {}
    void sleepFor(double) override {}
    bool isHeadless() const override { return true; }
};

}  // namespace eng
