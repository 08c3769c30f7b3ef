// Log writer: formats a line, copies it to stderr (desktop) or the Android log, then to every sink.
// Limits: sinks run under one lock, so a slow sink slows every logging thread. No dependencies.
#include "engine/log/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace eng {
namespace {

struct LogState {
    std::recursive_mutex mutex;  // recursive: a sink may remove itself or another sink
    std::vector<std::pair<int, LogSink>> sinks;
    int nextId = 1;
    bool toStderr = true;
};

// Never destroyed, so lines logged by other objects' destructors at exit still work.
LogState& state() {
    static LogState* s = new LogState;
    return *s;
}

thread_local bool insideSink = false;

void writeStderr(LogPriority priority, const char* tag, const char* text) {
#ifdef __ANDROID__
    static const int kAndroid[] = {ANDROID_LOG_DEBUG, ANDROID_LOG_INFO, ANDROID_LOG_WARN, ANDROID_LOG_ERROR};
    __android_log_print(kAndroid[static_cast<int>(priority)], tag, "%s", text);
#else
    // One fprintf call, so lines from different threads do not interleave.
    std::fprintf(stderr, "%c/%s: %s\n", logPriorityLetter(priority), tag, text);
#endif
}

}  // namespace

char logPriorityLetter(LogPriority priority) {
    switch (priority) {
        case LogPriority::Debug:
            return 'D';
        case LogPriority::Info:
            return 'I';
        case LogPriority::Warning:
            return 'W';
        case LogPriority::Error:
            return 'E';
    }
    return '?';
}

void logWrite(LogPriority priority, const char* tag, const char* text) {
    if (!tag) tag = "";
    std::string line = text ? text : "";
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();

    LogState& s = state();
    if (insideSink) {  // this thread already holds the lock
        if (s.toStderr) writeStderr(priority, tag, line.c_str());
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (s.toStderr) writeStderr(priority, tag, line.c_str());
    if (s.sinks.empty()) return;
    const auto sinks = s.sinks;  // a copy: sinks may be removed while they run
    insideSink = true;
    for (const auto& entry : sinks) entry.second(priority, tag, line.c_str());
    insideSink = false;
}

void logPrint(LogPriority priority, const char* tag, const char* fmt, ...) {
    if (!fmt) fmt = "";
    char small[512];
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    if (needed < 0) {
        va_end(copy);
        logWrite(priority, tag, fmt);
        return;
    }
    if (static_cast<size_t>(needed) < sizeof small) {
        va_end(copy);
        logWrite(priority, tag, small);
        return;
    }
    std::string big(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), fmt, copy);
    va_end(copy);
    big.resize(static_cast<size_t>(needed));
    logWrite(priority, tag, big.c_str());
}

int setLogSink(LogSink sink) {
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    const int id = s.nextId++;
    if (sink) s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void removeLogSink(int id) {
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

void removeAllLogSinks() {
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.sinks.clear();
}

void setLogToStderr(bool enabled) {
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.toStderr = enabled;
}

}  // namespace eng
