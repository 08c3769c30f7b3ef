// Settings survive a restart, are saved a frame at a time, and a damaged file or folder never stops the game.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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
    // The checksum covers the body up to and including its last newline, but not the end line
    // itself.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    char end[16];
    std::snprintf(end, sizeof end, "end %08lx\n", crc);
    return body + end;
}

class SettingsTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test body from running, so no test works on an empty
    // path.
    void SetUp() override { ASSERT_FALSE(dir_.empty()) << "no temporary folder could be made"; }
    fs::path file() const { return dir_ / "settings.txt"; }

    // A fresh store on the test folder, as after a restart of the game.
    std::unique_ptr<eng::Settings> open(const fs::path& folder) {
        // Setting the folder reads nothing yet; the file is loaded on first use, which lets a test
        // inject faults in between.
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

    // Declared before dir_, which is initialised from it; log_ must likewise precede logs_.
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
        // The smallest int, written as a difference because 2147483648 alone does not fit an int.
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
    // The file keeps the type beside the key, and a getter of the other type does not convert.
    EXPECT_EQ(again->getInt("isFirstTime", 7), 7) << "a bool read as an integer gives the default";
    EXPECT_TRUE(logs_.empty()) << "a good file logs nothing, got: " << logs_.front();

    const std::string text = readFile(file());
    EXPECT_EQ(text.rfind("fightgame-settings 1\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nint ChallengeLevel 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nbool isFirstTime false\n"), std::string::npos) << text;
    // Cuts the end line off and computes it anew; equality of the whole text also shows that
    // nothing follows it.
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
    // Both writes sit in memory until commitIfDirty(), so a stop in between cannot leave one value
    // saved without the other.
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
    // Only a changed value makes the store dirty, so code may set the same value on each frame
    // without a write to disk.
    s->setInt("ChallengeLevel", 1);
    EXPECT_FALSE(s->isDirty());
}

TEST_F(SettingsTest, DamagedFilesReadAsDefaultsWithOneLineAndAreKeptAside) {
    writeOld();
    const std::string good = readFile(file());
    struct Case {
        std::string name, text;
    };
    // The cases built with withChecksum() carry a correct checksum, so each must be refused for
    // its content: 4294967296, for instance, is 2^32 and would become 0 if it were cut to 32 bits.
    // The garbage is given its length of 10 because its first byte is a zero, which would end a C
    // string at once.
    std::vector<Case> cases = {
        {"empty", ""},
        {"binary garbage", std::string("\x00\xff\x13garbage", 10)},
        {"edited value",
         [&] {
             std::string t = good;
             // The text replaced is 16 characters long, and the end line keeps the checksum of the
             // old value.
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

    // The longest prefix lacks only the final newline, and even that counts as a torn file.
    for (const Case& c : cases) {
        // An earlier copy would keep this name and push the next one to settings.txt.bad.1, so
        // each case starts without one.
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
    // No read comes before this, so the path of a write alone must find the damage and set the
    // file aside before the save replaces it.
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
    // A line of the file is type, key and value parted by spaces, so white space in a key would
    // break it. 101 characters is one too many: the padding keys of validFileOfSize() have 100 and
    // are read.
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
    // Set before the store exists, and this store gets no setFolder(), so the variable decides.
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

// A valid file of about `size` bytes: the header, padding values and the end line.
std::string validFileOfSize(size_t size) {
    std::string body = "fightgame-settings 1\nint ChallengeLevel 3\n";
    // Each padding line has 4 + 8 + 92 + 3 = 107 bytes. The loop stops when 120 bytes or fewer
    // remain, which the end line of 13 and the filler line below must take up.
    for (int i = 0; body.size() + 120 < size; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "pad%05d", i);
        body += "int " + std::string(key) + std::string(92, 'x') + " 1\n";
    }
    std::string text = withChecksum(body);
    // The filler line has 11 bytes besides its key, so the key takes the gap less 11: a gap of 60
    // gives 49 letters. The gap must be 12 or more for a key to exist, and the callers check the
    // size they get.
    if (text.size() < size)
        text = withChecksum(body + "bool " + std::string(size - text.size() - 11, 'b') + " true\n");
    return text;
}

// Caps the address space of a child process at 256 MB (not under ASan, which reserves far more).
void limitMemory() {
#if !defined(__SANITIZE_ADDRESS__)
    // 256 << 20 is 268435456 bytes. The hard limit drops too and could not be raised again by an
    // ordinary process, so this belongs in a child process and not in the test itself.
    const rlimit limit{rlim_t(256) << 20, rlim_t(256) << 20};
    setrlimit(RLIMIT_AS, &limit);
#endif
}

TEST_F(SettingsTest, FilesOverTheSizeCapAreSetAsideWithoutReadingThemWhole) {
    // Under a memory limit: a reader that split a 10 MB file of newlines into lines would run out of memory
    // at once.
    const std::string big = dir_ / "big";
    {
        std::ofstream out(big, std::ios::binary);
        out << "fightgame-settings 1\n" << std::string(10 << 20, '\n');
    }
    struct Case {
        const char* what;
        std::function<void()> make;
        bool keptAside;
    };
    // The two valid files stand on either side of the cap, so only their size can decide:
    // kMaxFileSize bytes are read, one more is set aside.
    const Case cases[] = {
        {"10 MB of newlines after the header",
         [&] { fs::copy_file(big, file(), fs::copy_options::overwrite_existing); }, true},
        {"a valid file one byte over the cap",
         [&] {
             std::string t = validFileOfSize(eng::Settings::kMaxFileSize + 1);
             ASSERT_EQ(t.size(), eng::Settings::kMaxFileSize + 1);
             writeFile(file(), t);
         },
         true},
        {"a valid file of exactly the cap",
         [&] {
             std::string t = validFileOfSize(eng::Settings::kMaxFileSize);
             ASSERT_EQ(t.size(), eng::Settings::kMaxFileSize);
             writeFile(file(), t);
         },
         false},
    };
    for (const Case& c : cases) {
        fs::remove(dir_ / "settings.txt.bad");
        c.make();
        // The block runs in a child process, which alone gets the memory limit. Its exit code
        // carries the value read, 3 from the file or 1 by default, and _exit() skips the store's
        // destructor. What happened to the files is then checked from here, since the folder is
        // shared, unlike the log.
        EXPECT_EXIT(
            {
                limitMemory();
                auto s = open();
                _exit(s->getInt("ChallengeLevel", 1));
            },
            ::testing::ExitedWithCode(c.keptAside ? 1 : 3), "")
            << c.what;
        EXPECT_EQ(fs::exists(dir_ / "settings.txt.bad"), c.keptAside) << c.what;
        EXPECT_EQ(fs::exists(file()), !c.keptAside) << c.what;
    }
}

// A file that is there but cannot be read may hold intact progress: it is left alone, the game plays with
// defaults, saves nothing and says so once. (Tests run as root, so permission bits cannot make a file
// unreadable: a folder, a FIFO and injected read errors stand in.)
TEST_F(SettingsTest, AFileThatCannotBeReadIsLeftAloneAndNothingIsSaved) {
    struct Case {
        const char* what;
        int openError, readError;
        const char* reason;
    };
    // The two numbers are the errors injected on open and on read, with 0 for none; the last text
    // must appear in the reason the store gives.
    const Case cases[] = {{"a folder in place of the file", 0, 0, "a folder"},
                          {"a FIFO in place of the file", 0, 0, "not a regular file"},
                          {"permission denied on open", EACCES, 0, "Permission denied"},
                          {"an I/O error while reading", 0, EIO, "Input/output error"}};
    const std::string good = withChecksum("fightgame-settings 1\nint ChallengeLevel 3\n");
    for (const Case& c : cases) {
        fs::remove_all(file());
        // The words in the case's label choose what is set up, so changing a label can change the
        // case.
        if (std::string(c.what).find("folder") != std::string::npos)
            fs::create_directory(file());
        else if (std::string(c.what).find("FIFO") != std::string::npos)
            ASSERT_EQ(mkfifo(file().c_str(), 0644), 0);
        else
            writeFile(file(), good);
        logs_.clear();
        alarm(10);  // a reader blocked on the FIFO ends the test here instead of hanging it
        {
            // The block ends the store before the checks, so the save its destructor attempts is
            // covered too: it must add no line and leave the file alone.
            auto s = open();
            // Has to come before the first get, which loads the file.
            s->setReadFaultForTesting(c.openError, c.readError);
            EXPECT_EQ(s->getInt("ChallengeLevel", 1), 1) << c.what << ": expected the defaults";
            EXPECT_NE(s->notSavingReason().find(c.reason), std::string::npos)
                << c.what << ": " << s->notSavingReason();
            s->setInt("ChallengeLevel", 2);
            EXPECT_FALSE(s->commitIfDirty()) << c.what << ": a save must not happen";
            EXPECT_EQ(s->getInt("ChallengeLevel", 1), 2) << c.what << ": the value stays in memory";
            EXPECT_FALSE(s->flush()) << c.what;
        }
        alarm(0);
        ASSERT_EQ(logs_.size(), 1u) << c.what << ": expected one line\n" << log_.all();
        EXPECT_NE(logs_[0].find("progress is not being saved"), std::string::npos) << logs_[0];
        EXPECT_NE(logs_[0].find(file().string()), std::string::npos) << logs_[0];
        EXPECT_FALSE(fs::exists(dir_ / "settings.txt.bad")) << c.what << ": the file must not be set aside";
        if (fs::is_regular_file(file())) {
            EXPECT_EQ(readFile(file()), good) << c.what << ": the file must be left as it was";
        }
    }
}

TEST_F(SettingsTest, EachDamagedFileIsKeptBesideTheEarlierOnes) {
    const std::vector<std::string> damaged = {"first damage\n", "second damage\n", "third damage\n"};
    for (const std::string& text : damaged) {
        writeFile(file(), text);
        EXPECT_EQ(open()->getInt("ChallengeLevel", 1), 1);
    }
    // The first free name is taken: settings.txt.bad, then .1, then .2; no copy is overwritten.
    EXPECT_EQ(readFile(dir_ / "settings.txt.bad"), damaged[0]) << "the earliest copy must stay";
    EXPECT_EQ(readFile(dir_ / "settings.txt.bad.1"), damaged[1]);
    EXPECT_EQ(readFile(dir_ / "settings.txt.bad.2"), damaged[2]);
}

// Two games on one folder: the one that started first saves; the other reads the progress, saves nothing
// and says so once.
TEST_F(SettingsTest, ASecondGameOnTheFolderPlaysWithoutSaving) {
    writeOld();
    const std::string before = readFile(file());
    // The child sends one byte through ready when it is up. Nothing is sent through done: closing
    // its last write end wakes the child.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t first = fork();
    if (first == 0) {
        // Without this the child would hold a write end of its own, and its read from done would
        // never see the end.
        close(done[1]);
        auto s = open();
        s->getInt("ChallengeLevel", 1);  // the first game is up and holds the folder
        char byte = s->notSavingReason().empty() ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        (void)!read(done[0], &byte, 1);  // returns when the test ends, however it ends
        // Leaves without running destructors copied from the parent, above all the fixture's, or
        // returning into the test runner.
        _exit(0);
    }
    close(done[0]);
    char byte = 0;
    const bool up = read(ready[0], &byte, 1) == 1;
    // The results are kept and checked only after the child has been let go and waited for, since
    // a failed ASSERT would return early and leave it behind.
    std::string reason;
    int level = 0;
    bool saved = true;
    if (up) {
        auto second = open();
        // The file says 1 and the default here is 0, so a 1 proves that the file was read.
        level = second->getInt("ChallengeLevel", 0);
        reason = second->notSavingReason();
        second->setInt("ChallengeLevel", 4);
        saved = second->commitIfDirty();
    }
    close(done[1]);
    // The folder is free only once the child has ended, which the last part of the test relies on.
    waitpid(first, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    ASSERT_TRUE(up) << "the first game did not start";
    EXPECT_EQ(byte, 'y') << "the first game should be saving";
    EXPECT_EQ(level, 1) << "the second game still reads the progress";
    EXPECT_NE(reason.find("another game"), std::string::npos) << reason;
    EXPECT_FALSE(saved) << "the second game must not save";
    EXPECT_EQ(readFile(file()), before) << "the second game must not write";
    ASSERT_EQ(logs_.size(), 1u) << log_.all();
    EXPECT_NE(logs_[0].find("progress is not being saved"), std::string::npos) << logs_[0];

    auto after = open();  // the first game has ended: the folder is free again
    after->setInt("ChallengeLevel", 4);
    EXPECT_TRUE(after->commitIfDirty());
    EXPECT_TRUE(after->notSavingReason().empty()) << after->notSavingReason();
}

// A platform that knows another copy of the game saves (a second browser tab) turns saving off the same way.
TEST_F(SettingsTest, PlayingWithoutSavingByThePlatformsWordReadsButNeverWrites) {
    writeOld();
    const std::string before = readFile(file());
    auto s = open();
    s->playWithoutSaving("another tab of the game holds the saved progress");
    s->playWithoutSaving("said twice");  // the first reason stays, logged once
    EXPECT_EQ(s->getInt("ChallengeLevel", 0), 1) << "the progress is still read";
    EXPECT_EQ(s->notSavingReason(), "another tab of the game holds the saved progress");
    s->setInt("ChallengeLevel", 4);
    EXPECT_FALSE(s->commitIfDirty()) << "nothing may be saved";
    EXPECT_FALSE(s->flush());
    EXPECT_EQ(s->getInt("ChallengeLevel", 0), 4) << "the value plays on in memory";
    EXPECT_EQ(readFile(file()), before) << "the file must stay as it was";
    ASSERT_EQ(logs_.size(), 1u) << log_.all();
    EXPECT_NE(logs_[0].find("progress is not being saved"), std::string::npos) << logs_[0];
}

TEST_F(SettingsTest, CarriageReturnLineEndsAreAccepted) {
    const std::string lf = withChecksum("fightgame-settings 1\nint ChallengeLevel 3\nbool heroLock2 false\n");
    std::string crlf;
    for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    // The checksum as the game wrote it (of the "\n" file), or renewed after the edit (of the "\r\n" bytes).
    std::string renewed = crlf.substr(0, crlf.rfind("end "));
    renewed = withChecksum(renewed);
    // withChecksum() ends its line with a bare newline, so the last character is replaced to give
    // this line the same ending. Its checksum covers the carriage returns, that of crlf does not,
    // and both are accepted.
    renewed.replace(renewed.size() - 1, 1, "\r\n");
    for (const std::string& text : {crlf, renewed}) {
        writeFile(file(), text);
        logs_.clear();
        auto s = open();
        EXPECT_EQ(s->getInt("ChallengeLevel", 1), 3) << log_.all();
        EXPECT_FALSE(s->getBool("heroLock2", true));
        EXPECT_TRUE(logs_.empty()) << log_.all();
    }
}

// Whatever is at settings.txt.tmp: a link is never followed (its target keeps its bytes), a folder does
// not stop the save.
TEST_F(SettingsTest, TheTemporaryFileNameIsNeverFollowedNorBlocked) {
    const fs::path tmp = dir_ / "settings.txt.tmp";
    const fs::path victim = dir_ / "victim";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // Writing through the second link would create its missing target, which is why the loop
    // checks that nowhere does not appear.
    const Case cases[] = {
        {"a link to another file",
         [&] {
             writeFile(victim, "keep me\n");
             fs::create_symlink(victim, tmp);
         }},
        {"a link to nowhere", [&] { fs::create_symlink(dir_ / "nowhere", tmp); }},
        {"an empty folder", [&] { fs::create_directory(tmp); }},
        {"a folder with a file in it",
         [&] {
             fs::create_directories(tmp);
             writeFile(tmp / "x", "x");
         }},
    };
    int level = 1;
    for (const Case& c : cases) {
        // Removes a link itself and not its target, so victim lives on from the first case and is
        // checked in each.
        fs::remove_all(tmp);
        c.make();
        auto s = open();
        // A new level for each case, 2 to 5, so that there is something to save and the value of
        // an earlier save cannot pass.
        s->setInt("ChallengeLevel", ++level);
        EXPECT_TRUE(s->commitIfDirty()) << c.what << ": the save failed\n" << log_.all();
        EXPECT_EQ(open()->getInt("ChallengeLevel", 1), level) << c.what;
        if (fs::exists(victim)) {
            EXPECT_EQ(readFile(victim), "keep me\n") << c.what << ": the link was followed";
        }
        EXPECT_FALSE(fs::exists(dir_ / "nowhere")) << c.what << ": the link was followed";
    }
}

// A crash at any point of a save leaves either the old or the new settings, and the next start reads them
// without complaint.
TEST_F(SettingsTest, CrashDuringASaveLeavesOldOrNew) {
    struct Case {
        eng::Settings::CommitStep step;
        const char* name;
        bool expectNew;
    };
    // The rename is the turning point: before it settings.txt is untouched, after it the file is
    // complete.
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
                    // Ends the child at the chosen step without the destructor, which would save
                    // the pending values. If the step is not reached, the exit code is 0 and the
                    // test fails.
                    if (at == c.step) _exit(3);
                });
                s->commitIfDirty();
                _exit(0);
            },
            ::testing::ExitedWithCode(3), "")
            << c.name;
        logs_.clear();
        auto after = open();
        // Both values are checked because a crash must not mix them: old is 1 and true, new is 2
        // and false.
        EXPECT_EQ(after->getInt("ChallengeLevel", 1), c.expectNew ? 2 : 1) << "crash after: " << c.name;
        EXPECT_EQ(after->getBool("isFirstTime", true), !c.expectNew)
            << "crash after: " << c.name << " mixed values";
        // The temporary file of a broken save may still be there and must not cause a message.
        EXPECT_TRUE(logs_.empty()) << "crash after: " << c.name << ": "
                                   << (logs_.empty() ? "" : logs_.front());
    }
}

}  // namespace
