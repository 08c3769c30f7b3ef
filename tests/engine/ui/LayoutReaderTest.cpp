// Layout reader: a complete fixture, the documented example, and broken inputs that must fail cleanly.
#include <fstream>
#include <sstream>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutParser.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Picture.h"

using namespace eng;
using uitest::LogCapture;

namespace {

// Checks layouts by two routes. LayoutReader::load takes a fixture path under the resource root
// and gives a widget tree, or null plus one log line; LayoutParser::parse takes text in memory and
// gives a result with either a root or an error. The complete fixture is compared field by field,
// the broken ones run as a table-driven suite, and the size limits are tried on generated text.
// Tests that create widgets build on UiTest, which sets the resource root, provides the scene and
// counts nodes afterwards; parser-only tests need none of that and use plain TEST.
class LayoutReaderTest : public uitest::UiTest {};

TEST_F(LayoutReaderTest, ReadsEveryKindWithItsFields) {
    // Has to exist before the load, since the check for an empty log only means something if the
    // capture was already listening.
    LogCapture log;
    Widget* root = LayoutReader::load("hud.ExportJson");
    ASSERT_NE(root, nullptr) << "hud.ExportJson should load; log:\n" << log.all();
    EXPECT_TRUE(log.lines.empty()) << "a good layout logs nothing; got:\n" << log.all();
    // Attached so that the scene owns the tree and TearDown can let go of both before it counts
    // live nodes.
    scene->addChild(root);

    EXPECT_EQ(root->getKind(), WidgetKind::Panel);
    EXPECT_EQ(root->getContentSize(), Size(800, 480));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0)) << "panels anchor at their bottom-left by default";
    EXPECT_EQ(root->layoutFile(), "hud.ExportJson");

    // The lookup returns a plain Widget, so the cast gives null both for an absent name and for a
    // widget of another kind. The one null check covers both cases and guards the dereferences
    // below it.
    auto* hud = dynamic_cast<Panel*>(root->findWidgetOrNull("hud"));
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->hasBackgroundColor());
    EXPECT_EQ(hud->getBackgroundOpacity(), 100);
    EXPECT_EQ(hud->getPosition(), Vec2(0, 380));

    auto* hp = dynamic_cast<LoadingBar*>(root->findWidgetOrNull("playerHp"));
    ASSERT_NE(hp, nullptr);
    EXPECT_FLOAT_EQ(hp->getPercent(), 80);
    EXPECT_EQ(hp->getDirection(), BarDirection::LeftToRight);
    EXPECT_EQ(hp->getContentSize(), Size(200, 16)) << "a bar without a size takes its picture's";
    // Differs from the centred default that touxiang1 shows below, so this anchor can only have
    // come from the file.
    EXPECT_EQ(hp->getAnchorPoint(), Vec2(0, 0.5f));

    auto* aiHp = dynamic_cast<LoadingBar*>(root->findWidgetOrNull("AIHp"));
    ASSERT_NE(aiHp, nullptr);
    EXPECT_EQ(aiHp->getDirection(), BarDirection::RightToLeft);
    EXPECT_FLOAT_EQ(aiHp->getPercent(), 100) << "percent defaults to a full bar";
    EXPECT_EQ(aiHp->getContentSize(), Size(300, 16)) << "the file's size wins over the picture's";

    auto* face = dynamic_cast<ImageView*>(root->findWidgetOrNull("touxiang1"));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getTag(), 21);
    EXPECT_FLOAT_EQ(face->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(face->getScaleY(), 0.5f);
    // Content size is measured before scaling: the widget is scaled to half and still reports the
    // full 64 x 64 of its picture.
    EXPECT_EQ(face->getContentSize(), Size(64, 64));
    EXPECT_EQ(face->getAnchorPoint(), Vec2(0.5f, 0.5f))
        << "non-panel widgets anchor at their centre by default";
    EXPECT_FALSE(face->isTouchEnabled()) << "only buttons are touch-enabled by default";
    auto* face2 = dynamic_cast<ImageView*>(root->findWidgetOrNull("touxiang2"));
    ASSERT_NE(face2, nullptr);
    EXPECT_TRUE(face2->isFlippedX());
    // The new picture is 32 x 48. This widget has its own 50 x 50 size and must ignore that;
    // touxiang1 has none and must follow it.
    face2->loadTexture("pictures/portrait2.png");
    EXPECT_EQ(face2->getContentSize(), Size(50, 50))
        << "a sized image keeps its size when the picture changes";
    face->loadTexture("pictures/portrait2.png");
    EXPECT_EQ(face->getContentSize(), Size(32, 48)) << "an unsized image takes the new picture's size";

    auto* pause = dynamic_cast<Button*>(root->findWidgetOrNull("pause"));
    ASSERT_NE(pause, nullptr);
    // Enabled and touch-enabled are separate flags. The file turns the first off, and the second
    // must keep its default of true for buttons.
    EXPECT_FALSE(pause->isEnabled());
    EXPECT_TRUE(pause->isTouchEnabled());
    EXPECT_TRUE(pause->isSwallowTouches());
    EXPECT_EQ(pause->getTag(), 3);
    EXPECT_EQ(pause->getLocalZOrder(), 5);
    EXPECT_EQ(pause->getContentSize(), Size(40, 20));
    // The child list is kept in drawing order and not in file order, so back() is the widget with
    // z order 5 and front(), checked at the end, the one with a negative z order.
    EXPECT_EQ(root->getChildren().back(), pause) << "the highest z order is drawn last";

    // Lookup by name also finds hidden widgets: this one is returned although it is invisible.
    auto* combo = dynamic_cast<DigitLabel*>(root->findWidgetOrNull("comboNum"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->getText(), "12");
    EXPECT_EQ(combo->getContentSize(), Size(16, 12)) << "two 8 x 12 glyphs";
    EXPECT_FALSE(combo->isVisible());

    auto* deco = dynamic_cast<Picture*>(root->findWidgetOrNull("deco"));
    ASSERT_NE(deco, nullptr);
    EXPECT_EQ(deco->getOpacity(), 128);
    EXPECT_EQ(deco->getColor(), Color3B(255, 200, 200));
    EXPECT_FLOAT_EQ(deco->getRotation(), 10);
    // Two different factors, so a reader that swapped the axes or applied one value to both would
    // fail here; touxiang1, with 0.5 twice, could not show that.
    EXPECT_FLOAT_EQ(deco->getScaleX(), 2);
    EXPECT_FLOAT_EQ(deco->getScaleY(), 0.5f);
    EXPECT_EQ(root->getChildren().front(), deco) << "negative z order is drawn first";
}

// Gives an empty string when the file can't be opened, because nothing is copied into the stream.
// A missing file and an empty one therefore look the same to the caller, which has to check for
// empty.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Keeps the format page honest: its example must be a valid layout.
TEST(LayoutFormatDoc, ExampleIsAValidLayout) {
    // Built from the source directory and read directly, so neither the working directory nor the
    // resource root matters.
    const std::string doc = readFile(std::string(FIGHTGAME_SOURCE_DIR) + "/docs/layout-format.md");
    ASSERT_FALSE(doc.empty()) << "docs/layout-format.md is missing";
    // Takes the last json block of the page. A block added after the example would become the one
    // under test.
    const size_t start = doc.rfind("```json\n");
    ASSERT_NE(start, std::string::npos);
    const size_t end = doc.find("```", start + 8);
    // The opening fence with its line break is 8 characters long, so the body starts at start + 8
    // and is end - start - 8 long: with start 100 and end 250 that is 142 characters from position
    // 108.
    const auto result = LayoutParser::parse(doc.substr(start + 8, end - start - 8));
    EXPECT_TRUE(result.root.has_value()) << "the example is rejected: " << result.error;
}

// One row of the table below. The file is relative to the broken/ folder, and the problem is
// matched as a substring, so it may leave out the rest of the line.
struct BrokenCase {
    const char* file;
    const char* problem;  // expected in the log line
};

// Adds WithParamInterface instead of deriving from TestWithParam, because UiTest already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
class BrokenLayoutTest : public uitest::UiTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenLayoutTest, FailsWithOneLineNamingFileAndProblem) {
    const BrokenCase& c = GetParam();
    const std::string path = std::string("broken/") + c.file;
    LogCapture log;
    Widget* root = LayoutReader::load(path);
    EXPECT_EQ(root, nullptr) << path << " should be rejected";
    // Fatal on purpose: the checks below read lines[0], which does not exist if nothing was
    // logged.
    ASSERT_EQ(log.lines.size(), 1u) << "expected exactly one log line for " << path << ", got:\n"
                                    << log.all();
    // Looks for the path exactly as it was handed to load, with the broken/ prefix.
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << "the line should name the file:\n" << log.all();
    EXPECT_NE(log.lines[0].find(c.problem), std::string::npos)
        << "the line should say \"" << c.problem << "\":\n"
        << log.all();
}

// The texts must match the messages word for word. Indexes in them count from 0, so absurd_size
// complains about 'size'[0], the width, and negative_size about 'size'[1], the height. Widgets and
// raw JSON have separate depth limits, 24 and 64, with a row for each.
const BrokenCase kBroken[] = {
    {"does_not_exist.ExportJson", "file not found"},
    {"truncated.ExportJson", "broken JSON"},
    {"empty.ExportJson", "broken JSON"},
    {"bad_utf8.ExportJson", "broken JSON"},
    {"not_object.ExportJson", "must hold a JSON object"},
    {"wrong_format.ExportJson", "'format' must be \"ui-layout\""},
    {"wrong_version.ExportJson", "unsupported 'version' 2"},
    {"missing_root.ExportJson", "missing field 'root'"},
    {"unknown_top.ExportJson", "unknown top-level field 'widgets'"},
    {"missing_name.ExportJson", "root: missing field 'name'"},
    {"missing_kind.ExportJson", "root.children[0] ('start'): missing field 'kind'"},
    {"unknown_kind.ExportJson", "unknown kind \"slider\""},
    {"mistyped_visible.ExportJson", "'visible' must be true or false, got an integer"},
    {"mistyped_position.ExportJson", "'position' must be an array of two numbers, got a string"},
    {"short_position.ExportJson", "'position' must be an array of two numbers, got an array of 1"},
    {"float_tag.ExportJson", "'tag' must be an integer, got a number"},
    {"huge_tag.ExportJson", "'tag' is 99999999999, outside"},
    {"opacity_range.ExportJson", "'opacity' is 300, outside 0..255"},
    {"absurd_size.ExportJson", "'size'[0] is 100000, outside 0..4096"},
    {"negative_size.ExportJson", "'size'[1] is -1, outside 0..4096"},
    {"huge_number.ExportJson", "broken JSON"},
    {"percent_range.ExportJson", "('hp'): 'percent' is 150, outside 0..100"},
    {"bad_direction.ExportJson", "'direction' must be \"leftToRight\" or \"rightToLeft\""},
    {"misspelt_field.ExportJson", "unknown field 'visble' for a panel"},
    {"foreign_field.ExportJson", "unknown field 'normal' for an image"},
    {"duplicate_name.ExportJson", "name 'a' is used twice"},
    {"button_no_normal.ExportJson", "('start'): missing field 'normal'"},
    {"glyph_zero.ExportJson", "'glyphWidth' is 0, outside 1..512"},
    {"first_char.ExportJson", "'firstChar' must be one printable ASCII character"},
    {"label_size.ExportJson", "a digitLabel takes no 'size'"},
    {"escaping_path.ExportJson", "must not leave the resource root"},
    {"absolute_path.ExportJson", "must be relative to the resource root"},
    {"children_object.ExportJson", "'children' must be an array, got an object"},
    {"bad_color.ExportJson", "'backgroundColor'[2] must be an integer 0..255, got 256"},
    {"deep_widgets.ExportJson", "widgets nested deeper than 24 levels"},
    {"deep_json.ExportJson", "JSON nested deeper than 64 levels"},
};

// Names each case after its file, so a failure reads as "truncated" and not as a row number.
// GoogleTest wants these names unique and made of letters, digits and underscores, which the part
// of a new file name before its first dot must respect.
INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenLayoutTest, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             return name;
                         });

// Limits that need large inputs are built here instead of being stored as fixtures.
std::string nestedLayout(int depth) {
    // The opening text grows at the end and the closing text at the front, so the innermost widget
    // is closed first. For depth 2 the closing part becomes "]}" and then "}]}": w2's brace, then
    // w1's array and brace.
    std::string open, close;
    for (int i = 1; i <= depth; ++i) {
        // Numbered names keep the widgets distinct; a repeated name would be rejected before the
        // depth could matter.
        open += "{\"kind\":\"panel\",\"name\":\"w" + std::to_string(i) + "\"";
        if (i < depth) open += ",\"children\":[";
        close = (i < depth ? "]}" : "}") + close;
    }
    // Needs a depth of at least 1, since with 0 the root field would have no value and the text
    // would not be JSON.
    return "{\"format\":\"ui-layout\",\"version\":1,\"root\":" + open + close + "}";
}

// The root counts as level 1. Each level adds an object and an array, so 25 levels reach a JSON
// depth of 50, which stays below the separate limit of 64 and leaves the widget limit as the one
// being tested.
TEST(LayoutParserLimits, WidgetDepthBoundary) {
    auto atCap = LayoutParser::parse(nestedLayout(LayoutParser::kMaxWidgetDepth));
    EXPECT_TRUE(atCap.root.has_value()) << "24 levels are allowed: " << atCap.error;
    auto past = LayoutParser::parse(nestedLayout(LayoutParser::kMaxWidgetDepth + 1));
    EXPECT_FALSE(past.root.has_value()) << "25 levels must be rejected";
}

TEST(LayoutParserLimits, WidgetCountAndFileSize) {
    std::string many =
        "{\"format\":\"ui-layout\",\"version\":1,\"root\":{\"kind\":\"panel\",\"name\":\"root\",\"children\":"
        "[";
    // Adds as many children as the whole layout may have widgets, so the root makes it one too
    // many: 2049. The comma is left out before the first child only.
    for (int i = 0; i < LayoutParser::kMaxWidgets; ++i)
        many += std::string(i ? "," : "") + "{\"kind\":\"panel\",\"name\":\"p" + std::to_string(i) + "\"}";
    many += "]}}";
    auto r = LayoutParser::parse(many);
    EXPECT_FALSE(r.root.has_value()) << "root plus 2048 children is one widget too many";
    EXPECT_NE(r.error.find("more than 2048 widgets"), std::string::npos) << r.error;

    // Blanks are not valid JSON either, so a failed parse alone would prove little. The error text
    // shows that the length was what got rejected.
    std::string big(LayoutParser::kMaxFileBytes + 1, ' ');
    auto b = LayoutParser::parse(big);
    EXPECT_FALSE(b.root.has_value());
    EXPECT_NE(b.error.find("more than the limit"), std::string::npos) << b.error;
}

TEST_F(LayoutReaderTest, MissingPictureStillLoadsTheLayout) {
    const std::string text =
        R"({"format":"ui-layout","version":1,"root":{"kind":"panel","name":"root","children":[)"
        R"({"kind":"image","name":"gone","picture":"pictures/not_there.png"}]}})";
    auto parsed = LayoutParser::parse(text);
    // Must stop the test here, because build is given *parsed.root and an empty optional may not
    // be dereferenced.
    ASSERT_TRUE(parsed.root.has_value()) << parsed.error;
    // Started after parsing, so the single line expected below comes from building the tree or
    // from the lookup.
    LogCapture log;
    Widget* root = LayoutReader::build(*parsed.root, "inline.ExportJson");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    // find never gives null, so isPlaceholder is what tells a real widget from a failed lookup.
    auto* gone = root->find<ImageView>("gone");
    EXPECT_FALSE(gone->isPlaceholder()) << "the widget exists even though its picture does not";
    EXPECT_EQ(gone->getTexture(), nullptr);
    // With neither a size in the text nor a picture to take one from, the size stays zero.
    EXPECT_EQ(gone->getContentSize(), Size(0, 0));
    EXPECT_EQ(log.lines.size(), 1u) << "the missing picture is reported once:\n" << log.all();
}

}  // namespace
