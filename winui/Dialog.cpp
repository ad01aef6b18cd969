#include "winui/Dialog.h"

#include <stdexcept>
#include <vector>

#include "lang/Texts.h"
#include "winui/MessageBox.h"
#include "winui/WideText.h"

namespace velkin::winui {

namespace {

Dialog* FromHandle(HWND hwnd) {
    return reinterpret_cast<Dialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
}

}  // namespace

Dialog::Dialog(int templateId, HWND parent) : m_templateId(templateId), m_parent(parent) {}

Dialog::~Dialog() {
    if (m_hwnd) {
        // The derived part is gone: detach first so that no handler runs.
        SetWindowLongPtrA(m_hwnd, DWLP_USER, 0);
        DestroyWindow(m_hwnd);
    }
}

HINSTANCE Dialog::Instance() {
    return GetModuleHandleA(nullptr);
}

void Dialog::UseAccelerators(int tableId) {
    m_accelerators = tableId ? LoadAcceleratorsA(Instance(), MAKEINTRESOURCEA(tableId)) : nullptr;
}

HWND Dialog::Create() {
    m_ended = false;
    m_result = -1;
    HWND hwnd = CreateDialogParamW(Instance(), MAKEINTRESOURCEW(m_templateId), m_parent,
                                   &Dialog::DialogProc, reinterpret_cast<LPARAM>(this));
    if (hwnd)
        ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

void Dialog::Destroy() {
    m_ended = true;
    if (m_hwnd)
        DestroyWindow(m_hwnd);
}

INT_PTR Dialog::DoModal() {
    HWND owner = m_parent;
    const bool disableOwner = owner && IsWindowEnabled(owner);
    m_ended = false;
    m_result = -1;

    HWND hwnd = CreateDialogParamW(Instance(), MAKEINTRESOURCEW(m_templateId), owner,
                                   &Dialog::DialogProc, reinterpret_cast<LPARAM>(this));
    if (!hwnd)
        return -1;
    if (disableOwner)
        EnableWindow(owner, FALSE);
    if (!m_ended)
        ShowWindow(hwnd, SW_SHOW);

    // Our own loop rather than DialogBoxParam's, so that the accelerator table
    // is translated and a quit message ends the run as it does for the program.
    MSG msg;
    while (!m_ended) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            m_result = -1;
            m_ended = true;
            break;
        }
        if (got == -1) {
            m_ended = true;
            break;
        }
        if (m_accelerators && (msg.hwnd == hwnd || IsChild(hwnd, msg.hwnd)) &&
            TranslateAcceleratorA(hwnd, m_accelerators, &msg)) {
            continue;
        }
        if (!IsDialogMessageA(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    // Enable the owner before the dialog goes so that activation returns to it.
    if (disableOwner)
        EnableWindow(owner, TRUE);
    if (m_hwnd)
        DestroyWindow(m_hwnd);
    return m_result;
}

HWND Dialog::Item(int id) const {
    HWND item = m_hwnd ? GetDlgItem(m_hwnd, id) : nullptr;
    if (!item) {
        throw std::logic_error("dialog " + std::to_string(m_templateId) + " has no control " +
                               std::to_string(id));
    }
    return item;
}

std::string Dialog::ItemText(int id) const {
    HWND item = Item(id);
    const int length = GetWindowTextLengthA(item);
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    const int got = GetWindowTextA(item, buffer.data(), length + 1);
    return std::string(buffer.data(), static_cast<size_t>(got));
}

void Dialog::SetItemText(int id, const char* text) {
    SetWindowTextA(Item(id), text);
}

void Dialog::EndDialog(INT_PTR result) {
    m_result = result;
    m_ended = true;
    // Wake the modal loop in case this runs from inside a nested one.
    if (m_hwnd)
        PostMessageA(m_hwnd, WM_NULL, 0, 0);
}

INT_PTR Dialog::OnMessage(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return FALSE;
}

bool Dialog::HandleCommand(int id, int code) {
    for (const CommandEntry& entry : Commands()) {
        if (entry.id == id && (entry.code == kAnyCode || entry.code == code)) {
            entry.handler(*this);
            return true;
        }
    }
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

INT_PTR Dialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    // The one place where an invalid-argument error (the model's derives from
    // std::invalid_argument) is caught: the command is abandoned, the user
    // told, the dialog stays open.
    try {
        switch (message) {
            case WM_INITDIALOG:
                return OnInitDialog() ? TRUE : FALSE;
            case WM_COMMAND:
                return HandleCommand(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
            case WM_DESTROY:
                OnDestroy();
                return FALSE;
            default:
                break;
        }
        bool handled = false;
        const INT_PTR result = OnMessage(message, wParam, lParam, handled);
        return handled ? result : FALSE;
    } catch (const std::invalid_argument&) {
        ShowMessageBox(m_hwnd, lang::Text("msg.invalid-argument"), AppName(), MB_ICONSTOP | MB_OK);
        return TRUE;
    }
}

// noexcept: any other exception must not unwind through the system's frames;
// it ends the program at once instead.
INT_PTR CALLBACK Dialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam,
                                    LPARAM lParam) noexcept {
    Dialog* self = nullptr;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<Dialog*>(lParam);
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        self->m_hwnd = hwnd;
    } else {
        self = FromHandle(hwnd);
    }
    if (!self)
        return FALSE;

    const INT_PTR result = self->Dispatch(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, DWLP_USER, 0);
        self->m_hwnd = nullptr;
    }
    return result;
}

std::string AppName() {
    // UTF-8, as the texts it captions: the program's file may have any name.
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    std::string name = Utf8(path);
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

}  // namespace velkin::winui
