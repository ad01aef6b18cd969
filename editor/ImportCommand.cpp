#include "editor/ImportCommand.h"

#include <optional>
#include <string>
#include <vector>

#include "editor/ImportDlg.h"
#include "editor/WaitCursor.h"
#include "lang/Texts.h"
#include "profile/PathText.h"
#include "winui/Dialog.h"
#include "winui/MessageBox.h"

namespace velkin {

void ImportCommand::Attach(HWND window, EditorSession& session, Neighbours neighbours) {
    m_window = window;
    m_session = &session;
    m_neighbours = std::move(neighbours);
}

void ImportCommand::Run() {
    if (!m_session->FileOpen()) {
        winui::ShowMessageBox(m_window, lang::Text("msg.import.open-first"), winui::AppName(),
                              MB_ICONINFORMATION | MB_OK);
        return;
    }
    const std::optional<std::filesystem::path> other =
        m_picker.PickFile(m_window, PlayerFileFilter(), OFN_FILEMUSTEXIST);
    if (!other)
        return;
    // Text typed for the shown key is what the editor holds for it.
    m_neighbours.stagePending();

    std::vector<ComparisonRow> rows;
    std::string reason;
    bool compared = false;
    {
        const WaitCursor busy;
        compared = m_session->ImportRows(*other, rows, &reason);
    }
    if (!compared) {
        winui::ShowMessageBox(m_window, lang::Format("msg.import.not-compared", {reason}),
                              winui::AppName(), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    if (rows.empty()) {
        winui::ShowMessageBox(m_window,
                              lang::Format("msg.import.nothing",
                                           {PathForMessage(other->filename()),
                                            PathForMessage(m_session->FilePath().filename())}),
                              winui::AppName(), MB_ICONINFORMATION | MB_OK);
        return;
    }

    ImportDialog dialog(m_window, std::move(rows), *other);
    if (dialog.DoModal() != IDOK)
        return;
    const std::string refused = m_session->StageImport(dialog.Chosen(), *other);
    m_neighbours.staged();
    if (!refused.empty())
        winui::ShowMessageBox(m_window,
                              lang::Format("msg.sections.too-long", {refused}),
                              winui::AppName(), MB_ICONEXCLAMATION | MB_OK);
}

}  // namespace velkin
