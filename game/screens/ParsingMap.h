// The select screens' layout map: background tiles and the named points of portraits, slots and buttons.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/assets/AssetCatalog.h"

namespace eng {
class TileMap;
}

// Reads "SelectScene/selectScene.tmx" once, when it is built: its tile layers are drawn as this node's
// child, and the points of its object group "data" are copied into plain {"x", "y"} maps (design points,
// origin bottom-left). Every select screen builds its own; nothing is cached.
class ParsingMap : public eng::Layer {
public:
    using Point = std::map<std::string, float>;

    static constexpr const char* kMapFile = game::kSelectMap;

    // A new map layer read from kMapFile; auto-released, never null (a broken map leaves it empty).
    static ParsingMap* getInit();
    // The same from another file (tests use small maps of their own).
    static ParsingMap* getInit(const std::string& path);
    ~ParsingMap() override;

    int32_t getNodeCount() const { return nodeCount; }
    // A point of the map as a position ((0, 0) for a key that is missing).
    static eng::Vec2 position(const Point& point);

    // "e1".."e<nodeCount>" in name order: the portraits of hero ids 0..nodeCount-2, then the preview spot.
    std::vector<Point> heroPoints;
    // "a1", "a2", "a3": always three entries.
    std::vector<Point> teamPoints;
    Point playPoint;
    Point backPoint;
    // The drawn map (a child of this node); nullptr when the file could not be read.
    eng::TileMap* tiledMap = nullptr;
    // The "type" of object "info": how many "e" objects the map holds.
    int32_t nodeCount = 0;

protected:
    ParsingMap() = default;

private:
    void readMap(const std::string& path);
};
