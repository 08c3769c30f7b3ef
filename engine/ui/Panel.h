// Container widget with an optional background colour and/or picture stretched over its box.
#pragma once

#include <string>

#include "engine/base/Redraw.h"
#include "engine/ui/Widget.h"

namespace eng {

class Texture;

class Panel : public Widget {
public:
    static Panel* create();
    ~Panel() override;

    WidgetKind getKind() const override { return WidgetKind::Panel; }

    void setBackgroundColor(Color3B color, uint8_t opacity = 255);
    void clearBackgroundColor() {
        if (_hasColor) Redraw::request();
        _hasColor = false;
    }
    bool hasBackgroundColor() const { return _hasColor; }
    Color3B getBackgroundColor() const { return _color; }
    uint8_t getBackgroundOpacity() const { return _colorOpacity; }
    // Empty path removes the picture; a missing picture logs (once, by the texture cache) and draws nothing.
    void setBackgroundPicture(const std::string& path);
    Texture* getBackgroundTexture() const { return _picture; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

private:
    bool _hasColor = false;
    Color3B _color{0, 0, 0};
    uint8_t _colorOpacity = 255;
    Texture* _picture = nullptr;  // retained
};

}  // namespace eng
