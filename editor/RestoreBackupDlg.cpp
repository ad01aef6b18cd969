#include "editor/RestoreBackupDlg.h"

#include <utility>

#include "editor/resource.h"

namespace velkin {

std::string BackupListText(const BackupInfo& backup) {
    return backup.when + "  (" + std::to_string(backup.size) + " bytes)";
}

RestoreBackupDialog::RestoreBackupDialog(HWND parent, std::vector<BackupInfo> backups)
    : Dialog(IDD_RESTORE_BACKUP, parent), m_backups(std::move(backups)) {}

std::span<const winui::CommandEntry> RestoreBackupDialog::Commands() const {
    using winui::Call;
    using D = RestoreBackupDialog;
    // A double click restores, as Restore does.
    static constexpr winui::CommandEntry kCommands[] = {
        {IDC_BACKUP_LIST, LBN_DBLCLK, &Call<D, &D::OnOK>},
    };
    return kCommands;
}

bool RestoreBackupDialog::OnInitDialog() {
    HWND list = Item(IDC_BACKUP_LIST);
    for (const BackupInfo& backup : m_backups) {
        const std::string text = BackupListText(backup);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    if (m_backups.empty())
        EnableWindow(Item(IDOK), FALSE);
    else
        SendMessageA(list, LB_SETCURSEL, 0, 0);
    return true;
}

void RestoreBackupDialog::OnOK() {
    const LRESULT chosen = SendMessageA(Item(IDC_BACKUP_LIST), LB_GETCURSEL, 0, 0);
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= m_backups.size())
        return;
    m_chosen = m_backups[static_cast<std::size_t>(chosen)].path;
    Dialog::OnOK();
}

}  // namespace velkin
