/*
 * Puts the chosen language's words on the main window by walking fixed tables that pair a control
 * or command ID with a text's key. The caption and controls are worded first, then the menu bar,
 * then one item of the system menu. No state is kept between runs, so the whole pass can be
 * repeated whenever the language changes. A separate scan finds the access key in a menu text.
 */
#include "editor/MainWindowTexts.h"

#include "editor/resource.h"
#include "lang/Texts.h"
#include "winui/WideText.h"

namespace velkin {
namespace {

// The ID is a control's in the first two tables and a menu command's in the others; the text is a
// key for lang::Text, not words to show.
struct Worded {
    int id;
    const char* text;
};

constexpr Worded kControls[] = {
    {IDC_FIND_LABEL, "main.find"},
    {IDC_SECTIONS_LABEL, "main.sections"},
    {IDC_KEYS_LABEL, "main.keys"},
    {IDC_KEY_GROUP, "main.group.key"},
    {IDC_KEY_NAME_LABEL, "main.key-name.label"},
    {IDC_STORED_VALUE_LABEL, "main.stored.label"},
    {IDC_KEY_INFO_LABEL, "main.info.label"},
    {IDC_VALID_VALUES_LABEL, "main.valid.label"},
    {IDC_BROWSE, "main.browse"},
    {IDC_NEW_VALUE_LABEL, "main.new.label"},
    {IDC_KEY_TYPE_LABEL, "main.type.label"},
    {IDOK, "main.close"},
    {IDC_OPEN_PLR, "main.open"},
    {IDC_REVERT, "main.revert"},
    {IDC_SAVE_CURRENT_KEY, "main.save-key"},
    {IDC_SAVE_ALL, "main.save-all"},
};

// Kept apart from kControls because a shown key's own words stand in these fields, and wording
// them again would overwrite those.
constexpr Worded kPlaceholders[] = {
    {IDC_KEY_NAME, "main.key-name"},
    {IDC_STORED_VALUE, "main.stored"},
    {IDC_KEY_TYPE, "main.type"},
};

// The menu's items by command; Undo and Redo are named after their steps
// once the window shows (its Edit menu's own work).
constexpr Worded kCommands[] = {
    {ID_FILE_OPEN_PLR, "menu.file.open"},
    {ID_FILE_SAVE_PLR, "menu.file.save"},
    {ID_FILE_IMPORT, "menu.file.import"},
    {ID_FILE_REVIEW_CHANGES, "menu.file.review"},
    {ID_FILE_RESTORE_BACKUP, "menu.file.restore"},
    {ID_FILE_EXIT, "menu.file.exit"},
    {ID_EDIT_UNDO, "menu.edit.undo"},
    {ID_EDIT_REDO, "menu.edit.redo"},
    {ID_EDIT_VALUE, "menu.edit.value"},
    {ID_EDIT_TOGGLE, "menu.edit.toggle"},
    {ID_EDIT_BROWSE, "menu.edit.browse"},
    {ID_EDIT_ADD_KEY, "menu.edit.add"},
    {ID_EDIT_REMOVE_KEY, "menu.edit.remove"},
    {ID_ACCEL_FIND, "menu.edit.find"},
    {ID_PRESET_SAVE, "menu.presets.save"},
    {ID_PRESET_MANAGE, "menu.presets.manage"},
    {ID_OPTIONS, "menu.options"},
    {ID_HELP_ABOUT, "menu.help.about"},
};

// A popup has no ID: it is known by a command it holds.
constexpr Worded kPopups[] = {
    {ID_FILE_EXIT, "menu.file"},
    {ID_EDIT_VALUE, "menu.edit"},
    {ID_PRESET_SAVE, "menu.presets"},
    {ID_HELP_ABOUT, "menu.help"},
};

// The item is a command ID or, with byPosition, a place in the menu. MIIM_STRING alone leaves its
// ID, state and submenu untouched. The wide text is a local because dwTypeData takes a writable
// pointer that must last through the call.
void SetItem(HMENU menu, UINT item, BOOL byPosition, const std::string& text) {
    std::wstring wide = winui::Wide(text);
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = wide.data();
    SetMenuItemInfoW(menu, item, byPosition, &info);
}

void WordMenu(HMENU bar) {
    // A lookup by command also searches the popups under the bar, so the items are set without
    // finding their popup first.
    for (const Worded& command : kCommands)
        SetItem(bar, static_cast<UINT>(command.id), FALSE, lang::Text(command.text));
    const int count = GetMenuItemCount(bar);
    for (int at = 0; at < count; ++at) {
        HMENU popup = GetSubMenu(bar, at);
        if (!popup)
            continue;
        // GetMenuState gives -1 for a command the popup lacks. The popup holding ID_FILE_EXIT thus
        // gets "menu.file" wherever it stands on the bar, and moving that command to another popup
        // would move the title with it.
        for (const Worded& named : kPopups)
            if (GetMenuState(popup, static_cast<UINT>(named.id), MF_BYCOMMAND) != UINT(-1))
                SetItem(bar, static_cast<UINT>(at), TRUE, lang::Text(named.text));
    }
}

}  // namespace

void WordMainWindow(HWND window, bool placeholders) {
    winui::SetWindowTextUtf8(window, lang::Text("main.caption"));
    for (const Worded& control : kControls)
        winui::SetWindowTextUtf8(GetDlgItem(window, control.id), lang::Text(control.text));
    if (placeholders)
        for (const Worded& control : kPlaceholders)
            winui::SetWindowTextUtf8(GetDlgItem(window, control.id), lang::Text(control.text));
    if (HMENU bar = GetMenu(window)) {
        WordMenu(bar);
        // Windows does not repaint a changed menu bar by itself.
        DrawMenuBar(window);
    }
    // FALSE asks for the window's own copy of the system menu; TRUE would reset it to the default
    // and drop added items.
    if (HMENU system = GetSystemMenu(window, FALSE))
        SetItem(system, IDM_ABOUTBOX, FALSE, lang::Text("menu.system.about"));
}

// For "Save && E&xit" the pair at 5 and 6 is skipped, the '&' at 9 is found, and 'x' comes back as
// 'X'.
char AccessKey(const std::string& text) {
    // Stops one short of the end, so a last '&' with nothing after it gives no key, and an empty
    // text never enters the loop.
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != '&')
            continue;
        const char key = text[at + 1];
        if (key == '&') {
            ++at;  // "&&" is an ampersand shown
            continue;
        }
        return key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : key;
    }
    return 0;
}

}  // namespace velkin
