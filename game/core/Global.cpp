// Global: defaults, the challenge rosters and the saved progress on the engine's settings store.
// Limits: main thread only (no locking).
#include "game/core/Global.h"

#include "engine/log/Log.h"
#include "engine/settings/Settings.h"
#include "game/core/Trace.h"
#include "game/rules/Ladder.h"

namespace {
const char* const kGlobalTag = "Global";
}  // namespace

Global* Global::global = nullptr;

Global* Global::init() {
    // Loading happens only when the object is created, so later calls return it without
    // overwriting unsaved changes with the stored values.
    if (!global) {
        // The creation reference is never released: the object lives until the process ends.
        global = new Global();
        global->loadData();
    }
    return global;
}

Global::Global() {
    for (int level = 0; level < ladder::kLevels; ++level) {
        // The whole row is set to -1 first, so a level with fewer opponents than cells ends in -1
        // entries after the copy below.
        for (int32_t& slot : challengeLevelTeams[level]) slot = -1;
        for (int slot = 0; slot < ladder::kMaxOpponents && slot < ladder::kOpponents[level]; ++slot)
            challengeLevelTeams[level][slot] = ladder::kTeams[level][slot];
    }
}

Global::~Global() {
    // Destroying a separately built Global leaves the shared pointer alone. If the shared one is
    // destroyed, the next init() creates and loads a new one.
    if (global == this) global = nullptr;
}

void Global::loadData() {
    eng::Settings& store = eng::Settings::instance();
    // The second argument is the value used when the key is absent, so a fresh store means first
    // run, level 1 and all six lockable heroes locked.
    isFirstTime = store.getBool("isFirstTime", true);
    challengeLevel = store.getInt("ChallengeLevel", 1);
    // Rosters are indexed with level - 1, so 1..4 maps to rows 0..3; a stored 5 would select row
    // 4, past the end. Only the field is corrected here, and the store keeps its old value until
    // saveData() runs.
    if (challengeLevel < 1 || challengeLevel > 4) {
        // Every reader of the level indexes the rosters with it.
        ENG_LOGW(kGlobalTag, "saved ChallengeLevel %d is outside 1..4; reading it as 1", challengeLevel);
        challengeLevel = 1;
    }
    heroLock2 = store.getBool("heroLock2", true);
    heroLock4 = store.getBool("heroLock4", true);
    heroLock9 = store.getBool("heroLock9", true);
    heroLock10 = store.getBool("heroLock10", true);
    heroLock11 = store.getBool("heroLock11", true);
    heroLock12 = store.getBool("heroLock12", true);
}

// The keys must stay identical to those in loadData(), or the value silently falls back to its
// default on the next start.
void Global::saveData() {
    eng::Settings& store = eng::Settings::instance();
    store.setBool("isFirstTime", isFirstTime);
    store.setInt("ChallengeLevel", challengeLevel);
    store.setBool("heroLock2", heroLock2);
    store.setBool("heroLock4", heroLock4);
    store.setBool("heroLock9", heroLock9);
    store.setBool("heroLock10", heroLock10);
    store.setBool("heroLock11", heroLock11);
    store.setBool("heroLock12", heroLock12);
    Trace::saveRequested(*this);
}

bool Global::isHeroLock(int id) {
    // Ids 0, 2 and 4 to 7 have no lock and are free from the start. The boss, id 12, falls into
    // the default branch and logs the error.
    switch (id) {
        case 0:
        case 2:
        case 4:
        case 5:
        case 6:
        case 7:
            return false;
        case 1:
            return heroLock2;
        case 3:
            return heroLock4;
        case 8:
            return heroLock9;
        case 9:
            return heroLock10;
        case 10:
            return heroLock11;
        case 11:
            return heroLock12;
        default:
            ENG_LOGE(kGlobalTag, "Hero id Error!");
            return false;
    }
}
