#pragma once
// The options dialog: the editor's options as check boxes, read from the
// settings file when it opens and written back, all of them, on OK.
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
};
