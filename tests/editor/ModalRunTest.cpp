// Every way the modal run ends: the window goes, the file is freed unwritten,
// nothing is asked. And the accelerator table works while the run lasts.
#include <gtest/gtest.h>

#include "EditorFixture.h"

namespace {

struct Ending {
    const char* name;
    std::function<void(guitest::Driver&)> end;
    INT_PTR result;
};

}  // namespace

TEST_F(EditorTest, EveryEndOfTheDialogFreesTheFileWithoutWritingOrAsking) {
    guitest::WriteFileText(settings, "[QzEdit Options]\r\nConfirm Each Write=1\r\n");
    const Ending endings[] = {
        {"Close button", [](guitest::Driver& ui) { ui.Click(IDOK); }, IDOK},
        {"Enter in the new-value field",
         [](guitest::Driver& ui) {
             PostMessageA(ui.Item(IDC_NEW_VALUE), WM_KEYDOWN, VK_RETURN, 1);
         },
         IDOK},
        {"Escape",
         [](guitest::Driver& ui) {
             PostMessageA(ui.Item(IDC_NEW_VALUE), WM_KEYDOWN, VK_ESCAPE, 1);
         },
         IDCANCEL},
        {"close box",
         [](guitest::Driver& ui) { PostMessageA(ui.Hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); },
         IDCANCEL},
        {"Exit", [](guitest::Driver& ui) { ui.Command(ID_FILE_EXIT); }, -1},
    };
    const std::string before = guitest::ReadFileText(plr);
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        CVelkinDlg modal(nullptr, picker);
        guitest::Driver driver(modal);
        bool reachedEnd = false;
        const INT_PTR result = guitest::RunModal(modal, [&] {
            picker.answers.push_back(plr);
            driver.Click(IDC_OPEN_PLR);
            driver.SelectSection("Driver");
            driver.SelectKey("Driver Name");
            driver.Type("Staged");
            driver.Tab();
            driver.Type("Typed");  // left in the field, focus still there
            reachedEnd = true;
            ending.end(driver);
        });
        guitest::DrainQuit();
        EXPECT_TRUE(reachedEnd);
        EXPECT_EQ(result, ending.result);
        EXPECT_EQ(modal.Handle(), nullptr);
        EXPECT_FALSE(modal.FileOpen());
        EXPECT_EQ(guitest::ReadFileText(plr), before);
    }
    EXPECT_TRUE(boxes.shown.empty());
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
