#pragma once
// The main window's words in the language chosen: its captions, labels,
// buttons and menu, set from the tables of texts by control and command ID
// (the resource keeps the English ones). Run at start and again when the
// language changes.
#include <windows.h>

#include <string>

namespace velkin {

// The labels and buttons, the menu bar's items and the system menu's About.
// placeholders: also the texts the key fields show before a key is (the
// template's), which a shown key replaces.
void WordMainWindow(HWND window, bool placeholders);

// The access key a menu item's text gives ('&' before it), upper-cased
// when it is a Latin letter; 0 when it has none.
[[nodiscard]] char AccessKey(const std::string& text);

}  // namespace velkin
