// The map node: draws each visible tile layer cell by cell (culled to the design area) with the cell's
// flips, and keeps the parsed map for object lookups. Dependencies: scene, render, base, log.
#include "engine/tilemap/TileMap.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Redraw.h"
#include "engine/base/Resources.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/tilemap/TileMapReader.h"

namespace eng {

namespace {

constexpr const char* kTileMapTag = "TileMap";

// Loads one picture if the file is there; a missing file is only counted (the caller reports it once).
Texture* loadPicture(const std::string& path, int& missing, std::string& firstMissing) {
    if (path.empty()) return nullptr;
    if (!Resources::instance().exists(path)) {
        if (missing++ == 0) firstMissing = path;
        return nullptr;
    }
    Texture* t = TextureCache::instance().load(path);  // logs a broken picture itself
    if (t) t->retain();
    return t;
}

// Maps the tile quad (0,0)-(w,h), y up, onto the cell in node space. The file's flips work on the
// picture seen y down: the diagonal flip swaps x and y first, then the horizontal and vertical flips
// mirror the result. (x0, y0) is the lower-left corner of the drawn rectangle.
AffineTransform tileTransform(const TileCell& cell, float w, float h, float x0, float y0) {
    const float dw = cell.flipDiagonal ? h : w;  // drawn size
    const float dh = cell.flipDiagonal ? w : h;
    auto map = [&](float qx, float qy) {
        float px = qx, py = h - qy;  // picture space, y down
        float dx = cell.flipDiagonal ? py : px;
        float dy = cell.flipDiagonal ? px : py;
        if (cell.flipHorizontal) dx = dw - dx;
        if (cell.flipVertical) dy = dh - dy;
        return Vec2(x0 + dx, y0 + (dh - dy));
    };
    const Vec2 o = map(0, 0), ex = map(1, 0), ey = map(0, 1);
    return AffineTransform{ex.x - o.x, ex.y - o.y, ey.x - o.x, ey.y - o.y, o.x, o.y};
}

// floor(v) as a cell index, kept in int range whatever the transform made of v.
int cellIndex(float v) {
    if (!(v > -1e6f)) return -1;  // also NaN
    if (v > 1e6f) return 1000000;
    return static_cast<int>(std::floor(v));
}

}  // namespace

TileMap* TileMap::create(const std::string& path) {
    TileMapReader::FileLoader loader = [](const std::string& p) { return Resources::instance().read(p); };
    std::optional<TileMapData> data = TileMapReader::readFile(path, loader);
    if (!data) return nullptr;  // the reader logged the problem
    return createWithData(std::move(*data));
}

TileMap* TileMap::createWithData(TileMapData data) {
    auto* map = new TileMap();
    if (!map->initWithData(std::move(data))) {
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

TileMap::~TileMap() {
    for (Pictures& p : _pictures) {
        if (p.atlas) p.atlas->release();
        for (Texture* t : p.tiles)
            if (t) t->release();
    }
}

bool TileMap::initWithData(TileMapData data) {
    if (!Node::init()) return false;
    if (data.width <= 0 || data.height <= 0 || data.tileWidth <= 0 || data.tileHeight <= 0) {
        logPrint(LogPriority::Error, kTileMapTag, "TMX map '%s': no cells to show", data.path.c_str());
        return false;
    }
    _data = std::move(data);
    setContentSize(Size(float(_data.pixelWidth()), float(_data.pixelHeight())));
    loadPictures();
    return true;
}

void TileMap::loadPictures() {
    Redraw::request();
    _pictures.resize(_data.tilesets.size());
    _maxTileWidth = _data.tileWidth;
    _maxTileHeight = _data.tileHeight;
    for (size_t i = 0; i < _data.tilesets.size(); ++i) {
        const TileSetData& ts = _data.tilesets[i];
        Pictures& pics = _pictures[i];
        int missing = 0;
        std::string firstMissing;
        _maxTileWidth = std::max(_maxTileWidth, ts.tileWidth + std::abs(ts.tileOffsetX));
        _maxTileHeight = std::max(_maxTileHeight, ts.tileHeight + std::abs(ts.tileOffsetY));
        if (!ts.isImageCollection()) {
            pics.atlas = loadPicture(ts.imagePath, missing, firstMissing);
        } else {
            pics.tiles.resize(ts.tiles.size(), nullptr);
            for (size_t k = 0; k < ts.tiles.size(); ++k) {
                const TileSetTile& tile = ts.tiles[k];
                if (tile.imagePath.empty()) continue;
                pics.tiles[k] = loadPicture(tile.imagePath, missing, firstMissing);
                int w = tile.width > 0 ? tile.width
                                       : (pics.tiles[k] ? pics.tiles[k]->getPixelsWide() : tile.imageWidth);
                int h = tile.height > 0 ? tile.height
                                        : (pics.tiles[k] ? pics.tiles[k]->getPixelsHigh() : tile.imageHeight);
                _maxTileWidth = std::max(_maxTileWidth, w + std::abs(ts.tileOffsetX));
                _maxTileHeight = std::max(_maxTileHeight, h + std::abs(ts.tileOffsetY));
            }
        }
        if (missing == 1) {
            logPrint(LogPriority::Warning, kTileMapTag,
                     "TMX map '%s': tileset '%s' picture '%s' is missing; its tiles are not drawn",
                     _data.path.c_str(), ts.name.c_str(), firstMissing.c_str());
        } else if (missing > 1) {
            logPrint(LogPriority::Warning, kTileMapTag,
                     "TMX map '%s': tileset '%s' misses %d pictures (first '%s'); those tiles are not drawn",
                     _data.path.c_str(), ts.name.c_str(), missing, firstMissing.c_str());
        }
    }
}

bool TileMap::setLayerVisible(std::string_view name, bool visible) {
    for (TileLayerData& l : _data.layers) {
        if (l.name == name) {
            if (l.visible != visible) Redraw::request();
            l.visible = visible;
            return true;
        }
    }
    return false;
}

void TileMap::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (state.opacity == 0) return;
    const float tw = float(_data.tileWidth), th = float(_data.tileHeight);
    const float mapH = float(_data.pixelHeight());
    // The design area in node space, widened by the largest picture a cell may show.
    const Rect view =
        nodeToWorld.invert().applyToRect(Rect(0, 0, Renderer::kDesignWidth, Renderer::kDesignHeight));

    for (const TileLayerData& layer : _data.layers) {
        if (!layer.visible || layer.opacity <= 0.0f) continue;
        DrawState ls = state;
        ls.opacity = static_cast<uint8_t>(std::lround(state.opacity * std::clamp(layer.opacity, 0.0f, 1.0f)));
        if (ls.opacity == 0) continue;
        // Cell columns / rows whose picture may reach into the view (rows count from the top); generous by
        // the largest picture on every side.
        const float mw = float(_maxTileWidth), mh = float(_maxTileHeight);
        const int c0 = std::max(0, cellIndex((view.getMinX() - layer.offsetX - mw) / tw));
        const int c1 = std::min(layer.width - 1, cellIndex((view.getMaxX() - layer.offsetX + mw) / tw));
        const int r0 = std::max(0, cellIndex((mapH - layer.offsetY - view.getMaxY() - mh) / th));
        const int r1 =
            std::min(layer.height - 1, cellIndex((mapH - layer.offsetY - view.getMinY() + mh) / th));

        size_t tsIndex = 0;
        uint32_t lo = 1, hi = 0;  // gid range of tsIndex (empty at first)
        for (int row = r0; row <= r1; ++row) {
            for (int col = c0; col <= c1; ++col) {
                const TileCell cell = layer.cell(col, row);
                if (cell.empty()) continue;
                if (cell.gid < lo || cell.gid >= hi) {
                    const TileSetData* ts = _data.tilesetForGid(cell.gid);
                    if (!ts) continue;
                    tsIndex = static_cast<size_t>(ts - _data.tilesets.data());
                    lo = ts->firstGid;
                    hi = ts->gidEnd() ? ts->gidEnd() : 0xffffffffu;
                }
                const TileSetData& ts = _data.tilesets[tsIndex];
                const Pictures& pics = _pictures[tsIndex];
                const int localId = static_cast<int>(cell.gid - ts.firstGid);
                Texture* texture = nullptr;
                Rect src;
                if (!ts.isImageCollection()) {
                    texture = pics.atlas;
                    if (!texture) continue;
                    const int columns = ts.atlasColumns(texture->getPixelsWide());
                    if (columns <= 0) continue;
                    // 64-bit: a gid far past the picture must not wrap around into it.
                    const int64_t sx = ts.margin + int64_t(localId % columns) * (ts.tileWidth + ts.spacing);
                    const int64_t sy = ts.margin + int64_t(localId / columns) * (ts.tileHeight + ts.spacing);
                    if (sx + ts.tileWidth > texture->getPixelsWide() ||
                        sy + ts.tileHeight > texture->getPixelsHigh())
                        continue;
                    src = Rect(float(sx), float(sy), float(ts.tileWidth), float(ts.tileHeight));
                } else {
                    const TileSetTile* tile = ts.tile(localId);
                    if (!tile) continue;
                    texture = pics.tiles[static_cast<size_t>(tile - ts.tiles.data())];
                    if (!texture) continue;
                    src = tile->width > 0 && tile->height > 0
                              ? Rect(float(tile->x), float(tile->y), float(tile->width), float(tile->height))
                              : Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
                }
                // Never sample outside the picture, whatever the file claims.
                if (src.getMinX() < 0 || src.getMinY() < 0 ||
                    src.getMaxX() > float(texture->getPixelsWide()) ||
                    src.getMaxY() > float(texture->getPixelsHigh()))
                    continue;
                const float x0 = float(col) * tw + layer.offsetX + float(ts.tileOffsetX);
                const float y0 = mapH - float(row + 1) * th - layer.offsetY - float(ts.tileOffsetY);
                const AffineTransform local = tileTransform(cell, src.size.width, src.size.height, x0, y0);
                renderer.drawTexture(texture, src, AffineTransform::concat(local, nodeToWorld), src.size, ls);
            }
        }
    }
}

}  // namespace eng
