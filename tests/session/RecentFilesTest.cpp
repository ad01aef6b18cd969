// The recent files: newest first, each file once whatever the ASCII letter
// case or slashes of its name, at most eight; their menu texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "session/RecentFiles.h"
#include "session/Settings.h"

namespace {

using Paths = std::vector<std::filesystem::path>;

std::filesystem::path P(const char8_t* text) {
    return std::filesystem::path(text);
}

}  // namespace

TEST(RecentFiles, NewestFirstEachFileOnceAtMostEight) {
    struct Case {
        Paths before;
        std::filesystem::path added;
        Paths after;
    };
    const Case cases[] = {
        {{}, P(u8"C:\\a.plr"), {P(u8"C:\\a.plr")}},
        {{P(u8"C:\\a.plr"), P(u8"C:\\b.plr")},
         P(u8"C:\\b.plr"),
         {P(u8"C:\\b.plr"), P(u8"C:\\a.plr")}},
        // The same file by another spelling: the new spelling replaces it.
        {{P(u8"C:\\Games\\P.plr"), P(u8"C:\\b.plr")},
         P(u8"c:/games/p.PLR"),
         {P(u8"c:/games/p.PLR"), P(u8"C:\\b.plr")}},
        // Letters beyond ASCII do not fold: another file.
        {{P(u8"C:\\Ä.plr")}, P(u8"C:\\ä.plr"), {P(u8"C:\\ä.plr"), P(u8"C:\\Ä.plr")}},
        {{P(u8"C:\\Жора\\P.plr")}, P(u8"C:\\Жора\\P.plr"), {P(u8"C:\\Жора\\P.plr")}},
        {{P(u8"1"), P(u8"2"), P(u8"3"), P(u8"4"), P(u8"5"), P(u8"6"), P(u8"7"), P(u8"8")},
         P(u8"9"),
         {P(u8"9"), P(u8"1"), P(u8"2"), P(u8"3"), P(u8"4"), P(u8"5"), P(u8"6"), P(u8"7")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added.string());
        Paths files = c.before;
        velkin::AddRecentFile(files, c.added);
        EXPECT_EQ(files, c.after);
        EXPECT_LE(files.size(), velkin::kMaxRecentFiles);
    }
    Paths files = {P(u8"C:\\a.plr"), P(u8"C:\\B.plr")};
    velkin::RemoveRecentFile(files, P(u8"c:/b.plr"));
    EXPECT_EQ(files, Paths{P(u8"C:\\a.plr")});
}

// The menu shows every character of a path (UTF-8, for the menu's wide
// text); a long one loses whole characters in the middle, never half of one.
TEST(RecentFiles, MenuTextsHoldAnyCharacterAndCutBetweenCharacters) {
    const struct {
        const char8_t* path;
        std::size_t maxLength;
        const char8_t* text;
    } cases[] = {
        {u8"C:\\Games\\Player.plr", 60, u8"&1 C:\\Games\\Player.plr"},
        {u8"C:\\Жора Ñ 李\\Player.plr", 60, u8"&1 C:\\Жора Ñ 李\\Player.plr"},
        {u8"C:\\Tom & Jerry\\😀.plr", 60, u8"&1 C:\\Tom && Jerry\\😀.plr"},
        // 30 characters, 20 of them Cyrillic (two bytes each): cut by
        // characters, the file name kept whole; 33 of CJK (three bytes each).
        {u8"C:\\ЖЖЖЖЖЖЖЖЖЖ\\ЖЖЖЖЖЖЖЖЖЖ\\a.plr", 20, u8"&1 C:\\ЖЖЖЖЖЖЖЖ...\\a.plr"},
        {u8"C:\\李李李李李李李李李李李李李李李李李李李李李李李李李李.plr", 20,
         u8"&1 C:\\李李李李李李...李李李李.plr"},
    };
    for (const auto& c : cases) {
        const std::string path(reinterpret_cast<const char*>(c.path));
        SCOPED_TRACE(path);
        EXPECT_EQ(velkin::RecentFileMenuText(0, P(c.path), c.maxLength),
                  std::string(reinterpret_cast<const char*>(c.text)));
    }
}
