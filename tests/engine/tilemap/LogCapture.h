// Collects the log lines written while it lives (stderr copy off), for tests of failure messages.
#pragma once

#include <string>
#include <vector>

#include "engine/log/Log.h"

struct LogCapture {
    std::vector<std::string> lines;
    int id = 0;

    LogCapture() {
        eng::setLogToStderr(false);
        id = eng::setLogSink([this](eng::LogPriority, const char* tag, const char* text) {
            lines.push_back(std::string(tag) + ": " + text);
        });
    }
    ~LogCapture() {
        eng::removeLogSink(id);
        eng::setLogToStderr(true);
    }
    std::string joined() const {
        std::string all;
        for (const std::string& l : lines) all += l + "\n";
        return all;
    }
};
