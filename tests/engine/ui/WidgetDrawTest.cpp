// What loading bars, digit labels, images and panels ask the renderer to draw.
#include <cmath>

#include "UiTestSupport.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"

using namespace eng;
using uitest::RecordingRenderer;

namespace {

// Draws widgets through a scene and inspects the calls that reach a recording renderer, which
// keeps textures in quads and solid fills in rects. A test sets up a widget, adds it to the scene,
// calls drawAll and then reads those lists. Each frame starts by emptying them, so a test can
// change its widget and draw again. Quad positions are checked in world space, by sending a local
// corner through the recorded transform.
class WidgetDrawTest : public uitest::UiTest {
protected:
    void drawAll() {
        // Clears the previous frame's records. Without it the label test's second drawing would
        // show 4 quads where 2 are expected.
        renderer.beginFrame(Color4B(0, 0, 0, 255));
        // Starts from the identity transform, so that recorded positions can be compared directly
        // with those the tests set.
        scene->visit(renderer, AffineTransform::identity(), DrawState{});
    }
    RecordingRenderer renderer;
};

// For rows with a drawnWidth of 0 the last two values are never read, as the test returns before
// it gets to them.
struct BarCase {
    float percent;
    BarDirection direction;
    float drawnWidth;  // of the 200-pixel picture, also the quad width (no size given)
    float srcX;
    float quadX;  // world x of the quad's left edge; the bar sits with its left edge at x = 100
};

class LoadingBarClampTest : public WidgetDrawTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(LoadingBarClampTest, DrawsTheClampedShareOfItsPicture) {
    const BarCase c = GetParam();
    LoadingBar* bar = LoadingBar::create("pictures/bar.png");
    // Puts the left edge at x = 100, as the table assumes. With a centred anchor the 200-wide bar
    // would start at 0.
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setPosition(100, 50);
    bar->setDirection(c.direction);
    bar->setPercent(c.percent);
    scene->addChild(bar);
    // NaN is not equal to itself, so the comparison would fail even if the bar kept it. For the
    // rest, 150 must read back as 150: limiting to 0..100 affects the drawing, not the stored
    // value.
    if (!std::isnan(c.percent)) {
        EXPECT_FLOAT_EQ(bar->getPercent(), c.percent) << "the bar keeps the value it was given";
    }
    drawAll();
    if (c.drawnWidth == 0) {
        EXPECT_TRUE(renderer.quads.empty()) << "percent " << c.percent << " draws nothing";
        return;
    }
    ASSERT_EQ(renderer.quads.size(), 1u);
    // Refers into the recorded list, so it is valid only until the next drawAll clears it.
    const auto& q = renderer.quads[0];
    EXPECT_FLOAT_EQ(q.src.size.width, c.drawnWidth) << "source width at percent " << c.percent;
    EXPECT_FLOAT_EQ(q.src.origin.x, c.srcX) << "source x at percent " << c.percent;
    EXPECT_FLOAT_EQ(q.src.size.height, 16);
    EXPECT_FLOAT_EQ(q.size.width, c.drawnWidth) << "the picture is cut, not squeezed";
    EXPECT_FLOAT_EQ(q.toWorld.apply(Vec2(0, 0)).x, c.quadX);
}

// Worked row: 25 percent of 200 is 50 pixels. From right to left these are the last 50 of the
// picture, so the source starts at 200 - 50 = 150 and the quad at 100 + 150 = 250. From left to
// right both starting points stay put and only the width changes.
const BarCase kBars[] = {
    {150, BarDirection::LeftToRight, 200, 0, 100},  // above 100: full
    {100, BarDirection::LeftToRight, 200, 0, 100}, {50, BarDirection::LeftToRight, 100, 0, 100},
    {0.5f, BarDirection::LeftToRight, 1, 0, 100},  {0, BarDirection::LeftToRight, 0, 0, 0},  // empty
    {-20, BarDirection::LeftToRight, 0, 0, 0},                                               // below 0: empty
    {NAN, BarDirection::LeftToRight, 0, 0, 0},      // nonsense: empty, no garbage rectangle
    {25, BarDirection::RightToLeft, 50, 150, 250},  // the right quarter, at the right end
    {120, BarDirection::RightToLeft, 200, 0, 100},
};

INSTANTIATE_TEST_SUITE_P(Percents, LoadingBarClampTest, ::testing::ValuesIn(kBars));

TEST_F(WidgetDrawTest, DigitLabelDrawsOneCellPerCharacter) {
    // digits.png: ten 8 x 12 cells "0".."9" in one row.
    DigitLabel* label = DigitLabel::create("pictures/digits.png", 8, 12, '0');
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(10, 20);
    scene->addChild(label);

    label->setText("12");
    EXPECT_EQ(label->getContentSize(), Size(16, 12));
    drawAll();
    ASSERT_EQ(renderer.quads.size(), 2u);
    EXPECT_FLOAT_EQ(renderer.quads[0].src.origin.x, 8) << "'1' is the second cell";
    EXPECT_FLOAT_EQ(renderer.quads[1].src.origin.x, 16) << "'2' is the third cell";
    // The label starts at x = 10 and each cell is 8 wide, so the second glyph is at 18.
    EXPECT_FLOAT_EQ(renderer.quads[1].toWorld.apply(Vec2(0, 0)).x, 18)
        << "the second glyph follows the first";
    EXPECT_EQ(renderer.quads[0].size, Size(8, 12));

    label->setText("9:0");  // ':' comes right after '9' and has no cell in a ten-cell map
    EXPECT_EQ(label->getContentSize(), Size(24, 12)) << "an unknown character still takes its place";
    drawAll();
    ASSERT_EQ(renderer.quads.size(), 2u) << "the unknown character is left blank";
    // '9' is cell 9, and 9 x 8 = 72. The blank ':' records no quad, so quads[1] is the third
    // character, '0', at 10 + 2 x 8 = 26.
    EXPECT_FLOAT_EQ(renderer.quads[0].src.origin.x, 72);
    EXPECT_FLOAT_EQ(renderer.quads[1].toWorld.apply(Vec2(0, 0)).x, 26);

    label->setText("");
    // Empty text has no width but keeps the height of one row of cells.
    EXPECT_EQ(label->getContentSize(), Size(0, 12));
    drawAll();
    EXPECT_TRUE(renderer.quads.empty());
}

TEST_F(WidgetDrawTest, DigitLabelCellsWrapOnMultiRowMaps) {
    // bar.png is 200 x 16: read as 8 x 8 cells it has 25 columns and 2 rows.
    DigitLabel* label = DigitLabel::create("pictures/bar.png", 8, 8, 'A');
    EXPECT_EQ(label->cellIndex('A'), 0);
    // 25 columns by 2 rows make 50 cells, numbered 0 to 49 along the rows, so an offset of 50 is
    // the first one outside.
    EXPECT_EQ(label->cellIndex('A' + 49), 49) << "the last cell of the second row";
    EXPECT_EQ(label->cellIndex('A' + 50), -1);
    EXPECT_EQ(label->cellIndex('@'), -1) << "characters before the first have no cell";
    scene->addChild(label);
    label->setText(std::string(1, char('A' + 26)));
    drawAll();
    ASSERT_EQ(renderer.quads.size(), 1u);
    // 26 divided by 25 gives row 1 and column 1, which at 8 pixels per cell is the point (8, 8).
    EXPECT_EQ(renderer.quads[0].src, Rect(8, 8, 8, 8)) << "cell 26 is the second of the second row";
}

TEST_F(WidgetDrawTest, FlippedImageStaysInItsBox) {
    ImageView* image = ImageView::create("pictures/portrait.png");  // 64 x 64, centred anchor
    image->setPosition(100, 100);
    image->setFlippedX(true);
    scene->addChild(image);
    drawAll();
    ASSERT_EQ(renderer.quads.size(), 1u);
    const auto& q = renderer.quads[0];
    const Vec2 left = q.toWorld.apply(Vec2(0, 0)), right = q.toWorld.apply(Vec2(64, 0));
    // A 64-wide image centred on 100 covers 68 to 132. Mirroring swaps the ends, so local x 0
    // lands on 132 and local 64 on 68, while the box itself stays where it was.
    EXPECT_FLOAT_EQ(left.x, 132) << "the picture's left edge is drawn on the right";
    EXPECT_FLOAT_EQ(right.x, 68);
    EXPECT_TRUE(image->hitTest(Vec2(70, 70))) << "mirroring does not move the touch box";
}

TEST_F(WidgetDrawTest, PanelFillCascadesOpacity) {
    Panel* panel = Panel::create();
    panel->setContentSize(Size(800, 480));
    panel->setBackgroundColor(Color3B(0, 0, 0), 150);
    panel->setOpacity(128);
    scene->addChild(panel);
    drawAll();
    ASSERT_EQ(renderer.rects.size(), 1u);
    EXPECT_EQ(renderer.rects[0].first, Rect(0, 0, 800, 480));
    // 150 x 128 / 255 is about 75.3, stored as 75. The widget's opacity scales the fill's own and
    // does not replace it.
    EXPECT_EQ(renderer.rects[0].second.a, 75) << "150 of 255, at half opacity";
}

}  // namespace
