// Crash-safe saves: robust_saver saves progress over and over and is killed with SIGKILL at random
// moments; after every kill the settings file must read as one whole save (the old or the new one), never
// as defaults, a mixture or garbage, and progress never goes back.
// Kills: 200 by default; FIGHTGAME_SAVE_KILLS=1000 for the long run. FIGHTGAME_SAVE_KILL_SEED repeats a run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/log/Log.h"
#include "engine/settings/Settings.h"
#include "game/core/Global.h"
#include "tests/robust/helpers/SaveGeneration.h"

namespace {

int envInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

void sleepMicroseconds(long us) {
    timespec ts{us / 1000000, (us % 1000000) * 1000};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

pid_t startSaver(const std::string& dir) {
    const pid_t pid = fork();
    if (pid == 0) {
        execl(ROBUST_SAVER, ROBUST_SAVER, dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Microseconds from starting the saver to its first finished save; 0 when it takes over ten seconds.
long timeToFirstSave(const std::string& dir) {
    std::filesystem::create_directories(dir);
    timespec start{}, now{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = startSaver(dir);
    long elapsed = 0;
    while (!exists(dir + "settings.txt") && elapsed < 10000000) {
        sleepMicroseconds(200);
        clock_gettime(CLOCK_MONOTONIC, &now);
        elapsed = (now.tv_sec - start.tv_sec) * 1000000L + (now.tv_nsec - start.tv_nsec) / 1000;
    }
    ::kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::filesystem::remove_all(dir);
    return elapsed < 10000000 ? std::max(elapsed, 1L) : 0;
}

}  // namespace

TEST(CrashSafeSave, EveryKillLeavesTheOldOrTheNewSave) {
    const int kills = envInt("FIGHTGAME_SAVE_KILLS", 200);
    const unsigned seed = static_cast<unsigned>(envInt("FIGHTGAME_SAVE_KILL_SEED", 20261222));
    std::printf("kills: %d, seed: %u (FIGHTGAME_SAVE_KILLS, FIGHTGAME_SAVE_KILL_SEED)\n", kills, seed);
    std::mt19937 random(seed);

    const std::string dir = ::testing::TempDir() + "robust-saves-" + std::to_string(getpid()) + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = dir + "settings.txt";
    eng::Settings& store = eng::Settings::instance();

    // Kill moments spread over the saver's start-up, its first save and its steady saving: up to about
    // three times what it takes to start and finish its first save on this machine and build (sanitizers
    // make start-up much slower).
    const long firstSave = timeToFirstSave(dir + "calibrate/");
    ASSERT_GT(firstSave, 0) << "the saver never finished a save";
    std::uniform_int_distribution<long> delay(0, std::max(30000L, 3 * firstSave));
    std::printf("first save after %ld us; kills up to %ld us after start\n", firstSave, delay.max());

    int lastGeneration = 0;
    int midSave = 0;  // kills that left a half-made settings.txt.tmp behind
    int survived = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        const pid_t pid = startSaver(dir);
        ASSERT_GE(pid, 0) << "fork failed";
        sleepMicroseconds(delay(random));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "kill " << kill << ": the saver ended by itself (status " << status
            << ") instead of being killed";
        if (exists(file + ".tmp")) ++midSave;

        store.setFolder(dir);  // a fresh read of the file, as the next start of the game does
        Global* global = new Global();
        global->loadData();
        const int generation = store.getInt(robust::kGenerationKey, -1);
        const std::string differs = generation > 0 ? robust::differsFrom(*global, generation) : "";
        global->release();
        store.setFolder("");  // lets go of the folder's lock, so the next saver can save

        ASSERT_FALSE(exists(file + ".bad")) << "kill " << kill << ": the file was damaged and set aside";
        if (!exists(file)) {
            ASSERT_EQ(lastGeneration, 0) << "kill " << kill << ": settings.txt vanished after generation "
                                         << lastGeneration << " had been saved";
            continue;
        }
        ASSERT_GT(generation, 0) << "kill " << kill << ": settings.txt reads as defaults";
        ASSERT_GE(generation, lastGeneration) << "kill " << kill << ": progress went back from generation "
                                              << lastGeneration << " to " << generation;
        ASSERT_EQ(differs, "") << "kill " << kill << ": generation " << generation
                               << " was read with a wrong " << differs << " (a mixed or torn save)";
        lastGeneration = generation;
        ++survived;
    }
    std::printf("kills survived: %d of %d (%d struck mid-save), last generation %d\n", survived, kills,
                midSave, lastGeneration);
    EXPECT_GT(survived, kills / 2) << "most kills should strike after the first save; they struck too early";
    EXPECT_GT(midSave, 0) << "no kill struck while a save was being written";
    std::filesystem::remove_all(dir);
}
