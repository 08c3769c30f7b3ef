// Texture: a picture's size and its backend pixel data.
#include "engine/render/Texture.h"

namespace eng {

// Both factories hand back a texture already queued for autorelease, so a caller that keeps it
// must retain it. The pixel data moves in here.
Texture* Texture::createWithData(std::unique_ptr<TextureData> data, int pixelsWide, int pixelsHigh,
                                 const std::string& path) {
    auto* texture = new Texture();
    texture->_data = std::move(data);
    texture->_wide = pixelsWide;
    texture->_high = pixelsHigh;
    texture->_path = path;
    texture->autorelease();
    return texture;
}

// _path stays empty, and data() is null until setData is called.
Texture* Texture::createRenderTarget(int pixelsWide, int pixelsHigh) {
    auto* texture = new Texture();
    texture->_wide = pixelsWide;
    texture->_high = pixelsHigh;
    texture->_renderTarget = true;
    texture->autorelease();
    return texture;
}

Texture::~Texture() = default;

}  // namespace eng
