// The recent files: newest first, each file once whatever the letter case or
// slashes of its name, at most eight.
#include <gtest/gtest.h>

#include "session/RecentFiles.h"
#include "session/Settings.h"

TEST(RecentFiles, NewestFirstEachFileOnceAtMostEight) {
    struct Case {
        std::vector<std::string> before;
        std::string added;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {{}, "C:\\a.plr", {"C:\\a.plr"}},
        {{"C:\\a.plr", "C:\\b.plr"}, "C:\\b.plr", {"C:\\b.plr", "C:\\a.plr"}},
        // The same file by another spelling: the new spelling replaces it.
        {{"C:\\Games\\P.plr", "C:\\b.plr"}, "c:/games/p.PLR", {"c:/games/p.PLR", "C:\\b.plr"}},
        // 8-bit letters do not fold: another file.
        {{"C:\\\xC4.plr"}, "C:\\\xE4.plr", {"C:\\\xE4.plr", "C:\\\xC4.plr"}},
        {{"1", "2", "3", "4", "5", "6", "7", "8"}, "9", {"9", "1", "2", "3", "4", "5", "6", "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        std::vector<std::string> files = c.before;
        AddRecentFile(files, c.added);
        EXPECT_EQ(files, c.after);
        EXPECT_LE(files.size(), kMaxRecentFiles);
    }
    std::vector<std::string> files = {"C:\\a.plr", "C:\\B.plr"};
    RemoveRecentFile(files, "c:/b.plr");
    EXPECT_EQ(files, std::vector<std::string>{"C:\\a.plr"});
}
