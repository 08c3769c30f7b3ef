// One painted body part, weapon or effect: a cairo image plus the point that sits on its bone.
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>

namespace heroes {

class Picture {
public:
    // Paints `draw` on a canvas that spans the bone-space box (x0, y0)-(x1, y1) (y up, bone origin = pivot),
    // then trims transparent borders. The context handed to `draw` is already in bone space.
    static Picture paint(std::string name, double x0, double y0, double x1, double y1,
                         const std::function<void(cairo_t*)>& draw);

    const std::string& name() const { return name_; }
    cairo_surface_t* surface() const { return surface_.get(); }
    int width() const;
    int height() const;
    // Pivot in pixels from the picture's top-left corner (y down).
    double pivotX() const { return pivotX_; }
    double pivotY() const { return pivotY_; }
    bool empty() const { return !surface_; }

    // Draws the picture on `cr`, whose current matrix is the bone's space (y up).
    void drawOnBone(cairo_t* cr, double opacity = 1.0) const;

private:
    std::string name_;
    std::shared_ptr<cairo_surface_t> surface_;
    double pivotX_ = 0, pivotY_ = 0;
};

}  // namespace heroes
