#include "editor/SafetyNet.h"

#include <utility>
#include <vector>

#include "editor/RestoreBackupDlg.h"
#include "editor/ReviewChangesDlg.h"
#include "editor/WaitCursor.h"

namespace velkin {

void SafetyNet::Attach(HWND window, EditorSession& session, Neighbours neighbours) {
    m_window = window;
    m_session = &session;
    m_neighbours = std::move(neighbours);
}

void SafetyNet::CheckFile() {
    if (!m_session)
        return;
    switch (m_session->CheckFile()) {
        case EditorSession::FileNews::None:
            return;
        case EditorSession::FileNews::Status:
            m_neighbours.status();
            return;
        case EditorSession::FileNews::Reread:
            // Keys outside the catalogue may stand elsewhere now.
            m_neighbours.reread();
            return;
    }
}

void SafetyNet::OnRestoreBackup() {
    if (!m_session->FileOpen())
        return;
    RestoreBackupDialog dialog(m_window, m_session->Backups());
    if (dialog.DoModal() != IDOK || dialog.Chosen().empty() || !m_session->FileOpen())
        return;
    EditorSession::Restore restored = EditorSession::Restore::NotDone;
    {
        const WaitCursor busy;
        restored = m_session->RestoreBackup(dialog.Chosen());
    }
    if (restored == EditorSession::Restore::Restored) {
        // Saved or given up in the question: the field shows the file's value.
        m_neighbours.forgetTyped();
    }
    m_neighbours.showValues();
}

void SafetyNet::OnReviewChanges() {
    if (!m_session->FileOpen())
        return;
    m_neighbours.stagePending();
    ChangeReview review{
        [this] { return m_session->UnsavedChanges(); },
        [this](const std::vector<UnsavedChange>& changes) {
            m_session->Unstage(changes);
            m_neighbours.unstaged();
        },
        [this] {
            m_session->SaveAll();
            m_neighbours.showValues();
        },
    };
    ReviewChangesDialog dialog(m_window, std::move(review));
    dialog.DoModal();
}

}  // namespace velkin
