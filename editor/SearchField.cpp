#include "editor/SearchField.h"

#include <commctrl.h>

#include <algorithm>

#include "winui/WideText.h"

namespace velkin {

namespace {

bool IsEnterOrEscape(WPARAM key) {
    return key == VK_RETURN || key == VK_ESCAPE;
}

}  // namespace

SearchField::~SearchField() {
    Detach();
}

void SearchField::Attach(HWND combo) {
    Detach();
    m_combo = combo;
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(combo, &info)) {
        m_edit = info.hwndItem;
        m_list = info.hwndList;
    }
    if (m_edit)
        m_subclass.Attach(m_edit, [this](UINT message, WPARAM wParam, LPARAM lParam) {
            return OnEditMessage(message, wParam, lParam);
        });
    SendMessageA(combo, CB_SETMINVISIBLE, kVisibleRows, 0);
}

void SearchField::Detach() {
    m_subclass.Detach();
    m_combo = m_edit = m_list = nullptr;
}

std::string SearchField::Text() const {
    const int length = GetWindowTextLengthA(m_combo);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(m_combo, text.data(), length + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

void SearchField::SetText(const std::string& text) {
    // Text set by the program sends no CBN_EDITCHANGE.
    SetWindowTextA(m_combo, text.c_str());
}

bool SearchField::HasFocus() const {
    const HWND focus = GetFocus();
    return focus && (focus == m_combo || focus == m_edit);
}

void SearchField::Enable(bool enabled) {
    EnableWindow(m_combo, enabled ? TRUE : FALSE);
}

void SearchField::Focus() {
    if (m_combo && IsWindowEnabled(m_combo))
        SendMessageA(GetParent(m_combo), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_combo), TRUE);
}

std::optional<int> SearchField::Highlighted() const {
    // CB_ERR: none.
    const LRESULT index = SendMessageA(m_combo, CB_GETCURSEL, 0, 0);
    if (index < 0)
        return std::nullopt;
    return static_cast<int>(index);
}

void SearchField::ShowHits(const std::vector<std::string>& labels, const std::string& note) {
    // Deleting items one by one leaves the typed text alone; CB_RESETCONTENT
    // would empty it.
    SendMessageA(m_combo, WM_SETREDRAW, FALSE, 0);
    for (LRESULT n = SendMessageA(m_combo, CB_GETCOUNT, 0, 0); n > 0; --n)
        SendMessageA(m_combo, CB_DELETESTRING, static_cast<WPARAM>(n - 1), 0);
    int widest = 0;
    HDC dc = GetDC(m_combo);
    HGDIOBJ oldFont =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(m_combo, WM_GETFONT, 0, 0)));
    for (const std::string& label : labels) {
        SendMessageA(m_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
        SIZE size = {};
        GetTextExtentPoint32A(dc, label.c_str(), static_cast<int>(label.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    // The note is the program's words, in any language's characters.
    if (!note.empty()) {
        const std::wstring wide = winui::Wide(note);
        SendMessageW(m_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        SIZE size = {};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    const int rows = static_cast<int>(labels.size()) + (note.empty() ? 0 : 1);
    SelectObject(dc, oldFont);
    ReleaseDC(m_combo, dc);
    SendMessageA(m_combo, WM_SETREDRAW, TRUE, 0);
    // The list as wide as its longest label, never narrower than the field.
    RECT field = {};
    GetWindowRect(m_combo, &field);
    const int margin = GetSystemMetrics(SM_CXVSCROLL) + 4 * GetSystemMetrics(SM_CXEDGE);
    SendMessageA(m_combo, CB_SETDROPPEDWIDTH,
                 static_cast<WPARAM>(std::max<int>(field.right - field.left, widest + margin)), 0);
    FitListHeight(rows);
    DropDown(rows > 0 && HasFocus());
}

void SearchField::FitListHeight(int rows) {
    // The list opens as tall as its items, up to kVisibleRows (CB_SETMINVISIBLE),
    // but an open list keeps its height while typing changes the items.
    if (!m_list || !SendMessageA(m_combo, CB_GETDROPPEDSTATE, 0, 0))
        return;
    rows = std::clamp(rows, 1, kVisibleRows);
    const int row = static_cast<int>(SendMessageA(m_combo, CB_GETITEMHEIGHT, 0, 0));
    RECT list = {};
    GetWindowRect(m_list, &list);
    SetWindowPos(m_list, nullptr, 0, 0, list.right - list.left,
                 rows * row + 2 * GetSystemMetrics(SM_CYBORDER),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SearchField::DropDown(bool show) {
    const bool dropped = SendMessageA(m_combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
    if (show && !dropped) {
        // Dropping the list down puts the first item that starts with the
        // typed text into the field and highlights it: put back the text
        // and the caret, and highlight nothing.
        const std::string text = Text();
        DWORD start = 0, end = 0;
        SendMessageA(m_edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        SendMessageA(m_combo, CB_SHOWDROPDOWN, TRUE, 0);
        SetText(text);
        SendMessageA(m_edit, EM_SETSEL, start, end);
        // Typing hid the mouse pointer; the open list takes the mouse.
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    } else if (!show && dropped) {
        SendMessageA(m_combo, CB_SHOWDROPDOWN, FALSE, 0);
    }
    if (show && m_list)
        SendMessageA(m_list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void SearchField::Clear() {
    DropDown(false);
    for (LRESULT n = SendMessageA(m_combo, CB_GETCOUNT, 0, 0); n > 0; --n)
        SendMessageA(m_combo, CB_DELETESTRING, static_cast<WPARAM>(n - 1), 0);
    SetText("");
}

std::optional<LRESULT> SearchField::OnEditMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE: {
            // Enter and Escape come to the field instead of becoming the
            // dialog's OK and Cancel.
            LRESULT code = m_subclass.Default(message, wParam, lParam);
            const MSG* msg = reinterpret_cast<const MSG*>(lParam);
            if (msg && msg->message == WM_KEYDOWN && IsEnterOrEscape(msg->wParam))
                code |= DLGC_WANTMESSAGE;
            return code;
        }
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) {
                Clear();
                return 0;
            }
            if (wParam == VK_RETURN) {
                // The dialog reads the highlight before the list closes.
                HWND combo = m_combo;
                SendMessageA(GetParent(combo), WM_COMMAND,
                             MAKEWPARAM(GetDlgCtrlID(combo), kChooseCode),
                             reinterpret_cast<LPARAM>(combo));
                if (m_combo == combo)
                    DropDown(false);
                return 0;
            }
            break;
        case WM_CHAR:
            // The characters of the two keys would only beep.
            if (wParam == '\r' || wParam == 0x1B)
                return 0;
            break;
        case WM_NCDESTROY:
            m_edit = nullptr;
            break;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace velkin
