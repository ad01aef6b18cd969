// Loading a profile, listing sections and keys, showing a key, and the
// settings read at start-up.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "tests/common/SectionNames.h"

using guitest::ReadFileText;
using guitest::WriteFileText;

namespace {}  // namespace

// The file is opened through the picker, so the one recorded call shows what the dialog asked for:
// a file and not a folder, itself as owner, and the filter and flag of the open dialog. A second
// call would fail the ASSERT before calls[0] is read.
TEST_F(EditorTest, OpenListsTheTwelveSectionsWithNothingSelected) {
    StartWithFile();
    ASSERT_EQ(picker.calls.size(), 1u);
    EXPECT_FALSE(picker.calls[0].folder);
    EXPECT_EQ(picker.calls[0].owner, dialog->Handle());
    EXPECT_EQ(picker.calls[0].filterOrTitle, "Player Files (*.plr)|*.plr");
    EXPECT_EQ(picker.calls[0].flags, static_cast<DWORD>(OFN_FILEMUSTEXIST));

    EXPECT_EQ(ui->Items(IDC_SECTION_LIST), kSectionNames);
    // Minus one stands for no selection. The key list stays empty until a section is chosen, and
    // the key name with it.
    EXPECT_EQ(ui->Selection(IDC_SECTION_LIST), -1);
    EXPECT_EQ(ui->Count(IDC_KEY_LIST), 0);
    EXPECT_EQ(ui->Text(IDC_KEY_NAME), "");
    // The option is off: "Last File" is not recorded; the recent files are.
    EXPECT_EQ(guitest::LineValue(settings, "Last File"), std::nullopt);
    EXPECT_EQ(guitest::LineValue(settings, "File1"), plr);
}

// The sections are visited one after another in the same dialog, so each check also shows that the
// keys of the section before are gone from the list.
TEST_F(EditorTest, ChoosingASectionListsEveryCatalogueKeyInOrder) {
    StartWithFile();
    ui->SelectSection("Options");
    EXPECT_EQ(ui->Items(IDC_KEY_LIST), std::vector<std::string>{"Key Repeat Rate"});
    ui->SelectSection("TRACK");
    EXPECT_EQ(ui->Items(IDC_KEY_LIST),
              (std::vector<std::string>{"Track File", "Track Description", "AI Database File"}));
    ui->SelectSection("Controls");
    EXPECT_EQ(ui->Count(IDC_KEY_LIST), 310);
    EXPECT_EQ(ui->Selection(IDC_KEY_LIST), -1);
    // Sections count from 0 in the order of kSectionNames, so Controls, the twelfth and last, is
    // 11.
    EXPECT_EQ(dialog->Lists().Shown().Section(), 11);
}

// One row of the table below: the key to show, then the text expected in each field, and whether
// the Browse button is to be seen.
struct ShownKey {
    const char* section;
    const char* key;
    const char* stored;
    const char* newValue;
    const char* type;
    const char* info;
    const char* valid;
    bool browse;
};

// For a Boolean the stored-value field shows a reading and the new-value field the text itself: 1
// reads True, 0 and an empty value read False, and so does a 1 with a space before it, while 2 and
// true appear unchanged in both. The other types show the same text in both fields.
TEST_F(EditorTest, ShowingAKeyFillsTheFieldsByType) {
    constexpr const char* kNotInFile = "Not in the file: the game uses its own value.";
    const ShownKey cases[] = {
        {"Driver", "AI Controls Driver #2", "True", "1", "Boolean", "",
         "True / False value.  0= false, 1 = true", false},
        {"Driving Aids", "Throttle Control", "False", "0", "Boolean", "",
         "True / False value.  0= false, 1 = true", false},
        {"Driving Aids", "Brake Help", "true", "true", "Boolean", "",
         "True / False value.  0= false, 1 = true", false},
        {"Driving Aids", "Antilock Brake", "False", "", "Boolean", "",
         "True / False value.  0= false, 1 = true", false},
        {"Driving Aids", "Spin Recovery", "2", "2", "Boolean", "",
         "True / False value.  0= false, 1 = true", false},
        {"Driving Aids", "Invulnerability", "False", " 1", "Boolean", "",
         "True / False value.  0= false, 1 = true", false},
        {"Driving Aids", "Steering Help Functionality", "3", "3", "Whole Number", "",
         "Valid range is 0 to 5", false},
        {"Options", "Key Repeat Rate", "5", "5", "Whole Number", "",
         "No range is known for this key: any whole number", false},
        {"Driving Aids", "Speed Sensitive Steering", "0.80000", "0.80000", "Decimal Number", "",
         "No range is known for this key: any decimal number, 5 decimal places", false},
        {"Driving Aids", "Manual Shift Override Time", "0.5000", "0.5000", "Decimal Number",
         " seconds", "Valid range is 0.000000 to 20.000000, 4 decimal places", false},
        {"Driver", "Driver Name", "Ann Driver", "Ann Driver", "Text String",
         " shown on the timing screens", "Text string", false},
        {"Driver", "Starting Driver", "0", "0", "Fixed Value Integer",
         " 0 = driver #1, 1 = driver #2", "Fixed value integers", false},
        {"TRACK", "Track File", "Tracks\\Oval\\Oval.trk", "Tracks\\Oval\\Oval.trk", "File Path",
         " the track to load", "Path and Filename (ie: C:\\directory\\filename.ext)", true},
        {"Driving Aids", "MoTeC LogFolder", "UserData\\Log", "UserData\\Log", "Directory Path",
         " where logs go", "Directory path (ie: C:\\directory1\\directory2)", true},
        // Absent from the file: the entry's empty value, and a word on it.
        {"Chat", "Quick Chat #1", "", "", "Text String", kNotInFile, "Text string", false},
        {"Driving Aids", "Autopit", "False", "", "Boolean", kNotInFile,
         "True / False value.  0= false, 1 = true", false},
    };
    StartWithFile();
    for (const ShownKey& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " / " + c.key);
        // One dialog serves all the rows, so each row also shows that nothing of the key before it
        // remains: Browse is visible for MoTeC LogFolder and must be gone again for Quick Chat #1.
        ShowKey(c.section, c.key);
        EXPECT_EQ(ui->Text(IDC_KEY_NAME), c.key);
        EXPECT_EQ(ui->Text(IDC_STORED_VALUE), c.stored);
        EXPECT_EQ(ui->Text(IDC_NEW_VALUE), c.newValue);
        EXPECT_EQ(ui->Text(IDC_KEY_TYPE), c.type);
        EXPECT_EQ(ui->Text(IDC_KEY_INFO), c.info);
        EXPECT_EQ(ui->Text(IDC_VALID_VALUES), c.valid);
        EXPECT_EQ(ui->Visible(IDC_BROWSE), c.browse);
        // Filling the field from code must not count as an edit, or merely looking at a key would
        // mark it as changed.
        EXPECT_FALSE(ui->NewValueModified());
    }
}

// Changing the section empties the fields that describe a key but leaves two traces of it, the
// valid-values text and the Browse button. These change only when the next key is shown, which the
// last two lines check with a text key.
TEST_F(EditorTest, AnotherSectionEmptiesFiveFieldsButKeepsValidValuesAndBrowse) {
    StartWithFile();
    ShowKey("TRACK", "Track File");
    ui->SelectSection("Driver");
    for (int id : {IDC_KEY_NAME, IDC_NEW_VALUE, IDC_STORED_VALUE, IDC_KEY_TYPE, IDC_KEY_INFO}) {
        EXPECT_EQ(ui->Text(id), "") << "control " << id;
    }
    EXPECT_EQ(ui->Text(IDC_VALID_VALUES), "Path and Filename (ie: C:\\directory\\filename.ext)");
    EXPECT_TRUE(ui->Visible(IDC_BROWSE));
    EXPECT_EQ(dialog->Lists().Shown().Key(), 0);  // Track File, still the key shown last
    ui->SelectKey("Driver Name");
    EXPECT_FALSE(ui->Visible(IDC_BROWSE));
}

TEST_F(EditorTest, DoubleClickOnAKeyShowsItOnceAndDoesNothingMore) {
    StartWithFile();
    ShowKey("Driver", "Driver Name");
    // The typed text is the probe: if the double click showed the key again, the stored value
    // would replace it and the modified mark would be lost.
    ui->Type("edited");
    // The message a list box sends its parent, built by hand: control ID in the low word,
    // notification in the high word, the list's window as the other parameter.
    SendMessageA(dialog->Handle(), WM_COMMAND, MAKEWPARAM(IDC_KEY_LIST, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(ui->Item(IDC_KEY_LIST)));
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "edited");
    EXPECT_TRUE(ui->NewValueModified());
}

// ---- start-up and the settings file ----

struct StartupCase {
    // Names the row in the trace of a failure.
    const char* name;
    const char* settingsText;  // nullptr: no settings file
    bool lastFileIsFixture;    // append Last File = the fixture's path
    bool expectOpen;
    bool expectOpenLast;
    bool expectConfirm;
};

// Each row writes a settings file, starts a dialog on it, and compares what the session read with
// the row. A value counts as on when it reads as a number other than zero: 2 and 7 are on, yes and
// 0 are off.
TEST_F(EditorTest, StartUpFollowsTheSettingsFile) {
    const StartupCase cases[] = {
        {"no settings file", nullptr, false, false, false, false},
        {"reopen on, no Last File", "[QzEdit Options]\r\nOpen last edit file at startup=1\r\n",
         false, false, true, false},
        {"reopen 2 counts as on", "[QzEdit Options]\r\nOpen last edit file at startup=2\r\n", true,
         true, true, false},
        {"reopen yes counts as off",
         "[QzEdit Options]\r\nOpen last edit file at startup=yes\r\nConfirm Each Write=7\r\n", true,
         false, false, true},
        {"reopen off with a Last File", "[QzEdit Options]\r\nOpen last edit file at startup=0\r\n",
         true, false, false, false},
        {"Last File starting with *",
         "[QzEdit Options]\r\nOpen last edit file at startup=1\r\nLast File=*C:\\x.plr\r\n", false,
         false, true, false},
    };
    for (const StartupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one path, so the file of the row before must go first; otherwise the row
        // without a settings file would read it.
        DeleteFileA(settings.c_str());
        std::string text;
        if (c.settingsText) {
            text = c.settingsText;
            // The line is added at the end of the text and so falls into its only section. This
            // needs each such row's text to end with a line break.
            if (c.lastFileIsFixture)
                text += "Last File=" + plr + "\r\n";
            WriteFileText(settings, text);
        }
        Start();
        EXPECT_EQ(dialog->Session().SettingsPath(), settings);
        EXPECT_EQ(dialog->Session().FileOpen(), c.expectOpen);
        EXPECT_EQ(dialog->Session().Settings().openLastAtStartup, c.expectOpenLast);
        EXPECT_EQ(dialog->Session().Settings().confirmEachWrite, c.expectConfirm);
        // An open file brings the twelve sections; without one the list is empty.
        EXPECT_EQ(ui->Count(IDC_SECTION_LIST), c.expectOpen ? 12 : 0);
        EXPECT_EQ(ui->Text(IDC_KEY_TYPE), "");  // the template's text is never seen
        // The dialog is ended before the file is compared, so that a write made on closing would
        // show as well.
        dialog->Destroy();
        dialog.reset();
        // Start-up and the end write nothing.
        if (c.settingsText) {
            EXPECT_EQ(ReadFileText(settings), text);
        } else {
            EXPECT_FALSE(guitest::FileExists(settings));
        }
    }
    // No row may bring up a message box, not even those where reopening is on but no file gets
    // opened.
    EXPECT_TRUE(boxes.shown.empty());
}

// A vanished last file is refused as any open of it is (it was shown with
// every value empty, and a save made it anew).
TEST_F(EditorTest, ReopeningAVanishedLastFileIsRefusedAndNoFileIsOpen) {
    velkin::EditorSettings reopen;
    reopen.openLastAtStartup = true;
    // The path lies in the test's own folder and the file is never made there, so the check at the
    // end can tell whether the refused open created it.
    reopen.lastFile = folder.File("gone.plr");
    SaveSettings(reopen);
    Start();
    EXPECT_FALSE(dialog->Session().FileOpen());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("There is no such file."), std::string::npos);
    EXPECT_EQ(ui->Count(IDC_SECTION_LIST), 0);
    EXPECT_FALSE(guitest::FileExists(folder.File("gone.plr")));
}

// The first half runs with the option off and an older path stored, which must survive the open;
// the second half turns the option on.
TEST_F(EditorTest, OpenRecordsLastFileOnlyWhileTheOptionIsOn) {
    velkin::EditorSettings values;
    values.lastFile = "C:\\old.plr";
    SaveSettings(values);
    StartWithFile();
    EXPECT_EQ(guitest::LineValue(settings, "Last File"), "C:\\old.plr");
    dialog->Destroy();

    values.openLastAtStartup = true;
    // Emptied first, so that the path found afterwards can only have come from this open.
    values.lastFile.clear();
    SaveSettings(values);
    StartWithFile();
    EXPECT_EQ(guitest::LineValue(settings, "Last File"), plr);
}

TEST_F(EditorTest, SettingsPathStaysWhereTheDialogStarted) {
    StartWithFile();
    // If the settings path were worked out anew from the current directory at each use, the
    // options would be stored in this second folder; the last line checks that nothing arrived
    // there.
    guitest::TempFolder elsewhere;  // the file dialogs move the current directory
    EXPECT_EQ(dialog->Session().SettingsPath(), settings);
    // What the options store goes to the file where the dialog started.
    guitest::RealWindowAnswer answer(
        [](HWND hwnd) { return guitest::WindowText(hwnd) == "Qz Edit Options"; },
        [](HWND options) {
            // Posted messages are handled in the order they were posted, so the box is ticked
            // before OK closes the dialog.
            PostMessageA(GetDlgItem(options, IDC_CONFIRM_CHECK), BM_CLICK, 0, 0);
            PostMessageA(GetDlgItem(options, IDOK), BM_CLICK, 0, 0);
        });
    ui->Command(ID_OPTIONS);
    EXPECT_TRUE(answer.Answered());
    EXPECT_TRUE(dialog->Session().Settings().confirmEachWrite);
    EXPECT_EQ(guitest::LineValue(settings, "Confirm Each Write"), "1");
    EXPECT_FALSE(guitest::FileExists(elsewhere.File(velkin::kSettingsFileName)));
}

TEST_F(EditorTest, SystemMenuCarriesTheAboutItem) {
    Start();
    // FALSE returns the window's own copy of the menu; TRUE would reset it to the system's default
    // and drop the added item.
    HMENU menu = GetSystemMenu(dialog->Handle(), FALSE);
    ASSERT_NE(menu, nullptr);
    const int count = GetMenuItemCount(menu);
    // The item is expected last and the separator just before it, so the positions count - 1 and
    // count - 2 must both exist.
    ASSERT_GE(count, 2);
    char text[64] = {};
    GetMenuStringA(menu, static_cast<UINT>(count - 1), text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&About Velkin...");
    EXPECT_EQ(GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_ABOUTBOX));
    EXPECT_TRUE(GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_NE(SendMessageA(dialog->Handle(), WM_GETICON, ICON_BIG, 0), 0);
    // The caption's icon is the small image itself.
    const auto small =
        reinterpret_cast<HICON>(SendMessageA(dialog->Handle(), WM_GETICON, ICON_SMALL, 0));
    ASSERT_NE(small, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(small, &info));
    BITMAP bitmap = {};
    GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
    // The width of the icon's bitmap tells a real small image from the big one merely drawn
    // smaller.
    EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(SM_CXSMICON));
    // GetIconInfo makes new bitmaps for the caller, who must delete both.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}
