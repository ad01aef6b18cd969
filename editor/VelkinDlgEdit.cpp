// The main editor dialog's Save All Modified (also File > Save Plr File,
// Ctrl+S and Alt+S): nothing without a file a write takes (its button and
// menu item are disabled then).
#include "editor/VelkinDlg.h"
#include "editor/WaitCursor.h"
#include "editor/resource.h"

void CVelkinDlg::OnSaveAllModified() {
    // Ctrl+S and Alt+S come here from the new-value field too: the session
    // stages its text first.
    if (!m_session->CanSave())
        return;
    {
        const velkin::WaitCursor busy;
        m_session->SaveAll();
    }
    ShowValues();
}
