// The window's commands as the session answers them: every save writes what
// the window shows (typed text staged first), Save Current Key writes a
// staged value however it was staged, one question before values that do not
// fit their keys' types, the words on the status line after work, and which
// commands act in each state.
#include <filesystem>
#include <functional>

#include "SessionTestSupport.h"

using Answer = velkin::SessionHost::Answer;
using Enabled = velkin::EditorSession::Enabled;

namespace {

void MakeReadOnly(const std::string& path, bool readOnly) {
    using std::filesystem::perms;
    std::filesystem::permissions(
        path, perms::owner_write | perms::group_write | perms::others_write,
        readOnly ? std::filesystem::perm_options::remove : std::filesystem::perm_options::add);
}

}  // namespace

// Guards the silent non-save: text typed into the field and not yet staged
// (no focus lost) is what every save command writes, also over an older
// staged value.
TEST_F(SessionTest, EverySaveCommandWritesTheTypedText) {
    struct Case {
        const char* name;
        std::function<void()> save;
    };
    const Case cases[] = {
        {"Save All Modified (Ctrl+S, Alt+S, File > Save)", [this] { session->SaveAll(); }},
        {"Save Current Key (and Enter in the field)",
         [this] {
             const auto [s, k] = Address("Driving Aids", "Data Acquisition Rate");
             session->SaveKey({s, k});
         }},
        {"Yes to the question before the edits go",
         [this] {
             host.threeWay = {Answer::Yes};
             EXPECT_TRUE(session->QueryKeepOrDiscard());
         }},
    };
    for (const bool stagedBefore : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (stagedBefore ? ", over a staged 20" : ""));
            testsupport::WriteBytes(plr, original);
            host = FakeHost();
            StartWithFile();
            if (stagedBefore)
                Stage("Driving Aids", "Data Acquisition Rate", "20");
            Type("Driving Aids", "Data Acquisition Rate", "16");
            c.save();
            EXPECT_EQ(FileValue("Data Acquisition Rate"), "16");
            host.typed.reset();  // the window shows the key again after a save
            EXPECT_EQ(session->UnsavedCount(), 0u);
            EXPECT_EQ(session->StatusLine(), "Saved 1 key to test.plr at 09:05");
        }
    }
}

// Guards Save Current Key that did nothing for a key staged but not typed
// since it was shown: chosen again, or after a first save that failed.
TEST_F(SessionTest, SaveCurrentKeyWritesAStagedValueNotTypedSinceShown) {
    StartWithFile();
    const auto [s, k] = Address("Driver", "Driver Name");
    Type("Driver", "Driver Name", "Bea");
    MakeReadOnly(plr, true);
    session->SaveKey({s, k});
    MakeReadOnly(plr, false);
    ASSERT_EQ(Kinds(), std::vector<std::string>{"Warn"});
    EXPECT_EQ(FileValue("Driver Name"), "Ann Driver");
    EXPECT_EQ(session->UnsavedCount(), 1u);

    // The window shows the staged value again: nothing typed since.
    host.typed.reset();
    session->SaveKey({s, k});
    EXPECT_EQ(FileValue("Driver Name"), "Bea");
    EXPECT_EQ(session->UnsavedCount(), 0u);

    // With nothing staged and nothing typed there is nothing to write.
    const std::string before = testsupport::ReadBytes(plr);
    session->SaveKey({s, k});
    EXPECT_EQ(testsupport::ReadBytes(plr), before);
    EXPECT_EQ(session->StatusLine(), "Nothing to save");
}

// Text in a number key is asked about once per save, with every such value
// named; a value of the right type outside its range is never asked about.
TEST_F(SessionTest, ValuesThatDoNotFitTheirTypesAreAskedAboutOnce) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        bool asked;
    };
    const Case cases[] = {
        {"Driving Aids", "Data Acquisition Rate", "abc", true},  // whole number
        {"Driving Aids", "Data Acquisition Rate", "1.5", true},
        {"Driving Aids", "Data Acquisition Rate", "999", false},  // outside 0 to 100
        {"Driving Aids", "Data Acquisition Rate", "-4", false},
        {"Driving Aids", "Manual Shift Override Time", "fast", true},       // decimal number
        {"Driving Aids", "Manual Shift Override Time", "0.123456", false},  // too many places
        {"Driving Aids", "Manual Shift Override Time", "99", false},
        {"Driving Aids", "Throttle Control", "2", true},  // Boolean
        {"Driving Aids", "Throttle Control", "yes", true},
        {"Driving Aids", "Throttle Control", "1", false},
        {"Driver", "Starting Driver", "x", true},    // fixed-value integer
        {"Driver", "Driver Name", "12 abc", false},  // text
    };
    for (const Case& c : cases) {
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(std::string(c.key) + " = " + c.value + (yes ? ", Yes" : ", No"));
            testsupport::WriteBytes(plr, original);
            host = FakeHost();
            StartWithFile();
            const std::string before = FileValue(c.key);
            Stage(c.section, c.key, c.value);
            if (c.asked)
                host.twoWay = {yes};
            session->SaveAll();
            if (!c.asked) {
                EXPECT_TRUE(host.shown.empty());
                EXPECT_EQ(FileValue(c.key), c.value);
                continue;
            }
            ASSERT_EQ(Kinds(), std::vector<std::string>{"YesNoDefaultNo"});
            EXPECT_EQ(host.shown[0].text,
                      "These values do not fit their keys' types and the game may not read "
                      "them:\n\n" +
                          std::string(c.section) + " / " + c.key + " = " + c.value +
                          "\n\nSave them anyway?");
            EXPECT_EQ(FileValue(c.key), yes ? c.value : before);
            EXPECT_EQ(session->UnsavedCount(), yes ? 0u : 1u);
        }
    }
}

TEST_F(SessionTest, TheTypeQuestionNamesEveryMisfitOfTheSaveAndNoSavesNone) {
    StartWithFile();
    Stage("Driving Aids", "Data Acquisition Rate", "abc");
    Stage("Driver", "Driver Name", "Fits");
    Stage("Driving Aids", "Throttle Control", "on");
    host.twoWay = {false};
    session->SaveAll();
    ASSERT_EQ(Kinds(), std::vector<std::string>{"YesNoDefaultNo"});
    EXPECT_EQ(host.shown[0].text,
              "These values do not fit their keys' types and the game may not read them:\n\n"
              "Driving Aids / Throttle Control = on\n"
              "Driving Aids / Data Acquisition Rate = abc\n\nSave them anyway?");
    EXPECT_EQ(testsupport::ReadBytes(plr), original);
    EXPECT_EQ(session->UnsavedCount(), 3u);

    // Save Current Key of a key that fits writes it without a question.
    const auto [s, k] = Address("Driver", "Driver Name");
    session->SaveKey({s, k});
    EXPECT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(FileValue("Driver Name"), "Fits");
}

// The status line says what happened for 5 s, then shows the file and its
// count again; a new step of editing ends the words at once.
TEST_F(SessionTest, TheStatusLineSaysWhatWorkDidForFiveSeconds) {
    const std::string preset = Path("league.plr");
    testsupport::WriteBytes(preset, "[Driver]\r\nDriver Name=\"League\"\r\nNationality=\"NL\"\r\n");
    struct Case {
        const char* name;
        std::function<void()> work;
        std::string words;
        std::string after;  // the count that follows
    };
    const Case cases[] = {
        {"Save All of two keys",
         [this] {
             Stage("Driver", "Driver Name", "Bea");
             Stage("TRACK", "Track Description", "Road");
             session->SaveAll();
         },
         "Saved 2 keys to test.plr at 09:05", "no unsaved changes"},
        {"Save Current Key",
         [this] {
             Stage("Driver", "Driver Name", "Bea");
             Stage("TRACK", "Track Description", "Road");
             const auto [s, k] = Address("Driver", "Driver Name");
             session->SaveKey({s, k});
         },
         "Saved 1 key to test.plr at 09:05", "1 unsaved change"},
        {"Save All with nothing staged", [this] { session->SaveAll(); }, "Nothing to save",
         "no unsaved changes"},
        {"import",
         [this, &preset] {
             std::vector<velkin::ComparisonRow> rows;
             ASSERT_TRUE(session->ImportRows(preset, rows, nullptr));
             EXPECT_EQ(session->StageImport(rows, preset), "");
         },
         "Staged 2 values from league.plr", "2 unsaved changes"},
        {"restore",
         [this] {
             Stage("Driver", "Driver Name", "Bea");
             session->SaveAll();  // the first write backs the file up
             const std::vector<velkin::BackupInfo> backups = session->Backups();
             ASSERT_EQ(backups.size(), 1u);
             now.second = 30;
             ASSERT_EQ(session->RestoreBackup(backups[0].path),
                       velkin::EditorSession::Restore::Restored);
         },
         "Restored the backup of 09:05:07", "no unsaved changes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteBytes(plr, original);
        std::filesystem::remove_all(Path("backups"));
        now.second = 7;
        host = FakeHost();
        StartWithFile();
        c.work();
        EXPECT_EQ(session->StatusLine(), c.words);
        ticks += velkin::EditorSession::kWordLasts - std::chrono::milliseconds(1);
        EXPECT_EQ(session->StatusLine(), c.words);
        ticks += std::chrono::milliseconds(1);
        EXPECT_EQ(session->StatusLine(), plr + "  |  " + c.after);
        EXPECT_TRUE(host.shown.empty());
    }

    // Staging after a save: the count is what matters now.
    Stage("Driver", "Driver Name", "Bea");
    session->SaveAll();
    Stage("Driver", "Driver Name", "Cy");
    EXPECT_EQ(session->StatusLine(), plr + "  |  1 unsaved change");
}

// Guards commands that are enabled and do nothing: each state of the window
// and what acts in it.
TEST_F(SessionTest, ACommandIsEnabledOnlyWhenItActs) {
    const Enabled none{};
    const Enabled keyOnly{true, false, false, false};
    const Enabled keyEdited{true, true, true, true};
    struct Case {
        const char* state;
        bool open;
        std::function<void()> make;
        std::pair<const char*, const char*> selected;  // {"", ""}: no key selected
        Enabled expected;
    };
    const auto select = [](const char* section, const char* key) {
        return std::pair<const char*, const char*>{section, key};
    };
    const Case cases[] = {
        {"no file", false, {}, select("", ""), none},
        {"no section, no key", true, {}, select("", ""), none},
        {"key unchanged", true, {}, select("Driver", "Driver Name"), keyOnly},
        {"typed", true, [this] { Type("Driver", "Driver Name", "Bea"); },
         select("Driver", "Driver Name"), keyEdited},
        {"typed back to the file's value", true,
         [this] { Type("Driver", "Driver Name", "Ann Driver"); }, select("Driver", "Driver Name"),
         keyOnly},
        {"staged", true, [this] { Stage("Driver", "Driver Name", "Bea"); },
         select("Driver", "Driver Name"), keyEdited},
        {"staged, typed back to the file's value", true,
         [this] {
             Stage("Driver", "Driver Name", "Bea");
             Type("Driver", "Driver Name", "Ann Driver");
         },
         select("Driver", "Driver Name"), keyEdited},
        {"another key staged", true, [this] { Stage("TRACK", "Track Description", "R"); },
         select("Driver", "Driver Name"), Enabled{true, false, false, true}},
        {"another key staged, none selected", true,
         [this] { Stage("TRACK", "Track Description", "R"); }, select("", ""),
         Enabled{false, false, false, true}},
        {"saved", true,
         [this] {
             Stage("Driver", "Driver Name", "Bea");
             session->SaveAll();
         },
         select("Driver", "Driver Name"), keyOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        testsupport::WriteBytes(plr, original);
        host = FakeHost();
        if (c.open)
            StartWithFile();
        else
            Start();
        if (c.make)
            c.make();
        std::optional<velkin::KeyRef> at;
        if (*c.selected.first) {
            const auto [section, key] = Address(c.selected.first, c.selected.second);
            at = velkin::KeyRef{section, key};
        }
        const Enabled got = session->EnabledCommands(at);
        EXPECT_EQ(got.newValue, c.expected.newValue);
        EXPECT_EQ(got.saveKey, c.expected.saveKey);
        EXPECT_EQ(got.revert, c.expected.revert);
        EXPECT_EQ(got.saveAll, c.expected.saveAll);
    }
}
