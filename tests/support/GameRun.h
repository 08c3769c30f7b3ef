// Runs the built fightgame as a child process and reads the JSON trace it writes (one object a line).
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Files.h"

namespace testsupport {

struct GameRun {
    int exitCode = -1;
    std::vector<nlohmann::json> trace;
    std::string traceError;  // the first line that is not a JSON object with "frame" and "ev"
    std::string stderrText;
};

// Runs `exe` with `args` (after the program name), stdout to /dev/null, stderr kept in work/stderr.txt,
// then reads the trace from `tracePath`. A child killed by a signal reports 128 + the signal.
inline GameRun runGame(const std::string& exe, const std::vector<std::string>& args,
                       const std::filesystem::path& work, const std::filesystem::path& tracePath) {
    GameRun result;
    const std::filesystem::path errPath = work / "stderr.txt";
    std::vector<std::string> argvStrings = {exe};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argvStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open("/dev/null", O_WRONLY);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.stderrText = readFile(errPath);

    std::istringstream lines(readFile(tracePath));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        nlohmann::json value = nlohmann::json::parse(line, nullptr, false);
        if (value.is_discarded() || !value.is_object() || !value.contains("frame") ||
            !value["frame"].is_number_integer() || !value.contains("ev") || !value["ev"].is_string()) {
            if (result.traceError.empty())
                result.traceError = "trace line " + std::to_string(number) + ": " + line;
            continue;
        }
        result.trace.push_back(std::move(value));
    }
    return result;
}

// Whether `line` holds every field of `wanted` with the same value (objects compared field by field).
inline bool traceContains(const nlohmann::json& line, const nlohmann::json& wanted) {
    if (!wanted.is_object()) return line == wanted;
    if (!line.is_object()) return false;
    for (auto it = wanted.begin(); it != wanted.end(); ++it)
        if (!line.contains(it.key()) || !traceContains(line[it.key()], it.value())) return false;
    return true;
}

}  // namespace testsupport
