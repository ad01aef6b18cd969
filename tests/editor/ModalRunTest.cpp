// Every way the modal run ends, with unsaved edits (the question and its
// three answers) and without (nothing asked, the run ends as it always did);
// Enter in the new-value field saves the key instead; and the accelerator
// table works while the run lasts.
#include <gtest/gtest.h>


#include "EditorFixture.h"

namespace {

struct Ending {
    const char* name;
    std::function<void(guitest::Driver&)> end;
    INT_PTR result;
};

const Ending kEndings[] = {
    {"Close button", [](guitest::Driver& ui) { ui.Click(IDOK); }, IDOK},
    {"Enter in the key list",
     [](guitest::Driver& ui) {
         ui.Focus(IDC_KEY_LIST);
         PostMessageA(ui.Item(IDC_KEY_LIST), WM_KEYDOWN, VK_RETURN, 1);
     },
     IDOK},
    {"Escape",
     [](guitest::Driver& ui) { PostMessageA(ui.Item(IDC_NEW_VALUE), WM_KEYDOWN, VK_ESCAPE, 1); },
     IDCANCEL},
    {"close box", [](guitest::Driver& ui) { PostMessageA(ui.Hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); },
     IDCANCEL},
    {"Alt+F4",
     [](guitest::Driver& ui) {
         PostMessageA(ui.Hwnd(), WM_SYSKEYDOWN, VK_F4, 1 | (LPARAM{1} << 29));  // Alt held
     },
     IDCANCEL},
    {"Exit", [](guitest::Driver& ui) { ui.Command(ID_FILE_EXIT); }, -1},
};

constexpr const char* kQuestion = "Save changes to test.plr?";

}  // namespace

// Guards the loss of edits at the end: a staged value and text typed after it
// (the field still has the focus) are one unsaved change of one key.
TEST_F(EditorTest, EveryEndOfTheDialogAsksAboutUnsavedEditsAndFollowsTheAnswer) {
    const std::string before = guitest::ReadFileText(plr);
    bool savedBefore = false;
    for (const Ending& ending : kEndings) {
        for (const int answer : {IDYES, IDNO, IDCANCEL}) {
            SCOPED_TRACE(std::string(ending.name) + ", answer " + std::to_string(answer));
            EXPECT_TRUE(ResetProfile(before) || !savedBefore);
            savedBefore = answer == IDYES;
            boxes.shown.clear();
            CVelkinDlg modal(nullptr, picker);
            guitest::Driver driver(modal);
            HWND owner = nullptr;
            bool keptOpen = false;
            const INT_PTR result = guitest::RunModal(modal, [&] {
                picker.answers.push_back(plr);
                driver.Click(IDC_OPEN_PLR);
                driver.SelectSection("Driver");
                driver.SelectKey("Driver Name");
                driver.Type("Staged");
                driver.Tab();
                driver.Type("Typed");
                owner = modal.Handle();
                boxes.Answer(answer);
                ending.end(driver);
                if (answer != IDCANCEL)
                    return;
                guitest::Later([&] {
                    // Cancel: the window and the edits stay as they were.
                    keptOpen = !modal.Ended() && modal.Session().FileOpen() &&
                               modal.Session().UnsavedCount() == 1 &&
                               driver.Text(IDC_NEW_VALUE) == "Typed";
                    boxes.Answer(IDNO);
                    driver.Click(IDOK);
                });
            });
            guitest::DrainQuit();
            ASSERT_GE(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, kQuestion);
            EXPECT_EQ(boxes.shown[0].caption, velkin::winui::AppName());
            EXPECT_EQ(boxes.shown[0].flags, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONEXCLAMATION));
            EXPECT_EQ(boxes.shown[0].owner, owner);
            EXPECT_EQ(modal.Handle(), nullptr);
            EXPECT_FALSE(modal.Session().FileOpen());
            if (answer == IDYES) {
                EXPECT_EQ(boxes.shown.size(), 1u);
                EXPECT_EQ(result, ending.result);
                EXPECT_EQ(FileValue("Driver Name"), "Typed");
            } else if (answer == IDNO) {
                EXPECT_EQ(boxes.shown.size(), 1u);
                EXPECT_EQ(result, ending.result);
                EXPECT_EQ(guitest::ReadFileText(plr), before);
            } else {
                EXPECT_TRUE(keptOpen);
                EXPECT_EQ(boxes.shown.size(), 2u);
                EXPECT_EQ(result, IDOK);
                EXPECT_EQ(guitest::ReadFileText(plr), before);
            }
        }
    }
}

// Nothing unsaved (a file open, a key shown, nothing typed; or everything
// saved), or the option turned off: every end behaves as it always did.
TEST_F(EditorTest, WithNothingUnsavedOrTheOptionOffNothingIsAsked) {
    const std::string before = guitest::ReadFileText(plr);
    struct Situation {
        const char* name;
        bool askOption;
        std::function<void(guitest::Driver&)> edit;
        const char* fileValue;
    };
    const Situation situations[] = {
        {"nothing edited", true, [](guitest::Driver&) {}, nullptr},
        {"everything saved", true,
         [](guitest::Driver& ui) {
             ui.Type("Saved");
             ui.Click(IDC_SAVE_CURRENT_KEY);
         },
         "Saved"},
        {"option off, edits staged and typed", false,
         [](guitest::Driver& ui) {
             ui.Type("Staged");
             ui.Tab();
             ui.Type("Typed");
         },
         nullptr},
    };
    for (const Situation& situation : situations) {
        velkin::EditorSettings options;
        options.askBeforeDiscarding = situation.askOption;
        ASSERT_TRUE(options.Save(settings, velkin::EditorSettings::Options));
        for (const Ending& ending : kEndings) {
            SCOPED_TRACE(std::string(situation.name) + ", " + ending.name);
            ResetProfile(before);
            CVelkinDlg modal(nullptr, picker);
            guitest::Driver driver(modal);
            const INT_PTR result = guitest::RunModal(modal, [&] {
                picker.answers.push_back(plr);
                driver.Click(IDC_OPEN_PLR);
                driver.SelectSection("Driver");
                driver.SelectKey("Driver Name");
                situation.edit(driver);
                ending.end(driver);
            });
            guitest::DrainQuit();
            EXPECT_EQ(result, ending.result);
            EXPECT_EQ(modal.Handle(), nullptr);
            if (situation.fileValue) {
                EXPECT_EQ(FileValue("Driver Name"), situation.fileValue);
            } else {
                EXPECT_EQ(guitest::ReadFileText(plr), before);
            }
        }
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// Enter typed in the new-value field used to press Close and lose the value:
// it saves the key, with its confirmation when that option is on, and the
// dialog stays.
TEST_F(EditorTest, EnterInTheNewValueFieldSavesTheKeyInsteadOfClosing) {
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmation on" : "confirmation off");
        velkin::EditorSettings options;
        options.confirmEachWrite = confirm;
        ASSERT_TRUE(options.Save(settings, velkin::EditorSettings::Options));
        ResetProfile(guitest::ReadFileText(guitest::DataPath("fixture.plr")));
        boxes.shown.clear();
        if (confirm)
            boxes.Answer(IDOK);
        CVelkinDlg modal(nullptr, picker);
        guitest::Driver driver(modal);
        std::string fileAfterEnter;
        bool stillOpen = false;
        const INT_PTR result = guitest::RunModal(modal, [&] {
            picker.answers.push_back(plr);
            driver.Click(IDC_OPEN_PLR);
            driver.SelectSection("Driver");
            driver.SelectKey("Driver Name");
            driver.Type("Entered");
            PostMessageA(driver.Item(IDC_NEW_VALUE), WM_KEYDOWN, VK_RETURN, 1);
            guitest::Later([&] {
                fileAfterEnter = FileValue("Driver Name");
                stillOpen = !modal.Ended();
                // Enter in a list still presses Close; nothing is unsaved.
                driver.Focus(IDC_SECTION_LIST);
                PostMessageA(driver.Item(IDC_SECTION_LIST), WM_KEYDOWN, VK_RETURN, 1);
            });
        });
        guitest::DrainQuit();
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(fileAfterEnter, "Entered");
        EXPECT_EQ(result, IDOK);
        ASSERT_EQ(boxes.shown.size(), confirm ? 1u : 0u);
        if (confirm) {
            EXPECT_EQ(boxes.shown[0].caption, "Qz ED Confirmation");
        }
    }
}

TEST_F(EditorTest, CtrlSSavesAllModifiedWhileTheDialogRuns) {
    CVelkinDlg modal(nullptr, picker);
    guitest::Driver driver(modal);
    guitest::RunModal(modal, [&] {
        picker.answers.push_back(plr);
        driver.Click(IDC_OPEN_PLR);
        driver.SelectSection("Driver");
        driver.SelectKey("Driver Name");
        driver.Type("Accelerated");
        driver.Tab();
        // Ctrl held, S pressed: the keyboard state the translation reads. The
        // key goes through the dialog's own loop.
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        PostMessageA(driver.Item(IDC_KEY_LIST), WM_KEYDOWN, 'S', 1);
        guitest::Later([&] {
            BYTE up[256] = {};
            GetKeyboardState(up);
            up[VK_CONTROL] = 0;
            SetKeyboardState(up);
            driver.Click(IDOK);
        });
    });
    EXPECT_EQ(FileValue("Driver Name"), "Accelerated");
}
