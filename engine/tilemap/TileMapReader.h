// Reads orthogonal TMX tile maps (and their external .tsx tilesets) into TileMapData.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/tilemap/TileMapData.h"

namespace eng {

// Reads TMX files with tinyxml2 and zlib. On any problem it logs one line naming the file and the
// problem (tag "TileMap") and returns an empty optional; it never reads past its input.
class TileMapReader {
public:
    // Returns a file's bytes, or nullopt when it cannot be read. The default reads the file system.
    using FileLoader = std::function<std::optional<std::string>(const std::string& path)>;

    // Limits beyond which a map is refused as absurd.
    static constexpr int kMaxMapCells = 4096;           // per side
    static constexpr long kMaxTotalCells = 16L << 20;   // all tile layers together
    static constexpr int kMaxTileSize = 4096;           // pixels per side of a tile
    static constexpr int kMaxPictureSize = 16384;       // pixels per side of a tileset picture
    static constexpr size_t kMaxFileBytes = 64u << 20;  // a map or tileset file
    static constexpr int kMaxGroupDepth = 16;           // nested layer groups / class properties
    static constexpr size_t kMaxObjects = 1u << 20;     // objects in the whole map
    static constexpr size_t kMaxTilesets = 4096;

    // path: where the map is; external tilesets and pictures resolve against its folder.
    // error (optional) receives the logged problem.
    static std::optional<TileMapData> readFile(const std::string& path, const FileLoader& loader = {},
                                               std::string* error = nullptr);
    // xml: the map text; baseDir: folder that external tilesets and pictures are relative to;
    // name: how the map is called in log lines and TileMapData::path.
    static std::optional<TileMapData> readString(const std::string& xml, const std::string& baseDir,
                                                 const std::string& name = "(map text)",
                                                 const FileLoader& loader = {}, std::string* error = nullptr);
};

}  // namespace eng
