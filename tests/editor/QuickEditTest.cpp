// Quick edits: F2 (through the accelerator table) or a double-click on a key
// puts the focus in the new-value field with its text selected; Up and Down
// step a whole number by one within its range, Page Up and Page Down by ten,
// staged as typing stages; Space in the Keys list toggles a key from 0 to 1.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "editor/MarkedList.h"

namespace {

using guitest::PressAccelerator;

class QuickEditTest : public EditorTest {
protected:
    void SetUp() override { StartWithFile(); }

    HWND Edit() const { return ui->Item(IDC_NEW_VALUE); }
    bool AllSelected() const {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageA(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return start == 0 && end == static_cast<DWORD>(GetWindowTextLengthA(Edit())) && end > 0;
    }
    void Press(HWND window, WPARAM key) {
        SendMessageA(window, WM_KEYDOWN, key, 1);
        SendMessageA(window, WM_KEYUP, key, 0xC0000001);
    }
    void Space() {
        HWND list = ui->Item(IDC_KEY_LIST);
        SendMessageA(list, WM_KEYDOWN, VK_SPACE, 1);
        SendMessageA(list, WM_CHAR, ' ', 1);
        SendMessageA(list, WM_KEYUP, VK_SPACE, 0xC0000001);
    }
    bool Staged(const std::string& key) const {
        const std::vector<std::string> items = ui->Items(IDC_KEY_LIST);
        const auto at = std::find(items.begin(), items.end(), key);
        return at != items.end() && velkin::marks::IsMarked(ui->Item(IDC_KEY_LIST),
                                                            static_cast<int>(at - items.begin()));
    }
};

}  // namespace

TEST_F(QuickEditTest, F2AndADoubleClickGoToTheNewValueWithItsTextSelected) {
    ui->SelectSection("Driver");
    // No key shown: nothing to edit, the focus stays.
    PressAccelerator(ui->Hwnd(), ui->Item(IDC_SECTION_LIST), VK_F2);
    EXPECT_TRUE(ui->Focused(IDC_SECTION_LIST));

    ui->SelectKey("Driver Name");
    ASSERT_TRUE(ui->Focused(IDC_KEY_LIST));
    EXPECT_TRUE(PressAccelerator(ui->Hwnd(), ui->Item(IDC_KEY_LIST), VK_F2));
    EXPECT_TRUE(ui->Focused(IDC_NEW_VALUE));
    EXPECT_TRUE(AllSelected());

    // A double-click on another key shows it and goes to its value.
    HWND list = ui->Item(IDC_KEY_LIST);
    RECT row;
    SendMessageA(list, LB_GETITEMRECT, 6, reinterpret_cast<LPARAM>(&row));  // AI Controls Driver #2
    const LPARAM at = MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
    SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(ui->Text(IDC_KEY_NAME), "AI Controls Driver #2");
    EXPECT_TRUE(ui->Focused(IDC_NEW_VALUE));
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "1");
    EXPECT_TRUE(AllSelected());
    EXPECT_TRUE(boxes.shown.empty());
}

// Guards the arrow keys on numbers: one step (ten for a page) within the
// key's range, stopping at its ends, staged as typing stages; keys that are
// no whole numbers keep the keys' usual meaning.
TEST_F(QuickEditTest, ArrowKeysStepAWholeNumberWithinItsRangeAndStageIt) {
    ui->SelectSection("Driving Aids");
    struct Case {
        const char* key;
        const char* typed;  // typed first, or nothing
        WPARAM press;
        int times;
        const char* shown;
        bool staged;
    };
    const Case cases[] = {
        {"Steering Help Functionality", nullptr, VK_UP, 1, "4", true},  // 3, range 0 to 5
        {"Steering Help Functionality", nullptr, VK_UP, 3, "5", true},  // stops at the end
        {"Steering Help Functionality", nullptr, VK_DOWN, 7, "0", true},
        {"Data Acquisition Rate", nullptr, VK_PRIOR, 1, "20", true},  // 10, range 0 to 100
        {"Data Acquisition Rate", nullptr, VK_NEXT, 3, "0", true},
        {"Data Acquisition Rate", "95", VK_PRIOR, 1, "100", true},  // from the text typed
        {"MoTeC Minimum Time", "abc", VK_UP, 1, "61", true},        // not a number: from 60
        {"MoTeC Minimum Time", "5000", VK_DOWN, 1, "3600", true},   // above: to the top end
        {"Manual Shift Override Time", nullptr, VK_UP, 1, "0.5000", false},  // a decimal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " x" + std::to_string(c.times));
        // From the file's value each time.
        ui->SelectKey(c.key);
        ui->Click(IDC_REVERT);
        if (c.typed)
            ui->Type(c.typed);
        else
            ui->Focus(IDC_NEW_VALUE);
        for (int i = 0; i < c.times; ++i)
            Press(Edit(), c.press);
        EXPECT_EQ(ui->Text(IDC_NEW_VALUE), c.shown);
        EXPECT_EQ(Staged(c.key), c.staged);
        std::string held = "<not staged>";
        for (const velkin::UnsavedChange& change : dialog->Session().UnsavedChanges()) {
            if (change.keyName == c.key)
                held = change.newValue;
        }
        EXPECT_EQ(held, c.staged ? c.shown : "<not staged>");
        EXPECT_TRUE(ui->Focused(IDC_NEW_VALUE));
    }
    // A stepped value is saved as a typed one is.
    ui->SelectKey("Data Acquisition Rate");
    ui->Click(IDC_REVERT);
    ui->Focus(IDC_NEW_VALUE);
    Press(Edit(), VK_UP);
    ui->Click(IDC_SAVE_CURRENT_KEY);
    EXPECT_EQ(FileValue("Data Acquisition Rate"), "11");
    EXPECT_TRUE(boxes.shown.empty());
}

// Guards Space on a key that is on or off: it toggles the staged value; on
// any other key it does nothing.
TEST_F(QuickEditTest, SpaceInTheKeysListTogglesAKeyFrom0To1) {
    ui->SelectSection("Driving Aids");
    ui->SelectKey("Throttle Control");  // "0" in the file
    Space();
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "1");
    EXPECT_TRUE(Staged("Throttle Control"));
    EXPECT_TRUE(ui->Focused(IDC_KEY_LIST));
    Space();
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "0");
    EXPECT_TRUE(Staged("Throttle Control")) << "staged as the file's value, a step of its own";

    ui->SelectKey("Steering Help Functionality");  // 0 to 5
    Space();
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "3");
    EXPECT_FALSE(Staged("Steering Help Functionality"));
    EXPECT_EQ(ui->Text(IDC_KEY_NAME), "Steering Help Functionality");

    ui->Command(ID_FILE_SAVE_PLR);
    EXPECT_EQ(FileValue("Throttle Control"), "0");
    EXPECT_TRUE(boxes.shown.empty());
}
