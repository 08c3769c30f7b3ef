// Picture decoding with SDL_image; every texture keeps its pixels as a 32-bit ARGB surface.
#include "engine/render/TextureLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/sdl/PictureDecode.h"
#include "engine/render/sdl/SdlTextureData.h"

namespace eng {

namespace {
Texture* wrapSurface(SDL_Surface* loaded, const std::string& name, std::string* error) {
    // JPEG and RGB pictures have no transparent pixel; palettes and colour keys may have.
    const bool opaque = !SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) && !loaded->format->palette &&
                        !SDL_HasColorKey(loaded);
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    const int w = surface->w, h = surface->h;
    auto data = std::make_unique<SdlTextureData>(surface);
    data->setOpaque(opaque);
    return Texture::createWithData(std::move(data), w, h, name);
}
}  // namespace

Texture* loadTextureFile(const std::string& fullPath, std::string* error) {
    SDL_Surface* loaded = loadPictureSurface(fullPath, error);
    if (!loaded) return nullptr;
    return wrapSurface(loaded, fullPath, error);
}

Texture* createTextureFromImage(const Image& image, const std::string& name) {
    if (image.empty()) return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image.width(), image.height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch;
        for (int x = 0; x < image.width(); ++x) {
            const Color4B c = image.pixel(x, y);
            row[4 * x + 0] = c.r;
            row[4 * x + 1] = c.g;
            row[4 * x + 2] = c.b;
            row[4 * x + 3] = c.a;
        }
    }
    SDL_UnlockSurface(surface);
    return wrapSurface(surface, name, nullptr);
}

}  // namespace eng
