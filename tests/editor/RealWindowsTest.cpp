// The scripted seams against the real thing: MessageBoxA, the file-open
// dialog and the folder browser, found as windows and answered.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "model/InvalidArgument.h"

namespace {

// The first descendant of parent with that ID and window class.
HWND FindDescendant(HWND parent, int id, const char* className) {
    // EnumChildWindows takes a plain function pointer, so the lambda may not capture anything.
    // This struct carries the two search terms in and the hit out through the LPARAM. The
    // enumeration also reaches grandchildren, which GetDlgItem does not, and the result stays null
    // when nothing matches.
    struct Search {
        int id;
        const char* className;
        HWND found;
    } search{id, className, nullptr};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            char name[64] = {};
            GetClassNameA(child, name, sizeof name);
            // Both the ID and the class must match, since a combo box and the edit inside it can
            // share an ID. The class is compared without regard to case, and returning FALSE ends
            // the enumeration at the first hit.
            if (GetDlgCtrlID(child) == s->id && lstrcmpiA(name, s->className) == 0) {
                s->found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool IsFileDialog(HWND hwnd) {
    // GetDlgItem looks at direct children only. The window must have 1148, the field ChooseFile
    // types into, and must not have 0xFFFF. The folder browser test below uses the negation of
    // this to tell the two pickers apart.
    return GetDlgItem(hwnd, 1148) != nullptr && GetDlgItem(hwnd, 0xFFFF) == nullptr;
}

// Types the name into the file-name field and presses Open.
void ChooseFile(HWND fileDialog, const std::string& path) {
    HWND combo = GetDlgItem(fileDialog, 1148);
    // Three steps, from exact to loose: an Edit with the combo's own ID at any depth, then any
    // Edit directly inside the combo, then the combo itself as the target of the text.
    HWND edit = FindDescendant(combo, 1148, "Edit");
    if (!edit)
        edit = FindWindowExA(combo, nullptr, "Edit", nullptr);
    SetWindowTextA(edit ? edit : combo, path.c_str());
    // Posted, not sent: the call returns at once and the dialog's own message loop handles the
    // button later, so the caller is not held while the dialog closes.
    PostMessageA(fileDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

std::string FilterShown(HWND fileDialog) {
    // The text of the combo is the filter chosen at the moment, so this has to be read while the
    // dialog is still open.
    return guitest::WindowText(GetDlgItem(fileDialog, 1136));  // the file-type combo
}

class RealWindowsTest : public EditorTest {
protected:
    // With an empty handler installed, message boxes appear as real windows instead of being
    // answered by a script. The handler that was there is kept for TearDown, which puts it back
    // after the base class has cleaned up.
    void SetUp() override { previous = velkin::winui::SetMessageBoxHandler({}); }
    void TearDown() override {
        EditorTest::TearDown();
        velkin::winui::SetMessageBoxHandler(previous);
    }
    velkin::winui::MessageBoxHandler previous;

    void StartReal() {
        dialog = std::make_unique<CVelkinDlg>(nullptr);  // the system's pickers
        ASSERT_NE(dialog->Create(), nullptr);
        ui = std::make_unique<guitest::Driver>(*dialog);
    }
};

}  // namespace

TEST_F(RealWindowsTest, OpenThroughTheRealFileDialogAndConfirmThroughARealBox) {
    SaveSettingsConfirmingEachWrite();
    StartReal();

    // Cancelled first: nothing changes.
    std::string filter;
    {
        // The answer is armed before the click, because the picker is modal and the lines after
        // the click run when it has closed. The block limits the answer's life to this one dialog,
        // so it cannot pick up the next one.
        guitest::RealWindowAnswer cancel(IsFileDialog, [&](HWND fileDialog) {
            filter = FilterShown(fileDialog);
            PostMessageA(fileDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
        ui->Click(IDC_OPEN_PLR);
        ASSERT_TRUE(cancel.Answered());
    }
    EXPECT_EQ(filter, "Player Files (*.plr)");
    EXPECT_FALSE(dialog->Session().FileOpen());

    {
        guitest::RealWindowAnswer open(IsFileDialog,
                                       [&](HWND fileDialog) { ChooseFile(fileDialog, plr); });
        ui->Click(IDC_OPEN_PLR);
        ASSERT_TRUE(open.Answered());
    }
    ASSERT_TRUE(dialog->Session().FileOpen());
    EXPECT_EQ(dialog->Session().PlrFile()->FilePath(), plr);

    ui->SelectSection("Driver");
    ui->SelectKey("Driver Name");
    ui->Type("Real Box");
    std::string text;
    {
        // FindMessageBox searches by caption, so comparing its result with the candidate turns it
        // into a yes or no for this one window.
        guitest::RealWindowAnswer confirm(
            [](HWND hwnd) { return guitest::FindMessageBox("Qz ED Confirmation") == hwnd; },
            [&](HWND box) {
                text = guitest::MessageBoxText(box);
                // No Yes button means the box offers OK, not a Yes / No choice, which is why IDOK
                // is pressed next.
                EXPECT_EQ(GetDlgItem(box, IDYES), nullptr);
                PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
            });
        ui->Click(IDC_SAVE_CURRENT_KEY);
        ASSERT_TRUE(confirm.Answered());
    }
    // rfind with position 0 can match at the very start only, so this is a "starts with" check.
    // The rest of the text is left open, and a failure prints it in full.
    EXPECT_EQ(text.rfind("About to write value of:Real Box to Entry Driver Name", 0), 0u) << text;
    EXPECT_EQ(FileValue("Driver Name"), "Real Box");
}

// Guards a save waiting on its confirmation against the window taking a
// click meanwhile: the box has no owner, and an open or a drop in between
// would take away the file the save was planned on.
TEST_F(RealWindowsTest, WhileAConfirmationIsAskedTheWindowTakesNoClicks) {
    SaveSettingsConfirmingEachWrite();
    StartReal();
    ASSERT_TRUE(dialog->OpenFile(plr));
    ui->SelectSection("Driver");
    ui->SelectKey("Driver Name");
    ui->Type("Held");
    // Both variables start with the value that would fail the checks below: enabled, and owned by
    // the main window. The test can pass only if the callback ran and overwrote them.
    bool windowEnabled = true;
    HWND owner = ui->Hwnd();
    {
        guitest::RealWindowAnswer confirm(
            [](HWND hwnd) { return guitest::FindMessageBox("Qz ED Confirmation") == hwnd; },
            [&](HWND box) {
                // Measured inside the callback, while the box is still up. After the click returns
                // the window is enabled again, as the last checks show.
                windowEnabled = IsWindowEnabled(ui->Hwnd()) != FALSE;
                owner = GetWindow(box, GW_OWNER);
                PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
            });
        ui->Click(IDC_SAVE_CURRENT_KEY);
        ASSERT_TRUE(confirm.Answered());
    }
    EXPECT_FALSE(windowEnabled);
    EXPECT_EQ(owner, nullptr) << "the box keeps having no owner";
    EXPECT_TRUE(IsWindowEnabled(ui->Hwnd())) << "enabled again after the answer";
    EXPECT_EQ(FileValue("Driver Name"), "Held");
}

// A dialog whose one command fails as a command on a key that is not there
// fails: the main window's commands no longer reach such a key (each is
// disabled, and does nothing, without one).
namespace {
class FailingDialog : public velkin::winui::Dialog {
public:
    // The options template is borrowed because it has the check box IDC_CONFIRM_CHECK, whose click
    // is this dialog's one command.
    FailingDialog() : Dialog(IDD_OPTIONS, nullptr) {}

protected:
    std::span<const velkin::winui::CommandEntry> Commands() const override {
        using D = FailingDialog;
        // The returned span only points at the table, so the table must outlive the call; a static
        // one does.
        static constexpr velkin::winui::CommandEntry kCommands[] = {
            {IDC_CONFIRM_CHECK, BN_CLICKED, &velkin::winui::Call<D, &D::Fail>},
        };
        return kCommands;
    }

private:
    // This message must not reach the user: the test expects the general sentence "An invalid
    // argument was encountered." in the box instead.
    void Fail() { throw velkin::InvalidArgument("key index 99 outside 0 to 6 of section Driver"); }
};
}  // namespace

TEST_F(RealWindowsTest, TheInvalidArgumentBoxIsARealStopBox) {
    FailingDialog failing;
    ASSERT_NE(failing.Create(), nullptr);
    std::string text;
    bool hasOkOnly = false;
    guitest::RealWindowAnswer box(
        [](HWND hwnd) { return guitest::FindMessageBox(velkin::winui::AppName()) == hwnd; },
        [&](HWND found) {
            text = guitest::MessageBoxText(found);
            // Read while the box exists. OK present and Cancel absent is what tells a plain notice
            // from a question.
            hasOkOnly =
                GetDlgItem(found, IDOK) != nullptr && GetDlgItem(found, IDCANCEL) == nullptr;
            PostMessageA(GetDlgItem(found, IDOK), BM_CLICK, 0, 0);
        });
    // Sent straight to the control, as there is no CVelkinDlg here for a Driver to work on. The
    // send returns after the command has thrown and its box was answered, so the result can be
    // checked on the next line.
    SendMessageA(failing.Item(IDC_CONFIRM_CHECK), BM_CLICK, 0, 0);
    ASSERT_TRUE(box.Answered());
    EXPECT_EQ(text, "An invalid argument was encountered.");
    EXPECT_TRUE(hasOkOnly);
    // The exception ends the command, not the dialog: the window is still there and is destroyed
    // by hand.
    EXPECT_TRUE(IsWindow(failing.Handle()));
    failing.Destroy();
}

TEST_F(RealWindowsTest, BrowseTakesAFileThatNeedNotExistAndTheFolderBrowserCancels) {
    StartReal();
    {
        guitest::RealWindowAnswer open(IsFileDialog,
                                       [&](HWND fileDialog) { ChooseFile(fileDialog, plr); });
        ui->Click(IDC_OPEN_PLR);
        ASSERT_TRUE(open.Answered());
    }
    ui->SelectSection("TRACK");
    ui->SelectKey("Track File");
    // The path is only composed and the file is never created, so the picker has to accept a name
    // that does not exist.
    const std::string wanted = folder.File("not-yet.trk");
    std::string filter;
    {
        guitest::RealWindowAnswer browse(IsFileDialog, [&](HWND fileDialog) {
            filter = FilterShown(fileDialog);
            ChooseFile(fileDialog, wanted);
        });
        ui->Click(IDC_BROWSE);
        ASSERT_TRUE(browse.Answered());
    }
    EXPECT_EQ(filter, "Anything (*.*)");
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), wanted);

    ui->SelectSection("Driving Aids");
    ui->SelectKey("MoTeC LogFolder");
    bool titled = false;
    {
        guitest::RealWindowAnswer browse(
            [&](HWND hwnd) {
                // The folder browser is recognised by exclusion: a window without an owner, not
                // the main window, not a file dialog, but with a Cancel button.
                return GetWindow(hwnd, GW_OWNER) == nullptr && hwnd != dialog->Handle() &&
                       !IsFileDialog(hwnd) && GetDlgItem(hwnd, IDCANCEL) != nullptr;
            },
            [&](HWND browser) {
                // The prompt is looked for in the child windows, not in the caption. The callback
                // keeps returning TRUE and the flag is never cleared, so one matching child is
                // enough wherever it comes in the order.
                EnumChildWindows(
                    browser,
                    [](HWND child, LPARAM param) -> BOOL {
                        if (guitest::WindowText(child) == "Pick a Directory") {
                            *reinterpret_cast<bool*>(param) = true;
                        }
                        return TRUE;
                    },
                    reinterpret_cast<LPARAM>(&titled));
                PostMessageA(browser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            });
        ui->Click(IDC_BROWSE);
        ASSERT_TRUE(browse.Answered());
    }
    EXPECT_TRUE(titled);
    // After the cancelled browse the field is expected to read UserData\Log and to count as
    // modified.
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "UserData\\Log");
    EXPECT_TRUE(ui->NewValueModified());
}

// The question about unsaved edits is a real Yes / No / Cancel box captioned
// with the program's name; Cancel keeps the window, Yes saves and ends.
TEST_F(RealWindowsTest, TheQuestionAboutUnsavedEditsIsARealYesNoCancelBox) {
    StartReal();
    ASSERT_TRUE(dialog->OpenFile(plr));
    ui->SelectSection("Driver");
    ui->SelectKey("Driver Name");
    ui->Type("Asked");
    const auto isQuestion = [](HWND hwnd) {
        return guitest::FindMessageBox(velkin::winui::AppName()) == hwnd;
    };
    // Cancel has to come first: it keeps the window and the typed value for the second round. Yes
    // saves and ends the dialog, so nothing could be asked after it.
    for (const int button : {IDCANCEL, IDYES}) {
        std::string text;
        bool threeButtons = false;
        guitest::RealWindowAnswer answer(isQuestion, [&](HWND box) {
            text = guitest::MessageBoxText(box);
            // The box must have Yes, No and Cancel and no OK button. The handles are used as truth
            // values here, null meaning that the button is missing.
            threeButtons = GetDlgItem(box, IDYES) && GetDlgItem(box, IDNO) &&
                           GetDlgItem(box, IDCANCEL) && !GetDlgItem(box, IDOK);
            PostMessageA(GetDlgItem(box, button), BM_CLICK, 0, 0);
        });
        ui->Click(IDOK);
        ASSERT_TRUE(answer.Answered());
        EXPECT_EQ(text, "Save changes to test.plr?");
        EXPECT_TRUE(threeButtons);
        // False in the Cancel round and true in the Yes round.
        EXPECT_EQ(dialog->Ended(), button == IDYES);
    }
    EXPECT_EQ(FileValue("Driver Name"), "Asked");
}
