// The asset list: hero sound paths, completeness of the sound list, and well-formed relative paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/assets/AssetCatalog.h"

namespace {

TEST(AssetCatalog, HeroSoundPathUsesDecimalIdFolder) {
    struct Case {
        int id;
        const char* cue;
        const char* expected;
    };
    const Case cases[] = {{0, "jizhong", "Music/0/jizhong.mp3"},
                          {3, "ti", "Music/3/ti.mp3"},
                          {10, "ti", "Music/10/ti.mp3"},
                          {12, "dazhao", "Music/12/dazhao.mp3"}};
    for (const auto& c : cases)
        EXPECT_EQ(game::heroSoundPath(c.id, c.cue), c.expected) << "hero " << c.id << " cue " << c.cue;
}

TEST(AssetCatalog, SoundListHasEveryHeroCueAndTheSharedSounds) {
    const auto sounds = game::allSoundPaths();
    const std::set<std::string> unique(sounds.begin(), sounds.end());
    EXPECT_EQ(unique.size(), sounds.size()) << "a sound is listed twice";
    for (int id = 0; id < game::kHeroCount; ++id)
        for (const char* cue : {"ti", "jizhong", "qingji", "zhongji", "dazhao"})
            EXPECT_TRUE(unique.count(game::heroSoundPath(id, cue)))
                << "missing " << game::heroSoundPath(id, cue);
    for (const char* shared : {"Music/bg.mp3", "Music/select.mp3", "Music/begin.mp3", "Music/vs.mp3",
                               "Music/victory.mp3", "Music/failure.mp3", "Music/press.mp3",
                               "Music/hit_fangyu.mp3", "Music/zou.mp3", "Music/fangun.mp3"})
        EXPECT_TRUE(unique.count(shared)) << "missing " << shared;
    EXPECT_EQ(sounds.size(), 10u + 5u * game::kHeroCount) << "unexpected sounds in the list";
}

TEST(AssetCatalog, EveryAssetPathIsRelativeUniqueAndIncludesTheSounds) {
    const auto all = game::allAssetPaths();
    const std::set<std::string> unique(all.begin(), all.end());
    EXPECT_EQ(unique.size(), all.size()) << "an asset is listed twice";
    for (const auto& p : all) {
        EXPECT_FALSE(p.empty());
        EXPECT_NE(p.front(), '/') << p << " is absolute";
        EXPECT_EQ(p.find(".."), std::string::npos) << p << " leaves the resource folder";
        EXPECT_EQ(p.find('\\'), std::string::npos) << p << " uses a backslash";
    }
    for (const auto& s : game::allSoundPaths())
        EXPECT_TRUE(unique.count(s)) << s << " not in allAssetPaths()";
}

}  // namespace
