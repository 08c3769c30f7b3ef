// Digit label: one quad per character, cut from the character map's cells.
#include "engine/ui/DigitLabel.h"

#include <algorithm>

#include "engine/base/Redraw.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/WidgetTexture.h"

namespace eng {

// Draws a string as a row of equal quads cut from a grid picture. Changing the text or the
// character map recomputes the widget's size, and draw turns each character into a cell number
// through cellIndex, then into a source rectangle. Creation sets the map before autorelease; a
// failed init deletes the label and returns null.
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
    releaseWidgetTexture(_charMap);
}

void DigitLabel::setCharMap(const std::string& path, int glyphWidth, int glyphHeight, char firstChar) {
    Redraw::request();
    replaceWidgetTexture(_charMap, path);
    _charMapPath = path;
    // At least 1, because cellIndex and draw divide by these sizes.
    _glyphWidth = std::max(1, glyphWidth);
    _glyphHeight = std::max(1, glyphHeight);
    _firstChar = firstChar;
    updateSize();
}

void DigitLabel::setText(const std::string& text) {
    if (text != _text) Redraw::request();
    _text = text;
    updateSize();
}

void DigitLabel::updateSize() {
    // The label is always as large as its text, whatever was set before.
    Node::setContentSize(Size{float(_glyphWidth) * float(_text.size()), float(_glyphHeight)});
}

int DigitLabel::cellIndex(char c) const {
    if (!_charMap) return -1;
    // Whole cells only: a 205 pixel wide picture with 20 pixel glyphs has 10 columns. With one row
    // and first character '0', '7' is cell 7, while ':' gives 10 and so -1.
    const int columns = _charMap->getPixelsWide() / _glyphWidth;
    const int rows = _charMap->getPixelsHigh() / _glyphHeight;
    const int index = int(static_cast<unsigned char>(c)) - int(static_cast<unsigned char>(_firstChar));
    if (index < 0 || index >= columns * rows) return -1;
    return index;
}

void DigitLabel::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (!_charMap) return;
    const int columns = _charMap->getPixelsWide() / _glyphWidth;
    const Size glyph{float(_glyphWidth), float(_glyphHeight)};
    for (size_t i = 0; i < _text.size(); ++i) {
        const int cell = cellIndex(_text[i]);
        // Skipped characters keep their place, as the shift below depends on i. A cell of 0 or
        // more also proves that columns is not zero.
        if (cell < 0) continue;
        // With 10 columns of 20x30 glyphs, cell 13 starts at x = 3 * 20 = 60, y = 1 * 30 = 30.
        const Rect src{Vec2{float(cell % columns * _glyphWidth), float(cell / columns * _glyphHeight)},
                       glyph};
        renderer.drawTexture(_charMap, src, widgetLocalShift(nodeToWorld, float(i) * glyph.width, 0), glyph,
                             state);
    }
}

}  // namespace eng
