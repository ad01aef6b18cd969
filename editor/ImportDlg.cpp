#include "editor/ImportDlg.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "editor/resource.h"
#include "lang/Texts.h"
#include "profile/CodePage.h"
#include "session/PresetView.h"
#include "winui/CheckList.h"
#include "winui/DialogTexts.h"
#include "winui/WideText.h"

namespace velkin {

namespace {

constexpr const char* kColumns[] = {"dlg.import.column.section", "dlg.import.column.key",
                                    "dlg.import.column.this", "dlg.import.column.theirs"};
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
    // The profile's bytes as the game reads them; the mark of a key a file
    // lacks is the program's word.
    const auto value = [](const std::optional<std::string>& bytes) {
        return bytes ? ProfileTextForMessage(*bytes) : lang::Text("dlg.import.absent");
    };
    return {ProfileTextForMessage(row.key.SectionName()), ProfileTextForMessage(row.key.KeyName()), value(row.valueA),
            value(row.valueB)};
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
    static constexpr winui::ItemText kTexts[] = {
        {IDC_IMPORT_FROM, "dlg.import.intro", 2},
        {IDC_IMPORT_FROM, "dlg.import.from", 1},
        {IDC_SECTION_FILTER, "dlg.import.show", 1},
        {IDC_SELECT_ALL, "dlg.import.select-all"},
        {IDC_SELECT_NONE, "dlg.import.select-none"},
        {IDOK, "dlg.import.ok"},
        {IDCANCEL, "dlg.import.cancel"},
    };
    winui::SetTexts(Handle(), "dlg.import.caption", kTexts);
    SetDlgItemTextW(Handle(), IDC_IMPORT_FROM, m_otherFile.c_str());

    HWND filter = Item(IDC_SECTION_FILTER);
    SendMessageW(filter, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(winui::Wide(lang::Text("dlg.import.all-sections")).c_str()));
    for (const velkin::ComparisonRow& row : m_rows) {
        const bool listed =
            std::any_of(m_sections.begin(), m_sections.end(), [&](const std::string& name) {
                return velkin::SameSectionName(name, row.key.SectionName());
            });
        if (!listed) {
            m_sections.push_back(row.key.SectionName());
            SendMessageW(filter, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(winui::Wide(ProfileTextForMessage(row.key.SectionName())).c_str()));
        }
    }
    SendMessageA(filter, CB_SETCURSEL, 0, 0);

    HWND list = Item(IDC_IMPORT_LIST);
    const std::string columns[] = {lang::Text(kColumns[0]), lang::Text(kColumns[1]),
                                   lang::Text(kColumns[2]), lang::Text(kColumns[3])};
    const char* const names[] = {columns[0].c_str(), columns[1].c_str(), columns[2].c_str(),
                                 columns[3].c_str()};
    winui::SetUpCheckList(list, names, kColumnShare);
    // The section names are in the drop-down by now: the profile's, short
    // enough, and seen whole where they fit.
    winui::FitToTexts(Handle());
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
        std::vector<std::wstring> texts;
        for (const std::string& text : ColumnTexts(m_rows[r]))
            texts.push_back(winui::Wide(text));
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(m_shown.size());
        item.pszText = texts[0].data();
        const int index = static_cast<int>(
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        for (int column = 1; column < 4; ++column) {
            LVITEMW cell = {};
            cell.iSubItem = column;
            cell.pszText = texts[static_cast<std::size_t>(column)].data();
            SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index),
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
