#include "editor/ImportDlg.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "editor/resource.h"
#include "session/PresetView.h"
#include "winui/CheckList.h"

namespace velkin {

namespace {

constexpr const char* kAllSections = "All sections";
constexpr const char* kColumns[] = {"Section", "Key", "This file", "Other file"};
// Shares of the list's width, in percent; the last column takes the rest.
constexpr int kColumnShare[] = {24, 36, 20};


}  // namespace

ImportDialog::ImportDialog(HWND parent, std::vector<velkin::ComparisonRow> rows,
                           std::filesystem::path otherFile)
    : Dialog(IDD_IMPORT_SETTINGS, parent),
      m_rows(std::move(rows)),
      m_ticked(m_rows.size(), false),
      m_otherFile(std::move(otherFile)) {
    // The template holds a list view: its class must be registered first.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
}

std::vector<std::string> ImportDialog::ColumnTexts(const velkin::ComparisonRow& row) {
    return {row.key.SectionName(), row.key.KeyName(), row.valueA.value_or(velkin::kAbsentValue),
            row.valueB.value_or(velkin::kAbsentValue)};
}

std::span<const winui::CommandEntry> ImportDialog::Commands() const {
    using winui::Call;
    using D = ImportDialog;
    static constexpr winui::CommandEntry kCommands[] = {
        {IDC_SECTION_FILTER, CBN_SELCHANGE, &Call<D, &D::OnFilterChange>},
        {IDC_SELECT_ALL, BN_CLICKED, &Call<D, &D::OnSelectAll>},
        {IDC_SELECT_NONE, BN_CLICKED, &Call<D, &D::OnSelectNone>},
    };
    return kCommands;
}

bool ImportDialog::OnInitDialog() {
    SetDlgItemTextW(Handle(), IDC_IMPORT_FROM, m_otherFile.c_str());

    HWND filter = Item(IDC_SECTION_FILTER);
    SendMessageA(filter, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kAllSections));
    for (const velkin::ComparisonRow& row : m_rows) {
        const bool listed =
            std::any_of(m_sections.begin(), m_sections.end(), [&](const std::string& name) {
                return velkin::SameSectionName(name, row.key.SectionName());
            });
        if (!listed) {
            m_sections.push_back(row.key.SectionName());
            SendMessageA(filter, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(row.key.SectionName().c_str()));
        }
    }
    SendMessageA(filter, CB_SETCURSEL, 0, 0);

    HWND list = Item(IDC_IMPORT_LIST);
    winui::SetUpCheckList(list, kColumns, kColumnShare);
    Fill();
    // The list takes the focus, on its first row: Space ticks at once.
    LVITEMA first = {};
    first.stateMask = LVIS_FOCUSED;
    first.state = LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&first));
    SetFocus(list);
    return false;
}

void ImportDialog::Fill() {
    HWND list = Item(IDC_IMPORT_LIST);
    const LRESULT choice = SendMessageA(Item(IDC_SECTION_FILTER), CB_GETCURSEL, 0, 0);
    const std::string* section = choice > 0 && static_cast<std::size_t>(choice) <= m_sections.size()
                                     ? &m_sections[static_cast<std::size_t>(choice) - 1]
                                     : nullptr;
    m_filling = true;
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    m_shown.clear();
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        if (section && !velkin::SameSectionName(*section, m_rows[r].key.SectionName()))
            continue;
        const std::vector<std::string> texts = ColumnTexts(m_rows[r]);
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(m_shown.size());
        item.pszText = const_cast<char*>(texts[0].c_str());
        const int index = static_cast<int>(
            SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        for (int column = 1; column < 4; ++column) {
            LVITEMA cell = {};
            cell.iSubItem = column;
            cell.pszText = const_cast<char*>(texts[static_cast<std::size_t>(column)].c_str());
            SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&cell));
        }
        winui::SetTicked(list, index, m_ticked[r]);
        m_shown.push_back(r);
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    m_filling = false;
    UpdateStageButton();
}

void ImportDialog::Harvest() {
    HWND list = Item(IDC_IMPORT_LIST);
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        m_ticked[m_shown[i]] = winui::IsTicked(list, static_cast<int>(i));
}

void ImportDialog::TickShown(bool ticked) {
    HWND list = Item(IDC_IMPORT_LIST);
    m_filling = true;
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        winui::SetTicked(list, static_cast<int>(i), ticked);
    m_filling = false;
    UpdateStageButton();
}

INT_PTR ImportDialog::OnMessage(UINT message, WPARAM, LPARAM lParam, bool&) {
    // A tick comes as a change of the row's state image.
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (message == WM_NOTIFY && !m_filling && header && header->idFrom == IDC_IMPORT_LIST &&
        header->code == LVN_ITEMCHANGED &&
        (reinterpret_cast<const NMLISTVIEW*>(lParam)->uChanged & LVIF_STATE))
        UpdateStageButton();
    return FALSE;
}

void ImportDialog::UpdateStageButton() {
    // The rows shown say for themselves (their ticks are harvested later);
    // the others as they were left.
    HWND list = Item(IDC_IMPORT_LIST);
    std::vector<bool> ticked = m_ticked;
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        ticked[m_shown[i]] = winui::IsTicked(list, static_cast<int>(i));
    const bool any = std::find(ticked.begin(), ticked.end(), true) != ticked.end();
    HWND button = Item(IDOK);
    if (!any && GetFocus() == button)
        SendMessageA(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list), TRUE);
    EnableWindow(button, any);
}

void ImportDialog::OnFilterChange() {
    Harvest();
    Fill();
}

void ImportDialog::OnSelectAll() {
    TickShown(true);
}

void ImportDialog::OnSelectNone() {
    TickShown(false);
}

void ImportDialog::OnOK() {
    Harvest();
    m_chosen.clear();
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        if (m_ticked[r])
            m_chosen.push_back(m_rows[r]);
    }
    Dialog::OnOK();
}

}  // namespace velkin
