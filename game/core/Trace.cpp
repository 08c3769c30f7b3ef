// Trace: JSON lines under one lock; frame numbers come from the runner.
#include "game/core/Trace.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/audio/AudioCall.h"
#include "engine/log/Log.h"
#include "engine/settings/Settings.h"
#include "game/core/FightProbe.h"
#include "game/core/Global.h"
#include "game/core/GlobalFields.h"
#include "game/core/Versus.h"

namespace {
// Guards gFile, gOwnsFile, gWriteError, gScreen and gProbe. It is not recursive: code that holds
// it must not call isOpen(), currentScreen(), fightProbe() or event(), which lock it again.
std::mutex gMutex;
FILE* gFile = nullptr;
bool gMuted = false;
std::function<void(std::string)> gCapture;
// False for standard output, which close() flushes but leaves open for the rest of the process.
bool gOwnsFile = false;
std::string gScreen;
// Atomic, so event() can stamp a line from a logging thread without taking gMutex.
std::atomic<int64_t> gFrame{0};
FightProbe* gProbe = nullptr;
// Save events waiting for the end-of-frame commit (main thread only, like the saves).
std::vector<nlohmann::ordered_json> gPendingSaves;

// The commit observer that open() installs in Settings. After a good commit each waiting snapshot
// becomes its own save event, in request order: two requests in a frame give two lines. After a
// failed one the snapshots are dropped and a single log line gives the reason.
void frameCommitted(bool saved, const std::string& why) {
    if (gPendingSaves.empty()) return;
    std::vector<nlohmann::ordered_json> pending;
    // Swapping first empties gPendingSaves on both paths, so values from a failed commit are not
    // reported by the next one that succeeds.
    pending.swap(gPendingSaves);
    if (saved) {
        for (const auto& values : pending) Trace::event("save", {{"values", values}});
    } else {
        ENG_LOGW("Global", "progress not saved: %s", why.c_str());
    }
}

int gWriteError = 0;  // the first failed write's errno; the run ends with exit code 1

// Keeps the first error only. The callers hold gMutex and set errno to 0 before the stdio call, so
// an old errno is not blamed; a failure that sets none is recorded as EIO.
void noteFailure() {
    if (!gWriteError) gWriteError = errno ? errno : EIO;
}

void writeLine(const nlohmann::ordered_json& line) {
    // Invalid UTF-8 in a log text must not stop the run: replace it.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The text is built before locking; the lock covers text, newline and flush together, so lines
    // from several threads cannot interleave.
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gFile || gWriteError) return;
    errno = 0;
    // A full disk shows in any of these, at the latest in the flush.
    if (std::fputs(text.c_str(), gFile) < 0 || std::fputc('\n', gFile) == EOF || std::fflush(gFile) != 0)
        noteFailure();
}
}  // namespace

bool Trace::open(const std::string& path) {
    // close() locks gMutex itself, so it has to finish before the lock below is taken. It also
    // means that an earlier trace is gone even if the new path cannot be opened.
    close();
    eng::Settings::instance().setCommitObserver(frameCommitted);
    std::lock_guard<std::mutex> lock(gMutex);
    gWriteError = 0;
    if (path == "-") {
        gFile = stdout;
        gOwnsFile = false;
        return true;
    }
    gFile = std::fopen(path.c_str(), "w");
    gOwnsFile = gFile != nullptr;
    gWriteError = 0;
    return gFile != nullptr;
}

// Detaches the observer and discards snapshots whose commit has not come. gWriteError is left
// alone, so writeError() can still be asked after the close.
void Trace::close() {
    eng::Settings::instance().setCommitObserver(nullptr);
    gPendingSaves.clear();
    std::lock_guard<std::mutex> lock(gMutex);
    errno = 0;
    if (gFile && gOwnsFile) {
        if (std::fclose(gFile) != 0) noteFailure();
    } else if (gFile) {
        // ferror also catches an error that earlier output left on the stream; with errno still 0
        // that is recorded as EIO.
        if (std::fflush(gFile) != 0 || std::ferror(gFile)) noteFailure();
    }
    gFile = nullptr;
    gOwnsFile = false;
}

std::string Trace::writeError() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gWriteError ? std::strerror(gWriteError) : std::string();
}

bool Trace::isOpen() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gFile != nullptr;
}

void Trace::setFrame(int64_t frame) {
    gFrame.store(frame);
}
int64_t Trace::frame() {
    return gFrame.load();
}

void Trace::setMuted(bool muted) {
    gMuted = muted;
}

void Trace::setCapture(std::function<void(std::string)> capture) {
    gCapture = std::move(capture);
}

// Takes a line that event() already serialised for the capture, with the frame number it had then.
// It goes straight to the file, past the mute and the capture.
void Trace::writeCaptured(const std::string& line) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gFile || gWriteError) return;
    errno = 0;
    if (std::fputs(line.c_str(), gFile) < 0 || std::fputc('\n', gFile) == EOF || std::fflush(gFile) != 0)
        noteFailure();
}

// The keys keep their order: frame, ev, then the caller's fields. A field named "frame" or "ev"
// would replace the value set here, and fields that are not an object are ignored.
void Trace::event(const char* ev, const nlohmann::ordered_json& fields) {
    if (gMuted || !isOpen()) return;
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["frame"] = frame();
    line["ev"] = ev;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // Dumped with the same arguments as in writeLine, so a captured line written later is
    // identical to one written directly.
    if (gCapture) {
        gCapture(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        return;
    }
    writeLine(line);
}

void Trace::screen(const char* name) {
    screen(name, nlohmann::ordered_json::object());
}

// The current screen is stored even while the trace is closed or muted, so a later dump names the
// right one. For example, name "EndScene" with extra {"score":3} gives
// {"frame":N,"ev":"screen","name":"EndScene","score":3}.
void Trace::screen(const char* name, const nlohmann::ordered_json& extra) {
    setCurrentScreen(name);
    nlohmann::ordered_json fields = {{"name", name ? name : ""}};
    if (extra.is_object())
        for (auto it = extra.begin(); it != extra.end(); ++it) fields[it.key()] = it.value();
    event("screen", fields);
}

void Trace::setCurrentScreen(const char* name) {
    std::lock_guard<std::mutex> lock(gMutex);
    gScreen = name ? name : "";
}

std::string Trace::currentScreen() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gScreen;
}

void Trace::bridge(const char* text, int code) {
    event("bridge", {{"text", text ? text : ""}, {"code", code}});
}

void Trace::log(const char* tag, const char* text) {
    event("log", {{"text", text ? text : ""}, {"tag", tag ? tag : ""}});
}

void Trace::audio(const eng::AudioCall& call) {
    switch (call.op) {
        case eng::AudioOp::PlayMusic:
            event("music", {{"op", "play"}, {"path", call.path}, {"loop", call.loop}});
            break;
        case eng::AudioOp::StopMusic:
            event("music", {{"op", "stop"}});
            break;
        case eng::AudioOp::PauseMusic:
            event("music", {{"op", "pause"}});
            break;
        case eng::AudioOp::ResumeMusic:
            event("music", {{"op", "resume"}});
            break;
        case eng::AudioOp::Shutdown:
            event("music", {{"op", "shutdown"}});
            break;
        case eng::AudioOp::PlayEffect:
            event("effect", {{"path", call.path}});
            break;
        case eng::AudioOp::StopAllEffects:
            event("effects", {{"op", "stop"}});
            break;
        case eng::AudioOp::PlayAmbience:
            event("ambience", {{"op", "play"}, {"path", call.path}});
            break;
        case eng::AudioOp::StopAmbience:
            event("ambience", {{"op", "stop"}, {"path", call.path}});
            break;
        case eng::AudioOp::PauseAmbience:
            event("ambience", {{"op", "pause"}, {"path", call.path}});
            break;
        case eng::AudioOp::ResumeAmbience:
            event("ambience", {{"op", "resume"}, {"path", call.path}});
            break;
    }
}

void Trace::save(const Global& global) {
    event("save", {{"values", GlobalFields::savedValues(global)}});
}

void Trace::saveRequested(const Global& global) {
    // The values are copied now, so changes later in the frame do not alter the event. Without an
    // open trace nothing is queued.
    if (isOpen()) gPendingSaves.push_back(GlobalFields::savedValues(global));
}

void Trace::state(const char* who, int id, const char* stateName) {
    event("state", {{"who", who ? who : ""}, {"id", id}, {"state", stateName ? stateName : ""}});
}

void Trace::dump() {
    if (!isOpen()) return;
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    fields["screen"] = currentScreen();
    fields["global"] = GlobalFields::toJson(*Global::init());
    // Only while a versus game runs, so every one-player dump stays as it was.
    if (const versus::Setup& setup = versus::current(); setup.active)
        fields["versus"] = {{"heroes", {setup.heroes[0], setup.heroes[1]}}};
    // fightProbe() has released gMutex by the time the probe runs, so the probe may itself call
    // functions that lock it.
    if (FightProbe* probe = fightProbe()) probe->addToDump(fields);
    event("dump", fields);
}

// Stores a bare pointer: it must be cleared with nullptr before the probe is destroyed, or the
// next dump would call a dead object.
void Trace::setFightProbe(FightProbe* probe) {
    std::lock_guard<std::mutex> lock(gMutex);
    gProbe = probe;
}

FightProbe* Trace::fightProbe() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gProbe;
}
