#pragma once
// Helpers for the About box's tests under Wine: message pumping to a
// deadline and a host dialog made from the real template 100.
#include <windows.h>

#include <functional>

namespace abouttest {

inline void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Pumps messages until done() holds or ms have passed; returns done().
inline bool PumpUntil(const std::function<bool()>& done, DWORD ms) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms) {
            return done();
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        Pump();
    }
    return true;
}

inline void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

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
    RECT ItemRect(int id) const {
        RECT r{};
        GetWindowRect(Item(id), &r);
        MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

private:
    static INT_PTR CALLBACK Proc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
    HWND m_hwnd = nullptr;
};

}  // namespace abouttest
