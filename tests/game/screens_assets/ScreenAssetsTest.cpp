// The generated screen assets read through the engine: every named file opens, every layout holds the
// widgets the code looks up in the arrangement it relies on, and the select map places its points apart.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "ScreensTestSupport.h"
#include "engine/render/Image.h"
#include "engine/tilemap/TileMapReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutParser.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "game/assets/AssetCatalog.h"

using namespace eng;
using namespace screenstest;
namespace names = game;

namespace {

// A loaded layout, kept alive for the test.
class LoadedLayout {
public:
    // The extra retain keeps the widget tree alive for as long as this object lives, and the
    // destructor gives it back. A layout that fails to load leaves a null root, which the tests
    // check.
    explicit LoadedLayout(const std::string& path) : root_(LayoutReader::load(path)) {
        if (root_) root_->retain();
    }
    ~LoadedLayout() {
        if (root_) root_->release();
    }
    // The pointer is only lent: it and the widgets found below it must not be used once this
    // object is gone.
    Widget* root() const { return root_; }
    // Null can mean that the layout did not load or that it has no widget of that name.
    Widget* find(const std::string& name) const { return root_ ? root_->findWidgetOrNull(name) : nullptr; }

private:
    Widget* root_;
};

// The rectangle a node covers on screen (its layout root sits at the origin, unscaled).
Rect screenBox(const Node* n) {
    // The node's own rectangle starts at 0,0 in its local space; the transform adds the positions
    // and scales of all its parents, so boxes from different layouts can be compared.
    const AffineTransform t = n->getNodeToWorldTransform();
    const Size s = n->getContentSize();
    return t.applyToRect(Rect(0, 0, s.width, s.height));
}

// The comparisons are strict, so boxes that merely touch do not overlap: one ending at x 100 and
// another starting at x 100 are apart.
bool overlaps(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// Used only in failure messages. Coordinates are cut to whole points, so two boxes that look as if
// they touch may still overlap by a fraction.
std::string str(const Rect& r) {
    return "(" + std::to_string(int(r.getMinX())) + "," + std::to_string(int(r.getMinY())) + ")-(" +
           std::to_string(int(r.getMaxX())) + "," + std::to_string(int(r.getMaxY())) + ")";
}

// Walks the description depth first and gathers every picture named in it. Fields left empty are
// skipped, and a picture used twice is listed twice.
void collectPictures(const WidgetDesc& d, std::vector<std::string>& out) {
    for (const std::string* p :
         {&d.backgroundPicture, &d.normal, &d.pressed, &d.disabled, &d.picture, &d.charMap})
        if (!p->empty()) out.push_back(*p);
    for (const WidgetDesc& c : d.children) collectPictures(c, out);
}

// Each kind becomes a plain function of the same signature, so it can stand in a table as a
// pointer. A null widget gives false, and a class derived from T counts as a T.
template <class T>
bool isA(Widget* w) {
    return dynamic_cast<T*>(w) != nullptr;
}

class ScreenAssets : public ResourcesTest {};

TEST_F(ScreenAssets, EveryFileTheCatalogueNamesOpens) {
    const auto screens = names::screenPicturePaths();
    const auto layouts = names::layoutPaths();
    const auto maps = names::mapPaths();
    const auto all = names::allAssetPaths();
    // The three partial lists must be contained in the full one, because the loop below opens only
    // what the full list names.
    for (const auto* list : {&screens, &layouts, &maps})
        for (const std::string& path : *list)
            EXPECT_TRUE(std::find(all.begin(), all.end(), path) != all.end())
                << path << " is not in allAssetPaths()";
    for (const std::string& path : all) {
        const std::string bytes = readText(path);
        EXPECT_FALSE(bytes.empty()) << path << " is missing or empty";
        const bool picture = path.ends_with(".png") || path.ends_with(".jpg");
        // Layouts and maps need only be there and hold something at this point; their content is
        // checked by the tests below. A picture that is missing has already been reported, so it
        // is not decoded as well.
        if (!picture || bytes.empty()) continue;
        std::string error;
        EXPECT_TRUE(Image::load(fullPath(path), &error).has_value()) << path << " does not decode: " << error;
    }
}

TEST_F(ScreenAssets, PictureSizesFitTheScreens) {
    // Both ends of a range are allowed, and equal ends ask for an exact size. The reason is
    // printed when a picture does not fit.
    struct Want {
        std::string path;
        int minW, maxW, minH, maxH;
        const char* why;
    };
    // The limits follow from where a picture is placed. At -1180 the hall must still reach 1180 +
    // 800 = 1980. A word 200 wide centred at 900 has its left edge at 800, and at -100 its right
    // edge at 0, so it is just out of sight both times. The dummy needs (150 - 40) * 2 = 220 in
    // height, give or take 4.
    const Want wants[] = {
        {"1.jpg", 1960, 4096, 480, 480, "a stage is seen from x 20 to 1980"},
        {"2.jpg", 1960, 4096, 480, 480, "a stage is seen from x 20 to 1980"},
        {"3.jpg", 1960, 4096, 480, 480, "a stage is seen from x 20 to 1980"},
        {"4.jpg", 1960, 4096, 480, 480, "a stage is seen from x 20 to 1980"},
        {"TrainingScene/TrainingSceneBg.jpg", 1980, 4096, 480, 480, "the hall scrolls from -20 to -1180"},
        {"vs.jpg", 800, 800, 480, 480, "the versus background fills the screen"},
        {"ready.png", 1, 200, 1, 480, "it starts at x 900 and ends at -100, centred, off screen both times"},
        {"fight.png", 1, 200, 1, 480, "it starts at x 900 and ends at -100, centred, off screen both times"},
        {"muzhuang.png", 60, 240, 216, 224, "centred at y 150 the dummy must stand on the floor at y 40"},
        {"l.png", 128, 128, 128, 128, "the empty slot is replaced by 128 x 128 portraits"},
    };
    for (const Want& w : wants) {
        auto image = Image::load(fullPath(w.path));
        // This has to stop the test, as the size is read from the image next.
        ASSERT_TRUE(image.has_value()) << w.path;
        EXPECT_TRUE(image->width() >= w.minW && image->width() <= w.maxW)
            << w.path << " is " << image->width() << " wide; expected " << w.minW << ".." << w.maxW << ": "
            << w.why;
        EXPECT_TRUE(image->height() >= w.minH && image->height() <= w.maxH)
            << w.path << " is " << image->height() << " high; expected " << w.minH << ".." << w.maxH << ": "
            << w.why;
    }
}

TEST_F(ScreenAssets, TheDummyStandsOnTheFloorLine) {
    // Its lowest opaque row must be the picture's bottom row: centred at 150 its base is then at y 40.
    auto image = Image::load(fullPath("muzhuang.png"));
    ASSERT_TRUE(image.has_value());
    // Stays -1 if no pixel is opaque enough, which puts the feet a whole picture height too high
    // and fails the check below.
    int lowest = -1;
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x)
            if (image->pixel(x, y).a > 128) lowest = y;
    // Rows count from the top, so empty rows under the last opaque one lift the feet. For a height
    // of 220 and lowest row 219 this is 150 - 110 + 0 = 40; with lowest row 214 it is 45, too
    // high.
    const double feet = 150.0 - image->height() / 2.0 + (image->height() - 1 - lowest);
    // A tolerance of 2 matches the allowed heights: 216 gives a base at 42 and 224 one at 38.
    EXPECT_NEAR(feet, 40.0, 2.0) << "the dummy's base lands at y " << feet;
}

TEST_F(ScreenAssets, EveryLayoutLoadsWithItsWidgetsAndPictures) {
    for (const std::string& path : names::layoutPaths()) {
        SCOPED_TRACE(path);
        // The file is read twice on purpose. The parser gives the error text and the picture
        // names; the reader further down builds the real widgets from the same file.
        const auto parsed = LayoutParser::parse(readText(path));
        ASSERT_TRUE(parsed.root.has_value()) << "rejected: " << parsed.error;
        std::vector<std::string> pictures;
        collectPictures(*parsed.root, pictures);
        for (const std::string& p : pictures) {
            // Portraits come from the hero art; the layout only names their default.
            if (p.rfind("SelectScene/Hero/", 0) == 0) continue;
            EXPECT_TRUE(Image::load(fullPath(p)).has_value()) << "picture " << p << " is missing";
        }
        // Must exist before the layout is loaded, since it is there to catch what the loading
        // logs.
        LogCapture log;
        LoadedLayout layout(path);
        ASSERT_NE(layout.root(), nullptr) << log.all();
        EXPECT_TRUE(log.lines.empty()) << "loading logged (a missing picture?):\n" << log.all();
        // The box checks further down rely on this: with the root at the origin and unscaled, a
        // widget's world position is its position on the 800 x 480 screen.
        EXPECT_EQ(layout.root()->getContentSize(), Size(800, 480)) << "the root is a full-screen panel";
        EXPECT_EQ(layout.root()->getPosition(), Vec2(0, 0));
        EXPECT_EQ(layout.root()->getScaleX(), 1.0f);
        for (const std::string& name : names::requiredWidgets(path))
            EXPECT_NE(layout.find(name), nullptr) << "widget \"" << name << "\" is missing";
    }
}

// A widget may have the right name and still be the wrong class, in which case a cast in the code
// that uses it would give null. The table pairs each name with the class it must have.
TEST_F(ScreenAssets, WidgetsHaveTheKindsTheCodeAsksFor) {
    struct Want {
        const char* layout;
        const char* name;
        bool (*isRight)(Widget*);
        const char* kind;
    };
    const Want wants[] = {
        {names::kMainLayout, "start", &isA<Button>, "button"},
        {names::kMainLayout, "challenge", &isA<Button>, "button"},
        {names::kMainLayout, "bgMusic", &isA<Button>, "button"},
        {names::kMainLayout, "sound", &isA<Button>, "button"},
        {names::kFightLayout, "playerHp", &isA<LoadingBar>, "loading bar"},
        {names::kFightLayout, "AIHp", &isA<LoadingBar>, "loading bar"},
        {names::kFightLayout, "playerMp", &isA<LoadingBar>, "loading bar"},
        {names::kFightLayout, "AIMp", &isA<LoadingBar>, "loading bar"},
        {names::kFightLayout, "playerMpFull1", &isA<ImageView>, "image"},
        {names::kFightLayout, "AIMpFull2", &isA<ImageView>, "image"},
        {names::kFightLayout, "pause", &isA<Button>, "button"},
        {names::kFightLayout, "comboPicture", &isA<ImageView>, "image"},
        {names::kFightLayout, "comboNum", &isA<DigitLabel>, "digit label"},
        {names::kFightLayout, "touxiang1", &isA<ImageView>, "image"},
        {names::kFightLayout, "touxiang2", &isA<ImageView>, "image"},
        {names::kControllerLayout, "fight", &isA<Button>, "button"},
        {names::kControllerLayout, "ti", &isA<Button>, "button"},
        {names::kControllerLayout, "zhongji", &isA<Button>, "button"},
        {names::kControllerLayout, "qingji", &isA<Button>, "button"},
        {names::kControllerLayout, "fangyu", &isA<Button>, "button"},
        {names::kPauseLayout, "resume", &isA<Button>, "button"},
        {names::kPauseLayout, "menu", &isA<Button>, "button"},
        {names::kChallengeFailureLayout, "continue", &isA<Button>, "button"},
        {names::kChallengePassLayout, "unlockHero1", &isA<ImageView>, "image"},
        {names::kChallengePassLayout, "stars3", &isA<ImageView>, "image"},
        {names::kChallengeWinLayout, "comboNum", &isA<DigitLabel>, "digit label"},
        {names::kNormalFailureLayout, "restart", &isA<Button>, "button"},
        {names::kNormalWinLayout, "comboNum", &isA<DigitLabel>, "digit label"},
        {names::kNormalWinLayout, "menu", &isA<Button>, "button"},
        {names::kMainLayout, "versus", &isA<Button>, "button"},
        {names::kVersusResultLayout, "rematch", &isA<Button>, "button"},
        {names::kVersusResultLayout, "menu", &isA<Button>, "button"},
        {names::kVersusResultLayout, "draw", &isA<ImageView>, "image"},
    };
    // Each layout is loaded once, however many rows name it. The key is a string, so rows are
    // matched by the path's text and not by the address of the constant.
    std::map<std::string, std::unique_ptr<LoadedLayout>> layouts;
    for (const Want& w : wants) {
        // The first use of a path creates an empty pointer in the map, which the next line fills.
        auto& l = layouts[w.layout];
        if (!l) l = std::make_unique<LoadedLayout>(w.layout);
        Widget* found = l->find(w.name);
        // Checked first so that a missing widget is not reported as one of the wrong kind.
        ASSERT_NE(found, nullptr) << w.layout << ": " << w.name;
        EXPECT_TRUE(w.isRight(found)) << w.layout << ": \"" << w.name << "\" should be a " << w.kind;
    }
}

TEST_F(ScreenAssets, DecorationsHideWithTheWidgetTheCodeHides) {
    // The code shows and hides these widgets; what belongs to them must be below them in the tree.
    struct Case {
        // The widget is the one that is shown and hidden, and the decoration is what must vanish
        // with it.
        const char* layout;
        const char* widget;
        const char* decoration;
    };
    const Case cases[] = {
        {names::kFightLayout, "comboNum", "comboPicture"},
        {names::kChallengePassLayout, "unlockHero1", "unlockedLabel"},
        {names::kChallengePassLayout, "unlockHero1", "unlockFrame1"},
        {names::kChallengePassLayout, "unlockHero2", "unlockFrame2"},
        {names::kChallengeFailureLayout, "gameOver", "challengeOver"},
        {names::kChallengeFailureLayout, "youLost", "nextHero"},
    };
    for (const Case& c : cases) {
        LoadedLayout l(c.layout);
        Widget* owner = l.find(c.widget);
        Widget* decoration = l.find(c.decoration);
        ASSERT_TRUE(owner && decoration) << c.layout << ": " << c.widget << " / " << c.decoration;
        bool below = false;
        // Climbs from the decoration's parent towards the root and stops at the owner or at the
        // top. Depth does not matter, so a decoration may sit inside another panel below its
        // owner.
        for (Node* n = decoration->getParent(); n && !below; n = n->getParent()) below = n == owner;
        EXPECT_TRUE(below) << c.layout << ": \"" << c.decoration << "\" must hide with \"" << c.widget
                           << "\"";
    }
}

TEST_F(ScreenAssets, MenuSwitchesShowTheirOnPictures) {
    LoadedLayout menu(names::kMainLayout);
    auto* music = dynamic_cast<Button*>(menu.find("bgMusic"));
    auto* sound = dynamic_cast<Button*>(menu.find("sound"));
    // A null here means that the widget is missing or is not a button, and the test cannot go on
    // in either case.
    ASSERT_TRUE(music && sound);
    EXPECT_EQ(music->getNormalPath(), "l1.png") << "the music switch starts on";
    EXPECT_EQ(sound->getNormalPath(), "y1.png") << "the sound switch starts on";
}

// Claiming and swallowing are both needed. A panel that is not enabled takes no touch at all, and
// one that does not swallow would let the same touch reach the fight below it.
TEST_F(ScreenAssets, OverlaysSwallowEveryTouchOverTheFight) {
    for (const char* path : {names::kPauseLayout, names::kChallengeFailureLayout, names::kChallengePassLayout,
                             names::kChallengeWinLayout, names::kNormalFailureLayout, names::kNormalWinLayout,
                             names::kVersusResultLayout}) {
        LoadedLayout l(path);
        ASSERT_NE(l.root(), nullptr) << path;
        EXPECT_TRUE(l.root()->isTouchEnabled()) << path << ": the full-screen panel must claim touches";
        EXPECT_TRUE(l.root()->isSwallowTouches()) << path << ": the full-screen panel must swallow touches";
        EXPECT_TRUE(l.root()->isVisible()) << path;
    }
    // The HUD and the controller are the opposite: their roots let touches through to the fight.
    for (const char* path : {names::kFightLayout, names::kControllerLayout}) {
        LoadedLayout l(path);
        ASSERT_NE(l.root(), nullptr) << path;
        // Only the root is meant: the pause and attack buttons inside these layouts are widgets of
        // their own and still take touches.
        EXPECT_FALSE(l.root()->isTouchEnabled()) << path << ": the root must not take the fight's touches";
    }
}

// Loads the controller afresh for each test and looks up the pad, which the tests below share.
class ControllerLayout : public ResourcesTest {
protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        layout = std::make_unique<LoadedLayout>(names::kControllerLayout);
        // A fatal failure during set-up keeps the test body from running, so the tests can use
        // layout and pad without checking them again.
        ASSERT_NE(layout->root(), nullptr);
        pad = layout->find("moveBg");
        ASSERT_NE(pad, nullptr);
    }
    std::unique_ptr<LoadedLayout> layout;
    // Belongs to the layout above and is valid only while that is loaded.
    Widget* pad = nullptr;
    // The order is part of the rule: where boxes overlap, the first zone that holds the point
    // wins. The table of cells in the rim test follows the same order, so the two must be changed
    // together.
    const std::vector<std::string> zoneOrder = {"up",       "down",       "right",   "left",
                                                "right_up", "right_down", "left_up", "left_down"};
};

TEST_F(ControllerLayout, PadIsADirectChildOfTheUnscaledRootWithKnobAndZonesInside) {
    // With no panel in between and an unscaled root, the pad's position within its parent is also
    // its position on screen.
    EXPECT_EQ(pad->getParent(), layout->root()) << "moveBg must be a direct child of the layout root";
    EXPECT_EQ(layout->root()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(layout->root()->getScaleX(), 1.0f);
    EXPECT_EQ(layout->root()->getScaleY(), 1.0f);
    EXPECT_FALSE(pad->isSwallowTouches()) << "the pad passes touches through";
    for (const std::string& name : zoneOrder) {
        Widget* z = layout->find(name);
        ASSERT_NE(z, nullptr) << name;
        EXPECT_EQ(z->getParent(), pad) << name << " must be a child of moveBg";
        EXPECT_FALSE(z->isSwallowTouches()) << name << " passes touches through";
    }
    Widget* knob = layout->find("yuan");
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->getParent(), pad);
    const Size s = pad->getContentSize();
    // A child's position is measured in the pad's own space, so the centre is half its size
    // wherever the pad sits on screen.
    EXPECT_EQ(knob->getPosition(), Vec2(s.width / 2, s.height / 2)) << "the knob rests at the pad centre";
    EXPECT_EQ(s.width, s.height) << "the pad is round";
}

// Walks round the rim of the pad and picks a zone for each point, as a finger at the edge would.
// Zone boxes may be larger than their cells, but a zone must not win a point that lies in a
// neighbour's cell.
TEST_F(ControllerLayout, EveryRimPointFallsInTheZoneOfItsOwnCell) {
    const Size s = pad->getContentSize();
    // The width alone gives the radius and the cell size; the test above makes sure that the
    // height is the same.
    const float r = s.width / 2, cell = s.width / 3;
    std::vector<Rect> boxes;
    // These boxes are in the pad's space, the same one in which the rim points are computed.
    for (const std::string& name : zoneOrder) boxes.push_back(layout->find(name)->getBoundingBox());
    // The cell each zone stands for: column, row of the 3 x 3 grid.
    const std::pair<int, int> cells[] = {{1, 2}, {1, 0}, {2, 1}, {0, 1}, {2, 2}, {2, 0}, {0, 2}, {0, 0}};
    // 3600 steps of a tenth of a degree make one full turn, counted from the right and going up:
    // 900 is 90 degrees, the top of the pad.
    for (int tenth = 0; tenth < 3600; ++tenth) {
        const double a = tenth * M_PI / 1800;
        const Vec2 p(float(r + r * std::cos(a)), float(r + r * std::sin(a)));
        int winner = -1;
        // The search ends at the first hit, so the order of the zones decides between overlapping
        // boxes.
        for (size_t i = 0; i < boxes.size() && winner < 0; ++i)
            if (boxes[i].containsPoint(p)) winner = int(i);
        ASSERT_GE(winner, 0) << "no zone holds the rim point at " << tenth / 10.0 << " degrees";
        const auto [col, row] = cells[winner];
        // Row 0 is at the bottom. With a pad 150 wide the cells are 50: at 45 degrees the point is
        // about (128, 128), inside cell 2,2 from 100 to 150. If "up" reached as far as x 110, it
        // would win a rim point at x 105 that belongs to "right_up", and the test would fail.
        const Rect own(col * cell, row * cell, cell, cell);
        EXPECT_TRUE(own.containsPoint(p))
            << "at " << tenth / 10.0 << " degrees \"" << zoneOrder[winner] << "\" wins outside its own cell";
    }
}

// The pad keeps to the left and the four attack and guard buttons to the right of the lower half
// of the screen, with at least 200 points between them for two thumbs.
TEST_F(ControllerLayout, PadBottomLeftButtonsBottomRightAllThumbSized) {
    const Rect padBox = screenBox(pad);
    EXPECT_LT(padBox.getMaxX(), 300) << "pad " << str(padBox);
    EXPECT_LT(padBox.getMaxY(), 260) << "pad " << str(padBox);
    EXPECT_GE(padBox.size.width, 150) << "a pad for a thumb";
    std::vector<Rect> buttons;
    for (const char* name : {"ti", "zhongji", "qingji", "fangyu"}) {
        const Rect b = screenBox(layout->find(name));
        EXPECT_GT(b.getMinX(), 500) << name << " " << str(b);
        EXPECT_LT(b.getMaxY(), 260) << name << " " << str(b);
        EXPECT_LE(b.getMaxX(), 800) << name << " " << str(b);
        EXPECT_GE(b.getMinY(), 0) << name << " " << str(b);
        EXPECT_GE(b.size.width, 80) << name << " is too small for a thumb";
        // Only the buttons before this one are in the list, so each pair is compared once and no
        // button is compared with itself.
        for (const Rect& other : buttons)
            EXPECT_FALSE(overlaps(b, other)) << name << " overlaps another button";
        buttons.push_back(b);
    }
}

TEST_F(ScreenAssets, FightHudStaysClearOfTheController) {
    // Both layouts have their root at the origin, so their boxes can be compared as if both were
    // on screen together, as they are in a fight.
    LoadedLayout hud(names::kFightLayout), pad(names::kControllerLayout);
    std::vector<std::pair<std::string, Rect>> controls;
    for (const char* name : {"moveBg", "ti", "zhongji", "qingji", "fangyu"})
        controls.emplace_back(name, screenBox(pad.find(name)));
    // The list comes from the catalogue, so a widget added there is checked for overlap here as
    // well.
    for (const std::string& name : names::requiredWidgets(names::kFightLayout)) {
        const Rect box = screenBox(hud.find(name));
        for (const auto& [cname, cbox] : controls)
            EXPECT_FALSE(overlaps(box, cbox))
                << name << " " << str(box) << " overlaps " << cname << " " << str(cbox);
    }
    // Player's side on the left, the computer's on the right.
    for (const char* name : {"playerHp", "playerMp", "touxiang1", "playerMpFull1", "playerMpFull2"})
        EXPECT_LT(screenBox(hud.find(name)).getMaxX(), 400) << name;
    for (const char* name : {"AIHp", "AIMp", "touxiang2", "AIMpFull1", "AIMpFull2"})
        EXPECT_GT(screenBox(hud.find(name)).getMinX(), 400) << name;
}

class SelectMap : public ResourcesTest {};

// Besides reading the map, this works out the box of everything placed at its points, then demands
// that each box lies on the screen and that no two overlap.
TEST_F(SelectMap, ReadsWithItsObjectsAndPlacesThemApart) {
    std::string error;
    auto map = TileMapReader::readFile(fullPath(names::kSelectMap), {}, &error);
    ASSERT_TRUE(map.has_value()) << error;
    EXPECT_EQ(map->pixelWidth(), 800);
    EXPECT_EQ(map->pixelHeight(), 480);
    ASSERT_FALSE(map->layers.empty()) << "tile layers draw the background";
    for (const auto& layer : map->layers) {
        size_t filled = 0;
        // A layer can be present and still have only empty cells, so the filled ones are counted.
        for (size_t i = 0; i < layer.cellCount(); ++i) filled += layer.cellAt(i).empty() ? 0 : 1;
        EXPECT_GT(filled, 0u) << "layer " << layer.name << " draws nothing";
    }
    for (const auto& ts : map->tilesets)
        EXPECT_TRUE(Image::load(ts.imagePath).has_value())
            << "tileset picture " << ts.imagePath << " is missing";
    const ObjectGroupData* data = map->objectGroup("data");
    ASSERT_NE(data, nullptr) << "object group \"data\"";
    for (const std::string& name : names::selectMapObjectNames())
        EXPECT_NE(data->object(name), nullptr) << "object \"" << name << "\" is missing";
    ASSERT_NE(data->object("info"), nullptr);
    // The type is text, not a number. It counts the preview's point too, so it covers e1 to e13.
    EXPECT_EQ(data->object("info")->type, "13") << "info's type is the number of \"e\" objects";

    // Uses the height measured upwards, as the screen does. A missing object is put far outside
    // the screen, so it fails the bounds check instead of reading through null.
    auto at = [&](const std::string& name) {
        const MapObject* o = data->object(name);
        return o ? Vec2(o->x, o->yUp) : Vec2(-1000, -1000);
    };
    auto centred = [](Vec2 c, float w, float h) { return Rect(c.x - w / 2, c.y - h / 2, w, h); };
    auto pictureSize = [&](const char* path) {
        auto image = Image::load(fullPath(path));
        return image ? Size(float(image->width()), float(image->height())) : Size(0, 0);
    };
    std::vector<std::pair<std::string, Rect>> boxes;
    // Stops at 12 because e13 is not a slot but the place of the preview, which has its own box
    // below.
    for (int k = 1; k <= 12; ++k)
        boxes.emplace_back("e" + std::to_string(k), centred(at("e" + std::to_string(k)), 115.2f, 115.2f));
    // The preview: a skeleton of about 120 x 230 whose feet are 35 points below the spot (it is placed
    // 20 points higher, its origin 55 points above the feet), moved up to 20 points by hero.
    const Vec2 spot = at("e13");
    // The feet are 35 below the spot and the head 230 - 35 = 195 above it. With 20 points of room
    // each way the box runs from 55 below to 215 above, which is 270 high.
    boxes.emplace_back("e13 preview", Rect(spot.x - 60, spot.y - 55, 120, 270));
    for (int k = 1; k <= 3; ++k)
        boxes.emplace_back("a" + std::to_string(k), centred(at("a" + std::to_string(k)), 89.6f, 89.6f));
    // These two have no fixed size: their boxes come from the pictures themselves, drawn at 0.8 of
    // their size.
    const Size play = pictureSize("play.png"), back = pictureSize("back.png");
    boxes.emplace_back("play", centred(at("play"), play.width * 0.8f, play.height * 0.8f));
    boxes.emplace_back("back", centred(at("back"), back.width * 0.8f, back.height * 0.8f));
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Rect& b = boxes[i].second;
        // A box may touch the edge of the screen but not cross it.
        EXPECT_TRUE(b.getMinX() >= 0 && b.getMaxX() <= 800 && b.getMinY() >= 0 && b.getMaxY() <= 480)
            << boxes[i].first << " " << str(b) << " leaves the screen";
        // Starting after i compares each pair once: the 18 boxes make 153 pairs.
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(overlaps(b, boxes[j].second)) << boxes[i].first << " " << str(b) << " overlaps "
                                                       << boxes[j].first << " " << str(boxes[j].second);
    }
}

}  // namespace
