// Start-up check: the resource folder must hold every asset file the game's code names.
#pragma once

#include <string>
#include <vector>

class AssetCheck {
public:
    // Every file the code names: game::allAssetPaths() and each hero's skeleton file.
    static std::vector<std::string> requiredPaths();
    // The required paths that are not regular files under `root`, in list order.
    static std::vector<std::string> missing(const std::string& root);
    // True when nothing is missing; otherwise logs one message naming the folder and the missing files
    // (tag "main"), so the program can stop before any screen fails on a file it cannot find.
    static bool verify(const std::string& root);
};
