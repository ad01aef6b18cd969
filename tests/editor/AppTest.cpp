// The application's run of the main dialog, and the dialog layer's own
// contract.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "editor/VelkinApp.h"

// The answerer must stand ready before InitInstance is called, because that call returns only once
// the main dialog has ended; Exit is posted to the dialog from its own message loop.
TEST_F(EditorTest, AppRunsTheMainDialogUntilItEnds) {
    guitest::RealWindowAnswer close(
        [](HWND hwnd) { return guitest::WindowText(hwnd) == "TVX - Torvex Editor"; },
        [](HWND main) { PostMessageA(main, WM_COMMAND, ID_FILE_EXIT, 0); });
    CVelkinApp app;
    EXPECT_FALSE(app.InitInstance());
    guitest::DrainQuit();
    EXPECT_TRUE(close.Answered());
    // The test accepts whatever window it is given, so null means the thread has no dialog left at
    // all.
    EXPECT_EQ(guitest::FindThreadDialog([](HWND) { return true; }), nullptr);
}

TEST_F(EditorTest, ItemOfAMissingControlFailsLoudly) {
    Start();
    // No control has the ID 4242; Item throws there instead of handing back null.
    EXPECT_THROW(dialog->Item(4242), std::logic_error);
    EXPECT_NE(dialog->Item(IDC_NEW_VALUE), nullptr);
    EXPECT_EQ(velkin::winui::AppName(), "editor_gui_tests");
}

TEST_F(EditorTest, MenuAndSystemMenuBothOpenTheAboutBox) {
    Start();
    const auto isAbout = [](HWND hwnd) { return guitest::WindowText(hwnd) == "About Velkin"; };
    const std::function<void()> commands[] = {
        [&] { ui->Command(ID_HELP_ABOUT); },
        // The system keeps the low four bits of a system command for itself.
        [&] { SendMessageA(dialog->Handle(), WM_SYSCOMMAND, IDM_ABOUTBOX | 0x000F, 0); },
    };
    for (const auto& command : commands) {
        // Made before the command runs, since the command does not come back until the About box
        // is closed.
        guitest::RealWindowAnswer close(
            isAbout, [](HWND about) { PostMessageA(about, WM_COMMAND, IDOK, 0); });
        command();
        EXPECT_TRUE(close.Answered());
        EXPECT_EQ(guitest::FindThreadDialog(isAbout), nullptr);
    }
    EXPECT_TRUE(IsWindow(dialog->Handle()));
}
