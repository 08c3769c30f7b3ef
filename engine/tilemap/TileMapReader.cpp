// TMX reader: orthogonal maps, CSV / XML / base64 (+zlib, +gzip) tile data, embedded and external tilesets,
// object groups, custom properties and layer groups. Wang sets, animations, parallax, image layers and
// templates are skipped. Every failure becomes one log line "<file>: <problem>" and an empty result.
// Dependencies: tinyxml2, zlib, engine/log.
#include "engine/tilemap/TileMapReader.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

#include "engine/log/Log.h"

namespace eng {

namespace {

constexpr const char* kTileMapReaderTag = "TileMap";
// With the top four bits left to the flags, the largest gid is 268435455. That also fits an int,
// so intAttr can take it as an upper bound and return it without loss.
constexpr uint32_t kMaxGid = 0x0fffffffu;  // gids share their 32 bits with four flag bits

// Carries a finished message from fail() up to run(), which turns it into the log line, or to
// parseTilesetRef, which adds the tileset path and throws again. It does not derive from
// std::exception, so each of those places needs a handler for this type.
struct ReadError {
    std::string message;
};

// A problem is logged as one line: text copied from the file (names, XML error context) may hold line
// breaks or control characters, and may be long.
[[noreturn]] void fail(std::string message) {
    // The limit applies per call, so a message that parseTilesetRef wraps a second time is cut
    // again, with its prefix counted in. The end of the inner text is lost then, not the path in
    // front.
    constexpr size_t kMaxMessage = 400;
    if (message.size() > kMaxMessage) message = message.substr(0, kMaxMessage) + "...";
    // The cast to unsigned char matters: where char is signed, the bytes of a UTF-8 name are
    // negative and would compare below 0x20, so accented letters would turn into spaces.
    for (char& c : message)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    throw ReadError{std::move(message)};
}

// A null pointer gives two quotes with nothing between them, so callers can pass the result of
// Attribute() straight in.
std::string quoted(const char* s) {
    return std::string("'") + (s ? s : "") + "'";
}

// A bare file name such as "a.tmx" gives an empty string, which joinPath takes to mean "leave the
// relative path as it is".
std::string dirOf(const std::string& path) {
    std::filesystem::path p(path);
    return p.parent_path().generic_string();
}

// The path is normalised by its text alone, without touching the disk. With dir "maps" and rel
// "../tiles/a.tsx" the result is "tiles/a.tsx". An absolute rel ignores dir. The result uses
// forward slashes, so a custom loader sees one style of separator.
std::string joinPath(const std::string& dir, const std::string& rel) {
    std::filesystem::path r(rel);
    if (r.is_absolute() || dir.empty()) return r.lexically_normal().generic_string();
    return (std::filesystem::path(dir) / r).lexically_normal().generic_string();
}

// Returns nullopt when the file cannot be opened, measured or read in full. An oversized file
// instead comes back as blanks, one byte over the limit, so that the size check in parseXml
// rejects it and the message says "larger than" rather than "cannot read".
std::optional<std::string> readDiskFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // The stream was opened at its end, so the position is the file size. The seek back to 0
    // further down is needed before reading.
    std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    // A larger file is refused before it is read at all.
    if (static_cast<uint64_t>(size) > TileMapReader::kMaxFileBytes)
        return std::string(TileMapReader::kMaxFileBytes + 1, ' ');
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return std::nullopt;
    return bytes;
}

// ---- strict number parsing (the whole text must be the number) ----

bool parseLong(const char* s, long long& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look out of range.
    errno = 0;
    long long v = std::strtoll(s, &end, 10);
    if (end == s || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
    if (*end) return false;
    out = v;
    return true;
}

// Follows the same rules as parseLong. The isfinite test is needed because strtod accepts the
// words "inf" and "nan", which would otherwise spread into positions and opacities.
bool parseDouble(const char* s, double& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s, &end);
    if (end == s || errno == ERANGE || !std::isfinite(v)) return false;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
    if (*end) return false;
    out = v;
    return true;
}

// Builds its text at once from the element, so a message made with it stays valid after the XML
// document is destroyed while an exception unwinds.
std::string where(const tinyxml2::XMLElement* e) {
    return "<" + std::string(e->Name()) + "> (line " + std::to_string(e->GetLineNum()) + ")";
}

// Passing nullopt as fallback makes the attribute required. The fallback is returned without a
// range check, while text from the file must lie within lo..hi, both ends included. Callers must
// give bounds that fit an int, since the result is cast down at the end.
int intAttr(const tinyxml2::XMLElement* e, const char* name, std::optional<int> fallback, long long lo,
            long long hi) {
    const char* text = e->Attribute(name);
    if (!text) {
        if (fallback) return *fallback;
        fail("missing attribute '" + std::string(name) + "' on " + where(e));
    }
    long long v = 0;
    if (!parseLong(text, v))
        fail("attribute '" + std::string(name) + "' on " + where(e) +
             " is not a whole number: " + quoted(text));
    if (v < lo || v > hi)
        fail("attribute '" + std::string(name) + "' on " + where(e) + " is " + text + ", outside " +
             std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(v);
}

// The attribute is required here: null text makes parseLong fail and ends in the error. The full
// 32-bit range is accepted, above kMaxGid too, because the flag bits are still in the value.
// TileCell::fromRaw separates them later.
uint32_t gidAttr(const tinyxml2::XMLElement* e, const char* name) {
    const char* text = e->Attribute(name);
    long long v = 0;
    if (!parseLong(text, v) || v < 0 || v > 0xffffffffLL)
        fail("attribute '" + std::string(name) + "' on " + where(e) + " is not a tile gid: " + quoted(text));
    return static_cast<uint32_t>(v);
}

// A missing attribute gives the fallback, but one that is present and malformed is an error, so a
// typo is not taken for the default. Magnitudes above 1e9 are refused before narrowing to float.
float floatAttr(const tinyxml2::XMLElement* e, const char* name, float fallback) {
    const char* text = e->Attribute(name);
    if (!text) return fallback;
    double v = 0;
    if (!parseDouble(text, v) || std::fabs(v) > 1e9)
        fail("attribute '" + std::string(name) + "' on " + where(e) + " is not a number: " + quoted(text));
    return static_cast<float>(v);
}

bool boolAttr(const tinyxml2::XMLElement* e, const char* name, bool fallback) {
    const char* text = e->Attribute(name);
    if (!text) return fallback;
    if (!std::strcmp(text, "1") || !std::strcmp(text, "true")) return true;
    if (!std::strcmp(text, "0") || !std::strcmp(text, "false")) return false;
    fail("attribute '" + std::string(name) + "' on " + where(e) + " is not 0 or 1: " + quoted(text));
}

// Missing and empty attributes both come back as "". Code that must tell them apart calls
// Attribute() itself, as the type/class choice in parseObject does.
std::string strAttr(const tinyxml2::XMLElement* e, const char* name) {
    const char* text = e->Attribute(name);
    return text ? text : "";
}

// ---- tile data decoding ----

std::string decodeBase64(const char* text, const tinyxml2::XMLElement* where_) {
    // Built on the first call and shared afterwards. Entries of -1 mark bytes outside the
    // alphabet. Indexing with an unsigned char keeps bytes above 127 within the 256 entries.
    static const auto table = [] {
        std::array<int8_t, 256> t{};
        t.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
        return t;
    }();
    std::string out;
    out.reserve(text ? std::strlen(text) * 3 / 4 : 0);
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (const char* p = text ? text : ""; *p; ++p) {
        unsigned char ch = static_cast<unsigned char>(*p);
        if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
        if (ch == '=') {
            padding = true;
            continue;
        }
        int v = table[ch];
        // Once a '=' has been seen, another data character is an error. White space and further
        // '=' signs were dealt with above and do not reach this test.
        if (v < 0 || padding)
            fail("tile data in " + where(where_) + " is not valid base64 (character " +
                 std::to_string(static_cast<int>(ch)) + " at offset " + std::to_string(p - text) + ")");
        // Old bits are never masked out of acc. They move off the top of the 32 bits, which is
        // harmless because at most 13 bits are in use at a time and the byte is masked with 0xff.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xffu));
        }
    }
    return out;
}

// Inflates exactly `expected` bytes; more or fewer is an error (no unbounded output for a hostile stream).
std::string inflateExactly(const std::string& in, size_t expected, bool gzip, const std::string& what) {
    const std::string kind = gzip ? "gzip" : "zlib";
    // Allocated before the decoder is started, so if this runs out of memory there is no zlib
    // state left to free.
    std::string out(expected, '\0');
    z_stream zs{};
    // In zlib, 15 selects the largest window with a zlib header, and adding 16 makes it expect a
    // gzip header instead. A stream in the other format then fails in inflate().
    if (inflateInit2(&zs, gzip ? 15 + 16 : 15) != Z_OK)
        fail("cannot start the " + kind + " decoder for " + what);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(expected);
    int rc = Z_OK;
    // Ends when the output is full or inflate() reports something other than Z_OK: the stream's
    // end, broken data, or Z_BUF_ERROR when the input is used up and no progress is possible.
    do {
        rc = inflate(&zs, Z_NO_FLUSH);
    } while (rc == Z_OK && zs.avail_out > 0);
    bool tooLong = false;
    // Z_OK with full output does not tell whether the stream is complete, because its closing
    // checksum may still be unread. One spare byte of room lets inflate() reach the end, and if
    // that byte gets filled there was more data than the layer has cells.
    if (rc == Z_OK) {
        // The output is full: the stream must end here with no byte left over.
        unsigned char extra = 0;
        zs.next_out = &extra;
        zs.avail_out = 1;
        rc = inflate(&zs, Z_FINISH);
        tooLong = zs.avail_out == 0;
    }
    // The message and byte count are copied out first and the decoder is released before any of
    // the checks below. Each of them can throw, and throwing earlier would leak the zlib state.
    const std::string msg = zs.msg ? zs.msg : "";
    const size_t got = static_cast<size_t>(zs.total_out);
    inflateEnd(&zs);
    // Tested before the return code, since a stream that filled the spare byte may also have
    // returned Z_STREAM_END or Z_BUF_ERROR. Sizes are divided by 4 for the message because each
    // cell takes four bytes.
    if (tooLong) fail(what + " holds more than the expected " + std::to_string(expected / 4) + " cells");
    if (rc == Z_BUF_ERROR) {
        if (got < expected)
            fail(kind + " stream of " + what + " ends early, after " + std::to_string(got) + " of " +
                 std::to_string(expected) + " bytes");
        fail(kind + " stream of " + what + " lacks its end");
    }
    if (rc != Z_STREAM_END)
        fail(kind + " stream of " + what + " is broken" + (msg.empty() ? "" : ": " + msg));
    // The stream ended properly but was short. For 10 cells, 40 bytes are expected; a stream of 38
    // is reported as 9 cells and a partial one.
    if (got != expected)
        fail(what + " holds " + std::to_string(got / 4) + " cells" + (got % 4 ? " and a partial one" : "") +
             ", expected " + std::to_string(expected / 4));
    return out;
}

// Reads a number, then optional white space, then a comma or the end of the text. A comma after
// the last number is accepted, so "1,2," gives two cells. "1 2" fails at the 2, and "1,,2" fails
// at the second comma. Null text counts as no cells.
void parseCsv(const char* text, std::vector<uint32_t>& gids, size_t expected, const std::string& what) {
    gids.clear();
    gids.reserve(expected);
    const char* p = text ? text : "";
    for (;;) {
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
        if (!*p) break;
        if (*p < '0' || *p > '9')
            fail(what + ": CSV holds " + quoted(std::string(p, std::min<size_t>(8, std::strlen(p))).c_str()) +
                 ", not a gid");
        uint64_t v = 0;
        while (*p >= '0' && *p <= '9') {
            v = v * 10 + static_cast<uint64_t>(*p - '0');
            // Checked after each digit, so v is at most 0xffffffff when it is multiplied by 10 and
            // the 64-bit value cannot wrap, however many digits follow.
            if (v > 0xffffffffull) fail(what + ": CSV gid beyond 32 bits");
            ++p;
        }
        // Checked before storing, so an overlong list stops at the first extra cell and the vector
        // stays within its reserved size.
        if (gids.size() == expected)
            fail(what + " holds more than the expected " + std::to_string(expected) + " cells");
        gids.push_back(static_cast<uint32_t>(v));
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
        if (*p == ',') {
            ++p;
        } else if (*p) {
            fail(what + ": CSV holds an unexpected character " + quoted(std::string(1, *p).c_str()));
        }
    }
    if (gids.size() != expected)
        fail(what + " holds " + std::to_string(gids.size()) + " cells, expected " + std::to_string(expected));
}

// ---- the reader proper ----

class Parser {
public:
    Parser(std::string mapName, std::string baseDir, const TileMapReader::FileLoader& loader)
        : mapName_(std::move(mapName)), baseDir_(std::move(baseDir)), loader_(loader) {}

    TileMapData parseMap(const std::string& xml);

private:
    void parseProperties(const tinyxml2::XMLElement* owner, MapProperties& out, int depth);
    void parseProperty(const tinyxml2::XMLElement* e, MapProperty& p, int depth);
    TileSetData parseTilesetRef(const tinyxml2::XMLElement* e);
    void parseTilesetBody(const tinyxml2::XMLElement* e, const std::string& dir, TileSetData& ts);
    void parseLayer(const tinyxml2::XMLElement* e, float opacity, bool visible, float ox, float oy);
    void parseObjectGroup(const tinyxml2::XMLElement* e, float opacity, bool visible);
    void parseObject(const tinyxml2::XMLElement* e, MapObject& o);
    void parseContainer(const tinyxml2::XMLElement* parent, int depth, float opacity, bool visible, float ox,
                        float oy);
    void countCells(const tinyxml2::XMLElement* parent, int depth);
    void checkGids(const TileLayerData& layer) const;
    void checkObjectGid(const MapObject& o, const std::string& group) const;

    std::string mapName_;
    std::string baseDir_;
    // A reference, not a copy: the loader must outlive the Parser. It may be an empty function, in
    // which case parseTilesetRef reads from disk.
    const TileMapReader::FileLoader& loader_;
    TileMapData map_;
    // Running sum of cells as parseLayer reaches each layer; precounted_ is the same sum taken
    // beforehand by countCells. They are kept apart because adding both passes into one counter
    // would count each layer twice.
    long totalCells_ = 0;
    long precounted_ = 0;
    // Counts over the whole map, not per group, so many small groups cannot get around the limit.
    size_t totalObjects_ = 0;
};

// The size limit is tested here, ahead of the XML parser, so it holds equally for disk files,
// loader results and strings handed in by the caller, and for maps as well as tileset files.
void parseXml(tinyxml2::XMLDocument& doc, const std::string& xml, const std::string& what) {
    if (xml.size() > TileMapReader::kMaxFileBytes)
        fail(what + " is larger than " + std::to_string(TileMapReader::kMaxFileBytes >> 20) + " MB");
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        // ErrorStr() quotes the rest of the file; the error's name and line say enough.
        fail(what + " is not well-formed XML: " + doc.ErrorName() + " at line " +
             std::to_string(doc.ErrorLineNum()));
    }
}

TileMapData Parser::parseMap(const std::string& xml) {
    tinyxml2::XMLDocument doc;
    parseXml(doc, xml, "the file");
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "map") != 0)
        fail("root element is " + (root ? "<" + std::string(root->Name()) + ">" : std::string("missing")) +
             ", not <map>");
    map_.path = mapName_;
    if (const char* o = root->Attribute("orientation")) {
        map_.orientation = o;
        if (map_.orientation != "orthogonal")
            fail("orientation " + quoted(o) + " is not supported (orthogonal maps only)");
    }
    if (boolAttr(root, "infinite", false)) fail("infinite maps are not supported");
    // The size must be known before the rest is parsed: layers without their own width or height
    // take the map's, and parseObject uses the map's pixel height.
    map_.width = intAttr(root, "width", std::nullopt, 1, TileMapReader::kMaxMapCells);
    map_.height = intAttr(root, "height", std::nullopt, 1, TileMapReader::kMaxMapCells);
    // Width and height are each within their own range by now, but their product can still be too
    // large: two acceptable sides do not make an acceptable area.
    if (static_cast<long>(map_.width) * map_.height > TileMapReader::kMaxTotalCells)
        fail("map of " + std::to_string(map_.width) + " x " + std::to_string(map_.height) +
             " cells is too large");
    map_.tileWidth = intAttr(root, "tilewidth", std::nullopt, 1, TileMapReader::kMaxTileSize);
    map_.tileHeight = intAttr(root, "tileheight", std::nullopt, 1, TileMapReader::kMaxTileSize);
    parseProperties(root, map_.properties, 0);

    // Tilesets first: layers are checked against the gids they cover, wherever they stand in the file.
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("tileset"); e;
         e = e->NextSiblingElement("tileset")) {
        if (map_.tilesets.size() >= TileMapReader::kMaxTilesets) fail("more than 4096 tilesets");
        map_.tilesets.push_back(parseTilesetRef(e));
    }
    // Puts the tilesets in ascending order of firstGid whatever their order in the file. Two with
    // the same firstGid keep their file order.
    std::stable_sort(map_.tilesets.begin(), map_.tilesets.end(),
                     [](const TileSetData& a, const TileSetData& b) { return a.firstGid < b.firstGid; });
    // Must come before parseContainer. The total kept by parseLayer would reach its limit only
    // after the earlier layers had been decoded and stored.
    countCells(root, 0);
    parseContainer(root, 0, 1.0f, true, 0.0f, 0.0f);
    // The move is written out because map_ is a member, which a plain return would copy, with all
    // its layers.
    return std::move(map_);
}

// Refuses absurd totals before any tile data is decoded.
void Parser::countCells(const tinyxml2::XMLElement* parent, int depth) {
    long total = 0;
    for (const tinyxml2::XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (!std::strcmp(e->Name(), "group")) {
            if (depth + 1 > TileMapReader::kMaxGroupDepth)
                fail("layer groups nested deeper than " + std::to_string(TileMapReader::kMaxGroupDepth) +
                     " at " + where(e));
            countCells(e, depth + 1);
        } else if (!std::strcmp(e->Name(), "layer")) {
            total = static_cast<long>(intAttr(e, "width", map_.width, 1, TileMapReader::kMaxMapCells)) *
                    intAttr(e, "height", map_.height, 1, TileMapReader::kMaxMapCells);
            precounted_ += total;
            if (precounted_ > TileMapReader::kMaxTotalCells)
                fail("tile layers hold more than " + std::to_string(TileMapReader::kMaxTotalCells) +
                     " cells together (at layer " + quoted(e->Attribute("name")) + ")");
        }
    }
}

// Walks the children in file order and passes down what the enclosing groups add up to: opacity is
// multiplied, visibility is combined with "and", and offsets are summed. A layer of opacity 0.5 in
// a group of 0.5 ends at 0.25. Groups leave no entry of their own in the result; their layers are
// appended to one flat list.
void Parser::parseContainer(const tinyxml2::XMLElement* parent, int depth, float opacity, bool visible,
                            float ox, float oy) {
    for (const tinyxml2::XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* n = e->Name();
        if (!std::strcmp(n, "layer")) {
            parseLayer(e, opacity, visible, ox, oy);
        } else if (!std::strcmp(n, "objectgroup")) {
            parseObjectGroup(e, opacity, visible);
        } else if (!std::strcmp(n, "group")) {
            if (depth + 1 > TileMapReader::kMaxGroupDepth)
                fail("layer groups nested deeper than " + std::to_string(TileMapReader::kMaxGroupDepth) +
                     " at " + where(e));
            float o = floatAttr(e, "opacity", 1.0f);
            parseContainer(e, depth + 1, opacity * std::clamp(o, 0.0f, 1.0f),
                           visible && boolAttr(e, "visible", true), ox + floatAttr(e, "offsetx", 0.0f),
                           oy + floatAttr(e, "offsety", 0.0f));
        }
        // tileset and properties were read by the caller; imagelayer, editorsettings and the rest are not
        // drawn.
    }
}

// Appends to out in file order and does not merge repeated names. Without a <properties> child the
// list stays as it was. Calls itself through parseProperty for class properties, and depth counts
// those levels.
void Parser::parseProperties(const tinyxml2::XMLElement* owner, MapProperties& out, int depth) {
    const tinyxml2::XMLElement* props = owner->FirstChildElement("properties");
    if (!props) return;
    for (const tinyxml2::XMLElement* e = props->FirstChildElement("property"); e;
         e = e->NextSiblingElement("property")) {
        MapProperty p;
        parseProperty(e, p, depth);
        out.list.push_back(std::move(p));
    }
}

// The value is kept as text. The numbers parsed below serve only to check that the text fits the
// declared type, so a bad value is reported at load time with its line rather than when it is
// first used.
void Parser::parseProperty(const tinyxml2::XMLElement* e, MapProperty& p, int depth) {
    const char* name = e->Attribute("name");
    if (!name) fail("a property without a name at " + where(e));
    p.name = name;
    const char* type = e->Attribute("type");
    p.typeName = type ? type : "string";
    using T = MapProperty::Type;
    static const std::pair<const char*, T> kTypes[] = {
        {"string", T::String}, {"int", T::Int},   {"float", T::Float},   {"bool", T::Bool},
        {"color", T::Color},   {"file", T::File}, {"object", T::Object}, {"class", T::Class}};
    p.type = T::String;  // a type newer than this reader keeps its raw text
    for (const auto& [n, t] : kTypes)
        if (p.typeName == n) p.type = t;
    // The attribute wins over the element text. If neither is there the value stays empty, which
    // is accepted for strings, files and colours but fails the checks for int, float, bool and
    // object.
    if (const char* v = e->Attribute("value")) {
        p.value = v;
    } else if (const char* text = e->GetText()) {
        p.value = text;  // multi-line strings live in the element text
    }
    auto bad = [&](const char* expected) {
        fail("property " + quoted(name) + " at " + where(e) + " is declared " + p.typeName + " but holds " +
             quoted(p.value.c_str()) + " (expected " + expected + ")");
    };
    long long l = 0;
    double d = 0;
    switch (p.type) {
        case T::Int:
        case T::Object:
            if (!parseLong(p.value.c_str(), l) || l < INT32_MIN || l > INT32_MAX) bad("a whole number");
            break;
        case T::Float:
            if (!parseDouble(p.value.c_str(), d)) bad("a number");
            break;
        case T::Bool:
            if (p.value != "true" && p.value != "false") bad("true or false");
            break;
        case T::Color:
            // toArgb is tried with two different fallbacks. Getting both back unchanged means the
            // text gave no colour; a single try could not tell that from a real colour equal to
            // the fallback. An empty value is allowed and stands for no colour.
            if (!p.value.empty() && p.toArgb(1) == 1 && p.toArgb(2) == 2) bad("#AARRGGBB");
            break;
        case T::Class:
            // The depth limit for groups is used again here, to bound the recursion between
            // parseProperty and parseProperties.
            if (depth + 1 > TileMapReader::kMaxGroupDepth)
                fail("class property " + quoted(name) + " nested deeper than " +
                     std::to_string(TileMapReader::kMaxGroupDepth) + " at " + where(e));
            {
                MapProperties members;
                parseProperties(e, members, depth + 1);
                p.members = std::move(members.list);
            }
            break;
        default:
            break;
    }
}

// Handles both forms of <tileset>. firstgid is read from the map's element in either case, because
// it depends on the map; an external file supplies the rest.
TileSetData Parser::parseTilesetRef(const tinyxml2::XMLElement* e) {
    TileSetData ts;
    long long first = intAttr(e, "firstgid", std::nullopt, 1, kMaxGid);
    ts.firstGid = static_cast<uint32_t>(first);
    const char* source = e->Attribute("source");
    if (!source) {
        parseTilesetBody(e, baseDir_, ts);
        return ts;
    }
    ts.source = source;
    std::string path = joinPath(baseDir_, source);
    std::optional<std::string> text = loader_ ? loader_(path) : readDiskFile(path);
    if (!text) fail("cannot read its tileset file '" + path + "'");
    // Line numbers in errors raised inside this block refer to the tileset file, so they are
    // caught and thrown again with its path in front. Otherwise they would read as lines of the
    // map. Other exceptions, such as running out of memory, pass on to run().
    try {
        tinyxml2::XMLDocument doc;
        parseXml(doc, *text, "the file");
        const tinyxml2::XMLElement* root = doc.RootElement();
        if (!root || std::strcmp(root->Name(), "tileset") != 0) fail("root element is not <tileset>");
        if (root->Attribute("source")) fail("a tileset file may not point at another one");
        // Image paths are relative to the file that names them. For a tileset at "tiles/a.tsx" the
        // image "a.png" becomes "tiles/a.png", whereas the embedded form above resolves it against
        // the map's own directory.
        parseTilesetBody(root, dirOf(path), ts);
    } catch (const ReadError& err) {
        fail("tileset file '" + path + "': " + err.message);
    }
    return ts;
}

void Parser::parseTilesetBody(const tinyxml2::XMLElement* e, const std::string& dir, TileSetData& ts) {
    ts.name = strAttr(e, "name");
    ts.tileWidth = intAttr(e, "tilewidth", std::nullopt, 1, TileMapReader::kMaxTileSize);
    ts.tileHeight = intAttr(e, "tileheight", std::nullopt, 1, TileMapReader::kMaxTileSize);
    ts.spacing = intAttr(e, "spacing", 0, 0, TileMapReader::kMaxTileSize);
    ts.margin = intAttr(e, "margin", 0, 0, TileMapReader::kMaxTileSize);
    // Zero, also used when the attribute is absent, means the count is not given, and the gid
    // check at the end of this method is skipped for it.
    ts.tileCount = intAttr(e, "tilecount", 0, 0, TileMapReader::kMaxTotalCells);
    ts.columns = intAttr(e, "columns", 0, 0, TileMapReader::kMaxPictureSize);
    if (const tinyxml2::XMLElement* off = e->FirstChildElement("tileoffset")) {
        ts.tileOffsetX = intAttr(off, "x", 0, -TileMapReader::kMaxTileSize, TileMapReader::kMaxTileSize);
        ts.tileOffsetY = intAttr(off, "y", 0, -TileMapReader::kMaxTileSize, TileMapReader::kMaxTileSize);
    }
    if (const tinyxml2::XMLElement* img = e->FirstChildElement("image")) {
        const char* src = img->Attribute("source");
        if (!src || !*src) fail("tileset " + quoted(ts.name.c_str()) + ": <image> without a source");
        ts.imageSource = src;
        ts.imagePath = joinPath(dir, src);
        ts.imageWidth = intAttr(img, "width", 0, 0, TileMapReader::kMaxPictureSize);
        ts.imageHeight = intAttr(img, "height", 0, 0, TileMapReader::kMaxPictureSize);
    }
    parseProperties(e, ts.properties, 0);
    for (const tinyxml2::XMLElement* t = e->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
        TileSetTile tile;
        // The bound is one below kMaxGid because a tile's gid is firstGid plus its id and firstGid
        // is at least 1.
        tile.id = intAttr(t, "id", std::nullopt, 0, kMaxGid - 1);
        // The label may be stored under either attribute name. If both are present, type is used,
        // even when it is empty.
        tile.type = t->Attribute("type") ? strAttr(t, "type") : strAttr(t, "class");
        if (const tinyxml2::XMLElement* img = t->FirstChildElement("image")) {
            const char* src = img->Attribute("source");
            if (src && *src) {
                tile.imageSource = src;
                tile.imagePath = joinPath(dir, src);
            }
            tile.imageWidth = intAttr(img, "width", 0, 0, TileMapReader::kMaxPictureSize);
            tile.imageHeight = intAttr(img, "height", 0, 0, TileMapReader::kMaxPictureSize);
        }
        tile.x = intAttr(t, "x", 0, 0, TileMapReader::kMaxPictureSize);
        tile.y = intAttr(t, "y", 0, 0, TileMapReader::kMaxPictureSize);
        tile.width = intAttr(t, "width", 0, 0, TileMapReader::kMaxPictureSize);
        tile.height = intAttr(t, "height", 0, 0, TileMapReader::kMaxPictureSize);
        parseProperties(t, tile.properties, 0);
        ts.tiles.push_back(std::move(tile));
    }
    // Ordering by id also lets the next check take the last entry as the largest id. Tiles with
    // equal ids stay in file order.
    std::stable_sort(ts.tiles.begin(), ts.tiles.end(),
                     [](const TileSetTile& a, const TileSetTile& b) { return a.id < b.id; });
    if (ts.isImageCollection() && !ts.tiles.empty() &&
        static_cast<uint64_t>(ts.firstGid) + static_cast<uint64_t>(ts.tiles.back().id) > kMaxGid)
        fail("tileset " + quoted(ts.name.c_str()) + " has tile ids beyond the largest gid");
    // The last gid is firstGid + tileCount - 1: a set of 50 tiles starting at 100 ends at 149. The
    // sum is done in 64 bits so that it cannot wrap before it is compared.
    if (ts.tileCount > 0 &&
        static_cast<uint64_t>(ts.firstGid) + static_cast<uint64_t>(ts.tileCount) - 1 > kMaxGid)
        fail("tileset " + quoted(ts.name.c_str()) + " has gids beyond the largest gid");
}

// Reads the layer's attributes, decodes its cells by one of three routes and appends it to the
// map. Whichever route is taken, rawGids must end up with exactly width x height values in row
// order, still with their flag bits. opacity, visible, ox and oy are the combined values of the
// enclosing groups.
void Parser::parseLayer(const tinyxml2::XMLElement* e, float opacity, bool visible, float ox, float oy) {
    TileLayerData layer;
    layer.name = strAttr(e, "name");
    const std::string what = "layer " + quoted(layer.name.c_str());
    layer.width = intAttr(e, "width", map_.width, 1, TileMapReader::kMaxMapCells);
    layer.height = intAttr(e, "height", map_.height, 1, TileMapReader::kMaxMapCells);
    long cells = static_cast<long>(layer.width) * layer.height;
    // Added and checked before any storage for cells is reserved, so the sizes used below are
    // already within the limit.
    totalCells_ += cells;
    if (totalCells_ > TileMapReader::kMaxTotalCells)
        fail("tile layers hold more than " + std::to_string(TileMapReader::kMaxTotalCells) +
             " cells together (at " + what + ")");
    layer.opacity = opacity * std::clamp(floatAttr(e, "opacity", 1.0f), 0.0f, 1.0f);
    layer.visible = visible && boolAttr(e, "visible", true);
    layer.offsetX = ox + floatAttr(e, "offsetx", 0.0f);
    layer.offsetY = oy + floatAttr(e, "offsety", 0.0f);
    parseProperties(e, layer.properties, 0);

    const tinyxml2::XMLElement* data = e->FirstChildElement("data");
    if (!data) fail(what + " has no <data>");
    if (data->FirstChildElement("chunk"))
        fail(what + " is stored in chunks (infinite maps are not supported)");
    const std::string encoding = strAttr(data, "encoding");
    const std::string compression = strAttr(data, "compression");
    const size_t expected = static_cast<size_t>(cells);
    if (encoding.empty()) {
        if (!compression.empty()) fail(what + ": compression without base64 encoding");
        layer.rawGids.reserve(expected);
        for (const tinyxml2::XMLElement* t = data->FirstChildElement("tile"); t;
             t = t->NextSiblingElement("tile")) {
            if (layer.rawGids.size() == expected)
                fail(what + " holds more than the expected " + std::to_string(expected) + " cells");
            // A <tile> without a gid is an empty cell and is stored as 0. It still takes up a
            // place, as the following cells would shift otherwise.
            layer.rawGids.push_back(t->Attribute("gid") ? gidAttr(t, "gid") : 0u);
        }
        if (layer.rawGids.size() != expected)
            fail(what + " holds " + std::to_string(layer.rawGids.size()) + " cells, expected " +
                 std::to_string(expected));
    } else if (encoding == "csv") {
        if (!compression.empty())
            fail(what + ": compression " + quoted(compression.c_str()) + " with CSV data");
        parseCsv(data->GetText(), layer.rawGids, expected, what);
    } else if (encoding == "base64") {
        std::string bytes = decodeBase64(data->GetText(), data);
        // inflateExactly guarantees the byte count itself, so only the uncompressed route needs
        // the size comparison further down. With either route the loop below can read four bytes
        // per cell without going past the end.
        if (compression == "zlib" || compression == "gzip") {
            bytes = inflateExactly(bytes, expected * 4, compression == "gzip", what);
        } else if (!compression.empty()) {
            fail(what + ": compression " + quoted(compression.c_str()) +
                 " is not supported (zlib or gzip only)");
        } else if (bytes.size() != expected * 4) {
            fail(what + " holds " + std::to_string(bytes.size() / 4) + " cells" +
                 (bytes.size() % 4 ? " and a partial one" : "") + ", expected " + std::to_string(expected));
        }
        layer.rawGids.resize(expected);
        // Putting the value together byte by byte gives the same result on any host byte order.
        // Bytes 05 00 00 80 become 0x80000005: gid 5 with the top flag bit set. Each byte is
        // widened to unsigned before the shift, since moving 0x80 up by 24 in a signed int would
        // reach the sign bit.
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
        for (size_t i = 0; i < expected; ++i)  // little-endian 32-bit gids
            layer.rawGids[i] = static_cast<uint32_t>(b[4 * i]) | static_cast<uint32_t>(b[4 * i + 1]) << 8 |
                               static_cast<uint32_t>(b[4 * i + 2]) << 16 |
                               static_cast<uint32_t>(b[4 * i + 3]) << 24;
    } else {
        fail(what + ": encoding " + quoted(encoding.c_str()) + " is not supported (csv or base64)");
    }
    checkGids(layer);
    map_.layers.push_back(std::move(layer));
}

// Makes sure each non-empty cell belongs to a tileset, so a bad map fails at load time. Needs
// map_.tilesets to be complete and sorted. Neighbouring cells tend to come from one tileset, so
// its range is remembered and the lookup runs only when a gid falls outside it.
void Parser::checkGids(const TileLayerData& layer) const {
    uint32_t lo = 1, hi = 0;  // cached range of the last tileset found; empty at first
    for (size_t i = 0; i < layer.rawGids.size(); ++i) {
        uint32_t gid = TileCell::fromRaw(layer.rawGids[i]).gid;
        if (gid == 0 || (gid >= lo && gid < hi)) continue;
        const TileSetData* ts = map_.tilesetForGid(gid);
        // The index is turned into column and row for the message: in a layer 10 wide, index 23 is
        // cell (3, 2).
        if (!ts)
            fail("layer " + quoted(layer.name.c_str()) + " cell (" + std::to_string(i % layer.width) + ", " +
                 std::to_string(i / layer.width) + ") uses gid " + std::to_string(gid) +
                 ", which no tileset holds");
        lo = ts->firstGid;
        uint32_t end = ts->gidEnd();
        // If gidEnd() gives 0 there is no end to rely on, so only firstGid itself is remembered
        // and other gids of that set go through the lookup again.
        hi = end ? end : lo + 1;
    }
}

void Parser::checkObjectGid(const MapObject& o, const std::string& group) const {
    if (o.tile.gid != 0 && !map_.tilesetForGid(o.tile.gid))
        fail("object " + std::to_string(o.id) + " of group " + quoted(group.c_str()) + " uses gid " +
             std::to_string(o.tile.gid) + ", which no tileset holds");
}

void Parser::parseObjectGroup(const tinyxml2::XMLElement* e, float opacity, bool visible) {
    ObjectGroupData g;
    g.name = strAttr(e, "name");
    g.opacity = opacity * std::clamp(floatAttr(e, "opacity", 1.0f), 0.0f, 1.0f);
    g.visible = visible && boolAttr(e, "visible", true);
    parseProperties(e, g.properties, 0);
    for (const tinyxml2::XMLElement* oe = e->FirstChildElement("object"); oe;
         oe = oe->NextSiblingElement("object")) {
        // Counted before the object is parsed, so the first one over the limit stops the load
        // without being read.
        if (++totalObjects_ > TileMapReader::kMaxObjects)
            fail("more than " + std::to_string(TileMapReader::kMaxObjects) + " objects");
        MapObject o;
        parseObject(oe, o);
        checkObjectGid(o, g.name);
        g.objects.push_back(std::move(o));
    }
    map_.objectGroups.push_back(std::move(g));
}

void Parser::parseObject(const tinyxml2::XMLElement* e, MapObject& o) {
    // An object without an id gets 0. The id is read first because the error messages further on
    // name the object by it.
    o.id = intAttr(e, "id", 0, 0, INT32_MAX);
    o.name = strAttr(e, "name");
    o.type = e->Attribute("type") ? strAttr(e, "type") : strAttr(e, "class");
    o.x = floatAttr(e, "x", 0.0f);
    o.y = floatAttr(e, "y", 0.0f);
    o.width = floatAttr(e, "width", 0.0f);
    o.height = floatAttr(e, "height", 0.0f);
    if (o.width < 0 || o.height < 0)
        fail("object " + std::to_string(o.id) + " at " + where(e) + " has a negative size");
    o.rotation = floatAttr(e, "rotation", 0.0f);
    o.visible = boolAttr(e, "visible", true);
    // Without a gid the tile keeps its default value. With one, the flag bits are split off here,
    // so checkObjectGid compares the plain gid.
    if (e->Attribute("gid")) o.tile = TileCell::fromRaw(gidAttr(e, "gid"));
    o.yUp = static_cast<float>(map_.pixelHeight()) - o.y - o.height;
    parseProperties(e, o.properties, 0);
    // Later tests override earlier ones: text wins over point, point over ellipse, and a polygon
    // or polyline over all three. With none of these children the shape keeps its default.
    if (e->FirstChildElement("ellipse")) o.shape = MapObject::Shape::Ellipse;
    if (e->FirstChildElement("point")) o.shape = MapObject::Shape::Point;
    if (e->FirstChildElement("text")) o.shape = MapObject::Shape::Text;
    const tinyxml2::XMLElement* poly = e->FirstChildElement("polygon");
    if (poly) {
        o.shape = MapObject::Shape::Polygon;
    } else if ((poly = e->FirstChildElement("polyline"))) {
        o.shape = MapObject::Shape::Polyline;
    }
    if (poly) {
        std::string pts = strAttr(poly, "points");
        size_t pos = 0;
        // Cuts the list at spaces and each piece at its first comma. For "0,0 16,8" the first
        // piece ends at 3 and the next starts at 4; no space follows, so it runs to the end at 8,
        // pos becomes 9 and the loop stops. Doubled spaces give empty pieces, which are skipped.
        // "1,2,3" fails because "2,3" is not a number.
        while (pos < pts.size()) {
            size_t end = pts.find(' ', pos);
            if (end == std::string::npos) end = pts.size();
            std::string pair = pts.substr(pos, end - pos);
            pos = end + 1;
            if (pair.empty()) continue;
            size_t comma = pair.find(',');
            double px = 0, py = 0;
            if (comma == std::string::npos || !parseDouble(pair.substr(0, comma).c_str(), px) ||
                !parseDouble(pair.substr(comma + 1).c_str(), py))
                fail("object " + std::to_string(o.id) + ": point " + quoted(pair.c_str()) + " of " +
                     where(poly) + " is not x,y");
            if (o.points.size() >= 65536)
                fail("object " + std::to_string(o.id) + " has more than 65536 points");
            o.points.emplace_back(static_cast<float>(px), static_cast<float>(py));
        }
    }
}

// The one place where exceptions become a result: readFile and readString both pass their work in
// as body. On success the caller's error text is cleared, so an old message does not linger; on
// failure it receives the same problem text as the log. error may be null.
std::optional<TileMapData> run(const std::string& name, const std::function<TileMapData()>& body,
                               std::string* error) {
    std::string problem;
    try {
        TileMapData data = body();
        if (error) error->clear();
        return data;
    } catch (const ReadError& err) {
        problem = err.message;
    } catch (const std::bad_alloc&) {
        problem = "out of memory";
    } catch (const std::exception& ex) {
        problem = ex.what();
    }
    // The name and the problem text are passed as arguments, not as the format, so a percent sign
    // copied from the file is printed as it is.
    logPrint(LogPriority::Error, kTileMapReaderTag, "TMX map '%s': %s", name.c_str(), problem.c_str());
    if (error) *error = "TMX map '" + name + "': " + problem;
    return std::nullopt;
}

}  // namespace

// A given loader supplies the map as well as its external tilesets; without one, both are read
// from disk. The lambda captures by reference, which works because run() calls it before
// returning.
std::optional<TileMapData> TileMapReader::readFile(const std::string& path, const FileLoader& loader,
                                                   std::string* error) {
    return run(
        path,
        [&] {
            // Reading happens inside the lambda so that a failed read, or an exception thrown by
            // the loader, is logged and reported in the same way as a parse error.
            std::optional<std::string> text = loader ? loader(path) : readDiskFile(path);
            if (!text) fail("cannot read the file");
            Parser parser(path, dirOf(path), loader);
            return parser.parseMap(*text);
        },
        error);
}

// For XML already in memory. baseDir takes the place of the map's directory when tileset and image
// paths are resolved, and name goes into the result's path and the messages without being opened
// as a file. External tilesets are still fetched through the loader or from disk.
std::optional<TileMapData> TileMapReader::readString(const std::string& xml, const std::string& baseDir,
                                                     const std::string& name, const FileLoader& loader,
                                                     std::string* error) {
    return run(
        name,
        [&] {
            Parser parser(name, baseDir, loader);
            return parser.parseMap(xml);
        },
        error);
}

}  // namespace eng
