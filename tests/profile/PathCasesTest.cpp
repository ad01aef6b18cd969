// Paths holding any name the system allows, through the profile functions'
// path forms: each row of the path cases read, written (one key, a batch),
// read whole, replaced whole and pinned by a snapshot, with nothing left
// beside the file; and the older ANSI forms, which reach exactly the names
// the ANSI code page holds. Under Wine (code page 1252) the Cyrillic, CJK,
// outside-the-BMP, combining and long rows are the names the ANSI functions
// turned into '?'.
#include <gtest/gtest.h>

#include <chrono>

#include "PathCases.h"
#include "TestFiles.h"
#include "profile/CodePage.h"
#include "profile/LongPath.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"
#include "profile/ProfileImage.h"

namespace {

namespace fs = std::filesystem;
using namespace velkin;

constexpr std::string_view kProfile = "[Driver]\r\nDriver Name=\"Alex\" // me\r\nLaps=3\r\n";

std::string ReadRaw(const char* section, const char* key, const fs::path& path) {
    std::string value;
    return ProfileReadRawValue(section, key, path, value) ? value : "<absent>";
}

TEST(PathCases, EveryNameIsReadWrittenAndReplacedThroughThePathForms) {
    testsupport::ScratchFolder scratch("velkin-paths");
    for (const testsupport::PathCase& row : testsupport::PathCases()) {
        SCOPED_TRACE(row.label);
        const fs::path folder = testsupport::MakeCaseFolder(scratch.Path(), row);
        const fs::path file = folder / "Player.plr";
        testsupport::WriteBytes(file, kProfile);
        ASSERT_EQ(testsupport::ReadBytes(file), kProfile) << "the test's own write";

        char buffer[kProfileBufferSize] = {};
        EXPECT_EQ(ProfileReadString("Driver", "Laps", "***", buffer, sizeof buffer, file), 1);
        EXPECT_STREQ(buffer, "3");
        EXPECT_EQ(ProfileReadInt("Driver", "Laps", -1, file), 3);
        EXPECT_EQ(ReadRaw("Driver", "Driver Name", file), "\"Alex\" // me");

        std::string reason;
        ASSERT_TRUE(ProfileWriteString("Driver", "Driver Name", "Sam", file, &reason)) << reason;
        ProfileWriteBatch batch(file);
        ASSERT_TRUE(batch.Set("Driver", "Laps", "4"));
        ASSERT_TRUE(batch.Set("Chat", "Quick Chat #1", "Hi"));
        ASSERT_TRUE(batch.Commit(&reason)) << reason;
        const std::string written =
            "[Driver]\r\nDriver Name=\"Sam\" // me\r\nLaps=4\r\n[Chat]\r\nQuick Chat #1=Hi\r\n";
        EXPECT_EQ(testsupport::ReadBytes(file), written);
        {
            const ProfileSnapshot snapshot(file);
            EXPECT_EQ(ProfileReadInt("Driver", "Laps", -1, file), 4);
            bool seen = false;
            EXPECT_TRUE(ReadProfileImage(file, [&](const ProfileImage&) { seen = true; }));
            EXPECT_TRUE(seen);
        }

        std::string bytes;
        ASSERT_TRUE(ProfileReadFile(file, bytes, &reason)) << reason;
        EXPECT_EQ(bytes, written);
        const fs::path copy = folder / "Copy.plr";
        ASSERT_TRUE(ProfileReplaceFile(copy, bytes, &reason)) << reason;
        EXPECT_EQ(testsupport::ReadBytes(copy), written);
        // Nothing else beside them: the temporary files went with the renames.
        EXPECT_EQ(testsupport::NamesIn(folder),
                  (std::vector<std::string>{testsupport::Utf8(copy.filename()),
                                            testsupport::Utf8(file.filename())}));

        // A file that is not there is named in full in the reason (UTF-8).
        const fs::path missing = folder / "Missing.plr";
        EXPECT_FALSE(ProfileReadFile(missing, bytes, &reason));
        EXPECT_EQ(reason, "The file \"" + testsupport::Utf8(missing) + "\" does not exist.");
    }
}

// The older forms take 8-bit text in the ANSI code page: a name it holds is
// reached through its text as through the path; another has no such text.
TEST(PathCases, TheAnsiFormsReachTheNamesTheAnsiCodePageHolds) {
    testsupport::ScratchFolder scratch("velkin-paths");
    const bool windows1252 = CodePage::SystemAnsi().Name() == "windows-1252";
    for (const testsupport::PathCase& row : testsupport::PathCases()) {
        SCOPED_TRACE(row.label);
        const fs::path file = testsupport::MakeCaseFolder(scratch.Path(), row) / "Player.plr";
        testsupport::WriteBytes(file, kProfile);
        const std::optional<std::string> text = AnsiPathText(file);
#ifdef _WIN32
        if (windows1252) {
            EXPECT_EQ(text.has_value(), row.inWindows1252);
        }
#else
        (void)windows1252;
        ASSERT_TRUE(text.has_value()) << "natively a path is its bytes";
#endif
        if (!text)
            continue;
        EXPECT_EQ(NativePath(text->c_str()), std::optional<fs::path>(file));
        if (text->size() < kProfileBufferSize) {
            EXPECT_EQ(ProfileReadInt("Driver", "Laps", -1, text->c_str()), 3);
            ASSERT_TRUE(ProfileWriteString("Driver", "Laps", "5", text->c_str()));
            EXPECT_EQ(ProfileReadInt("Driver", "Laps", -1, file), 5);
        }
    }
}

// The long form of a Windows path, built as text on any system.
TEST(LongPath, TheLongFormIsFullAndNormalisedAsTheSystemWouldNormaliseIt) {
    const struct {
        const wchar_t* path;
        const wchar_t* current;
        const wchar_t* form;
    } cases[] = {
        {L"C:\\Games\\Player.plr", L"", L"\\\\?\\C:\\Games\\Player.plr"},
        {L"c:/Games//UserData/./Player.plr", L"", L"\\\\?\\C:\\Games\\UserData\\Player.plr"},
        {L"C:\\Games\\Old\\..\\New\\Player.plr", L"", L"\\\\?\\C:\\Games\\New\\Player.plr"},
        {L"C:\\..\\..\\Player.plr", L"", L"\\\\?\\C:\\Player.plr"},
        {L"C:\\Games\\Player.plr. . ", L"", L"\\\\?\\C:\\Games\\Player.plr"},
        {L"C:\\Games.\\Player.plr", L"", L"\\\\?\\C:\\Games\\Player.plr"},
        {L"C:\\Games...\\Player.plr", L"", L"\\\\?\\C:\\Games...\\Player.plr"},
        {L"C:\\Games\\", L"", L"\\\\?\\C:\\Games"},
        {L"C:\\", L"", L"\\\\?\\C:\\"},
        {L"\\\\server\\share\\Games\\Player.plr", L"",
         L"\\\\?\\UNC\\server\\share\\Games\\Player.plr"},
        {L"//server/share/a/../Player.plr", L"", L"\\\\?\\UNC\\server\\share\\Player.plr"},
        {L"Profiles\\Жора 😀.plr", L"D:\\Users\\Ann",
         L"\\\\?\\D:\\Users\\Ann\\Profiles\\Жора 😀.plr"},
        {L"..\\Bob\\Player.plr", L"D:\\Users\\Ann", L"\\\\?\\D:\\Users\\Bob\\Player.plr"},
        {L"\\Games\\Player.plr", L"D:\\Users\\Ann", L"\\\\?\\D:\\Games\\Player.plr"},
        {L"\\Games\\Player.plr", L"\\\\srv\\home\\ann",
         L"\\\\?\\UNC\\srv\\home\\Games\\Player.plr"},
        {L"D:Player.plr", L"D:\\Users\\Ann", L"\\\\?\\D:\\Users\\Ann\\Player.plr"},
        {L"E:Player.plr", L"D:\\Users\\Ann", L"\\\\?\\E:\\Player.plr"},
        {L"Player.plr", L"\\\\?\\D:\\Users\\Ann", L"\\\\?\\D:\\Users\\Ann\\Player.plr"},
        {L"Player.plr", L"\\\\?\\UNC\\srv\\home", L"\\\\?\\UNC\\srv\\home\\Player.plr"},
        // Already long, or a device: as they are.
        {L"\\\\?\\C:\\a\\..\\b", L"", L"\\\\?\\C:\\a\\..\\b"},
        {L"\\\\.\\NUL", L"", L"\\\\.\\NUL"},
        // Relative with no full current folder: nothing to build on.
        {L"Player.plr", L"", L"Player.plr"},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << row++);
        EXPECT_TRUE(LongPathForm(c.path, c.current) == c.form);
    }
}

// What the system is given: the path as it is below MAX_PATH's reach, the
// long form from there on (Windows); natively always the path as it is.
TEST(LongPath, OnlyPathsNearMaxPathGoToTheSystemInTheLongForm) {
    const fs::path shortPath = fs::path(u8"C:\\Games\\Жора\\Player.plr");
    EXPECT_EQ(SystemPath(shortPath).native(), shortPath.native());
    const std::u8string name(250, u8'x');
    const fs::path longPath = fs::path(u8"C:\\Games\\" + name + u8"\\..\\Player.plr");
#ifdef _WIN32
    EXPECT_EQ(SystemPath(longPath).native(), L"\\\\?\\C:\\Games\\Player.plr");
    const fs::path relative = fs::path(name + u8"\\Player.plr");
    EXPECT_EQ(SystemPath(relative).native().rfind(L"\\\\?\\", 0), 0u);
#else
    EXPECT_EQ(SystemPath(longPath).native(), longPath.native());
#endif
}

}  // namespace
