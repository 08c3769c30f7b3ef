// PlainFrame: one recorded engine frame turned into the calls a hand-written SDL program would make
// (the same quads from the same pictures), drawn with nothing but those calls.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/render/DrawList.h"

namespace bench {

class PlainFrame {
public:
    // Draws on `renderer` (not owned), whose output is outW x outH pixels; `window` true: a window
    // (smoothed pictures, presented), false: an offscreen surface (exact pixels, flushed).
    PlainFrame(SDL_Renderer* renderer, int outW, int outH, bool window);
    ~PlainFrame();
    PlainFrame(const PlainFrame&) = delete;
    PlainFrame& operator=(const PlainFrame&) = delete;

    // Replaces the calls with those of `frame`; the pictures get SDL textures of this renderer. False
    // (and `error` set) when the frame holds something a plain loop would not draw (render targets).
    bool load(const eng::DrawList& frame, std::string& error);
    // Clears, makes every call, then presents (window) or flushes (offscreen).
    void draw();
    size_t calls() const { return _ops.size(); }

    // One SDL call of the frame, its arguments worked out beforehand.
    struct Op {
        enum class Kind { Copy, CopyEx, Geometry, Fill } kind = Kind::Copy;
        SDL_Texture* texture = nullptr;
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color mod{255, 255, 255, 255};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    // The renderer's texture of `surface`; `exact`: sampling the nearest texel (one texel per pixel).
    SDL_Texture* textureFor(SDL_Surface* surface, bool exact);
    std::vector<Op>& ops() { return _ops; }
    void setClear(SDL_Color clear) { _clear = clear; }

private:
    SDL_Renderer* _renderer;
    int _outW, _outH;
    bool _window;
    SDL_Color _clear{0, 0, 0, 255};
    std::vector<Op> _ops;
    std::map<std::pair<SDL_Surface*, bool>, SDL_Texture*> _textures;
};

}  // namespace bench
