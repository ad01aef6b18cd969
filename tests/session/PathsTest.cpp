// The session with profiles (and its settings file) under any name: each row
// of the path cases opened, edited, saved, backed up and restored, and found
// again in the recent files and as the last file after a restart. The
// settings file keeps each path: as ANSI text where the code page holds it
// (as older versions wrote it), otherwise as "*utf8:" and its UTF-8 text.
#include <filesystem>

#include "PathCases.h"
#include "SessionTestSupport.h"
#include "profile/CodePage.h"
#include "profile/PathText.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Utf8;

// The settings file's value of a key, as its bytes stand.
std::string StoredValue(const fs::path& settings, const std::string& key) {
    const std::string text = testsupport::ReadBytes(settings);
    const std::size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos)
        return "<absent>";
    const std::size_t start = at + key.size() + 2;
    return text.substr(start, text.find_first_of("\r\n", start) - start);
}

// The key's value in the profile, as the editor shows it.
std::string Shown(const fs::path& file, const char* key) {
    std::string raw;
    if (!velkin::ProfileReadRawValue("Driver", key, file, raw))
        return "<absent>";
    return velkin::ShownValue(raw).value_or("<absent>");
}

TEST(SessionPaths, EveryNameIsOpenedSavedBackedUpAndRememberedAcrossARestart) {
    testsupport::ScratchFolder scratch("velkin-session-paths");
    const std::string fixture =
        testsupport::ReadBytes(testsupport::SourcePath("tests/editor/data/fixture.plr"));
    const bool windows1252 = velkin::CodePage::SystemAnsi().Name() == "windows-1252";
    for (const testsupport::PathCase& row : testsupport::PathCases()) {
        SCOPED_TRACE(row.label);
        const fs::path folder = testsupport::MakeCaseFolder(scratch.Path(), row);
        const fs::path settings = folder / "QzEditor.qzd";
        const fs::path plr = folder / "Player.plr";
        testsupport::WriteBytes(plr, fixture);
        testsupport::WriteBytes(settings, "[QzEdit Options]\r\nOpen last edit file at startup=1\r\n");
        velkin::LocalTime now{2026, 12, 1, 9, 5, 7};
        FakeHost host;
        const auto start = [&] {
            return std::make_unique<velkin::EditorSession>(
                velkin::EditorSession::Setup{settings, [] { return fs::path(); },
                                             [&] { return now; }, {}, {}},
                host);
        };

        auto session = start();
        ASSERT_TRUE(session->Open(plr).opened);
        EXPECT_EQ(session->FilePath(), plr);
        EXPECT_EQ(session->StatusLine(), Utf8(plr) + "  |  no unsaved changes");
        // Staged and saved: the catalogue's Driver Name, third key of Driver.
        CZr_PlrFile& file = session->File();
        std::int32_t key = 0;
        for (const char* name = file.FirstKeyName(1); name; name = file.NextKeyName(1), ++key) {
            if (std::string(name) == "Driver Name")
                break;
        }
        session->Stage({1, key}, "Sam");
        session->SaveAll();
        EXPECT_EQ(Shown(plr, "Driver Name"), "Sam");
        EXPECT_TRUE(host.shown.empty()) << host.shown.front().text;

        // Backed up beside the settings file, under the profile's name.
        const std::vector<velkin::BackupInfo> backups = session->Backups();
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_EQ(backups[0].path,
                  folder / "backups" / "Player.plr" / "2026-12-01 09-05-07.plr");
        EXPECT_EQ(testsupport::ReadBytes(backups[0].path), fixture);

        // How the settings file keeps the path.
        const std::string stored = StoredValue(settings, "Last File");
        EXPECT_EQ(StoredValue(settings, "File1"), stored);
#ifdef _WIN32
        if (windows1252 && row.inWindows1252) {
            EXPECT_EQ(stored, *velkin::CodePage::SystemAnsi().FromUtf8(Utf8(plr)));
        } else if (windows1252) {
            EXPECT_EQ(stored, "*utf8:" + Utf8(plr));
        }
#else
        (void)windows1252;
        EXPECT_EQ(stored, plr.native());
#endif

        // The next start: the same file first in the recent files, and reopened.
        session = start();
        ASSERT_EQ(session->RecentFiles(), std::vector<fs::path>{plr});
        ASSERT_EQ(session->FileToReopen(), plr);
        session->Load(session->FileToReopen());
        CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
        ASSERT_TRUE(session->File().GetEntryCopy(1, key, entry));
        EXPECT_EQ(entry.m_fileValue, "Sam");

        // The backup put back, after a backup of the file as it is now.
        now.second = 8;
        EXPECT_EQ(session->RestoreBackup(backups[0].path), velkin::EditorSession::Restore::Restored);
        EXPECT_EQ(testsupport::ReadBytes(plr), fixture);
        EXPECT_EQ(session->Backups().size(), 2u);
        EXPECT_TRUE(host.shown.empty()) << host.shown.front().text;
    }
}

// The texts the settings file stores for paths, both ways.
TEST(SessionPaths, SettingTextsKeepEveryPath) {
    for (const testsupport::PathCase& row : testsupport::PathCases()) {
        SCOPED_TRACE(row.label);
        const fs::path path = fs::path(u8"/Games/") / fs::path(row.folder) / "Player.plr";
        const std::string text = velkin::PathSettingText(path);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(velkin::PathOfSettingText(text), std::optional<fs::path>(path));
    }
    // The UTF-8 form reads on every system; a name starting with '*' is none.
    EXPECT_EQ(velkin::PathOfSettingText("*utf8:/Games/Жора/P.plr"),
              std::optional<fs::path>(fs::path(u8"/Games/Жора/P.plr")));
    EXPECT_EQ(velkin::PathOfSettingText("***"), std::nullopt);
    EXPECT_EQ(velkin::PathOfSettingText(""), std::nullopt);
    EXPECT_EQ(velkin::PathOfSettingText("*utf8:"), std::nullopt);
    EXPECT_EQ(velkin::PathOfSettingText("*utf8:\xFF"), std::nullopt);
    EXPECT_EQ(velkin::PathSettingText(fs::path()), "");
}

// A settings file as the version before wrote it (its bytes, made by that
// version): every setting reads, and written again it is the same bytes.
TEST(SessionPaths, ASettingsFileOfTheEarlierVersionReadsAndWritesBackTheSame) {
    testsupport::ScratchFolder scratch("velkin-session-paths");
    const std::string earlier =
        testsupport::ReadBytes(testsupport::SourcePath("tests/session/data/earlier-version.qzd"));
    ASSERT_FALSE(earlier.empty());
    const fs::path settings = scratch.Path() / "QzEditor.qzd";
    testsupport::WriteBytes(settings, earlier);

    const velkin::EditorSettings loaded = velkin::EditorSettings::Load(settings);
    // Its 8-bit text is the ANSI code page's: 0xE9 is "é" in Windows-1252.
#ifdef _WIN32
    const fs::path cafe(u8"C:\\Games\\Café Racing\\UserData\\Player.plr");
#else
    const fs::path cafe("C:\\Games\\Caf\xE9 Racing\\UserData\\Player.plr");
#endif
    EXPECT_TRUE(loaded.openLastAtStartup);
    EXPECT_FALSE(loaded.confirmEachWrite);
    EXPECT_TRUE(loaded.askBeforeDiscarding);
    if (velkin::CodePage::SystemAnsi().Name() == "windows-1252") {
        EXPECT_EQ(loaded.lastFile, cafe);
        EXPECT_EQ(loaded.recentFiles,
                  (std::vector<fs::path>{cafe, fs::path("D:\\Profiles\\Old.plr")}));
    }
    EXPECT_EQ(loaded.window, (velkin::WindowPlace{40, 30, 900, 700, false}));

    std::filesystem::remove(settings);
    ASSERT_TRUE(loaded.Save(settings, velkin::EditorSettings::All));
    EXPECT_EQ(testsupport::ReadBytes(settings), earlier);
}

}  // namespace
