// The asset list: hero sound paths, completeness of the sound list, well-formed relative paths, the hero
// pictures and skeletons, and that the game's code names no asset path of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "game/assets/AssetCatalog.h"

namespace {

// The first tests compare the catalogue's path functions with literal paths and check its lists
// for duplicates, gaps and badly formed entries. The last one walks the game's source folder,
// strips comments with withoutComments() and reports string literals that end like an asset file.
// Together they tie the path functions to the lists, and keep other game code from going round
// both.
TEST(AssetCatalog, HeroSoundPathUsesDecimalIdFolder) {
    struct Case {
        int id;
        const char* cue;
        const char* expected;
    };
    // Ids 10 and 12 show that the folder is the plain decimal number, and id 3 that it gets no
    // leading zero.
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
    // A set drops duplicates, so the sizes agree only if each path occurs once.
    EXPECT_EQ(unique.size(), sounds.size()) << "a sound is listed twice";
    for (int id = 0; id < game::kHeroCount; ++id)
        for (const char* cue : {"ti", "jizhong", "qingji", "zhongji", "dazhao"})
            EXPECT_TRUE(unique.count(game::heroSoundPath(id, cue)))
                << "missing " << game::heroSoundPath(id, cue);
    for (const char* shared : {"Music/bg.mp3", "Music/select.mp3", "Music/begin.mp3", "Music/vs.mp3",
                               "Music/victory.mp3", "Music/failure.mp3", "Music/press.mp3",
                               "Music/hit_fangyu.mp3", "Music/zou.mp3", "Music/fangun.mp3"})
        EXPECT_TRUE(unique.count(shared)) << "missing " << shared;
    // With uniqueness and presence checked above, the exact total rules out extra entries: ten
    // shared sounds plus five cues per hero, so 13 heroes would give 75.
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
    const auto ambience = game::ambiencePaths();
    EXPECT_EQ(ambience.size(), size_t(game::kStageCount) + 1) << "one loop per stage and the training hall";
    for (const auto& s : ambience) EXPECT_TRUE(unique.count(s)) << s << " not in allAssetPaths()";
}

TEST(AssetCatalog, HeroPicturesSkeletonsAndStagesKeepTheirPaths) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    // portraitPath() takes a picture number counted from 1, while the hero functions take an id
    // counted from 0: hero 0 maps to r1.png and hero 12 to label13.png. Ids just outside the
    // range, -1 and 13, give an empty path.
    const Case cases[] = {
        {game::portraitPath(1), "SelectScene/Hero/r1.png"},
        {game::portraitPath(game::kLockPortrait), "SelectScene/Hero/r13.png"},
        {game::heroPortraitPath(0), "SelectScene/Hero/r1.png"},
        {game::heroPortraitPath(11), "SelectScene/Hero/r12.png"},
        {game::heroSkeletonPath(0), "Heros/heirenwushi/heirenwushi.ExportJson"},
        {game::heroSkeletonPath(10), "Heros/liandaonv/liandaonv.ExportJson"},
        {game::heroSkeletonPath(12), "Heros/boss/boss.ExportJson"},
        {game::heroSkeletonPath(-1), ""},
        {game::heroSkeletonPath(13), ""},
        {game::heroSpecialEffectName(12), "boss_dazhao"},
        {game::heroSpecialEffectPath(0), "Heros/heirenwushi/heirenwushi_dazhao.ExportJson"},
        {game::heroSpecialEffectPath(13), ""},
        {game::heroNamePath(0), "SelectScene/Hero/name1.png"},
        {game::heroNameLabelPath(12), "SelectScene/Hero/label13.png"},
        {game::heroNamePath(-1), ""},
        {game::stagePicturePath(1), "1.jpg"},
        {game::stagePicturePath(game::kStageCount), "4.jpg"},
        {game::stageAmbiencePath(1), "Ambience/1.mp3"},
        {game::stageAmbiencePath(game::kStageCount), "Ambience/4.mp3"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
    const auto all = game::allAssetPaths();
    // Picture numbers start at 1, so the last one is included.
    for (int n = 1; n <= game::kPortraitCount; ++n)
        EXPECT_NE(std::find(all.begin(), all.end(), game::portraitPath(n)), all.end())
            << game::portraitPath(n) << " is not in allAssetPaths()";
}

// The code of a source file without its comments; string and character literals are kept whole, so a
// "//" or a quote inside one does not confuse the scan.
std::string withoutComments(const std::string& text) {
    std::string out;
    size_t i = 0;
    // Expects i on the opening quote and leaves it just past the closing one. The opening quote is
    // copied first, or the loop would stop on it at once.
    auto copyLiteral = [&](char quote) {
        out += text[i++];
        while (i < text.size() && text[i] != quote) {
            // A backslash is copied together with the character after it, so in "a\"b" the inner
            // quote does not end the literal.
            if (text[i] == '\\' && i + 1 < text.size()) out += text[i++];
            out += text[i++];
        }
        if (i < text.size()) out += text[i++];
    };
    while (i < text.size()) {
        if (text.compare(i, 2, "//") == 0) {
            // i stops on the newline, which the next pass copies, so code on neighbouring lines
            // stays apart. Without a newline the comment runs to the end of the text.
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
        } else if (text[i] == '"' || text[i] == '\'') {
            copyLiteral(text[i]);
        } else {
            out += text[i++];
        }
    }
    return out;
}

TEST(AssetCatalog, GameCodeTakesEveryAssetPathFromTheCatalogue) {
    namespace fs = std::filesystem;
    const fs::path game = fs::path(FIGHTGAME_SOURCE_DIR) / "game";
    // A string literal that ends like an asset file (also printf patterns such as "r%d.png").
    const std::regex assetLiteral(R"re("[^"\n]*\.(png|jpg|mp3|ExportJson|tmx)")re");
    int scanned = 0;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
        // Compares only the name of the folder that directly holds the file.
        if (path.parent_path().filename() == "assets") continue;  // the catalogue itself
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        ++scanned;
        // Kept in a named variable because the regex iterator points into the string while the
        // loop runs.
        const std::string code = withoutComments(text.str());
        // ADD_FAILURE does not stop the test, so one run lists every literal found.
        for (std::sregex_iterator m(code.begin(), code.end(), assetLiteral), end; m != end; ++m)
            ADD_FAILURE() << fs::relative(path, game).string() << " names the asset " << m->str()
                          << " itself; take it from game/assets/AssetCatalog.h";
    }
    // A wrong folder with few or no sources would otherwise pass without having checked anything.
    EXPECT_GT(scanned, 20) << "expected the game's sources under " << game;
}

}  // namespace
