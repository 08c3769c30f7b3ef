// Digit label: one quad per character, cut from the character map's cells.
#include "engine/ui/DigitLabel.h"

#include <algorithm>

#include "engine/base/Redraw.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/WidgetTexture.h"

namespace eng {

DigitLabel* DigitLabel::create(const std::string& charMap, int glyphWidth, int glyphHeight, char firstChar) {
    auto* l = new DigitLabel();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->setAnchorPoint(Vec2{0.5f, 0.5f});
    l->setCharMap(charMap, glyphWidth, glyphHeight, firstChar);
    l->autorelease();
    return l;
}

DigitLabel::~DigitLabel() {
    releaseWidgetTexture(charMap_);
}

void DigitLabel::setCharMap(const std::string& path, int glyphWidth, int glyphHeight, char firstChar) {
    Redraw::request();
    replaceWidgetTexture(charMap_, path);
    charMapPath_ = path;
    glyphWidth_ = std::max(1, glyphWidth);
    glyphHeight_ = std::max(1, glyphHeight);
    firstChar_ = firstChar;
    updateSize();
}

void DigitLabel::setText(const std::string& text) {
    if (text != text_) Redraw::request();
    text_ = text;
    updateSize();
}

void DigitLabel::updateSize() {
    // The label is always as large as its text, whatever was set before.
    Node::setContentSize(Size{float(glyphWidth_) * float(text_.size()), float(glyphHeight_)});
}

int DigitLabel::cellIndex(char c) const {
    if (!charMap_) return -1;
    const int columns = charMap_->getPixelsWide() / glyphWidth_;
    const int rows = charMap_->getPixelsHigh() / glyphHeight_;
    const int index = int(static_cast<unsigned char>(c)) - int(static_cast<unsigned char>(firstChar_));
    if (index < 0 || index >= columns * rows) return -1;
    return index;
}

void DigitLabel::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (!charMap_) return;
    const int columns = charMap_->getPixelsWide() / glyphWidth_;
    const Size glyph{float(glyphWidth_), float(glyphHeight_)};
    for (size_t i = 0; i < text_.size(); ++i) {
        const int cell = cellIndex(text_[i]);
        if (cell < 0) continue;
        const Rect src{Vec2{float(cell % columns * glyphWidth_), float(cell / columns * glyphHeight_)},
                       glyph};
        renderer.drawTexture(charMap_, src, widgetLocalShift(nodeToWorld, float(i) * glyph.width, 0), glyph,
                             state);
    }
}

}  // namespace eng
