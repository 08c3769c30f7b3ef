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
        if (hasColor_) Redraw::request();
        hasColor_ = false;
    }
    bool hasBackgroundColor() const { return hasColor_; }
    Color3B getBackgroundColor() const { return color_; }
    uint8_t getBackgroundOpacity() const { return colorOpacity_; }
    // Empty path removes the picture; a missing picture logs (once, by the texture cache) and draws nothing.
    void setBackgroundPicture(const std::string& path);
    Texture* getBackgroundTexture() const { return picture_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

private:
    bool hasColor_ = false;
    Color3B color_{0, 0, 0};
    uint8_t colorOpacity_ = 255;
    Texture* picture_ = nullptr;  // retained
};

}  // namespace eng
