#pragma once
// The main editor dialog: the view of one editor session. It draws the
// sections and keys of the open file, the key fields, the title and the
// status line, holds the command table, and turns clicks into calls on the
// session (session/EditorSession.h), which asks its questions back through
// this dialog.
#include <windows.h>
#include <shellapi.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/FileOpening.h"
#include "editor/ImportCommand.h"
#include "editor/KeyEditor.h"
#include "editor/KeyLists.h"
#include "editor/PathPicker.h"
#include "editor/PresetsMenu.h"
#include "editor/SafetyNet.h"
#include "editor/SearchPane.h"
#include "editor/StatusLine.h"
#include "editor/SystemPrograms.h"
#include "editor/ShellActions.h"
#include "editor/WindowAnswers.h"
#include "editor/WindowLanguage.h"
#include "editor/WindowPlacement.h"
#include "session/EditorSession.h"
#include "session/SessionView.h"
#include "winui/Dialog.h"
#include "winui/Subclass.h"

class CVelkinDlg : public velkin::winui::Dialog {
public:
    explicit CVelkinDlg(HWND parent = nullptr,
                        velkin::PathPicker& picker = velkin::SystemPathPicker(),
                        velkin::ShellActions& shell = velkin::SystemShell());
    ~CVelkinDlg() override;

    // Every way of opening a file comes here: File > Open, the command line,
    // a drop and the recent files. A path that is not a readable file is
    // reported and nothing changes. A relative path is taken from the
    // current folder.
    bool OpenFile(const std::filesystem::path& path) { return m_opening.Open(path); }
    // The file named on the command line, opened at start instead of the
    // last file. Set before the dialog is created.
    void SetStartFile(const std::filesystem::path& path) { m_startFile = path; }
    // The steady clock the status line's words last by (tests); the
    // system's unless set before the dialog is created.
    void SetTicks(std::function<std::chrono::steady_clock::time_point()> ticks) {
        m_ticks = std::move(ticks);
    }
    // The language the window speaks (set up before the dialog is created:
    // the system's languages in tests, the lang folders in the program's run).
    velkin::WindowLanguage& Language() { return m_language; }
    // The timer that looks at the open file and refreshes the status line.
    static constexpr UINT_PTR kWatchTimer = 0x5AFE;

    // The session the dialog shows (once created): for the tests' eyes.
    velkin::EditorSession& Session() const { return *m_session; }
    // The lists: the key shown, the painter whose drawing a test can watch,
    // the tip whose text a test can read.
    const velkin::KeyLists& Lists() const { return m_lists; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnOK() override;
    void OnCancel() override;
    std::span<const velkin::winui::CommandEntry> Commands() const override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    // The parts given the session and their neighbours, once it exists.
    void ConnectParts();
    // The session's question before unsaved edits go, and what its answer
    // made of the values shown.
    bool QueryKeepOrDiscard();

    // Every word the window shows set again in the language chosen now
    // (VelkinDlgLanguage.cpp).
    void Reword();

    // Drawing what the session holds (VelkinDlgView.cpp).
    void ShowFile();
    // After the session changed values: the shown key's file side (all of
    // it unless the field holds typed text), the marks and the status line.
    void ShowValues();
    void UpdateStatus();
    // Each command enabled only when it acts, as the session says: after each
    // keystroke, selection and change of what is staged.
    void UpdateCommands();

    // Editing and saving (VelkinDlgEdit.cpp).
    void OnSaveAllModified();


    // Undo (VelkinDlgQuickEdit.cpp).
    // Edit > Add Key and Remove Key (VelkinDlgKeys.cpp).
    void OnAddKey();
    void OnRemoveKey();
    // After the history changed what is staged: the key shown as it is held
    // now, the marks and the status.
    void ShowUndone();
    // The Edit menu's Undo and Redo, named after their steps.
    void UpdateEditMenu();




    // The session's questions as message boxes; the text typed as the key
    // fields hold it.
    velkin::WindowAnswers m_answers;
    velkin::PathPicker& m_picker;
    velkin::SystemPrograms m_programs;  // before the session, which looks at it
    velkin::ShellActions& m_shell;
    std::unique_ptr<velkin::EditorSession> m_session;
    std::unique_ptr<velkin::SessionView> m_view;  // what the session shows, asked
    HICON m_icon = nullptr;
    HICON m_smallIcon = nullptr;
    std::filesystem::path m_startFile;
    std::function<std::chrono::steady_clock::time_point()> m_ticks;
    velkin::WindowLanguage m_language;

    velkin::KeyLists m_lists;
    velkin::KeyEditor m_editor{m_picker};

    velkin::WindowPlacement m_placement;
    std::string m_undoText;
    std::string m_redoText;

    velkin::SearchPane m_search;
    velkin::StatusLine m_status;
    velkin::SafetyNet m_safety;
    velkin::ImportCommand m_import{m_picker};
    velkin::FileOpening m_opening{m_picker, m_answers};
    velkin::PresetsMenu m_presets{m_picker, m_shell};
};
