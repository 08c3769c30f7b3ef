// Decodes a picture file into an SDL surface once its header has passed the loader's size limits.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "engine/render/PictureHeader.h"

namespace eng {

// PNG or JPEG within the limits of PictureHeader.h; nullptr with the reason in `error` otherwise.
SDL_Surface* loadPictureSurface(const std::string& path, std::string* error);
// The same checks without decoding: the header of a picture loadPictureSurface would decode, or nullopt
// with the reason in `error`.
std::optional<PictureHeader> checkPictureFile(const std::string& path, std::string* error);

}  // namespace eng
