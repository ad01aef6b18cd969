/*
 * Computes star depths, screen positions and credit line placement from the arguments alone.
 * Nothing is remembered between calls, so the caller keeps the stars and feeds nextScrollPos back
 * in.
 */
#include "about/CreditsLogic.h"

namespace velkin::about {

StarField MakeStarField(const std::function<int()>& next) {
    StarField stars;
    for (Star& s : stars) {
        s.x = next() % 1025 - 512;
        s.y = next() % 1025 - 512;
        s.z = next() % 513 - 256;
    }
    return stars;
}

// A wrapped star restarts at the far limit and the overshoot is dropped: -240 with step 30 gives
// -270, which becomes 255.
std::int32_t StepDepth(std::int32_t z, std::int32_t step) {
    z -= step;
    if (z > 255) {
        z = -255;
    } else if (z < -255) {
        z = 255;
    }
    return z;
}

int GreyLevel(std::int32_t z) {
    return static_cast<int>(static_cast<std::uint32_t>(255 - z) & 0xFFu);
}

// The depth must have gone through StepDepth first: a freshly placed -256 would make d zero and
// the division fail.
Point StarScreenPos(const Star& star, int width, int height) {
    const int d = star.z + 256;
    return {star.x * 100 / d + width / 2, star.y * 100 / d + height / 2};
}

RowSpan PerspectiveRow(int row, int width, int height) {
    const double s = width * (static_cast<double>(row) / height);
    return {static_cast<int>(width - s) / 2, static_cast<int>(s)};
}

CreditsStep PlaceCreditLines(std::int32_t scrollPos, std::int32_t scrollStep, int width, int height,
                             std::span<const TextSize> sizes) {
    CreditsStep step;
    step.lines.resize(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Lines at or above row 0 are skipped.
        const int y = scrollPos + static_cast<int>(i) * sizes[i].cy;
        if (y > 0) {
            step.lines[i] = {true, width / 2 - sizes[i].cx / 2, y};
        } else if (i + 1 == sizes.size()) {
            scrollPos = height;
        }
    }
    step.nextScrollPos = scrollPos - scrollStep;
    return step;
}

}  // namespace velkin::about
