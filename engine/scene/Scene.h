// The root of a screen's node tree; its content size is the visible (design) size.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // Size given to new scenes and full-screen layers (the design resolution, 800 x 480 by default).
    static void setDefaultSize(const Size& size);
    static Size defaultSize();

protected:
    Scene() = default;
};

}  // namespace eng
