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
    // A picture file of `wide` x `high` pixels (its header already checked), decoded at its first use: a
    // picture that is never drawn (headless runs draw nothing but screenshots) is never decoded.
    SdlTextureData(const std::string& file, int wide, int high);
    ~SdlTextureData() override;

    // The decoded pixels kept now; nullptr for a render target, for a picture not decoded yet and for one
    // whose pixels were dropped after their upload to the GPU.
    SDL_Surface* surface() const { return _surface; }
    // The kept pixels, decoded (and kept) first if the picture was never decoded; nullptr for a render
    // target, after a drop, or when decoding fails (the reason in `error`).
    SDL_Surface* decoded(std::string* error) const;
    // The picture file the pixels were decoded from ("" for pixels made in code, which are never dropped).
    void setSourceFile(const std::string& path) { _file = path; }
    const std::string& sourceFile() const { return _file; }
    // Frees the decoded pixels of a picture that has a file to decode them from again, and keeps none from
    // then on (decoded() gives nullptr); false (and nothing freed) for pixels made in code.
    bool dropSurface();
    // A new 32-bit ARGB surface decoded from the source file (the caller frees it), or nullptr with the
    // reason in `error`.
    SDL_Surface* decodeAgain(std::string* error) const;
    // True once decoding the file failed: the picture then draws nothing and is not decoded again.
    bool decodeFailed() const { return _failed; }
    // Decodes a picture file into a 32-bit ARGB surface; `opaque` tells whether the file has no
    // transparency at all.
    static SDL_Surface* decodeFile(const std::string& path, bool* opaque, std::string* error);
    // Converts any surface (freed here) the same way.
    static SDL_Surface* convert(SDL_Surface* loaded, bool* opaque, std::string* error);
    // True when every pixel is opaque (decoded from a picture without alpha): such a picture may be
    // copied without blending. A picture not decoded yet is decoded to know.
    bool isOpaque() const;
    void setOpaque(bool opaque) {
        _opaque = opaque;
        _opacityKnown = true;
    }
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
    // Decoding is deferred to the first reader, which may hold the data const.
    mutable SDL_Surface* _surface;
    mutable bool _opaque = false;
    mutable bool _opacityKnown = true;
    mutable bool _pending = false;  // a file picture not decoded yet
    mutable bool _failed = false;
    std::string _file;
    int _wide = 0, _high = 0;   // the size the header gave (a file picture)
    std::vector<Copy> _copies;  // rarely more than one (window plus screenshot renderer)
};

}  // namespace eng
