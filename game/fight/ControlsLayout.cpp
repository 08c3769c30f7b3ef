// ControlsLayout: the line format, the atomic save and the layout in use.
// Limits: whole design points and whole percents only, so a saved layout reads back exactly.
#include "game/fight/ControlsLayout.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/AtomicFile.h"
#include "engine/log/Log.h"
#include "engine/settings/Settings.h"

namespace {

constexpr const char* kControlsLayoutTag = "controls";
// A layout file is a few lines; anything much larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

// Shrinks a half-open range [b, e) from both ends. For text that is all blanks the first loop
// brings b up to e, the second stops at once and the result is empty. The casts matter because
// std::isspace is undefined for negative values, which a plain char can hold for non-ASCII bytes.
std::string trim(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

// Lower case, runs of spaces made one: "Reduce   Motion" is "reduce motion".
std::string normalName(const std::string& text) {
    std::string out;
    // Trimming first means a blank seen here lies between two words, so no trailing space is left
    // to remove. Tabs count as blanks and come out as a space.
    for (char c : trim(text)) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ') out.push_back(' ');
        } else {
            out.push_back(char(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    return out;
}

// Splits at whitespace. Blank text gives an empty list, which the callers' size checks then
// refuse.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A whole decimal number, optionally negative; nullopt for anything else (also for overflow).
std::optional<int> wholeNumber(const std::string& word) {
    // Nine characters at most keep the value within 999999999, which fits a 32-bit int, so
    // std::stoi below cannot throw for overflow. A minus sign and leading zeros count too:
    // "0000000100" is refused.
    if (word.empty() || word.size() > 9) return std::nullopt;
    size_t i = word[0] == '-' ? 1 : 0;
    // A lone "-" has no digits, and std::stoi would throw on it.
    if (i == word.size()) return std::nullopt;
    for (size_t k = i; k < word.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(word[k]))) return std::nullopt;
    return std::stoi(word);
}

// The layout in use and the folder it was read for. The loaded flag is needed because an empty
// folder name equals the initial one, so comparing folders alone would not show the first use.
struct Current {
    std::string folder;
    bool loaded = false;
    ControlsLayout layout;
};

Current& currentState() {
    static Current state;
    return state;
}

}  // namespace

const char* ControlsLayout::kFileName = "controls-layout.txt";

// Parts without a place get no line, so reading the text back leaves them to the controller
// layout. A pad at 120, 110 in its own size is written as "pad = 120 110 100".
std::string ControlsLayout::text() const {
    std::string out = "# On-screen controller: part = x y size (centre in points, size in percent)\n";
    for (int p = 0; p < PartCount; ++p) {
        if (!places[p]) continue;
        const Place& place = *places[p];
        out += std::string(kPartNames[p]) + " = " + std::to_string(place.x) + " " + std::to_string(place.y) +
               " " + std::to_string(place.size) + "\n";
    }
    out += "opacity = " + std::to_string(idleOpacity) + "\n";
    out += std::string("reduce motion = ") + (reduceMotion ? "on" : "off") + "\n";
    return out;
}

// Each line is judged by itself: a bad one adds a problem and changes nothing in the result.
// Values are checked first and repeats last, so a refused line does not use up its name.
ControlsLayout ControlsLayout::parse(const std::string& text, const std::string& fileName,
                                     std::vector<std::string>& problems) {
    ControlsLayout result;
    std::array<bool, PartCount> placed{};
    bool opacitySet = false, motionSet = false;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        // std::getline leaves the '\r' of a CRLF line end; dropping it keeps it out of the problem
        // text, which quotes the raw line.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string line = trim(raw);
        // '#' starts a comment only at the beginning of a line. "opacity = 45 # dim" has three
        // words after the sign and is refused.
        if (line.empty() || line[0] == '#') continue;
        auto fail = [&](const std::string& problem) {
            problems.push_back(fileName + ":" + std::to_string(number) + ": " + problem + ": " + raw +
                               " (line ignored)");
        };
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            fail("expected PART = X Y SIZE, opacity = PERCENT or reduce motion = on|off");
            continue;
        }
        const std::string name = normalName(line.substr(0, eq));
        const std::vector<std::string> values = words(line.substr(eq + 1));
        // Marks a name as given and tells whether it was before, so the first good line wins.
        // "opacity = 500" then "opacity = 60" gives 60, while 60 followed by 70 stays 60 and
        // reports the second line.
        auto already = [&](bool& set) {
            if (set) fail("'" + name + "' was already given on an earlier line");
            const bool was = set;
            set = true;
            return was;
        };
        if (name == "opacity") {
            const auto percent = values.size() == 1 ? wholeNumber(values[0]) : std::nullopt;
            if (!percent || *percent < kMinOpacity || *percent > kMaxOpacity) {
                fail("the opacity is one whole percent from " + std::to_string(kMinOpacity) + " to " +
                     std::to_string(kMaxOpacity));
                continue;
            }
            if (already(opacitySet)) continue;
            result.idleOpacity = *percent;
            continue;
        }
        if (name == "reduce motion") {
            // No word or several become "", which the next check refuses. Case does not matter:
            // "ON" is read as "on".
            const std::string v = values.size() == 1 ? normalName(values[0]) : "";
            if (v != "on" && v != "off") {
                fail("reduce motion is on or off");
                continue;
            }
            if (already(motionSet)) continue;
            result.reduceMotion = v == "on";
            continue;
        }
        int part = -1;
        for (int p = 0; p < PartCount; ++p)
            if (name == kPartNames[p]) part = p;
        if (part < 0) {
            fail("unknown name '" + name + "' (pad ti qingji zhongji fangyu opacity, reduce motion)");
            continue;
        }
        // With a wrong count of words all three stay empty, so one check covers both a wrong count
        // and a bad number.
        std::optional<int> x, y, size;
        if (values.size() == 3) {
            x = wholeNumber(values[0]);
            y = wholeNumber(values[1]);
            size = wholeNumber(values[2]);
        }
        if (!x || !y || !size) {
            fail("expected three whole numbers: x y size");
            continue;
        }
        // The edges themselves are allowed. Only the centre is checked, so a part may reach past
        // the screen.
        if (*x < 0 || *x > 800 || *y < 0 || *y > 480) {
            fail("the centre must lie on the 800 x 480 screen");
            continue;
        }
        if (*size < kMinSize || *size > kMaxSize) {
            fail("the size is from " + std::to_string(kMinSize) + " to " + std::to_string(kMaxSize) +
                 " percent");
            continue;
        }
        if (already(placed[part])) continue;
        result.places[part] = Place{*x, *y, *size};
    }
    return result;
}

ControlsLayout ControlsLayout::load(const std::string& path, std::vector<std::string>& problems) {
    std::error_code ec;
    // A missing file is the normal case: nothing moved.
    if (!std::filesystem::exists(path, ec)) return ControlsLayout();
    // For a directory this sets ec, which skips the size check and is reported as unreadable
    // below.
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    if (!ec && bytes > kMaxFileBytes) {
        problems.push_back(path + ": larger than 64 KB, not a controls layout; the default layout is used");
        return ControlsLayout();
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    // The stream tested is file, not text: copying an empty file sets the fail bit on text only,
    // so an empty file goes on to parse and gives the defaults. ec is tested before is_directory
    // overwrites it.
    if (!file || file.bad() || ec || std::filesystem::is_directory(path, ec)) {
        problems.push_back(path + ": cannot be read; the default layout is used");
        return ControlsLayout();
    }
    return parse(text.str(), path, problems);
}

bool ControlsLayout::save(const std::string& path, std::string& error) const {
    const std::filesystem::path target(path);
    // A bare file name has no parent path, so "." stands in for it.
    const std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
    std::error_code ec;
    // The result is not checked here; if the folder is still absent, the write below fails and
    // returns the reason.
    std::filesystem::create_directories(dir, ec);
    return eng::writeFileAtomically(path, text(), error);
}

std::string ControlsLayout::filePath() {
    const std::string folder = eng::Settings::instance().folder();
    // The name is appended directly, so the folder string must bring its own trailing separator.
    return folder.empty() ? std::string() : folder + kFileName;
}

// The reference points at shared state: a later store or a folder change alters what it shows, so
// copy it to keep a snapshot.
const ControlsLayout& ControlsLayout::current() {
    Current& state = currentState();
    const std::string folder = eng::Settings::instance().folder();
    // A file changed on disk while the folder stays the same is not read again.
    if (!state.loaded || state.folder != folder) {
        state.loaded = true;
        state.folder = folder;
        std::vector<std::string> problems;
        state.layout = folder.empty() ? ControlsLayout() : load(folder + kFileName, problems);
        for (const std::string& problem : problems) ENG_LOGW(kControlsLayoutTag, "%s", problem.c_str());
    }
    return state.layout;
}

void ControlsLayout::store(const ControlsLayout& layout) {
    current();  // the folder's file is read first, so a later read does not undo this layout
    Current& state = currentState();
    // Replaced in memory before any attempt to save, so every early return and failure below still
    // leaves the new layout in use.
    state.layout = layout;
    const std::string path = filePath();
    if (path.empty()) return;
    // Another game holds the data folder and saves it; this one plays on with its layout in memory, as it
    // does with the progress (the main menu has said so).
    if (eng::Settings::instance().notSaving() == eng::Settings::NotSaving::FolderInUse) {
        ENG_LOGW(kControlsLayoutTag, "%s is not saved: %s; the layout is kept for this run", path.c_str(),
                 eng::Settings::instance().notSavingReason().c_str());
        return;
    }
    std::string error;
    if (!layout.save(path, error))
        ENG_LOGE(kControlsLayoutTag, "cannot save %s (%s); the layout is kept for this run", path.c_str(),
                 error.c_str());
}
