#pragma once
// The main window's Presets menu: its items listed from the folder each time
// it opens, a preset applied as the import's Stage Selected stages (its
// questions as message boxes with No the default), Save as Preset and
// Manage Presets. Nothing is written to the profile until the user saves.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/PathPicker.h"
#include "editor/ShellActions.h"
#include "editor/resource.h"
#include "session/EditorSession.h"
#include "session/SessionView.h"

namespace velkin {

class PresetsMenu {
public:
    // The menu's items that name presets.
    static constexpr std::size_t kItems = ID_PRESET_LAST - ID_PRESET_FIRST + 1;

    // What the menu asks of and tells its neighbours.
    struct Neighbours {
        std::function<void()> stagePending;      // the text typed is staged first
        std::function<std::optional<std::int32_t>()> section;  // the section chosen, if any
        std::function<void()> applied;           // values staged: the window shows them
    };

    PresetsMenu(PathPicker& picker, ShellActions& shell) : m_picker(picker), m_shell(shell) {}
    void Attach(HWND window, EditorSession& session, const SessionView& view, Neighbours neighbours);

    // The menu's items, from the folder as it is when the menu opens.
    void Update(HMENU popup);
    void ApplyItem(std::size_t index);
    void OnSave();
    void OnManage();

private:
    void Apply(const std::string& name);

    PathPicker& m_picker;
    ShellActions& m_shell;
    HWND m_window = nullptr;
    EditorSession* m_session = nullptr;
    const SessionView* m_view = nullptr;
    Neighbours m_neighbours;
    std::vector<std::string> m_items;  // the presets the menu lists, in its order
};

}  // namespace velkin
