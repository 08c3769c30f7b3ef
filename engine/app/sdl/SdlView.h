// A view on an SDL window with its renderer.
#pragma once

#include <string>

#include "engine/director/View.h"

struct SDL_Window;

namespace eng {

class SdlView : public View {
public:
    // Resizable window of 800 x 480 points; nullptr (and one log line) when it cannot be made. Auto-released.
    static SdlView* create(const std::string& title);
    ~SdlView() override;

    // Window size in points (the unit of mouse events).
    Size frameSize() const override;
    bool isHeadless() const override { return false; }
    SDL_Window* window() const { return _window; }

private:
    SdlView(const std::string& title, SDL_Window* window, std::unique_ptr<Renderer> renderer);
    SDL_Window* _window;
};

}  // namespace eng
