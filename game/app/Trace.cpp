// Trace: JSON lines under one lock; frame numbers come from the runner.
#include "game/app/Trace.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "engine/audio/AudioCall.h"
#include "game/app/FightProbe.h"
#include "game/app/Global.h"
#include "game/app/GlobalFields.h"

namespace {
// Guards the file, its ownership flag, the screen name and the probe pointer. It is not recursive,
// so code holding it must not call another function here that locks it.
std::mutex gMutex;
FILE* gFile = nullptr;
// True only for a file that open() opened itself; stdout is borrowed, so close() flushes it and
// leaves it open.
bool gOwnsFile = false;
std::string gScreen;
// Atomic, so the frame number can be read and set without the lock.
std::atomic<int64_t> gFrame{0};
FightProbe* gProbe = nullptr;

void writeLine(const nlohmann::ordered_json& line) {
    // Invalid UTF-8 in a log text must not stop the run: replace it.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The text is built before the lock is taken, so the lock covers just the output. Text and
    // newline go out under one lock, which keeps lines from different threads from mixing.
    std::lock_guard<std::mutex> lock(gMutex);
    // event() has looked at the file already, but it may have been closed since then.
    if (!gFile) return;
    std::fputs(text.c_str(), gFile);
    std::fputc('\n', gFile);
    // Flushing after each line keeps the events so far in the file even if the process ends
    // abruptly.
    std::fflush(gFile);
}
}  // namespace

bool Trace::open(const std::string& path) {
    // close() takes the lock itself, so it has to run before the lock below. A failed open thus
    // leaves no trace open, not the previous one.
    close();
    std::lock_guard<std::mutex> lock(gMutex);
    if (path == "-") {
        gFile = stdout;
        gOwnsFile = false;
        return true;
    }
    gFile = std::fopen(path.c_str(), "w");
    gOwnsFile = gFile != nullptr;
    return gFile != nullptr;
}

void Trace::close() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gFile && gOwnsFile)
        std::fclose(gFile);
    else if (gFile)
        std::fflush(gFile);
    gFile = nullptr;
    gOwnsFile = false;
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

void Trace::event(const char* ev, const nlohmann::ordered_json& fields) {
    if (!isOpen()) return;
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    // The ordered JSON keeps insertion order, so each line starts with the frame and the event
    // name.
    line["frame"] = frame();
    line["ev"] = ev;
    // Anything but an object is ignored. A field called "frame" or "ev" would replace the value
    // set above.
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    writeLine(line);
}

void Trace::screen(const char* name) {
    screen(name, nlohmann::ordered_json::object());
}

void Trace::screen(const char* name, const nlohmann::ordered_json& extra) {
    // The name is stored even when no trace is open, so a trace opened later can still report the
    // right screen in a dump.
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
    // Null becomes an empty text, because a string cannot be built from a null pointer.
    event("bridge", {{"text", text ? text : ""}, {"code", code}});
}

void Trace::log(const char* tag, const char* text) {
    event("log", {{"text", text ? text : ""}, {"tag", tag ? tag : ""}});
}

void Trace::audio(const eng::AudioCall& call) {
    // Ambience events name their path on each operation, while music events name it only on play.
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

void Trace::state(const char* who, int id, const char* stateName) {
    event("state", {{"who", who ? who : ""}, {"id", id}, {"state", stateName ? stateName : ""}});
}

void Trace::dump() {
    // event() would drop the line anyway; returning here saves collecting the whole state for
    // nothing.
    if (!isOpen()) return;
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    fields["screen"] = currentScreen();
    fields["global"] = GlobalFields::toJson(*Global::init());
    // Without a probe, as outside a fight, the dump holds just the screen and the global values.
    if (FightProbe* probe = fightProbe()) probe->addToDump(fields);
    event("dump", fields);
}

void Trace::setFightProbe(FightProbe* probe) {
    std::lock_guard<std::mutex> lock(gMutex);
    // The pointer is only borrowed and never deleted here. Whoever sets it must set null before
    // the probe goes away, as dump() and the script's set command call through it.
    gProbe = probe;
}

FightProbe* Trace::fightProbe() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gProbe;
}
