// Turns picture files and in-memory images into textures (decoding lives in the SDL backend).
#pragma once

#include <string>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace eng {

// Decodes a PNG or JPEG file within the limits of PictureHeader.h. Auto-released texture, or nullptr with
// the reason in `error`.
Texture* loadTextureFile(const std::string& fullPath, std::string* error);
// Copies the pixels of `image` into a new auto-released texture named `name`.
Texture* createTextureFromImage(const Image& image, const std::string& name);

}  // namespace eng
