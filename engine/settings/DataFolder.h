// The user's data folder of the platform (implemented by the sdl/ backend).
#pragma once

#include <string>

namespace eng {

// The folder (ending in '/') where a program called appName keeps its files, created if needed;
// empty when the platform has none (no home folder).
std::string platformDataFolder(const std::string& appName);

}  // namespace eng
