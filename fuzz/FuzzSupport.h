// Shared set-up of the fuzz targets: quiet logging and the checks every reader's rejection must pass.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/log/Log.h"

namespace fuzz {

// Readers log one line per rejected input; printing millions of them would only slow the fuzzer down.
inline void quietLogs() {
    eng::setLogToStderr(false);
}

// A rejection must say why, on one line: players and maintainers read it in a log.
inline void checkErrorLine(const std::string& error, const char* reader) {
    if (error.empty() || error.find('\n') != std::string::npos) {
        std::fprintf(stderr, "%s: rejection message must be one non-empty line, got '%s'\n", reader,
                     error.c_str());
        std::abort();
    }
}

}  // namespace fuzz
