// A skeleton's playback as a plain, fixed-size value, and the pure functions that play, step, pose and
// measure it (timing: docs/skeleton-format.md).
#pragma once

#include <cstdint>
#include <span>

#include "engine/base/Geometry.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng {

// The values of a bone that a blend mixes from; picture, visibility and z come from the animation at once.
struct BlendBone {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float opacity = 255;
    float red = 255, green = 255, blue = 255;
};

// Everything the pose follows from. Copying it copies the playback; nothing in it points anywhere.
struct SkeletonPlayback {
    // The most bones a skeleton may have: the blend's source pose is held for this many. A skeleton file
    // with more is refused when read, and data made in code with more is refused by the cache and the node.
    static constexpr int kMaxBones = 32;

    int32_t animation = -1;  // index into SkeletonData::animations; -1 until the first play (the rest pose)
    bool loop = false;
    int32_t blend = 0;    // game frames the blend lasts
    int32_t length = 0;   // game frames of the animation
    int64_t elapsed = 0;  // frames advanced since the play (the frame of the play itself does not count)
    // The frame of the play, in the numbering of the frame counter that stepPlayback is given.
    uint64_t playFrame = 0;
    // The pose shown when the play began, bone by bone; read only while the blend lasts.
    BlendBone blendFrom[kMaxBones];
};

// Starts `animation` (an index into data.animations) at frame `frame`, as SkeletonNode::play does:
// blendFrames and loop of -1 take the file's values. The blend starts from `shownPose` (one value per
// bone), or, when it is null, from the pose `playback` shows until now.
void startPlayback(SkeletonPlayback& playback, const SkeletonData& data, int animation, int blendFrames,
                   int loop, uint64_t frame, const BoneState* shownPose = nullptr);
// One step of the actions phase, `frameCount` frames into the counter's numbering: false when it leaves
// the playback as it was (nothing played, the play's own frame, or a finished and fully blended pose).
// Inline: every skeleton steps every frame.
inline bool stepPlayback(SkeletonPlayback& playback, uint64_t frameCount) {
    if (playback.animation < 0 || frameCount <= playback.playFrame) return false;
    // A finished, fully blended non-looping animation shows a fixed pose; nothing left to advance.
    if (!playback.loop && playback.elapsed >= playback.length && playback.elapsed >= playback.blend)
        return false;
    ++playback.elapsed;
    return true;
}
// Asked by game logic between two steps: a looping animation always plays, a non-looping one of N game
// frames for j <= N steps after the play.
inline bool isPlaying(const SkeletonPlayback& playback) {
    // Game logic of frame P + j runs before the frame's step, when j - 1 steps are done (none in P).
    return playback.animation >= 0 &&
           (playback.loop || playback.elapsed < playback.length || playback.elapsed == 0);
}
// The pose it shows, one value per bone into `out` (the rest pose before the first play).
void playbackPose(const SkeletonData& data, const SkeletonPlayback& playback, BoneState* out);
// The width of the union of the visible pictures' rectangles in that pose, mapped by `nodeToParent`: the
// width of a SkeletonNode's bounding box with that transform, bit for bit. 0 with nothing visible.
// A whole-file picture is as large as its PNG, which the data does not hold: `fileSizes` gives it (by
// picture index; as a node that cannot load the PNG, 0 without).
float playbackWidth(const SkeletonData& data, const SkeletonPlayback& playback,
                    const AffineTransform& nodeToParent, std::span<const Size> fileSizes = {});

// What the pose functions above and a SkeletonNode share, so that both place the bones the same way.
namespace skeletonpose {
// The size a picture is drawn at: its rectangle's, else the file's size given (0 without).
Size pictureSize(const SkeletonData& data, int picture, std::span<const Size> fileSizes);
// Moves a picture's quad (0,0)-(size) so that its pivot sits on the bone's origin.
AffineTransform pivotShift(const SkeletonPicture& picture, Size size);
// Every bone's picture quad into the node's space, for `pose`; pivotShifts by picture index.
void placeBones(const SkeletonData& data, const BoneState* pose, const AffineTransform* pivotShifts,
                AffineTransform* boneToSkeleton, AffineTransform* quadToNode);
// The union of the visible pictures' rectangles mapped into the parent's space; false with none visible.
bool visibleBox(const SkeletonData& data, const BoneState* pose, const AffineTransform* quadToNode,
                const Size* pictureSizes, const AffineTransform& nodeToParent, Rect& box);
}  // namespace skeletonpose

}  // namespace eng
