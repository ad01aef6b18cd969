// The main dialog after Undo and Redo walked the session's history, and the
// Edit menu: its steps named, each item enabled only when it acts.
#include "editor/VelkinDlg.h"
#include "editor/resource.h"
#include "lang/Texts.h"
#include "winui/WideText.h"

namespace {

// "&Undo Import of 12 values\tCtrl+Z": an '&' of a key's name shows as one;
// the shortcut's hint as the language writes its keys.
std::string MenuText(const std::string& text, const std::string& shortcut) {
    std::string shown = "&";
    for (char c : text) {
        if (c == '&')
            shown += '&';
        shown += c;
    }
    return shown + "\t" + shortcut;
}

// The session names its steps in UTF-8.
void SetMenuItem(HMENU menu, UINT id, const std::string& text, bool enabled) {
    std::wstring wide = velkin::winui::Wide(text);
    MENUITEMINFOW item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STRING | MIIM_STATE;
    item.fState = enabled ? MFS_ENABLED : MFS_GRAYED;
    item.dwTypeData = wide.data();
    SetMenuItemInfoW(menu, id, FALSE, &item);
}

}  // namespace

void CVelkinDlg::ShowUndone() {
    m_lists.KeepInStep(false);
    // The key shown takes the value held now, whatever the field held.
    if (m_editor.KeyShown() && m_lists.Selected())
        m_editor.Show();
    m_lists.UpdateMarks();
    UpdateStatus();
    m_editor.UpdateValidity();
}

void CVelkinDlg::UpdateEditMenu() {
    HMENU menu = GetMenu(Handle());
    if (!menu || !m_session)
        return;
    const std::string undo = MenuText(m_session->UndoText(), velkin::lang::Text("menu.shortcut.undo"));
    const std::string redo = MenuText(m_session->RedoText(), velkin::lang::Text("menu.shortcut.redo"));
    if (undo != m_undoText) {
        SetMenuItem(menu, ID_EDIT_UNDO, undo, m_session->CanUndo());
        m_undoText = undo;
    }
    if (redo != m_redoText) {
        SetMenuItem(menu, ID_EDIT_REDO, redo, m_session->CanRedo());
        m_redoText = redo;
    }
    const bool keyShown = m_editor.KeyShown() && m_session->FileOpen();
    EnableMenuItem(menu, ID_EDIT_VALUE, MF_BYCOMMAND | (keyShown ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(
        menu, ID_EDIT_TOGGLE,
        MF_BYCOMMAND |
            (keyShown && m_session->Toggles(m_lists.Shown()) ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, ID_EDIT_BROWSE,
                   MF_BYCOMMAND | (IsWindowVisible(Item(IDC_BROWSE)) ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, ID_EDIT_ADD_KEY,
                   MF_BYCOMMAND | (m_session->CanSave() ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(
        menu, ID_EDIT_REMOVE_KEY,
        MF_BYCOMMAND | (keyShown && m_session->CanRemove(m_lists.Shown()) ? MF_ENABLED
                                                                                     : MF_GRAYED));
}
