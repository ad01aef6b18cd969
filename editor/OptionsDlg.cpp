#include "editor/OptionsDlg.h"

#include "editor/Settings.h"
#include "editor/resource.h"
#include "profile/ProfileAccess.h"

COptionsDlg::COptionsDlg(HWND parent, const std::string& settingsPath)
    : Dialog(IDD_OPTIONS, parent), m_settingsPath(settingsPath) {}

bool COptionsDlg::OnInitDialog() {
    m_openLastCheck = Item(IDC_OPEN_LAST_CHECK);
    m_confirmCheck = Item(IDC_CONFIRM_CHECK);

    const char* path = m_settingsPath.c_str();
    if (velkin::ProfileReadInt(kSettingsSection, kOpenLastKey, 0, path) != 0) {
        SendMessageA(m_openLastCheck, BM_SETCHECK, BST_CHECKED, 0);
    }
    if (velkin::ProfileReadInt(kSettingsSection, kConfirmKey, 0, path) != 0) {
        SendMessageA(m_confirmCheck, BM_SETCHECK, BST_CHECKED, 0);
    }
    return true;
}

void COptionsDlg::OnOK() {
    // Both keys on every OK, changed or not; a failed write shows when the
    // main dialog reads the file again.
    const char* path = m_settingsPath.c_str();
    const bool openLast = SendMessageA(m_openLastCheck, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const bool confirm = SendMessageA(m_confirmCheck, BM_GETCHECK, 0, 0) == BST_CHECKED;
    velkin::ProfileWriteString(kSettingsSection, kOpenLastKey, openLast ? "1" : "0", path);
    velkin::ProfileWriteString(kSettingsSection, kConfirmKey, confirm ? "1" : "0", path);
    Dialog::OnOK();
}
