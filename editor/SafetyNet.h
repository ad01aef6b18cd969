#pragma once
// The main window's safety net around the open file: restoring a backup, the
// review of unsaved changes, and what the watch on the file finds (another
// program's change or removal). The session does the work; the part shows
// its dialogs and what came of them.
#include <windows.h>

#include <functional>

#include "session/EditorSession.h"

namespace velkin {

class SafetyNet {
public:
    // What the safety net asks of and tells its neighbours.
    struct Neighbours {
        std::function<void()> stagePending;  // the text typed is staged first
        std::function<void()> forgetTyped;   // the field's text is the file's again
        std::function<void()> unstaged;      // values unstaged: the key shown, marks, status
        std::function<void()> reread;        // the file read again: lists in step, values shown
        std::function<void()> showValues;    // after a save or a restore
        std::function<void()> status;        // only the status line's words changed
    };

    void Attach(HWND window, EditorSession& session, Neighbours neighbours);
    void CheckFile();
    void OnRestoreBackup();
    void OnReviewChanges();

private:
    HWND m_window = nullptr;
    EditorSession* m_session = nullptr;
    Neighbours m_neighbours;
};

}  // namespace velkin
