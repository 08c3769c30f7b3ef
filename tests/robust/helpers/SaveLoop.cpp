// robust_saver: saves progress over and over, the way the game does (Global::saveData, then the end-of-frame
// commit), until it is killed. Used by the crash-safe save test, which kills it with SIGKILL at random
// moments and checks the file it leaves behind.
//
//   robust_saver DATA_DIR
//
// Each save is one "generation" G: the Global fields are set to values that follow from G alone
// (SaveGeneration.h) and the key "robustGeneration" holds G, all committed together in one save. So a file
// that reads as generation G must hold exactly the values of G; anything else is a torn or mixed save.
#include <cstdio>

#include "engine/log/Log.h"
#include "engine/settings/Settings.h"
#include "game/core/Global.h"
#include "tests/robust/helpers/SaveGeneration.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: robust_saver DATA_DIR\n");
        return 2;
    }
    eng::Settings& store = eng::Settings::instance();
    store.setFolder(argv[1]);
    Global* global = new Global();
    global->loadData();
    int generation = store.getInt(robust::kGenerationKey, 0);
    while (true) {
        ++generation;
        robust::applyGeneration(*global, generation);
        global->saveData();
        store.setInt(robust::kGenerationKey, generation);
        if (!store.commitIfDirty()) return 1;
    }
}
