#pragma once
// The arithmetic of the scrolling credits: star depths and grey levels, the
// projection onto the control, the rows of the receding text plane and where
// the text lines go on each step. No Windows headers, so each rule can be
// checked without a display.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace velkin::about {

struct Star {
    std::int32_t x = 0;  // -512 to 512
    std::int32_t y = 0;  // -512 to 512
    std::int32_t z = 0;  // depth: -256 to 256 when placed, -255 to 255 after a step
};

inline constexpr int kStarCount = 100;
using StarField = std::array<Star, kStarCount>;

// A star field drawn from next(), three values per star in the order x, y, z.
StarField MakeStarField(const std::function<int()>& next);

// The depth after moving a star by step toward the viewer; a star that
// leaves -255..255 on one side comes back on the other.
std::int32_t StepDepth(std::int32_t z, std::int32_t step);

// The grey of a star at depth z (-255..255): the low 8 bits of 255 - z, so it
// is white at 0, black at 255 and at -1, and 254 at -255.
int GreyLevel(std::int32_t z);

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Top-left corner of a star's 3x3 dot on a width x height control.
Point StarScreenPos(const Star& star, int width, int height);

// Row r of the text plane is squeezed to span (x, width) of the frame: width 0
// at the top row, the whole frame width at the bottom row.
struct RowSpan {
    int x = 0;
    int width = 0;
    friend bool operator==(const RowSpan&, const RowSpan&) = default;
};
RowSpan PerspectiveRow(int row, int width, int height);

struct TextSize {
    int cx = 0;
    int cy = 0;
};

struct LinePlacement {
    bool drawn = false;
    int x = 0;  // top-left corner when drawn
    int y = 0;
};

struct CreditsStep {
    std::vector<LinePlacement> lines;
    std::int32_t nextScrollPos = 0;  // where the first line goes on the next step
};

// Places the lines for one step with the first line's top edge at scrollPos.
// A line is drawn only while its top edge is below the control's top row;
// once the last line is no longer drawn the text restarts at the bottom.
CreditsStep PlaceCreditLines(std::int32_t scrollPos, std::int32_t scrollStep, int width, int height,
                             std::span<const TextSize> sizes);

}  // namespace velkin::about
