// AssetCheck: looks up each named file once at start-up. Only presence is checked here; a file that is
// present but broken is reported by its reader when the game loads it, and the game goes on without it.
#include "game/app/AssetCheck.h"

#include <sys/stat.h>

#include "engine/log/Log.h"
#include "game/assets/AssetCatalog.h"
#include "game/fighters/HerosAnim.h"

namespace {

constexpr size_t kMaxNamed = 40;  // a wrong folder lacks everything; the first names are enough to see why

bool isFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::vector<std::string> AssetCheck::requiredPaths() {
    std::vector<std::string> paths = game::allAssetPaths();
    for (int id = 0; id < game::kHeroCount; ++id) paths.push_back(HerosAnim::animationFile(id));
    return paths;
}

std::vector<std::string> AssetCheck::missing(const std::string& root) {
    const std::string base = root.empty() || root.back() == '/' ? root : root + "/";
    std::vector<std::string> out;
    for (const std::string& path : requiredPaths())
        if (!isFile(base + path)) out.push_back(path);
    return out;
}

bool AssetCheck::verify(const std::string& root) {
    const std::vector<std::string> lacking = missing(root);
    if (lacking.empty()) return true;
    std::string names;
    for (size_t i = 0; i < lacking.size() && i < kMaxNamed; ++i) names += (i ? ", " : "") + lacking[i];
    if (lacking.size() > kMaxNamed) names += " and " + std::to_string(lacking.size() - kMaxNamed) + " more";
    eng::logPrint(
        eng::LogPriority::Error, "main",
        "the resource folder '%s' lacks %zu of the game's files: %s (reinstall the game, or give the "
        "right folder with --assets DIR)",
        root.c_str(), lacking.size(), names.c_str());
    return false;
}
