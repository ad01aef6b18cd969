#include "editor/KeyListTip.h"

#include <commctrl.h>

#include "profile/CodePage.h"

namespace velkin {

KeyListTip::~KeyListTip() {
    Detach();
}

void KeyListTip::Attach(HWND owner, HWND list, TextOf textOf) {
    Detach();
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&classes);
    m_list = list;
    m_textOf = std::move(textOf);
    m_tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner,
                            nullptr, nullptr, nullptr);
    if (!m_tip)
        return;
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(list);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // A long path breaks into lines rather than running off the screen.
    SendMessageW(m_tip, TTM_SETMAXTIPWIDTH, 0, 600);
}

void KeyListTip::Detach() {
    if (m_tip)
        DestroyWindow(m_tip);
    m_tip = nullptr;
    m_list = nullptr;
    Forget();
}

void KeyListTip::MouseMoved(LPARAM point) {
    if (!m_list)
        return;
    const LRESULT hit = SendMessageW(m_list, LB_ITEMFROMPOINT, 0, point);
    // A high word set: the point is below the last row.
    const std::optional<int> row =
        HIWORD(hit) != 0 ? std::nullopt : std::optional<int>(static_cast<int>(LOWORD(hit)));
    if (row == m_row)
        return;
    m_row = row;
    m_text = row && m_textOf ? m_textOf(*row) : std::string();
    // Shown again for the new row, which asks its text anew.
    if (m_tip)
        SendMessageW(m_tip, TTM_POP, 0, 0);
}

void KeyListTip::Forget() {
    m_row.reset();
    m_text.clear();
    if (m_tip)
        SendMessageW(m_tip, TTM_POP, 0, 0);
}

bool KeyListTip::OnNotify(const NMHDR& header) {
    if (!m_tip || header.hwndFrom != m_tip || header.code != TTN_GETDISPINFOW)
        return false;
    auto& info = const_cast<NMTTDISPINFOW&>(reinterpret_cast<const NMTTDISPINFOW&>(header));
    // A value is profile text, in the ANSI code page the game reads it in.
    m_wide = velkin::SystemAnsiWide(m_text).value_or(std::wstring());
    info.lpszText = m_wide.data();
    return true;
}

}  // namespace velkin
