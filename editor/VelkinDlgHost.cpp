// The main dialog as the session's host: the text typed and not staged, and
// the session's questions and failures as message boxes, all through
// winui::ShowMessageBox so that tests can answer them.
#include "editor/VelkinDlg.h"
#include "winui/MessageBox.h"

std::optional<velkin::TypedValue> CVelkinDlg::Typed() const {
    // The field's modified flag: set by typing, cleared when a key is shown.
    if (!m_newValueEdit || SendMessageA(m_newValueEdit, EM_GETMODIFY, 0, 0) == 0)
        return std::nullopt;
    return velkin::TypedValue{Selection(m_sectionList), Selection(m_keyList), NewValueText()};
}

velkin::SessionHost::Answer CVelkinDlg::AskYesNoCancel(const std::string& text) {
    switch (winui::ShowMessageBox(Handle(), text, winui::AppName(),
                                  MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
        case IDYES:
            return Answer::Yes;
        case IDNO:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

bool CVelkinDlg::AskYesNo(const std::string& text) {
    return winui::ShowMessageBox(Handle(), text, winui::AppName(), MB_YESNO | MB_ICONEXCLAMATION) ==
           IDYES;
}

bool CVelkinDlg::AskYesNoDefaultNo(const std::string& text) {
    return winui::ShowMessageBox(Handle(), text, winui::AppName(),
                                 MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

bool CVelkinDlg::AskYesNoQuestion(const std::string& text) {
    return winui::ShowMessageBox(Handle(), text, winui::AppName(), MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

bool CVelkinDlg::ModalOpen() const {
    // A modal window of ours disables the main one while it is open.
    return Handle() && !IsWindowEnabled(Handle());
}

void CVelkinDlg::Warn(const std::string& text) {
    winui::ShowMessageBox(Handle(), text, winui::AppName(), MB_ICONEXCLAMATION | MB_OK);
}

void CVelkinDlg::Tell(const velkin::SettingsSaved& saved) {
    if (!saved.Ok())
        Warn(saved.problem);
}

// The confirmations keep the look they always had: no owner, no icon. Task
// modal all the same: while a save waits for the answer, the window takes
// no clicks (an open or a drop meanwhile would take the save's file away).
bool CVelkinDlg::ConfirmYesNo(const std::string& text, const std::string& caption) {
    return winui::ShowMessageBox(nullptr, text, caption, MB_YESNO | MB_TASKMODAL) == IDYES;
}

bool CVelkinDlg::ConfirmOkCancel(const std::string& text, const std::string& caption) {
    return winui::ShowMessageBox(nullptr, text, caption, MB_OKCANCEL | MB_TASKMODAL) == IDOK;
}
