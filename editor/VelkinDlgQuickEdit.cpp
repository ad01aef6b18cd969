// The main dialog's quick edits and its undo: F2 or a double-click on a key
// goes to the new value; the arrow keys step a whole number within its range
// and Space toggles a key from 0 to 1, each staged as typing stages; Undo
// and Redo walk the session's history, and the Edit menu names their steps.
#include "editor/MarkedList.h"
#include "editor/VelkinDlg.h"
#include "editor/resource.h"
#include "winui/WideText.h"

namespace {

// The command of a key in the new-value field, or 0.
int StepCommand(WPARAM key) {
    switch (key) {
        case VK_UP:
            return ID_STEP_UP;
        case VK_DOWN:
            return ID_STEP_DOWN;
        case VK_PRIOR:
            return ID_STEP_PAGE_UP;
        case VK_NEXT:
            return ID_STEP_PAGE_DOWN;
        default:
            return 0;
    }
}

// "&Undo Import of 12 values\tCtrl+Z": an '&' of a key's name shows as one.
std::string MenuText(const std::string& text, const char* shortcut) {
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
    std::wstring wide = winui::Wide(text);
    MENUITEMINFOW item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STRING | MIIM_STATE;
    item.fState = enabled ? MFS_ENABLED : MFS_GRAYED;
    item.dwTypeData = wide.data();
    SetMenuItemInfoW(menu, id, FALSE, &item);
}

}  // namespace

void CVelkinDlg::AttachQuickKeys() {
    // The keys go through the dialog's commands, where a failure is caught
    // and told as any command's is.
    m_newValueKeys.Attach(m_newValueEdit,
                          [this](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                              const int command = StepCommand(wParam);
                              if (message != WM_KEYDOWN || command == 0 || !m_keyShown ||
                                  !m_session->Steps(m_lists.Shown().section, m_lists.Shown().key))
                                  return std::nullopt;
                              SendMessageA(Handle(), WM_COMMAND, command, 0);
                              return 0;
                          });
}

void CVelkinDlg::OnEditValue() {
    if (!m_keyShown)
        return;
    SendMessageA(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_newValueEdit), TRUE);
    SendMessageA(m_newValueEdit, EM_SETSEL, 0, -1);
}

void CVelkinDlg::StepValue(int delta) {
    if (!m_keyShown || !m_session->FileOpen())
        return;
    const std::optional<std::string> value =
        m_session->StepValue(m_lists.Shown().section, m_lists.Shown().key, NewValueText(), delta);
    if (!value)
        return;
    // Shown as typed and staged: leaving the field stages nothing more, and
    // Save Current Key writes it.
    SetWindowTextA(m_newValueEdit, value->c_str());
    SendMessageA(m_newValueEdit, EM_SETMODIFY, TRUE, 0);
    SendMessageA(m_newValueEdit, EM_SETSEL, 0, -1);
    m_lists.UpdateMarks();
    UpdateStatus();
    UpdateValidity();
}

void CVelkinDlg::OnToggleValue() {
    if (!m_keyShown || !m_session->FileOpen())
        return;
    StagePendingEdit();
    if (!m_session->ToggleValue(m_lists.Shown().section, m_lists.Shown().key))
        return;
    ShowCurrentKey();
    m_lists.UpdateMarks();
    UpdateStatus();
}

void CVelkinDlg::OnEditBrowse() {
    if (!m_keyShown)
        return;
    if (const auto fields = m_view->Fields({m_lists.Shown().section, m_lists.Shown().key}); fields && fields->path)
        OnBrowseForPath();
}

void CVelkinDlg::OnUndo() {
    if (m_session->FileOpen() && m_session->Undo())
        ShowUndone();
}

void CVelkinDlg::OnRedo() {
    if (m_session->FileOpen() && m_session->Redo())
        ShowUndone();
}

void CVelkinDlg::ShowUndone() {
    m_lists.KeepInStep(false);
    // The key shown takes the value held now, whatever the field held.
    if (m_keyShown && m_lists.Selected())
        ShowCurrentKey();
    m_lists.UpdateMarks();
    UpdateStatus();
    UpdateValidity();
}

void CVelkinDlg::UpdateEditMenu() {
    HMENU menu = GetMenu(Handle());
    if (!menu || !m_session)
        return;
    const std::string undo = MenuText(m_session->UndoText(), "Ctrl+Z");
    const std::string redo = MenuText(m_session->RedoText(), "Ctrl+Y");
    if (undo != m_undoText) {
        SetMenuItem(menu, ID_EDIT_UNDO, undo, m_session->CanUndo());
        m_undoText = undo;
    }
    if (redo != m_redoText) {
        SetMenuItem(menu, ID_EDIT_REDO, redo, m_session->CanRedo());
        m_redoText = redo;
    }
    const bool keyShown = m_keyShown && m_session->FileOpen();
    EnableMenuItem(menu, ID_EDIT_VALUE, MF_BYCOMMAND | (keyShown ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(
        menu, ID_EDIT_TOGGLE,
        MF_BYCOMMAND |
            (keyShown && m_session->Toggles(m_lists.Shown().section, m_lists.Shown().key) ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, ID_EDIT_BROWSE,
                   MF_BYCOMMAND | (IsWindowVisible(Item(IDC_BROWSE)) ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, ID_EDIT_ADD_KEY,
                   MF_BYCOMMAND | (m_session->CanSave() ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(
        menu, ID_EDIT_REMOVE_KEY,
        MF_BYCOMMAND | (keyShown && m_session->CanRemove(m_lists.Shown().section, m_lists.Shown().key) ? MF_ENABLED
                                                                                     : MF_GRAYED));
}
