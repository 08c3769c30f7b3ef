// Fuzz target: the settings file (docs/settings-file.md). The first input byte picks a mode: odd renews the
// checksum line (so the fuzzer gets past the CRC into the value lines), even keeps the bytes as they are.
// The rest is written as settings.txt in a private folder and read through a fresh store.
// Checks: an accepted file reads back every value it holds; a damaged one is set aside as settings.txt.bad
// and reads as defaults; what the store then saves, a fresh store accepts again.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/settings/Settings.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::string gFolder;

uint32_t crc32Of(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : bytes) {
        crc ^= ch;
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string renewChecksum(std::string text) {
    const size_t end = text.rfind("end ");
    if (end != std::string::npos && (end == 0 || text[end - 1] == '\n')) text.resize(end);
    if (!text.empty() && text.back() != '\n') text += '\n';
    char line[16];
    std::snprintf(line, sizeof line, "end %08x\n", crc32Of(text));
    return text + line;
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::string word;
    std::istringstream in(line);
    while (std::getline(in, word, ' ')) out.push_back(word);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    const char* base =
        exists("/dev/shm") ? "/dev/shm" : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    gFolder = std::string(base) + "/fightgame-fuzz-settings-" + std::to_string(getpid()) + "/";
    mkdir(gFolder.c_str(), 0755);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) text = renewChecksum(text);
    const std::string file = gFolder + "settings.txt";
    std::remove((file + ".bad").c_str());
    writeFile(file, text);

    eng::Settings store;
    store.setFolder(gFolder);
    (void)store.getInt("ChallengeLevel", 1);
    const bool rejected = exists(file + ".bad");
    if (rejected == exists(file)) std::abort();  // exactly one of: kept (accepted) or set aside (damaged)

    if (!rejected) {
        // An accepted file is well formed, so its value lines can be read back word by word.
        std::istringstream lines(text);
        std::string line;
        std::getline(lines, line);  // header
        while (std::getline(lines, line)) {
            // The store reads a line end of CR LF like LF.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::vector<std::string> w = words(line);
            if (w.size() != 3) continue;  // the end line
            if (w[0] == "bool") {
                const bool expected = w[2] == "true";
                if (store.getBool(w[1], !expected) != expected) std::abort();
            } else if (w[0] == "int") {
                const long expected = std::strtol(w[2].c_str(), nullptr, 10);
                if (store.getInt(w[1], static_cast<int>(expected + 1)) != expected) std::abort();
            } else {
                std::abort();
            }
        }
    } else if (store.getInt("ChallengeLevel", 7) != 7) {
        std::abort();  // a damaged file reads as defaults
    }

    // What the store writes, a fresh store must accept, with the new value.
    store.setInt("fuzzProbe", 12345);
    if (!store.flush()) std::abort();
    std::remove((file + ".bad").c_str());
    eng::Settings again;
    again.setFolder(gFolder);
    if (again.getInt("fuzzProbe", 0) != 12345 || exists(file + ".bad")) std::abort();
    return 0;
}
