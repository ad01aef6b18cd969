#include "editor/PresetsMenu.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "editor/MainWindowTexts.h"
#include "editor/ManagePresetsDlg.h"
#include "editor/SavePresetDlg.h"
#include "lang/Texts.h"
#include "profile/PathText.h"
#include "winui/MessageBox.h"
#include "winui/WideText.h"

namespace {

// Tells the menu's preset items (and their separator's neighbours) apart.
constexpr ULONG_PTR kPresetItemTag = 0x50525354;
// The mnemonics of the items: digits, then the letters the menu's own items
// leave (in English S, M and R are theirs, in another language its own);
// the last items have none.
std::string Mnemonics() {
    std::string mnemonics = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const char* own : {"menu.presets.save", "menu.presets.manage", "menu.presets.more"})
        if (const char key = velkin::AccessKey(velkin::lang::Text(own)); key != 0)
            std::erase(mnemonics, key);
    return mnemonics;
}

std::string EscapedAmpersands(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        escaped += c;
        if (c == '&')
            escaped += '&';
    }
    return escaped;
}

}  // namespace

namespace velkin {

void PresetsMenu::Attach(HWND window, EditorSession& session, const SessionView& view,
                         Neighbours neighbours) {
    m_window = window;
    m_session = &session;
    m_view = &view;
    m_neighbours = std::move(neighbours);
}

void PresetsMenu::Update(HMENU popup) {
    if (!popup || !m_session || GetMenuState(popup, ID_PRESET_SAVE, MF_BYCOMMAND) == UINT(-1))
        return;
    for (int i = GetMenuItemCount(popup) - 1; i >= 0; --i) {
        MENUITEMINFOW item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_DATA;
        if (GetMenuItemInfoW(popup, static_cast<UINT>(i), TRUE, &item) &&
            item.dwItemData == kPresetItemTag)
            DeleteMenu(popup, static_cast<UINT>(i), MF_BYPOSITION);
    }
    // Between the two separators: after Save as Preset and its separator.
    UINT at = 2;
    const auto insert = [&](UINT id, const std::string& text, bool enabled) {
        std::wstring wide = winui::Wide(text);
        MENUITEMINFOW item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_STATE;
        item.fType = MFT_STRING;
        item.fState = enabled ? MFS_ENABLED : MFS_GRAYED;
        item.wID = id;
        item.dwItemData = kPresetItemTag;
        item.dwTypeData = wide.data();
        InsertMenuItemW(popup, at++, TRUE, &item);
    };
    const std::vector<PresetEntry> entries = m_session->Presets().List();
    m_items.clear();
    const std::string mnemonics = Mnemonics();
    for (std::size_t i = 0; i < entries.size() && i < PresetsMenu::kItems; ++i) {
        std::string text;
        if (i < mnemonics.size())
            text.append(1, '&').append(1, mnemonics[i]).append(1, ' ');
        text.append(EscapedAmpersands(entries[i].name));
        insert(static_cast<UINT>(ID_PRESET_FIRST + i), text, m_session->FileOpen());
        m_items.push_back(entries[i].name);
    }
    if (entries.size() > PresetsMenu::kItems)
        insert(ID_PRESET_MORE, lang::Text("menu.presets.more"), true);
    if (entries.empty())
        insert(ID_PRESET_FIRST, lang::Text("menu.presets.none"), false);
}

void PresetsMenu::ApplyItem(std::size_t index) {
    if (index < m_items.size())
        Apply(m_items[index]);
}

void PresetsMenu::Apply(const std::string& name) {
    if (!m_session->FileOpen()) {
        winui::ShowMessageBox(m_window, lang::Text("msg.preset.open-first"),
                              winui::AppName(), MB_ICONINFORMATION | MB_OK);
        return;
    }
    // Text typed for the shown key is what the editor holds for it.
    m_neighbours.stagePending();
    m_session->ApplyPreset(name, [this](const std::string& question) {
        return winui::ShowMessageBox(m_window, question, winui::AppName(),
                                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    });
    m_neighbours.applied();
}

void PresetsMenu::OnSave() {
    if (!m_session->FileOpen()) {
        winui::ShowMessageBox(m_window, lang::Text("msg.preset.save.open-first"),
                              winui::AppName(), MB_ICONINFORMATION | MB_OK);
        return;
    }
    m_neighbours.stagePending();
    const std::int32_t section = m_neighbours.section().value_or(0);
    const std::vector<std::string> sections = m_view->SectionNames();
    const std::string sectionName = static_cast<std::size_t>(section) < sections.size()
                                        ? sections[static_cast<std::size_t>(section)]
                                        : std::string();
    SavePresetDialog dialog(
        m_window, m_session->Presets(), sectionName,
        [&](SavePresetDialog::Scope scope, std::vector<PresetValue>& values, std::string& reason) {
            std::filesystem::path other;
            if (scope == SavePresetDialog::Scope::Differs) {
                const std::optional<std::filesystem::path> picked =
                    m_picker.PickFile(m_window, PlayerFileFilter(), OFN_FILEMUSTEXIST);
                if (!picked)
                    return false;
                other = *picked;
            }
            return m_session->PresetCandidates(scope, section, other, values, &reason);
        });
    if (dialog.DoModal() == IDOK)
        winui::ShowMessageBox(m_window,
                              lang::Format("msg.preset.saved",
                                           {dialog.Name(), PathForMessage(dialog.Written())}),
                              winui::AppName(), MB_ICONINFORMATION | MB_OK);
}

void PresetsMenu::OnManage() {
    ManagePresetsDialog dialog(m_window, m_session->Presets(), m_picker, m_shell);
    if (dialog.DoModal() == IDOK && !dialog.Chosen().empty())
        Apply(dialog.Chosen());
}

}  // namespace velkin
