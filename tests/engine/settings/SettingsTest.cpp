// Settings survive a restart, are saved a frame at a time, and a damaged file or folder never stops the game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/settings/Settings.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// A file in the documented format with a correct checksum (computed with zlib's crc32).
std::string withChecksum(const std::string& body) {
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    char end[16];
    std::snprintf(end, sizeof end, "end %08lx\n", crc);
    return body + end;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.empty()) << "no temporary folder could be made"; }
    fs::path file() const { return dir_ / "settings.txt"; }

    // A fresh store on the test folder, as after a restart of the game.
    std::unique_ptr<eng::Settings> open(const fs::path& folder) {
        auto s = std::make_unique<eng::Settings>();
        s->setFolder(folder.string());
        return s;
    }
    std::unique_ptr<eng::Settings> open() { return open(dir_); }

    void writeOld() {
        auto s = open();
        s->setBool("isFirstTime", true);
        s->setInt("ChallengeLevel", 1);
        ASSERT_TRUE(s->commitIfDirty());
    }

    testsupport::TempDir tmp_{"settings-test"};
    fs::path dir_ = tmp_.path();
    // Text only: the tests compare the messages.
    testsupport::LogCapture log_{testsupport::LogCapture::Form::TextOnly};
    std::vector<std::string>& logs_ = log_.lines;
};

TEST_F(SettingsTest, ValuesSurviveARestart) {
    {
        auto s = open();
        EXPECT_TRUE(s->getBool("isFirstTime", true)) << "a clean store answers the default";
        EXPECT_EQ(s->getInt("ChallengeLevel", 1), 1);
        s->setBool("isFirstTime", false);
        s->setInt("ChallengeLevel", 2);
        s->setInt("negative", -2147483647 - 1);
        s->setBool("heroLock2", false);
        ASSERT_TRUE(s->commitIfDirty());
    }
    auto again = open();
    EXPECT_FALSE(again->getBool("isFirstTime", true));
    EXPECT_EQ(again->getInt("ChallengeLevel", 1), 2);
    EXPECT_EQ(again->getInt("negative", 0), -2147483647 - 1);
    EXPECT_FALSE(again->getBool("heroLock2", true));
    EXPECT_TRUE(again->getBool("heroLock4", true)) << "an unsaved key still reads as its default";
    EXPECT_EQ(again->getInt("isFirstTime", 7), 7) << "a bool read as an integer gives the default";
    EXPECT_TRUE(logs_.empty()) << "a good file logs nothing, got: " << logs_.front();

    const std::string text = readFile(file());
    EXPECT_EQ(text.rfind("fightgame-settings 1\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nint ChallengeLevel 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nbool isFirstTime false\n"), std::string::npos) << text;
    EXPECT_EQ(withChecksum(text.substr(0, text.rfind("end "))), text) << "the end line is not the zlib crc32";
}

TEST_F(SettingsTest, HandWrittenFileWithItsChecksumIsRead) {
    writeFile(file(), withChecksum("fightgame-settings 1\nint ChallengeLevel 3\nbool heroLock2 false\n"));
    auto s = open();
    EXPECT_EQ(s->getInt("ChallengeLevel", 1), 3);
    EXPECT_FALSE(s->getBool("heroLock2", true));
    EXPECT_TRUE(logs_.empty()) << logs_.front();
}

TEST_F(SettingsTest, OneFrameOfWritesIsSavedTogether) {
    writeOld();
    const std::string before = readFile(file());
    auto s = open();
    s->setBool("isFirstTime", false);
    EXPECT_FALSE(s->getBool("isFirstTime", true)) << "reads must see a write at once";
    s->setInt("ChallengeLevel", 3);
    EXPECT_EQ(readFile(file()), before) << "nothing may reach the file before the end of the frame";
    EXPECT_TRUE(s->isDirty());
    ASSERT_TRUE(s->commitIfDirty());
    EXPECT_FALSE(s->isDirty());
    auto other = open();
    EXPECT_FALSE(other->getBool("isFirstTime", true));
    EXPECT_EQ(other->getInt("ChallengeLevel", 1), 3);
    EXPECT_FALSE(fs::exists(dir_ / "settings.txt.tmp")) << "the temporary file should be gone";
}

TEST_F(SettingsTest, WritingTheSameValueSavesNothing) {
    writeOld();
    auto s = open();
    s->setInt("ChallengeLevel", 1);
    EXPECT_FALSE(s->isDirty());
}

TEST_F(SettingsTest, DamagedFilesReadAsDefaultsWithOneLineAndAreKeptAside) {
    writeOld();
    const std::string good = readFile(file());
    struct Case {
        std::string name, text;
    };
    std::vector<Case> cases = {
        {"empty", ""},
        {"binary garbage", std::string("\x00\xff\x13garbage", 10)},
        {"edited value",
         [&] {
             std::string t = good;
             t.replace(t.find("ChallengeLevel 1"), 16, "ChallengeLevel 4");
             return t;
         }()},
        {"newer version", withChecksum("fightgame-settings 2\nint ChallengeLevel 3\n")},
        {"duplicate key", withChecksum("fightgame-settings 1\nint ChallengeLevel 3\nint ChallengeLevel 4\n")},
        {"bad bool", withChecksum("fightgame-settings 1\nbool isFirstTime yes\n")},
        {"int overflow", withChecksum("fightgame-settings 1\nint ChallengeLevel 4294967296\n")},
        {"text after end", good + "int ChallengeLevel 3\n"},
    };
    // Every torn write: each shorter prefix of a good file.
    for (size_t n = 1; n < good.size(); ++n)
        cases.push_back({"first " + std::to_string(n) + " bytes", good.substr(0, n)});

    for (const Case& c : cases) {
        fs::remove(dir_ / "settings.txt.bad");
        writeFile(file(), c.text);
        logs_.clear();
        auto s = open();
        EXPECT_TRUE(s->getBool("isFirstTime", true)) << c.name;
        EXPECT_EQ(s->getInt("ChallengeLevel", 1), 1) << c.name << ": a damaged file must read as defaults";
        EXPECT_EQ(logs_.size(), 1u) << c.name << ": expected exactly one log line";
        EXPECT_EQ(readFile(dir_ / "settings.txt.bad"), c.text) << c.name << ": damaged file not kept aside";
        EXPECT_FALSE(fs::exists(file())) << c.name;
    }
}

TEST_F(SettingsTest, DamagedFileIsReplacedByTheNextSave) {
    writeFile(file(), "rubbish\n");
    auto s = open();
    s->setInt("ChallengeLevel", 2);
    ASSERT_TRUE(s->commitIfDirty());
    EXPECT_EQ(open()->getInt("ChallengeLevel", 1), 2);
    EXPECT_EQ(readFile(dir_ / "settings.txt.bad"), "rubbish\n");
}

TEST_F(SettingsTest, UnwritableFolderLogsOnceAndPlaysOn) {
    writeFile(dir_ / "plainfile", "x");
    auto s = open(dir_ / "plainfile" / "data");  // a folder below a plain file cannot exist, even for root
    s->setInt("ChallengeLevel", 2);
    EXPECT_FALSE(s->commitIfDirty()) << "the save should report its failure";
    EXPECT_EQ(s->getInt("ChallengeLevel", 1), 2) << "the value must stay readable";
    for (int frame = 0; frame < 5; ++frame) {
        s->setInt("ChallengeLevel", 3 + frame);
        s->commitIfDirty();
    }
    EXPECT_FALSE(s->flush());
    EXPECT_EQ(logs_.size(), 1u) << "repeated failures should log one line";
    EXPECT_EQ(s->getInt("ChallengeLevel", 1), 7);
}

TEST_F(SettingsTest, InvalidKeysAreRefused) {
    auto s = open();
    const std::vector<std::string> keys = {"", "two words", "line\nbreak", "tab\there",
                                           std::string(101, 'k')};
    for (const std::string& key : keys) {
        logs_.clear();
        s->setInt(key, 5);
        EXPECT_EQ(s->getInt(key, 1), 1) << "key '" << key << "' should have been refused";
        EXPECT_EQ(logs_.size(), 1u) << "key '" << key << "'";
    }
    EXPECT_FALSE(s->isDirty());
}

TEST_F(SettingsTest, EnvironmentVariableChoosesTheFolderAndSetFolderWins) {
    setenv("FIGHTGAME_DATA", dir_.c_str(), 1);
    {
        eng::Settings s;
        EXPECT_EQ(s.filePath(), (dir_ / "settings.txt").string());
        s.setInt("ChallengeLevel", 4);
    }  // the destructor saves pending values
    unsetenv("FIGHTGAME_DATA");
    EXPECT_EQ(open()->getInt("ChallengeLevel", 1), 4);
    fs::create_directory(dir_ / "other");
    EXPECT_EQ(open(dir_ / "other")->getInt("ChallengeLevel", 1), 1);
}

// A crash at any point of a save leaves either the old or the new settings, and the next start reads them
// without complaint.
TEST_F(SettingsTest, CrashDuringASaveLeavesOldOrNew) {
    struct Case {
        eng::Settings::CommitStep step;
        const char* name;
        bool expectNew;
    };
    const Case cases[] = {{eng::Settings::CommitStep::TempPartlyWritten, "half of the temporary file", false},
                          {eng::Settings::CommitStep::TempSynced, "temporary file synced", false},
                          {eng::Settings::CommitStep::Renamed, "renamed", true}};
    for (const Case& c : cases) {
        writeOld();
        EXPECT_EXIT(
            {
                auto s = open();
                s->setBool("isFirstTime", false);
                s->setInt("ChallengeLevel", 2);
                s->setCommitHookForTesting([&](eng::Settings::CommitStep at) {
                    if (at == c.step) _exit(3);
                });
                s->commitIfDirty();
                _exit(0);
            },
            ::testing::ExitedWithCode(3), "")
            << c.name;
        logs_.clear();
        auto after = open();
        EXPECT_EQ(after->getInt("ChallengeLevel", 1), c.expectNew ? 2 : 1) << "crash after: " << c.name;
        EXPECT_EQ(after->getBool("isFirstTime", true), !c.expectNew)
            << "crash after: " << c.name << " mixed values";
        EXPECT_TRUE(logs_.empty()) << "crash after: " << c.name << ": "
                                   << (logs_.empty() ? "" : logs_.front());
    }
}

}  // namespace
