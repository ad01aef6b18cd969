#pragma once
// The Import Settings dialog: the keys whose values differ between the open
// profile and another one, one row each ("Section", "Key", "This file",
// "Other file") with a check box, unticked at first. The section filter
// narrows the rows shown; Select All and Select None tick or untick the rows
// shown; a tick stays when the filter hides its row. Stage Selected gives the
// ticked rows, Cancel none. What staging does is the main dialog's business.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "session/EditorSession.h"
#include "winui/Dialog.h"

namespace velkin {

class ImportDialog : public winui::Dialog {
public:
    // rows: each with a value on the other file's side; otherFile: its path,
    // shown above the list.
    ImportDialog(HWND parent, std::vector<velkin::ComparisonRow> rows,
                 std::filesystem::path otherFile);

    // After Stage Selected, the ticked rows in list order; empty otherwise.
    const std::vector<velkin::ComparisonRow>& Chosen() const { return m_chosen; }

    // The texts of a row's four columns.
    static std::vector<std::string> ColumnTexts(const velkin::ComparisonRow& row);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    std::span<const winui::CommandEntry> Commands() const override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    // Stage Selected stages the ticked rows: enabled only with one.
    void UpdateStageButton();
    void OnFilterChange();
    void OnSelectAll();
    void OnSelectNone();
    // Lists the rows of the section chosen in the filter, ticked as they were.
    void Fill();
    // Takes the ticks of the rows shown from the list.
    void Harvest();
    void TickShown(bool ticked);

    std::vector<velkin::ComparisonRow> m_rows;
    std::vector<bool> m_ticked;           // per row of m_rows
    std::vector<std::size_t> m_shown;     // the rows listed, by list position
    std::vector<std::string> m_sections;  // the filter's sections, in row order
    std::filesystem::path m_otherFile;
    std::vector<velkin::ComparisonRow> m_chosen;
    bool m_filling = false;  // the button is set once the list is filled or ticked
};

}  // namespace velkin
