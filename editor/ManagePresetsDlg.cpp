/*
 * Lists the stored presets, shows what the selected one holds, and renames, recycles, imports or
 * chooses one. The list's rows and m_entries are filled together and must stay in the same order,
 * because a selected row is used as an index into m_entries. Each change to the store is followed
 * by a refill, which also brings the shown keys, the name field and the buttons up to date.
 * Applying only records the chosen name and closes the dialog; no value is changed here.
 */
#include "editor/ManagePresetsDlg.h"

#include <utility>

#include "editor/resource.h"
#include "lang/Texts.h"
#include "profile/CodePage.h"
#include "profile/Folders.h"
#include "profile/PathText.h"
#include "winui/DialogTexts.h"
#include "winui/MessageBox.h"
#include "winui/WideText.h"

namespace velkin {

ManagePresetsDialog::ManagePresetsDialog(HWND parent, velkin::PresetStore store, PathPicker& picker,
                                         ShellActions& shell)
    : Dialog(IDD_MANAGE_PRESETS, parent),
      m_store(std::move(store)),
      m_picker(picker),
      m_shell(shell) {}

std::string ManagePresetsDialog::KeyLine(const velkin::PresetValue& value) {
    // The profile's bytes as the game reads them, in the program's words.
    const std::string section = velkin::ProfileTextForMessage(value.section);
    const std::string key = velkin::ProfileTextForMessage(value.key);
    const std::string shown = velkin::ProfileTextForMessage(value.value);
    // A Plain value leaves the switch for the plain wording below; the other two kinds get a
    // wording of their own.
    switch (velkin::KindOf(value)) {
        case velkin::PresetValueKind::Program:
            return lang::Format("dlg.presets.key-line.program", {section, key, shown});
        case velkin::PresetValueKind::Machine:
            return lang::Format("dlg.presets.key-line.machine", {section, key, shown});
        case velkin::PresetValueKind::Plain:
            break;
    }
    return lang::Format("dlg.presets.key-line", {section, key, shown});
}

std::span<const winui::CommandEntry> ManagePresetsDialog::Commands() const {
    using winui::Call;
    using D = ManagePresetsDialog;
    // Static because the returned span only points at the table, which must outlive the call. A
    // double click on a row runs the same handler as the Apply button.
    static constexpr winui::CommandEntry kCommands[] = {
        {IDC_PRESET_LIST, LBN_SELCHANGE, &Call<D, &D::OnSelChange>},
        {IDC_PRESET_LIST, LBN_DBLCLK, &Call<D, &D::OnApply>},
        {IDC_PRESET_RENAME, BN_CLICKED, &Call<D, &D::OnRename>},
        {IDC_PRESET_DELETE, BN_CLICKED, &Call<D, &D::OnDelete>},
        {IDC_PRESET_APPLY, BN_CLICKED, &Call<D, &D::OnApply>},
        {IDC_PRESET_IMPORT, BN_CLICKED, &Call<D, &D::OnImport>},
        {IDC_PRESET_OPEN_FOLDER, BN_CLICKED, &Call<D, &D::OnOpenFolder>},
    };
    return kCommands;
}

bool ManagePresetsDialog::OnInitDialog() {
    static constexpr winui::ItemText kTexts[] = {
        {IDC_PRESET_LIST, "dlg.presets.list", 1},
        {IDC_PRESET_SHOWN_KEYS, "dlg.presets.keys", 1},
        {IDC_PRESET_NEW_NAME, "dlg.presets.new-name", 1},
        {IDC_PRESET_RENAME, "dlg.presets.rename"},
        {IDC_PRESET_DELETE, "dlg.presets.delete"},
        {IDC_PRESET_APPLY, "dlg.presets.apply"},
        {IDC_PRESET_IMPORT, "dlg.presets.import"},
        {IDC_PRESET_OPEN_FOLDER, "dlg.presets.open-folder"},
        {IDCANCEL, "dlg.presets.close"},
    };
    winui::ShowTexts(Handle(), "dlg.presets.caption", kTexts);
    Fill("");
    SetFocus(Item(IDC_PRESET_LIST));
    // False tells the dialog manager to leave the focus where it was just set; true would move it
    // to the default control.
    return false;
}

// Returns the button pressed. The questions go on only for IDYES, so any other answer counts as a
// refusal.
int ManagePresetsDialog::Ask(const std::string& text, UINT flags) {
    return winui::ShowMessageBox(Handle(), text, winui::AppName(), flags);
}

// Selects the preset named, or the first one when the name is empty or not listed. With no presets
// the selection is -1, which clears it.
void ManagePresetsDialog::Fill(const std::string& select) {
    HWND list = Item(IDC_PRESET_LIST);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    m_entries = m_store.List();
    int selected = m_entries.empty() ? -1 : 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        SendMessageW(list, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(winui::Wide(m_entries[i].name).c_str()));
        if (!select.empty() && m_entries[i].name == select)
            selected = static_cast<int>(i);
    }
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the rest of the dialog is brought into step by hand.
    OnSelChange();
}

// The pointer is into m_entries and is good only until the next Fill. LB_ERR is negative, so no
// selection gives null.
const velkin::PresetEntry* ManagePresetsDialog::Selected() const {
    const LRESULT at = SendMessageW(Item(IDC_PRESET_LIST), LB_GETCURSEL, 0, 0);
    return at >= 0 && static_cast<std::size_t>(at) < m_entries.size()
               ? &m_entries[static_cast<std::size_t>(at)]
               : nullptr;
}

// With nothing selected, the keys and the name field are left empty and the three buttons that
// need a preset are disabled. The preset's file is read again at each selection.
void ManagePresetsDialog::OnSelChange() {
    HWND keys = Item(IDC_PRESET_SHOWN_KEYS);
    SendMessageA(keys, LB_RESETCONTENT, 0, 0);
    const velkin::PresetEntry* entry = Selected();
    const bool any = entry != nullptr;
    for (int id : {IDC_PRESET_RENAME, IDC_PRESET_DELETE, IDC_PRESET_APPLY})
        EnableWindow(Item(id), any ? TRUE : FALSE);
    winui::SetWindowTextUtf8(Item(IDC_PRESET_NEW_NAME), any ? entry->name : "");
    if (!entry)
        return;
    const velkin::PresetFile read = velkin::ReadPresetFile(entry->file);
    // The reason takes the place of the keys; the buttons stay enabled, so a preset that cannot be
    // read can still be renamed or deleted.
    if (!read.preset) {
        SendMessageW(keys, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(winui::Wide(read.reason).c_str()));
        return;
    }
    const velkin::Preset& preset = *read.preset;
    // Keys are the profile's bytes: the 8-bit calls show them as the game reads them.
    if (!preset.description.empty())
        SendMessageW(keys, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(winui::Wide(preset.description).c_str()));
    if (!preset.uses.empty()) {
        // Joined with single spaces and none in front: "a" and "b" give "a b".
        std::string names;
        for (const std::string& name : preset.uses)
            names += (names.empty() ? "" : " ") + name;
        const std::string uses = lang::Format("dlg.presets.uses", {names});
        SendMessageW(keys, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(winui::Wide(uses).c_str()));
    }
    for (const velkin::PresetValue& value : preset.values)
        SendMessageW(keys, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(winui::Wide(KeyLine(value)).c_str()));
}

void ManagePresetsDialog::OnRename() {
    const velkin::PresetEntry* entry = Selected();
    if (!entry)
        return;
    // Copied, as the entry belongs to m_entries, which Fill replaces.
    const std::string from = entry->name;
    const std::string to = winui::WindowTextUtf8(Item(IDC_PRESET_NEW_NAME));
    if (to == from)
        return;
    std::string reason;
    // Any result but Written is a failure, and no question about replacing is asked as in an
    // import. The list is not refilled then, so the name typed stays in the field to be corrected.
    if (m_store.Rename(from, to, &reason) != velkin::PresetStore::Saved::Written) {
        Ask(lang::Format("msg.presets.not-renamed", {from, reason}), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    Fill(to);
}

void ManagePresetsDialog::OnDelete() {
    const velkin::PresetEntry* entry = Selected();
    if (!entry)
        return;
    // A whole copy, so the name asked about and the file recycled are the same one, whatever
    // becomes of m_entries meanwhile.
    const velkin::PresetEntry doomed = *entry;
    // No is the default button, so Enter alone does not delete.
    if (Ask(lang::Format("msg.presets.recycle", {doomed.name}),
            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    std::string reason;
    if (!m_shell.Recycle(doomed.file, &reason))
        Ask(reason, MB_ICONEXCLAMATION | MB_OK);
    // Refilled after a failure too, so the list shows what the store holds now.
    Fill("");
}

void ManagePresetsDialog::OnApply() {
    if (const velkin::PresetEntry* entry = Selected()) {
        m_chosen = entry->name;
        EndDialog(IDOK);
    }
}

// The file is read and its programs confirmed before the store is asked to copy anything, so a
// refusal at that point leaves the store as it was.
void ManagePresetsDialog::OnImport() {
    const std::optional<std::filesystem::path> file =
        m_picker.PickFile(Handle(), kPlayerFileFilter, OFN_FILEMUSTEXIST);
    if (!file)
        return;
    const velkin::PresetFile read = velkin::ReadPresetFile(*file);
    if (!read.preset) {
        Ask(lang::Format("msg.presets.not-copied", {velkin::PathForMessage(*file), read.reason}),
            MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    const velkin::Preset& preset = *read.preset;
    std::string reason;
    std::string programs;
    // Gathers the values that name programs, each on a line of its own: section S, key K and value
    // V add "\nS / K = V". If there are none, the text stays empty and no question is asked.
    for (const velkin::PresetValue& value : preset.values) {
        if (velkin::KindOf(value) == velkin::PresetValueKind::Program)
            programs.append("\n")
                .append(velkin::ProfileTextForMessage(value.section))
                .append(" / ")
                .append(velkin::ProfileTextForMessage(value.key))
                .append(" = ")
                .append(velkin::ProfileTextForMessage(value.value));
    }
    if (!programs.empty() && Ask(lang::Format("msg.presets.programs", {programs}),
                                 MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    // Tried first without replacing, which is how a name already taken is found out. Only Exists
    // leads to the question and a second try that replaces; any other failure goes straight to the
    // message below.
    velkin::PresetStore::Saved saved = m_store.Import(*file, false, &reason);
    if (saved == velkin::PresetStore::Saved::Exists) {
        if (Ask(lang::Format("msg.presets.replace", {preset.name}), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return;
        saved = m_store.Import(*file, true, &reason);
    }
    if (saved != velkin::PresetStore::Saved::Written) {
        Ask(lang::Format("msg.presets.not-copied.reason", {velkin::PathForMessage(*file), reason}),
            MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // Selects the new preset by the name read from the file before the copy.
    Fill(preset.name);
}

void ManagePresetsDialog::OnOpenFolder() {
    std::optional<std::filesystem::path> folder = m_store.ExistingFolder();
    // Without an existing folder, the first of the store's folders is made. The check for an empty
    // list must come before front(), which is undefined on an empty container.
    if (!folder && !m_store.Folders().empty() && velkin::MakeFolders(m_store.Folders().front()))
        folder = m_store.Folders().front();
    // One message serves both cases: no folder to be had, or one the shell did not open.
    if (!folder || !m_shell.OpenFolder(*folder))
        Ask(lang::Text("msg.presets.folder-not-opened"), MB_ICONEXCLAMATION | MB_OK);
}

}  // namespace velkin
