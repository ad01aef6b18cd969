// The main editor dialog's commands on values: staging on focus loss, Save
// Current Key, Revert, Save All Modified, Browse for Path, and Options,
// About and Exit. Commands that need an open file do nothing without one
// (their buttons and menu items are disabled then).
#include "about/AboutDlg.h"
#include "editor/OptionsDlg.h"
#include "editor/VelkinDlg.h"
#include "editor/WaitCursor.h"
#include "editor/resource.h"
#include "profile/PathText.h"

namespace {

constexpr const char* kAnyFileFilter = "Anything (*.*)|*.*";
constexpr const char* kFolderTitle = "Pick a Directory";

bool IsModified(HWND edit) {
    return SendMessageA(edit, EM_GETMODIFY, 0, 0) != 0;
}

void SetModified(HWND edit) {
    SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
}

}  // namespace

void CVelkinDlg::OnNewValueKillFocus() {
    // The field also loses the focus when the ended dialog goes away: nothing
    // is staged then, and no error box appears at the end.
    // With no key shown there is nothing to stage the text for.
    const std::optional<velkin::KeyRef> selected = m_lists.Selected();
    if (Ended() || !m_session->FileOpen() || !m_keyShown || !IsModified(m_newValueEdit) ||
        !selected)
        return;
    m_session->Stage(selected->section, selected->key, NewValueText());
    m_lists.OnKeySelChange();
    // Showing the key cleared the flag; a click that took the focus from the
    // field must still find it set.
    SetModified(m_newValueEdit);
    m_lists.UpdateMarks();
    UpdateStatus();
}

void CVelkinDlg::OnNewValueChange() {
    if (!m_session)
        return;
    // Typed text counts as an unsaved change from its first character, and
    // its key's row shows it.
    m_lists.UpdateMarks();
    UpdateStatus();
    UpdateValidity();
}

void CVelkinDlg::StagePendingEdit() {
    if (m_session->HasTypedEdit())
        OnNewValueKillFocus();
}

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
    if (!m_session->FileOpen() || !m_keyShown || !selected)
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

void CVelkinDlg::OnBrowseForPath() {
    // With no key shown, a folder is asked for.
    const std::optional<velkin::KeyFields> shown = m_view->Fields({m_lists.Shown().section, m_lists.Shown().key});

    const std::optional<std::filesystem::path> path =
        shown && shown->filePath
            ? m_picker.PickFile(Handle(), kAnyFileFilter, OFN_PATHMUSTEXIST)
            : m_picker.PickFolder(kFolderTitle);
    if (!path) {
        SetModified(m_newValueEdit);
        return;
    }
    // A value is profile text, in the ANSI code page the game reads it in: a
    // path that code page cannot hold would reach the game as another one.
    const std::optional<std::string> text = velkin::AnsiPathText(*path);
    if (!text) {
        m_answers.Warn(velkin::PathForMessage(*path) +
             "\n\nThis path holds characters the profile's code page cannot hold, so the game "
             "could not read it. Choose one whose names the system's code page holds.");
        return;
    }
    SetWindowTextA(m_newValueEdit, text->c_str());
    SetModified(m_newValueEdit);
}

void CVelkinDlg::OnOptions() {
    COptionsDlg options(Handle(), m_session->Settings());
    const bool chosen = options.DoModal() == IDOK;
    m_answers.Tell(m_session->OptionsChosen(chosen ? std::optional(options.Chosen()) : std::nullopt));
}

void CVelkinDlg::OnAbout() {
    CAboutDlg about;
    about.DoModal();
}

void CVelkinDlg::OnExit() {
    if (QueryKeepOrDiscard())
        PostMessageA(Handle(), WM_QUIT, 0, 0);
}
