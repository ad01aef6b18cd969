#pragma once
// The main editor dialog: the sections and keys of one opened .plr file, the
// key fields, and the commands that stage, write, revert and open.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "editor/PathPicker.h"
#include "editor/SearchField.h"
#include "player/KeySearch.h"
#include "player/PlrFile.h"
#include "winui/Dialog.h"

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

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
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
    void OnNewValueChange();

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
    // Tells the user of writes that failed since the last look.
    void ReportWriteFailures();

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
};
