#include "editor/SavePresetDlg.h"

#include <commctrl.h>

#include <utility>

#include "editor/resource.h"
#include "lang/Texts.h"
#include "profile/CodePage.h"
#include "winui/CheckList.h"
#include "winui/DialogTexts.h"
#include "winui/MessageBox.h"
#include "winui/WideText.h"

namespace velkin {

namespace {

constexpr const char* kColumns[] = {"dlg.savepreset.column.section", "dlg.savepreset.column.key",
                                    "dlg.savepreset.column.value", "dlg.savepreset.column.note"};
// Shares of the list's width, in percent; the last column takes the rest.
constexpr int kColumnShare[] = {24, 36, 24};


}  // namespace

SavePresetDialog::SavePresetDialog(HWND parent, velkin::PresetStore store, std::string section,
                                   Candidates candidates)
    : Dialog(IDD_SAVE_PRESET, parent),
      m_store(std::move(store)),
      m_section(std::move(section)),
      m_candidates(std::move(candidates)) {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
}

std::string SavePresetDialog::Note(const velkin::PresetValue& value) {
    switch (velkin::KindOf(value)) {
    case velkin::PresetValueKind::Program:
        return lang::Text("dlg.savepreset.note.program");
    case velkin::PresetValueKind::Machine:
        return lang::Text("dlg.savepreset.note.machine");
    case velkin::PresetValueKind::Plain:
        break;
    }
    return "";
}

bool SavePresetDialog::TickedAtFirst(const velkin::PresetValue& value) {
    return Note(value).empty();
}

std::span<const winui::CommandEntry> SavePresetDialog::Commands() const {
    using winui::Call;
    using D = SavePresetDialog;
    static constexpr winui::CommandEntry kCommands[] = {
        {IDC_PRESET_SCOPE, CBN_SELCHANGE, &Call<D, &D::OnScopeChange>},
        {IDC_SELECT_ALL, BN_CLICKED, &Call<D, &D::OnSelectAll>},
        {IDC_SELECT_NONE, BN_CLICKED, &Call<D, &D::OnSelectNone>},
    };
    return kCommands;
}

bool SavePresetDialog::OnInitDialog() {
    static constexpr winui::ItemText kTexts[] = {
        {IDC_PRESET_NAME, "dlg.savepreset.name", 1},
        {IDC_PRESET_DESCRIPTION, "dlg.savepreset.description", 1},
        {IDC_PRESET_SCOPE, "dlg.savepreset.take", 1},
        {IDC_PRESET_KEYS, "dlg.savepreset.intro", 1},
        {IDC_SELECT_ALL, "dlg.savepreset.select-all"},
        {IDC_SELECT_NONE, "dlg.savepreset.select-none"},
        {IDOK, "dlg.savepreset.ok"},
        {IDCANCEL, "dlg.savepreset.cancel"},
    };
    winui::SetTexts(Handle(), "dlg.savepreset.caption", kTexts);
    HWND scope = Item(IDC_PRESET_SCOPE);
    const std::string choices[] = {
        lang::Format("dlg.savepreset.scope.section", {velkin::ProfileTextForMessage(m_section)}),
        lang::Text("dlg.savepreset.scope.edits"),
        lang::Text("dlg.savepreset.scope.differs"),
    };
    for (const std::string& choice : choices)
        SendMessageW(scope, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(winui::Wide(choice).c_str()));
    SendMessageA(scope, CB_SETCURSEL, 0, 0);

    HWND list = Item(IDC_PRESET_KEYS);
    const std::string columns[] = {lang::Text(kColumns[0]), lang::Text(kColumns[1]),
                                   lang::Text(kColumns[2]), lang::Text(kColumns[3])};
    const char* const names[] = {columns[0].c_str(), columns[1].c_str(), columns[2].c_str(),
                                 columns[3].c_str()};
    winui::SetUpCheckList(list, names, kColumnShare);
    winui::FitToTexts(Handle());
    std::string reason;
    if (!m_candidates(Scope::Section, m_values, reason))
        m_values.clear();
    Fill();
    SetFocus(Item(IDC_PRESET_NAME));
    return false;
}

void SavePresetDialog::Fill() {
    HWND list = Item(IDC_PRESET_KEYS);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    // One group per section, headed by its name, where the list can show groups.
    SendMessageW(list, LVM_REMOVEALLGROUPS, 0, 0);
    const bool grouped = SendMessageW(list, LVM_ENABLEGROUPVIEW, TRUE, 0) >= 0;
    std::vector<std::string> groups;
    for (std::size_t r = 0; r < m_values.size(); ++r) {
        const velkin::PresetValue& value = m_values[r];
        // The profile's bytes as the game reads them, the note in the program's words.
        std::wstring texts[] = {winui::Wide(velkin::ProfileTextForMessage(value.section)),
                                winui::Wide(velkin::ProfileTextForMessage(value.key)),
                                winui::Wide(velkin::ProfileTextForMessage(value.value)),
                                winui::Wide(Note(value))};
        if (grouped && (groups.empty() || !velkin::SameSectionName(groups.back(), value.section))) {
            groups.push_back(value.section);
            std::wstring header = winui::Wide(velkin::ProfileTextForMessage(value.section));
            LVGROUP group = {};
            group.cbSize = sizeof group;
            group.mask = LVGF_HEADER | LVGF_GROUPID;
            group.pszHeader = header.data();
            group.iGroupId = static_cast<int>(groups.size());
            SendMessageW(list, LVM_INSERTGROUP, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(&group));
        }
        LVITEMW item = {};
        item.mask = LVIF_TEXT | (grouped ? LVIF_GROUPID : 0u);
        item.iGroupId = static_cast<int>(groups.size());
        item.iItem = static_cast<int>(r);
        item.pszText = texts[0].data();
        const int index = static_cast<int>(
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        for (int column = 1; column < 4; ++column) {
            LVITEMW cell = {};
            cell.iSubItem = column;
            cell.pszText = texts[column].data();
            SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&cell));
        }
        winui::SetTicked(list, index, TickedAtFirst(value));
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void SavePresetDialog::OnScopeChange() {
    HWND scope = Item(IDC_PRESET_SCOPE);
    const int chosen = static_cast<int>(SendMessageA(scope, CB_GETCURSEL, 0, 0));
    if (chosen < 0 || chosen == m_scope)
        return;
    std::vector<velkin::PresetValue> values;
    std::string reason;
    if (!m_candidates(static_cast<Scope>(chosen), values, reason)) {
        // Cancelled, or the file could not be read: the rows stay as they were.
        SendMessageA(scope, CB_SETCURSEL, static_cast<WPARAM>(m_scope), 0);
        if (!reason.empty())
            winui::ShowMessageBox(Handle(), reason, winui::AppName(), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    m_scope = chosen;
    m_values = std::move(values);
    Fill();
}

void SavePresetDialog::TickAll(bool ticked) {
    HWND list = Item(IDC_PRESET_KEYS);
    for (std::size_t i = 0; i < m_values.size(); ++i)
        winui::SetTicked(list, static_cast<int>(i), ticked);
}

void SavePresetDialog::OnSelectAll() {
    TickAll(true);
}

void SavePresetDialog::OnSelectNone() {
    TickAll(false);
}

void SavePresetDialog::OnOK() {
    velkin::Preset preset;
    preset.name = winui::WindowTextUtf8(Item(IDC_PRESET_NAME));
    preset.description = winui::WindowTextUtf8(Item(IDC_PRESET_DESCRIPTION));
    HWND list = Item(IDC_PRESET_KEYS);
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        if (winui::IsTicked(list, static_cast<int>(i)))
            preset.values.push_back(m_values[i]);
    }
    const auto warn = [this](const std::string& text) {
        winui::ShowMessageBox(Handle(), text, winui::AppName(), MB_ICONEXCLAMATION | MB_OK);
    };
    if (const std::string why = velkin::PresetNameProblem(preset.name); !why.empty()) {
        warn(why);
        SetFocus(Item(IDC_PRESET_NAME));
        return;
    }
    if (preset.values.empty()) {
        warn(lang::Text("dlg.savepreset.none-ticked"));
        return;
    }
    std::string reason;
    velkin::PresetStore::Saved saved = m_store.Save(preset, false, &m_written, &reason);
    if (saved == velkin::PresetStore::Saved::Exists) {
        if (winui::ShowMessageBox(
                Handle(), lang::Format("msg.presets.replace", {preset.name}),
                winui::AppName(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return;
        saved = m_store.Save(preset, true, &m_written, &reason);
    }
    if (saved != velkin::PresetStore::Saved::Written) {
        warn(lang::Format("dlg.savepreset.not-saved", {reason}));
        return;
    }
    m_name = preset.name;
    Dialog::OnOK();
}

}  // namespace velkin
