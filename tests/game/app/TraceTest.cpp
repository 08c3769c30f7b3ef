// The trace calls that later screens and the fighters rely on: screen with extra fields, state, save,
// and a dump that carries a running fight's values through its probe.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/FightProbe.h"
#include "game/core/Global.h"
#include "game/core/Trace.h"

namespace {

// A trace file is written through the static Trace calls, closed, and read back line by line as
// JSON. FakeFight plays the running fight: while it is registered as the probe, a dump includes
// its values. Trace holds the frame, screen name and probe between calls, so the order of the
// calls decides what each line contains.
class FakeFight : public FightProbe {
public:
    void addToDump(nlohmann::ordered_json& line) override {
        line["player"] = {{"id", 3}, {"hp", hp}};
        line["comboCount"] = 2;
    }
    bool setFighterValue(const std::string& who, const std::string& field, float value,
                         std::string&) override {
        if (who == "player" && field == "hp") hp = value;
        return true;
    }
    float hp = 100;
};

std::vector<nlohmann::json> readLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    // Each line must be a complete JSON value; parse() throws on a blank or broken one, which
    // fails the test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(GameTrace, LinesCarryTheFrameAndTheFieldsOthersRelyOn) {
    const std::string path = ::testing::TempDir() + "trace-test.jsonl";
    ASSERT_TRUE(Trace::open(path));
    Trace::setFrame(7);
    Trace::screen("EndScene", {{"mode", "NORMAL_WIN"}, {"score", 3}, {"combo", 12}});
    Trace::state("ai", 5, "KICK");
    Global* global = new Global();
    global->challengeLevel = 2;
    Trace::save(*global);
    global->release();
    FakeFight fight;
    Trace::setFightProbe(&fight);
    Trace::dump();
    // Cleared between the two dumps, so the fourth line has a player and the fifth has none.
    Trace::setFightProbe(nullptr);
    // Changes the name that the next dump reports without writing a line itself.
    Trace::setCurrentScreen("FightScene");
    Trace::dump();
    Trace::close();
    Trace::state("player", 0, "READY");  // closed: nothing written

    const auto lines = readLines(path);
    // One screen, one state, one save and two dumps make five; a sixth would mean that the call
    // after close() was written.
    ASSERT_EQ(lines.size(), 5u);
    for (const auto& line : lines) EXPECT_EQ(line["frame"], 7) << line.dump();
    // nlohmann::json sorts object keys, so this text is alphabetical whatever order the fields
    // have in the file.
    EXPECT_EQ(lines[0].dump(),
              R"({"combo":12,"ev":"screen","frame":7,"mode":"NORMAL_WIN","name":"EndScene","score":3})");
    EXPECT_EQ(lines[1]["ev"], "state");
    EXPECT_EQ(lines[1]["who"], "ai");
    EXPECT_EQ(lines[1]["id"], 5);
    EXPECT_EQ(lines[1]["state"], "KICK");
    EXPECT_EQ(lines[2]["ev"], "save");
    EXPECT_EQ(lines[2]["values"].size(), 8u) << lines[2].dump();
    EXPECT_EQ(lines[2]["values"]["ChallengeLevel"], 2);
    EXPECT_EQ(lines[3]["screen"], "EndScene") << "a dump names the last screen set up";
    EXPECT_EQ(lines[3]["player"]["hp"], 100);
    EXPECT_EQ(lines[3]["comboCount"], 2);
    EXPECT_EQ(lines[4]["screen"], "FightScene");
    EXPECT_FALSE(lines[4].contains("player")) << "no fight registered, no fighters in the dump";
    std::remove(path.c_str());
}

}  // namespace
