#include "editor/OptionsDlg.h"

#include "editor/Settings.h"
#include "editor/resource.h"

namespace {

// Each check box and the setting it shows.
struct Option {
    int checkBox;
    bool EditorSettings::*setting;
};

constexpr Option kOptions[] = {
    {IDC_OPEN_LAST_CHECK, &EditorSettings::openLastAtStartup},
    {IDC_CONFIRM_CHECK, &EditorSettings::confirmEachWrite},
    {IDC_ASK_DISCARD_CHECK, &EditorSettings::askBeforeDiscarding},
};

}  // namespace

COptionsDlg::COptionsDlg(HWND parent, const std::string& settingsPath)
    : Dialog(IDD_OPTIONS, parent), m_settingsPath(settingsPath) {}

bool COptionsDlg::OnInitDialog() {
    const EditorSettings settings = EditorSettings::Load(m_settingsPath);
    for (const Option& option : kOptions) {
        SendMessageA(Item(option.checkBox), BM_SETCHECK,
                     settings.*option.setting ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return true;
}

void COptionsDlg::OnOK() {
    // Every option on every OK, changed or not; a failed write shows when the
    // main dialog reads the file again.
    EditorSettings settings;
    for (const Option& option : kOptions)
        settings.*option.setting = SendMessageA(Item(option.checkBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
    settings.Save(m_settingsPath, EditorSettings::Options);
    Dialog::OnOK();
}
