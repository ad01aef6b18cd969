#include "WindowWords.h"

#include "winui/WideText.h"

namespace guitest {

using velkin::winui::Utf8;
using velkin::winui::Wide;

std::string MenuWords(HWND window, UINT command) {
    wchar_t text[256] = {};
    GetMenuStringW(GetMenu(window), command, text, 256, MF_BYCOMMAND);
    return Utf8(text);
}

std::string PopupWords(HWND window, UINT command) {
    HMENU bar = GetMenu(window);
    for (int at = 0; bar && at < GetMenuItemCount(bar); ++at) {
        HMENU popup = GetSubMenu(bar, at);
        if (!popup || GetMenuState(popup, command, MF_BYCOMMAND) == UINT(-1))
            continue;
        wchar_t text[256] = {};
        GetMenuStringW(bar, static_cast<UINT>(at), text, 256, MF_BYPOSITION);
        return Utf8(text);
    }
    return "<no popup>";
}

std::string ItemWords(HWND dialog, int id) {
    return velkin::winui::WindowTextUtf8(GetDlgItem(dialog, id));
}

std::vector<std::string> ComboEntries(HWND combo) {
    std::vector<std::string> entries;
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring text(static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)), L'\0');
        std::vector<wchar_t> buffer(text.size() + 1, L'\0');
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buffer.data()));
        entries.push_back(Utf8(buffer.data()));
    }
    return entries;
}

std::string ComboSelected(HWND combo) {
    const LRESULT at = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    const std::vector<std::string> entries = ComboEntries(combo);
    return at >= 0 && static_cast<std::size_t>(at) < entries.size()
               ? entries[static_cast<std::size_t>(at)]
               : std::string();
}

bool PickEntry(HWND combo, const std::string& entry) {
    const std::vector<std::string> entries = ComboEntries(combo);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] != entry)
            continue;
        SendMessageW(combo, CB_SETCURSEL, i, 0);
        // What the list tells its dialog when the user picks an entry.
        SendMessageW(GetParent(combo), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        return true;
    }
    return false;
}

}  // namespace guitest
