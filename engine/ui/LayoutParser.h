// Parses and validates the text of a layout file into widget descriptions (docs/layout-format.md).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/WidgetDesc.h"

namespace eng {

class LayoutParser {
public:
    static constexpr size_t kMaxFileBytes = 4u * 1024u * 1024u;
    static constexpr int kMaxJsonDepth = 64;
    static constexpr int kMaxWidgetDepth = 24;
    static constexpr int kMaxWidgets = 2048;
    static constexpr size_t kMaxNameLength = 64;
    static constexpr size_t kMaxPathLength = 256;
    static constexpr size_t kMaxTextLength = 64;
    static constexpr float kMaxSize = 4096.0f;

    struct Result {
        std::optional<WidgetDesc> root;  // empty when the text was rejected
        std::string error;               // one line describing the first problem found
    };

    // Never throws; every rejection names the widget path and the field.
    static Result parse(std::string_view text);
};

}  // namespace eng
