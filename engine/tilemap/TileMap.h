// A TMX tile map as one node: draws its visible tile layers and gives access to its object groups.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/tilemap/TileMapData.h"

namespace eng {

class Texture;

// Node space is the map's pixel space with y up: content size = map size in pixels, object positions
// (x, yUp) as the reader reports them. Anchor (0,0). Tileset pictures that are missing are reported in
// one log line per tileset; their tiles draw nothing while the rest of the map still draws.
class TileMap : public Node {
public:
    // `path` is relative to the resource folder (Resources) or absolute; tilesets and pictures resolve
    // against the map's folder. nullptr (after one log line) when the map cannot be read.
    static TileMap* create(const std::string& path);
    // A map already read; nullptr only when the data holds no cells at all (width or height 0).
    static TileMap* createWithData(TileMapData data);
    ~TileMap() override;

    const TileMapData& data() const { return _data; }
    // nullptr when the map has no group / layer of that name.
    const ObjectGroupData* objectGroup(std::string_view name) const { return _data.objectGroup(name); }
    const TileLayerData* layer(std::string_view name) const { return _data.layer(name); }
    const MapProperty* property(std::string_view name) const { return _data.property(name); }
    // The object's lower-left corner in node space: (x, map height - y - height).
    static Vec2 objectPosition(const MapObject& object) { return {object.x, object.yUp}; }
    // Map size in cells and the size of one cell in pixels.
    Size mapSize() const { return {float(_data.width), float(_data.height)}; }
    Size tileSize() const { return {float(_data.tileWidth), float(_data.tileHeight)}; }

    // Shows or hides one tile layer; false when there is none of that name.
    bool setLayerVisible(std::string_view name, bool visible);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

private:
    TileMap() = default;
    bool initWithData(TileMapData data);
    void loadPictures();

    // Pictures of one tileset, retained: the atlas, or one per entry of TileSetData::tiles.
    struct Pictures {
        Texture* atlas = nullptr;
        std::vector<Texture*> tiles;
    };
    TileMapData _data;
    std::vector<Pictures> _pictures;            // parallel to _data.tilesets
    int _maxTileWidth = 0, _maxTileHeight = 0;  // largest picture a cell may show (for culling)
};

}  // namespace eng
