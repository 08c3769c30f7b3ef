// Picture files become textures from their checked header alone (decoded by SdlTextureData at first use,
// within the size limits); pixels made in code become a 32-bit ARGB surface at once.
#include "engine/render/TextureLoader.h"

#include <SDL.h>

#include "engine/render/sdl/PictureDecode.h"
#include "engine/render/sdl/SdlTextureData.h"

namespace eng {

namespace {
// Hands `surface` over to the texture's data, whose destructor frees it, so the caller must not
// free it afterwards. `file` decides whether dropSurface may later release the pixels: it refuses
// while the path is empty.
Texture* wrapSurface(SDL_Surface* surface, bool opaque, const std::string& name, const std::string& file) {
    const int w = surface->w, h = surface->h;
    auto data = std::make_unique<SdlTextureData>(surface);
    data->setOpaque(opaque);
    data->setSourceFile(file);
    return Texture::createWithData(std::move(data), w, h, name);
}
}  // namespace

// Succeeds on the header alone, so a picture with damaged pixel data still gives a texture here
// and fails at its first decode. The header's size goes to the data too, which refuses a decode of
// any other size.
Texture* loadTextureFile(const std::string& fullPath, std::string* error) {
    const std::optional<PictureHeader> header = checkPictureFile(fullPath, error);
    if (!header) return nullptr;
    const int w = int(header->width), h = int(header->height);
    return Texture::createWithData(std::make_unique<SdlTextureData>(fullPath, w, h), w, h, fullPath);
}

Texture* createTextureFromImage(const Image& image, const std::string& name) {
    if (image.empty()) return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image.width(), image.height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < image.height(); ++y) {
        // Rows are stepped by pitch, as SDL may pad them beyond 4 * width bytes.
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
    bool opaque = false;
    // convert frees `surface` even when it fails. `opaque` comes out false whatever the alpha
    // values, because it is judged by the format and RGBA32 has an alpha channel.
    SDL_Surface* converted = SdlTextureData::convert(surface, &opaque, nullptr);
    if (!converted) return nullptr;
    return wrapSurface(converted, opaque, name, "");
}

}  // namespace eng
