// Replay folder: numbered files, so the order is the recording order whatever the wall clock says.
#include "game/replay/ReplayStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace replay {
namespace {

// The number of "replay-NNNNNN.fgr", or -1 for any other name.
long numberOf(const std::string& name) {
    // The length test comes first so that every index below exists: seven characters of prefix,
    // six digits at 7 to 12, then four of suffix. "replay-000042.fgr" gives 42.
    if (name.size() != 17 || name.compare(0, 7, "replay-") != 0 || name.compare(13, 4, ".fgr") != 0)
        return -1;
    long n = 0;
    for (size_t i = 7; i < 13; ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

std::vector<std::pair<long, std::string>> numbered(const std::string& dir) {
    std::vector<std::pair<long, std::string>> out;
    std::error_code ec;
    // Iteration errors land in `ec` instead of throwing, so a folder that does not exist yet gives
    // an empty list.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long n = numberOf(name);
        // The path is plain concatenation, so `dir` must end in '/'.
        if (n >= 0 && it->is_regular_file(ec)) out.emplace_back(n, dir + name);
    }
    // Directory order is unspecified; sorting by number puts the lowest at the front and the
    // highest at the back, which save() relies on.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

ReplayStore::ReplayStore(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {
    // folder() appends straight to this. Empty stays empty, because that is how list() and save()
    // know there is no storage.
    if (!dataFolder_.empty() && dataFolder_.back() != '/') dataFolder_ += '/';
}

std::string ReplayStore::folder() const {
    return dataFolder_.empty() ? std::string() : dataFolder_ + "replays/";
}

std::vector<std::string> ReplayStore::list() const {
    std::vector<std::string> out;
    if (dataFolder_.empty()) return out;
    for (auto& [n, path] : numbered(folder())) out.push_back(path);
    return out;
}

bool ReplayStore::save(const Replay& replay, std::string& path, std::string& error) {
    const std::string dir = folder();
    if (dir.empty()) {
        error = "no data folder: replay not kept";
        return false;
    }
    // EEXIST is the usual case after the first save. Only the last folder is made, so the data
    // folder itself must exist.
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
        error = "cannot make the replay folder " + dir + " (" + std::strerror(errno) + ")";
        return false;
    }
    auto kept = numbered(dir);
    // An empty folder starts at 1; a highest of 41 gives 42. The modulo keeps to the six digits
    // numberOf() accepts.
    const long next = kept.empty() ? 1 : (kept.back().first + 1) % 1000000;
    char name[32];
    std::snprintf(name, sizeof name, "replay-%06ld.fgr", next);
    path = dir + name;
    // Nothing has been removed yet, so a failed write costs no older replay; `path` is already set
    // by then.
    if (!writeFile(path, replay, error)) return false;
    // Read again so that the count includes the file just written.
    kept = numbered(dir);
    // After 999999 the numbers wrap: the new file is then the lowest, and must not be the one removed.
    while (kept.size() > kKept) {
        auto victim = kept.begin();
        if (victim->second == path) ++victim;
        // The entry leaves `kept` even if the file cannot be deleted, so the loop ends.
        std::remove(victim->second.c_str());
        kept.erase(victim);
    }
    return true;
}

}  // namespace replay
