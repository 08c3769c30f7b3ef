// Log lines with a tag and a priority; observers (sinks) see every line.
#pragma once

#include <functional>

namespace eng {

enum class LogPriority { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogPriority priority, const char* tag, const char* text)>;

// printf-style; one line per call (a trailing newline in fmt is dropped). Safe from any thread.
void logPrint(LogPriority priority, const char* tag, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));
// Writes text as it is, without formatting.
void logWrite(LogPriority priority, const char* tag, const char* text);

// Adds an observer of every line; returns an id for removeLogSink. Sinks are called one line at a time,
// in the order the lines were written; a line logged from inside a sink goes to stderr only.
int setLogSink(LogSink sink);
void removeLogSink(int id);
void removeAllLogSinks();

// Desktop only: turns the stderr copy on or off (tests that expect failures keep their output quiet).
void setLogToStderr(bool enabled);

// 'D', 'I', 'W' or 'E'.
char logPriorityLetter(LogPriority priority);

}  // namespace eng

#define ENG_LOGD(tag, ...) ::eng::logPrint(::eng::LogPriority::Debug, tag, __VA_ARGS__)
#define ENG_LOGI(tag, ...) ::eng::logPrint(::eng::LogPriority::Info, tag, __VA_ARGS__)
#define ENG_LOGW(tag, ...) ::eng::logPrint(::eng::LogPriority::Warning, tag, __VA_ARGS__)
#define ENG_LOGE(tag, ...) ::eng::logPrint(::eng::LogPriority::Error, tag, __VA_ARGS__)
