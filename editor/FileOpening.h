#pragma once
// The main window's ways of opening a file: the one place every open goes
// through, File > Open, a drop of files on the window, and the recent files
// of the File menu.
#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "editor/PathPicker.h"
#include "editor/WindowAnswers.h"
#include "session/EditorSession.h"

namespace velkin {

class FileOpening {
public:
    // What opening tells its neighbours.
    struct Neighbours {
        std::function<void()> opened;   // another file, or none: the window shows it
        std::function<void()> refused;  // not opened: the values shown as they are held
    };

    FileOpening(PathPicker& picker, WindowAnswers& answers)
        : m_picker(picker), m_answers(answers) {}
    void Attach(HWND window, EditorSession& session, Neighbours neighbours);

    // Every way of opening a file comes here. A path that is not a readable
    // file is reported and nothing changes. A relative path is taken from
    // the current folder.
    bool Open(const std::filesystem::path& path);
    // An open refused (EditorSession::CannotOpenText), told over the window.
    void TellCannotOpen(const std::string& text);
    void OnOpen();
    void OnDrop(HDROP drop);
    void OpenRecent(std::size_t index);
    // The File menu's recent files, as the session holds them.
    void ShowRecentFiles();

private:
    PathPicker& m_picker;
    WindowAnswers& m_answers;
    HWND m_window = nullptr;
    EditorSession* m_session = nullptr;
    Neighbours m_neighbours;
};

}  // namespace velkin
