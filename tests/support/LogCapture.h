// Records the engine's log lines while alive and keeps them off stderr, for tests of failure messages.
#pragma once

#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace testsupport {

class LogCapture {
public:
    // WithTag keeps "tag: text", TextOnly just the text.
    enum class Form { WithTag, TextOnly };

    explicit LogCapture(Form form = Form::WithTag) {
        eng::setLogToStderr(false);
        id_ = eng::setLogSink([this, form](eng::LogPriority, const char* tag, const char* text) {
            lines.push_back(form == Form::WithTag ? std::string(tag) + ": " + text : std::string(text));
        });
    }
    ~LogCapture() {
        eng::removeLogSink(id_);
        eng::setLogToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line, indented and bracketed, for an assert message.
    std::string all() const {
        std::string s;
        for (const auto& l : lines) s += "  [" + l + "]\n";
        return s.empty() ? "  (no lines)\n" : s;
    }
    // Every line followed by a newline.
    std::string joined() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }

    std::vector<std::string> lines;

private:
    int id_ = 0;
};

}  // namespace testsupport
