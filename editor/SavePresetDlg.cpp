#include "editor/SavePresetDlg.h"

#include <commctrl.h>

#include <utility>

#include "editor/resource.h"
#include "profile/CodePage.h"
#include "winui/CheckList.h"
#include "winui/MessageBox.h"
#include "winui/WideText.h"

namespace velkin {

namespace {

constexpr const char* kColumns[] = {"Section", "Key", "Value", "Note"};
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
        return "a program";
    case velkin::PresetValueKind::Machine:
        return "this machine";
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
    HWND scope = Item(IDC_PRESET_SCOPE);
    const std::string choices[] = {
        "The keys of this section (" + m_section + ")",
        "The unsaved edits",
        "Every key that differs from another preset or profile...",
    };
    for (const std::string& choice : choices)
        SendMessageW(scope, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(winui::Wide(choice).c_str()));
    SendMessageA(scope, CB_SETCURSEL, 0, 0);

    HWND list = Item(IDC_PRESET_KEYS);
    winui::SetUpCheckList(list, kColumns, kColumnShare);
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
        const std::string texts[] = {value.section, value.key, value.value, Note(value)};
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
        LVITEMA item = {};
        item.mask = LVIF_TEXT | (grouped ? LVIF_GROUPID : 0u);
        item.iGroupId = static_cast<int>(groups.size());
        item.iItem = static_cast<int>(r);
        item.pszText = const_cast<char*>(texts[0].c_str());
        const int index = static_cast<int>(
            SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        for (int column = 1; column < 4; ++column) {
            LVITEMA cell = {};
            cell.iSubItem = column;
            cell.pszText = const_cast<char*>(texts[column].c_str());
            SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(index),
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
        warn("Tick the keys the preset is to hold.");
        return;
    }
    std::string reason;
    velkin::PresetStore::Saved saved = m_store.Save(preset, false, &m_written, &reason);
    if (saved == velkin::PresetStore::Saved::Exists) {
        if (winui::ShowMessageBox(
                Handle(), "A preset named \"" + preset.name + "\" exists. Replace it?",
                winui::AppName(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return;
        saved = m_store.Save(preset, true, &m_written, &reason);
    }
    if (saved != velkin::PresetStore::Saved::Written) {
        warn("The preset was not saved:\n" + reason);
        return;
    }
    m_name = preset.name;
    Dialog::OnOK();
}

}  // namespace velkin
