// Layout loading: file -> LayoutParser -> widgets. Every failure is one log line naming the file.
#include "engine/ui/LayoutReader.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Resources.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutParser.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Picture.h"

namespace eng {

namespace {

const char* const kLayoutReaderTag = "ui";

// Makes the widget and applies only the fields peculiar to its kind; buildTree sets the ones every
// kind shares. The widget comes back auto-released, so nobody here deletes it.
Widget* makeWidget(const WidgetDesc& d) {
    switch (d.kind) {
        case WidgetKind::Panel: {
            Panel* p = Panel::create();
            // The flag matters because the description's default colour is opaque black, which
            // would otherwise be painted behind a panel that asked for none.
            if (d.hasBackgroundColor)
                p->setBackgroundColor(
                    Color3B{d.backgroundColor[0], d.backgroundColor[1], d.backgroundColor[2]},
                    d.backgroundOpacity);
            p->setBackgroundPicture(d.backgroundPicture);
            return p;
        }
        case WidgetKind::Button: {
            Button* b = Button::create(d.normal, d.pressed, d.disabled);
            b->setEnabled(d.enabled);
            return b;
        }
        case WidgetKind::Image: {
            ImageView* v = ImageView::create(d.picture);
            v->setFlippedX(d.flipX);
            return v;
        }
        case WidgetKind::Picture: {
            Picture* v = Picture::create(d.picture);
            v->setFlippedX(d.flipX);
            return v;
        }
        case WidgetKind::LoadingBar: {
            LoadingBar* b = LoadingBar::create(d.picture, d.percent);
            b->setDirection(d.direction);
            return b;
        }
        case WidgetKind::DigitLabel: {
            DigitLabel* l = DigitLabel::create(d.charMap, d.glyphWidth, d.glyphHeight, d.firstChar);
            l->setText(d.text);
            return l;
        }
    }
    // Reached only when the kind matches no case; buildTree passes the null up and the whole
    // layout fails.
    return nullptr;
}

// Builds depth first: a widget is fully configured before its children are made, and each child
// subtree is complete before it is attached.
Widget* buildTree(const WidgetDesc& d) {
    Widget* w = makeWidget(d);
    if (!w) return nullptr;
    w->setName(d.name);
    w->setTag(d.tag);
    w->setAnchorPoint(Vec2{d.anchor.x, d.anchor.y});
    // Runs after makeWidget has loaded the pictures. Without a size, a 200x80 picture leaves an
    // image widget at 200x80; with a size of 100x40 the box becomes 100x40 and later picture
    // changes leave it alone.
    if (d.hasSize) w->setContentSize(Size{d.size.x, d.size.y});
    w->setPosition(d.position.x, d.position.y);
    w->setScaleX(d.scaleX);
    w->setScaleY(d.scaleY);
    w->setRotation(d.rotation);
    w->setVisible(d.visible);
    w->setOpacity(d.opacity);
    w->setColor(Color3B{d.color[0], d.color[1], d.color[2]});
    w->setLocalZOrder(d.zOrder);
    // The widget is not in a running scene yet, so this and the swallow setting are only stored;
    // the listener is made from them in onEnter.
    w->setTouchEnabled(d.touchEnabled);
    w->setSwallowTouches(d.swallow);
    for (const WidgetDesc& child : d.children) {
        Widget* c = buildTree(child);
        if (!c) return nullptr;  // the half-built tree is auto-released
        w->addChild(c, child.zOrder);
    }
    return w;
}

}  // namespace

Widget* LayoutReader::build(const WidgetDesc& desc, const std::string& layoutFile) {
    Widget* root = buildTree(desc);
    if (!root) {
        logPrint(LogPriority::Error, kLayoutReaderTag, "layout '%s': could not create its widgets",
                 layoutFile.c_str());
        return nullptr;
    }
    // Only the root stores the file name; descendants find it by walking up their parents in
    // layoutFile().
    root->setLayoutFile(layoutFile);
    return root;
}

Widget* LayoutReader::load(const std::string& path) {
    Resources& res = Resources::instance();
    if (path.empty() || !res.exists(path)) {
        logPrint(LogPriority::Error, kLayoutReaderTag, "layout '%s': file not found", path.c_str());
        return nullptr;
    }
    // Refuse oversized files before reading them into memory.
    std::error_code ec;
    // With an error code the call reports failure instead of throwing. It then returns the largest
    // possible value, so ec must be tested first or an unknown size would be logged as too large;
    // the read below decides instead.
    const auto bytes = std::filesystem::file_size(res.fullPath(path), ec);
    // The limit is inclusive: 4194304 bytes pass, 4194305 are refused.
    if (!ec && bytes > LayoutParser::kMaxFileBytes) {
        logPrint(LogPriority::Error, kLayoutReaderTag,
                 "layout '%s': file is %llu bytes, more than the limit of %zu", path.c_str(),
                 static_cast<unsigned long long>(bytes), LayoutParser::kMaxFileBytes);
        return nullptr;
    }
    std::optional<std::string> text = res.read(path);
    if (!text) {
        logPrint(LogPriority::Error, kLayoutReaderTag, "layout '%s': file cannot be read", path.c_str());
        return nullptr;
    }
    LayoutParser::Result parsed = LayoutParser::parse(*text);
    if (!parsed.root) {
        logPrint(LogPriority::Error, kLayoutReaderTag, "layout '%s': %s", path.c_str(), parsed.error.c_str());
        return nullptr;
    }
    return build(*parsed.root, path);
}

}  // namespace eng
