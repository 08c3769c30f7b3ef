// Keys write only the fields that differ from the bone's rest pose (the reader fills the rest in), and
// tracks that never leave the rest pose are left out, which keeps the files small.
#include "tools/assetgen/heroes/SkeletonWriter.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "tools/assetgen/heroes/PoseRenderer.h"

namespace heroes {

namespace {

using Json = nlohmann::ordered_json;

// Rounding comes before the comparison in fields(), so a difference that vanishes at two decimals
// produces no field: 1.001 and 1.004 both become 1.
double round2(double v) {
    const double r = std::round(v * 100) / 100;
    return r == 0 ? 0 : r;  // no "-0"
}

// Clamps first, so a tint outside 0..1 still gives a valid byte; 0.5 becomes 127.5 and rounds to
// 128.
int channel(double t) {
    return static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * 255));
}

// A bone state in the file's terms: skeleton space for the root, clockwise degrees, rounded.
struct FileState {
    double x, y, rotation, scaleX, scaleY;
    std::string picture;
    bool visible;
    int opacity;
    int r, g, b;
};

FileState toFile(const BoneState& s, int bone, double dx, double dy) {
    FileState f;
    // Only the root takes the offset. The other bones are placed relative to their parent and
    // would be shifted twice.
    f.x = round2(bone == kRoot ? s.x + dx : s.x);
    f.y = round2(bone == kRoot ? s.y + dy : s.y);
    // Bone angles run counter-clockwise and the file's clockwise, so 30 is written as -30.
    f.rotation = round2(-s.angle);
    f.scaleX = round2(s.scaleX);
    f.scaleY = round2(s.scaleY);
    f.picture = s.picture;
    // A bone without a picture counts as hidden, whatever its own flag says.
    f.visible = s.visible && !s.picture.empty();
    f.opacity = static_cast<int>(std::lround(std::clamp(s.opacity, 0.0, 255.0)));
    f.r = channel(s.tint.r);
    f.g = channel(s.tint.g);
    f.b = channel(s.tint.b);
    return f;
}

// Fields of `f` that differ from `rest` (all of them when `full`).
Json fields(const FileState& f, const FileState& rest, bool full) {
    // Starts as an object rather than null, because write() passes the result to update(), which
    // accepts only objects.
    Json j = Json::object();
    if (full || f.x != rest.x) j["x"] = f.x;
    if (full || f.y != rest.y) j["y"] = f.y;
    if (full || f.rotation != rest.rotation) j["rotation"] = f.rotation;
    if (full || f.scaleX != rest.scaleX) j["scaleX"] = f.scaleX;
    if (full || f.scaleY != rest.scaleY) j["scaleY"] = f.scaleY;
    if (full || f.picture != rest.picture) j["picture"] = f.picture;
    if (full || f.visible != rest.visible) j["visible"] = f.visible;
    if (full || f.opacity != rest.opacity) j["opacity"] = f.opacity;
    // The colour is written whole as soon as one channel differs.
    if (full || f.r != rest.r || f.g != rest.g || f.b != rest.b)
        j["color"] = {{"r", f.r}, {"g", f.g}, {"b", f.b}};
    return j;
}

}  // namespace

std::string SkeletonWriter::write(const HeroKit& kit, const AtlasPacker& atlas,
                                  const std::string& textureFile) {
    const HeroLook& look = kit.look();
    Json root;
    root["format"] = "skeleton";
    root["version"] = 1;
    root["name"] = look.name;
    root["contentSize"] = {{"width", look.contentW}, {"height", look.contentH}};
    // With a content height of 200 the floor lies at -40, which gives an anchor y of 0.2.
    const double floorY = floorInSkeleton(look);
    root["anchor"] = {{"x", 0.5}, {"y", round2(-floorY / look.contentH * 10000) / 10000}};
    root["textures"] = Json::array({textureFile});

    Json pictures = Json::array();
    for (const auto& [name, slot] : atlas.slots()) {
        // Throws if the atlas holds a name the kit lacks, so both must come from the same set of
        // pictures.
        const Picture& p = kit.pictures().at(name);
        // The pivot is stored as fractions of the size, with y counted from the bottom: a pivotY
        // of 20 from the top of an 80 high picture becomes 0.75.
        pictures.push_back(
            {{"name", name},
             {"texture", 0},
             {"rect", {{"x", slot.x}, {"y", slot.y}, {"width", slot.width}, {"height", slot.height}}},
             {"pivot",
              {{"x", std::round(p.pivotX() / p.width() * 10000) / 10000},
               {"y", std::round((1 - p.pivotY() / p.height()) * 10000) / 10000}}}});
    }
    root["pictures"] = pictures;

    // The rest pose is the first frame of the stance, centred on the skeleton origin.
    const auto rest = kit.rig().solve(kit.poses().stance(0));
    PoseRenderer renderer(look, kit.pictures());
    const auto box = renderer.bounds(rest);
    // A rest box from -30 to 50 gives dx = -10. The same offset serves all keys below, so sideways
    // motion within an animation survives.
    const double dx = -std::round((box[0] + box[2]) / 2), dy = floorY;
    std::vector<FileState> restFile;
    Json bones = Json::array();
    for (int b = 0; b < kBoneCount; ++b) {
        const BoneInfo info = boneInfo(b, look);
        FileState f = toFile(rest[b], b, dx, dy);
        // Effect bones rest hidden; they show only in the keys that name a picture.
        restFile.push_back(f);
        Json bone = {{"name", info.name}};
        // Parents are given by index, so the order of this array is part of the format; the tracks
        // name their bone instead.
        if (info.parent >= 0) bone["parent"] = info.parent;
        bone["x"] = f.x;
        bone["y"] = f.y;
        bone["rotation"] = f.rotation;
        bone["z"] = info.z;
        bone["picture"] = f.picture;
        if (!f.visible) bone["visible"] = false;
        bones.push_back(bone);
    }
    root["bones"] = bones;

    Json animations = Json::array();
    for (const SolvedAnimation& anim : kit.animations()) {
        const AnimationSpec& spec = anim.spec();
        Json tracks = Json::array();
        for (int b = 0; b < kBoneCount; ++b) {
            Json keys = Json::array();
            bool moves = false;
            for (const auto& key : anim.keys()) {
                Json k = fields(toFile(key.bones[b], b, dx, dy), restFile[b], false);
                if (!k.empty()) moves = true;
                // A key equal to the rest pose is still written with its frame alone. Without it,
                // the motion would interpolate straight past that moment.
                Json entry = {{"frame", key.frame}};
                entry.update(k);
                keys.push_back(entry);
            }
            if (moves) tracks.push_back({{"bone", boneInfo(b, look).name}, {"keys", keys}});
        }
        animations.push_back({{"name", spec.name},
                              {"fps", 60},
                              {"duration", spec.frames},
                              {"loop", spec.loop},
                              {"blend", spec.blend},
                              {"tracks", tracks}});
    }
    root["animations"] = animations;
    return root.dump() + "\n";
}

}  // namespace heroes
