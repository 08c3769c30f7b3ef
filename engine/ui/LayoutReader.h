// Loads a layout file (docs/layout-format.md) into a tree of widgets.
#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetDesc.h"

namespace eng {

class LayoutReader {
public:
    // `path` is relative to the resource root (or absolute). Returns the root widget, auto-released
    // (add it to a node to keep it), or nullptr after one log line naming the file and the problem.
    static Widget* load(const std::string& path);
    // Builds widgets from an already parsed description; `layoutFile` names the source in log lines.
    static Widget* build(const WidgetDesc& desc, const std::string& layoutFile);
};

}  // namespace eng
