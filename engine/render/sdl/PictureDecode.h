// Decodes a picture file into an SDL surface once its header has passed the loader's size limits.
#pragma once

#include <SDL.h>

#include <string>

namespace eng {

// PNG or JPEG within the limits of PictureHeader.h; nullptr with the reason in `error` otherwise.
SDL_Surface* loadPictureSurface(const std::string& path, std::string* error);

}  // namespace eng
