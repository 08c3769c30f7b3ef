// Replay files: what is written reads back the same; a damaged, foreign or other-version file is refused with
// a reason; saving is atomic and never follows a link; the folder keeps the last 50.
#include <sys/stat.h>
#include <unistd.h>

#include <zlib.h>

#include <gtest/gtest.h>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/replay/Replay.h"
#include "game/replay/ReplayStore.h"
#include "tests/support/TempDir.h"

namespace {

// Builds the same replay for the same frame count, so a test can encode it and compare what comes
// back without stored data. Frame counts of 10 or less leave it without edits.
replay::Replay sample(size_t frames) {
    replay::Replay r;
    r.header.buildHash = 0x0123456789abcdefull;
    r.header.assetHash = 0xfedcba9876543210ull;
    r.header.mode = "challenge";
    r.header.hero[0] = 3;
    r.header.hero[1] = -1;
    r.header.stage = 2;
    // The largest 64-bit value: a seed that passed through a signed integer or a double on its way
    // to the file would come back changed.
    r.header.seed[0] = 18446744073709551615ull;
    r.header.seed[1] = 42;
    // 57.3, 0.1 and 1e-7 have no exact binary form, so text with too few digits would not restore
    // the same float.
    r.header.health[0] = 57.3f;
    r.header.health[1] = 0.1f;
    r.header.energy[0] = 1e-7f;
    r.header.energy[1] = 300;
    r.header.clockStart = 1767225600;
    uint64_t held = 0;
    for (size_t f = 0; f < frames; ++f) {
        // The held bits change every 23 frames and stay put between, as held keys do: 0 for frames
        // 0 to 22, then 0xee from frame 23.
        if (f % 23 == 0) held = static_cast<uint64_t>((f * 2654435761u) >> 8) & 0xff;
        // One press bit, moving through bits 8 to 12: frame 0 sets 0x100, frame 17 sets 0x400
        // because 17 % 5 is 2.
        const uint64_t press = f % 17 == 0 ? 0x100ull << (f % 5) : 0;
        // The top byte holds a word's flags.
        r.frames.push_back({held | press | (f % 31 == 0 ? 0x0100000000000000ull : 0),
                            (held ^ 0x5a) | (f % 29 == 0 ? 0x200ull : 0)});
    }
    // The edits sit on the first and the last frame, the two ends of the range an edit may name.
    if (frames > 10) {
        r.edits.push_back({0, 1, "hp", 0.0f});
        r.edits.push_back({static_cast<uint32_t>(frames - 1), 0, "mp", 33.3f});
    }
    // One hash for each full interval, with <= so that a replay ending exactly on an interval gets
    // its last one. 120 frames give two, and encode refuses another count.
    for (size_t k = 1; k * replay::kHashInterval <= frames; ++k)
        r.hashes.push_back(k * 0x9e3779b97f4a7c15ull);
    r.finalHash = 0xabcdef;
    return r;
}

// A failed encode is reported here but does not stop the test, so the caller goes on with whatever
// bytes were left.
std::string encoded(const replay::Replay& r) {
    std::string bytes, error;
    EXPECT_TRUE(replay::encode(r, bytes, error)) << error;
    return bytes;
}

// Uses EXPECT throughout, so one run shows each field that differs and not just the first.
void expectSame(const replay::Replay& a, const replay::Replay& b) {
    EXPECT_EQ(a.header.buildHash, b.header.buildHash);
    EXPECT_EQ(a.header.assetHash, b.header.assetHash);
    EXPECT_EQ(a.header.mode, b.header.mode);
    EXPECT_EQ(a.header.hero[0], b.header.hero[0]);
    EXPECT_EQ(a.header.hero[1], b.header.hero[1]);
    EXPECT_EQ(a.header.stage, b.header.stage);
    EXPECT_EQ(a.header.seed[0], b.header.seed[0]);
    EXPECT_EQ(a.header.seed[1], b.header.seed[1]);
    // Bit for bit: a carried health that moved in its last bit would change the fight.
    EXPECT_EQ(a.header.health[0], b.header.health[0]);
    EXPECT_EQ(a.header.health[1], b.header.health[1]);
    EXPECT_EQ(a.header.energy[0], b.header.energy[0]);
    EXPECT_EQ(a.header.energy[1], b.header.energy[1]);
    EXPECT_EQ(a.header.clockStart, b.header.clockStart);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.edits, b.edits);
    EXPECT_EQ(a.hashes, b.hashes);
    EXPECT_EQ(a.finalHash, b.finalHash);
}

// Turns decode's outcome into one string, the reason or "accepted", so a test needs a single
// comparison. Each reason must also fit on one line. The default Expect asks for no particular
// assets or build.
std::string refusal(std::string_view bytes, replay::Expect expect = {}) {
    replay::Replay out;
    std::string error;
    if (replay::decode(bytes, expect, out, error)) return "accepted";
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    return error;
}

TEST(Replay, ReadsBackWhatItWrites) {
    // The sizes run from a replay with no frames, edits or hashes up to one with 5400 frames.
    for (size_t frames : {size_t{0}, size_t{59}, size_t{60}, size_t{5400}}) {
        const replay::Replay r = sample(frames);
        replay::Replay back;
        std::string error;
        // Expect takes the asset hash first and the build hash second. Both match here, so this
        // also covers the accepting side of those checks.
        ASSERT_TRUE(replay::decode(encoded(r), {r.header.assetHash, r.header.buildHash}, back, error))
            << frames << " frames: " << error;
        expectSame(r, back);
    }
}

TEST(Replay, RefusesOtherVersionsAssetsAndBuildsByName) {
    const replay::Replay r = sample(120);
    std::string bytes = encoded(r);
    std::string v2 = bytes;
    // The header's checksum is left as it was and no longer fits, yet the answer names the format:
    // the version is checked before the checksum, so a file of another format is not called
    // damaged.
    v2.replace(v2.find("replay 2"), 8, "replay 3");
    EXPECT_EQ(refusal(v2), "replay of format 3; this game reads format 2");
    EXPECT_EQ(
        refusal(bytes, {0x1111, 0}),
        "replay recorded with other game data (assets fedcba9876543210, this game has 0000000000001111)");
    // The assets match here, so the refusal can come only from the build hash.
    EXPECT_NE(refusal(bytes, {r.header.assetHash, 7}).find("another build"), std::string::npos);
    EXPECT_EQ(refusal("PNG\x89 not a replay"), "not a replay file");
    EXPECT_EQ(refusal(""), "not a replay file");
}

TEST(Replay, RefusesEveryDamagedByteAndEveryCut) {
    const std::string bytes = encoded(sample(600));
    // Any changed byte: the header's and the body's checksums each catch one.
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string bad = bytes;
        // Flips a single bit. On an ASCII letter that swaps the case, so 'a' becomes 'A' and a hex
        // checksum keeps its value; a digit such as '5' becomes a control character.
        bad[i] ^= 0x20;
        const std::string why = refusal(bad);
        // Upper or lower case in a hex checksum is the same number.
        if (why == "accepted") {
            // The cast matters: body bytes can be 0x80 or above, and isxdigit is undefined for a
            // negative char.
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(bytes[i])))
                << "byte " << i << " changed, accepted";
            continue;
        }
        // rfind with position 0 tests for a prefix. Which of the three appears depends on whether
        // the changed byte hit the opening word, the format number or something later.
        EXPECT_TRUE(why.rfind("damaged replay", 0) == 0 || why.rfind("not a replay", 0) == 0 ||
                    why.rfind("replay of format", 0) == 0)
            << "byte " << i << ": " << why;
    }
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_NE(refusal(bytes.substr(0, n)), "accepted") << "cut to " << n << " bytes";
    // One byte too many is refused as well, so the body's length must match exactly and not merely
    // suffice.
    EXPECT_NE(refusal(bytes + "x"), "accepted");
}

TEST(Replay, RefusesABodyThatUnpacksToMoreThanItsFrames) {
    // A well-formed header and checksums around a body of other length: what a crafted file would try.
    const std::string a = encoded(sample(60)), b = encoded(sample(6000));
    // The header is text that ends with a blank line; the packed body starts right after it.
    const size_t bBody = b.find("\n\n") + 2;
    // Takes b's body line without its newline, which is added back when the header is put
    // together. That line describes b's body, so the body's own checks still pass.
    const std::string bodyLine = b.substr(b.find("body "), b.find('\n', b.find("body ")) - b.find("body "));
    std::string head = a.substr(0, a.find("body ")) + bodyLine + "\n";
    char check[32];
    // The check line covers the header text before it, newline included, as eight hex digits. It
    // has to be computed again because the body line was swapped; otherwise the header's checksum
    // would refuse the file before the body was unpacked.
    std::snprintf(check, sizeof check, "check %08lx\n\n",
                  crc32(0, reinterpret_cast<const Bytef*>(head.data()), static_cast<uInt>(head.size())));
    EXPECT_EQ(refusal(head + check + b.substr(bBody)), "damaged replay (body does not unpack to its frames)");
}

TEST(Replay, WriterRefusesWhatTheReaderWouldNot) {
    replay::Replay r = sample(120);
    r.hashes.pop_back();
    std::string bytes, error;
    EXPECT_FALSE(replay::encode(r, bytes, error));
    EXPECT_EQ(error, "replay holds 1 state hashes for 120 frames, expected 2");
    // Starts from a fresh sample each time, so each refusal has a single cause.
    r = sample(10);
    r.header.mode = "two words";
    EXPECT_FALSE(replay::encode(r, bytes, error));
    r = sample(10);
    r.header.health[1] = std::nanf("");
    EXPECT_FALSE(replay::encode(r, bytes, error));
}

TEST(ReplayFile, SavesAtomicallyAndNeverThroughALink) {
    testsupport::TempDir dir("replay-file");
    const std::string path = (dir.path() / "fight.fgr").string();
    const std::string victim = (dir.path() / "victim").string();
    { std::ofstream(victim) << "keep me"; }
    // The link waits at the name the save uses for its temporary file. Opening that name in the
    // plain way would follow the link and overwrite the victim.
    ASSERT_EQ(symlink(victim.c_str(), (path + ".tmp").c_str()), 0);
    { std::ofstream(path) << "an older replay"; }
    const replay::Replay r = sample(300);
    std::string error;
    ASSERT_TRUE(replay::writeFile(path, r, error)) << error;
    std::ifstream in(victim);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "keep me") << "the save wrote through a link planted at the temporary name";
    // exists() follows links and the victim is still there, so this fails for a leftover link as
    // well as for a leftover file.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    replay::Replay back;
    ASSERT_TRUE(replay::readFile(path, {}, back, error)) << error;
    expectSame(r, back);

    EXPECT_FALSE(replay::writeFile((dir.path() / "no/such/folder/x.fgr").string(), r, error));
    EXPECT_NE(error.find("cannot save replay"), std::string::npos) << error;
    EXPECT_FALSE(replay::readFile((dir.path() / "missing.fgr").string(), {}, back, error));
    EXPECT_NE(error.find("cannot open replay"), std::string::npos) << error;
    // A folder can be opened for reading on POSIX systems, so it needs a refusal of its own apart
    // from the missing file's.
    EXPECT_FALSE(replay::readFile(dir.path().string(), {}, back, error));
    EXPECT_NE(error.find("is not a file"), std::string::npos) << error;
}

TEST(ReplayStore, KeepsTheLastFiftyInOrder) {
    testsupport::TempDir dir("replay-store");
    replay::ReplayStore store(dir.path().string());
    { std::ofstream(dir.path() / "notes.txt") << "mine"; }
    // The folder is made before the first save so that a file with the replay extension but no
    // number can already lie in it.
    std::filesystem::create_directories(store.folder());
    { std::ofstream(store.folder() + "favourite.fgr") << "a player's own copy"; }
    std::string path, error;
    for (int i = 0; i < 53; ++i) {
        replay::Replay r = sample(10);
        // Marks each replay with its turn, so the content of a kept file can be matched to its
        // name.
        r.finalHash = static_cast<uint64_t>(i);
        ASSERT_TRUE(store.save(r, path, error)) << error;
    }
    const auto kept = store.list();
    // 53 saves take the numbers 1 to 53 and the three oldest go, leaving 4 to 53. The favourite is
    // neither counted nor removed.
    ASSERT_EQ(kept.size(), 50u);
    EXPECT_EQ(std::filesystem::path(kept.front()).filename(), "replay-000004.fgr");
    EXPECT_EQ(std::filesystem::path(kept.back()).filename(), "replay-000053.fgr");
    replay::Replay last;
    ASSERT_TRUE(replay::readFile(kept.back(), {}, last, error)) << error;
    // Names count from 1 and the loop from 0, so file 53 holds the value 52.
    EXPECT_EQ(last.finalHash, 52u);
    EXPECT_TRUE(std::filesystem::exists(store.folder() + "favourite.fgr"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "notes.txt"));

    replay::ReplayStore nowhere("");
    EXPECT_FALSE(nowhere.save(sample(1), path, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
