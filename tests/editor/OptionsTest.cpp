// The options dialog on its own and run from the main dialog's menu.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "editor/OptionsDlg.h"

using guitest::ReadFileText;
using guitest::WriteFileText;

namespace {

// Asks the control itself for its state, so the tests see what the dialog shows and not what its
// settings object holds.
bool Checked(HWND dialog, int id) {
    return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// One row of the table test: the settings file to start from (null means no file at all), the
// state each check box must show, and the text each key must hold once OK has been pressed and the
// options saved.
struct OptionsCase {
    const char* settingsText;
    bool openLast;
    bool confirm;
    bool askDiscard;
    const char* writtenOpenLast;
    const char* writtenConfirm;
    const char* writtenAskDiscard;
};

}  // namespace

TEST_F(EditorTest, OptionsShowTheSettingsAndOkWritesEveryKey) {
    // The rows cover how a stored value becomes a switch and how it is written back. A nonzero
    // number counts as on and is normalised: 5 shows a checked box and is written as "1", and -3
    // does the same. Text that is not a number, such as "yes", reads as off and is written as "0".
    // A key missing from the file takes its default: off, off, and on for asking before
    // discarding.
    const OptionsCase cases[] = {
        {nullptr, false, false, true, "0", "0", "1"},
        {"[QzEdit Options]\r\nConfirm Each Write=5\r\n", false, true, true, "0", "1", "1"},
        {"[QzEdit Options]\r\nOpen last edit file at startup=yes\r\nConfirm Each Write=0\r\n",
         false, false, true, "0", "0", "1"},
        {"[QzEdit Options]\r\nOpen last edit file at startup=-3\r\n", true, false, true, "1", "0",
         "1"},
        {"[QzEdit Options]\r\nAsk before discarding unsaved changes=0\r\n", false, false, false,
         "0", "0", "0"},
    };
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.settingsText ? c.settingsText : "no settings file");
        // The save at the end of the previous row leaves a file behind. Without this delete, the
        // row with null text would not start without a file.
        DeleteFileA(settings.c_str());
        if (c.settingsText)
            WriteFileText(settings, c.settingsText);
        COptionsDlg options(nullptr, velkin::EditorSettings::Load(settings));
        HWND hwnd = options.Create();
        ASSERT_NE(hwnd, nullptr);
        EXPECT_EQ(Checked(hwnd, IDC_OPEN_LAST_CHECK), c.openLast);
        EXPECT_EQ(Checked(hwnd, IDC_CONFIRM_CHECK), c.confirm);
        EXPECT_EQ(Checked(hwnd, IDC_ASK_DISCARD_CHECK), c.askDiscard);
        // SendMessage returns only after the click has been handled, so the end and the result can
        // be checked at once, with no message loop running.
        SendMessageA(GetDlgItem(hwnd, IDOK), BM_CLICK, 0, 0);
        EXPECT_TRUE(options.Ended());
        EXPECT_EQ(options.Result(), IDOK);
        // The choices are read after the window is gone, so Chosen() must not depend on live
        // controls.
        options.Destroy();
        // Stored as the session stores the options chosen.
        ASSERT_TRUE(options.Chosen().Save(settings, velkin::EditorSettings::Options));
        // All three keys are expected in the file, including those the starting text did not have.
        EXPECT_EQ(guitest::LineValue(settings, "Open last edit file at startup"),
                  c.writtenOpenLast);
        EXPECT_EQ(guitest::LineValue(settings, "Confirm Each Write"), c.writtenConfirm);
        EXPECT_EQ(guitest::LineValue(settings, "Ask before discarding unsaved changes"),
                  c.writtenAskDiscard);
    }
}

// The programs that write the profile: an edit showing the names stored,
// empty by default (no name is guessed), written as typed.
TEST_F(EditorTest, OptionsShowAndStoreTheProgramsThatWriteTheProfile) {
    for (const char* stored : {"", "Game.exe;Other.exe"}) {
        SCOPED_TRACE(stored);
        WriteFileText(settings, std::string("[QzEdit Options]\r\nGame Programs=") + stored + "\r\n");
        COptionsDlg options(nullptr, velkin::EditorSettings::Load(settings));
        HWND hwnd = options.Create();
        ASSERT_NE(hwnd, nullptr);
        char text[256] = {};
        GetDlgItemTextA(hwnd, IDC_GAME_PROGRAMS, text, sizeof text);
        EXPECT_EQ(std::string(text), stored);
        // The space after the semicolon is deliberate: the list must come back exactly as typed,
        // neither trimmed nor split.
        SetDlgItemTextA(hwnd, IDC_GAME_PROGRAMS, "Sim.exe; Sim64.exe");
        SendMessageA(GetDlgItem(hwnd, IDOK), BM_CLICK, 0, 0);
        EXPECT_EQ(options.Result(), IDOK);
        options.Destroy();
        EXPECT_EQ(options.Chosen().gamePrograms, "Sim.exe; Sim64.exe");
        ASSERT_TRUE(options.Chosen().Save(settings, velkin::EditorSettings::Options));
        EXPECT_EQ(guitest::LineValue(settings, "Game Programs"), "Sim.exe; Sim64.exe");
    }
    // The loop covered a key that is present but empty; this covers the default when there is no
    // file.
    DeleteFileA(settings.c_str());
    EXPECT_EQ(velkin::EditorSettings::Load(settings).gamePrograms, "");
}

// Each option the settings declare names a control of the dialog's template
// of the kind its setting needs: a check box for a switch, an edit field for
// a text, a drop-down list for a text picked from a list. A declaration
// naming another control would show the option in it.
TEST_F(EditorTest, EachDeclaredOptionHasAControlOfItsKind) {
    COptionsDlg options(nullptr, velkin::EditorSettings{});
    HWND hwnd = options.Create();
    ASSERT_NE(hwnd, nullptr);
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(velkin::EditorOptions().empty());
    for (const velkin::EditorOption& option : velkin::EditorOptions()) {
        SCOPED_TRACE(option.key);
        HWND control = GetDlgItem(hwnd, option.control);
        ASSERT_NE(control, nullptr);
        char className[32] = {};
        GetClassNameA(control, className, sizeof className);
        const auto style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
        // Exactly one of the two is set for each option: comparing the two null tests fails both
        // when neither is set and when both are.
        EXPECT_NE(option.onOff == nullptr, option.text == nullptr);
        if (option.onOff) {
            EXPECT_STREQ(className, "Button");
            // The button's kind sits in the low style bits, so the mask drops unrelated ones such
            // as WS_VISIBLE or WS_TABSTOP before comparing.
            EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_AUTOCHECKBOX));
        } else if (option.picked) {
            EXPECT_STREQ(className, "ComboBox");
            // The low two bits hold the combo box kind: 1 is simple, 2 is drop-down and 3 is
            // drop-down list.
            EXPECT_EQ(style & 3u, static_cast<DWORD>(CBS_DROPDOWNLIST));
        } else {
            EXPECT_STREQ(className, "Edit");
        }
    }
    options.Destroy();
}

TEST_F(EditorTest, OptionsCancelWritesNothing) {
    const std::string text = "[QzEdit Options]\r\nConfirm Each Write=5\r\n";
    WriteFileText(settings, text);
    COptionsDlg options(nullptr, velkin::EditorSettings::Load(settings));
    HWND hwnd = options.Create();
    // Changes a box first, so that Cancel has something to discard.
    SendMessageA(GetDlgItem(hwnd, IDC_OPEN_LAST_CHECK), BM_CLICK, 0, 0);
    EXPECT_TRUE(Checked(hwnd, IDC_OPEN_LAST_CHECK));
    // What Escape and the close box send.
    SendMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(options.Ended());
    EXPECT_EQ(options.Result(), IDCANCEL);
    options.Destroy();
    // Comparing the whole text also catches a rewrite of the same settings: the 5 must stay, where
    // OK would have turned it into 1.
    EXPECT_EQ(ReadFileText(settings), text);
}

namespace {

HWND FindOptions() {
    return guitest::FindThreadDialog(
        [](HWND hwnd) { return guitest::WindowText(hwnd) == "Qz Edit Options"; });
}

bool IsOptions(HWND hwnd) {
    return guitest::WindowText(hwnd) == "Qz Edit Options";
}

}  // namespace

TEST_F(EditorTest, OptionsFromTheMenuRunModallyAndTheSettingsAreReadAgain) {
    StartWithFile();
    EXPECT_FALSE(dialog->Session().Settings().confirmEachWrite);
    EXPECT_TRUE(dialog->Session().Settings().askBeforeDiscarding);
    HWND seenOwner = nullptr;
    // Set up before the command, because the command does not return until the modal dialog has
    // ended. The clicks are posted, so they are handled in order: both boxes flip (confirmation to
    // on, asking to off) before OK closes the dialog.
    guitest::RealWindowAnswer answer(IsOptions, [&](HWND options) {
        seenOwner = GetWindow(options, GW_OWNER);
        PostMessageA(GetDlgItem(options, IDC_CONFIRM_CHECK), BM_CLICK, 0, 0);
        PostMessageA(GetDlgItem(options, IDC_ASK_DISCARD_CHECK), BM_CLICK, 0, 0);
        PostMessageA(GetDlgItem(options, IDOK), BM_CLICK, 0, 0);
    });
    ui->Command(ID_OPTIONS);
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(seenOwner, dialog->Handle());
    EXPECT_EQ(FindOptions(), nullptr);
    EXPECT_TRUE(dialog->Session().Settings().confirmEachWrite);
    EXPECT_FALSE(dialog->Session().Settings().askBeforeDiscarding);
    EXPECT_EQ(guitest::LineValue(settings, "Confirm Each Write"), "1");
    EXPECT_EQ(guitest::LineValue(settings, "Open last edit file at startup"), "0");
    // A modal run disables its owner; the main window must be usable again afterwards.
    EXPECT_TRUE(IsWindowEnabled(dialog->Handle()));
}

TEST_F(EditorTest, OptionsCancelledStillTurnsConfirmationBackOnInEverySection) {
    SaveSettingsConfirmingEachWrite();
    StartWithFile();
    // One No is queued for each of the 12 confirmations this save asks for.
    boxes.Answer(IDNO, 12);
    ui->Click(IDC_SAVE_ALL);
    EXPECT_EQ(boxes.shown.size(), 12u);
    boxes.shown.clear();
    ui->Click(IDC_SAVE_ALL);  // every section answered No: nothing asked
    EXPECT_TRUE(boxes.shown.empty());

    guitest::RealWindowAnswer answer(
        IsOptions, [](HWND options) { PostMessageA(options, WM_COMMAND, IDCANCEL, 0); });
    ui->Command(ID_OPTIONS);
    EXPECT_TRUE(answer.Answered());
    // The same 12 questions return although the options were cancelled, so opening the dialog is
    // enough to forget the earlier No answers.
    boxes.Answer(IDNO, 12);
    ui->Click(IDC_SAVE_ALL);
    EXPECT_EQ(boxes.shown.size(), 12u);
}

// Guards the options and the recent files against a settings file that cannot
// be written: the user is told where and why (it used to pass in silence),
// and the options chosen still hold for this run.
TEST_F(EditorTest, ASettingsFileThatCannotBeWrittenIsReported) {
    const std::string text = "[QzEdit Options]\r\nConfirm Each Write=0\r\n";
    WriteFileText(settings, text);
    // Read-only makes writes fail while the file can still be loaded.
    ASSERT_TRUE(SetFileAttributesA(settings.c_str(), FILE_ATTRIBUTE_READONLY));
    Start();
    guitest::RealWindowAnswer answer(IsOptions, [](HWND options) {
        PostMessageA(GetDlgItem(options, IDC_CONFIRM_CHECK), BM_CLICK, 0, 0);
        PostMessageA(GetDlgItem(options, IDOK), BM_CLICK, 0, 0);
    });
    ui->Command(ID_OPTIONS);
    EXPECT_TRUE(answer.Answered());
    picker.answers.push_back(plr);
    ui->Click(IDC_OPEN_PLR);  // the recent files cannot be stored either
    EXPECT_TRUE(dialog->Session().FileOpen());

    // One box comes from storing the options, the other from storing the recent files.
    ASSERT_EQ(boxes.shown.size(), 2u);
    const std::string head = "Velkin could not save its settings in " + settings + ":\n";
    for (const velkin::winui::MessageBoxRequest& box : boxes.shown) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the next check requires a reason after the prefix.
        EXPECT_EQ(box.text.rfind(head, 0), 0u) << box.text;
        EXPECT_GT(box.text.size(), head.size()) << "no reason given";
        EXPECT_EQ(box.caption, velkin::winui::AppName());
        EXPECT_EQ(box.flags, static_cast<UINT>(MB_ICONEXCLAMATION | MB_OK));
        EXPECT_EQ(box.owner, dialog->Handle());
    }
    EXPECT_TRUE(dialog->Session().Settings().confirmEachWrite);
    // Windows refuses to delete or overwrite a read-only file, so the attribute is cleared for
    // whatever uses this path next.
    SetFileAttributesA(settings.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadFileText(settings), text);
}
