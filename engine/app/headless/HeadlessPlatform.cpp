// HeadlessPlatform: views without output.
#include "engine/app/headless/HeadlessPlatform.h"

#include "engine/director/View.h"

namespace eng {

View* HeadlessPlatform::createView(const std::string& title) {
    return View::createHeadless(title);
}

}  // namespace eng
