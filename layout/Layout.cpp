/*
 * Pure integer arithmetic on boxes, with no state and no window calls; Place shifts all four edges
 * through Moved.
 */
#include "layout/Layout.h"

#include <algorithm>

namespace velkin::layout {

namespace {

int Moved(int edge, std::uint8_t share, int grown) {
    // Multiplied before dividing, so small growth is not lost: 5 pixels at share 50 give 250 / 100
    // = 2, cut toward zero.
    return edge + grown * share / 100;
}

}  // namespace

Box Place(const Box& designed, const Anchors& anchors, int grownX, int grownY) {
    return {Moved(designed.left, anchors.left, grownX), Moved(designed.top, anchors.top, grownY),
            Moved(designed.right, anchors.right, grownX),
            Moved(designed.bottom, anchors.bottom, grownY)};
}

Box OntoWorkArea(const Box& window, const Box& workArea) {
    const int width = std::min(window.Width(), workArea.Width());
    const int height = std::min(window.Height(), workArea.Height());
    // The width is capped first, so the upper limit never falls below the lower one, which
    // std::clamp requires.
    const int left = std::clamp(window.left, workArea.left, workArea.right - width);
    const int top = std::clamp(window.top, workArea.top, workArea.bottom - height);
    return {left, top, left + width, top + height};
}

Box AtLeast(const Box& window, int minWidth, int minHeight) {
    return {window.left, window.top, window.left + std::max(window.Width(), minWidth),
            window.top + std::max(window.Height(), minHeight)};
}

int ValueColumn(int nameStart, int widestName, int gap, int rowWidth, int valueRoom) {
    // With names from 4, widest 100, gap 10, row 150 and room 60, min(114, 90) gives 90.
    return std::max(nameStart, std::min(nameStart + widestName + gap, rowWidth - valueRoom));
}

}  // namespace velkin::layout
