#pragma once
// The least of a dialog framework the editor needs, over the Win32 API:
// a modal dialog run from a dialog resource, controls found by ID (a missing
// ID fails loudly), and per dialog one table from (control ID, notification)
// or menu command to handler. An std::invalid_argument raised inside a handler
// (the model's invalid-argument error is one) is caught here, once, and shown
// as the user's error box. The dialog windows are Unicode windows, so that
// their titles show any character (winui/WideText.h).
#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

namespace velkin::winui {

class Dialog;

// One row of a dialog's command table. code is the notification (BN_CLICKED,
// LBN_SELCHANGE, EN_KILLFOCUS, ...); kAnyCode matches menu and accelerator
// commands whatever their code.
struct CommandEntry {
    int id;
    int code;
    void (*handler)(Dialog& self);
};
inline constexpr int kAnyCode = -1;

// Builds a table row from a member function of the derived dialog D.
template <class D, void (D::*Method)()>
void Call(Dialog& self) {
    (static_cast<D&>(self).*Method)();
}

class Dialog {
public:
    Dialog(int templateId, HWND parent);
    virtual ~Dialog();

    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs the dialog modally from its resource; returns the EndDialog result,
    // or -1 when a quit message ended the run (the quit is posted again so that
    // an outer loop sees it too). The window is destroyed before it returns.
    INT_PTR DoModal();

    // Creates the dialog modeless and shows it (hosts and tests); Destroy ends it.
    HWND Create();
    void Destroy();

    // The module that holds the resources: the running program.
    static HINSTANCE Instance();

    HWND Handle() const { return m_hwnd; }
    // The control with that ID; throws std::logic_error when the template lacks it.
    HWND Item(int id) const;
    std::string ItemText(int id) const;
    void SetItemText(int id, const char* text);
    // Ends the modal run with result; a modeless dialog only records it.
    void EndDialog(INT_PTR result);
    // True once the run has ended (EndDialog, a quit message, Destroy): the
    // window may still be on its way out.
    bool Ended() const { return m_ended; }
    INT_PTR Result() const { return m_result; }

protected:
    // Accelerator table translated while the modal run lasts (0: none).
    void UseAccelerators(int tableId);

    // Called at WM_INITDIALOG; controls exist. Return true to let the system
    // focus the first tab stop.
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // Called just before the window is destroyed.
    virtual void OnDestroy() {}
    // The dialog's command table; searched in order, first match wins.
    virtual std::span<const CommandEntry> Commands() const { return {}; }
    // Any other message. Set handled to stop default processing; the result is
    // the dialog procedure's result.
    virtual INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept;
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    bool HandleCommand(int id, int code);

    int m_templateId;
    HWND m_parent;
    HWND m_hwnd = nullptr;
    HACCEL m_accelerators = nullptr;
    bool m_ended = false;
    INT_PTR m_result = -1;
};

// The application's name: the program file's base name without extension.
std::string AppName();

}  // namespace velkin::winui
