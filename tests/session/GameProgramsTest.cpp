// The programs that write the profile (the Game Programs option): the look
// at the processes, at most once a second, the status line while one runs,
// the question before a save, and the held or repeated save once it closed
// and the file was quiet for two seconds. The processes and the clock are
// fakes: nothing here waits.
#include <chrono>

#include "SessionTestSupport.h"

namespace {

using Answer = velkin::SessionHost::Answer;
using News = velkin::EditorSession::FileNews;

class FakePrograms final : public velkin::RunningPrograms {
public:
    std::vector<std::string> names;
    int looks = 0;
    std::vector<std::string> Names() override {
        ++looks;
        return names;
    }
};

const std::string kQuestion =
    "Game.exe is running and will put back what you save when it closes. Yes: save now, and "
    "save the same values again after it closes. No: keep the changes staged and save them "
    "after it closes. Cancel: do nothing.";

class GameProgramsTest : public SessionTest {
protected:
    FakePrograms programs;

    void StartWithGame(const std::string& option) {
        testsupport::WriteBytes(settings, "[QzEdit Options]\r\nGame Programs=" + option + "\r\n");
        StartWithFile();
        session->WatchPrograms(&programs);
    }
    void Pass(int milliseconds) { ticks += std::chrono::milliseconds(milliseconds); }
};

TEST_F(GameProgramsTest, TheStatusLineSaysWhileOneRunsLookingAtMostOnceASecond) {
    StartWithGame(" Other.exe ;Game.exe;");
    EXPECT_EQ(session->Settings().gamePrograms, "Other.exe ;Game.exe;");  // as a read trims it
    programs.names = {"explorer.exe", "GAME.EXE"};
    EXPECT_EQ(session->CheckFile(), News::Status);
    EXPECT_EQ(session->StatusLine(), "Game.exe is running: it writes this profile when it closes"
                                     "  |  " + plr + "  |  no unsaved changes");
    EXPECT_EQ(programs.looks, 1);
    Pass(999);
    EXPECT_EQ(session->CheckFile(), News::None);
    EXPECT_EQ(programs.looks, 1);
    Pass(1);
    programs.names = {"explorer.exe"};
    EXPECT_EQ(session->CheckFile(), News::Status);
    EXPECT_EQ(programs.looks, 2);
    EXPECT_EQ(session->StatusLine(), plr + "  |  no unsaved changes");
}

TEST_F(GameProgramsTest, WithoutNamesNoProcessIsLookedAt) {
    StartWithGame("");
    programs.names = {"Game.exe"};
    Stage("Driver", "Driver Name", "Sam");
    session->SaveAll();
    EXPECT_EQ(session->CheckFile(), News::None);
    EXPECT_EQ(programs.looks, 0);
    EXPECT_EQ(FileValue("Driver Name"), "Sam");
    EXPECT_TRUE(host.shown.empty());
}

// Yes saves now and again after it closed; No keeps the edit staged and
// saves it then; Cancel does nothing, then or later. The game's closing
// write puts the old value back; the file is then quiet for two seconds.
TEST_F(GameProgramsTest, ASaveWhileItRunsAsksAndIsHeldOrMadeAgainAfterItCloses) {
    struct Case {
        Answer answer;
        const char* valueWhileRunning;
        const char* valueAfter;
        std::size_t unsavedAfter;
    };
    const Case cases[] = {
        {Answer::Yes, "Sam", "Sam", 0},
        {Answer::No, "Ann Driver", "Sam", 0},
        {Answer::Cancel, "Ann Driver", "Ann Driver", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        testsupport::WriteBytes(plr, original);
        std::filesystem::remove_all(Path("backups"));
        host.shown.clear();
        StartWithGame("Game.exe");
        programs.names = {"Game.exe"};
        Stage("Driver", "Driver Name", "Sam");
        host.threeWay = {c.answer};
        session->SaveAll();
        ASSERT_EQ(Kinds(), std::vector<std::string>{"YesNoCancel"});
        EXPECT_EQ(host.shown[0].text, kQuestion);
        EXPECT_EQ(FileValue("Driver Name"), c.valueWhileRunning);

        // It closes, writing its profile as it held it.
        Pass(1000);
        programs.names.clear();
        testsupport::WriteBytes(plr, original);
        EXPECT_EQ(session->CheckFile(), News::Reread);
        Pass(1999);
        EXPECT_EQ(session->CheckFile(), News::None);
        EXPECT_EQ(FileValue("Driver Name"), "Ann Driver");
        Pass(1);
        session->CheckFile();
        EXPECT_EQ(FileValue("Driver Name"), c.valueAfter);
        EXPECT_EQ(session->UnsavedCount(), c.unsavedAfter);
        // Nothing more was asked: not the save's question, not the offer of
        // the value put back.
        EXPECT_EQ(host.shown.size(), 1u) << host.shown.back().text;
        if (c.answer != Answer::Cancel) {
            EXPECT_NE(session->StatusLine().find(
                          "1 value was saved to test.plr after the program that writes it closed."),
                      std::string::npos)
                << session->StatusLine();
        }
    }
}

// A change of the file after it closed starts the two seconds again.
TEST_F(GameProgramsTest, TheHeldSaveWaitsUntilTheFileIsQuiet) {
    StartWithGame("Game.exe");
    programs.names = {"Game.exe"};
    Stage("Driver", "Driver Name", "Sam");
    host.threeWay = {Answer::No};
    session->SaveAll();
    Pass(1000);
    programs.names.clear();
    session->CheckFile();
    Pass(1500);
    testsupport::WriteBytes(plr, original + "[Late]\r\nA=1\r\n");
    EXPECT_EQ(session->CheckFile(), News::Reread);
    Pass(1500);
    session->CheckFile();
    EXPECT_EQ(FileValue("Driver Name"), "Ann Driver");
    Pass(500);
    session->CheckFile();
    EXPECT_EQ(FileValue("Driver Name"), "Sam");
    EXPECT_EQ(FileValue("A"), "1");
}

}  // namespace

namespace {

// A save held while the game runs is an unsaved edit: closing asks about it.
TEST_F(GameProgramsTest, ClosingWithAHeldSaveAsksAsAnyUnsavedEditDoes) {
    StartWithGame("Game.exe");
    programs.names = {"Game.exe"};
    Stage("Driver", "Driver Name", "Sam");
    host.threeWay = {Answer::No, Answer::Cancel};
    session->SaveAll();
    EXPECT_FALSE(session->QueryKeepOrDiscard());
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"YesNoCancel", "YesNoCancel"}));
    EXPECT_EQ(host.shown[1].text, "Save changes to test.plr?");
    EXPECT_EQ(FileValue("Driver Name"), "Ann Driver");
}

}  // namespace
