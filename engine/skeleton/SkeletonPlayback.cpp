// Skeleton playback: the play's clock, the blend, the pose and the bones' placing, as pure functions of
// the skeleton's data and a playback value. SkeletonNode draws with the same functions, so a pose worked
// out here is the node's own, bit for bit.
#include "engine/skeleton/SkeletonPlayback.h"

#include <algorithm>

#include "engine/base/Trig.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// translate(x, y) * rotate(clockwise) * scale, the bone's local transform.
AffineTransform boneTransform(const BoneState& s) {
    const float radians = s.rotation * kPi / 180.0f;
    const SinCos sc = sinCos(radians);
    const float cs = static_cast<float>(sc.cos), sn = static_cast<float>(sc.sin);
    // A rotation of 90 with scale 1 and no offset gives about 0, -1, 1, 0: the bone's x axis then
    // points towards negative y, which is clockwise with y up. The sine signs belong together;
    // changing just one would shear the picture instead of turning it.
    return AffineTransform{s.scaleX * cs, -s.scaleX * sn, s.scaleY * sn, s.scaleY * cs, s.x, s.y};
}

// The values are matched to BlendBone's fields by position, so both orders must stay the same; two
// swapped floats would still compile.
BlendBone blendValues(const BoneState& s) {
    return BlendBone{s.x, s.y, s.rotation, s.scaleX, s.scaleY, s.opacity, s.red, s.green, s.blue};
}

// The mix reads only these values of the pose it starts from.
BoneState blendSource(const BlendBone& b) {
    BoneState s;
    s.x = b.x;
    s.y = b.y;
    s.rotation = b.rotation;
    s.scaleX = b.scaleX;
    s.scaleY = b.scaleY;
    s.opacity = b.opacity;
    s.red = b.red;
    s.green = b.green;
    s.blue = b.blue;
    return s;
}

// Guards the fixed arrays of kMaxBones entries. A function that indexes blendFrom or a stack array
// by bone asks this first, since data made in code may have more bones.
bool fits(const SkeletonData& data) {
    return data.bones.size() <= static_cast<size_t>(SkeletonPlayback::kMaxBones);
}

}  // namespace

void startPlayback(SkeletonPlayback& playback, const SkeletonData& data, int animation, int blendFrames,
                   int loop, uint64_t frame, const BoneState* shownPose) {
    // Nothing has been written yet, so a bad index or too many bones leaves the running playback
    // as it was.
    if (animation < 0 || static_cast<size_t>(animation) >= data.animations.size() || !fits(data)) return;
    BoneState worked[SkeletonPlayback::kMaxBones];
    // Must come before the fields below are overwritten, because the old pose follows from them. A
    // play that interrupts a blend therefore starts from the half-mixed pose on show, without a
    // jump.
    if (!shownPose) {
        playbackPose(data, playback, worked);
        shownPose = worked;
    }
    const SkeletonAnimation& anim = data.animations[static_cast<size_t>(animation)];
    playback.animation = animation;
    playback.loop = loop < 0 ? anim.loop : loop != 0;
    // A negative count takes the file's blend, 0 switches blending off, and larger requests are
    // capped.
    playback.blend = blendFrames < 0 ? anim.blend : std::min(blendFrames, 100000);
    // Kept in the playback so that stepPlayback and isPlaying can work without the skeleton's
    // data.
    playback.length = anim.gameFrames();
    playback.elapsed = 0;
    // Like an action: started in frame P it shows its first frame in P and advances from P + 1 on.
    playback.playFrame = frame;
    for (size_t i = 0; i < data.bones.size(); ++i) playback.blendFrom[i] = blendValues(shownPose[i]);
}

void playbackPose(const SkeletonData& data, const SkeletonPlayback& playback, BoneState* out) {
    const size_t n = data.bones.size();
    // The rest pose is written for every bone even when there are more than kMaxBones, so `out`
    // must have room for data.bones.size() values.
    if (playback.animation < 0 || static_cast<size_t>(playback.animation) >= data.animations.size() ||
        !fits(data)) {
        for (size_t i = 0; i < n; ++i) out[i] = data.bones[i].rest;
        return;
    }
    const SkeletonAnimation& anim = data.animations[static_cast<size_t>(playback.animation)];
    const int64_t elapsed = playback.elapsed;
    const int length = playback.length;
    float t = 0;
    // An animation without length stays at time 0, which also keeps the modulo and the division
    // below from using zero.
    if (length > 0) {
        // With length 20 and elapsed 45, a loop wraps to k = 5, while a single play stays at k =
        // 20. A loop never reaches k = length; it shows frame 0 again instead.
        const int64_t k = playback.loop ? elapsed % length : std::min<int64_t>(elapsed, length);
        // Game frames become the file's frames: duration 10, length 20 and k = 5 give t = 2.5. At
        // k = length this is the duration itself, so a finished play holds its last key.
        t = static_cast<float>(static_cast<double>(anim.duration) * static_cast<double>(k) / length);
    }
    anim.sample(t, data.bones, out);
    // A blend of 4 gives weights 0, 0.25, 0.5 and 0.75; from elapsed 4 on the animation shows
    // alone. A blend of 0 never gets here, so there is no division by zero.
    if (elapsed < playback.blend) {
        const float w = static_cast<float>(elapsed) / static_cast<float>(playback.blend);
        for (size_t i = 0; i < n; ++i) out[i] = BoneState::mix(blendSource(playback.blendFrom[i]), out[i], w);
    }
}

float playbackWidth(const SkeletonData& data, const SkeletonPlayback& playback,
                    const AffineTransform& nodeToParent, std::span<const Size> fileSizes) {
    if (!fits(data)) return 0;
    BoneState pose[SkeletonPlayback::kMaxBones];
    AffineTransform boneToSkeleton[SkeletonPlayback::kMaxBones];
    AffineTransform quadToNode[SkeletonPlayback::kMaxBones];
    playbackPose(data, playback, pose);
    // Only the pictures the pose shows need their size and pivot; the rest stay unread.
    Size sizes[SkeletonPlayback::kMaxBones];
    AffineTransform shifts[SkeletonPlayback::kMaxBones];
    BoneState shown[SkeletonPlayback::kMaxBones];
    for (size_t i = 0; i < data.bones.size(); ++i) {
        shown[i] = pose[i];
        const int picture = pose[i].picture;
        // The slot keeps its default values; placeBones and visibleBox skip pictures below 0 and
        // do not read it.
        if (picture < 0) continue;
        // Bone i's picture goes in slot i: the placing and the box read a picture through its bone.
        sizes[i] = skeletonpose::pictureSize(data, picture, fileSizes);
        shifts[i] = skeletonpose::pivotShift(data.pictures[static_cast<size_t>(picture)], sizes[i]);
        // If bone 3 shows picture 40, its size and shift are in slot 3 and the copy says picture
        // 3. Arrays as long as the bone list are then enough however many pictures there are, and
        // two bones may share a picture. `pose` keeps the real index.
        shown[i].picture = static_cast<int>(i);
    }
    skeletonpose::placeBones(data, shown, shifts, boneToSkeleton, quadToNode);
    Rect box;
    return skeletonpose::visibleBox(data, shown, quadToNode, sizes, nodeToParent, box) ? box.size.width : 0;
}

namespace skeletonpose {

Size pictureSize(const SkeletonData& data, int picture, std::span<const Size> fileSizes) {
    const SkeletonPicture& pic = data.pictures[static_cast<size_t>(picture)];
    if (pic.hasRect) return pic.rect.size;
    return static_cast<size_t>(picture) < fileSizes.size() ? fileSizes[static_cast<size_t>(picture)] : Size();
}

AffineTransform pivotShift(const SkeletonPicture& picture, Size size) {
    // The pivot is a fraction of the size: pivot (0.5, 0.5) on a 100 by 40 picture shifts it by
    // (-50, -20), putting its centre on the bone.
    return AffineTransform::translation(-picture.pivot.x * size.width, -picture.pivot.y * size.height);
}

void placeBones(const SkeletonData& data, const BoneState* pose, const AffineTransform* pivotShifts,
                AffineTransform* boneToSkeleton, AffineTransform* quadToNode) {
    const AffineTransform skeletonToNode = AffineTransform::translation(
        data.anchor.x * data.contentSize.width, data.anchor.y * data.contentSize.height);
    // One pass is enough because a parent comes before its children, so its boneToSkeleton entry
    // is already filled. The reader enforces this order; data made in code must keep it too.
    for (size_t i = 0; i < data.bones.size(); ++i) {
        const AffineTransform local = boneTransform(pose[i]);
        const int parent = data.bones[i].parent;
        boneToSkeleton[i] =
            parent < 0 ? local : AffineTransform::concat(local, boneToSkeleton[static_cast<size_t>(parent)]);
        const int picture = pose[i].picture;
        const AffineTransform quadToBone =
            picture >= 0 ? pivotShifts[static_cast<size_t>(picture)] : AffineTransform::identity();
        // Transforms apply from left to right: quad to bone, bone to skeleton, skeleton to node.
        quadToNode[i] =
            AffineTransform::concat(AffineTransform::concat(quadToBone, boneToSkeleton[i]), skeletonToNode);
    }
}

bool visibleBox(const SkeletonData& data, const BoneState* pose, const AffineTransform* quadToNode,
                const Size* pictureSizes, const AffineTransform& nodeToParent, Rect& box) {
    bool any = false;
    for (size_t i = 0; i < data.bones.size(); ++i) {
        const BoneState& s = pose[i];
        // Opacity plays no part here: a fully transparent bone that is visible still counts
        // towards the box.
        if (!s.visible || s.picture < 0) continue;
        const Size size = pictureSizes[static_cast<size_t>(s.picture)];
        const Rect r = AffineTransform::concat(quadToNode[i], nodeToParent).applyToRect(Rect(Vec2(), size));
        // The first rectangle is taken as it is. Joining it with the caller's `box` would pull in
        // whatever that held before.
        box = any ? box.unionWithRect(r) : r;
        any = true;
    }
    return any;
}

}  // namespace skeletonpose

}  // namespace eng
