// The main dialog's safety net around the open file: restoring a backup, the
// review of unsaved changes, and what the watch on the file finds (another
// program's change or removal). The session does the work; the dialog shows
// its dialogs and what came of them.
#include <utility>
#include <vector>

#include "editor/RestoreBackupDlg.h"
#include "editor/ReviewChangesDlg.h"
#include "editor/VelkinDlg.h"
#include "editor/WaitCursor.h"

void CVelkinDlg::CheckFile() {
    if (!m_session)
        return;
    switch (m_session->CheckFile()) {
        case velkin::EditorSession::FileNews::None:
            return;
        case velkin::EditorSession::FileNews::Status:
            UpdateStatus();
            return;
        case velkin::EditorSession::FileNews::Reread:
            // Keys outside the catalogue may stand elsewhere now.
            m_lists.KeepInStep(true);
            ShowValues();
            return;
    }
}

void CVelkinDlg::OnRestoreBackup() {
    if (!m_session->FileOpen())
        return;
    CRestoreBackupDlg dialog(Handle(), m_session->Backups());
    if (dialog.DoModal() != IDOK || dialog.Chosen().empty() || !m_session->FileOpen())
        return;
    velkin::EditorSession::Restore restored = velkin::EditorSession::Restore::NotDone;
    {
        const WaitCursor busy;
        restored = m_session->RestoreBackup(dialog.Chosen());
    }
    if (restored == velkin::EditorSession::Restore::Restored) {
        // Saved or given up in the question: the field shows the file's value.
        m_editor.Forget();
    }
    ShowValues();
}

void CVelkinDlg::OnReviewChanges() {
    if (!m_session->FileOpen())
        return;
    m_editor.StagePending();
    ChangeReview review{
        [this] { return m_session->UnsavedChanges(); },
        [this](const std::vector<UnsavedChange>& changes) {
            m_session->Unstage(changes);
            if (m_lists.Selected())
                m_editor.Show();
            m_lists.UpdateMarks();
            UpdateStatus();
        },
        [this] {
            m_session->SaveAll();
            ShowValues();
        },
    };
    CReviewChangesDlg dialog(Handle(), std::move(review));
    dialog.DoModal();
}
