// Skeleton file reader: nlohmann-json parse, then field-by-field validation with the field's path in
// every error. Limits: see SkeletonReader.h.
#include "engine/skeleton/SkeletonReader.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>

#include "engine/base/Resources.h"

namespace eng {

namespace {

using json = nlohmann::json;

// Reading runs in one direction: readFile loads the bytes, parse checks size and nesting and
// builds the JSON tree, and build walks the tree into a SkeletonData. The helpers below check one
// value each and throw this type with a finished message at the first problem, so the code after a
// check can rely on the value. Only parse catches it, and turns it into Result::error. It does not
// derive from std::exception and therefore needs its own catch clause there.
struct Reject {
    std::string message;
};

// Never returns, which lets callers use a value right after its check without an else branch. An
// empty `where` means the root object and leaves out the prefix.
[[noreturn]] void reject(const std::string& where, const std::string& problem) {
    throw Reject{where.empty() ? problem : where + ": " + problem};
}

// Builds the path shown in errors: "bones[2]" and "x" give "bones[2].x", while a key of the root
// stands alone without a leading dot.
std::string join(const std::string& where, const char* key) {
    return where.empty() ? key : where + "." + key;
}
std::string join(const std::string& where, size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

// Deepest nesting of arrays/objects, counted without building anything (so a hostile file cannot
// make the parser or the destructor recurse deeply).
bool depthWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets inside a string are plain text and must not count.
        if (inString) {
            // Skips the character after a backslash, so that an escaped quote does not end the
            // string early.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[1]]" passes and a third opening bracket fails at once, without
            // reading the rest.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            // Unmatched closing brackets are no error here; json::parse turns them down
            // afterwards.
            --depth;
        }
    }
    return true;
}

const char* typeName(const json& j) {
    return j.type_name();
}

// The pointer leads into `obj` and lasts as long as the JSON tree. A field that is present but
// null is not missing: it comes back as a null value, and the type check of the caller rejects it.
const json* optionalField(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// `where` is the path of the object, not of the field, since the missing key is named in the
// message itself.
const json& requiredField(const json& obj, const char* key, const std::string& where) {
    const json* j = optionalField(obj, key);
    if (!j) reject(where, std::string("missing field \"") + key + "\"");
    return *j;
}

void expectObject(const json& j, const std::string& where) {
    if (!j.is_object()) reject(where, std::string("expected an object, got ") + typeName(j));
}

// Returns its argument so that the check can wrap a lookup. The count is tested before the caller
// visits or copies an entry.
const json& expectArray(const json& j, const std::string& where, size_t maxCount) {
    if (!j.is_array()) reject(where, std::string("expected an array, got ") + typeName(j));
    if (j.size() > maxCount)
        reject(where,
               std::to_string(j.size()) + " entries, at most " + std::to_string(maxCount) + " allowed");
    return j;
}

double number(const json& j, const std::string& where, double lo, double hi) {
    if (!j.is_number()) reject(where, std::string("expected a number, got ") + typeName(j));
    const double v = j.get<double>();
    // Both bounds are allowed values. The finite test is needed because NaN compares false with
    // either bound and would slip through.
    if (!std::isfinite(v) || v < lo || v > hi) {
        std::ostringstream s;
        s << "value " << v << " out of range " << lo << ".." << hi;
        reject(where, s.str());
    }
    return v;
}

// Accepts a number by its value, not its spelling: 3 and 3.0 both give 3, while 3.5 is rejected.
int integer(const json& j, const std::string& where, int lo, int hi) {
    if (!j.is_number()) reject(where, std::string("expected an integer, got ") + typeName(j));
    // Read as a double so that a huge value can be compared with the bounds first. Converting a
    // double outside int's range to int is undefined, so the cast must stay behind the range
    // check.
    const double v = j.get<double>();
    if (std::floor(v) != v) reject(where, "expected an integer, got a fraction");
    if (v < lo || v > hi) {
        // Printed as a double: a huge value does not fit any integer type.
        std::ostringstream s;
        s << "value " << v << " out of range " << lo << ".." << hi;
        reject(where, s.str());
    }
    return static_cast<int>(v);
}

bool boolean(const json& j, const std::string& where) {
    // The numbers 0 and 1 are not taken as booleans.
    if (!j.is_boolean()) reject(where, std::string("expected true or false, got ") + typeName(j));
    return j.get<bool>();
}

std::string text(const json& j, const std::string& where, bool allowEmpty) {
    if (!j.is_string()) reject(where, std::string("expected a string, got ") + typeName(j));
    std::string s = j.get<std::string>();
    if (!allowEmpty && s.empty()) reject(where, "must not be empty");
    // Counts bytes, so a name in UTF-8 with characters outside ASCII reaches the limit sooner.
    if (s.size() > SkeletonReader::kMaxNameLength)
        reject(where, "longer than " + std::to_string(SkeletonReader::kMaxNameLength) + " characters");
    return s;
}

// A file name inside the skeleton's folder: no absolute paths, no climbing out.
std::string fileName(const json& j, const std::string& where) {
    std::string s = text(j, where, false);
    // front() needs a non-empty string, which the call above ensures by not allowing an empty one.
    // Two dots are refused anywhere, so a plain name like "a..b.png" is rejected as well.
    if (s.front() == '/' || s.find("..") != std::string::npos || s.find('\\') != std::string::npos)
        reject(where, "\"" + s + "\" must be a relative path inside the skeleton's folder");
    return s;
}

double optionalNumber(const json& obj, const char* key, const std::string& where, double lo, double hi,
                      double fallback) {
    // The fallback is returned as it is; only a value from the file is checked against the range.
    const json* j = optionalField(obj, key);
    return j ? number(*j, join(where, key), lo, hi) : fallback;
}

// Both coordinates are required once the object is there; a lone "x" is an error, not an x with a
// default y.
Vec2 point(const json& j, const std::string& where, double lo, double hi) {
    expectObject(j, where);
    return Vec2{static_cast<float>(number(requiredField(j, "x", where), join(where, "x"), lo, hi)),
                static_cast<float>(number(requiredField(j, "y", where), join(where, "y"), lo, hi))};
}

// A colour is given whole or not at all: leaving out one channel is an error, so a key cannot
// change just red.
void color(const json& j, const std::string& where, BoneState& s) {
    expectObject(j, where);
    s.red = static_cast<float>(integer(requiredField(j, "r", where), join(where, "r"), 0, 255));
    s.green = static_cast<float>(integer(requiredField(j, "g", where), join(where, "g"), 0, 255));
    s.blue = static_cast<float>(integer(requiredField(j, "b", where), join(where, "b"), 0, 255));
}

template <class T>
void checkUnique(const std::vector<T>& items, const std::string& where, const char* what) {
    // The path in the error points at the later of the two entries. Callers run this after their
    // whole list is read and before the next section looks names up, so a name found there means
    // exactly one entry.
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < items.size(); ++i)
        if (!seen.insert(items[i].name).second)
            reject(join(where, i), std::string("duplicate ") + what + " name \"" + items[i].name + "\"");
}

// An empty name is valid and gives -1, no picture. A key can use it to take away the picture that
// the bone has in its rest pose. The pictures must have been read before this is called.
int pictureIndex(const SkeletonData& d, const json& j, const std::string& where) {
    const std::string name = text(j, where, true);
    if (name.empty()) return -1;
    const int index = d.findPicture(name);
    if (index < 0) reject(where, "unknown picture \"" + name + "\"");
    return index;
}

// Fields shared by a bone's rest pose and a key; `s` starts from the fallback values.
void readBoneFields(const SkeletonData& d, const json& obj, const std::string& where, BoneState& s) {
    // P also bounds the rotation, so an angle may go well past one full turn. Scale may be
    // negative, which mirrors the bone.
    const double P = SkeletonReader::kMaxPosition, S = SkeletonReader::kMaxScale;
    // The current value is handed in as the fallback, so a missing field leaves `s` as the caller
    // prepared it.
    s.x = static_cast<float>(optionalNumber(obj, "x", where, -P, P, s.x));
    s.y = static_cast<float>(optionalNumber(obj, "y", where, -P, P, s.y));
    s.rotation = static_cast<float>(optionalNumber(obj, "rotation", where, -P, P, s.rotation));
    s.scaleX = static_cast<float>(optionalNumber(obj, "scaleX", where, -S, S, s.scaleX));
    s.scaleY = static_cast<float>(optionalNumber(obj, "scaleY", where, -S, S, s.scaleY));
    if (const json* j = optionalField(obj, "z")) s.z = integer(*j, join(where, "z"), -100000, 100000);
    if (const json* j = optionalField(obj, "picture"))
        s.picture = pictureIndex(d, *j, join(where, "picture"));
    if (const json* j = optionalField(obj, "visible")) s.visible = boolean(*j, join(where, "visible"));
    if (const json* j = optionalField(obj, "opacity"))
        s.opacity = static_cast<float>(integer(*j, join(where, "opacity"), 0, 255));
    if (const json* j = optionalField(obj, "color")) color(*j, join(where, "color"), s);
}

void readPictures(SkeletonData& d, const json& root) {
    // The list must be there but may be empty; bones can do without pictures.
    const json& list =
        expectArray(requiredField(root, "pictures", ""), "pictures", SkeletonReader::kMaxPictures);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = join("pictures", i);
        const json& p = list[i];
        expectObject(p, where);
        SkeletonPicture pic;
        pic.name = text(requiredField(p, "name", where), join(where, "name"), false);
        const json* texture = optionalField(p, "texture");
        const json* file = optionalField(p, "file");
        // The two tests are equal when both fields are given or neither is, and each of those
        // cases is an error.
        if ((texture != nullptr) == (file != nullptr))
            reject(where, "needs exactly one of \"texture\" and \"file\"");
        if (texture) {
            const int count = static_cast<int>(d.textures.size());
            // Without this test the range below would be 0..-1 and the message would make no
            // sense. It relies on build having filled d.textures before the pictures.
            if (count == 0) reject(join(where, "texture"), "index given but the file has no textures");
            pic.texture = integer(*texture, join(where, "texture"), 0, count - 1);
        } else {
            pic.file = fileName(*file, join(where, "file"));
        }
        const json* rect = optionalField(p, "rect");
        // A picture cut from a texture must say which part it is. One with its own file may leave
        // the rectangle out, and then the whole file is drawn.
        if (!rect && texture) reject(where, "missing field \"rect\" (required with \"texture\")");
        if (rect) {
            const std::string rw = join(where, "rect");
            expectObject(*rect, rw);
            const float M = SkeletonReader::kMaxSize;
            pic.rect.origin.x =
                static_cast<float>(number(requiredField(*rect, "x", rw), join(rw, "x"), 0, M));
            pic.rect.origin.y =
                static_cast<float>(number(requiredField(*rect, "y", rw), join(rw, "y"), 0, M));
            // Width and height start at 1, unlike the origin, so a rectangle is never empty.
            pic.rect.size.width =
                static_cast<float>(number(requiredField(*rect, "width", rw), join(rw, "width"), 1, M));
            pic.rect.size.height =
                static_cast<float>(number(requiredField(*rect, "height", rw), join(rw, "height"), 1, M));
            pic.hasRect = true;
        }
        // The pivot is in fractions of the picture's size and may lie outside the picture, hence
        // the range beyond 0..1.
        if (const json* pivot = optionalField(p, "pivot"))
            pic.pivot = point(*pivot, join(where, "pivot"), -100, 100);
        d.pictures.push_back(std::move(pic));
    }
    checkUnique(d.pictures, "pictures", "picture");
}

void readBones(SkeletonData& d, const json& root) {
    const json& bones = requiredField(root, "bones", "");
    // Gives too many bones a message of its own. Anything that is not an array passes this test
    // and gets its type error from expectArray.
    if (bones.is_array() && bones.size() > static_cast<size_t>(SkeletonReader::kMaxBones))
        reject("bones", std::to_string(bones.size()) + " bones, more than the " +
                            std::to_string(SkeletonReader::kMaxBones) + " a skeleton may have");
    const json& list = expectArray(bones, "bones", SkeletonReader::kMaxBones);
    if (list.empty()) reject("bones", "a skeleton needs at least one bone");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = join("bones", i);
        const json& b = list[i];
        expectObject(b, where);
        SkeletonBone bone;
        bone.name = text(requiredField(b, "name", where), join(where, "name"), false);
        if (const json* parent = optionalField(b, "parent")) {
            const std::string pw = join(where, "parent");
            // The range is wide on purpose of the next test: an index that is too high for this
            // bone then gets the message about earlier bones instead of a bare range error.
            bone.parent = integer(*parent, pw, -1, 1000000);
            // Bone 3 may name 0, 1, 2 or -1, and the first bone only -1. This rules out cycles and
            // lets placeBones work out all bones in one pass, reading each parent's transform
            // after it is done.
            if (bone.parent >= static_cast<int>(i))
                reject(pw, "index " + std::to_string(bone.parent) + " must refer to an earlier bone (0.." +
                               std::to_string(static_cast<int>(i) - 1) + ") or be -1");
        }
        // Fields that the file leaves out keep the defaults of a fresh BoneState.
        readBoneFields(d, b, where, bone.rest);
        d.bones.push_back(std::move(bone));
    }
    checkUnique(d.bones, "bones", "bone");
}

void readAnimations(SkeletonData& d, const json& root) {
    const json& list =
        expectArray(requiredField(root, "animations", ""), "animations", SkeletonReader::kMaxAnimations);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = join("animations", i);
        const json& a = list[i];
        expectObject(a, where);
        SkeletonAnimation anim;
        anim.name = text(requiredField(a, "name", where), join(where, "name"), false);
        anim.fps = static_cast<float>(
            number(requiredField(a, "fps", where), join(where, "fps"), 0, SkeletonReader::kMaxFps));
        // The range above lets 0 through, as its bounds are inclusive. Testing after the
        // conversion to float also catches a tiny positive number that became 0.
        if (anim.fps <= 0) reject(join(where, "fps"), "must be greater than 0");
        // A duration of 0 is allowed: the animation is then a single pose, and its keys can only
        // be at frame 0.
        anim.duration = integer(requiredField(a, "duration", where), join(where, "duration"), 0,
                                SkeletonReader::kMaxDuration);
        anim.loop = boolean(requiredField(a, "loop", where), join(where, "loop"));
        if (const json* blend = optionalField(a, "blend"))
            anim.blend = integer(*blend, join(where, "blend"), 0, SkeletonReader::kMaxBlend);
        // One entry per bone, -1 while it has no track. It needs the final bone count, so the
        // bones must be read first.
        anim.trackOfBone.assign(d.bones.size(), -1);

        const std::string tw = join(where, "tracks");
        // A bone has at most one track, so there can be no more tracks than bones.
        const json& tracks = expectArray(requiredField(a, "tracks", where), tw, d.bones.size());
        for (size_t t = 0; t < tracks.size(); ++t) {
            const std::string trw = join(tw, t);
            const json& tr = tracks[t];
            expectObject(tr, trw);
            const std::string boneName = text(requiredField(tr, "bone", trw), join(trw, "bone"), false);
            SkeletonTrack track;
            track.bone = d.findBone(boneName);
            if (track.bone < 0) reject(join(trw, "bone"), "unknown bone \"" + boneName + "\"");
            // The table being filled also shows repeats: an entry that is no longer -1 means an
            // earlier track took this bone.
            if (anim.trackOfBone[track.bone] >= 0)
                reject(join(trw, "bone"), "second track for bone \"" + boneName + "\"");
            const std::string kw = join(trw, "keys");
            const json& keys =
                expectArray(requiredField(tr, "keys", trw), kw, SkeletonReader::kMaxKeysPerTrack);
            if (keys.empty()) reject(kw, "a track needs at least one key");
            for (size_t k = 0; k < keys.size(); ++k) {
                const std::string kkw = join(kw, k);
                const json& key = keys[k];
                expectObject(key, kkw);
                SkeletonKey out;
                // The last frame is included, so a 10-frame animation may have keys at 0 to 10.
                out.frame = integer(requiredField(key, "frame", kkw), join(kkw, "frame"), 0, anim.duration);
                // Frames must rise strictly, which leaves the keys sorted and no two at the same
                // time. The first key need not be at frame 0.
                if (!track.keys.empty() && out.frame <= track.keys.back().frame)
                    reject(join(kkw, "frame"), "frame " + std::to_string(out.frame) +
                                                   " does not follow frame " +
                                                   std::to_string(track.keys.back().frame));
                // A key starts from the bone's rest pose, not from the key before. If one key sets
                // x to 10 and the next leaves x out, the next one has the rest x again.
                out.state = d.bones[track.bone].rest;
                readBoneFields(d, key, kkw, out.state);
                track.keys.push_back(out);
            }
            // Stores the position in `tracks`, which follows the file's order and not the bones'.
            // It must be taken before the push_back below, while size() is still the index of the
            // new track.
            anim.trackOfBone[track.bone] = static_cast<int>(anim.tracks.size());
            anim.tracks.push_back(std::move(track));
        }
        d.animations.push_back(std::move(anim));
    }
    checkUnique(d.animations, "animations", "animation");
}

// Throws Reject at the first problem; the half-built data is then freed with its shared_ptr, and
// no caller sees it.
std::shared_ptr<SkeletonData> build(const json& root, const std::string& folder) {
    expectObject(root, "");
    auto d = std::make_shared<SkeletonData>();
    d->folder = folder;
    // Empty text is let through here so that it gets the message on the next line, which says what
    // was expected.
    const std::string format = text(requiredField(root, "format", ""), "format", true);
    if (format != "skeleton") reject("format", "expected \"skeleton\", got \"" + format + "\"");
    // Checked before the remaining fields, so that a file of another version is reported as such
    // and not by some field it lacks.
    const int version = integer(requiredField(root, "version", ""), "version", 0, 1000000);
    if (version != 1)
        reject("version", "unsupported version " + std::to_string(version) + " (this engine reads 1)");
    d->name = text(requiredField(root, "name", ""), "name", false);

    const json& size = requiredField(root, "contentSize", "");
    expectObject(size, "contentSize");
    const float M = SkeletonReader::kMaxSize;
    d->contentSize.width =
        static_cast<float>(number(requiredField(size, "width", "contentSize"), "contentSize.width", 0, M));
    d->contentSize.height =
        static_cast<float>(number(requiredField(size, "height", "contentSize"), "contentSize.height", 0, M));
    // The ranges above include 0, so zero is refused here, after the conversion to float that
    // could also round a tiny size down to it.
    if (d->contentSize.width <= 0 || d->contentSize.height <= 0)
        reject("contentSize", "width and height must be positive");
    if (const json* anchor = optionalField(root, "anchor")) d->anchor = point(*anchor, "anchor", -100, 100);

    // May be left out; every picture then has to name its own file.
    if (const json* textures = optionalField(root, "textures")) {
        expectArray(*textures, "textures", SkeletonReader::kMaxTextures);
        for (size_t i = 0; i < textures->size(); ++i)
            d->textures.push_back(fileName((*textures)[i], join("textures", i)));
    }
    // The order matters: pictures refer to textures by index, bones to pictures by name, and keys
    // to both bones and pictures. Each step looks things up in what the earlier ones stored.
    readPictures(*d, root);
    readBones(*d, root);
    readAnimations(*d, root);
    return d;
}

}  // namespace

// Exactly one outcome is reported: `data` on success, otherwise a null `data` with `error` filled.
// The cheap checks on the text come first, so that the parser only gets input of bounded size and
// depth.
SkeletonReader::Result SkeletonReader::parse(std::string_view textIn, const std::string& folder) {
    Result result;
    if (textIn.size() > kMaxFileBytes) {
        result.error = "file is " + std::to_string(textIn.size()) + " bytes, at most " +
                       std::to_string(kMaxFileBytes) + " allowed";
        return result;
    }
    // Has to run before json::parse, as it protects that call.
    if (!depthWithin(textIn, kMaxJsonDepth)) {
        result.error = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return result;
    }
    json root;
    try {
        root = json::parse(textIn.begin(), textIn.end());
    } catch (const json::exception& e) {
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        if (const size_t end = what.find("] "); what.rfind("[json.", 0) == 0 && end != std::string::npos)
            what.erase(0, end + 2);
        result.error = "broken JSON: " + what;
        return result;
    }
    try {
        // If build throws, the assignment does not happen and `data` stays null.
        result.data = build(root, folder);
    } catch (const Reject& r) {
        result.error = r.message;
    } catch (const std::exception& e) {  // allocation failures and the like: still no crash
        result.error = e.what();
    }
    return result;
}

// `path` is used in two forms: the full path from Resources opens the file, while the folder and
// sourcePath are kept as the caller wrote them.
SkeletonReader::Result SkeletonReader::readFile(const std::string& path) {
    Result result;
    const std::string full = Resources::instance().fullPath(path);
    // Opened at the end so that tellg gives the size. Binary mode keeps that size equal to the
    // bytes read, as no line endings are converted.
    std::ifstream in(full, std::ios::binary | std::ios::ate);
    if (!in) {
        result.error = "cannot open the file";
        return result;
    }
    const std::streamoff size = in.tellg();
    // tellg returns -1 when it fails, so the sign is tested before the cast to unsigned. The limit
    // is applied before the buffer is allocated.
    if (size < 0 || static_cast<unsigned long long>(size) > kMaxFileBytes) {
        result.error = "file is " + std::to_string(static_cast<long long>(size)) + " bytes, at most " +
                       std::to_string(kMaxFileBytes) + " allowed";
        return result;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    // Fewer bytes than measured, for instance because the file shrank in between, count as a
    // failed read; a partial text is not parsed.
    if (!in.read(bytes.data(), size)) {
        result.error = "cannot read the file";
        return result;
    }
    const size_t slash = path.find_last_of('/');
    // "ui/hero.json" gives the folder "ui/", with the slash kept so that a file name can be
    // appended directly. A path without a slash gives an empty folder.
    Result parsed = parse(bytes, slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
    // On failure there is no data to mark, and the error from parse is passed on unchanged.
    if (parsed.data) parsed.data->sourcePath = path;
    return parsed;
}

}  // namespace eng
