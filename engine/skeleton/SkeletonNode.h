// A node that shows and animates one skeleton from the SkeletonCache (timing: docs/skeleton-format.md).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonPlayback.h"

namespace eng {

class Texture;

// Content size and anchor come from the file; the skeleton origin sits at the anchor. The node advances
// one game frame per frame in the actions phase (an ActionManager stepper), so pausing this node stops
// it while pausing a parent does not. Several nodes built from one skeleton are independent.
class SkeletonNode : public Node {
public:
    // The skeleton registered under `name`; nullptr and one log line when there is none.
    static SkeletonNode* create(const std::string& name);
    // Builds this node from the registered skeleton `name`. False (one log line) when it is unknown, or,
    // for data made in code, has more than SkeletonPlayback::kMaxBones bones: the node then stays an empty
    // skeleton (no bones, content size 0) that is safe to use.
    bool initWithName(const std::string& name);
    bool initWithData(std::shared_ptr<const SkeletonData> data);
    ~SkeletonNode() override;

    // Starts `animation` from its first frame, blending from the pose shown now. blendFrames and loop
    // of -1 take the file's values; otherwise blendFrames is in game frames and loop is 0 or 1.
    // Called in frame P, frame P shows animation frame 0 and frame P + k shows game frame k.
    // An unknown name logs one line and changes nothing (pose and current animation stay).
    void play(const std::string& animation, int blendFrames = -1, int loop = -1);
    // Looping animations always play. A non-looping one of N game frames, played in frame P, shows its
    // last key in frame P + N; asked by game logic (input, timers, updates, actions) in frame P + j it
    // is playing for j <= N and no longer from j = N + 1 on.
    bool isPlaying() const { return eng::isPlaying(*_playback); }
    // "" until the first successful play.
    const std::string& currentAnimationName() const;
    // Game frames advanced since the last play (the frame of the play itself does not count).
    int64_t framesSincePlay() const { return _playback->elapsed; }
    // Hands the node's step to a host (true) or back to its own stepper (false): while hosted the node does
    // not advance by itself, and the host calls advance() once a frame in the actions phase where it wants
    // the step to come, skipping it while the node is paused.
    void setHosted(bool hosted) { _hosted = hosted; }
    bool isHosted() const { return _hosted; }
    // One frame of the playback, as the node's own stepper does it.
    void advance() { step(); }

    // Union of the bones' visible pictures in the current pose, in the parent's space. With nothing
    // visible: an empty rectangle at the skeleton origin.
    Rect getBoundingBox() const override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;
    void onEnter() override;

    // The playback as it stands: a plain value the pose follows from (SkeletonPlayback.h), for keeping a
    // game's state.
    const SkeletonPlayback& playback() const { return *_playback; }
    // Shows `playback` from now on, as if it had played on this node (any node of the same skeleton). One
    // whose animation index this skeleton has not is refused (one log line; false) and changes nothing.
    // The node's own playback may be given: after it was rewritten in its store, the node shows it.
    bool setPlayback(const SkeletonPlayback& playback);
    // Where the playback is kept: `store` (a game's state; not owned, it must stay while the node plays it),
    // or the node's own for nullptr. What plays carries on from the new place; from then on the node reads
    // and writes it there only, so the store always holds the playback as it stands.
    void keepPlaybackIn(SkeletonPlayback* store);

    const SkeletonData* data() const { return _data.get(); }
    // The current pose of bone `index` (local values), and its picture rectangle's transform into this
    // node's space (quad (0,0)-(picture size)). Index must be valid.
    const BoneState& boneState(int index) const {
        ensurePose();
        return _pose[index];
    }
    const AffineTransform& boneQuadToNode(int index) const {
        ensurePose();
        return _quadToNode[index];
    }
    Size pictureSize(int picture) const { return _pictureSizes[static_cast<size_t>(picture)]; }

protected:
    SkeletonNode() = default;

private:
    struct Picture {
        Texture* texture = nullptr;  // retained; null when the picture cannot be drawn
        Rect src;
    };

    void loadPictures();
    void releasePictures();
    void step();
    // The playback changed: a redraw is asked for and the pose is due again. computePose works out the
    // pose, the bone transforms and the draw order from the playback; ensurePose does when they are due.
    void updatePose();
    void computePose();
    void ensurePose() const;
    void updateDrawOrder();

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Picture> _pictures;
    // By picture: the size drawn and the shift of its quad that puts the pivot on the bone (picture -> bone).
    std::vector<Size> _pictureSizes;
    std::vector<AffineTransform> _pivotShifts;
    SkeletonPlayback _ownPlayback;
    SkeletonPlayback* _playback = &_ownPlayback;  // frames in ActionManager numbering

    // Per-bone caches, sized once so that a frame allocates nothing.
    std::vector<BoneState> _pose;
    std::vector<AffineTransform> _boneToSkeleton;
    std::vector<AffineTransform> _quadToNode;
    std::vector<int> _drawOrder;
    bool _poseStale = false;  // the caches above are due for the playback as it stands
    bool _hosted = false;
};

}  // namespace eng
