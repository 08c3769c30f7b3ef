// The run's trace: one JSON object per line ({"frame":N,"ev":...}), flushed as each line is written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace eng {
struct AudioCall;
}
class FightProbe;
class Global;

// Every call is cheap and does nothing but bookkeeping while no trace file is open, so screens and
// fighters call it unconditionally. Safe from any thread (log lines may come from other threads).
class Trace {
public:
    // "-" writes to standard output. False when the file cannot be opened.
    static bool open(const std::string& path);
    static void close();
    static bool isOpen();
    // Why a line or the close of the trace could not be written (e.g. "No space left on device"), or empty.
    // Kept until the next open; after a failure nothing more is written.
    static std::string writeError();

    // The frame events belong to: 0 during start-up, then the number of the frame being run.
    static void setFrame(int64_t frame);
    static int64_t frame();

    // A screen layer (or an overlay of the fight) has been set up; written right after its set-up.
    // `extra` adds fields, e.g. EndScene's {"mode":"NORMAL_WIN","score":3,"combo":12}.
    static void screen(const char* name);
    static void screen(const char* name, const nlohmann::ordered_json& extra);
    // The screen a dump names: the last one set up, or the one named here (an overlay that closed).
    static void setCurrentScreen(const char* name);
    static std::string currentScreen();

    // One message to the Java host.
    static void bridge(const char* text, int code);
    static void log(const char* tag, const char* text);
    // music play/stop/pause/resume/shutdown, effect, effects stop.
    static void audio(const eng::AudioCall& call);
    // Writes the save event of these persisted values now.
    static void save(const Global& global);
    // Global::saveData wrote the persisted values: the save event follows at the end of the frame, once the
    // frame's commit has put them on disk (after the frame's other events); a log line says so if it did not.
    static void saveRequested(const Global& global);
    // A fighter's accepted state change (restarts included); who is "player" or "ai".
    static void state(const char* who, int id, const char* stateName);
    // The dump line: screen, every Global field, and the fight's values while one runs.
    static void dump();

    // The running fight registers itself here (nullptr when it ends).
    static void setFightProbe(FightProbe* probe);
    static FightProbe* fightProbe();

    // Writes {"frame":N,"ev":ev, ...fields}.
    static void event(const char* ev, const nlohmann::ordered_json& fields);
    // While muted nothing is written: frames run again after a restore were traced when first run.
    static void setMuted(bool muted);
    // While set, each line goes to `capture` instead of the file (a frame that may be undone writes its
    // lines once it is sure, with writeCaptured); empty writes again.
    static void setCapture(std::function<void(std::string)> capture);
    static void writeCaptured(const std::string& line);
};
