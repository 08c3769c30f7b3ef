// Text label drawn from a character-map picture: equal cells, left to right then top to bottom.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace eng {

class Texture;

class DigitLabel : public Widget {
public:
    // With an empty path the label has no glyphs until setCharMap.
    static DigitLabel* create(const std::string& charMap = "", int glyphWidth = 1, int glyphHeight = 1,
                              char firstChar = '0');
    ~DigitLabel() override;

    WidgetKind getKind() const override { return WidgetKind::DigitLabel; }

    // Glyph sizes below 1 become 1.
    void setCharMap(const std::string& path, int glyphWidth, int glyphHeight, char firstChar);
    Texture* getCharMap() const { return _charMap; }
    int getGlyphWidth() const { return _glyphWidth; }
    int getGlyphHeight() const { return _glyphHeight; }
    char getFirstChar() const { return _firstChar; }

    // The size becomes (glyph width x length, glyph height). Characters without a cell stay blank.
    void setText(const std::string& text);
    const std::string& getText() const { return _text; }

    // Cell number of `c` in the map, or -1 when the map has no cell for it.
    int cellIndex(char c) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

private:
    void updateSize();

    Texture* _charMap = nullptr;  // retained
    std::string _charMapPath;
    int _glyphWidth = 1;
    int _glyphHeight = 1;
    char _firstChar = '0';
    std::string _text;
};

}  // namespace eng
