/*
 * Gathers a section, key and value for a new profile entry and checks them on each change. Edits
 * arrive through the command table at Check or OnSectionPicked; both have Read copy the controls
 * into the members, then ask m_why for a reason. That reason is displayed, and OK is enabled only
 * when it is empty. OnOK repeats the check before closing, so after IDOK the accessors return
 * texts that passed it.
 */
#include "editor/AddKeyDlg.h"

#include <utility>

#include "editor/resource.h"
#include "winui/DialogTexts.h"
#include "winui/WideText.h"

namespace velkin {

AddKeyDialog::AddKeyDialog(HWND parent, std::vector<std::string> sections, std::string section,
                           Why why)
    : Dialog(IDD_ADD_KEY, parent),
      m_sections(std::move(sections)),
      m_section(std::move(section)),
      m_why(std::move(why)) {}

std::span<const winui::CommandEntry> AddKeyDialog::Commands() const {
    using winui::Call;
    using D = AddKeyDialog;
    // Static because the returned span only points at the table, which must outlive the call.
    static constexpr winui::CommandEntry kCommands[] = {
        {IDC_ADD_KEY_SECTION, CBN_EDITCHANGE, &Call<D, &D::Check>},
        {IDC_ADD_KEY_SECTION, CBN_SELCHANGE, &Call<D, &D::OnSectionPicked>},
        {IDC_ADD_KEY_NAME, EN_CHANGE, &Call<D, &D::Check>},
        {IDC_ADD_KEY_VALUE, EN_CHANGE, &Call<D, &D::Check>},
    };
    return kCommands;
}

bool AddKeyDialog::OnInitDialog() {
    static constexpr winui::ItemText kTexts[] = {
        {IDC_ADD_KEY_SECTION, "dlg.addkey.section", 1},
        {IDC_ADD_KEY_NAME, "dlg.addkey.key", 1},
        {IDC_ADD_KEY_VALUE, "dlg.addkey.value", 1},
        {IDOK, "dlg.addkey.ok"},
        {IDCANCEL, "dlg.addkey.cancel"},
    };
    // The labels fit before the sections are in: the section names are the
    // profile's, not words to make room for.
    winui::ShowTexts(Handle(), "dlg.addkey.caption", kTexts);
    HWND combo = Item(IDC_ADD_KEY_SECTION);
    // Items go in by the vector's order because Read uses the combo's index to look up m_sections;
    // a different order in the list would yield the wrong section.
    for (const std::string& name : m_sections) {
        const std::wstring wide = winui::Wide(name);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    winui::SetWindowTextUtf8(combo, m_section);
    // Sets the reason and the OK button for the initial texts, before anything is typed.
    Check();
    // The section is usually the one shown: the key's name is typed first.
    SendMessageA(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_ADD_KEY_NAME)), TRUE);
    // False tells Windows that the focus is already set; true would move it to the default
    // control.
    return false;
}

void AddKeyDialog::Read(bool picked) {
    HWND combo = Item(IDC_ADD_KEY_SECTION);
    const LRESULT chosen = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when no item is selected; the edit's text is used then, as it is for
    // typed names.
    if (picked && chosen >= 0 && static_cast<std::size_t>(chosen) < m_sections.size())
        m_section = m_sections[static_cast<std::size_t>(chosen)];
    else
        m_section = winui::WindowTextUtf8(combo);
    m_key = winui::WindowTextUtf8(Item(IDC_ADD_KEY_NAME));
    m_value = winui::WindowTextUtf8(Item(IDC_ADD_KEY_VALUE));
}

// Differs from Check only in reading the picked item: at CBN_SELCHANGE the edit still holds the
// previous text, so Check would judge the old section.
void AddKeyDialog::OnSectionPicked() {
    Read(true);
    const std::string why = m_why(m_section, m_key, m_value);
    winui::SetWindowTextUtf8(Item(IDC_ADD_KEY_REASON), why);
    EnableWindow(Item(IDOK), why.empty());
}

void AddKeyDialog::Check() {
    Read(false);
    const std::string why = m_why(m_section, m_key, m_value);
    winui::SetWindowTextUtf8(Item(IDC_ADD_KEY_REASON), why);
    EnableWindow(Item(IDOK), why.empty());
}

void AddKeyDialog::OnOK() {
    // Reads the edit, which by now also shows a picked section, so the members match what is on
    // screen when the dialog ends.
    Read(false);
    // Enter reaches OK even when it is disabled.
    if (!m_why(m_section, m_key, m_value).empty())
        return;
    EndDialog(IDOK);
}

}  // namespace velkin
