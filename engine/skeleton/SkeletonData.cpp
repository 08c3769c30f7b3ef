// Skeleton data lookups and keyframe sampling (linear for numbers, stepped for picture, visibility, z).
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Turns keyed animation data into one pose per bone and resolves names to indices or pointers. For
// each bone, sample() picks the rest state, an end key, or a mix of the two keys around the time,
// using mix() for the continuous fields. The name lookups are linear scans that return the first
// match and report a miss as null or -1.
float lerp(float a, float b, float w) {
    return a + (b - a) * w;
}

}  // namespace

BoneState BoneState::mix(const BoneState& from, const BoneState& to, float weight) {
    BoneState s = to;
    s.x = lerp(from.x, to.x, weight);
    s.y = lerp(from.y, to.y, weight);
    s.rotation = lerp(from.rotation, to.rotation, weight);
    s.scaleX = lerp(from.scaleX, to.scaleX, weight);
    s.scaleY = lerp(from.scaleY, to.scaleY, weight);
    s.opacity = lerp(from.opacity, to.opacity, weight);
    s.red = lerp(from.red, to.red, weight);
    s.green = lerp(from.green, to.green, weight);
    s.blue = lerp(from.blue, to.blue, weight);
    return s;
}

int SkeletonAnimation::gameFrames() const {
    // Computed in double and rounded to the nearest frame: 30 animation frames at 24 fps last 30 *
    // 60 / 24 = 75 game frames. fps must not be 0.
    return static_cast<int>(std::lround(static_cast<double>(duration) * 60.0 / fps));
}

void SkeletonAnimation::sample(float t, const std::vector<SkeletonBone>& bones, BoneState* out) const {
    t = std::clamp(t, 0.0f, static_cast<float>(duration));
    for (size_t b = 0; b < bones.size(); ++b) {
        // Bones past the end of trackOfBone count as having no track, so an empty table yields the
        // rest pose.
        const int track = b < trackOfBone.size() ? trackOfBone[b] : -1;
        if (track < 0) {
            out[b] = bones[b].rest;
            continue;
        }
        const std::vector<SkeletonKey>& keys = tracks[track].keys;
        // First key with frame > t; the key before it is in effect.
        auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float time, const SkeletonKey& k) { return time < k.frame; });
        // Before its first key a bone holds that key's state; from its last key on it holds the
        // last one.
        if (next == keys.begin()) {
            out[b] = keys.front().state;
        } else if (next == keys.end()) {
            out[b] = keys.back().state;
        } else {
            const SkeletonKey& prev = *(next - 1);
            // With keys at frames 10 and 20, t = 12.5 gives 0.25. Strictly increasing frames keep
            // the divisor at 1 or more.
            const float w = (t - prev.frame) / static_cast<float>(next->frame - prev.frame);
            // Stepped fields come from the key in effect, not the next one.
            BoneState s = BoneState::mix(prev.state, next->state, w);
            s.picture = prev.state.picture;
            s.visible = prev.state.visible;
            s.z = prev.state.z;
            out[b] = s;
        }
    }
}

const SkeletonAnimation* SkeletonData::findAnimation(const std::string& animationName) const {
    for (const SkeletonAnimation& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

int SkeletonData::findBone(const std::string& boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findPicture(const std::string& pictureName) const {
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i].name == pictureName) return static_cast<int>(i);
    return -1;
}

}  // namespace eng
