// SDL pixel data of a texture: the decoded surface plus one SDL_Texture per renderer that drew it.
#pragma once

#include <vector>

#include <SDL.h>

#include "engine/render/TextureData.h"

namespace eng {

class SdlTextureData : public TextureData {
public:
    // Takes ownership of `surface` (nullptr for a render target, whose pixels live on the device).
    explicit SdlTextureData(SDL_Surface* surface);
    ~SdlTextureData() override;

    SDL_Surface* surface() const { return _surface; }
    // True when every pixel is opaque (decoded from a picture without alpha): such a picture may be
    // copied without blending.
    bool isOpaque() const { return _opaque; }
    void setOpaque(bool opaque) { _opaque = opaque; }
    SDL_Texture* deviceTexture(SDL_Renderer* renderer) const;
    // Keeps `texture` (owned from now on) as the copy for `renderer`.
    void setDeviceTexture(SDL_Renderer* renderer, SDL_Texture* texture);

    // Destroys the copies made for `renderer` in every texture; called before that renderer goes away.
    static void forgetRenderer(SDL_Renderer* renderer);

private:
    struct Copy {
        SDL_Renderer* renderer;
        SDL_Texture* texture;
    };
    SDL_Surface* _surface;
    bool _opaque = false;
    std::vector<Copy> _copies;  // rarely more than one (window plus screenshot renderer)
};

}  // namespace eng
