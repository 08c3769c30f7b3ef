// What the hero tests share: the generated heroes' folder names and stepping the actions.
#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/base/FrameTime.h"

namespace herotest {

// Every generated hero, in the game's order (the boss last).
inline const char* const kHeroes[] = {"heirenwushi",  "dajiannan", "zuizi",    "caomaoren", "huangyi",
                                      "shuangjiegun", "liandao",   "shanzinv", "mojingnan", "dadao",
                                      "liandaonv",    "heshang",   "boss"};

inline void advance(int frames = 1) {
    for (int i = 0; i < frames; ++i) eng::ActionManager::instance().update(eng::FRAME_DT);
}

}  // namespace herotest
