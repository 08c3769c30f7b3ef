// The folder of the last replays ("replays/" in the data folder): each fight's replay under the next number,
// the oldest removed beyond the last 50.
#pragma once

#include <string>
#include <vector>

#include "game/replay/Replay.h"

namespace replay {

class ReplayStore {
public:
    static constexpr size_t kKept = 50;

    // `dataFolder` ends in '/' (the settings store's folder); empty keeps nothing.
    explicit ReplayStore(std::string dataFolder);

    std::string folder() const;  // dataFolder + "replays/"
    // Writes the replay as "replay-NNNNNN.fgr" with the number after the highest there, then removes the
    // oldest beyond kKept. False with the reason when it could not be written (the older ones stay).
    bool save(const Replay& replay, std::string& path, std::string& error);
    // The kept replays' paths, oldest first.
    std::vector<std::string> list() const;

private:
    std::string dataFolder_;
};

}  // namespace replay
