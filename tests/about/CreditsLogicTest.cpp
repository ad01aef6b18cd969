// The credits' arithmetic: star depth and grey, projection, the receding
// rows and the scroll position of the text.
#include "about/CreditsLogic.h"

#include <gtest/gtest.h>

#include <vector>

namespace velkin::about {
namespace {

TEST(StepDepth, WrapsAtTheFarAndNearEnds) {
    struct Case {
        int z, step, expected;
    };
    const Case cases[] = {
        {-250, 30, 255},                                   // passed the viewer: back far away
        {-225, 30, -255},                                  // exactly -255 stays
        {-255, 0, -255},  {0, 30, -30},  {-256, 25, 255},  // a star placed at -256
        {250, -30, -255},  // a negative step runs the field backwards
        {255, -1, -255},  {256, 1, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepDepth(c.z, c.step), c.expected) << c.z << " by " << c.step;
    }
}

TEST(GreyLevel, WrapsInsteadOfSaturating) {
    const std::pair<int, int> table[] = {
        {255, 0}, {128, 127}, {0, 255}, {-1, 0}, {-2, 1}, {-128, 127}, {-255, 254},
    };
    for (const auto& [z, grey] : table) {
        EXPECT_EQ(GreyLevel(z), grey) << z;
    }
}

TEST(StarScreenPos, ScalesByDepthAroundTheCentre) {
    // W 200, H 100: centre (100, 50).
    EXPECT_EQ(StarScreenPos({256, -128, 0}, 200, 100), (Point{200, 0}));
    // Depth -255: d = 1, scale 100.
    EXPECT_EQ(StarScreenPos({1, -1, -255}, 200, 100), (Point{200, -50}));
    // Depth 255: d = 511; -511 * 100 / 511 = -100; truncation toward zero.
    EXPECT_EQ(StarScreenPos({-511, 5, 255}, 200, 100), (Point{0, 50}));
    EXPECT_EQ(StarScreenPos({-6, 6, 44}, 201, 101), (Point{100 - 2, 50 + 2}));
}

TEST(MakeStarField, DrawsXYZInOrderFromTheGenerator) {
    int n = 0;
    const StarField stars = MakeStarField([&n] { return n++; });
    EXPECT_EQ(stars[0].x, -512);
    EXPECT_EQ(stars[0].y, -511);
    EXPECT_EQ(stars[0].z, -254);
    EXPECT_EQ(stars[99].x, 297 % 1025 - 512);
    EXPECT_EQ(stars[99].z, 299 % 513 - 256);
    EXPECT_EQ(n, 300);

    int big = 0;
    const StarField wrapped = MakeStarField([&big] { return big++ == 0 ? 1024 : 512; });
    EXPECT_EQ(wrapped[0].x, 512);
    EXPECT_EQ(wrapped[0].y, 0);
    EXPECT_EQ(wrapped[0].z, 256);
}

TEST(PerspectiveRow, TopRowEmptyBottomRowFull) {
    EXPECT_EQ(PerspectiveRow(0, 512, 244), (RowSpan{256, 0}));
    EXPECT_EQ(PerspectiveRow(122, 512, 244), (RowSpan{128, 256}));
    EXPECT_EQ(PerspectiveRow(243, 512, 244), (RowSpan{1, 509}));  // 509.9 both ways
    // The offset is taken from W - s before truncation: 10 - 2.5 = 7.5 -> 7 -> 3.
    EXPECT_EQ(PerspectiveRow(1, 10, 4), (RowSpan{3, 2}));
    for (int r = 0; r < 150; ++r) {
        const RowSpan s = PerspectiveRow(r, 341, 150);
        EXPECT_GE(s.x, 0);
        EXPECT_LE(s.x + s.width, 341) << r;
    }
}

TEST(PlaceCreditLines, DrawnOnlyBelowTheTopRow) {
    const std::vector<TextSize> one = {{100, 24}};
    CreditsStep at1 = PlaceCreditLines(1, 1, 300, 150, one);
    EXPECT_TRUE(at1.lines[0].drawn);
    EXPECT_EQ(at1.lines[0].x, 100);
    EXPECT_EQ(at1.lines[0].y, 1);
    EXPECT_EQ(at1.nextScrollPos, 0);

    // At y = 0 the last line is gone: this frame has no text, the next starts
    // at the bottom less one step.
    CreditsStep at0 = PlaceCreditLines(0, 1, 300, 150, one);
    EXPECT_FALSE(at0.lines[0].drawn);
    EXPECT_EQ(at0.nextScrollPos, 149);
}

TEST(PlaceCreditLines, CentresEachLineWithTruncatedHalves) {
    const std::vector<TextSize> sizes = {{101, 24}, {0, 24}, {7, 24}};
    CreditsStep s = PlaceCreditLines(10, 2, 301, 150, sizes);
    EXPECT_EQ(s.lines[0].x, 150 - 50);
    EXPECT_EQ(s.lines[1].x, 150);
    EXPECT_EQ(s.lines[2].x, 150 - 3);
    EXPECT_EQ(s.lines[1].y, 34);
    EXPECT_EQ(s.lines[2].y, 58);
}

TEST(PlaceCreditLines, TextRestartsOnlyAfterTheLastLineLeaves) {
    const std::vector<TextSize> five(5, TextSize{50, 20});
    const int h = 150;
    int pos = h;
    int steps = 0;
    // Run until the restart; every frame before it shows the last line.
    for (;;) {
        CreditsStep s = PlaceCreditLines(pos, 1, 200, h, five);
        ++steps;
        if (!s.lines[4].drawn) {
            for (const LinePlacement& l : s.lines) {
                EXPECT_FALSE(l.drawn);
            }
            EXPECT_EQ(s.nextScrollPos, h - 1);
            break;
        }
        EXPECT_EQ(s.lines[0].drawn, pos > 0);
        pos = s.nextScrollPos;
        ASSERT_LT(steps, 1000);
    }
    // Last line's top (pos + 80) reaches 0 after 150 + 80 steps of 1 pixel.
    EXPECT_EQ(steps, h + 80 + 1);
}

TEST(PlaceCreditLines, WithoutLinesNothingResetsThePosition) {
    CreditsStep s = PlaceCreditLines(-500, 2, 200, 150, {});
    EXPECT_TRUE(s.lines.empty());
    EXPECT_EQ(s.nextScrollPos, -502);
}

}  // namespace
}  // namespace velkin::about
