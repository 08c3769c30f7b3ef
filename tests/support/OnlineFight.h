// Online fights between two real games for the tests: a scripted player for each side, and what the two
// sides' output and traces must agree on.
#pragma once

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// A player that walks toward the other (mostly), strikes, guards and jumps, from `seed`, for the frames
// after the intro; then it idles.
inline std::string onlinePlayerScript(uint32_t seed, bool host) {
    std::mt19937 r(seed);
    auto below = [&r](uint32_t n) { return static_cast<int>(r() % n); };
    const std::string toward = host ? "right" : "left", away = host ? "left" : "right";
    const char* buttons[] = {"j", "k", "l", "i"};
    std::ostringstream s;
    s << "frames " << 150 + below(60) << "\n";
    for (int i = 0; i < 30; ++i) {
        const int c = below(10);
        if (c < 4) {
            const std::string d = below(10) < 7 ? toward : away;
            s << "keydown " << d << "\nframes " << 5 + below(35) << "\nkeyup " << d << "\n";
        } else if (c < 8) {
            s << "key " << buttons[below(4)] << "\nframes " << 1 + below(15) << "\n";
        } else {
            s << "keydown up\nframes 3\nkeyup up\nframes " << 5 + below(25) << "\n";
        }
    }
    s << "frames 100000\n";
    return s.str();
}

// The "online: ..." line of a game's standard output.
inline std::string onlineSummary(const std::string& out) {
    const size_t at = out.rfind("online: ");
    return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
}

// The value of ", hash H" in a summary.
inline std::string summaryHash(const std::string& summary) {
    const size_t at = summary.find("hash ");
    return at == std::string::npos ? "" : summary.substr(at + 5, 16);
}

// The values of the trace's "hash" events written after the online fight began, in order.
inline std::vector<std::string> traceHashes(const std::string& tracePath) {
    std::vector<std::string> out;
    std::ifstream in(tracePath);
    std::string line;
    while (std::getline(in, line)) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("ev", "") == "hash") out.push_back(j.value("value", ""));
    }
    return out;
}

// How many times `who` ("player" or "player2") entered a state other than its stance in a trace: each
// side's scripted keys must move its own fighter on both screens.
inline int movesOf(const std::string& tracePath, const std::string& who) {
    int moves = 0;
    std::ifstream in(tracePath);
    std::string line;
    while (std::getline(in, line)) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("ev", "") == "state" && j.value("who", "") == who &&
            j.value("state", "") != "READY")
            ++moves;
    }
    return moves;
}

}  // namespace testsupport
