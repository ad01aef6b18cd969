#pragma once
// The options dialog: the editor's two options as check boxes, read from the
// settings file when it opens and written back, both, on OK.
#include <string>

#include "winui/Dialog.h"

class COptionsDlg : public winui::Dialog {
public:
    COptionsDlg(HWND parent, const std::string& settingsPath);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::string m_settingsPath;
    HWND m_openLastCheck = nullptr;
    HWND m_confirmCheck = nullptr;
};
