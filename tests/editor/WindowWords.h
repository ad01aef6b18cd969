#pragma once
// What a window shows, read as UTF-8 through the wide calls: the words of
// any language, whatever the ANSI code page.
#include <windows.h>

#include <string>
#include <vector>

namespace guitest {

// A menu bar's item by command, and the popup that holds a command.
std::string MenuWords(HWND window, UINT command);
std::string PopupWords(HWND window, UINT command);
// A control's text.
std::string ItemWords(HWND dialog, int id);
// A combo box's entries, in order, and the one selected ("" for none).
std::vector<std::string> ComboEntries(HWND combo);
std::string ComboSelected(HWND combo);
// Selects the entry of that text as a user's pick does; false when there is none.
bool PickEntry(HWND combo, const std::string& entry);

}  // namespace guitest
