// Layout file parser: JSON text -> validated WidgetDesc tree.
// Strict by design: unknown keys, wrong types and out-of-range values are errors, so that a tool writing
// layouts learns about a mistake at once instead of seeing a silently wrong screen. Keys starting with '_'
// are comments.
#include "engine/ui/LayoutParser.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <set>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace eng {

// Turns layout JSON into a tree of widget descriptions, or into one error message. parse checks
// size and nesting on the raw text, lets the JSON library read it, checks the top-level fields and
// hands the root to a Builder. The Builder walks the widgets recursively, reading fields through
// small typed helpers that check type and range. The first problem is thrown as a Failure and
// caught in parse, so a partly built tree never gets out. Kind names come from one function, used
// both for matching the input and for wording errors.
const char* widgetKindName(WidgetKind kind) {
    switch (kind) {
        case WidgetKind::Panel:
            return "panel";
        case WidgetKind::Button:
            return "button";
        case WidgetKind::Image:
            return "image";
        case WidgetKind::LoadingBar:
            return "loadingBar";
        case WidgetKind::DigitLabel:
            return "digitLabel";
        case WidgetKind::Picture:
            return "picture";
    }
    // Reached for a value without a case above. A new kind needs a name here, a place in the list
    // in Builder::kind, its keys in checkKeys and a case in Builder::widget.
    return "?";
}

namespace {

using nlohmann::json;

// Carries a finished message from Builder::fail to parse. It does not derive from std::exception,
// so parse can tell its own complaints from those of the library.
struct Failure {
    std::string message;
};

// Array/object nesting of raw JSON text, measured before parsing so that hostile input cannot
// exhaust the stack anywhere in the JSON library.
int jsonNestingDepth(std::string_view text) {
    // For {"a":[{"b":"]"}]} the depth climbs to 3; the bracket inside the string is not counted.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is consumed unseen, so an escaped quote does not end
            // the string, while a quote after an escaped backslash does.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

std::string typeName(const json& v) {
    if (v.is_boolean()) return "a boolean";
    // Must come before the is_number test, which is true for integers as well.
    if (v.is_number_integer()) return "an integer";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return "null";
}

// Log lines stay plain ASCII even when the file holds broken or foreign bytes.
std::string printable(std::string s) {
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
    return s;
}

// "a panel", "an image".
std::string withArticle(const char* word) {
    // Testing for 'i' alone is enough for the present kind names; a kind starting with another
    // vowel would need more.
    return (word[0] == 'i' ? "an " : "a ") + std::string(word);
}

// Long index paths of deeply nested widgets are cut in the middle.
std::string shortPath(const std::string& where) {
    if (where.size() <= 80) return where;
    // The result has 36 + 3 + 36 = 75 characters and keeps both the start of the path and the
    // innermost index.
    return where.substr(0, 36) + "..." + where.substr(where.size() - 36);
}

std::string formatNumber(double v) {
    char buf[64];
    // %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", 100000 gives
    // "100000".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Visits a widget before its children and stops at the first problem by throwing. The count and
// the names add up over the whole walk, so one Builder serves one file.
class Builder {
public:
    WidgetDesc widget(const json& node, const std::string& where, int depth) {
        // The root has depth 1. Checking on entry stops the recursion before anything of a too
        // deep widget is read.
        if (depth > LayoutParser::kMaxWidgetDepth)
            fail(shortPath(where) + ": widgets nested deeper than " +
                 std::to_string(LayoutParser::kMaxWidgetDepth) + " levels");
        // Counted before the widget is read, so exactly kMaxWidgets are accepted and the next one
        // fails.
        if (++count_ > LayoutParser::kMaxWidgets)
            fail(shortPath(where) + ": more than " + std::to_string(LayoutParser::kMaxWidgets) + " widgets");
        if (!node.is_object()) fail(where + ": a widget must be an object, got " + typeName(node));

        WidgetDesc d;
        // Set without the name first, so that errors about the name itself can say where they are;
        // once the name is known it is added for all later messages.
        where_ = shortPath(where);
        d.name = name(node);
        where_ = shortPath(where) + " ('" + d.name + "')";
        // insert reports false for a name already present, so names are unique over the whole
        // file, not just among siblings.
        if (!names_.insert(d.name).second) fail(where_ + ": name '" + d.name + "' is used twice in the file");
        d.kind = kind(node);
        // Needs the kind, because the allowed keys depend on it. Running before the values are
        // read means a misspelt key is reported as unknown instead of its default being used.
        checkKeys(node, d.kind);

        // The 32-bit limits make the narrowing to int lossless.
        d.tag = static_cast<int>(integer(node, "tag", -1, std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int32_t>::max()));
        d.position = pair(node, "position", {0, 0}, -100000, 100000);
        // Panels default to the corner, other kinds to the centre, which matches the anchor that
        // the widgets' create functions set.
        d.anchor = pair(node, "anchor",
                        d.kind == WidgetKind::Panel ? WidgetPair{0, 0} : WidgetPair{0.5f, 0.5f}, -10, 10);
        if (node.contains("size")) {
            // Keeps an explicit size of [0, 0] apart from a size that was left out.
            d.hasSize = true;
            d.size = pair(node, "size", {0, 0}, 0, LayoutParser::kMaxSize);
        }
        scale(node, d);
        d.rotation = number(node, "rotation", 0, -36000, 36000);
        d.visible = boolean(node, "visible", true);
        d.opacity = static_cast<uint8_t>(integer(node, "opacity", 255, 0, 255));
        rgb(node, "color", d.color);
        d.zOrder = static_cast<int>(integer(node, "zOrder", 0, -100000, 100000));
        // Without the key, buttons take touches and other kinds do not.
        d.touchEnabled = boolean(node, "touchEnabled", d.kind == WidgetKind::Button);
        d.swallow = boolean(node, "swallow", true);

        switch (d.kind) {
            case WidgetKind::Panel:
                if (node.contains("backgroundColor")) {
                    d.hasBackgroundColor = true;
                    rgb(node, "backgroundColor", d.backgroundColor);
                } else if (node.contains("backgroundOpacity")) {
                    // Opacity alone would have nothing to act on, so it is refused rather than
                    // ignored.
                    fail(where_ + ": 'backgroundOpacity' needs 'backgroundColor'");
                }
                d.backgroundOpacity = static_cast<uint8_t>(integer(node, "backgroundOpacity", 255, 0, 255));
                d.backgroundPicture = path(node, "backgroundPicture", false);
                break;
            case WidgetKind::Button:
                d.normal = path(node, "normal", true);
                d.pressed = path(node, "pressed", false);
                d.disabled = path(node, "disabled", false);
                d.enabled = boolean(node, "enabled", true);
                break;
            case WidgetKind::Image:
            case WidgetKind::Picture:
                d.picture = path(node, "picture", true);
                d.flipX = boolean(node, "flipX", false);
                break;
            case WidgetKind::LoadingBar: {
                d.picture = path(node, "picture", true);
                d.percent = number(node, "percent", 100, 0, 100);
                std::string dir = string(node, "direction", "leftToRight");
                if (dir == "leftToRight")
                    d.direction = BarDirection::LeftToRight;
                else if (dir == "rightToLeft")
                    d.direction = BarDirection::RightToLeft;
                else
                    fail(where_ + ": 'direction' must be \"leftToRight\" or \"rightToLeft\", got \"" + dir +
                         "\"");
                break;
            }
            case WidgetKind::DigitLabel:
                // 'size' is among the common keys, so checkKeys lets it through and it has to be
                // refused here.
                if (node.contains("size"))
                    fail(where_ + ": a digitLabel takes no 'size' (it is computed from its text)");
                d.charMap = path(node, "charMap", true);
                // nullopt as the default makes the field required.
                d.glyphWidth = static_cast<int>(integer(node, "glyphWidth", std::nullopt, 1, 512));
                d.glyphHeight = static_cast<int>(integer(node, "glyphHeight", std::nullopt, 1, 512));
                d.firstChar = firstChar(node);
                d.text = text(node);
                break;
        }

        // Children come last because the recursive calls overwrite where_, which afterwards no
        // longer names this widget. They get the uncut path, for example
        // root.children[2].children[0]; shortening happens only when where_ or a message is made.
        if (node.contains("children")) {
            const json& kids = node["children"];
            if (!kids.is_array()) fail(where_ + ": 'children' must be an array, got " + typeName(kids));
            const std::string parent = where;
            for (size_t i = 0; i < kids.size(); ++i)
                d.children.push_back(
                    widget(kids[i], parent + ".children[" + std::to_string(i) + "]", depth + 1));
        }
        return d;
    }

    // Static and public so that parse can report problems before a Builder exists. Being noreturn,
    // it may end functions such as kind that have to return a value.
    [[noreturn]] static void fail(const std::string& message) { throw Failure{message}; }

private:
    void checkKeys(const json& node, WidgetKind kind) {
        static const std::set<std::string> common = {
            "kind",    "name",    "tag",   "position", "anchor",       "size",    "scale",   "rotation",
            "visible", "opacity", "color", "zOrder",   "touchEnabled", "swallow", "children"};
        // Keys of this kind only, so a key that belongs to another kind, such as 'percent' on a
        // button, counts as unknown.
        auto specific = [kind]() -> std::set<std::string> {
            switch (kind) {
                case WidgetKind::Panel:
                    return {"backgroundColor", "backgroundOpacity", "backgroundPicture"};
                case WidgetKind::Button:
                    return {"normal", "pressed", "disabled", "enabled"};
                case WidgetKind::Image:
                case WidgetKind::Picture:
                    return {"picture", "flipX"};
                case WidgetKind::LoadingBar:
                    return {"picture", "percent", "direction"};
                case WidgetKind::DigitLabel:
                    return {"charMap", "glyphWidth", "glyphHeight", "firstChar", "text"};
            }
            return {};
        }();
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            // An empty key has no first character to test; it falls through and is refused as
            // unknown.
            if (!key.empty() && key[0] == '_') continue;
            if (!common.count(key) && !specific.count(key))
                fail(where_ + ": unknown field '" + key + "' for " + withArticle(widgetKindName(kind)));
        }
    }

    std::string name(const json& node) {
        if (!node.contains("name")) fail(where_ + ": missing field 'name'");
        const json& v = node["name"];
        if (!v.is_string()) fail(where_ + ": 'name' must be a string, got " + typeName(v));
        std::string s = v.get<std::string>();
        // The length is counted in bytes, so a name in non-ASCII UTF-8 reaches the limit with
        // fewer visible characters.
        if (s.empty() || s.size() > LayoutParser::kMaxNameLength)
            fail(where_ + ": 'name' must be 1.." + std::to_string(LayoutParser::kMaxNameLength) +
                 " characters long, got " + std::to_string(s.size()));
        // Read as unsigned, so UTF-8 bytes from 0x80 up pass and control characters are refused.
        for (unsigned char c : s)
            if (c < 0x20 || c == 0x7f) fail(where_ + ": 'name' holds a control character");
        return s;
    }

    WidgetKind kind(const json& node) {
        if (!node.contains("kind")) fail(where_ + ": missing field 'kind'");
        const json& v = node["kind"];
        if (!v.is_string()) fail(where_ + ": 'kind' must be a string, got " + typeName(v));
        const std::string s = v.get<std::string>();
        // Compares against widgetKindName, case included: "Button" does not match "button".
        for (WidgetKind k : {WidgetKind::Panel, WidgetKind::Button, WidgetKind::Image, WidgetKind::LoadingBar,
                             WidgetKind::DigitLabel, WidgetKind::Picture})
            if (s == widgetKindName(k)) return k;
        fail(where_ + ": unknown kind \"" + s +
             "\" (panel, button, image, loadingBar, digitLabel or picture)");
    }

    // Returns a pointer into the document, valid as long as the node is. A key whose value is null
    // counts as present, so it fails the caller's type check instead of getting the default.
    const json* field(const json& node, const char* key, bool required) {
        auto it = node.find(key);
        if (it == node.end()) {
            if (required) fail(where_ + ": missing field '" + key + "'");
            return nullptr;
        }
        return &*it;
    }

    // Takes integers and fractions alike, with both bounds included. The parameter what is pasted
    // into the message as it is, so callers add the quotes themselves.
    double toNumber(const json& v, const std::string& what, double lo, double hi) {
        if (!v.is_number()) fail(where_ + ": " + what + " must be a number, got " + typeName(v));
        double x = v.get<double>();
        if (!std::isfinite(x) || x < lo || x > hi)
            fail(where_ + ": " + what + " is " + formatNumber(x) + ", outside " + formatNumber(lo) + ".." +
                 formatNumber(hi));
        return x;
    }

    float number(const json& node, const char* key, double def, double lo, double hi) {
        const json* v = field(node, key, false);
        // The default is not range checked; callers must pass one that fits.
        return static_cast<float>(v ? toNumber(*v, std::string("'") + key + "'", lo, hi) : def);
    }

    int64_t integer(const json& node, const char* key, std::optional<int64_t> def, int64_t lo, int64_t hi) {
        const json* v = field(node, key, !def.has_value());
        // Reached only with a default, since a missing required field has already thrown.
        if (!v) return *def;
        // A whole number written as 5.0 is a floating-point value to the library and is refused.
        if (!v->is_number_integer()) fail(where_ + ": '" + key + "' must be an integer, got " + typeName(*v));
        // The library keeps large positive integers as unsigned, and reading one as int64_t would
        // wrap: 18446744073709551615 would become -1, a valid tag. Such values are caught here and
        // printed with dump, which shows the original digits.
        bool tooBig = v->is_number_unsigned() &&
                      v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        int64_t x = tooBig ? std::numeric_limits<int64_t>::max() : v->get<int64_t>();
        if (tooBig || x < lo || x > hi)
            fail(where_ + ": '" + key + "' is " + (tooBig ? v->dump() : std::to_string(x)) + ", outside " +
                 std::to_string(lo) + ".." + std::to_string(hi));
        return x;
    }

    bool boolean(const json& node, const char* key, bool def) {
        const json* v = field(node, key, false);
        if (!v) return def;
        if (!v->is_boolean()) fail(where_ + ": '" + key + "' must be true or false, got " + typeName(*v));
        return v->get<bool>();
    }

    std::string string(const json& node, const char* key, const char* def) {
        const json* v = field(node, key, false);
        if (!v) return def;
        if (!v->is_string()) fail(where_ + ": '" + key + "' must be a string, got " + typeName(*v));
        return v->get<std::string>();
    }

    WidgetPair pair(const json& node, const char* key, WidgetPair def, double lo, double hi) {
        const json* v = field(node, key, false);
        if (!v) return def;
        // Tested before the elements are read, so both indexes below exist.
        if (!v->is_array() || v->size() != 2)
            fail(where_ + ": '" + key + "' must be an array of two numbers, got " +
                 (v->is_array() ? "an array of " + std::to_string(v->size()) : typeName(*v)));
        return {static_cast<float>(toNumber((*v)[0], std::string("'") + key + "'[0]", lo, hi)),
                static_cast<float>(toNumber((*v)[1], std::string("'") + key + "'[1]", lo, hi))};
    }

    void scale(const json& node, WidgetDesc& d) {
        const json* v = field(node, "scale", false);
        // Leaves the scale that WidgetDesc starts with.
        if (!v) return;
        // An array sets the axes separately and a single number sets both, so 2 means the same as
        // [2, 2]. Negative factors down to -64 are accepted.
        if (v->is_array()) {
            WidgetPair p = pair(node, "scale", {1, 1}, -64, 64);
            d.scaleX = p.x;
            d.scaleY = p.y;
        } else {
            d.scaleX = d.scaleY = static_cast<float>(toNumber(*v, "'scale'", -64, 64));
        }
    }

    void rgb(const json& node, const char* key, uint8_t out[3]) {
        const json* v = field(node, key, false);
        // The colour already in out stays as it is when the key is absent.
        if (!v) return;
        if (!v->is_array() || v->size() != 3)
            fail(where_ + ": '" + key + "' must be an array [r, g, b], got " +
                 (v->is_array() ? "an array of " + std::to_string(v->size()) : typeName(*v)));
        for (int i = 0; i < 3; ++i) {
            const json& c = (*v)[i];
            // Integers only: 255 passes, while 256, -1 and 1.0 are refused.
            if (!c.is_number_integer() || c.get<int64_t>() < 0 || c.get<int64_t>() > 255 ||
                (c.is_number_unsigned() && c.get<uint64_t>() > 255))
                fail(where_ + ": '" + key + "'[" + std::to_string(i) + "] must be an integer 0..255, got " +
                     c.dump());
            out[i] = static_cast<uint8_t>(c.get<int64_t>());
        }
    }

    std::string path(const json& node, const char* key, bool required) {
        const json* v = field(node, key, required);
        // An empty result means that an optional picture was left out. A path written as an empty
        // string is an error below, so the two cannot be confused.
        if (!v) return {};
        if (!v->is_string()) fail(where_ + ": '" + key + "' must be a picture path, got " + typeName(*v));
        std::string s = v->get<std::string>();
        // Throws through fail, so the first rule that is broken ends the function and the later
        // checks can rely on the earlier ones.
        auto bad = [&](const std::string& why) { fail(where_ + ": '" + key + "' \"" + s + "\" " + why); };
        if (s.empty() || s.size() > LayoutParser::kMaxPathLength)
            fail(where_ + ": '" + key + "' must be 1.." + std::to_string(LayoutParser::kMaxPathLength) +
                 " characters long");
        if (s[0] == '/') bad("must be relative to the resource root");
        if (s.find('\\') != std::string::npos) bad("must use '/' between folders");
        for (unsigned char c : s)
            if (c < 0x20 || c == 0x7f) bad("holds a control character");
        size_t start = 0;
        // Compares whole segments: "ui/../x.png" is cut into "ui", ".." and "x.png" and refused,
        // while "a..b.png" passes. After the last segment start becomes size + 1, which ends the
        // loop.
        while (start <= s.size()) {
            size_t end = s.find('/', start);
            if (end == std::string::npos) end = s.size();
            if (s.compare(start, end - start, "..") == 0) bad("must not leave the resource root ('..')");
            start = end + 1;
        }
        return s;
    }

    char firstChar(const json& node) {
        const json* v = field(node, "firstChar", true);
        if (!v->is_string())
            fail(where_ + ": 'firstChar' must be a one-character string, got " + typeName(*v));
        std::string s = v->get<std::string>();
        // Bytes from 0x80 up are refused whether char is signed or not: they are either negative,
        // so below 0x20, or above 0x7e. The size test comes first, so s[0] is a real character.
        if (s.size() != 1 || s[0] < 0x20 || s[0] > 0x7e)
            fail(where_ + ": 'firstChar' must be one printable ASCII character, got \"" + s + "\"");
        return s[0];
    }

    std::string text(const json& node) {
        std::string s = string(node, "text", "");
        // Limits the number of quads too, since a digit label draws at most one per character.
        if (s.size() > LayoutParser::kMaxTextLength)
            fail(where_ + ": 'text' is " + std::to_string(s.size()) + " characters long, more than " +
                 std::to_string(LayoutParser::kMaxTextLength));
        for (char c : s)
            if (c < 0x20 || c > 0x7e) fail(where_ + ": 'text' must be printable ASCII");
        return s;
    }

    // Place named in error messages: the shortened path, plus the name once it is known. Follows
    // the walk.
    std::string where_;
    // Widgets entered so far in the whole file.
    int count_ = 0;
    // Names already taken in the whole file.
    std::unordered_set<std::string> names_;
};

}  // namespace

LayoutParser::Result LayoutParser::parse(std::string_view text) {
    Result result;
    try {
        // Comes first, so that an oversized text is neither scanned nor parsed.
        if (text.size() > kMaxFileBytes)
            Builder::fail("file is " + std::to_string(text.size()) + " bytes, more than the limit of " +
                          std::to_string(kMaxFileBytes));
        if (jsonNestingDepth(text) > kMaxJsonDepth)
            Builder::fail("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        json doc;
        // Has its own handler so that syntax errors get the position and reason. The Failure
        // thrown inside that handler leaves this try block and is caught by the outer one.
        try {
            doc = json::parse(text);
        } catch (const json::exception& e) {
            // Syntax errors and number overflow. Drop the library's "[json.exception.parse_error.101] "
            // prefix; keep the position and the reason.
            std::string what = e.what();
            // The prefix ends at the first "] "; without it the library's message is kept whole.
            size_t cut = what.find("] ");
            Builder::fail("broken JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2)));
        }
        if (!doc.is_object()) Builder::fail("the file must hold a JSON object, got " + typeName(doc));
        // Runs before the required fields are looked for, so a misspelt 'format' is reported as
        // unknown rather than missing.
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string& key = it.key();
            if (key != "format" && key != "version" && key != "root" && (key.empty() || key[0] != '_'))
                Builder::fail("unknown top-level field '" + key + "'");
        }
        if (!doc.contains("format")) Builder::fail("missing field 'format'");
        if (!doc["format"].is_string() || doc["format"].get<std::string>() != "ui-layout")
            Builder::fail("'format' must be \"ui-layout\", got " + doc["format"].dump());
        if (!doc.contains("version")) Builder::fail("missing field 'version'");
        // The type is tested first, so get is not called on a string, and 1.0 is refused as well.
        if (!doc["version"].is_number_integer() || doc["version"].get<int64_t>() != 1)
            Builder::fail("unsupported 'version' " + doc["version"].dump() +
                          " (this reader knows version 1)");
        if (!doc.contains("root")) Builder::fail("missing field 'root'");
        Builder builder;
        // Assigned only when the whole walk has succeeded.
        result.root = builder.widget(doc["root"], "root", 1);
    } catch (const Failure& f) {
        // A failed parse gives an empty root and a message.
        result.root.reset();
        result.error = printable(f.message);
    } catch (const std::exception& e) {
        // Any other library complaint (e.g. invalid UTF-8 while reading a string) is still a clean rejection.
        result.root.reset();
        result.error = printable(std::string("unreadable layout: ") + e.what());
    }
    return result;
}

}  // namespace eng
