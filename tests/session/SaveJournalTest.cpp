// The name the journal of saves knows a profile by: one file under two
// spellings shares it, two files never do, a path that is not text (on
// Windows a lone half of a UTF-16 pair, natively bytes that are not UTF-8)
// has one as well, and the journals stored under the names of before are
// still found.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TestFiles.h"
#include "session/SaveJournal.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(std::u8string_view text) {
    return std::string(text.begin(), text.end());
}

const velkin::SavedKey kSave{"Driver", "Driver Name", std::nullopt, "Sam"};

struct NameCase {
    const char* label;
    fs::path saved;   // the profile a save is recorded for
    fs::path looked;  // the profile the journal is then asked about
    bool same;        // whether the save is found for it
};

std::vector<NameCase> NameCases() {
    std::vector<NameCase> cases = {
        {"ASCII case ignored", "/games/Test.plr", "/GAMES/test.PLR", true},
        {"the path made normal", "/games/x/../Test.plr", "/games/./Test.plr", true},
        {"8-bit letters keep their case", u8"/games/Élan.plr", u8"/games/élan.plr", false},
        {"another folder", "/games/a/Test.plr", "/games/b/Test.plr", false},
    };
#ifdef _WIN32
    // The system allows names no character is made of: a lone half of a pair.
    const std::vector<NameCase> halves = {
        {"a lone half", L"C:\\games\\a\xD800.plr", L"C:\\games\\a\xD800.plr", true},
        {"a lone half, ASCII case ignored", L"C:\\games\\A\xD800.PLR", L"c:/games/a\xD800.plr",
         true},
        {"the other half", L"C:\\games\\a\xD800.plr", L"C:\\games\\a\xDC00.plr", false},
        {"a lone half and U+FFFD", L"C:\\games\\a\xD800.plr", L"C:\\games\\a\xFFFD.plr", false},
        {"a lone half and the pair it begins", L"C:\\games\\a\xD83D.plr",
         L"C:\\games\\a\xD83D\xDE00.plr", false},
        {"a lone half and letters after U+00FF", L"C:\\games\\a\xD800.plr",
         L"C:\\games\\a\x00FF"
         L"d800.plr",
         false},
    };
#else
    // Natively a path is bytes, UTF-8 or not.
    const std::vector<NameCase> halves = {
        {"a byte that is not UTF-8", "/games/a\xFF.plr", "/games/a\xFF.plr", true},
        {"a byte that is not UTF-8, ASCII case ignored", "/games/A\xFF.PLR", "/games/a\xFF.plr",
         true},
        {"two bytes that are not UTF-8", "/games/a\xFF.plr", "/games/a\xFE.plr", false},
        {"a stray byte and U+FFFD", "/games/a\xFF.plr", "/games/a\xEF\xBF\xBD.plr", false},
        {"a character cut short and a whole one", "/games/a\xC3.plr", "/games/a\xC3\xA9.plr",
         false},
        {"a stray byte and letters after U+00FF", "/games/a\xFF.plr",
         "/games/a\xC3\xBF"
         "00ff.plr",
         false},
    };
#endif
    cases.insert(cases.end(), halves.begin(), halves.end());
    return cases;
}

TEST(SaveJournal, EachProfileHasAJournalNameOfItsOwn) {
    for (const NameCase& row : NameCases()) {
        SCOPED_TRACE(row.label);
        const testsupport::ScratchFolder scratch("velkin-journal");
        const fs::path backups = scratch / "backups/Test.plr";
        ASSERT_TRUE(velkin::SaveJournal({backups}).Record(row.saved, {kSave}));
        // Read back from the file, by a journal of its own.
        const velkin::SaveJournal journal({backups});
        EXPECT_EQ(journal.Saves(row.saved).size(), 1u);
        EXPECT_EQ(journal.Saves(row.looked).size(), row.same ? 1u : 0u);
        ASSERT_TRUE(velkin::SaveJournal({backups}).Clear(row.looked));
        EXPECT_EQ(journal.Saves(row.saved).size(), row.same ? 0u : 1u);
    }
}

// A journal written by an earlier version: its lines name each profile by
// its path in the generic form, as UTF-8, ASCII letters in lower case.
TEST(SaveJournal, AJournalStoredBeforeIsStillFound) {
    struct Stored {
        fs::path profile;
        std::string name;  // as the journal's file holds it
    };
    const std::vector<Stored> stored = {
        {u8"/games/Жора Ñ 李/Test.PLR", Bytes(u8"/games/Жора Ñ 李/test.plr")},
        {u8"/games/x/../Ä\U0001F600.plr", Bytes(u8"/games/Ä\U0001F600.plr")},
#ifdef _WIN32
        {L"C:\\Games\\Test.plr", "c:/games/test.plr"},
#endif
    };
    for (const Stored& row : stored) {
        SCOPED_TRACE(row.name);
        const testsupport::ScratchFolder scratch("velkin-journal");
        fs::create_directories(scratch / "backups");
        testsupport::WriteBytes(scratch / "backups/Test.plr saves.txt",
                                row.name + "\tDriver\tDriver Name\t=Ann\t=Sam\r\n");
        velkin::SaveJournal journal({scratch / "backups/Test.plr"});
        const std::vector<velkin::SavedKey> saves = journal.Saves(row.profile);
        ASSERT_EQ(saves.size(), 1u);
        EXPECT_EQ(saves[0].before, "Ann");
        EXPECT_EQ(saves[0].after, "Sam");
        // A new save joins the old one under the same name.
        ASSERT_TRUE(journal.Record(row.profile, {kSave}));
        EXPECT_EQ(testsupport::ReadBytes(scratch / "backups/Test.plr saves.txt"),
                  row.name + "\tDriver\tDriver Name\t=Ann\t=Sam\r\n" + row.name +
                      "\tDriver\tDriver Name\t-\t=Sam\r\n");
    }
}

}  // namespace
