#include "editor/MessageBoxPrompt.h"

#include "winui/MessageBox.h"

bool CMessageBoxPrompt::AskYesNo(const std::string& text, const std::string& caption) {
    return winui::ShowMessageBox(nullptr, text, caption, MB_YESNO) == IDYES;
}

bool CMessageBoxPrompt::AskOkCancel(const std::string& text, const std::string& caption) {
    return winui::ShowMessageBox(nullptr, text, caption, MB_OKCANCEL) == IDOK;
}
