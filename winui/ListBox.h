#pragma once
// The text of a list box's item, in the 8-bit code page the list holds it in.
#include <windows.h>

#include <string>

namespace velkin::winui {

// "" for an index the list does not hold.
std::string ListBoxText(HWND list, int index);

}  // namespace velkin::winui
