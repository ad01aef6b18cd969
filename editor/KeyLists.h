#pragma once
// The main window's Sections and Keys lists: filled from the session's view,
// each section with its mark and count of unsaved edits, each key with its
// value beside its name (staged or the file's, and whether it fits), the
// value column, the tip that shows a value the list cuts, and the keys the
// Keys list takes itself (Space switches, Shift+Delete removes). The items
// stay the names, so the search and a screen reader see the names.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/KeyListTip.h"
#include "editor/KeyRows.h"
#include "editor/MarkedList.h"
#include "session/SessionView.h"
#include "winui/Subclass.h"

namespace velkin {

class KeyLists {
public:
    // What the lists tell and ask their neighbours.
    struct Neighbours {
        std::function<void()> sectionChosen;  // another section: no key shown
        std::function<void()> keyChosen;      // a key chosen: shown
        // The text typed for the shown key, when it was typed into.
        std::function<std::optional<std::string>()> typed;
        // That text put back in the field, after the key was chosen again.
        std::function<void(const std::string&)> retype;
        // A key of the Keys list's own as the window's command (Space,
        // Shift+Delete); the command is asked first whether it acts.
        std::function<bool(int command)> wants;
        std::function<void(int command)> command;
    };

    void Attach(HWND dialog, HWND sections, HWND keys, HFONT font, const SessionView& view,
                Neighbours neighbours);
    void Detach();
    // The dialog's font changed: measured and drawn with it from now on.
    void SetFont(HFONT font);

    // A file just opened, or none: its sections, nothing chosen yet.
    void ShowFile();
    void OnSectionSelChange();
    void OnKeySelChange();
    // The key chosen as clicks on the section and then on the key choose it.
    void Choose(KeyRef key);
    // The key shown (its section and place), and what the lists select now.
    KeyRef Shown() const { return m_shown; }
    std::optional<KeyRef> Selected() const;
    std::optional<std::int32_t> SelectedSection() const { return Selection(m_sections); }

    // The marks of staged keys and sections, the rows' values and the
    // sections' counts; rows that changed are drawn again.
    void UpdateMarks();
    // Where the values start, for the names and the list's width now.
    void UpdateValueColumn();
    // Makes the lists again when the file's sections or the shown section's
    // keys are not those listed (by count; by name too when asked), the key
    // shown found again by its names, with the text typed for it. True when
    // that key was chosen again.
    bool KeepInStep(bool compareNames);

    // The window's messages for the lists; true when handled.
    bool OnDrawItem(const DRAWITEMSTRUCT& item);
    bool OnNotify(const NMHDR& header) { return m_tip.OnNotify(header); }

    MarkedListPainter& Painter() const { return *m_painter; }
    const KeyListTip& Tip() const { return m_tip; }
    HWND KeyList() const { return m_keys; }

private:
    // The list's selected row; none when nothing is selected.
    static std::optional<std::int32_t> Selection(HWND list);
    // A row's whole value when the list cuts it, for the tip; else "".
    std::string CutValue(int row);

    HWND m_dialog = nullptr;
    HWND m_sections = nullptr;
    HWND m_keys = nullptr;
    const SessionView* m_view = nullptr;
    Neighbours m_neighbours;
    std::unique_ptr<MarkedListPainter> m_painter;
    KeyRows m_rows;
    std::vector<std::size_t> m_sectionCounts;
    int m_widestKeyName = 0;
    int m_valueColumn = 0;
    KeyRef m_shown;
    winui::Subclass m_keyListKeys;
    KeyListTip m_tip;
};

}  // namespace velkin
