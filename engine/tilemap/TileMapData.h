// Plain data read from a TMX tile map: tilesets, tile layers, object groups and custom properties.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// One custom property: its declared type and the text exactly as written in the file.
struct MapProperty {
    enum class Type { String, Int, Float, Bool, Color, File, Object, Class };
    std::string name;
    Type type = Type::String;
    std::string typeName = "string";   // the type attribute as written ("string" when absent)
    std::string value;                 // raw text
    std::vector<MapProperty> members;  // members of a class property

    int toInt(int fallback = 0) const;
    float toFloat(float fallback = 0.0f) const;
    bool toBool(bool fallback = false) const;
    // "#AARRGGBB" or "#RRGGBB" as 0xAARRGGBB (alpha 0xff when absent); fallback when not a colour.
    uint32_t toArgb(uint32_t fallback = 0) const;
};

// Properties of one map element, in file order.
struct MapProperties {
    std::vector<MapProperty> list;

    const MapProperty* find(std::string_view name) const;
    // The raw text of the property, or fallback when there is none of that name.
    std::string value(std::string_view name, const std::string& fallback = {}) const;
    bool empty() const { return list.empty(); }
    size_t size() const { return list.size(); }
};

// The gid of a cell or tile object with its flip flags taken apart.
struct TileCell {
    uint32_t gid = 0;  // 0 = empty
    bool flipHorizontal = false;
    bool flipVertical = false;
    bool flipDiagonal = false;

    bool empty() const { return gid == 0; }
    bool flipped() const { return flipHorizontal || flipVertical || flipDiagonal; }
    // Splits a raw gid as stored in the file (flags in the top bits).
    static TileCell fromRaw(uint32_t raw);
};

// A tile of a tileset that carries data of its own (its picture in an image-collection tileset).
struct TileSetTile {
    int id = 0;  // local id within the tileset
    std::string type;
    std::string imageSource;  // as written; empty when the tile has no picture of its own
    std::string imagePath;    // resolved against the tileset's folder
    int imageWidth = 0, imageHeight = 0;
    // Sub-rectangle of the picture (whole picture when width or height is 0).
    int x = 0, y = 0, width = 0, height = 0;
    MapProperties properties;
};

struct TileSetData {
    uint32_t firstGid = 1;
    std::string source;  // the external .tsx file as written in the map; empty when embedded
    std::string name;
    int tileWidth = 0, tileHeight = 0;
    int margin = 0, spacing = 0;
    int columns = 0;    // 0 when unknown (old files) or for image collections
    int tileCount = 0;  // 0 when unknown
    int tileOffsetX = 0, tileOffsetY = 0;
    std::string imageSource;              // as written; empty for an image-collection tileset
    std::string imagePath;                // resolved against the tileset's folder
    int imageWidth = 0, imageHeight = 0;  // 0 when the file does not say
    std::vector<TileSetTile> tiles;       // sorted by id
    MapProperties properties;

    bool isImageCollection() const { return imageSource.empty(); }
    const TileSetTile* tile(int localId) const;
    // One past the last gid this tileset may hand out; 0 when the file leaves that open.
    uint32_t gidEnd() const;
    // Atlas columns: the attribute, else derived from the picture width (pass it when the file has none).
    int atlasColumns(int pictureWidth = 0) const;
};

struct TileLayerData {
    std::string name;
    int width = 0, height = 0;
    float opacity = 1.0f;
    bool visible = true;
    float offsetX = 0.0f, offsetY = 0.0f;  // pixels, y down as in the file
    MapProperties properties;
    std::vector<uint32_t> rawGids;  // row-major, row 0 at the top, flags still set

    size_t cellCount() const { return rawGids.size(); }
    // Cell at column col, row row (row 0 = top row); an empty cell outside the layer.
    TileCell cell(int col, int row) const;
    TileCell cellAt(size_t index) const {
        return index < rawGids.size() ? TileCell::fromRaw(rawGids[index]) : TileCell{};
    }
};

struct MapObject {
    enum class Shape { Rectangle, Ellipse, Point, Polygon, Polyline, Text };
    int id = 0;
    std::string name;
    std::string type;                           // "type" attribute, or the newer "class"
    float x = 0, y = 0, width = 0, height = 0;  // as in the file: pixels, y down from the top
    // map height in pixels - y - height: the lower edge, y up from the bottom. Tile objects (tile.gid != 0)
    // are anchored at their lower-left corner in the file, so their lower edge is yUp + height.
    float yUp = 0;
    float rotation = 0;
    bool visible = true;
    Shape shape = Shape::Rectangle;
    std::vector<std::pair<float, float>> points;  // polygon / polyline points relative to (x, y), y down
    TileCell tile;                                // tile objects: their gid and flips (gid 0 otherwise)
    MapProperties properties;
};

struct ObjectGroupData {
    std::string name;
    float opacity = 1.0f;
    bool visible = true;
    MapProperties properties;
    std::vector<MapObject> objects;  // file order

    // First object of that name; nullptr when none.
    const MapObject* object(std::string_view name) const;
};

struct TileMapData {
    std::string path;  // file read (or the name given for text)
    std::string orientation = "orthogonal";
    int width = 0, height = 0;  // in cells
    int tileWidth = 0, tileHeight = 0;
    MapProperties properties;
    std::vector<TileSetData> tilesets;          // sorted by first gid
    std::vector<TileLayerData> layers;          // tile layers in drawing order (groups flattened)
    std::vector<ObjectGroupData> objectGroups;  // file order (groups flattened)

    int pixelWidth() const { return width * tileWidth; }
    int pixelHeight() const { return height * tileHeight; }
    const ObjectGroupData* objectGroup(std::string_view name) const;
    const TileLayerData* layer(std::string_view name) const;
    const MapProperty* property(std::string_view name) const { return properties.find(name); }
    // Tileset holding gid (flags cleared); nullptr for 0 or a gid no tileset covers.
    const TileSetData* tilesetForGid(uint32_t gid) const;
};

}  // namespace eng
