// The user's data folder through SDL (on Linux $XDG_DATA_HOME/<app>/ or ~/.local/share/<app>/).
#include "engine/settings/DataFolder.h"

#include <SDL.h>

namespace eng {

std::string platformDataFolder(const std::string& appName) {
    char* path = SDL_GetPrefPath("", appName.c_str());
    if (!path) return {};
    std::string folder = path;
    SDL_free(path);
    return folder;
}

}  // namespace eng
