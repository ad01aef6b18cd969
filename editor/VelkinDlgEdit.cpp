// The main editor dialog's commands: staging on focus loss, Save Current Key,
// Revert, Save All Modified, Open, Browse for Path, Options, About and Exit.
#include <vector>

#include "about/AboutDlg.h"
#include "editor/MessageBoxPrompt.h"
#include "editor/OptionsDlg.h"
#include "editor/Settings.h"
#include "editor/VelkinDlg.h"
#include "editor/resource.h"
#include "model/InvalidArgument.h"
#include "model/KeyEntry.h"
#include "model/ValueCheck.h"
#include "profile/ProfileAccess.h"
#include "winui/MessageBox.h"

namespace {

constexpr const char* kAnyFileFilter = "Anything (*.*)|*.*";
constexpr const char* kFolderTitle = "Pick a Directory";
constexpr size_t kListedFailures = 10;

bool IsModified(HWND edit) {
    return SendMessageA(edit, EM_GETMODIFY, 0, 0) != 0;
}

void SetModified(HWND edit) {
    SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
}

}  // namespace

CZr_PlrFile& CVelkinDlg::File() {
    // With no file the command fails as it would on a file without that section.
    if (!m_fileOpen || !m_plrFile)
        throw CZr_InvalidArgument("no player file is loaded");
    return *m_plrFile;
}

std::string CVelkinDlg::NewValueText() const {
    char value[velkin::kProfileBufferSize] = {};
    const int length = GetWindowTextA(m_newValueEdit, value, sizeof value);
    return std::string(value, static_cast<size_t>(length > 0 ? length : 0));
}

void CVelkinDlg::ReportWriteFailures(const velkin::SaveReport& report) {
    if (!m_fileOpen)
        return;
    const std::vector<const velkin::WriteResult*> failures = report.Failures();
    if (failures.empty())
        return;

    std::string text = "Velkin could not write to " + report.path + ":\n";
    for (size_t i = 0; i < failures.size() && i < kListedFailures; ++i) {
        const velkin::WriteResult& failure = *failures[i];
        text += "\n[" + failure.section + "] " + failure.key + ": " + failure.reason;
    }
    if (failures.size() > kListedFailures) {
        text += "\n... and " + std::to_string(failures.size() - kListedFailures) + " more.";
    }
    winui::ShowMessageBox(Handle(), text, winui::AppName(), MB_ICONEXCLAMATION | MB_OK);
}

void CVelkinDlg::OnNewValueKillFocus() {
    // The field also loses the focus when the ended dialog goes away: nothing
    // is staged then, and no error box appears at the end.
    if (Ended())
        return;
    if (!IsModified(m_newValueEdit))
        return;
    const std::string value = NewValueText();
    const std::int32_t key = Selection(m_keyList);
    const std::int32_t section = Selection(m_sectionList);
    File().StageValue(section, key, value.c_str());
    OnKeySelChange();
    // Showing the key cleared the flag; a click that took the focus from the
    // field must still find it set.
    SetModified(m_newValueEdit);
    UpdateMarks();
    UpdateStatus();
}

void CVelkinDlg::OnSaveCurrentKey() {
    if (!IsModified(m_newValueEdit))
        return;
    const std::int32_t key = Selection(m_keyList);
    const std::int32_t section = Selection(m_sectionList);
    const std::string value = NewValueText();
    // Staged first: a write that is not made (no backup, no answer) leaves
    // the value staged rather than lost.
    File().StageValue(section, key, value.c_str());
    if (PrepareToWrite()) {
        m_writing = true;
        velkin::SavePlan plan = File().PlanWriteKey(section, key, value.c_str());
        AskWithMessageBoxes(plan);
        const velkin::SaveReport report = File().Save(plan);
        m_writing = false;
        AfterWrite(report);
    }
    OnKeySelChange();
    UpdateMarks();
    UpdateStatus();
}

void CVelkinDlg::OnRevert() {
    const std::int32_t key = Selection(m_keyList);
    const std::int32_t section = Selection(m_sectionList);
    File().RevertKey(section, key);
    OnKeySelChange();
    UpdateMarks();
    UpdateStatus();
}

void CVelkinDlg::OnSaveAllModified() {
    SaveAll();
}

void CVelkinDlg::OnOpenPlrFile() {
    const std::optional<std::string> path =
        m_picker.PickFile(Handle(), kPlayerFileFilter, OFN_FILEMUSTEXIST);
    if (path)
        OpenFile(*path);
}

void CVelkinDlg::UpdateValidity() {
    // A hint only: whatever is typed can be staged and saved.
    std::string words;
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    if (m_keyShown && m_plrFile->GetEntryCopy(m_sectionIndex, m_keyIndex, entry))
        words = velkin::CheckValue(entry, NewValueText());
    SetWindowTextA(m_validityText, words.c_str());
}

void CVelkinDlg::OnBrowseForPath() {
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    // With no key shown, a folder is asked for.
    const bool shown = m_fileOpen && m_plrFile->GetEntryCopy(m_sectionIndex, m_keyIndex, entry);

    const std::optional<std::string> path =
        shown && entry.m_type == KeyType::FilePath
            ? m_picker.PickFile(Handle(), kAnyFileFilter, OFN_PATHMUSTEXIST)
            : m_picker.PickFolder(kFolderTitle);
    if (path)
        SetWindowTextA(m_newValueEdit, path->c_str());
    SetModified(m_newValueEdit);
}

void CVelkinDlg::OnExit() {
    if (QueryKeepOrDiscard())
        PostMessageA(Handle(), WM_QUIT, 0, 0);
}

void CVelkinDlg::OnOptions() {
    COptionsDlg options(Handle(), m_settingsPath);
    options.DoModal();
    ReadSettings();
}

void CVelkinDlg::OnAbout() {
    CAboutDlg about;
    about.DoModal();
}
