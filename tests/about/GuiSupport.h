#pragma once
// A host dialog made from the real template 100, for the About box's tests
// under Wine; message pumping comes from the shared test support (Pump.h).
#include <windows.h>

#include "ControlRect.h"
#include "Pump.h"

namespace abouttest {

// Dialog 100 created modeless with a procedure that does nothing, so a test
// attaches the controls itself.
class HostDialog {
public:
    HostDialog() {
        m_hwnd =
            CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(100), nullptr, &Proc, 0);
        if (m_hwnd != nullptr) {
            ShowWindow(m_hwnd, SW_SHOW);
            UpdateWindow(m_hwnd);
        }
    }
    ~HostDialog() {
        if (m_hwnd != nullptr) {
            DestroyWindow(m_hwnd);
        }
    }
    HostDialog(const HostDialog&) = delete;
    HostDialog& operator=(const HostDialog&) = delete;

    HWND Handle() const { return m_hwnd; }
    HWND Item(int id) const { return GetDlgItem(m_hwnd, id); }
    // A control's window rectangle in the dialog's client coordinates.
    RECT ItemRect(int id) const { return testsupport::ControlRect(m_hwnd, Item(id)); }

private:
    static INT_PTR CALLBACK Proc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
    HWND m_hwnd = nullptr;
};

}  // namespace abouttest
