// Lookups and value conversions on the data read from a TMX tile map. No dependencies.
#include "engine/tilemap/TileMapData.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace eng {

namespace {
constexpr uint32_t kFlipH = 0x80000000u;
constexpr uint32_t kFlipV = 0x40000000u;
constexpr uint32_t kFlipD = 0x20000000u;
// Hexagonal 120-degree rotation: meaningless on orthogonal maps but must not count as part of the gid.
constexpr uint32_t kRotateHex = 0x10000000u;
// Every flag bit has to be in this mask: one left out would stay in the gid and push it far past
// the tileset ranges.
constexpr uint32_t kFlagMask = kFlipH | kFlipV | kFlipD | kRotateHex;
}  // namespace

// Splits a raw cell value into gid and flips: 0xA0000005 gives gid 5 with the horizontal and
// diagonal flips set.
TileCell TileCell::fromRaw(uint32_t raw) {
    TileCell c;
    c.gid = raw & ~kFlagMask;
    c.flipHorizontal = (raw & kFlipH) != 0;
    c.flipVertical = (raw & kFlipV) != 0;
    c.flipDiagonal = (raw & kFlipD) != 0;
    return c;
}

int MapProperty::toInt(int fallback) const {
    const char* s = value.c_str();
    char* end = nullptr;
    // Cleared first because strtol sets errno on overflow but does not reset it on success.
    errno = 0;
    long v = std::strtol(s, &end, 10);
    // The whole string must be a number, so "" and "12px" both give the fallback. The INT32 bounds
    // matter where long is 64 bits wide.
    if (end == s || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return fallback;
    return static_cast<int>(v);
}

float MapProperty::toFloat(float fallback) const {
    const char* s = value.c_str();
    char* end = nullptr;
    float v = std::strtof(s, &end);
    if (end == s || *end != '\0') return fallback;
    return v;
}

bool MapProperty::toBool(bool fallback) const {
    if (value == "true" || value == "1") return true;
    if (value == "false" || value == "0") return false;
    return fallback;
}

// Takes 6 or 8 hex digits after an optional '#', with alpha first in the long form. "#ff8000" has
// no alpha and becomes opaque 0xffff8000.
uint32_t MapProperty::toArgb(uint32_t fallback) const {
    std::string_view s = value;
    if (!s.empty() && s[0] == '#') s.remove_prefix(1);
    if (s.size() != 6 && s.size() != 8) return fallback;
    uint32_t v = 0;
    for (char ch : s) {
        int d = (ch >= '0' && ch <= '9')   ? ch - '0'
                : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                           : -1;
        if (d < 0) return fallback;
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    return s.size() == 6 ? (0xff000000u | v) : v;
}

// The first match wins on duplicate names. The pointer refers into `list`, so changing the list
// can invalidate it.
const MapProperty* MapProperties::find(std::string_view name) const {
    for (const MapProperty& p : list)
        if (p.name == name) return &p;
    return nullptr;
}

std::string MapProperties::value(std::string_view name, const std::string& fallback) const {
    const MapProperty* p = find(name);
    return p ? p->value : fallback;
}

// Binary search, so `tiles` must stay sorted by id. TileMap::draw turns the returned pointer back
// into an index, which relies on it pointing into `tiles` itself.
const TileSetTile* TileSetData::tile(int localId) const {
    auto it = std::lower_bound(tiles.begin(), tiles.end(), localId,
                               [](const TileSetTile& t, int id) { return t.id < id; });
    return (it != tiles.end() && it->id == localId) ? &*it : nullptr;
}

int TileSetData::atlasColumns(int pictureWidth) const {
    if (columns > 0) return columns;
    int w = imageWidth > 0 ? imageWidth : pictureWidth;
    if (w <= 0 || tileWidth <= 0) return 0;
    // The last column has no spacing after it, hence the added `spacing`: width 68, margin 1,
    // spacing 2 and tiles of 32 give 68 / 34 = 2 columns.
    return std::max(0, (w - 2 * margin + spacing) / (tileWidth + spacing));
}

// One past the last gid, or 0 when the size can't be determined; callers treat 0 as open-ended.
uint32_t TileSetData::gidEnd() const {
    uint64_t count = 0;
    if (isImageCollection()) {
        // Ids of a collection may run past the count after tiles were removed in the editor.
        count = static_cast<uint64_t>(std::max(tileCount, 0));
        // Relies on the last entry having the highest id: tileCount 3 with a last id of 7 gives a
        // count of 8.
        if (!tiles.empty()) count = std::max<uint64_t>(count, static_cast<uint64_t>(tiles.back().id) + 1);
    } else if (tileCount > 0) {
        count = static_cast<uint64_t>(tileCount);
    } else if (imageHeight > 0 && tileHeight > 0 && atlasColumns() > 0) {
        int rows = std::max(0, (imageHeight - 2 * margin + spacing) / (tileHeight + spacing));
        count = static_cast<uint64_t>(rows) * static_cast<uint64_t>(atlasColumns());
    } else {
        return 0;
    }
    // Summed in 64 bits so a large firstGid can't wrap to a small end; the result is capped
    // instead.
    uint64_t end = static_cast<uint64_t>(firstGid) + count;
    return end > 0xffffffffu ? 0xffffffffu : static_cast<uint32_t>(end);
}

TileCell TileLayerData::cell(int col, int row) const {
    // Out-of-range coordinates give a default cell rather than reading a neighbouring row.
    if (col < 0 || row < 0 || col >= width || row >= height) return {};
    return cellAt(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col));
}

const MapObject* ObjectGroupData::object(std::string_view objectName) const {
    for (const MapObject& o : objects)
        if (o.name == objectName) return &o;
    return nullptr;
}

const ObjectGroupData* TileMapData::objectGroup(std::string_view groupName) const {
    for (const ObjectGroupData& g : objectGroups)
        if (g.name == groupName) return &g;
    return nullptr;
}

const TileLayerData* TileMapData::layer(std::string_view layerName) const {
    for (const TileLayerData& l : layers)
        if (l.name == layerName) return &l;
    return nullptr;
}

// Needs `tilesets` in ascending firstGid order, since the scan stops at the first one starting
// beyond `gid` and keeps the one before.
const TileSetData* TileMapData::tilesetForGid(uint32_t gid) const {
    if (gid == 0) return nullptr;
    const TileSetData* found = nullptr;
    for (const TileSetData& ts : tilesets) {
        if (ts.firstGid > gid) break;
        found = &ts;
    }
    if (!found) return nullptr;
    uint32_t end = found->gidEnd();
    // A gid in the gap between two tilesets belongs to neither: with ranges 1-96 and 101 up, gid
    // 98 gives null.
    if (end != 0 && gid >= end) return nullptr;
    return found;
}

}  // namespace eng
