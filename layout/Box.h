#pragma once
// The program's one rectangle type, in pixels, for the rules that place
// windows without a window at hand (the main window's layout, a label fitted
// to its text). Right and bottom lie just outside it, as in the system's RECT.

namespace velkin::layout {

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Box&) const = default;
};

}  // namespace velkin::layout
