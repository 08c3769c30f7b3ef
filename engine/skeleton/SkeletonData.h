// Skeleton read from a skeleton file: pictures, bones, animations and pose sampling
// (docs/skeleton-format.md).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

// Everything a bone shows at one moment, in its parent's space. Opacity and colour are floats so that
// keys interpolate smoothly; they are rounded when drawn.
struct BoneState {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float opacity = 255;
    float red = 255, green = 255, blue = 255;
    int z = 0;
    int picture = -1;  // index into SkeletonData::pictures, -1 = none
    bool visible = true;

    // Mixes the continuous fields; picture, visibility and z come from `to`.
    static BoneState mix(const BoneState& from, const BoneState& to, float weight);
};

struct SkeletonPicture {
    std::string name;
    int texture = -1;      // index into SkeletonData::textures, or -1 for a separate file
    std::string file;      // the separate file (relative to the skeleton file's folder)
    bool hasRect = false;  // false only for a whole-file picture
    Rect rect;             // pixels, origin at the picture's top-left corner
    Vec2 pivot{0.5f, 0.5f};
};

struct SkeletonBone {
    std::string name;
    int parent = -1;  // always smaller than the bone's own index
    BoneState rest;
};

// One key with every field filled in (fields the file omits hold the bone's rest values).
struct SkeletonKey {
    int frame = 0;
    BoneState state;
};

struct SkeletonTrack {
    int bone = -1;
    std::vector<SkeletonKey> keys;  // strictly increasing frames, never empty
};

struct SkeletonAnimation {
    std::string name;
    float fps = 60;
    int duration = 0;  // last keyframe L
    bool loop = false;
    int blend = 0;  // game frames
    std::vector<SkeletonTrack> tracks;
    std::vector<int> trackOfBone;  // per bone: index into tracks or -1

    // Game frames the animation lasts: round(L * 60 / fps).
    int gameFrames() const;
    // Writes the pose at animation time t (animation frames, clamped to 0..L) for every bone.
    void sample(float t, const std::vector<SkeletonBone>& bones, BoneState* out) const;
};

struct SkeletonData {
    std::string name;
    std::string sourcePath;  // the path it was registered under
    std::string folder;      // folder of sourcePath ("" or ending in '/'); picture files are relative to it
    Size contentSize;
    Vec2 anchor{0.5f, 0.5f};
    std::vector<std::string> textures;
    std::vector<SkeletonPicture> pictures;
    std::vector<SkeletonBone> bones;
    std::vector<SkeletonAnimation> animations;

    const SkeletonAnimation* findAnimation(const std::string& animationName) const;
    int findBone(const std::string& boneName) const;
    int findPicture(const std::string& pictureName) const;
};

}  // namespace eng
