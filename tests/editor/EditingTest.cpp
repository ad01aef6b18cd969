// Staging, Save Current Key, Revert, Save All Modified, Open, Browse for Path,
// the invalid-argument box and the report of failed writes. "Key Value from
// file" shows the file's value; a staged value shows in the new-value field.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "EditorFixture.h"

using guitest::ReadFileText;
using guitest::SetLine;
using guitest::WriteFileText;

TEST_F(EditorTest, SaveCurrentKeyWritesTheBareValueOnceAndSavesTheKey) {
    StartWithFile();
    ShowKey("Driver", "Driver Name");
    ui->Type("Bea Racer");
    ui->Click(IDC_SAVE_CURRENT_KEY);
    // Only the value changed: the quotes and the comment stay.
    EXPECT_EQ(FileLine("Driver Name"), "\"Bea Racer\" // shown on the timing screens");
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "Bea Racer");
    EXPECT_EQ(ui->Text(IDC_KEY_INFO), " shown on the timing screens");
    EXPECT_FALSE(ui->NewValueModified());

    // A second click without typing writes nothing.
    SetLine(plr, "Driver Name", "\"Someone Else\"");
    ui->Click(IDC_SAVE_CURRENT_KEY);
    EXPECT_EQ(FileLine("Driver Name"), "\"Someone Else\"");

    // The key was saved: Save All does not write it again, and the display
    // follows what the file holds now.
    ui->Click(IDC_SAVE_ALL);
    EXPECT_EQ(FileLine("Driver Name"), "\"Someone Else\"");
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "Someone Else");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EditorTest, TabStagesTheValueWithoutWriting) {
    StartWithFile();
    const std::string before = ReadFileText(plr);
    ShowKey("Driving Aids", "Data Acquisition Rate");
    ui->Type("55");
    ui->Tab();
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "10");  // the file's, not the staged one
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "55");
    EXPECT_TRUE(ui->NewValueModified());
    EXPECT_EQ(ReadFileText(plr), before);

    ui->Command(ID_FILE_SAVE_PLR);
    EXPECT_EQ(FileValue("Data Acquisition Rate"), "55");
}

TEST_F(EditorTest, ClickingAnotherKeyStagesTheValueForTheKeyShown) {
    StartWithFile();
    ShowKey("Driver", "Driver Name");
    ui->Type("Typed Name");
    ui->SelectKey("Nationality");
    EXPECT_EQ(ui->Text(IDC_KEY_NAME), "Nationality");
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "");
    ui->SelectKey("Driver Name");
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Typed Name");
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "Ann Driver");
    EXPECT_EQ(FileLine("Driver Name"), "\"Ann Driver\" // shown on the timing screens");

    ui->Click(IDC_SAVE_ALL);
    EXPECT_EQ(FileValue("Driver Name"), "Typed Name");
    EXPECT_EQ(FileLine("Nationality"), "\"\"");
}

// Guards the silent non-save: Ctrl+S in the new-value field wrote nothing
// and said nothing. Every save command, with the focus left in the field,
// writes the text typed there.
TEST_F(EditorTest, EverySaveCommandWritesTheTextTypedInTheField) {
    struct Case {
        const char* name;
        std::function<void()> save;
    };
    const Case cases[] = {
        {"Ctrl+S in the field",
         [this] {
             EXPECT_TRUE(
                 guitest::PressAccelerator(dialog->Handle(), ui->Item(IDC_NEW_VALUE), 'S', true));
         }},
        {"Alt+S's and Ctrl+S's command", [this] { ui->Command(ID_ACCEL_SAVE); }},
        {"File > Save Plr File", [this] { ui->Command(ID_FILE_SAVE_PLR); }},
        {"Enter in the field", [this] { ui->Command(IDOK); }},
        {"Save Current Key", [this] { ui->Click(IDC_SAVE_CURRENT_KEY); }},
        {"Save All Modified", [this] { ui->Click(IDC_SAVE_ALL); }},
        {"Close, Yes",
         [this] {
             boxes.Answer(IDYES);
             ui->Command(IDCANCEL);
             EXPECT_TRUE(dialog->Ended());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProfile(guitest::ReadFileText(guitest::DataPath("fixture.plr")));
        boxes.shown.clear();
        StartWithFile();
        ShowKey("Driver", "Driver Name");
        ui->Type("Typed Here");
        ASSERT_TRUE(ui->Focused(IDC_NEW_VALUE));
        c.save();
        EXPECT_EQ(FileValue("Driver Name"), "Typed Here");
        EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);
        EXPECT_EQ(boxes.shown.size(), std::string(c.name) == "Close, Yes" ? 1u : 0u);
        dialog->Destroy();
    }
}

// Guards Save Current Key that did nothing for a staged value not typed
// since the key was shown: chosen again, and after a first save that failed.
TEST_F(EditorTest, SaveCurrentKeyWritesAStagedValueShownAgain) {
    StartWithFile();
    ShowKey("Driver", "Driver Name");
    ui->Type("Staged Name");
    ui->Tab();
    ShowKey("Driver", "Nationality");
    ui->SelectKey("Driver Name");
    ASSERT_FALSE(ui->NewValueModified());
    EXPECT_TRUE(IsWindowEnabled(ui->Item(IDC_SAVE_CURRENT_KEY)));
    SetFileAttributesA(plr.c_str(), FILE_ATTRIBUTE_READONLY);
    ui->Click(IDC_SAVE_CURRENT_KEY);
    SetFileAttributesA(plr.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(boxes.shown.size(), 1u);  // the failure, told
    EXPECT_EQ(FileValue("Driver Name"), "Ann Driver");
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Staged Name");
    EXPECT_TRUE(IsWindowEnabled(ui->Item(IDC_SAVE_CURRENT_KEY)));

    ui->Click(IDC_SAVE_CURRENT_KEY);
    EXPECT_EQ(FileValue("Driver Name"), "Staged Name");
    EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// Commands that did nothing when clicked were enabled: each is enabled only
// in the states where it acts, and the state follows each keystroke and
// selection.
TEST_F(EditorTest, EachCommandIsEnabledOnlyInTheStatesWhereItActs) {
    struct State {
        const char* name;
        std::function<void()> reach;  // from the state before
        bool newValue, saveKey, revert, saveAll;
    };
    const State states[] = {
        {"no file", [this] { Start(); }, false, false, false, false},
        {"no section",
         [this] {
             picker.answers.push_back(plr);
             ui->Click(IDC_OPEN_PLR);
         },
         false, false, false, false},
        {"no key", [this] { ui->SelectSection("Driver"); }, false, false, false, false},
        {"key unchanged", [this] { ui->SelectKey("Driver Name"); }, true, false, false, false},
        {"typed", [this] { ui->Type("Bea"); }, true, true, true, true},
        {"typed back to the file's value", [this] { ui->Type("Ann Driver"); }, true, false, false,
         false},
        {"staged",
         [this] {
             ui->Type("Bea");
             ui->Tab();
         },
         true, true, true, true},
        {"another key shown", [this] { ui->SelectKey("Nationality"); }, true, false, false, true},
        {"the staged key again", [this] { ui->SelectKey("Driver Name"); }, true, true, true, true},
        {"saved", [this] { ui->Click(IDC_SAVE_ALL); }, true, false, false, false},
        {"another section", [this] { ui->SelectSection("TRACK"); }, false, false, false, false},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        state.reach();
        EXPECT_EQ(IsWindowEnabled(ui->Item(IDC_NEW_VALUE)) != FALSE, state.newValue);
        EXPECT_EQ(IsWindowEnabled(ui->Item(IDC_SAVE_CURRENT_KEY)) != FALSE, state.saveKey);
        EXPECT_EQ(IsWindowEnabled(ui->Item(IDC_REVERT)) != FALSE, state.revert);
        EXPECT_EQ(IsWindowEnabled(ui->Item(IDC_SAVE_ALL)) != FALSE, state.saveAll);
        // The menu item follows its button.
        EXPECT_EQ(guitest::MenuItemEnabled(dialog->Handle(), ID_FILE_SAVE_PLR), state.saveAll);
    }
    EXPECT_EQ(FileValue("Driver Name"), "Bea");
    EXPECT_TRUE(boxes.shown.empty());
}

// With no file open, typed text and a command that needs a file used to end
// in the invalid-argument box: those commands are disabled (buttons and menu
// items) until a file is open, and sent anyway they do nothing. With no key
// chosen, the same for the key's commands and the new-value field.
TEST_F(EditorTest, WithNoFileOrKeyTheCommandsAreDisabledAndDoNothing) {
    const int buttons[] = {IDC_SAVE_CURRENT_KEY, IDC_SAVE_ALL, IDC_REVERT};
    const UINT fileMenuItems[] = {ID_FILE_IMPORT, ID_FILE_REVIEW_CHANGES, ID_FILE_RESTORE_BACKUP};
    const auto grayed = [&](UINT id) {
        return (GetMenuState(GetMenu(dialog->Handle()), id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    Start();
    for (int id : buttons)
        EXPECT_FALSE(IsWindowEnabled(ui->Item(id))) << id;
    for (UINT id : fileMenuItems)
        EXPECT_TRUE(grayed(id)) << id;
    EXPECT_TRUE(grayed(ID_FILE_SAVE_PLR));
    EXPECT_TRUE(IsWindowEnabled(ui->Item(IDC_OPEN_PLR)));

    // A dialog that should not come is closed, and counted.
    int dialogs = 0;
    guitest::RealWindowAnswer unexpected([&](HWND hwnd) { return hwnd != dialog->Handle(); },
                                         [&](HWND found) {
                                             ++dialogs;
                                             PostMessageA(found, WM_COMMAND, IDCANCEL, 0);
                                         },
                                         std::chrono::milliseconds(500));
    for (int id : buttons) {
        ui->Type("typed");
        ui->Command(id);
    }
    ui->Type("typed");
    for (int id : {ID_FILE_SAVE_PLR, ID_ACCEL_SAVE, ID_FILE_REVIEW_CHANGES, ID_FILE_RESTORE_BACKUP})
        ui->Command(id);
    ui->Tab();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(dialog->Session().FileOpen());

    picker.answers.push_back(plr);
    ui->Click(IDC_OPEN_PLR);
    for (UINT id : fileMenuItems)
        EXPECT_FALSE(grayed(id)) << id;
    // A file and no key: text put into the field goes nowhere, and the key's
    // commands sent anyway change nothing and ask nothing.
    const std::string before = ReadFileText(plr);
    for (const char* section : {"", "TRACK"}) {
        SCOPED_TRACE(*section ? "a section, no key" : "no section");
        if (*section)
            ui->SelectSection(section);
        EXPECT_FALSE(IsWindowEnabled(ui->Item(IDC_NEW_VALUE)));
        ui->Type("orphan");
        for (int id : {IDC_SAVE_CURRENT_KEY, IDC_REVERT})
            ui->Command(id);
        ui->Tab();
        EXPECT_EQ(ReadFileText(plr), before);
        EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);
    }
    EXPECT_TRUE(boxes.shown.empty());
    ui->SelectKey("Track Description");
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "Oval Speedway");
    EXPECT_TRUE(IsWindowEnabled(ui->Item(IDC_NEW_VALUE)));
}

TEST_F(EditorTest, RevertAfterStagingShowsTheFileValueAndUnstagesTheKey) {
    StartWithFile();
    ShowKey("TRACK", "Track Description");
    ui->Type("Staged");
    ui->Click(IDC_REVERT);
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "Oval Speedway");
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Oval Speedway");
    EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);
    // Nothing is left to write: the line keeps its quotes.
    ui->Click(IDC_SAVE_ALL);
    EXPECT_EQ(FileLine("Track Description"), "\"Oval Speedway\"");
}

TEST_F(EditorTest, OpenCancelledKeepsTheFileAndItsStagedValues) {
    StartWithFile();
    ShowKey("Driver", "Driver Name");
    ui->Type("Kept");
    picker.answers.push_back(std::nullopt);
    ui->Click(IDC_OPEN_PLR);  // focus loss stages, then the dialog is cancelled
    EXPECT_TRUE(dialog->Session().FileOpen());
    EXPECT_EQ(ui->Selection(IDC_SECTION_LIST), 1);
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Kept");
    ui->Click(IDC_SAVE_ALL);
    EXPECT_EQ(FileValue("Driver Name"), "Kept");
}

TEST_F(EditorTest, OpeningAnotherFileAsksAndNoDropsTheStagedValues) {
    StartWithFile();
    const std::string before = ReadFileText(plr);
    ShowKey("Driver", "Driver Name");
    ui->Type("Lost");
    ui->Tab();
    const std::string other = folder.CopyFixture("other.plr");
    picker.answers.push_back(other);
    boxes.Answer(IDNO);
    ui->Command(ID_FILE_OPEN_PLR);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Save changes to test.plr?");
    boxes.shown.clear();
    EXPECT_EQ(ui->Count(IDC_SECTION_LIST), 12);
    EXPECT_EQ(ui->Count(IDC_KEY_LIST), 0);
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "");
    EXPECT_EQ(dialog->Session().PlrFile()->FilePath(), other);
    EXPECT_EQ(ReadFileText(plr), before);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EditorTest, BrowseForAFilePathFillsTheFieldAndCancelStillMarksIt) {
    StartWithFile();
    ShowKey("TRACK", "Track File");
    picker.answers.push_back(std::string("C:\\Tracks\\New.trk"));
    ui->Click(IDC_BROWSE);
    ASSERT_EQ(picker.calls.size(), 2u);
    EXPECT_FALSE(picker.calls[1].folder);
    EXPECT_EQ(picker.calls[1].owner, dialog->Handle());
    EXPECT_EQ(picker.calls[1].filterOrTitle, "Anything (*.*)|*.*");
    EXPECT_EQ(picker.calls[1].flags, static_cast<DWORD>(OFN_PATHMUSTEXIST));
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "C:\\Tracks\\New.trk");
    EXPECT_TRUE(ui->NewValueModified());
    // Not staged yet: it waits in the field.
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "Tracks\\Oval\\Oval.trk");

    ShowKey("TRACK", "AI Database File");  // shows another key: flag cleared
    EXPECT_FALSE(ui->NewValueModified());
    picker.answers.push_back(std::nullopt);
    ui->Click(IDC_BROWSE);
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Tracks\\Oval\\Oval.aiw");
    EXPECT_TRUE(ui->NewValueModified());
    ui->Click(IDC_SAVE_CURRENT_KEY);
    EXPECT_EQ(FileValue("AI Database File"), "Tracks\\Oval\\Oval.aiw");
}

TEST_F(EditorTest, BrowseForADirectoryUsesTheFolderBrowser) {
    StartWithFile();
    ShowKey("Driving Aids", "MoTeC LogFolder");
    picker.answers.push_back(std::string("C:\\Logs"));
    ui->Click(IDC_BROWSE);
    ASSERT_EQ(picker.calls.size(), 2u);
    EXPECT_TRUE(picker.calls[1].folder);
    EXPECT_EQ(picker.calls[1].filterOrTitle, "Pick a Directory");
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "C:\\Logs");

    // Another section and no key: the old key index in the new section.
    ui->SelectSection("Options");  // key 29 is beyond its one key: folder browser
    picker.answers.push_back(std::nullopt);
    ui->Click(IDC_BROWSE);
    EXPECT_TRUE(picker.calls.back().folder);
    ui->SelectSection("TRACK");
    ui->SelectKey("Track File");
    picker.answers.push_back(std::nullopt);
    ui->Click(IDC_BROWSE);
    EXPECT_FALSE(picker.calls.back().folder);
}

TEST_F(EditorTest, ALongValueIsStagedAndWrittenAsItsFirst511Characters) {
    StartWithFile();
    ShowKey("Chat", "Quick Chat #1");
    std::string value;
    for (int i = 0; i < 600; ++i)
        value += static_cast<char>('a' + i % 26);
    ui->Type(value);
    ASSERT_EQ(ui->Text(IDC_NEW_VALUE).size(), 600u);
    ui->Click(IDC_SAVE_CURRENT_KEY);
    EXPECT_EQ(FileValue("Quick Chat #1"), value.substr(0, 511));
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), value.substr(0, 511));
}

TEST_F(EditorTest, WithConfirmationOnEachWriteIsAskedAndCancelWritesNothing) {
    SaveSettingsConfirmingEachWrite();
    StartWithFile();
    const std::string before = ReadFileText(plr);
    ShowKey("Driver", "Driver Name");
    ui->Type("Maybe");
    boxes.Answer(IDCANCEL);
    ui->Click(IDC_SAVE_CURRENT_KEY);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Qz ED Confirmation");
    EXPECT_EQ(boxes.shown[0].flags, static_cast<UINT>(MB_OKCANCEL | MB_TASKMODAL));
    EXPECT_EQ(boxes.shown[0].owner, nullptr);
    EXPECT_EQ(ReadFileText(plr), before);
    // Refused: the file's value is shown, and the new one stays staged.
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "Ann Driver");
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Maybe");
    EXPECT_EQ(dialog->Session().UnsavedCount(), 1u);

    // Save All with confirmation: twelve section questions; No to all writes unasked.
    boxes.shown.clear();
    boxes.Answer(IDNO, 12);
    ui->Click(IDC_SAVE_ALL);
    ASSERT_EQ(boxes.shown.size(), 12u);
    EXPECT_EQ(boxes.shown[0].text, "Confirm Each changed item?");
    EXPECT_EQ(boxes.shown[0].caption, "Qz Editor");
    EXPECT_EQ(boxes.shown[0].flags, static_cast<UINT>(MB_YESNO | MB_TASKMODAL));
    EXPECT_EQ(FileValue("Driver Name"), "Maybe");
}

TEST_F(EditorTest, AFailedWriteIsReportedWithTheFileAndTheReason) {
    StartWithFile();
    ShowKey("Driver", "Driver Name");
    ui->Type("Blocked");
    SetFileAttributesA(plr.c_str(), FILE_ATTRIBUTE_READONLY);
    ui->Click(IDC_SAVE_CURRENT_KEY);
    SetFileAttributesA(plr.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(plr), std::string::npos) << boxes.shown[0].text;
    EXPECT_NE(boxes.shown[0].text.find("Driver Name"), std::string::npos);
    EXPECT_EQ(boxes.shown[0].flags, static_cast<UINT>(MB_ICONEXCLAMATION | MB_OK));
    EXPECT_EQ(FileLine("Driver Name"), "\"Ann Driver\" // shown on the timing screens");
    // The display says what the file holds; the value not written stays staged.
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "Ann Driver");
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Blocked");
    EXPECT_EQ(dialog->Session().UnsavedCount(), 1u);

    // Save All reports once for all its failures; nothing once the file is writable.
    boxes.shown.clear();
    SetFileAttributesA(plr.c_str(), FILE_ATTRIBUTE_READONLY);
    ui->Click(IDC_SAVE_ALL);
    SetFileAttributesA(plr.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "Ann Driver");
    boxes.shown.clear();
    ui->Click(IDC_SAVE_ALL);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(FileValue("Driver Name"), "Blocked");
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "Blocked");
    EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);
}

// Text in a number key used to be written without a word: one question
// first, No the default; No writes nothing and keeps the value staged, Yes
// writes it. A value of the right type outside its range is never asked about.
TEST_F(EditorTest, TextInANumberKeyIsAskedAboutBeforeItIsSaved) {
    StartWithFile();
    ShowKey("Driving Aids", "Data Acquisition Rate");
    ui->Type("abc");
    boxes.Answer(IDNO);
    ASSERT_TRUE(guitest::PressAccelerator(dialog->Handle(), ui->Item(IDC_NEW_VALUE), 'S', true));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "These values do not fit their keys' types and the game may not read them:\n\n"
              "Driving Aids / Data Acquisition Rate = abc\n\nSave them anyway?");
    EXPECT_EQ(boxes.shown[0].caption, velkin::winui::AppName());
    EXPECT_EQ(boxes.shown[0].flags & (MB_TYPEMASK | MB_DEFMASK),
              static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(FileValue("Data Acquisition Rate"), "10");
    EXPECT_EQ(dialog->Session().File().UnsavedCount(), 1u);
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "abc");

    boxes.Answer(IDYES);
    ui->Click(IDC_SAVE_CURRENT_KEY);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(FileValue("Data Acquisition Rate"), "abc");

    ui->Type("999");  // outside 0 to 100: information only
    ui->Command(IDOK);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(FileValue("Data Acquisition Rate"), "999");
}

// The status line says what a save did, for a few seconds, then shows the
// file and its count again.
TEST_F(EditorTest, TheStatusLineSaysWhatASaveDidUntilItsWordsLapse) {
    StartWithFile();
    ui->Command(ID_ACCEL_SAVE);
    EXPECT_EQ(ui->Text(IDC_STATUS), "Nothing to save");
    EXPECT_EQ(CountLine(), plr + "  |  no unsaved changes");

    ShowKey("Driver", "Driver Name");
    ui->Type("Bea");
    ui->Tab();
    ShowKey("TRACK", "Track Description");
    ui->Type("Road");
    ui->Command(ID_ACCEL_SAVE);
    const std::string words = ui->Text(IDC_STATUS);
    const std::string head = "Saved 2 keys to test.plr at ";
    ASSERT_EQ(words.rfind(head, 0), 0u) << words;
    const std::string at = words.substr(head.size());  // HH:MM
    ASSERT_EQ(at.size(), 5u) << words;
    EXPECT_TRUE(isdigit(at[0]) && isdigit(at[1]) && at[2] == ':' && isdigit(at[3]) &&
                isdigit(at[4]))
        << words;
    // The timer comes before the words lapse: they stay.
    SendMessageA(dialog->Handle(), WM_TIMER, CVelkinDlg::kWatchTimer, 0);
    EXPECT_EQ(ui->Text(IDC_STATUS), words);
    EXPECT_EQ(CountLine(), plr + "  |  no unsaved changes");
    EXPECT_TRUE(boxes.shown.empty());
}
