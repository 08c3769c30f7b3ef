// Widget showing one picture that code may replace at run time.
#pragma once

#include <string>

#include "engine/base/Redraw.h"
#include "engine/ui/Widget.h"

namespace eng {

class Texture;

class ImageView : public Widget {
public:
    static ImageView* create(const std::string& path = "");
    ~ImageView() override;

    WidgetKind getKind() const override { return WidgetKind::Image; }

    // Replaces the picture; the widget takes its size unless sized. A missing picture draws nothing.
    void loadTexture(const std::string& path);
    const std::string& getPicturePath() const { return path_; }
    Texture* getTexture() const { return texture_; }

    void setFlippedX(bool flipped) {
        if (flipped != flippedX_) Redraw::request();
        flippedX_ = flipped;
    }
    bool isFlippedX() const { return flippedX_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

private:
    Texture* texture_ = nullptr;  // retained
    std::string path_;
    bool flippedX_ = false;
};

}  // namespace eng
