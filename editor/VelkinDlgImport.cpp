// The main dialog's import of settings from another profile: the file asked
// for as Open asks, the keys whose values differ offered in the Import
// Settings dialog, and the ticked values staged as if typed. Nothing is
// written until the user saves.
#include <optional>
#include <string>
#include <vector>

#include "editor/ImportDlg.h"
#include "editor/VelkinDlg.h"
#include "editor/WaitCursor.h"
#include "profile/PathText.h"
#include "winui/MessageBox.h"

void CVelkinDlg::OnImport() {
    if (!m_session->FileOpen()) {
        winui::ShowMessageBox(Handle(), "Open the profile to import into first.", winui::AppName(),
                              MB_ICONINFORMATION | MB_OK);
        return;
    }
    const std::optional<std::filesystem::path> other =
        m_picker.PickFile(Handle(), kPlayerFileFilter, OFN_FILEMUSTEXIST);
    if (!other)
        return;
    // Text typed for the shown key is what the editor holds for it.
    m_editor.StagePending();

    std::vector<velkin::ComparisonRow> rows;
    std::string reason;
    bool compared = false;
    {
        const WaitCursor busy;
        compared = m_session->ImportRows(*other, rows, &reason);
    }
    if (!compared) {
        winui::ShowMessageBox(Handle(), "Velkin could not compare the profiles:\n" + reason,
                              winui::AppName(), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    if (rows.empty()) {
        winui::ShowMessageBox(Handle(),
                              "Nothing to import: every key " +
                                  velkin::PathForMessage(other->filename()) +
                                  " holds has the same value in " +
                                  velkin::PathForMessage(m_session->FilePath().filename()) + ".",
                              winui::AppName(), MB_ICONINFORMATION | MB_OK);
        return;
    }

    CImportDlg dialog(Handle(), std::move(rows), *other);
    if (dialog.DoModal() != IDOK)
        return;
    const std::string refused = m_session->StageImport(dialog.Chosen(), *other);
    if (m_lists.Selected())
        m_editor.Show();
    m_lists.UpdateMarks();
    UpdateStatus();
    if (!refused.empty())
        winui::ShowMessageBox(Handle(),
                              "These keys were not staged: the names of their sections are "
                              "longer than Velkin can hold." +
                                  refused,
                              winui::AppName(), MB_ICONEXCLAMATION | MB_OK);
}
