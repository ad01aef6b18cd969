#pragma once
// The Restore Backup dialog: the open profile's backups, newest first, one
// per line ("YYYY-MM-DD HH:MM:SS  (N bytes)"); Restore gives the one chosen,
// Cancel none. What a restore does is the main dialog's business.
#include <filesystem>
#include <string>
#include <vector>

#include "session/Backups.h"
#include "winui/Dialog.h"

namespace velkin {

class RestoreBackupDialog : public winui::Dialog {
public:
    RestoreBackupDialog(HWND parent, std::vector<BackupInfo> backups);

    // The backup chosen with Restore; empty otherwise.
    const std::filesystem::path& Chosen() const { return m_chosen; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    std::span<const winui::CommandEntry> Commands() const override;

private:
    std::vector<BackupInfo> m_backups;
    std::filesystem::path m_chosen;
};

// One line of the list.
std::string BackupListText(const BackupInfo& backup);

}  // namespace velkin
