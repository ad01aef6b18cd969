#pragma once
// The arithmetic of the main window at any size, without windows: where each
// control goes as the window grows (each edge of the designed rectangle
// follows a share of the growth), where a remembered window goes when its
// screen is gone, and where the Keys list's value column starts. The editor
// measures; these rules decide.
#include <cstdint>

#include "layout/Box.h"

namespace velkin::layout {

// How far each edge of a control moves as the window grows: the percentage
// of the growth (0 stays put, 100 follows the far side). Two edges given the
// same share move together, so a gap between them stays as designed.
struct Anchors {
    std::uint8_t left = 0;
    std::uint8_t top = 0;
    std::uint8_t right = 0;
    std::uint8_t bottom = 0;
};

// The control's place when the window's client area is grownX wider and
// grownY taller than designed.
Box Place(const Box& designed, const Anchors& anchors, int grownX, int grownY);

// A window's rectangle moved onto a work area (a monitor's screen without
// its task bar): shifted in until it lies inside, and no larger than the
// area. Used for a remembered place whose screen is gone.
Box OntoWorkArea(const Box& window, const Box& workArea);

// The rectangle at least as large as minWidth by minHeight, growing from its
// top left corner.
Box AtLeast(const Box& window, int minWidth, int minHeight);

// Where the values of a "name ...... value" list start, from a row's left
// edge: after the widest name and a gap, but no further than leaves the
// values valueRoom pixels (names cut before values vanish), and never before
// the names start.
int ValueColumn(int nameStart, int widestName, int gap, int rowWidth, int valueRoom);

}  // namespace velkin::layout
