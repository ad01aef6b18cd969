// The main dialog's words set anew in the language chosen now, without a
// restart.
#include "editor/MainWindowTexts.h"
#include "editor/VelkinDlg.h"
#include "editor/resource.h"

void CVelkinDlg::Reword() {
    velkin::WordMainWindow(Handle(), false);
    m_placement.FitToTexts();
    // The Edit menu's steps are named again, whatever they were.
    m_undoText.clear();
    m_redoText.clear();
    m_editor.Reword();
    // The lists' rows as the view words them now, drawn anew (the keys
    // before the first section are named at drawing).
    m_lists.KeepInStep(false);
    m_lists.UpdateMarks();
    InvalidateRect(Item(IDC_SECTION_LIST), nullptr, TRUE);
    InvalidateRect(Item(IDC_KEY_LIST), nullptr, TRUE);
    m_opening.ShowRecentFiles();
    UpdateStatus();
}
