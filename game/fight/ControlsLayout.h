// Where the player has put the on-screen controller, how see-through it is, and the "reduce motion" switch.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

// The file is "controls-layout.txt" in the settings folder (docs/controls-layout-file.md), written by the
// controls editor. A part that the file does not place keeps the place and size the controller layout
// gives it. Moving or resizing a part changes where it is drawn and touched, never what it does.
class ControlsLayout {
public:
    // The pad, then the four action buttons (named as in the controller layout).
    enum Part { Pad, Ti, Qingji, Zhongji, Fangyu, PartCount };
    static constexpr const char* kPartNames[PartCount] = {"pad", "ti", "qingji", "zhongji", "fangyu"};
    static const char* kFileName;  // "controls-layout.txt"

    static constexpr int kMinSize = 70, kMaxSize = 140;        // percent of the layout's size
    static constexpr int kMinOpacity = 20, kMaxOpacity = 100;  // percent, while not touched
    static constexpr int kDefaultOpacity = 45;

    // A placed part: its centre in design points (800 x 480, origin bottom-left) and its size in percent.
    struct Place {
        int x = 0;
        int y = 0;
        int size = 100;
        bool operator==(const Place&) const = default;
    };

    std::array<std::optional<Place>, PartCount> places;
    int idleOpacity = kDefaultOpacity;
    bool reduceMotion = false;

    bool operator==(const ControlsLayout&) const = default;

    // The idle opacity as a node opacity (0..255).
    int idleAlpha() const { return (idleOpacity * 255 + 50) / 100; }

    // The file's text: a comment line, then one line per placed part, the opacity and the switch.
    std::string text() const;
    // Every good line of `text` applied over the defaults; each bad line adds
    // "<file>:<line>: <problem>: <the line> (line ignored)" to `problems`.
    static ControlsLayout parse(const std::string& text, const std::string& fileName,
                                std::vector<std::string>& problems);
    // Reads `path`: a missing file gives the defaults and no problem; an unreadable or oversized one
    // is a problem and gives the defaults.
    static ControlsLayout load(const std::string& path, std::vector<std::string>& problems);
    // Writes `path` atomically (a temporary file, synced, renamed over it, the folder synced); false with
    // the reason in `error` when it could not, and the old file is left as it was.
    bool save(const std::string& path, std::string& error) const;

    // The layout of the settings folder, read (and its bad lines logged under the tag "controls") on first
    // use and again whenever the folder changes.
    static const ControlsLayout& current();
    // Replaces the layout in use and saves it to the settings folder; a failed save is logged and the
    // layout stays in use for this run.
    static void store(const ControlsLayout& layout);
    // Path of the file in the settings folder; empty when there is no folder.
    static std::string filePath();
};
