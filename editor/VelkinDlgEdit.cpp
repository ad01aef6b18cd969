// The main editor dialog's saving commands: Save Current Key, Revert and
// Save All Modified. Commands that need an open file do nothing without one
// (their buttons and menu items are disabled then).
#include "editor/VelkinDlg.h"
#include "editor/WaitCursor.h"
#include "editor/resource.h"

void CVelkinDlg::OnSaveCurrentKey() {
    // The session takes the field's text as typing stages it, then writes the
    // key's staged value, typed since the key was shown or not.
    const std::optional<velkin::KeyRef> selected = m_lists.Selected();
    if (!m_session->CanSave() || !selected)
        return;
    {
        const WaitCursor busy;
        m_session->SaveKey(selected->section, selected->key);
    }
    m_lists.OnKeySelChange();
    m_lists.UpdateMarks();
    UpdateStatus();
}

void CVelkinDlg::OnRevert() {
    const std::optional<velkin::KeyRef> selected = m_lists.Selected();
    if (!m_session->FileOpen() || !m_editor.KeyShown() || !selected)
        return;
    m_session->Revert(selected->section, selected->key);
    m_lists.OnKeySelChange();
    m_lists.UpdateMarks();
    UpdateStatus();
}

void CVelkinDlg::OnSaveAllModified() {
    // Ctrl+S and Alt+S come here from the new-value field too: the session
    // stages its text first.
    if (!m_session->CanSave())
        return;
    {
        const WaitCursor busy;
        m_session->SaveAll();
    }
    ShowValues();
}
