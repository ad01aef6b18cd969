#include "editor/WindowAnswers.h"

#include "winui/Dialog.h"
#include "winui/MessageBox.h"

namespace velkin {

int WindowAnswers::Box(const std::string& text, UINT style) const {
    return winui::ShowMessageBox(m_window(), text, winui::AppName(), style);
}

SessionHost::Answer WindowAnswers::AskYesNoCancel(const std::string& text) {
    switch (Box(text, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
        case IDYES:
            return Answer::Yes;
        case IDNO:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

bool WindowAnswers::AskYesNo(const std::string& text) {
    return Box(text, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

bool WindowAnswers::AskYesNoDefaultNo(const std::string& text) {
    return Box(text, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

bool WindowAnswers::AskYesNoQuestion(const std::string& text) {
    return Box(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool WindowAnswers::ModalOpen() const {
    // A modal window of ours disables the main one while it is open.
    HWND window = m_window();
    return window && !IsWindowEnabled(window);
}

void WindowAnswers::Warn(const std::string& text) { Box(text, MB_ICONEXCLAMATION | MB_OK); }

void WindowAnswers::Tell(const SettingsSaved& saved) {
    if (!saved.Ok())
        Warn(saved.problem);
}

// The confirmations keep the look they always had: no owner, no icon. Task
// modal all the same: while a save waits for the answer, the window takes
// no clicks (an open or a drop meanwhile would take the save's file away).
bool WindowAnswers::ConfirmYesNo(const std::string& text, const std::string& caption) {
    return winui::ShowMessageBox(nullptr, text, caption, MB_YESNO | MB_TASKMODAL) == IDYES;
}

bool WindowAnswers::ConfirmOkCancel(const std::string& text, const std::string& caption) {
    return winui::ShowMessageBox(nullptr, text, caption, MB_OKCANCEL | MB_TASKMODAL) == IDOK;
}

}  // namespace velkin
