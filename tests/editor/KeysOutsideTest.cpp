// Keys outside the catalogue in the window: drawn in italics, added through
// Edit > Add Key (refused names keep OK disabled with the reason, a key that
// exists is selected), removed through Edit > Remove Key or Shift+Delete
// (struck out, reviewed as "remove"), each undone and saved byte for byte.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "EditorFixture.h"
#include "editor/MarkedList.h"
#include "editor/ReviewChangesDlg.h"
#include "winui/ListBox.h"

using guitest::ReadFileText;
using guitest::WriteFileText;

namespace {

constexpr const char* kLastDriverLine = "AI Controls Driver #2=\"1\"\r\n";
constexpr const char* kHandLine = "Hand Key=5 // added by hand\r\n";

class KeysOutsideTest : public EditorTest {
protected:
    std::string original;
    std::map<std::pair<int, int>, velkin::DrawnRow> drawn;

    // The fixture with a hand-added key in Driver and a section of its own.
    void StartWithHandAddedKeys() {
        std::string text = ReadFileText(plr);
        const std::size_t at = text.find(kLastDriverLine);
        ASSERT_NE(at, std::string::npos);
        text.insert(at + std::string(kLastDriverLine).size(), kHandLine);
        text += "\r\n[Mods]\r\nFoo=12\r\nPack Folder=C:\\Mods\\\r\n";
        WriteFileText(plr, text);
        original = text;
        StartWithFile();
        dialog->Lists().Painter().OnDrawn([this](const velkin::DrawnRow& row) {
            drawn[{row.listId, row.index}] = row;
        });
    }

    velkin::DrawnRow Drawn(const std::string& key) {
        drawn.clear();
        RedrawWindow(ui->Item(IDC_KEY_LIST), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        const int index = static_cast<int>(SendMessageA(ui->Item(IDC_KEY_LIST), LB_FINDSTRINGEXACT,
                                                        static_cast<WPARAM>(-1),
                                                        reinterpret_cast<LPARAM>(key.c_str())));
        const auto found = drawn.find({IDC_KEY_LIST, index});
        EXPECT_NE(found, drawn.end()) << key << " not drawn";
        return found == drawn.end() ? velkin::DrawnRow{} : found->second;
    }

    bool MenuEnabled(UINT id) {
        SendMessageA(dialog->Handle(), WM_INITMENUPOPUP,
                     reinterpret_cast<WPARAM>(GetSubMenu(GetMenu(dialog->Handle()), 1)), 1);
        return guitest::MenuItemEnabled(dialog->Handle(), id);
    }

    std::vector<std::string> Review() {
        std::vector<std::string> lines;
        for (const velkin::UnsavedChange& change : dialog->Session().UnsavedChanges())
            lines.push_back(velkin::ChangeListText(change));
        return lines;
    }

    void ShiftDeleteInKeyList() {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        const BYTE saved = keys[VK_SHIFT];
        keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
        SendMessageA(ui->Item(IDC_KEY_LIST), WM_KEYDOWN, VK_DELETE, 1);
        keys[VK_SHIFT] = saved;
        SetKeyboardState(keys);
    }
};

struct AddKeyTyping {
    std::string section, key, value;
};

// Types into the Add Key dialog's fields (the section first: the key's and
// the value's changes check all three).
void TypeAddKey(HWND found, const AddKeyTyping& typing) {
    SetWindowTextA(GetDlgItem(found, IDC_ADD_KEY_SECTION), typing.section.c_str());
    SetWindowTextA(GetDlgItem(found, IDC_ADD_KEY_VALUE), typing.value.c_str());
    SetWindowTextA(GetDlgItem(found, IDC_ADD_KEY_NAME), typing.key.c_str());
}

bool IsAddKey(HWND hwnd) {
    return guitest::WindowText(hwnd) == "Add Key";
}

}  // namespace

// Guards the drawing: a key outside the catalogue in italics, a catalogue
// key upright, a section the catalogue lacks listed by its name.
TEST_F(KeysOutsideTest, AKeyOutsideTheCatalogueIsDrawnInItalics) {
    StartWithHandAddedKeys();
    const std::vector<std::string> sections = ui->Items(IDC_SECTION_LIST);
    EXPECT_EQ(sections.back(), "Mods");
    ui->SelectSection("Driver");
    EXPECT_TRUE(Drawn("Hand Key").italic);
    EXPECT_EQ(Drawn("Hand Key").value, "5");
    EXPECT_FALSE(Drawn("Driver Name").italic);
    EXPECT_FALSE(Drawn("Hand Key").struck);
    ui->SelectSection("Mods");
    EXPECT_TRUE(Drawn("Foo").italic);
    // Browse for Path as for a catalogue key of a path type.
    ShowKey("Mods", "Pack Folder");
    EXPECT_EQ(ui->Text(IDC_KEY_TYPE), "Directory Path");
    EXPECT_TRUE(ui->Visible(IDC_BROWSE));
    ShowKey("Mods", "Foo");
    EXPECT_FALSE(ui->Visible(IDC_BROWSE));
}

// Guards Add Key: each name or value a save would refuse keeps OK disabled
// and says why; a key that exists is selected, nothing staged; a new one is
// staged (bold, in the review), undone, added again by Ctrl+Shift+N and
// saved at the end of its section.
TEST_F(KeysOutsideTest, AddKeyRefusesSelectsStagesUndoesAndSaves) {
    StartWithHandAddedKeys();
    ui->SelectSection("Driver");
    const std::vector<AddKeyTyping> refused = {
        {"Driver", "", "1"},
        {"Driver", "A=B", "1"},
        {"Mo]ds", "Key", "1"},
        {"Driver", "Key", "x//y"},
    };
    std::vector<std::string> reasons;
    std::vector<bool> okEnabled;
    std::string preset;
    guitest::RealWindowAnswer answer(IsAddKey, [&](HWND found) {
        preset = guitest::WindowText(GetDlgItem(found, IDC_ADD_KEY_SECTION));
        for (const AddKeyTyping& typing : refused) {
            TypeAddKey(found, typing);
            reasons.push_back(guitest::WindowText(GetDlgItem(found, IDC_ADD_KEY_REASON)));
            okEnabled.push_back(IsWindowEnabled(GetDlgItem(found, IDOK)) != FALSE);
        }
        TypeAddKey(found, {"Driver", "New Key", "7"});
        reasons.push_back(guitest::WindowText(GetDlgItem(found, IDC_ADD_KEY_REASON)));
        okEnabled.push_back(IsWindowEnabled(GetDlgItem(found, IDOK)) != FALSE);
        PostMessageA(GetDlgItem(found, IDOK), BM_CLICK, 0, 0);
    });
    ASSERT_TRUE(MenuEnabled(ID_EDIT_ADD_KEY));
    ui->Command(ID_EDIT_ADD_KEY);
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(preset, "Driver");
    ASSERT_EQ(reasons.size(), refused.size() + 1);
    for (std::size_t i = 0; i < refused.size(); ++i) {
        const AddKeyTyping& typing = refused[i];
        EXPECT_EQ(reasons[i], velkin::EditorSession::WhyKeyCannotBeAdded(typing.section, typing.key,
                                                                         typing.value))
            << i;
        EXPECT_NE(reasons[i], "") << i;
        EXPECT_FALSE(okEnabled[i]) << i;
    }
    EXPECT_EQ(reasons.back(), "");
    EXPECT_TRUE(okEnabled.back());

    EXPECT_EQ(ui->Text(IDC_KEY_NAME), "New Key");
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "7");
    const velkin::DrawnRow added = Drawn("New Key");
    EXPECT_TRUE(added.bold);
    EXPECT_TRUE(added.italic);
    EXPECT_EQ(Review(), (std::vector<std::string>{"[Driver] New Key:  -> 7"}));
    EXPECT_EQ(ReadFileText(plr), original);

    ui->Command(ID_EDIT_UNDO);
    const std::vector<std::string> keys = ui->Items(IDC_KEY_LIST);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "New Key"), 0);
    EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);

    // A key the section has: selected, nothing added.
    {
        guitest::RealWindowAnswer exists(IsAddKey, [&](HWND found) {
            TypeAddKey(found, {"Driver", "Driver Name", "Someone"});
            PostMessageA(GetDlgItem(found, IDOK), BM_CLICK, 0, 0);
        });
        EXPECT_TRUE(
            guitest::PressAccelerator(dialog->Handle(), ui->Item(IDC_KEY_LIST), 'N', true, true));
        ASSERT_TRUE(exists.Answered());
    }
    EXPECT_EQ(ui->Text(IDC_KEY_NAME), "Driver Name");
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Ann Driver");
    EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);

    {
        guitest::RealWindowAnswer again(IsAddKey, [&](HWND found) {
            TypeAddKey(found, {"Driver", "New Key", "7"});
            PostMessageA(GetDlgItem(found, IDOK), BM_CLICK, 0, 0);
        });
        EXPECT_TRUE(
            guitest::PressAccelerator(dialog->Handle(), ui->Item(IDC_KEY_LIST), 'N', true, true));
        ASSERT_TRUE(again.Answered());
    }
    ui->Click(IDC_SAVE_ALL);
    std::string expected = original;
    const std::size_t end = expected.find(kHandLine) + std::string(kHandLine).size();
    expected.insert(end, "New Key=7\r\n");
    EXPECT_EQ(ReadFileText(plr), expected);
}

// Guards Remove Key: disabled for a key the file lacks, struck out when
// staged, reviewed as "remove", undone, and saved as the line's removal.
TEST_F(KeysOutsideTest, RemoveKeyStrikesOutReviewsUndoesAndSaves) {
    StartWithHandAddedKeys();
    ShowKey("Driver", "Driver Name");
    EXPECT_TRUE(MenuEnabled(ID_EDIT_REMOVE_KEY));
    // A catalogue key the file lacks: nothing to remove.
    ui->SelectSection("Driving Aids");
    const int keys = ui->Count(IDC_KEY_LIST);
    int lacking = -1;
    for (int i = 0; lacking < 0 && i < keys; ++i) {
        if (!dialog->Session().PlrFile()->InFile(dialog->Lists().Shown().Section(), i))
            lacking = i;
    }
    ASSERT_GE(lacking, 0);
    ui->SelectIndex(IDC_KEY_LIST, lacking);
    EXPECT_FALSE(MenuEnabled(ID_EDIT_REMOVE_KEY));
    ui->Command(ID_EDIT_REMOVE_KEY);
    EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);

    ShowKey("Driver", "Hand Key");
    EXPECT_TRUE(MenuEnabled(ID_EDIT_REMOVE_KEY));
    ShiftDeleteInKeyList();
    EXPECT_TRUE(Drawn("Hand Key").struck);
    EXPECT_TRUE(Drawn("Hand Key").bold);
    EXPECT_FALSE(MenuEnabled(ID_EDIT_REMOVE_KEY));
    EXPECT_EQ(Review(), (std::vector<std::string>{"[Driver] Hand Key: remove"}));
    EXPECT_EQ(ReadFileText(plr), original);

    ui->Command(ID_EDIT_UNDO);
    EXPECT_FALSE(Drawn("Hand Key").struck);
    EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);

    // Removed again and reverted with the key's own button.
    ShiftDeleteInKeyList();
    ASSERT_TRUE(Drawn("Hand Key").struck);
    ui->Click(IDC_REVERT);
    EXPECT_FALSE(Drawn("Hand Key").struck);
    EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);

    ui->SelectKey("Hand Key");
    ui->Command(ID_EDIT_REMOVE_KEY);
    ui->Click(IDC_SAVE_ALL);
    std::string expected = original;
    expected.erase(expected.find(kHandLine), std::string(kHandLine).size());
    EXPECT_EQ(ReadFileText(plr), expected);
    const std::vector<std::string> after = ui->Items(IDC_KEY_LIST);
    EXPECT_EQ(std::count(after.begin(), after.end(), "Hand Key"), 0);
}

// Guards Review Changes' own Revert Selected on a staged removal: the row
// goes, the key is drawn whole again, the other change stays, the revert is
// one undo step, and a save leaves the key's line where it was.
TEST_F(KeysOutsideTest, RevertSelectedInReviewTakesBackAStagedRemoval) {
    StartWithHandAddedKeys();
    ShowKey("Driver", "Hand Key");
    ui->Command(ID_EDIT_REMOVE_KEY);
    ASSERT_TRUE(Drawn("Hand Key").struck);
    ShowKey("Mods", "Foo");
    ui->Type("13");
    ui->Tab();  // leaving the field stages it

    const guitest::ReviewSeen seen =
        guitest::ReviewAndRevert(*ui, [](const std::vector<std::string>& rows) -> std::optional<int> {
            const auto removal = std::find(rows.begin(), rows.end(), "[Driver] Hand Key: remove");
            if (removal == rows.end())
                return std::nullopt;
            return static_cast<int>(removal - rows.begin());
        });
    const std::vector<std::string>& first = seen.before;
    const std::vector<std::string>& afterRevert = seen.after;
    ASSERT_TRUE(seen.answered);

    EXPECT_EQ(first, (std::vector<std::string>{"[Driver] Hand Key: remove", "[Mods] Foo: 12 -> 13"}));
    EXPECT_EQ(afterRevert, (std::vector<std::string>{"[Mods] Foo: 12 -> 13"}));
    EXPECT_EQ(Review(), afterRevert);
    EXPECT_EQ(ReadFileText(plr), original);
    ShowKey("Driver", "Hand Key");
    EXPECT_FALSE(Drawn("Hand Key").struck);
    EXPECT_FALSE(Drawn("Hand Key").bold);
    EXPECT_TRUE(MenuEnabled(ID_EDIT_REMOVE_KEY));

    // The revert is one step: undone, the removal is staged again.
    ui->Command(ID_EDIT_UNDO);
    EXPECT_TRUE(Drawn("Hand Key").struck);
    EXPECT_EQ(Review(), first);
    ui->Command(ID_EDIT_REDO);
    EXPECT_FALSE(Drawn("Hand Key").struck);

    ui->Command(ID_FILE_SAVE_PLR);
    std::string expected = original;
    expected.replace(expected.find("Foo=12"), 6, "Foo=13");
    EXPECT_EQ(ReadFileText(plr), expected);
}

// Guards the lists after another program's change: a key it added before
// the hand-added one moves that one down; the list is made again and the
// key shown stays shown.
TEST_F(KeysOutsideTest, AnotherProgramsKeyIsListedAndTheShownKeyStaysShown) {
    StartWithHandAddedKeys();
    ShowKey("Driver", "Hand Key");
    std::string theirs = original;
    theirs.insert(theirs.find(kHandLine), "Their Key=3\r\n");
    WriteFileText(plr, theirs);
    auto listed = [&] {
        const std::vector<std::string> keys = ui->Items(IDC_KEY_LIST);
        return std::count(keys.begin(), keys.end(), "Their Key") == 1;
    };
    ASSERT_TRUE(guitest::PumpUntil(listed, std::chrono::seconds(10)));
    const std::vector<std::string> keys = ui->Items(IDC_KEY_LIST);
    const auto at = std::find(keys.begin(), keys.end(), "Hand Key");
    ASSERT_NE(at, keys.end());
    EXPECT_EQ(ui->Selection(IDC_KEY_LIST), static_cast<int>(at - keys.begin()));
    EXPECT_EQ(ui->Text(IDC_KEY_NAME), "Hand Key");
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "5");
    EXPECT_TRUE(Drawn("Their Key").italic);
}

// Guards the keys before the file's first section header: listed as a
// section of their own, drawn with a label, the item's text still its name.
TEST_F(KeysOutsideTest, KeysBeforeTheFirstSectionAreListedUnderALabel) {
    WriteFileText(plr, "Loose Key=1\r\n" + ReadFileText(plr));
    StartWithFile();
    dialog->Lists().Painter().OnDrawn([this](const velkin::DrawnRow& row) {
        drawn[{row.listId, row.index}] = row;
    });
    const std::vector<std::string> sections = ui->Items(IDC_SECTION_LIST);
    const auto at = std::find(sections.begin(), sections.end(), "");
    ASSERT_NE(at, sections.end());
    const int index = static_cast<int>(at - sections.begin());
    drawn.clear();
    RedrawWindow(ui->Item(IDC_SECTION_LIST), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ASSERT_EQ(drawn.count({IDC_SECTION_LIST, index}), 1u);
    EXPECT_EQ((drawn[{IDC_SECTION_LIST, index}].name), "(before the first section)");
    ui->SelectIndex(IDC_SECTION_LIST, index);
    EXPECT_EQ(ui->Items(IDC_KEY_LIST), (std::vector<std::string>{"Loose Key"}));
    EXPECT_TRUE(Drawn("Loose Key").italic);
}

// The whole path a user takes with a profile edited by hand: its section of
// its own and its hand-added key shown, one edited and saved; then, through
// the Edit menu, a key added in a new section and the hand-added key
// removed, both saved; each line of the file otherwise as it was.
TEST_F(KeysOutsideTest, AHandEditedProfileShownEditedSavedAddedToAndRemovedFrom) {
    StartWithHandAddedKeys();
    ShowKey("Mods", "Foo");
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "12");
    EXPECT_EQ(ui->Text(IDC_VALID_VALUES), "Not in the catalogue: any value is stored as typed");
    ui->Type("13");
    ui->Click(IDC_SAVE_ALL);
    std::string expected = original;
    expected.replace(expected.find("Foo=12"), 6, "Foo=13");
    ASSERT_EQ(ReadFileText(plr), expected);

    ShowKey("Driver", "Hand Key");
    EXPECT_EQ(ui->Text(IDC_KEY_INFO), " added by hand");
    guitest::RealWindowAnswer add(IsAddKey, [&](HWND found) {
        TypeAddKey(found, {"Extra", "Bar", "x"});
        PostMessageA(GetDlgItem(found, IDOK), BM_CLICK, 0, 0);
    });
    ui->Command(ID_EDIT_ADD_KEY);
    ASSERT_TRUE(add.Answered());
    EXPECT_EQ(ui->Items(IDC_SECTION_LIST).back(), "Extra");
    EXPECT_EQ(ui->Text(IDC_KEY_NAME), "Bar");
    ShowKey("Driver", "Hand Key");
    ASSERT_TRUE(MenuEnabled(ID_EDIT_REMOVE_KEY));
    ui->Command(ID_EDIT_REMOVE_KEY);
    EXPECT_EQ(Review(),
              (std::vector<std::string>{"[Driver] Hand Key: remove", "[Extra] Bar:  -> x"}));
    ui->Click(IDC_SAVE_ALL);
    expected.erase(expected.find(kHandLine), std::string(kHandLine).size());
    expected += "[Extra]\r\nBar=x\r\n";
    EXPECT_EQ(ReadFileText(plr), expected);
    EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);
}
