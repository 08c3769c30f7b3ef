// The flag that tells the director the next frame may look different from the last one shown.
#pragma once

namespace eng {

// Raised by whatever changes what a frame shows: node transforms, visibility, opacity, colour and
// children, pictures and picture rectangles, skeleton poses, a transition's progress, a scene change, the
// output's size or an uncovered window. A frame drawn with the flag down would be the picture on screen
// already, so the director skips its draw and present. Drawing a frame lowers the flag.
class Redraw {
public:
    static void request() { s_requested = true; }
    static bool isRequested() { return s_requested; }
    static void clear() { s_requested = false; }

private:
    static inline bool s_requested = true;
};

}  // namespace eng
