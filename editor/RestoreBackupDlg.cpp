#include "editor/RestoreBackupDlg.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "editor/resource.h"
#include "lang/Plural.h"
#include "lang/Texts.h"
#include "winui/DialogTexts.h"
#include "winui/WideText.h"

namespace velkin {

std::string BackupListText(const BackupInfo& backup) {
    // The size is the file's own measure, in plain digits; the words around
    // it take the language's plural form for it.
    const lang::Texts& texts = lang::Current();
    const std::string form(lang::PluralForm(lang::PluralRuleNamed(texts.Text("fmt.plural")),
                                            static_cast<std::uint64_t>(backup.size)));
    const std::string time = texts.Time(backup.when);
    const std::string size = std::to_string(backup.size);
    try {
        return texts.Format("dlg.restore.line." + form, {time, size});
    } catch (const std::out_of_range&) {
        // A table that lacks the form its rule names: the English one.
        return texts.Format(backup.size == 1 ? "dlg.restore.line.one" : "dlg.restore.line.other",
                            {time, size});
    }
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
    static constexpr winui::ItemText kTexts[] = {
        {IDC_BACKUP_LIST, "dlg.restore.label", 1},
        {IDOK, "dlg.restore.ok"},
        {IDCANCEL, "dlg.restore.cancel"},
    };
    winui::ShowTexts(Handle(), "dlg.restore.caption", kTexts);
    HWND list = Item(IDC_BACKUP_LIST);
    for (const BackupInfo& backup : m_backups) {
        const std::wstring text = winui::Wide(BackupListText(backup));
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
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
