#include "editor/OptionsDlg.h"

#include <string>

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

COptionsDlg::COptionsDlg(HWND parent, const EditorSettings& shown)
    : Dialog(IDD_OPTIONS, parent), m_settings(shown) {}

bool COptionsDlg::OnInitDialog() {
    for (const Option& option : kOptions) {
        SendMessageA(Item(option.checkBox), BM_SETCHECK,
                     m_settings.*option.setting ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    SetWindowTextA(Item(IDC_GAME_PROGRAMS), m_settings.gamePrograms.c_str());
    return true;
}

void COptionsDlg::OnOK() {
    for (const Option& option : kOptions) {
        m_settings.*option.setting =
            SendMessageA(Item(option.checkBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    std::string programs(static_cast<std::size_t>(GetWindowTextLengthA(Item(IDC_GAME_PROGRAMS))) + 1,
                         '\0');
    programs.resize(static_cast<std::size_t>(
        GetWindowTextA(Item(IDC_GAME_PROGRAMS), programs.data(), static_cast<int>(programs.size()))));
    m_settings.gamePrograms = programs;
    Dialog::OnOK();
}
