// The undo history's own rules, without a file: the state a key takes back
// (exactly, or after a save as an unsaved edit), the order of undo and redo,
// the bound on the steps kept, and the steps taken out when another program
// changes a key they touch.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "session/UndoHistory.h"

using velkin::HistoryStep;
using velkin::KeyRef;
using velkin::KeyState;
using velkin::KeyTarget;
using velkin::UndoHistory;

namespace {

const KeyRef kRate = KeyRef{9, 3};
const KeyRef kName = KeyRef{1, 1};
const KeyRef kExtra = KeyRef::Named("League", "Server Tag");

KeyState Unstaged(const std::string& file) {
    return {false, file, file};
}
KeyState Staged(const std::string& value, const std::string& file) {
    return {true, value, file};
}

HistoryStep Step(const std::string& what, const KeyRef& key, const KeyState& before,
                 const KeyState& after) {
    return {what, {{key, before, after}}};
}

// Steps "1" ... "n", each staging its number for kRate.
void RecordNumbered(UndoHistory& history, int from, int to) {
    for (int i = from; i <= to; ++i) {
        history.Record(Step(std::to_string(i), kRate, Staged(std::to_string(i - 1), "0"),
                            Staged(std::to_string(i), "0")));
    }
}

}  // namespace

TEST(UndoHistory, TheStateTakenBackIsExactUntilASaveThenTheOldValueAsAnUnsavedEdit) {
    struct Case {
        const char* name;
        KeyState wanted;
        std::string fileNow;
        KeyTarget target;
    };
    const Case cases[] = {
        {"unstaged, file as then", Unstaged("8000"), "8000", {false, "8000"}},
        {"staged, file as then", Staged("16000", "8000"), "8000", {true, "16000"}},
        {"staged the file's own value, file as then",
         Staged("8000", "8000"),
         "8000",
         {true, "8000"}},
        {"unstaged, a save wrote another value since", Unstaged("8000"), "16000", {true, "8000"}},
        {"staged, a save wrote another value since",
         Staged("12000", "8000"),
         "16000",
         {true, "12000"}},
        {"staged, a save wrote that very value",
         Staged("16000", "8000"),
         "16000",
         {false, "16000"}},
        {"absent then, written since", Unstaged(""), "TAG", {true, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(velkin::TargetFor(c.wanted, c.fileNow), c.target);
    }
}

TEST(UndoHistory, UndoAndRedoWalkTheStepsAndANewStepEndsTheRedo) {
    UndoHistory history;
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Undo(), nullptr);
    EXPECT_EQ(history.UndoWhat(), "");

    history.Record(
        Step("Change of Net Data Rate", kRate, Unstaged("8000"), Staged("16000", "8000")));
    history.Record(Step("Change of Driver Name", kName, Unstaged("Ann"), Staged("Bea", "Ann")));
    // A step that changed nothing is no step.
    history.Record(
        Step("Change of Driver Name", kName, Staged("Bea", "Ann"), Staged("Bea", "Ann")));
    EXPECT_EQ(history.UndoCount(), 2u);
    EXPECT_EQ(history.UndoWhat(), "Change of Driver Name");

    const HistoryStep* undone = history.Undo();
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(undone->what, "Change of Driver Name");
    EXPECT_EQ(undone->changes.at(0).before, Unstaged("Ann"));
    EXPECT_EQ(history.UndoWhat(), "Change of Net Data Rate");
    EXPECT_EQ(history.RedoWhat(), "Change of Driver Name");

    const HistoryStep* redone = history.Redo();
    ASSERT_NE(redone, nullptr);
    EXPECT_EQ(redone->changes.at(0).after, Staged("Bea", "Ann"));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Redo(), nullptr);

    history.Undo();
    history.Undo();
    EXPECT_EQ(history.RedoCount(), 2u);
    history.Record(Step("Toggle of Half Rate", KeyRef{2, 22}, Unstaged("0"), Staged("1", "0")));
    EXPECT_EQ(history.UndoWhat(), "Toggle of Half Rate");
    EXPECT_FALSE(history.CanRedo()) << "the undone steps cannot come back after a new one";
    EXPECT_EQ(history.UndoCount(), 1u);
}

TEST(UndoHistory, HoldsTheLast100StepsAndDropsTheOldest) {
    UndoHistory history;
    RecordNumbered(history, 1, 100);
    EXPECT_EQ(history.UndoCount(), 100u);
    RecordNumbered(history, 101, 101);
    EXPECT_EQ(history.UndoCount(), 100u);
    std::string last;
    while (const HistoryStep* step = history.Undo())
        last = step->what;
    EXPECT_EQ(last, "2") << "step 1 went when step 101 came";
    EXPECT_EQ(history.RedoCount(), 100u);
    // Undone steps count too: a new step ends them, and the bound holds.
    RecordNumbered(history, 102, 102);
    EXPECT_EQ(history.UndoCount(), 1u);
    EXPECT_EQ(history.RedoCount(), 0u);
    EXPECT_EQ(history.Keys(), std::vector<KeyRef>{kRate});
}

// Guards undo after another program rewrote the profile: a step must not put
// back a state the file no longer backs, while the steps of other keys, and
// those of keys the editor itself saved, stay.
TEST(UndoHistory, AKeyAnotherProgramChangedLosesItsStepsSavedKeysKeepTheirs) {
    UndoHistory history;
    // 1: rate staged; 2: an import of the name and a key outside the
    // catalogue; 3: the name again; 4: a toggle of another key, undone.
    const KeyRef half = KeyRef{2, 22};
    history.Record(Step("rate", kRate, Unstaged("8000"), Staged("16000", "8000")));
    history.Record({"import",
                    {{kName, Unstaged("Ann"), Staged("Bea", "Ann")},
                     {kExtra, Unstaged(""), Staged("TAG", "")}}});
    history.Record(Step("name", kName, Staged("Bea", "Ann"), Staged("Cy", "Ann")));
    history.Record(Step("half", half, Unstaged("0"), Staged("1", "0")));
    history.Undo();

    // The rate was saved (the file holds the value staged for it); the name
    // was changed by another program; the rest are as they were.
    std::map<KeyRef, KeyState> now = {
        {kRate, Unstaged("16000")},
        {kName, Staged("Cy", "Dee")},
        {kExtra, Staged("TAG", "")},
        {half, Unstaged("0")},
    };
    history.Reread([&](const KeyRef& key) { return now.at(key); });
    EXPECT_EQ(history.UndoCount(), 1u);
    EXPECT_EQ(history.UndoWhat(), "rate");
    EXPECT_EQ(history.RedoWhat(), "half");
    EXPECT_EQ(history.Keys(), (std::vector<KeyRef>{half, kRate}))
        << "the key outside the catalogue went with the import's step";

    // A second look with nothing changed takes nothing out; the saved rate
    // is now known as the file's value.
    history.Reread([&](const KeyRef& key) { return now.at(key); });
    EXPECT_EQ(history.UndoCount(), 1u);
    EXPECT_EQ(history.RedoCount(), 1u);
    now[kRate] = Unstaged("9000");
    history.Reread([&](const KeyRef& key) { return now.at(key); });
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.RedoWhat(), "half");
}
