// Fuzz target: the layout reader's parser (docs/layout-format.md) on arbitrary bytes.
// Accepted layouts must respect the parser's own limits; rejections must carry a one-line reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/ui/LayoutParser.h"
#include "fuzz/FuzzSupport.h"

namespace {

int countWidgets(const eng::WidgetDesc& desc, int depth, int& maxDepth) {
    if (depth > maxDepth) maxDepth = depth;
    int count = 1;
    for (const eng::WidgetDesc& child : desc.children) count += countWidgets(child, depth + 1, maxDepth);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const eng::LayoutParser::Result result = eng::LayoutParser::parse(text);
    if (!result.root) {
        fuzz::checkErrorLine(result.error, "layout");
        return 0;
    }
    int maxDepth = 0;
    const int widgets = countWidgets(*result.root, 1, maxDepth);
    if (widgets > eng::LayoutParser::kMaxWidgets || maxDepth > eng::LayoutParser::kMaxWidgetDepth)
        std::abort();
    return 0;
}
