// A named, empty stand-in for a screen that is not built yet; "back" (button or key) returns to the main
// menu.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace eng {
class Scene;
}

class PlaceholderScreen : public eng::Layer {
public:
    // The trace reports it as screen `name` (with "placeholder": true).
    static PlaceholderScreen* create(const std::string& name);
    static eng::Scene* scene(const std::string& name);

    const std::string& screenName() const { return _screenName; }

private:
    PlaceholderScreen() = default;
    bool initWithName(const std::string& name);

    std::string _screenName;
};
