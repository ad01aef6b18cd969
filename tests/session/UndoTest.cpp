// Undo and Redo through the session: every kind of staging step puts back
// exactly the staged state before it and forward again, named for the
// menu; after a save, undoing re-stages the value saved over; another
// program's change, a restore and another file take the steps of the keys
// whose file values changed. The quick edits' steps and toggles stage as
// typing does.
#include <functional>

#include "SessionTestSupport.h"

using Answer = velkin::SessionHost::Answer;

namespace {

// A preset against the test profile: two catalogue values differ, and it
// holds a key the catalogue does not know.
std::string PresetText(std::string text) {
    text.replace(text.find("\"Oval Speedway\""), 15, "\"Road Course\"");
    text.replace(text.find("Data Acquisition Rate=\"10\""), 26, "Data Acquisition Rate=\"25\"");
    return text + "\r\n[League]\r\nServer Tag=\"TAG\"\r\n";
}

}  // namespace

class UndoTest : public SessionTest {
protected:
    std::string preset = Path("preset.plr");

    void SetUp() override { testsupport::WriteBytes(preset, PresetText(original)); }

    // The staged state as the window shows it: every unsaved change, and the
    // status line (which counts them), read past any words on work just done.
    std::string Staged() {
        ticks += velkin::EditorSession::kWordLasts;
        std::string text;
        for (const velkin::UnsavedChange& change : session->UnsavedChanges()) {
            text += "[" + change.sectionName + "] " + change.keyName + ": " + change.fileValue +
                    " -> " + change.newValue + "\n";
        }
        return text + session->StatusLine();
    }

    std::string Import() {
        std::vector<velkin::ComparisonRow> rows;
        std::string reason;
        EXPECT_TRUE(session->ImportRows(preset, rows, &reason)) << reason;
        EXPECT_EQ(rows.size(), 3u);
        return session->StageImport(rows);
    }

    std::optional<std::string> Step(const std::string& key, const std::string& text, int delta) {
        const auto [s, k] = Address("Driving Aids", key);
        return session->StepValue({s, k}, text, delta);
    }

    bool Toggle(const std::string& section, const std::string& key) {
        const auto [s, k] = Address(section, key);
        return session->ToggleValue({s, k});
    }
};

// Guards every kind of staging step: undone, the staged values, marks and
// count are exactly those before it; redone, those after it; the menu names
// the step.
TEST_F(UndoTest, EachKindOfStepUndoesAndRedoesExactlyAndIsNamed) {
    struct Case {
        const char* name;
        std::function<void()> before;  // what is staged already
        std::function<void()> step;
        std::string what;
    };
    const Case cases[] = {
        {"typed", {}, [this] { Stage("Driver", "Driver Name", "Bea"); }, "Change of Driver Name"},
        {"typed over a staged value", [this] { Stage("Driver", "Driver Name", "Bea"); },
         [this] { Stage("Driver", "Driver Name", "Cy"); }, "Change of Driver Name"},
        {"stepped",
         {},
         [this] { EXPECT_EQ(Step("Data Acquisition Rate", "10", 1), "11"); },
         "Change of Data Acquisition Rate"},
        {"toggled",
         {},
         [this] { EXPECT_TRUE(Toggle("Driving Aids", "Throttle Control")); },
         "Toggle of Throttle Control"},
        {"reverted", [this] { Stage("Driver", "Driver Name", "Bea"); },
         [this] {
             const auto [s, k] = Address("Driver", "Driver Name");
             EXPECT_TRUE(session->Revert({s, k}));
         },
         "Revert of Driver Name"},
        {"one reverted in the review", [this] { Stage("Driver", "Driver Name", "Bea"); },
         [this] { session->Unstage(session->UnsavedChanges()); }, "Revert of Driver Name"},
        {"several reverted in the review, one outside the catalogue",
         [this] { EXPECT_EQ(Import(), ""); },
         [this] { session->Unstage(session->UnsavedChanges()); }, "Revert of 3 values"},
        {"imported, one outside the catalogue",
         {},
         [this] { EXPECT_EQ(Import(), ""); },
         "Import of 3 values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithFile();
        if (c.before)
            c.before();
        const std::string before = Staged();
        c.step();
        const std::string after = Staged();
        ASSERT_NE(after, before) << "the step staged nothing";
        EXPECT_EQ(session->UndoText(), "Undo " + c.what);
        EXPECT_EQ(session->RedoText(), "Redo");

        EXPECT_TRUE(session->Undo());
        EXPECT_EQ(Staged(), before);
        EXPECT_EQ(session->RedoText(), "Redo " + c.what);
        EXPECT_TRUE(session->Redo());
        EXPECT_EQ(Staged(), after);
        EXPECT_EQ(session->UndoText(), "Undo " + c.what);
        EXPECT_FALSE(session->CanRedo());
        EXPECT_EQ(testsupport::ReadBytes(plr), original) << "staging writes nothing";
    }
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(UndoTest, TextTypedAndNotStagedIsTheStepUndone) {
    StartWithFile();
    Stage("Driver", "Driver Name", "Bea");
    Type("Driver", "Nationality", "NZL");
    EXPECT_TRUE(session->CanUndo());
    EXPECT_EQ(session->UndoText(), "Undo Change of Nationality");
    EXPECT_TRUE(session->Undo());
    host.typed.reset();  // the window shows the key again
    EXPECT_EQ(session->UnsavedCount(), 1u);
    EXPECT_EQ(session->UndoText(), "Undo Change of Driver Name");
    EXPECT_EQ(session->RedoText(), "Redo Change of Nationality");
    EXPECT_TRUE(session->Redo());
    EXPECT_EQ(session->UnsavedCount(), 2u);
}

// Guards typed text against a Redo that shows its key again: the window
// would put the key's held value over the text, which no step holds.
TEST_F(UndoTest, TextTypedAndNotStagedIsTheNewestEditNothingIsRedonePastIt) {
    StartWithFile();
    Stage("Driver", "Driver Name", "Bea");
    EXPECT_TRUE(session->Undo());
    Type("Driver", "Driver Name", "Cy");
    EXPECT_FALSE(session->CanRedo());
    EXPECT_EQ(session->RedoText(), "Redo");
    const std::string before = Staged();
    EXPECT_FALSE(session->Redo());
    EXPECT_EQ(Staged(), before) << "Bea is not staged over the typed text";
    EXPECT_EQ(session->UnsavedCount(), 1u) << "the typed text still counts";

    // Left, the text is staged as a step of its own, which ends the redo.
    const auto [s, k] = Address("Driver", "Driver Name");
    host.typed.reset();
    session->Stage({s, k}, "Cy");
    EXPECT_FALSE(session->CanRedo());
    EXPECT_EQ(session->UndoText(), "Undo Change of Driver Name");
}

// Guards a save against being undone by writing the file: undoing a saved
// step stages the value saved over, as an unsaved edit; a second save writes
// it, and Redo stages the value after the step again.
TEST_F(UndoTest, AfterASaveUndoStagesTheValueSavedOverAndASecondSaveWritesIt) {
    StartWithFile();
    const auto [s, k] = Address("Driving Aids", "Data Acquisition Rate");
    session->SaveKey({s, k}, "55");
    ASSERT_EQ(FileValue("Data Acquisition Rate"), "55");
    EXPECT_EQ(session->UnsavedCount(), 0u);
    EXPECT_EQ(session->UndoText(), "Undo Change of Data Acquisition Rate");

    EXPECT_TRUE(session->Undo());
    EXPECT_EQ(FileValue("Data Acquisition Rate"), "55") << "undo writes nothing";
    EXPECT_EQ(session->UnsavedCount(), 1u);
    const std::vector<velkin::UnsavedChange> staged = session->UnsavedChanges();
    ASSERT_EQ(staged.size(), 1u);
    EXPECT_EQ(staged[0].fileValue, "55");
    EXPECT_EQ(staged[0].newValue, "10");
    session->SaveAll();
    EXPECT_EQ(FileValue("Data Acquisition Rate"), "10");

    EXPECT_TRUE(session->Redo());
    EXPECT_EQ(session->UnsavedCount(), 1u);
    session->SaveAll();
    EXPECT_EQ(FileValue("Data Acquisition Rate"), "55");

    // An import saved, then undone: each value comes back as an unsaved edit;
    // the key the file lacked before is staged empty (a save never takes a
    // line out).
    EXPECT_EQ(Import(), "");
    session->SaveAll();
    ASSERT_EQ(FileValue("Track Description"), "Road Course");
    EXPECT_EQ(session->UndoText(), "Undo Import of 3 values");
    EXPECT_TRUE(session->Undo());
    EXPECT_EQ(session->UnsavedCount(), 3u);
    session->SaveAll();
    EXPECT_EQ(FileValue("Track Description"), "Oval Speedway");
    EXPECT_EQ(FileValue("Data Acquisition Rate"), "55");
    EXPECT_EQ(FileValue("Server Tag"), "");
    EXPECT_EQ(session->UnsavedCount(), 0u);
    EXPECT_TRUE(host.shown.empty());
}

// Guards Redo across a save that left the file as it was (the value saved
// was the file's already): the step's staged mark is stale, and redone it
// left an unsaved change of the file's own value behind.
TEST_F(UndoTest, ASaveThatLeftTheFileAsItWasIsNotUndoneByRedo) {
    struct Case {
        const char* name;
        std::function<void()> steps;  // the last one staged the file's own value, saved
        std::string undone;           // the unsaved change after Undo
    };
    const Case cases[] = {
        {"Save Current Key of the file's value",
         [this] {
             Stage("Driving Aids", "Data Acquisition Rate", "12");
             const auto [s, k] = Address("Driving Aids", "Data Acquisition Rate");
             session->SaveKey({s, k}, "10");
         },
         "[Driving Aids] Data Acquisition Rate: 10 -> 12\n"},
        {"typed back to the file's value, Save All",
         [this] {
             Stage("Driver", "Driver Name", "Bob");
             Stage("Driver", "Driver Name", "Ann Driver");
             session->SaveAll();
         },
         "[Driver] Driver Name: Ann Driver -> Bob\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithFile();
        c.steps();
        ASSERT_EQ(testsupport::ReadBytes(plr), original);
        const std::string saved = Staged();
        ASSERT_EQ(session->UnsavedCount(), 0u);

        EXPECT_TRUE(session->Undo());
        EXPECT_EQ(Staged(), c.undone + session->StatusLine());
        EXPECT_TRUE(session->Redo());
        EXPECT_EQ(Staged(), saved) << "back to the state saved, nothing unsaved";
        EXPECT_TRUE(session->Undo());
        EXPECT_EQ(Staged(), c.undone + session->StatusLine());
    }
    EXPECT_TRUE(host.shown.empty());
}

// Guards undo beside a game that rewrites its profile: the steps of a key
// another program changed go, the others stay.
TEST_F(UndoTest, AnotherProgramsChangeTakesTheStepsOfTheKeysItChanged) {
    StartWithFile();
    Stage("Driver", "Driver Name", "Mine");
    Stage("TRACK", "Track Description", "Road");
    std::string text = original;
    text.replace(text.find("\"Oval Speedway\""), 15, "\"Oval Raceway, rebuilt\"");
    testsupport::WriteBytes(plr, text);
    ASSERT_EQ(session->CheckFile(), velkin::EditorSession::FileNews::Reread);
    EXPECT_EQ(session->UndoText(), "Undo Change of Driver Name");
    EXPECT_TRUE(session->Undo());
    EXPECT_EQ(session->UnsavedCount(), 1u) << "the track's staged value stays, with no step";
    EXPECT_FALSE(session->CanUndo());
}

TEST_F(UndoTest, ARestoreTakesTheStepsOfTheKeysItChangedAnotherFileTakesThemAll) {
    StartWithFile();
    const auto [s, k] = Address("Driver", "Driver Name");
    session->SaveKey({s, k}, "Changed");
    const std::filesystem::path backup = session->Backups().at(0).path;
    Stage("TRACK", "Track Description", "Pending");
    host.threeWay = {Answer::No};
    now.second = 8;
    ASSERT_EQ(session->RestoreBackup(backup), velkin::EditorSession::Restore::Restored);
    EXPECT_EQ(session->UndoText(), "Undo Change of Track Description");
    EXPECT_TRUE(session->Undo());
    EXPECT_FALSE(session->CanUndo()) << "the name's step went with the restore";
    EXPECT_TRUE(session->Redo());
    EXPECT_EQ(session->UnsavedCount(), 1u);

    const std::string other = CopyProfile("other.plr");
    session->SaveAll();
    ASSERT_TRUE(session->Open(other).opened);
    EXPECT_FALSE(session->CanUndo());
    EXPECT_FALSE(session->CanRedo());
    EXPECT_EQ(session->UndoText(), "Undo");
}

// Steps go by one (ten for a page) and stop at the ends of the key's range,
// staged as typing stages; at an end nothing more is staged, so no step is
// added. Keys that are no whole numbers do not step.
TEST_F(UndoTest, StepsStayWithinTheKeysRangeAndStageAsTyping) {
    StartWithFile();
    struct Case {
        const char* key;
        const char* text;
        int delta;
        std::optional<std::string> shown;
        std::size_t steps;  // undo steps after it
    };
    const Case cases[] = {
        {"Steering Help Functionality", "3", 1, "4", 1},
        {"Steering Help Functionality", "4", 1, "5", 2},
        {"Steering Help Functionality", "5", 1, "5", 2},  // at the end: nothing new
        {"Data Acquisition Rate", "10", 10, "20", 3},
        {"MoTeC Minimum Time", "25", -10, "20", 4},  // stops at 20, the start of its range
        {"MoTeC Minimum Time", "20", -1, "20", 4},
        {"Manual Shift Override Time", "0.5", 1, std::nullopt, 4},  // a decimal number
        {"Throttle Control", "0", 1, std::nullopt, 4},              // a Boolean
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text + " by " + std::to_string(c.delta));
        EXPECT_EQ(Step(c.key, c.text, c.delta), c.shown);
        if (c.shown) {
            CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
            const auto [s, k] = Address("Driving Aids", c.key);
            ASSERT_TRUE(session->File().GetEntryCopy(s, k, entry));
            EXPECT_TRUE(session->File().IsStaged(s, k));
            EXPECT_EQ(entry.m_value, *c.shown);
        }
        std::size_t steps = 0;
        while (session->Undo())
            ++steps;
        EXPECT_EQ(steps, c.steps);
        while (session->Redo()) {
        }
    }
}

TEST_F(UndoTest, AToggleFlipsKeysFrom0To1AndNoOthers) {
    StartWithFile();
    struct Case {
        const char* section;
        const char* key;
        bool toggles;
        const char* staged;
    };
    const Case cases[] = {
        {"Driving Aids", "Throttle Control", true, "1"},  // Boolean, "0" in the file
        {"Driving Aids", "Steering Help", true, "0"},     // "1"
        {"Driving Aids", "Brake Help", true, "1"},        // "true" reads as no number
        {"Options", "Key Repeat Rate", true, "0"},  // a whole number from 0 to 1, "5" in the file
        {"Driving Aids", "Steering Help Functionality", false, ""},  // 0 to 5
        {"Driver", "Driver Name", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto [s, k] = Address(c.section, c.key);
        EXPECT_EQ(session->Toggles({s, k}), c.toggles);
        EXPECT_EQ(Toggle(c.section, c.key), c.toggles);
        CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
        ASSERT_TRUE(session->File().GetEntryCopy(s, k, entry));
        EXPECT_EQ(session->File().IsStaged(s, k), c.toggles);
        if (c.toggles) {
            EXPECT_EQ(entry.m_value, c.staged);
            EXPECT_EQ(session->UndoText(), std::string("Undo Toggle of ") + c.key);
        }
    }
    // A second toggle puts the first value back, as a step of its own.
    EXPECT_TRUE(Toggle("Driving Aids", "Throttle Control"));
    const std::vector<velkin::UnsavedChange> staged = session->UnsavedChanges();
    const auto throttle = std::find_if(
        staged.begin(), staged.end(),
        [](const velkin::UnsavedChange& c) { return c.keyName == "Throttle Control"; });
    ASSERT_NE(throttle, staged.end());
    EXPECT_EQ(throttle->newValue, "0");
}

// A whole number whose range the catalogue does not declare steps beyond
// the defaults 0 to 1, both ways; a declared range still stops the step.
TEST_F(UndoTest, AStepIsBoundOnlyByADeclaredRange) {
    StartWithFile();
    const auto [s, k] = Address("Options", "Key Repeat Rate");  // holds 5, no range declared
    EXPECT_EQ(session->StepValue({s, k}, "5", 10), "15");
    EXPECT_EQ(session->StepValue({s, k}, "0", -1), "-1");
    EXPECT_EQ(session->StepValue({s, k}, "none", 1), "0");  // from the -1 staged
    EXPECT_EQ(session->StepValue({s, k}, "2147483647", 1), "2147483647");
    EXPECT_EQ(Step("Steering Help Functionality", "5", 1), "5");  // declared 0 to 5
}

// Guards the history's name of a key outside the catalogue: a key added as
// "[League] Server Tag" and imported as another file spells it ("[LEAGUE]
// SERVER TAG") is one key to the history, as it is to the file. Were they
// two, the save of the import would look to the first like another
// program's change and take the addition's step away.
TEST_F(UndoTest, AKeyOutsideTheCatalogueIsOneKeyHoweverAFileSpellsIt) {
    StartWithFile();
    ASSERT_EQ(session->AddKey("League", "Server Tag", "MINE").outcome,
              velkin::EditorSession::AddedKey::Outcome::Added);
    testsupport::WriteBytes(preset, original + "\r\n[LEAGUE]\r\nSERVER TAG=\"TAG\"\r\n");
    std::vector<velkin::ComparisonRow> rows;
    std::string reason;
    ASSERT_TRUE(session->ImportRows(preset, rows, &reason)) << reason;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].key, velkin::KeyRef::Named("League", "Server Tag"));
    EXPECT_EQ(rows[0].valueA, "MINE");
    EXPECT_EQ(session->StageImport(rows), "");
    session->SaveAll();
    ASSERT_EQ(FileValue("Server Tag"), "TAG");

    EXPECT_EQ(session->UndoText(), "Undo Import of 1 value");
    ASSERT_TRUE(session->Undo());
    EXPECT_EQ(Staged(), "[League] Server Tag: TAG -> MINE\n" + session->StatusLine());
    EXPECT_EQ(session->UndoText(), "Undo Addition of Server Tag")
        << "the save of the import is no other program's change";
    // Found again by the import after the undo: the file's value against
    // the one staged again.
    ASSERT_TRUE(session->ImportRows(preset, rows, &reason)) << reason;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].valueA, "MINE");
    EXPECT_EQ(rows[0].valueB, "TAG");
    EXPECT_TRUE(host.shown.empty());
}
