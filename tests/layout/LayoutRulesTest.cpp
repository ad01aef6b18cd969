// The main window's layout arithmetic: edges that follow shares of the
// growth, a remembered window brought back onto a screen, the least size,
// and the Keys list's value column.
#include <gtest/gtest.h>

#include "layout/Layout.h"

using velkin::layout::Anchors;
using velkin::layout::Box;

TEST(LayoutRules, EdgesFollowTheirShareOfTheGrowthAndNeighboursKeepTheirGap) {
    const Box list{16, 53, 107, 251};
    struct Case {
        const char* name;
        Anchors anchors;
        int grownX, grownY;
        Box placed;
    };
    const Case cases[] = {
        {"fixed", {0, 0, 0, 0}, 300, 200, list},
        {"grows both ways", {0, 0, 100, 100}, 300, 200, {16, 53, 407, 451}},
        {"moves with the bottom", {0, 100, 0, 100}, 300, 200, {16, 253, 107, 451}},
        {"a share of the width, rounded down", {0, 0, 10, 100}, 305, 0, {16, 53, 137, 251}},
        {"not grown", {30, 0, 60, 100}, 0, 0, list},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(velkin::layout::Place(list, c.anchors, c.grownX, c.grownY), c.placed);
    }
    // The right edge of one and the left edge of its neighbour share a
    // percentage: the gap between them stays at every growth.
    const Box keys{112, 53, 266, 251};
    for (int grown = 0; grown < 1500; grown += 7) {
        const Box left = velkin::layout::Place(list, {0, 0, 15, 100}, grown, grown);
        const Box right = velkin::layout::Place(keys, {15, 0, 60, 100}, grown, grown);
        ASSERT_EQ(right.left - left.right, keys.left - list.right) << grown;
    }
}

// Guards a window remembered on a screen that is no longer there (a second
// monitor unplugged): it comes back whole onto the nearest one.
TEST(LayoutRules, AWindowOffItsScreenComesOntoTheWorkAreaWhole) {
    const Box screen{0, 0, 1920, 1040};  // the task bar below
    struct Case {
        const char* name;
        Box window;
        Box placed;
    };
    const Case cases[] = {
        {"inside", {100, 100, 900, 700}, {100, 100, 900, 700}},
        {"right of it", {2500, 200, 3300, 800}, {1120, 200, 1920, 800}},
        {"left of and above it", {-1900, -500, -1100, 100}, {0, 0, 800, 600}},
        {"under the task bar", {100, 900, 900, 1500}, {100, 440, 900, 1040}},
        {"larger than the screen", {-10, -10, 2600, 1300}, {0, 0, 1920, 1040}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(velkin::layout::OntoWorkArea(c.window, screen), c.placed);
    }
    // A work area that does not start at 0, as a monitor left of the first.
    EXPECT_EQ(velkin::layout::OntoWorkArea({0, 0, 800, 600}, {-1280, 0, 0, 1024}),
              (Box{-800, 0, 0, 600}));
}

TEST(LayoutRules, ASizeIsNeverLessThanTheLeast) {
    EXPECT_EQ(velkin::layout::AtLeast({10, 20, 110, 70}, 300, 200), (Box{10, 20, 310, 220}));
    EXPECT_EQ(velkin::layout::AtLeast({10, 20, 910, 720}, 300, 200), (Box{10, 20, 910, 720}));
    EXPECT_EQ(velkin::layout::AtLeast({10, 20, 910, 70}, 300, 200), (Box{10, 20, 910, 220}));
}

TEST(LayoutRules, TheValueColumnFollowsTheWidestNameButLeavesTheValuesRoom) {
    struct Case {
        const char* name;
        int widest, rowWidth;
        int column;
    };
    // Names start at 10, a gap of 12, values keep at least 60 pixels.
    const Case cases[] = {
        {"room for all", 150, 600, 172}, {"just room", 150, 232, 172},
        {"names cut", 150, 200, 140},    {"a row narrower than the values' room", 150, 40, 10},
        {"no names", 0, 600, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(velkin::layout::ValueColumn(10, c.widest, 12, c.rowWidth, 60), c.column);
    }
}
