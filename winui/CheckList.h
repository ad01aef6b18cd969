#pragma once
// The tick boxes of a list view with LVS_EX_CHECKBOXES: state image 1 is the
// empty box, 2 the ticked one.
#include <windows.h>

#include <span>

namespace velkin::winui {

// Makes `list` a list of tick boxes with full-row selection and the given
// columns (UTF-8); each column but the last takes its share (in percent) of the
// list's width, the last the rest.
void SetUpCheckList(HWND list, std::span<const char* const> columns, std::span<const int> shares);

bool IsTicked(HWND list, int index);
void SetTicked(HWND list, int index, bool ticked);

}  // namespace velkin::winui
