// SdlTextureData: surface ownership and per-renderer device copies.
// Limits: single-threaded (the engine's main thread), like the rest of the renderer.
#include "engine/render/sdl/SdlTextureData.h"

#include <algorithm>
#include <unordered_set>

#include "engine/render/sdl/PictureDecode.h"

namespace eng {

namespace {
// Never destroyed: textures held by other singletons are freed during exit, after function statics of
// this file could already be gone.
std::unordered_set<SdlTextureData*>& liveData() {
    static auto* live = new std::unordered_set<SdlTextureData*>();
    return *live;
}
}  // namespace

SdlTextureData::SdlTextureData(SDL_Surface* surface) : _surface(surface) {
    liveData().insert(this);
}

SdlTextureData::SdlTextureData(const std::string& file, int wide, int high)
    : _surface(nullptr), _opacityKnown(false), _pending(true), _file(file), _wide(wide), _high(high) {
    liveData().insert(this);
}

SdlTextureData::~SdlTextureData() {
    liveData().erase(this);
    for (const Copy& copy : _copies) SDL_DestroyTexture(copy.texture);
    if (_surface) SDL_FreeSurface(_surface);
}

SDL_Surface* SdlTextureData::convert(SDL_Surface* loaded, bool* opaque, std::string* error) {
    // JPEG and RGB pictures have no transparent pixel; palettes and colour keys may have.
    if (opaque)
        *opaque = !SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) && !loaded->format->palette &&
                  !SDL_HasColorKey(loaded);
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    return surface;
}

SDL_Surface* SdlTextureData::decodeFile(const std::string& path, bool* opaque, std::string* error) {
    // Within the loader's size limits, also when the file changed since it was first decoded.
    SDL_Surface* loaded = loadPictureSurface(path, error);
    if (!loaded) return nullptr;
    return convert(loaded, opaque, error);
}

bool SdlTextureData::dropSurface() {
    if (_file.empty()) return false;
    if (_surface) SDL_FreeSurface(_surface);
    _surface = nullptr;
    _pending = false;
    return true;
}

SDL_Surface* SdlTextureData::decodeAgain(std::string* error) const {
    if (_file.empty()) {
        if (error) *error = "the picture was made in code and has no file";
        return nullptr;
    }
    if (_failed) {
        if (error) *error = "the picture could not be decoded before";
        return nullptr;
    }
    bool opaque = false;
    SDL_Surface* surface = decodeFile(_file, &opaque, error);
    // The texture was sized from the header when it was loaded: a file changed since then is refused
    // rather than drawn with the wrong texture coordinates.
    if (surface && _wide > 0 && (surface->w != _wide || surface->h != _high)) {
        if (error)
            *error = "the file changed size since it was loaded (" + std::to_string(surface->w) + " x " +
                     std::to_string(surface->h) + ", was " + std::to_string(_wide) + " x " +
                     std::to_string(_high) + ")";
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    if (!surface) {
        _failed = true;
        return nullptr;
    }
    if (!_opacityKnown) {
        _opaque = opaque;
        _opacityKnown = true;
    }
    return surface;
}

SDL_Surface* SdlTextureData::decoded(std::string* error) const {
    if (_surface || !_pending) return _surface;
    _surface = decodeAgain(error);
    if (_surface) _pending = false;
    return _surface;
}

bool SdlTextureData::isOpaque() const {
    if (!_opacityKnown) decoded(nullptr);
    return _opaque;
}

SDL_Texture* SdlTextureData::deviceTexture(SDL_Renderer* renderer, bool exact) const {
    for (const Copy& copy : _copies) {
        if (copy.renderer == renderer && copy.exact == exact) return copy.texture;
    }
    return nullptr;
}

void SdlTextureData::setDeviceTexture(SDL_Renderer* renderer, SDL_Texture* texture, bool exact) {
    for (Copy& copy : _copies) {
        if (copy.renderer == renderer && copy.exact == exact) {
            if (copy.texture != texture) SDL_DestroyTexture(copy.texture);
            copy.texture = texture;
            return;
        }
    }
    _copies.push_back(Copy{renderer, texture, exact});
}

void SdlTextureData::forgetRenderer(SDL_Renderer* renderer) {
    for (SdlTextureData* data : liveData()) {
        auto& copies = data->_copies;
        copies.erase(std::remove_if(copies.begin(), copies.end(),
                                    [renderer](const Copy& copy) {
                                        if (copy.renderer != renderer) return false;
                                        SDL_DestroyTexture(copy.texture);
                                        return true;
                                    }),
                     copies.end());
    }
}

}  // namespace eng
