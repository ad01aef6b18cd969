// Undo and Redo in the window: every kind of staging step (typed, stepped,
// toggled, reverted, reverted in Review Changes, staged by Import Settings)
// is undone by Ctrl+Z to exactly the state before it (the unsaved changes,
// the marks, the status line, the field) and redone by Ctrl+Y or
// Ctrl+Shift+Z; the Edit menu names the step. After a save, Undo stages the
// value saved over, and a second save writes it.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "EditorFixture.h"
#include "editor/MarkedList.h"

using guitest::MenuItemEnabled;
using guitest::MenuItemText;
using guitest::PressAccelerator;

namespace {

bool IsDialogCalled(HWND hwnd, const char* caption) {
    return guitest::WindowText(hwnd) == caption;
}

class UndoGuiTest : public EditorTest {
protected:
    std::string preset = folder.File("preset.plr");
    std::string original = guitest::ReadFileText(plr);

    void SetUp() override {
        // Two values differ from the test profile's.
        std::string text = original;
        text.replace(text.find("\"Oval Speedway\""), 15, "\"Road Course\"");
        text.replace(text.find("Data Acquisition Rate=\"10\""), 26, "Data Acquisition Rate=\"25\"");
        guitest::WriteFileText(preset, text);
        StartWithFile();
    }

    // What the window shows of the staged state, the status line past any
    // words on work just done.
    std::string State() {
        std::string text;
        for (const velkin::UnsavedChange& change : dialog->Session().UnsavedChanges())
            text += change.sectionName + "/" + change.keyName + "=" + change.newValue + "\n";
        for (int id : {IDC_SECTION_LIST, IDC_KEY_LIST}) {
            text += id == IDC_KEY_LIST ? "keys " : "sections ";
            for (int i = 0; i < ui->Count(id); ++i)
                text += velkin::marks::IsMarked(ui->Item(id), i) ? '*' : '.';
            text += "\n";
        }
        return text + "field " + ui->Text(IDC_NEW_VALUE) + "\n" + CountLine();
    }

    void Stage(const std::string& section, const std::string& key, const std::string& value) {
        ShowKey(section, key);
        ui->Type(value);
        ui->Tab();
    }

    void Undo() {
        HWND focus = GetFocus() ? GetFocus() : ui->Hwnd();
        EXPECT_TRUE(PressAccelerator(ui->Hwnd(), focus, 'Z', true, false)) << "Ctrl+Z";
    }
    void Redo(bool shiftZ) {
        HWND focus = GetFocus() ? GetFocus() : ui->Hwnd();
        EXPECT_TRUE(PressAccelerator(ui->Hwnd(), focus, shiftZ ? 'Z' : 'Y', true, shiftZ));
    }
};

}  // namespace

// Guards every way of staging against a step Undo cannot take back
// exactly, and against a menu that does not say what it undoes.
TEST_F(UndoGuiTest, EveryKindOfStepUndoesToExactlyTheStateBeforeAndRedoes) {
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> step;
        const char* what;
    };
    const Case cases[] = {
        {"typed", [this] { ShowKey("Driver", "Driver Name"); },
         [this] {
             ui->Type("Bea");
             ui->Tab();
         },
         "Change of Driver Name"},
        {"stepped",
         [this] {
             ShowKey("Driving Aids", "Data Acquisition Rate");
             ui->Focus(IDC_NEW_VALUE);
         },
         [this] { SendMessageA(ui->Item(IDC_NEW_VALUE), WM_KEYDOWN, VK_UP, 1); },
         "Change of Data Acquisition Rate"},
        {"toggled", [this] { ShowKey("Driving Aids", "Throttle Control"); },
         [this] { SendMessageA(ui->Item(IDC_KEY_LIST), WM_CHAR, ' ', 1); },
         "Toggle of Throttle Control"},
        {"reverted", [this] { Stage("Driver", "Driver Name", "Bea"); },
         [this] { ui->Click(IDC_REVERT); }, "Revert of Driver Name"},
        {"reverted in Review Changes",
         [this] {
             Stage("Driver", "Nationality", "NZL");
             Stage("Driver", "Driver Name", "Bea");
         },
         [this] {
             guitest::RealWindowAnswer review(
                 [](HWND hwnd) { return IsDialogCalled(hwnd, "Review Changes"); },
                 [](HWND found) {
                     HWND list = GetDlgItem(found, IDC_CHANGE_LIST);
                     SendMessageA(list, LB_SETSEL, TRUE, -1);
                     // As a click chooses them: the list tells its dialog.
                     SendMessageA(found, WM_COMMAND, MAKEWPARAM(IDC_CHANGE_LIST, LBN_SELCHANGE),
                                  reinterpret_cast<LPARAM>(list));
                     SendMessageA(GetDlgItem(found, IDC_REVERT_SELECTED), BM_CLICK, 0, 0);
                     PostMessageA(found, WM_COMMAND, IDCANCEL, 0);
                 });
             ui->Command(ID_FILE_REVIEW_CHANGES);
             EXPECT_TRUE(review.Answered());
         },
         "Revert of 2 values"},
        {"staged by Import Settings", [this] { ShowKey("TRACK", "Track Description"); },
         [this] {
             picker.answers.push_back(preset);
             guitest::RealWindowAnswer import(
                 [](HWND hwnd) { return IsDialogCalled(hwnd, "Import Settings"); },
                 [](HWND found) {
                     SendMessageA(GetDlgItem(found, IDC_SELECT_ALL), BM_CLICK, 0, 0);
                     PostMessageA(GetDlgItem(found, IDOK), BM_CLICK, 0, 0);
                 });
             ui->Command(ID_FILE_IMPORT);
             EXPECT_TRUE(import.Answered());
         },
         "Import of 2 values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case in a new window on the file as it was.
        dialog->Destroy();
        dialog.reset();
        ResetProfile(original);
        StartWithFile();
        c.before();
        const std::string before = State();
        c.step();
        const std::string after = State();
        ASSERT_NE(after, before) << "the step staged nothing";
        EXPECT_EQ(MenuItemText(ui->Hwnd(), ID_EDIT_UNDO),
                  std::string("&Undo ") + c.what + "\tCtrl+Z");
        EXPECT_TRUE(MenuItemEnabled(ui->Hwnd(), ID_EDIT_UNDO));
        EXPECT_EQ(MenuItemText(ui->Hwnd(), ID_EDIT_REDO), "&Redo\tCtrl+Y");
        EXPECT_FALSE(MenuItemEnabled(ui->Hwnd(), ID_EDIT_REDO));

        Undo();
        EXPECT_EQ(State(), before);
        EXPECT_EQ(MenuItemText(ui->Hwnd(), ID_EDIT_REDO),
                  std::string("&Redo ") + c.what + "\tCtrl+Y");
        Redo(false);
        EXPECT_EQ(State(), after);
        Undo();
        Redo(true);
        EXPECT_EQ(State(), after) << "Ctrl+Shift+Z redoes too";
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// Guards a save against being undone by rewriting the file: Undo after Save
// Current Key stages the value saved over, as an unsaved edit, and only a
// second save writes it.
TEST_F(UndoGuiTest, AfterASaveUndoStagesTheOldValueAndASecondSaveWritesIt) {
    ShowKey("Driving Aids", "Data Acquisition Rate");
    ui->Type("55");
    ui->Click(IDC_SAVE_CURRENT_KEY);
    ASSERT_EQ(FileValue("Data Acquisition Rate"), "55");
    EXPECT_EQ(MenuItemText(ui->Hwnd(), ID_EDIT_UNDO),
              "&Undo Change of Data Acquisition Rate\tCtrl+Z");

    Undo();
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "10");
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "55");
    EXPECT_EQ(ui->Text(IDC_STATUS), plr + "  |  1 unsaved change");
    EXPECT_EQ(FileValue("Data Acquisition Rate"), "55") << "undo writes nothing";

    ui->Click(IDC_SAVE_ALL);
    EXPECT_EQ(FileValue("Data Acquisition Rate"), "10");
    EXPECT_EQ(CountLine(), plr + "  |  no unsaved changes");
    EXPECT_TRUE(boxes.shown.empty());
}

// Guards text typed and not staged against Redo: the step redone must not
// put a value over the field, which would lose the text without a word.
TEST_F(UndoGuiTest, RedoKeepsTextTypedAndNotStaged) {
    Stage("Driver", "Driver Name", "Bea");
    Undo();
    ASSERT_EQ(ui->Text(IDC_NEW_VALUE), "Ann Driver");
    ui->Type("Cy");
    Redo(false);
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Cy");
    EXPECT_EQ(MenuItemText(ui->Hwnd(), ID_EDIT_REDO), "&Redo\tCtrl+Y");
    EXPECT_FALSE(MenuItemEnabled(ui->Hwnd(), ID_EDIT_REDO));

    ui->Tab();
    const std::vector<velkin::UnsavedChange> staged = dialog->Session().UnsavedChanges();
    ASSERT_EQ(staged.size(), 1u);
    EXPECT_EQ(staged[0].newValue, "Cy");
    EXPECT_TRUE(boxes.shown.empty());
}
