// Fuzz target: the TMX reader with its external tilesets. The input is the map text, optionally followed by
// files separated by a line "=====": the n-th file the reader asks for (a .tsx tileset) gets the n-th
// part, so the fuzzer reaches tileset parsing without having to guess file names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/tilemap/TileMapReader.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::vector<std::string> splitParts(const std::string& input) {
    static const std::string kSeparator = "\n=====\n";
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = input.find(kSeparator, start);
        if (at == std::string::npos) {
            parts.push_back(input.substr(start));
            return parts;
        }
        parts.push_back(input.substr(start, at - start));
        start = at + kSeparator.size();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = splitParts(std::string(reinterpret_cast<const char*>(data), size));
    std::map<std::string, size_t> served;  // requested path -> part
    const eng::TileMapReader::FileLoader loader = [&](const std::string& path) -> std::optional<std::string> {
        auto it = served.find(path);
        if (it == served.end()) it = served.emplace(path, served.size() + 1).first;
        if (it->second >= parts.size()) return std::nullopt;
        return parts[it->second];
    };
    std::string error;
    const std::optional<eng::TileMapData> map =
        eng::TileMapReader::readString(parts[0], "maps/", "fuzz.tmx", loader, &error);
    if (!map) {
        fuzz::checkErrorLine(error, "tilemap");
        return 0;
    }
    // Reading cells of an accepted map, inside and just outside each layer, must stay in bounds.
    for (const auto& layer : map->layers) {
        for (int row = -1; row <= layer.height && row < 64; ++row)
            for (int col = -1; col <= layer.width && col < 64; ++col)
                (void)map->tilesetForGid(layer.cell(col, row).gid);
        (void)layer.cellAt(layer.cellCount());
    }
    for (const auto& tileset : map->tilesets) {
        (void)tileset.gidEnd();
        (void)tileset.atlasColumns(tileset.imageWidth);
        (void)tileset.tile(0);
        (void)tileset.tile(-1);
    }
    return 0;
}
