// PlainSdlLoop: the draw calls a hand-written SDL program would make for the benchmark's quads.
#include "sdl/PlainSdlLoop.h"

#include <SDL.h>

namespace bench {

// Draws a list of quads that share one picture through SDL's software renderer into a surface in
// memory. The constructor builds the surface, renderer and texture once and drawFrame reuses them,
// so a frame's time holds no set-up.
PlainSdlLoop::PlainSdlLoop(int width, int height, const eng::Image& picture) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<eng::Color4B*>(picture.pixels().data()), picture.width(), picture.height(), 32,
        picture.width() * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_ARGB8888, 0);
    _texture = SDL_CreateTextureFromSurface(_renderer, converted);
    SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(converted);
    SDL_FreeSurface(pixels);
}

PlainSdlLoop::~PlainSdlLoop() {
    // The renderer goes after its texture, because destroying it first would free the texture too,
    // and before the surface it draws into.
    SDL_DestroyTexture(_texture);
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_surface);
}

void PlainSdlLoop::drawFrame(const std::vector<PlainQuad>& quads) {
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    for (const PlainQuad& q : quads) {
        const SDL_FRect dst{q.x, q.y, q.w, q.h};
        SDL_SetTextureAlphaMod(_texture, q.alpha);
        if (q.mirrored) {
            SDL_RenderCopyExF(_renderer, _texture, nullptr, &dst, 0, nullptr, SDL_FLIP_HORIZONTAL);
        } else {
            SDL_RenderCopyF(_renderer, _texture, nullptr, &dst);
        }
    }
    // SDL may queue the calls above; flushing runs them now, so their cost falls inside this
    // frame.
    SDL_RenderFlush(_renderer);
}

}  // namespace bench
