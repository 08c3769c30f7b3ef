// SdlTextureData: surface ownership and per-renderer device copies.
// Limits: single-threaded (the engine's main thread), like the rest of the renderer.
#include "engine/render/sdl/SdlTextureData.h"

#include <algorithm>
#include <unordered_set>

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

SdlTextureData::~SdlTextureData() {
    liveData().erase(this);
    for (const Copy& copy : _copies) SDL_DestroyTexture(copy.texture);
    if (_surface) SDL_FreeSurface(_surface);
}

SDL_Texture* SdlTextureData::deviceTexture(SDL_Renderer* renderer) const {
    for (const Copy& copy : _copies) {
        if (copy.renderer == renderer) return copy.texture;
    }
    return nullptr;
}

void SdlTextureData::setDeviceTexture(SDL_Renderer* renderer, SDL_Texture* texture) {
    for (Copy& copy : _copies) {
        if (copy.renderer == renderer) {
            if (copy.texture != texture) SDL_DestroyTexture(copy.texture);
            copy.texture = texture;
            return;
        }
    }
    _copies.push_back(Copy{renderer, texture});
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
