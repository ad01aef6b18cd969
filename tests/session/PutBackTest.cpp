// Saved values another program puts back (a game writes its whole profile
// when it closes): the journal of saves, the rule that finds them, and the
// offer to save them again or keep them staged.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "SessionTestSupport.h"
#include "session/SaveJournal.h"

namespace {

struct Save {
    const char* section;
    const char* key;
    const char* value;
};
// The game's rewrite: a key's line given this value, or removed (nullopt).
using GameChange = std::pair<const char*, std::optional<const char*>>;

struct PutBackCase {
    const char* name;
    std::vector<Save> saves;
    std::vector<GameChange> game;
    bool restart;                    // the editor is closed and started again before the game writes
    std::vector<std::string> lines;  // the keys offered; none: no question
    std::vector<std::pair<const char*, const char*>> afterYes;  // file values then
};

const std::string kHead =
    "Another program put back 1 of the changes you saved to test.plr (a game writes its whole "
    "profile when it closes). Save them again?\n";

class PutBackTest : public SessionTest {
protected:
    // The game rewrites the file with its own values of some keys.
    void GameWrites(const std::vector<GameChange>& changes) {
        std::string text = testsupport::ReadBytes(plr);
        for (const auto& [key, value] : changes) {
            const std::string start = std::string(key) + "=";
            std::size_t at = text.rfind("\n" + start);
            ASSERT_NE(at, std::string::npos) << key;
            ++at;
            const std::size_t end = text.find("\r\n", at) + 2;
            text.replace(at, end - at, value ? start + "\"" + *value + "\"\r\n" : std::string());
        }
        testsupport::WriteBytes(plr, text);
    }

    void Saved(const Save& save) {
        Stage(save.section, save.key, save.value);
        session->SaveAll();
    }

    // Starts again from the fixture, with no journal.
    void Fresh() {
        session.reset();
        std::filesystem::remove_all(Path("backups"));
        testsupport::WriteBytes(plr, original);
        host.shown.clear();
        StartWithFile();
        EXPECT_EQ(session->CheckFile(), velkin::EditorSession::FileNews::None);
    }
};

const std::vector<PutBackCase> kCases = {
    {"saved, then put back",
     {{"Driver", "Driver Name", "Sam"}},
     {{"Driver Name", "Ann Driver"}},
     false,
     {"Driver / Driver Name: now Ann Driver, you saved Sam"},
     {{"Driver Name", "Sam"}}},
    {"put back while the game changed another key",
     {{"Driver", "Driver Name", "Sam"}},
     {{"Driver Name", "Ann Driver"}, {"Nationality", "Elbonia"}},
     false,
     {"Driver / Driver Name: now Ann Driver, you saved Sam"},
     {{"Driver Name", "Sam"}, {"Nationality", "Elbonia"}}},
    {"set to a third value", {{"Driver", "Driver Name", "Sam"}}, {{"Driver Name", "Bob"}}, false, {}, {}},
    {"saved twice, the first save put back",
     {{"Driver", "Driver Name", "Sam"}, {"Driver", "Driver Name", "Tom"}},
     {{"Driver Name", "Sam"}},
     false,
     {"Driver / Driver Name: now Sam, you saved Tom"},
     {{"Driver Name", "Tom"}}},
    {"added by a save, removed by the game",
     {{"Driver", "Vehicle File", "Car2.veh"}},
     {{"Vehicle File", std::nullopt}},
     false,
     {"Driver / Vehicle File: now (absent), you saved Car2.veh"},
     {{"Vehicle File", "Car2.veh"}}},
    {"put back while the editor was closed",
     {{"Driver", "Driver Name", "Sam"}},
     {{"Driver Name", "Ann Driver"}},
     true,
     {"Driver / Driver Name: now Ann Driver, you saved Sam"},
     {{"Driver Name", "Sam"}}},
};

TEST_F(PutBackTest, ASavedValuePutBackIsOfferedAgainYesSavesItAndNoStagesIt) {
    for (const PutBackCase& c : kCases) {
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (yes ? ", yes" : ", no"));
            Fresh();
            for (const Save& save : c.saves)
                Saved(save);
            if (c.restart)
                session.reset();
            GameWrites(c.game);
            const std::string games = testsupport::ReadBytes(plr);
            if (c.restart)
                StartWithFile();
            host.shown.clear();
            host.twoWay = {yes};
            EXPECT_EQ(session->CheckFile(), velkin::EditorSession::FileNews::Reread);
            if (c.lines.empty()) {
                EXPECT_TRUE(host.shown.empty());
                host.twoWay.clear();
                EXPECT_EQ(session->UnsavedCount(), 0u);
                EXPECT_EQ(testsupport::ReadBytes(plr), games);
                break;  // nothing asked: one answer is enough
            }
            ASSERT_EQ(Kinds(), std::vector<std::string>{"YesNoQuestion"});
            std::string text = kHead;
            for (const std::string& line : c.lines)
                text += "\n" + line;
            EXPECT_EQ(host.shown[0].text, text);
            if (yes) {
                for (const auto& [key, value] : c.afterYes)
                    EXPECT_EQ(FileValue(key), value) << key;
                EXPECT_EQ(session->UnsavedCount(), 0u);
            } else {
                EXPECT_EQ(testsupport::ReadBytes(plr), games);  // left as it is
                ASSERT_EQ(session->UnsavedCount(), 1u);
                const velkin::UnsavedChange staged = session->UnsavedChanges()[0];
                EXPECT_EQ(staged.newValue, c.afterYes[0].second);
            }
            // Asked once: the next look finds nothing new to offer, and an
            // answer of No is forgotten by the journal.
            host.shown.clear();
            GameWrites({{"Starting Driver", "1"}});
            EXPECT_EQ(session->CheckFile(), velkin::EditorSession::FileNews::Reread);
            EXPECT_TRUE(host.shown.empty());
        }
    }
}

TEST_F(PutBackTest, TheOfferWaitsWhileAnotherModalWindowIsOpen) {
    StartWithFile();
    Saved({"Driver", "Driver Name", "Sam"});
    GameWrites({{"Driver Name", "Ann Driver"}});
    host.modalOpen = true;
    EXPECT_EQ(session->CheckFile(), velkin::EditorSession::FileNews::Reread);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(session->CheckFile(), velkin::EditorSession::FileNews::None);
    host.modalOpen = false;
    host.twoWay = {true};
    EXPECT_EQ(session->CheckFile(), velkin::EditorSession::FileNews::Reread);
    EXPECT_EQ(Kinds(), std::vector<std::string>{"YesNoQuestion"});
    EXPECT_EQ(FileValue("Driver Name"), "Sam");
}

// Ten keys are listed, the rest counted; one Yes saves them all again.
TEST_F(PutBackTest, ManyKeysPutBackAreListedUpToTen) {
    StartWithFile();
    const char* keys[] = {"Steering Help", "Steering Help Functionality", "Throttle Control",
                          "Brake Help", "Antilock Brake", "Spin Recovery", "Invulnerability",
                          "Manual Shift Override Time", "Speed Sensitive Steering",
                          "Data Acquisition Rate", "MoTeC Minimum Time", "MoTeC LogFolder"};
    for (const char* key : keys)
        Stage("Driving Aids", key, "7");
    host.twoWay = {true};  // 7 is no Boolean: saved all the same
    session->SaveAll();
    ASSERT_EQ(FileValue("MoTeC LogFolder"), "7");
    host.shown.clear();
    testsupport::WriteBytes(plr, original);
    host.twoWay = {true};
    EXPECT_EQ(session->CheckFile(), velkin::EditorSession::FileNews::Reread);
    ASSERT_EQ(Kinds(), std::vector<std::string>{"YesNoQuestion"});
    const std::string& text = host.shown[0].text;
    EXPECT_EQ(text.rfind("Another program put back 12 of the changes you saved to test.plr", 0), 0u)
        << text;
    EXPECT_NE(text.find("\nDriving Aids / Steering Help: now 1, you saved 7\n"), std::string::npos)
        << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 1 + 10);
    EXPECT_TRUE(text.ends_with(", you saved 7\nand 2 more")) << text;
    for (const char* key : keys)
        EXPECT_EQ(FileValue(key), "7") << key;
}

// The journal keeps the last 200 saves of each profile, and no other
// profile's saves are lost or counted when one profile's go.
TEST_F(PutBackTest, TheJournalKeepsTheLastSavesOfEachProfile) {
    velkin::SaveJournal journal({Path("backups/test.plr")});
    std::vector<velkin::SavedKey> many;
    for (int i = 0; i < 205; ++i)
        many.push_back({"Driver", "Driver Name", std::nullopt, "v" + std::to_string(i)});
    ASSERT_TRUE(journal.Record(Path("other/test.plr"), {{"TRACK", "Track File", "a\tb", "c\\d"}}));
    ASSERT_TRUE(journal.Record(plr, many));
    const std::vector<velkin::SavedKey> kept = velkin::SaveJournal({Path("backups/test.plr")}).Saves(plr);
    ASSERT_EQ(kept.size(), velkin::SaveJournal::kKept);
    EXPECT_EQ(kept.front().after, "v5");
    EXPECT_EQ(kept.back().after, "v204");
    const std::vector<velkin::SavedKey> other = journal.Saves(Path("other/test.plr"));
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].before, "a\tb");
    EXPECT_EQ(other[0].after, "c\\d");
}

}  // namespace
