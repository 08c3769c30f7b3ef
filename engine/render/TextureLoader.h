// Turns picture files and in-memory images into textures (decoding lives in the SDL backend).
#pragma once

#include <string>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace eng {

// A PNG or JPEG file within the limits of PictureHeader.h, sized from its header; the pixels are decoded
// when a renderer first needs them (a body that fails to decode then draws nothing, with one log line).
// Auto-released texture, or nullptr with the reason in `error`.
Texture* loadTextureFile(const std::string& fullPath, std::string* error);
// Copies the pixels of `image` into a new auto-released texture named `name`.
Texture* createTextureFromImage(const Image& image, const std::string& name);

}  // namespace eng
