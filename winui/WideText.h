#pragma once
// The program's own texts (messages, the title, the status line, menu items
// naming files) are UTF-8 until they reach a window, and then UTF-16 through
// the W calls, so that they show any character. The profile's text (names,
// values, comments) is not this: it stays its bytes, shown through the A
// calls in the ANSI code page.
#include <windows.h>

#include <string>

#include "profile/Utf.h"

namespace velkin::winui {

// The one converter, under the names the windows call it by.
using velkin::Utf8;
using velkin::Wide;

// The window's text, UTF-8 both ways.
std::string WindowTextUtf8(HWND window);
void SetWindowTextUtf8(HWND window, const std::string& text);

}  // namespace velkin::winui
