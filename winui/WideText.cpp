#include "winui/WideText.h"

namespace velkin::winui {

std::string WindowTextUtf8(HWND window) {
    // Room for the terminator: "abc" gets 4 units, and the resize to the 3 copied drops it.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Utf8(text);
}

void SetWindowTextUtf8(HWND window, const std::string& text) {
    SetWindowTextW(window, Wide(text).c_str());
}

}  // namespace velkin::winui
