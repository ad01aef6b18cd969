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
    m_keyTip.Attach(Handle(), m_keyList, [this](int row) { return CutValue(row); });
    // The keys go through the dialog's commands, where a failure is caught
    // and told as any command's is.
    m_newValueKeys.Attach(m_newValueEdit,
                          [this](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                              const int command = StepCommand(wParam);
                              if (message != WM_KEYDOWN || command == 0 || !m_keyShown ||
                                  !m_session->Steps(m_sectionIndex, m_keyIndex))
                                  return std::nullopt;
                              SendMessageA(Handle(), WM_COMMAND, command, 0);
                              return 0;
                          });
    m_keyListKeys.Attach(
        m_keyList, [this](UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_MOUSEMOVE)
                m_keyTip.MouseMoved(lParam);
            if (message == WM_KEYDOWN && wParam == VK_DELETE && (GetKeyState(VK_SHIFT) & 0x8000) &&
                !(GetKeyState(VK_CONTROL) & 0x8000)) {
                SendMessageA(Handle(), WM_COMMAND, ID_EDIT_REMOVE_KEY, 0);
                return 0;
            }
            if (message != WM_CHAR || wParam != ' ' || !m_keyShown ||
                !m_session->Toggles(m_sectionIndex, m_keyIndex))
                return std::nullopt;
            SendMessageA(Handle(), WM_COMMAND, ID_EDIT_TOGGLE, 0);
            return 0;
        });
}

std::string CVelkinDlg::CutValue(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_keyRows.Size() || !m_painter)
        return "";
    const velkin::KeyItem& shown = m_keyRows.Row(*m_view, static_cast<std::size_t>(row));
    RECT client;
    GetClientRect(m_keyList, &client);
    return !shown.absent && !shown.value.empty() &&
                   m_painter->ValueCut(shown.value, shown.marked, m_valueColumn, client.right)
               ? shown.value
               : std::string();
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
        m_session->StepValue(m_sectionIndex, m_keyIndex, NewValueText(), delta);
    if (!value)
        return;
    // Shown as typed and staged: leaving the field stages nothing more, and
    // Save Current Key writes it.
    SetWindowTextA(m_newValueEdit, value->c_str());
    SendMessageA(m_newValueEdit, EM_SETMODIFY, TRUE, 0);
    SendMessageA(m_newValueEdit, EM_SETSEL, 0, -1);
    UpdateMarks();
    UpdateStatus();
    UpdateValidity();
}

void CVelkinDlg::OnToggleValue() {
    if (!m_keyShown || !m_session->FileOpen())
        return;
    StagePendingEdit();
    if (!m_session->ToggleValue(m_sectionIndex, m_keyIndex))
        return;
    ShowCurrentKey();
    UpdateMarks();
    UpdateStatus();
}

void CVelkinDlg::OnEditBrowse() {
    if (!m_keyShown)
        return;
    if (const auto fields = m_view->Fields({m_sectionIndex, m_keyIndex}); fields && fields->path)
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
    KeepListsInStep(false);
    // The key shown takes the value held now, whatever the field held.
    if (m_keyShown && Selection(m_sectionList) >= 0 && Selection(m_keyList) >= 0)
        ShowCurrentKey();
    UpdateMarks();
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
            (keyShown && m_session->Toggles(m_sectionIndex, m_keyIndex) ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, ID_EDIT_BROWSE,
                   MF_BYCOMMAND | (IsWindowVisible(Item(IDC_BROWSE)) ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, ID_EDIT_ADD_KEY,
                   MF_BYCOMMAND | (m_session->CanSave() ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(
        menu, ID_EDIT_REMOVE_KEY,
        MF_BYCOMMAND | (keyShown && m_session->CanRemove(m_sectionIndex, m_keyIndex) ? MF_ENABLED
                                                                                     : MF_GRAYED));
}
