#pragma once
// The main window's import of settings from another profile: the file asked
// for as Open asks, the keys whose values differ offered in the Import
// Settings dialog, and the ticked values staged as if typed. Nothing is
// written until the user saves.
#include <windows.h>

#include <functional>

#include "editor/PathPicker.h"
#include "session/EditorSession.h"

namespace velkin {

class ImportCommand {
public:
    struct Neighbours {
        std::function<void()> stagePending;  // the text typed is staged first
        std::function<void()> staged;        // values staged: the key shown, marks, status
    };

    explicit ImportCommand(PathPicker& picker) : m_picker(picker) {}
    void Attach(HWND window, EditorSession& session, Neighbours neighbours);
    void Run();

private:
    PathPicker& m_picker;
    HWND m_window = nullptr;
    EditorSession* m_session = nullptr;
    Neighbours m_neighbours;
};

}  // namespace velkin
