// The main dialog keeping its parts in step: a file shown, the values after
// the session changed them, the status line, and which commands act now.
#include <cstdio>

#include "editor/VelkinDlg.h"
#include "editor/resource.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"
#include "winui/WideText.h"

namespace {

// Menu commands that need an open file: enabled only while one is. The
// others follow the session's word on what acts (UpdateCommands).
constexpr UINT kFileMenuItems[] = {ID_FILE_IMPORT, ID_FILE_REVIEW_CHANGES, ID_FILE_RESTORE_BACKUP};

template <class... Args>
std::string Format(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

}  // namespace

void CVelkinDlg::ShowFile() {
    // A file just opened, or none: its sections, nothing chosen yet.
    const bool file = m_session->FileOpen();
    m_search.Reset(file);
    m_lists.ShowFile();
    m_editor.Clear();
    if (HMENU menu = GetMenu(Handle())) {
        for (UINT id : kFileMenuItems)
            EnableMenuItem(menu, id, MF_BYCOMMAND | (file ? MF_ENABLED : MF_GRAYED));
    }
    m_lists.UpdateMarks();
    UpdateStatus();
}

void CVelkinDlg::ShowValues() {
    m_lists.KeepInStep(false);
    m_editor.Refresh();
    m_lists.UpdateMarks();
    UpdateStatus();
}

void CVelkinDlg::UpdateStatus() {
    m_status.Show();
    UpdateEditMenu();
    UpdateCommands();
}

void CVelkinDlg::UpdateCommands() {
    if (!m_session)
        return;
    const bool key = m_editor.KeyShown() && m_lists.Selected();
    const velkin::EditorSession::Enabled enabled =
        m_session->EnabledCommands(key ? std::optional(m_lists.Shown()) : std::nullopt);
    const std::pair<int, bool> controls[] = {{IDC_NEW_VALUE, enabled.newValue},
                                             {IDC_SAVE_CURRENT_KEY, enabled.saveKey},
                                             {IDC_REVERT, enabled.revert},
                                             {IDC_SAVE_ALL, enabled.saveAll}};
    for (const auto& [id, on] : controls) {
        HWND control = Item(id);
        if ((IsWindowEnabled(control) != FALSE) == on)
            continue;
        // A control that loses its use while it has the focus hands it to the
        // Keys list: the keyboard is never left on a disabled control.
        if (!on && GetFocus() == control)
            SendMessageA(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_lists.KeyList()), TRUE);
        EnableWindow(control, on);
    }
    if (HMENU menu = GetMenu(Handle()))
        EnableMenuItem(menu, ID_FILE_SAVE_PLR,
                       MF_BYCOMMAND | (enabled.saveAll ? MF_ENABLED : MF_GRAYED));
}
