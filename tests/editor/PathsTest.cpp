// The editor with profiles under any name, started in a folder of that name
// (where its settings file and backups go): each row of the path cases
// opened from the command line (wide), shown in the title and the status
// line, saved, backed up, found again in the recent files and as the last
// file after a restart, opened from the recent files and by a drop. Under
// Wine's code page 1252 the ANSI calls turned every Cyrillic, CJK, emoji
// and combining name into '?' and reported the file missing.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>
#include <filesystem>

#include "EditorFixture.h"
#include "PathCases.h"
#include "editor/CommandLine.h"
#include "editor/VelkinApp.h"
#include "profile/PathText.h"
#include "session/RecentFiles.h"
#include "winui/WideText.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Utf8;

// A drop of one file as the shell makes it, with wide names.
HDROP MakeWideDrop(const fs::path& file) {
    std::wstring names = file.native();
    names += L'\0';
    names += L'\0';
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(),
                names.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// The first recent file's item of the File menu, read as wide text.
std::string FirstRecentItem(HWND dialog) {
    HMENU file = GetSubMenu(GetMenu(dialog), 0);
    wchar_t text[1024] = {};
    if (!GetMenuStringW(file, ID_FILE_RECENT_FIRST, text, 1024, MF_BYCOMMAND))
        return "<none>";
    return velkin::winui::Utf8(text);
}

class EditorPaths : public EditorTest {
protected:
    // The program started in `where` with this command line after its name.
    void StartIn(const fs::path& where, const std::wstring& arguments) {
        SetCurrentDirectoryW(where.c_str());
        dialog = std::make_unique<CVelkinDlg>(nullptr, picker);
        dialog->SetStartFile(fs::path(velkin::FileArgument(arguments)));
        ASSERT_NE(dialog->Create(), nullptr);
        ui = std::make_unique<guitest::Driver>(*dialog);
    }
    void Stop() {
        dialog->Destroy();
        dialog.reset();
    }
    fs::path OpenPath() const {
        return dialog->Session().FileOpen() ? dialog->Session().FilePath() : fs::path(u8"<none>");
    }
    void TearDown() override {
        EditorTest::TearDown();
        SetCurrentDirectoryA(folder.Path().c_str());
    }
};

TEST_F(EditorPaths, EveryNameOpensSavesBacksUpAndIsRememberedAcrossARestart) {
    const std::string fixture = guitest::ReadFileText(plr);
    for (const testsupport::PathCase& row : testsupport::PathCases()) {
        SCOPED_TRACE(row.label);
        const fs::path where = testsupport::MakeCaseFolder(fs::path(folder.Path()), row);
        const fs::path file =
            where / fs::path(fs::path(row.folder).filename().u8string() + u8".plr");
        testsupport::WriteBytes(file, fixture);
        testsupport::WriteBytes(where / velkin::kSettingsFileName,
                                "[QzEdit Options]\r\nOpen last edit file at startup=1\r\n");
        boxes.shown.clear();

        StartIn(where, L"\"" + file.native() + L"\"");
        ASSERT_EQ(OpenPath(), file);
        ASSERT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
        EXPECT_EQ(ui->Count(IDC_SECTION_LIST), 12);
        const std::string title = velkin::winui::WindowTextUtf8(dialog->Handle());
        EXPECT_EQ(title.substr(title.rfind(" - ")), " - " + Utf8(file.filename()));
        EXPECT_EQ(velkin::winui::WindowTextUtf8(ui->Item(IDC_STATUS)),
                  Utf8(file) + "  |  no unsaved changes");

        ShowKey("Driver", "Driver Name");
        ui->Type("Sam");
        ui->Click(IDC_SAVE_ALL);
        std::string raw;
        ASSERT_TRUE(velkin::ProfileReadRawValue("Driver", "Driver Name", file, raw));
        EXPECT_EQ(velkin::ShownValue(raw), std::optional<std::string>("Sam"));
        const fs::path backups = where / "backups" / file.filename();
        const std::vector<std::string> made = testsupport::NamesIn(backups);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(testsupport::ReadBytes(backups / testsupport::PathOfUtf8(made[0])), fixture);
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;

        // The next start: reopened as the last file, first in the recent files.
        Stop();
        StartIn(where, L"");
        EXPECT_EQ(OpenPath(), file);
        EXPECT_EQ(FirstRecentItem(dialog->Handle()), velkin::RecentFileMenuText(0, file));
        dialog->Session().Close();
        ui->Command(ID_FILE_RECENT_FIRST);
        EXPECT_EQ(OpenPath(), file);

        // Dropped (wide names) on a window showing another file.
        picker.answers.push_back(plr);
        ui->Command(ID_FILE_OPEN_PLR);
        ASSERT_EQ(OpenPath(), fs::path(plr));
        SendMessageW(dialog->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeWideDrop(file)),
                     0);
        EXPECT_EQ(OpenPath(), file);
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
        Stop();
    }
}

// The whole program as "Open with" starts it, on a file whose name the ANSI
// code page cannot hold.
TEST_F(EditorPaths, TheProgramStartedOnAnyNameShowsIt) {
    const fs::path where = fs::path(folder.Path()) / fs::path(u8"Жора Ñ 李");
    fs::create_directories(where);
    const fs::path file = where / fs::path(u8"Игрок 😀.plr");
    fs::copy_file(fs::path(plr), file);
    std::string title;
    guitest::RealWindowAnswer close(
        [](HWND hwnd) { return guitest::WindowText(hwnd).rfind("TVX - Torvex Editor", 0) == 0; },
        [&](HWND main) {
            title = velkin::winui::WindowTextUtf8(main);
            PostMessageA(main, WM_COMMAND, ID_FILE_EXIT, 0);
        });
    CVelkinApp app;
    EXPECT_FALSE(app.InitInstance(L"\"" + file.native() + L"\""));
    guitest::DrainQuit();
    EXPECT_TRUE(close.Answered());
    EXPECT_EQ(title, "TVX - Torvex Editor - " + Utf8(file.filename()));
    EXPECT_TRUE(boxes.shown.empty());
}

// A folder, a device and a file that is not there are named in full and
// leave the window with no file.
TEST_F(EditorPaths, APathThatCannotBeOpenedIsNamedInFull) {
    const fs::path aFolder = fs::path(folder.Path()) / fs::path(u8"Жора.plr");
    fs::create_directories(aFolder);
    const fs::path missing = fs::path(folder.Path()) / fs::path(u8"李 😀.plr");
    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {
        {aFolder, "This is a folder, not a file."},
        {missing, "There is no such file."},
        {fs::path(L"\\\\.\\NUL"), "This is not an ordinary file (a device or a pipe)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        boxes.shown.clear();
        StartIn(fs::path(folder.Path()), L"\"" + c.path.native() + L"\"");
        EXPECT_FALSE(dialog->Session().FileOpen());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "Velkin cannot open\n" + Utf8(c.path) + "\n\n" + c.reason);
        Stop();
    }
}

}  // namespace

namespace {

// A value is profile text: a path chosen with Browse goes into the field as
// its ANSI text when the code page holds it, and is refused, named in full,
// when it does not (the game could not read it).
TEST_F(EditorPaths, BrowseGivesAPathAsTheProfilesTextOrRefusesIt) {
    StartWithFile();
    ShowKey("TRACK", "Track File");
    const std::string shown = ui->Text(IDC_NEW_VALUE);
    const fs::path cyrillic(u8"C:\\Трассы\\Новая.trk");
    picker.answers.push_back(cyrillic);
    ui->Click(IDC_BROWSE);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.rfind(Utf8(cyrillic) + "\n\n", 0), 0u) << boxes.shown[0].text;
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), shown);

    picker.answers.push_back(fs::path(u8"C:\\Pistes\\Étoile.trk"));
    ui->Click(IDC_BROWSE);
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "C:\\Pistes\\\xC9toile.trk");  // Windows-1252
    EXPECT_TRUE(ui->NewValueModified());
    EXPECT_EQ(boxes.shown.size(), 1u);
}

}  // namespace
