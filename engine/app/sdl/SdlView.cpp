// SdlView: window creation with the requested context attributes.
#include "engine/app/sdl/SdlView.h"

#include <SDL.h>

#include <cstring>

#include "engine/log/Log.h"
#include "engine/render/sdl/SdlRenderer.h"

#ifndef SDL_HINT_VIDEO_X11_FORCE_EGL
#define SDL_HINT_VIDEO_X11_FORCE_EGL "SDL_VIDEO_X11_FORCE_EGL"  // SDL before 2.0.12 knows no such hint
#endif

namespace eng {

SdlView* SdlView::create(const std::string& title) {
    const ContextAttributes& attributes = View::contextAttributes();
    // Used when SDL picks an OpenGL renderer; other renderers ignore them.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencil);
    // On X11 the window is drawn through EGL where it can be: EGL lets the window keep its pixels between
    // frames, so a frame drawn in part needs no copy of the screen (see SdlRenderer). Where EGL gives
    // no GPU renderer, GLX as before; SDL_VIDEO_X11_FORCE_EGL set by the player decides alone.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool tryEgl =
        driver && std::strcmp(driver, "x11") == 0 && !SDL_getenv(SDL_HINT_VIDEO_X11_FORCE_EGL);
    if (tryEgl) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    for (int attempt = 0; attempt < (tryEgl ? 2 : 1); ++attempt) {
        if (attempt == 1) {
            renderer.reset();
            SDL_DestroyWindow(window);
            SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
        }
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  int(Renderer::kDesignWidth), int(Renderer::kDesignHeight),
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) {
            ENG_LOGE("app", "cannot open the window: %s", SDL_GetError());
            return nullptr;
        }
        renderer = SdlRenderer::createForWindow(window);
        if (renderer && !renderer->isSoftware()) break;
    }
    if (!renderer) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // How frames drawn in part reach the screen rides on the same line (a trace's window-only line).
    const char* partial = !renderer->isPartialRedraw()    ? ""
                          : renderer->windowKeepsPixels() ? ", redrawn in part in the window"
                                                          : ", redrawn in part through a copy of the screen";
    ENG_LOGI("app", "window renderer: %s%s", renderer->backendName(), partial);
    auto* view = new SdlView(title, window, std::move(renderer));
    view->autorelease();
    return view;
}

SdlView::SdlView(const std::string& title, SDL_Window* window, std::unique_ptr<Renderer> renderer)
    : View(title, std::move(renderer), Size(Renderer::kDesignWidth, Renderer::kDesignHeight)),
      _window(window) {}

SdlView::~SdlView() {
    // The renderer belongs to the window in SDL; it has to go first.
    destroyRenderer();
    SDL_DestroyWindow(_window);
}

// Asks SDL on each call, so the result follows a resize, while the base class was given the fixed
// design size.
Size SdlView::frameSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return Size(float(w), float(h));
}

}  // namespace eng
