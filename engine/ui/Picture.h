// Plain decorative picture of a layout (an image view that code is not expected to change).
#pragma once

#include <string>

#include "engine/ui/ImageView.h"

namespace eng {

class Picture : public ImageView {
public:
    static Picture* create(const std::string& path = "");

    WidgetKind getKind() const override { return WidgetKind::Picture; }
};

}  // namespace eng
