// ParsingMap: loads the select map and copies the positions of its "data" objects.
// Limits: only the object's position is read (its size, shape and properties are ignored). A missing
// file, group or object is logged and its points read as (0, 0), so the screens still come up; a count
// in "info" larger than the group's objects is cut down to them.
#include "game/screens/ParsingMap.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/tilemap/TileMap.h"

namespace {
const char* const kParsingMapTag = "ParsingMap";
const char* const kGroup = game::kSelectMapGroup;
constexpr int kTeamSlots = 3;

ParsingMap::Point pointOf(const eng::ObjectGroupData* group, const std::string& name,
                          const std::string& path) {
    const eng::MapObject* object = group ? group->object(name) : nullptr;
    if (!object) {
        if (group)
            ENG_LOGE(kParsingMapTag, "%s: no object \"%s\" in group \"%s\"", path.c_str(), name.c_str(),
                     kGroup);
        return {{"x", 0.0f}, {"y", 0.0f}};
    }
    const eng::Vec2 at = eng::TileMap::objectPosition(*object);
    return {{"x", at.x}, {"y", at.y}};
}
}  // namespace

ParsingMap* ParsingMap::getInit() {
    return getInit(kMapFile);
}

ParsingMap* ParsingMap::getInit(const std::string& path) {
    auto* map = new ParsingMap();
    map->readMap(path);
    map->autorelease();
    return map;
}

ParsingMap::~ParsingMap() = default;

eng::Vec2 ParsingMap::position(const Point& point) {
    const auto x = point.find("x");
    const auto y = point.find("y");
    return {x == point.end() ? 0.0f : x->second, y == point.end() ? 0.0f : y->second};
}

void ParsingMap::readMap(const std::string& path) {
    tiledMap = eng::TileMap::create(path);  // the reader logs why when it fails
    if (tiledMap) addChild(tiledMap);

    const eng::ObjectGroupData* group = tiledMap ? tiledMap->objectGroup(kGroup) : nullptr;
    if (tiledMap && !group) ENG_LOGE(kParsingMapTag, "%s: no object group \"%s\"", path.c_str(), kGroup);

    const eng::MapObject* info = group ? group->object("info") : nullptr;
    if (info) {
        char* end = nullptr;
        const long count = std::strtol(info->type.c_str(), &end, 10);
        if (end == info->type.c_str() || *end != '\0')
            ENG_LOGE(kParsingMapTag, "%s: \"info\" type \"%s\" is not a number", path.c_str(),
                     info->type.c_str());
        else
            nodeCount = static_cast<int32_t>(std::clamp<long>(count, INT32_MIN, INT32_MAX));
    } else if (group) {
        ENG_LOGE(kParsingMapTag, "%s: no object \"info\" in group \"%s\"", path.c_str(), kGroup);
    }

    // A count beyond the objects the group holds can only name missing ones: read no more than exist,
    // so a damaged count cannot flood the log.
    const int64_t readable = group ? std::min<int64_t>(nodeCount, int64_t(group->objects.size())) : 0;
    if (readable < nodeCount)
        ENG_LOGE(kParsingMapTag, "%s: \"info\" counts %d points but the group holds %lld objects",
                 path.c_str(), int(nodeCount), static_cast<long long>(readable));
    for (int64_t k = 1; k <= readable; ++k)
        heroPoints.push_back(pointOf(group, "e" + std::to_string(k), path));
    for (int k = 1; k <= kTeamSlots; ++k) teamPoints.push_back(pointOf(group, "a" + std::to_string(k), path));
    playPoint = pointOf(group, "play", path);
    backPoint = pointOf(group, "back", path);
}
