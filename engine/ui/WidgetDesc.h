// Plain description of one layout widget, as read from a layout file (no engine objects yet).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

enum class WidgetKind { Panel, Button, Image, LoadingBar, DigitLabel, Picture };

enum class BarDirection { LeftToRight, RightToLeft };

struct WidgetPair {
    float x = 0.0f;
    float y = 0.0f;
};

struct WidgetDesc {
    WidgetKind kind = WidgetKind::Panel;
    std::string name;
    int tag = -1;
    WidgetPair position;
    WidgetPair anchor;
    bool hasSize = false;
    WidgetPair size;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
    bool visible = true;
    uint8_t opacity = 255;
    uint8_t color[3] = {255, 255, 255};
    int zOrder = 0;
    bool touchEnabled = false;
    bool swallow = true;

    // panel
    bool hasBackgroundColor = false;
    uint8_t backgroundColor[3] = {0, 0, 0};
    uint8_t backgroundOpacity = 255;
    std::string backgroundPicture;

    // button
    std::string normal, pressed, disabled;
    bool enabled = true;

    // image, picture, loading bar
    std::string picture;
    bool flipX = false;
    float percent = 100.0f;
    BarDirection direction = BarDirection::LeftToRight;

    // digit label
    std::string charMap;
    int glyphWidth = 0;
    int glyphHeight = 0;
    char firstChar = '0';
    std::string text;

    std::vector<WidgetDesc> children;
};

// Printable kind name as written in layout files ("loadingBar").
const char* widgetKindName(WidgetKind kind);

}  // namespace eng
