// The reference for the draw benchmark: the same quads drawn straight with SDL_RenderCopy, no engine.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Image.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace bench {

// A quad in window pixels (origin top-left).
struct PlainQuad {
    float x, y, w, h;
    uint8_t alpha;
    bool mirrored;
};

class PlainSdlLoop {
public:
    // A software renderer on its own width x height surface, with `picture` as its one texture.
    PlainSdlLoop(int width, int height, const eng::Image& picture);
    ~PlainSdlLoop();
    PlainSdlLoop(const PlainSdlLoop&) = delete;
    PlainSdlLoop& operator=(const PlainSdlLoop&) = delete;

    // Clears, draws every quad and flushes, as a frame would.
    void drawFrame(const std::vector<PlainQuad>& quads);

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
};

}  // namespace bench
