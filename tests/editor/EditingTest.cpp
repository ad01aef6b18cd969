// Staging, Save Current Key, Revert, Save All Modified, Open, Browse for Path,
// the invalid-argument box and the report of failed writes. "Key Value from
// file" shows the file's value; a staged value shows in the new-value field.
#include <gtest/gtest.h>

#include "EditorFixture.h"

using guitest::ReadFileText;
using guitest::SetLine;
using guitest::WriteFileText;

namespace {

constexpr const char* kInvalidArgument = "An invalid argument was encountered.";

}  // namespace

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

TEST_F(EditorTest, MenuSaveWithoutLeavingTheFieldLeavesThatValueUnsaved) {
    StartWithFile();
    const std::string before = ReadFileText(plr);
    ShowKey("Driver", "Driver Name");
    ui->Type("Not Yet");
    ui->Command(ID_FILE_SAVE_PLR);
    EXPECT_EQ(ReadFileText(plr), before);
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Not Yet");
    // The accelerator's command does the same.
    ui->Command(ID_ACCEL_SAVE);
    EXPECT_EQ(ReadFileText(plr), before);
}

TEST_F(EditorTest, NoSectionChosenGivesTheInvalidArgumentBoxTwiceForTypeThenSave) {
    StartWithFile();
    const std::string before = ReadFileText(plr);
    ui->Type("orphan");
    ui->Click(IDC_SAVE_CURRENT_KEY);
    ASSERT_EQ(boxes.shown.size(), 2u);
    for (const winui::MessageBoxRequest& box : boxes.shown) {
        EXPECT_EQ(box.text, kInvalidArgument);
        EXPECT_EQ(box.caption, winui::AppName());
        EXPECT_EQ(box.flags, static_cast<UINT>(MB_ICONSTOP | MB_OK));
    }
    EXPECT_EQ(ReadFileText(plr), before);
    EXPECT_TRUE(IsWindow(dialog->Handle()));
    EXPECT_FALSE(dialog->Ended());
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "orphan");
}

TEST_F(EditorTest, NoKeyChosenLeavesTheTypedTextMarkedAndChangesNothing) {
    StartWithFile();
    ShowKey("Driver", "Driver Name");
    ui->SelectSection("TRACK");
    ui->Type("stray");
    ui->Click(IDC_REVERT);  // focus loss stages (error), then Revert (error)
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, kInvalidArgument);
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "stray");
    EXPECT_TRUE(ui->NewValueModified());
    ui->SelectKey("Track Description");
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "Oval Speedway");
}

// With no file open, typed text and a command that needs a file used to end
// in the invalid-argument box: those commands are disabled (buttons and menu
// items) until a file is open, and sent anyway they do nothing.
TEST_F(EditorTest, WithNoFileOpenTheFileCommandsAreDisabledAndDoNothing) {
    const int buttons[] = {IDC_SAVE_CURRENT_KEY, IDC_SAVE_ALL, IDC_REVERT};
    const UINT menuItems[] = {ID_FILE_SAVE_PLR, ID_FILE_IMPORT, ID_FILE_REVIEW_CHANGES,
                              ID_FILE_RESTORE_BACKUP};
    const auto grayed = [&](UINT id) {
        return (GetMenuState(GetMenu(dialog->Handle()), id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    Start();
    for (int id : buttons)
        EXPECT_FALSE(IsWindowEnabled(ui->Item(id))) << id;
    for (UINT id : menuItems)
        EXPECT_TRUE(grayed(id)) << id;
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
        ui->Click(id);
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
    for (int id : buttons)
        EXPECT_TRUE(IsWindowEnabled(ui->Item(id))) << id;
    for (UINT id : menuItems)
        EXPECT_FALSE(grayed(id)) << id;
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
