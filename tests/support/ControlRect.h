#pragma once
// Where a control stands in its dialog: its window rectangle in the dialog's
// client coordinates, as the GUI tests compare places.
#include <windows.h>

namespace testsupport {

inline RECT ControlRect(HWND dialog, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace testsupport
