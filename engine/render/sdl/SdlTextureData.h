// SDL pixel data of a texture: the decoded surface plus one SDL_Texture per renderer that drew it.
#pragma once

#include <string>
#include <vector>

#include <SDL.h>

#include "engine/render/TextureData.h"

namespace eng {

class SdlTextureData : public TextureData {
public:
    // Takes ownership of `surface` (nullptr for a render target, whose pixels live on the device).
    explicit SdlTextureData(SDL_Surface* surface);
    ~SdlTextureData() override;

    // The decoded pixels; nullptr for a render target and for a picture whose pixels were dropped
    // after their upload to the GPU (decodeAgain() makes them again from the file).
    SDL_Surface* surface() const { return _surface; }
    // The picture file the pixels were decoded from ("" for pixels made in code, which are never dropped).
    void setSourceFile(const std::string& path) { _file = path; }
    const std::string& sourceFile() const { return _file; }
    // Frees the decoded pixels of a picture that has a file to decode them from again; false (and
    // nothing freed) otherwise.
    bool dropSurface();
    // A new 32-bit ARGB surface decoded from the source file (the caller frees it), or nullptr with the
    // reason in `error`.
    SDL_Surface* decodeAgain(std::string* error) const;
    // Decodes a picture file into a 32-bit ARGB surface; `opaque` tells whether the file has no
    // transparency at all.
    static SDL_Surface* decodeFile(const std::string& path, bool* opaque, std::string* error);
    // Converts any surface (freed here) the same way.
    static SDL_Surface* convert(SDL_Surface* loaded, bool* opaque, std::string* error);
    // True when every pixel is opaque (decoded from a picture without alpha): such a picture may be
    // copied without blending.
    bool isOpaque() const { return _opaque; }
    void setOpaque(bool opaque) { _opaque = opaque; }
    // The copy for `renderer` sampling smoothly, or (`exact`) the one sampling the nearest texel, kept for
    // copies at one texel per pixel, where both give the same pixels and the nearest costs far less.
    SDL_Texture* deviceTexture(SDL_Renderer* renderer, bool exact = false) const;
    // Keeps `texture` (owned from now on) as that copy.
    void setDeviceTexture(SDL_Renderer* renderer, SDL_Texture* texture, bool exact = false);

    // Destroys the copies made for `renderer` in every texture; called before that renderer goes away.
    static void forgetRenderer(SDL_Renderer* renderer);

private:
    struct Copy {
        SDL_Renderer* renderer;
        SDL_Texture* texture;
        bool exact;
    };
    SDL_Surface* _surface;
    std::string _file;
    bool _opaque = false;
    std::vector<Copy> _copies;  // rarely more than one (window plus screenshot renderer)
};

}  // namespace eng
