#pragma once
// The main editor dialog: the sections and keys of one opened .plr file, the
// key fields, and the commands that stage, write, revert and open.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "editor/FileState.h"
#include "editor/PathPicker.h"
#include "editor/SearchField.h"
#include "player/KeySearch.h"
#include "player/PlrFile.h"
#include "winui/Dialog.h"

class BackupStore;
class MarkedListPainter;

class CVelkinDlg : public winui::Dialog {
public:
    explicit CVelkinDlg(HWND parent = nullptr, IPathPicker& picker = SystemPathPicker());
    ~CVelkinDlg() override;

    // Browsing (VelkinDlg.cpp).
    void LoadPlrFile(const char* path);
    void ClosePlrFile();
    void ClearLists();
    void ClearKeyFields();
    void ShowCurrentKey();
    // What the file holds for the key: its value and its comment.
    void ShowFileSide(const CZr_KeyEntry& entry);
    void ReadSettings();

    // Opening (VelkinDlgOpen.cpp). Every way of opening a file comes here:
    // File > Open, the command line, a drop and the recent files. A path
    // that is not a readable file is reported and nothing changes. A
    // relative path is taken from the current folder.
    bool OpenFile(const std::string& path);
    // The file named on the command line, opened at start instead of the
    // last file. Set before the dialog is created.
    void SetStartFile(const std::string& path) { m_startFile = path; }

    // State, for the tests' eyes only.
    const std::string& SettingsPath() const { return m_settingsPath; }
    bool FileOpen() const { return m_fileOpen; }
    CZr_PlrFile* PlrFile() const { return m_fileOpen ? m_plrFile.get() : nullptr; }
    bool ConfirmEachWrite() const { return m_confirmEachWrite; }
    bool OpenLastAtStartup() const { return m_openLastAtStartup; }
    std::int32_t SectionIndex() const { return m_sectionIndex; }
    std::int32_t KeyIndex() const { return m_keyIndex; }
    const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }

    // The safety net (VelkinDlgSafety.cpp).
    // Asks "Save changes to <file name>?" when something is unsaved and the
    // option asks for it. True when the caller may go on (saved, discarded,
    // or nothing to ask); false keeps the window and the edits as they are.
    bool QueryKeepOrDiscard();
    // Before any write to the open profile: asks before creating again a file
    // that another program removed, and backs the file up (the first time in
    // the run, or every time). False when nothing is to be written.
    bool PrepareToWrite(bool backUpEveryTime = false);
    // Staged keys, plus the text typed in the new-value field for a key and
    // not staged yet.
    std::size_t UnsavedCount() const;
    bool AskBeforeDiscarding() const { return m_askBeforeDiscarding; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnOK() override;
    void OnCancel() override;
    std::span<const winui::CommandEntry> Commands() const override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    // Browsing (VelkinDlg.cpp).
    void OnSectionSelChange();
    void OnKeySelChange();
    void OnKeyDblClk();
    void OnPaint();

    // Editing and saving (VelkinDlgEdit.cpp).
    void OnNewValueKillFocus();
    void OnSaveCurrentKey();
    void OnRevert();
    void OnSaveAllModified();
    void OnOpenPlrFile();
    void OnBrowseForPath();
    void OnExit();
    void OnOptions();
    void OnAbout();
    // The validity line: whether the typed text fits the shown key.
    void UpdateValidity();

    // Searching (VelkinDlgSearch.cpp).
    void OnSearchEditChange();
    void OnSearchChosen();
    void OnSearchEnter();
    void OnFind();
    void ChooseSearchHit(int index);
    void ClearSearch();

    // Opening (VelkinDlgOpen.cpp).
    void OnDropFiles(HDROP drop);
    template <int N>
    void OnRecentFile() {
        OpenRecentFile(N);
    }
    void OpenRecentFile(std::size_t index);
    // Puts the path first in the recent files (and in "Last File" while the
    // reopen option is on), in the settings file and in the File menu.
    void RememberOpened(const std::string& path);
    void ShowRecentFiles();

    // The loaded file, or the invalid-argument error when there is none.
    CZr_PlrFile& File();
    // The new value as typed: at most its first 511 characters.
    std::string NewValueText() const;
    std::int32_t Selection(HWND list) const;
    // Tells the user of the writes of a save that were refused or failed.
    void ReportWriteFailures(const velkin::SaveReport& report);

    // The safety net (VelkinDlgSafety.cpp).
    void InitSafetyNet(bool askBeforeDiscarding);
    INT_PTR OnSafetyMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    void OnFileLoaded();
    void OnFileClosed();
    void OnRestoreBackup();
    void OnReviewChanges();
    void OnNewValueChange();
    // Save All Modified for every caller: backup first, then the save.
    void SaveAll();
    // After a write to the open file (made or failed): the file's state is
    // taken as ours, its values brought up to date, the save's failures
    // reported, the display renewed.
    void AfterWrite(const velkin::SaveReport& report = {});
    // Looks at the open file's stamp: another program's change is read again.
    void CheckFile();
    bool PendingFieldEdit() const;
    // Stages the text typed for the shown key, as leaving the field does.
    void StagePendingEdit();
    // Shows the shown key's file value and comment again; the new-value
    // field too unless it holds typed text.
    void RefreshShownKey();
    void UpdateTitle();
    void UpdateStatus();
    void UpdateMarks();

    // Import from another profile (VelkinDlgImport.cpp).
    void OnImport();

    HICON m_icon = nullptr;
    HICON m_smallIcon = nullptr;
    std::unique_ptr<CZr_PlrFile> m_plrFile;
    HWND m_sectionList = nullptr;
    HWND m_keyList = nullptr;
    HWND m_keyNameText = nullptr;
    HWND m_newValueEdit = nullptr;
    HWND m_keyInfoEdit = nullptr;
    HWND m_storedValueText = nullptr;
    HWND m_keyTypeText = nullptr;
    HWND m_browseButton = nullptr;
    std::string m_settingsPath;
    std::int32_t m_sectionIndex = 0;
    std::int32_t m_keyIndex = 0;
    bool m_fileOpen = false;
    bool m_confirmEachWrite = false;
    bool m_openLastAtStartup = false;
    HWND m_validValuesEdit = nullptr;
    HWND m_validityText = nullptr;
    bool m_keyShown = false;  // the key fields show a key of the open file

    CSearchField m_search;
    velkin::KeySearch m_keySearch;
    std::vector<velkin::KeySearch::Hit> m_searchHits;  // the search list's items

    std::string m_startFile;
    std::vector<std::string> m_recentFiles;  // as the File menu lists them

    IPathPicker& m_picker;

    // The safety net (VelkinDlgSafety.cpp).
    std::unique_ptr<BackupStore> m_backups;
    std::unique_ptr<MarkedListPainter> m_painter;
    std::set<std::string> m_backedUp;  // profiles backed up in this run, lower case
    std::string m_baseTitle;
    std::string m_notice;  // what happened to the file, for the status line
    FileState m_knownState;
    bool m_fileVanished = false;
    bool m_readOnly = false;
    bool m_writing = false;
    bool m_askBeforeDiscarding = true;
};
