#pragma once
// The tick boxes of a list view with LVS_EX_CHECKBOXES: state image 1 is the
// empty box, 2 the ticked one.
#include <windows.h>

namespace winui {

bool IsTicked(HWND list, int index);
void SetTicked(HWND list, int index, bool ticked);

}  // namespace winui
