#pragma once
// The main dialog's search field: a drop-down combo box whose list holds the
// hits of the words typed in it. What typing, Enter and Escape do there is
// kept here; which keys are hits is the dialog's business.
//
// Enter and Escape never reach the dialog from the field (there they would
// press Close): Enter sends the dialog WM_COMMAND with kChooseCode, Escape
// empties the field.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "winui/Subclass.h"

namespace velkin {

class SearchField {
public:
    // The notification of Enter in the field: choose the highlighted hit, or
    // the first when none is.
    static constexpr WORD kChooseCode = 0x4001;
    // Rows the open list shows before it scrolls.
    static constexpr int kVisibleRows = 16;

    SearchField() = default;
    ~SearchField();
    SearchField(const SearchField&) = delete;
    SearchField& operator=(const SearchField&) = delete;

    void Attach(HWND combo);
    void Detach();

    std::string Text() const;
    // Replaces the list by the labels, keeping the typed text and the caret.
    // The list drops down while the field has the focus and there are hits,
    // with none highlighted, so that the first arrow key goes to the first.
    // note: a line after the hits that is none (the program's words, UTF-8).
    void ShowHits(const std::vector<std::string>& labels, const std::string& note = {});
    // Empties the text and the list, and closes the list.
    void Clear();
    // The highlighted item of the list, if any.
    std::optional<int> Highlighted() const;
    void SetText(const std::string& text);
    bool HasFocus() const;
    void Enable(bool enabled);
    // Puts the focus in the field, its text selected, as Tab would; nothing
    // when the field is disabled.
    void Focus();

private:
    // Enter and Escape in the field's edit.
    std::optional<LRESULT> OnEditMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void DropDown(bool show);
    // An open list as tall as its rows, up to kVisibleRows.
    void FitListHeight(int rows);

    HWND m_combo = nullptr;
    HWND m_edit = nullptr;
    HWND m_list = nullptr;
    winui::Subclass m_subclass;
};

}  // namespace velkin
