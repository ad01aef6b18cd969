// The main window from the keyboard and to a screen reader, read from the
// template: every list and field comes right after its label (the label a
// screen reader names it by), the tab stops go in reading order, and every
// menu item has a mnemonic of its own within its menu.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <set>
#include <string>

#include "GuiTestSupport.h"
#include "editor/resource.h"
#include "winui/Dialog.h"
#include "ControlRect.h"

namespace {

INT_PTR CALLBACK PlainProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

std::string ClassOf(HWND hwnd) {
    char name[32] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

// The mnemonic of a menu text, lower case; 0 when it has none.
char Mnemonic(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&')
                return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
            ++i;
        }
    }
    return 0;
}

// Every item of the menu and its submenus has a mnemonic, none twice in
// one menu; the top bar's letters are returned.
std::set<char> ExpectMnemonics(HMENU menu, const std::string& path) {
    std::set<char> letters;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        if (info.fType & MFT_SEPARATOR)
            continue;
        char text[128] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const char letter = Mnemonic(text);
        EXPECT_NE(letter, 0) << path << text << " has no mnemonic";
        EXPECT_TRUE(letters.insert(letter).second)
            << path << text << ": '" << letter << "' is taken in the same menu";
        if (HMENU sub = GetSubMenu(menu, i))
            ExpectMnemonics(sub, path + text + " > ");
    }
    return letters;
}

}  // namespace

// Guards a screen reader's names of the lists and fields: each is named by
// the static text right before it; a reordered template loses them.
TEST(Keyboard, EveryListAndFieldComesRightAfterItsLabel) {
    HWND dialog = CreateDialogParamA(velkin::winui::Dialog::Instance(),
                                     MAKEINTRESOURCEA(IDD_VELKIN_DIALOG), nullptr, &PlainProc, 0);
    ASSERT_NE(dialog, nullptr);
    const std::pair<int, const char*> named[] = {
        {IDC_SEARCH, "Find:"},
        {IDC_SECTION_LIST, "Sections"},
        {IDC_KEY_LIST, "Keys"},
        {IDC_KEY_NAME, "Key Name:"},
        {IDC_STORED_VALUE, "Key Value from file:"},
        {IDC_KEY_INFO, "Key Information"},
        {IDC_VALID_VALUES, "Valid Key Values:"},
        {IDC_NEW_VALUE, "New Key Value"},
        {IDC_KEY_TYPE, "Key Type:"},
    };
    for (const auto& [id, label] : named) {
        HWND before = GetWindow(GetDlgItem(dialog, id), GW_HWNDPREV);
        ASSERT_NE(before, nullptr) << label;
        EXPECT_EQ(ClassOf(before), "Static") << label;
        EXPECT_EQ(guitest::WindowText(before), label);
    }
    // And every tab stop that takes text or a choice has one.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::string kind = ClassOf(child);
        if (!(GetWindowLongA(child, GWL_STYLE) & WS_TABSTOP) || kind == "Button")
            continue;
        HWND before = GetWindow(child, GW_HWNDPREV);
        EXPECT_TRUE(before && ClassOf(before) == "Static" && !guitest::WindowText(before).empty())
            << "control " << GetDlgCtrlID(child) << " has no label before it";
    }
    DestroyWindow(dialog);
}

// Guards the tab order against the template's order drifting from what the
// eye sees: each tab stop lies below the one before, or beside it to the
// right on the same line.
TEST(Keyboard, TheTabStopsFollowTheReadingOrder) {
    HWND dialog = CreateDialogParamA(velkin::winui::Dialog::Instance(),
                                     MAKEINTRESOURCEA(IDD_VELKIN_DIALOG), nullptr, &PlainProc, 0);
    ASSERT_NE(dialog, nullptr);
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    ASSERT_NE(first, nullptr);
    RECT previous = testsupport::ControlRect(dialog, first);
    int stops = 1;
    for (HWND item = GetNextDlgTabItem(dialog, first, FALSE); item && item != first;
         item = GetNextDlgTabItem(dialog, item, FALSE), ++stops) {
        const RECT place = testsupport::ControlRect(dialog, item);
        const bool sameLine = place.top == previous.top;
        EXPECT_TRUE(place.top > previous.top || (sameLine && place.left > previous.left))
            << "control " << GetDlgCtrlID(item) << " comes before what precedes it on screen";
        previous = place;
        ASSERT_LT(stops, 40);
    }
    DestroyWindow(dialog);
}

// Guards the menus from the keyboard: each item has its own letter in its
// menu, and no accelerator takes Alt with a letter of the menu bar (but the
// F of File, which has always opened a file: F10 or Alt, then F, opens
// that menu).
TEST(Keyboard, EveryMenuItemHasAMnemonicOfItsOwn) {
    HMENU menu = LoadMenuA(velkin::winui::Dialog::Instance(), MAKEINTRESOURCEA(IDR_MAIN_MENU));
    ASSERT_NE(menu, nullptr);
    const std::set<char> bar = ExpectMnemonics(menu, "");
    EXPECT_EQ(bar, (std::set<char>{'f', 'e', 'p', 'o', 'h'}));
    DestroyMenu(menu);

    HACCEL table =
        LoadAcceleratorsA(velkin::winui::Dialog::Instance(), MAKEINTRESOURCEA(IDR_ACCELERATORS));
    ACCEL entries[32] = {};
    const int count = CopyAcceleratorTableA(table, entries, 32);
    for (int i = 0; i < count; ++i) {
        if (!(entries[i].fVirt & FALT))
            continue;
        const char letter = static_cast<char>(std::tolower(entries[i].key));
        EXPECT_TRUE(letter == 'f' || !bar.count(letter))
            << "Alt+" << letter << " is both a menu's letter and an accelerator";
    }
}
