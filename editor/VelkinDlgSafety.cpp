// The main dialog as a safety net: the question before unsaved edits go, a
// backup before the first write and restoring one, the open file watched for
// other programs' changes, the title and status line that say what is open
// and what is unsaved, the marks of staged keys, and the review of changes.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "editor/Backups.h"
#include "editor/MarkedList.h"
#include "editor/MessageBoxPrompt.h"
#include "editor/RestoreBackupDlg.h"
#include "editor/ReviewChangesDlg.h"
#include "editor/VelkinDlg.h"
#include "editor/resource.h"
#include "model/KeyEntry.h"
#include "profile/ProfileAccess.h"
#include "winui/MessageBox.h"

namespace {

// How often the open file's stamp is looked at: another program's change
// shows within about a second, for the cost of one metadata query.
constexpr UINT_PTR kFileWatchTimer = 0x5AFE;
constexpr UINT kFileWatchPeriodMs = 500;
constexpr const char* kStatusSeparator = "  |  ";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string CountText(std::size_t count) {
    if (count == 0)
        return "no unsaved changes";
    if (count == 1)
        return "1 unsaved change";
    return std::to_string(count) + " unsaved changes";
}

std::string WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthA(hwnd);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    const int got = GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

bool FieldModified(HWND edit) {
    return SendMessageA(edit, EM_GETMODIFY, 0, 0) != 0;
}

}  // namespace

void CVelkinDlg::InitSafetyNet(bool askBeforeDiscarding) {
    m_askBeforeDiscarding = askBeforeDiscarding;
    m_baseTitle = WindowText(Handle());
    m_backups = std::make_unique<BackupStore>(FolderOf(m_settingsPath));
    m_painter = std::make_unique<MarkedListPainter>(
        reinterpret_cast<HFONT>(SendMessageA(Handle(), WM_GETFONT, 0, 0)));
    m_painter->FitItemHeight(m_sectionList);
    m_painter->FitItemHeight(m_keyList);
}

INT_PTR CVelkinDlg::OnSafetyMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    switch (message) {
        case WM_TIMER:
            if (wParam != kFileWatchTimer)
                break;
            handled = true;
            CheckFile();
            return TRUE;
        case WM_ACTIVATE:
            // Back in the window: the game may have written meanwhile. The
            // dialog's own handling (the focus) still follows.
            if (LOWORD(wParam) != WA_INACTIVE)
                CheckFile();
            break;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (!m_painter || !item ||
                (item->CtlID != IDC_SECTION_LIST && item->CtlID != IDC_KEY_LIST))
                break;
            handled = true;
            m_painter->Draw(*item);
            return TRUE;
        }
        case WM_QUERYENDSESSION:
            // Windows is ending: the same question as any other way out.
            handled = true;
            SetWindowLongPtrA(Handle(), DWLP_MSGRESULT, QueryKeepOrDiscard() ? TRUE : FALSE);
            return TRUE;
        default:
            break;
    }
    return FALSE;
}

void CVelkinDlg::OnOK() {
    // Enter in the new-value field saves that key instead of pressing Close;
    // a click on Close, or Enter anywhere else, ends the dialog.
    if (GetFocus() == m_newValueEdit) {
        OnSaveCurrentKey();
        return;
    }
    if (QueryKeepOrDiscard())
        EndDialog(IDOK);
}

void CVelkinDlg::OnCancel() {
    if (QueryKeepOrDiscard())
        EndDialog(IDCANCEL);
}

bool CVelkinDlg::QueryKeepOrDiscard() {
    if (!m_fileOpen || !m_askBeforeDiscarding || UnsavedCount() == 0)
        return true;
    const std::string text = "Save changes to " + FileNameOf(m_plrFile->FilePath()) + "?";
    const int answer = winui::ShowMessageBox(Handle(), text, winui::AppName(),
                                             MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDNO)
        return true;
    if (answer != IDYES)
        return false;
    StagePendingEdit();
    SaveAll();
    // A write refused or failed keeps the window: those edits are not lost.
    return m_plrFile->UnsavedCount() == 0;
}

bool CVelkinDlg::PrepareToWrite(bool backUpEveryTime) {
    if (!m_fileOpen)
        return false;
    const std::string& path = m_plrFile->FilePath();
    if (m_fileVanished) {
        const std::string text = path +
                                 " is gone: another program deleted or renamed it.\n\n"
                                 "Create it again? It will hold only the values saved now.";
        if (winui::ShowMessageBox(Handle(), text, winui::AppName(),
                                  MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return false;
        m_fileVanished = false;
    }
    const std::string key = Lower(path);
    if (!backUpEveryTime && m_backedUp.count(key))
        return true;
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::string reason;
    if (!m_backups->Make(path, now, nullptr, &reason)) {
        const std::string text = "Velkin could not make a backup of " + path + ":\n" + reason +
                                 "\n\nSave without a backup?";
        if (winui::ShowMessageBox(Handle(), text, winui::AppName(),
                                  MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return false;
    }
    m_backedUp.insert(key);
    return true;
}

std::size_t CVelkinDlg::UnsavedCount() const {
    if (!m_fileOpen)
        return 0;
    std::size_t count = m_plrFile->UnsavedCount();
    if (PendingFieldEdit() && !m_plrFile->IsStaged(Selection(m_sectionList), Selection(m_keyList)))
        ++count;
    return count;
}

bool CVelkinDlg::PendingFieldEdit() const {
    if (!m_fileOpen || !FieldModified(m_newValueEdit))
        return false;
    const std::int32_t section = Selection(m_sectionList);
    const std::int32_t key = Selection(m_keyList);
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    if (section < 0 || key < 0 || !m_plrFile->GetEntryCopy(section, key, entry))
        return false;
    return NewValueText() != entry.m_value;
}

void CVelkinDlg::StagePendingEdit() {
    if (PendingFieldEdit())
        OnNewValueKillFocus();
}

void CVelkinDlg::SaveAll() {
    if (!m_fileOpen)
        return;
    // Nothing staged, nothing to back up (the confirmation option still asks
    // its questions, as it always did).
    if (m_plrFile->UnsavedCount() > 0 && !PrepareToWrite())
        return;
    m_writing = true;
    velkin::SavePlan plan = m_plrFile->PlanSaveAll();
    AskWithMessageBoxes(plan);
    const velkin::SaveReport report = m_plrFile->Save(plan);
    m_writing = false;
    AfterWrite(report);
}

void CVelkinDlg::AfterWrite(const velkin::SaveReport& report) {
    if (!m_fileOpen)
        return;
    const std::string& path = m_plrFile->FilePath();
    // The stamp our own write left is no other program's change.
    m_knownState = ProbeFile(path);
    m_readOnly = m_knownState.exists && CannotBeWritten(path);
    if (m_knownState.exists) {
        m_fileVanished = false;
        m_notice.clear();
    }
    // What the file holds now, whatever reached it: after a save of ours the
    // model has followed its own write, and nothing is read again.
    m_plrFile->ReloadFromFile();
    ReportWriteFailures(report);
    RefreshShownKey();
    UpdateMarks();
    UpdateStatus();
}

void CVelkinDlg::CheckFile() {
    if (!m_fileOpen || m_writing)
        return;
    const std::string& path = m_plrFile->FilePath();
    const FileState now = ProbeFile(path);
    if (now.SameStamp(m_knownState)) {
        if (now.readOnlyAttribute != m_knownState.readOnlyAttribute) {
            m_knownState = now;
            m_readOnly = now.exists && CannotBeWritten(path);
            UpdateStatus();
        }
        return;
    }
    m_knownState = now;
    const std::string name = FileNameOf(path);
    if (!now.exists) {
        // The values stay as they were read: the file may come back (renamed
        // back, or written again by the game).
        m_fileVanished = true;
        m_readOnly = false;
        m_notice = name + " was deleted or renamed by another program.";
        UpdateStatus();
        return;
    }
    m_fileVanished = false;
    m_readOnly = CannotBeWritten(path);
    m_plrFile->ReloadFromFile();
    m_notice = name + " was changed by another program; the values shown were re-read.";
    RefreshShownKey();
    UpdateMarks();
    UpdateStatus();
}

void CVelkinDlg::RefreshShownKey() {
    if (!m_fileOpen || Selection(m_sectionList) < 0 || Selection(m_keyList) < 0)
        return;
    // A field holding typed or staged text keeps it, caret and all: only what
    // the file holds is shown again.
    if (FieldModified(m_newValueEdit)) {
        CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
        if (m_plrFile->GetEntryCopy(m_sectionIndex, m_keyIndex, entry))
            ShowFileSide(entry);
    } else {
        ShowCurrentKey();
    }
}

void CVelkinDlg::OnFileLoaded() {
    const std::string& path = m_plrFile->FilePath();
    m_knownState = ProbeFile(path);
    m_fileVanished = false;
    m_readOnly = m_knownState.exists && CannotBeWritten(path);
    m_notice.clear();
    SetTimer(Handle(), kFileWatchTimer, kFileWatchPeriodMs, nullptr);
    UpdateTitle();
    UpdateMarks();
    UpdateStatus();
}

void CVelkinDlg::OnFileClosed() {
    if (Handle())
        KillTimer(Handle(), kFileWatchTimer);
    m_knownState = {};
    m_fileVanished = false;
    m_readOnly = false;
    m_notice.clear();
    UpdateTitle();
    UpdateStatus();
}

void CVelkinDlg::OnNewValueChange() {
    // Typed text counts as an unsaved change from its first character.
    UpdateStatus();
    UpdateValidity();
}

void CVelkinDlg::UpdateTitle() {
    if (m_baseTitle.empty())
        return;
    const std::string title =
        m_fileOpen ? m_baseTitle + " - " + FileNameOf(m_plrFile->FilePath()) : m_baseTitle;
    SetWindowTextA(Handle(), title.c_str());
}

void CVelkinDlg::UpdateStatus() {
    std::string text;
    if (m_fileOpen) {
        if (!m_notice.empty())
            text = m_notice + kStatusSeparator;
        text += m_plrFile->FilePath();
        if (m_readOnly)
            text += std::string(kStatusSeparator) + "read-only";
        text += kStatusSeparator + CountText(UnsavedCount());
    }
    HWND status = Item(IDC_STATUS);
    if (WindowText(status) != text)
        SetWindowTextA(status, text.c_str());
}

void CVelkinDlg::UpdateMarks() {
    const int sections = static_cast<int>(SendMessageA(m_sectionList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < sections; ++i)
        marks::SetMarked(m_sectionList, i, m_fileOpen && m_plrFile->SectionHasStaged(i));
    const int keys = static_cast<int>(SendMessageA(m_keyList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < keys; ++i)
        marks::SetMarked(m_keyList, i, m_fileOpen && m_plrFile->IsStaged(m_sectionIndex, i));
}

void CVelkinDlg::OnRestoreBackup() {
    const std::string path = m_fileOpen ? m_plrFile->FilePath() : std::string();
    CRestoreBackupDlg dialog(Handle(),
                             m_fileOpen ? m_backups->List(path) : std::vector<BackupInfo>());
    if (dialog.DoModal() != IDOK || dialog.Chosen().empty() || !m_fileOpen)
        return;
    std::string bytes;
    std::string reason;
    if (!velkin::ProfileReadFile(dialog.Chosen().c_str(), bytes, &reason)) {
        winui::ShowMessageBox(
            Handle(), "Velkin could not read the backup " + dialog.Chosen() + ":\n" + reason,
            winui::AppName(), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // The file as it is now is backed up too: a restore can be undone.
    if (!QueryKeepOrDiscard() || !PrepareToWrite(true))
        return;
    m_writing = true;
    const bool restored = velkin::ProfileReplaceFile(path.c_str(), bytes, &reason);
    m_writing = false;
    if (restored) {
        // Saved or given up in the question: the file is now the backup.
        m_plrFile->UnstageAll();
        SendMessageA(m_newValueEdit, EM_SETMODIFY, FALSE, 0);
    } else {
        winui::ShowMessageBox(Handle(), "Velkin could not restore " + path + ":\n" + reason,
                              winui::AppName(), MB_ICONEXCLAMATION | MB_OK);
    }
    AfterWrite();
}

void CVelkinDlg::OnReviewChanges() {
    StagePendingEdit();
    ChangeReview review{
        [this] { return m_fileOpen ? m_plrFile->UnsavedChanges() : std::vector<UnsavedChange>(); },
        [this](const std::vector<UnsavedChange>& changes) {
            for (const UnsavedChange& change : changes)
                m_plrFile->Unstage(change);
            if (Selection(m_sectionList) >= 0 && Selection(m_keyList) >= 0)
                ShowCurrentKey();
            UpdateMarks();
            UpdateStatus();
        },
        [this] { SaveAll(); },
    };
    CReviewChangesDlg dialog(Handle(), std::move(review));
    dialog.DoModal();
}
