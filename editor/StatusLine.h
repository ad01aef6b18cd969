#pragma once
// The main window's status line and title: the session's words on the open
// file and its unsaved edits, the file's name in the title (wide, for any
// name), and the word when it is no profile, which no save writes.
#include <windows.h>

#include <string>

#include "session/EditorSession.h"

namespace velkin {

class StatusLine {
public:
    // The title is the window's caption in the language chosen, the file's
    // name after it.
    void Attach(HWND window, HWND line, const EditorSession& session);
    // Both as the session says now; changed only where they differ.
    void Show();

private:
    HWND m_window = nullptr;
    HWND m_line = nullptr;
    const EditorSession* m_session = nullptr;
};

}  // namespace velkin
