// Key entries and sections of one file, on small files written by each test:
// reading, staging, reverting, and saving in two steps (the plan's
// questions, then one replacement of the file).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ModelTestSupport.h"
#include "model/InvalidArgument.h"
#include "model/KeyEntry.h"
#include "model/Section.h"
#include "model/StagedFile.h"
#include "profile/ProfileAccess.h"

namespace {

using KeyList = std::vector<std::pair<std::string, KeyType>>;
using velkin::catalogue::KeyInfo;
using velkin::catalogue::Range;
using Outcome = velkin::WriteResult::Outcome;

// The key as callers see it (its copy, marked when staged); none outside.
std::optional<CZr_KeyEntry> EntryAt(const CZr_Section& section, std::int32_t index) {
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    if (!section.CopyEntry(index, entry))
        return std::nullopt;
    entry.m_modified = section.IsStaged(index);
    return entry;
}

// A file of one section with the keys the test gives, read as the player
// file reads its twelve.
class TestFile {
public:
    TestFile(const std::string& path, const char* name, const KeyList& keys,
             const std::vector<Range>& ranges = {})
        : file(path) {
        for (const auto& key : keys)
            m_names.push_back(key.first);
        for (std::size_t i = 0; i < keys.size(); ++i)
            m_keys.push_back({0, static_cast<std::int32_t>(i), name, m_names[i], keys[i].second,
                              i < ranges.size() ? ranges[i] : Range{},
                              velkin::KeyOrigin::Catalogue, {}});
        std::vector<std::unique_ptr<CZr_Section>> sections;
        sections.push_back(std::make_unique<CZr_Section>(name, m_keys));
        file.AddSections(std::move(sections));
    }

    CZr_Section& section() { return file.Section(0); }
    std::optional<CZr_KeyEntry> EntryAt(std::int32_t index) { return ::EntryAt(section(), index); }
    // The save of one key, asking through the answers given.
    velkin::SaveReport WriteKey(std::int32_t index, const char* value, ScriptedAnswers& answers) {
        velkin::SavePlan plan = file.PlanWriteKey(section(), index, value);
        return file.Save(answers.Answer(plan));
    }
    velkin::SaveReport SaveModified(ScriptedAnswers& answers) {
        velkin::SavePlan plan = file.PlanSave();
        return file.Save(answers.Answer(plan));
    }
    // Whether the file holds the key: a revert reads it again and says so.
    bool Found(std::int32_t index) { return file.RevertKey(section(), index); }

    velkin::StagedFile file;

private:
    std::deque<std::string> m_names;  // the keys' names live here
    std::vector<KeyInfo> m_keys;
};

KeyList TextKeys(std::initializer_list<const char*> names) {
    KeyList keys;
    for (const char* name : names)
        keys.emplace_back(name, KeyType::TextString);
    return keys;
}

std::string ReadKey(const std::string& path, const char* section, const char* key) {
    char text[velkin::kProfileBufferSize] = {};
    velkin::ProfileReadString(section, key, "***", text, sizeof text, path.c_str());
    return text;
}

const char* const kSuffix = ". \n\rClick OK to write value to file.  Cancel aborts";

}  // namespace

TEST(KeyEntry, NewEntryHoldsTheDefaults) {
    const CZr_KeyEntry entry("Driver", nullptr, KeyType::TextString);
    EXPECT_EQ(entry.m_section, "Driver");
    EXPECT_EQ(entry.m_name, "");
    EXPECT_EQ(entry.m_value, "");
    EXPECT_EQ(entry.m_comment, "");
    EXPECT_EQ(entry.m_range.intMin, 0);
    EXPECT_EQ(entry.m_range.intMax, 1);
    EXPECT_EQ(entry.m_range.dblMin, 0.0);
    EXPECT_EQ(entry.m_range.dblMax, 1.0);
    EXPECT_EQ(entry.m_range.decimals, 5);
    EXPECT_EQ(entry.m_type, KeyType::TextString);
    EXPECT_FALSE(entry.m_modified);

    const CZr_KeyEntry scratch(nullptr, nullptr, KeyType::TextString);
    EXPECT_EQ(scratch.m_section, "");
}

TEST(KeyEntry, TypeNamesByCode) {
    const char* const expected[] = {"Boolean",       "Whole Number",   "Text String",
                                    "File Path",     "Decimal Number", "Fixed Value Integer",
                                    "Directory Path"};
    for (std::int32_t code = 0; code < kKeyTypeCount; ++code)
        EXPECT_STREQ(KeyTypeName(static_cast<KeyType>(code)), expected[code]) << code;
    EXPECT_EQ(KeyTypeName(static_cast<KeyType>(-1)), nullptr);
    EXPECT_EQ(KeyTypeName(static_cast<KeyType>(7)), nullptr);
}

// A copy carries every field of the key, the staged value as the value, and
// leaves the target's own modified mark alone.
TEST(KeyEntry, CopyTakesEveryFieldButTheModifiedMark) {
    const ScratchFile plr("[Game Options]\r\nFuel=\"0.25\" // litres\r\n");
    TestFile file(plr.Path(), "Game Options", {{"Fuel", KeyType::DecimalNumber}},
                  {Range{-3, 99, -1.5, 250.25, 2}});
    file.section().StageValue(0, "0.5");

    CZr_KeyEntry scratch(nullptr, nullptr, KeyType::TextString);
    ASSERT_TRUE(file.section().CopyEntry(0, scratch));
    EXPECT_FALSE(scratch.m_modified);
    EXPECT_EQ(scratch.m_name, "Fuel");
    EXPECT_EQ(scratch.m_section, "Game Options");
    EXPECT_EQ(scratch.m_value, "0.5");
    EXPECT_EQ(scratch.m_fileValue, "0.25");
    EXPECT_EQ(scratch.m_comment, " litres");
    EXPECT_EQ(scratch.m_range.intMin, -3);
    EXPECT_EQ(scratch.m_range.intMax, 99);
    EXPECT_EQ(scratch.m_range.dblMin, -1.5);
    EXPECT_EQ(scratch.m_range.dblMax, 250.25);
    EXPECT_EQ(scratch.m_range.decimals, 2);
    EXPECT_EQ(scratch.m_type, KeyType::DecimalNumber);

    // A target that is marked keeps its mark.
    CZr_KeyEntry marked(nullptr, nullptr, KeyType::TextString);
    marked.m_modified = true;
    file.section().Unstage(0);
    ASSERT_TRUE(file.section().CopyEntry(0, marked));
    EXPECT_TRUE(marked.m_modified);
    EXPECT_EQ(marked.m_value, "0.25");
}

// How a key's line becomes value and comment: the first "//" splits, quotes
// leave the value only, blanks before the pair stay.
TEST(Section, ReadingSplitsTheLineAtTheFirstDoubleSlash) {
    struct Row {
        const char* line;  // text after "Key="; nullptr: no such line in the file
        bool found;
        const char* value;
        const char* comment;
    };
    const Row rows[] = {
        {"\"1\" // note", true, "1", " note"},
        {"1//note", true, "1", "note"},
        {"\"1\"", true, "1", ""},
        {"a/b", true, "a/b", ""},
        {"x//y//z", true, "x", "y//z"},
        {"say \"hi\"", true, "say hi", ""},
        {"1 // \"a\"", true, "1", " \"a\""},
        {"\"http://x.org\" // home", true, "http:", "x.org\" // home"},
        // A comment ending in a quote keeps it, though the text starts with one.
        {"\"12\" // say \"hi\"", true, "12", " say \"hi\""},
        {"'12'", true, "12", ""},
        {"\"***\"", false, "", ""},
        {"//only a note", true, "", "only a note"},
        {"a/ /b", true, "a/ /b", ""},
        {"", true, "", ""},
        {"***", false, "", ""},
        {nullptr, false, "", ""},
    };
    std::string text = "[S]\r\n";
    KeyList keys;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const std::string name = "Key" + std::to_string(i);
        keys.emplace_back(name, KeyType::TextString);
        if (rows[i].line)
            text += name + "=" + rows[i].line + "\r\n";
    }
    const ScratchFile plr(text);
    TestFile file(plr.Path(), "S", keys);

    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(testing::Message()
                     << "row " << i << ": " << (rows[i].line ? rows[i].line : "(absent)"));
        const std::optional<CZr_KeyEntry> entry = file.EntryAt(static_cast<std::int32_t>(i));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->m_value, rows[i].value);
        EXPECT_EQ(entry->m_comment, rows[i].comment);
        // Found or not, the entry carries its catalogue identity.
        EXPECT_EQ(entry->m_name, keys[i].first);
        EXPECT_EQ(entry->m_section, "S");
        EXPECT_EQ(file.Found(static_cast<std::int32_t>(i)), rows[i].found);
    }
}

TEST(Section, CopyOutsideTheKeysChangesNothing) {
    const ScratchFile plr("[S]\r\nA=1\r\n");
    TestFile file(plr.Path(), "S", TextKeys({"A", "B"}));
    CZr_KeyEntry target(nullptr, "keep", KeyType::Boolean);
    for (const std::int32_t bad : {-1, 2}) {
        EXPECT_FALSE(file.section().CopyEntry(bad, target)) << bad;
        EXPECT_FALSE(file.EntryAt(bad)) << bad;
    }
    EXPECT_EQ(target.m_name, "keep");
    EXPECT_EQ(target.m_type, KeyType::Boolean);
    EXPECT_EQ(file.EntryAt(1)->m_name, "B");
    EXPECT_EQ(file.EntryAt(0)->m_type, KeyType::TextString);
}

TEST(Section, NewSectionHoldingItsKeysIsEmpty) {
    CZr_Section section("League");
    EXPECT_STREQ(section.SectionName(), "League");
    EXPECT_EQ(section.HighestKeyIndex(), -1);
    EXPECT_FALSE(EntryAt(section, 0));
    EXPECT_FALSE(section.ConfirmEachWrite());
    // A name longer than any the editor holds is cut.
    EXPECT_EQ(CZr_Section(std::string(200, 'n')).Name(), std::string(127, 'n'));
}

// Only the value on the line changes: its quotes and comment stay.
TEST(Section, WriteKeyReplacesTheLineAndRevertKeyReadsItBack) {
    const ScratchFile plr("[S]\r\nKey=\"1\" // note\r\nOther=\"x\" // keep\r\n");
    TestFile file(plr.Path(), "S", TextKeys({"Key", "Other"}));
    ScriptedAnswers answers;

    const velkin::SaveReport report = file.WriteKey(0, "2", answers);
    EXPECT_EQ(Outcomes(report), std::vector<Outcome>{Outcome::Written});
    EXPECT_EQ(report.path, plr.Path());
    EXPECT_EQ(plr.Bytes(), "[S]\r\nKey=\"2\" // note\r\nOther=\"x\" // keep\r\n");
    EXPECT_FALSE(file.section().IsStaged(0));

    EXPECT_TRUE(file.file.RevertKey(file.section(), 0));
    EXPECT_EQ(file.EntryAt(0)->m_value, "2");
    EXPECT_EQ(file.EntryAt(0)->m_comment, " note");
    EXPECT_TRUE(answers.asked.empty());
    EXPECT_TRUE(report.Failures().empty());
}

// Quotes are part of the value written; the range is not checked. Written,
// the key shows what a read of the line shows.
TEST(Section, WriteKeyStoresTheValueAsGiven) {
    const ScratchFile plr("[S]\r\nKey=1\r\n");
    TestFile file(plr.Path(), "S", {{"Key", KeyType::WholeNumber}});
    ScriptedAnswers answers;
    EXPECT_TRUE(AllWritten(file.WriteKey(0, "\"7\" x", answers)));
    EXPECT_EQ(ReadKey(plr.Path(), "S", "Key"), "\"7\" x");
    EXPECT_EQ(file.EntryAt(0)->m_value, "7 x");
    EXPECT_TRUE(AllWritten(file.WriteKey(0, "12345", answers)));
    EXPECT_EQ(ReadKey(plr.Path(), "S", "Key"), "12345");
    // A "//" would start a comment: refused, with the reason the editor shows.
    const velkin::SaveReport refused = file.WriteKey(0, "7 // x", answers);
    EXPECT_EQ(Outcomes(refused), std::vector<Outcome>{Outcome::Refused});
    ASSERT_EQ(refused.Failures().size(), 1u);
    EXPECT_EQ(refused.Failures()[0]->reason, velkin::WhyValueCannotBeStored("7 // x"));
    EXPECT_EQ(plr.Bytes(), "[S]\r\nKey=12345\r\n");
}

TEST(Section, WriteKeyAddsAnAbsentKey) {
    const ScratchFile plr("[S]\r\nA=1\r\n");
    TestFile file(plr.Path(), "S", TextKeys({"A", "B"}));
    EXPECT_FALSE(file.Found(1));
    ScriptedAnswers answers;
    EXPECT_TRUE(AllWritten(file.WriteKey(1, "new", answers)));
    EXPECT_EQ(ReadKey(plr.Path(), "S", "B"), "new");
    EXPECT_EQ(ReadKey(plr.Path(), "S", "A"), "1");
    EXPECT_EQ(file.EntryAt(1)->m_value, "new");
}

TEST(Section, ConfirmationAsksWithTheFullTextAndCancelKeepsTheFileButNotTheOldValue) {
    const ScratchFile plr("[S]\r\nKey=\"1\" // note\r\n");
    TestFile file(plr.Path(), "S", TextKeys({"Key"}));
    file.section().SetConfirmEachWrite(true);
    ScriptedAnswers answers({false, true});

    const velkin::SaveReport refused = file.WriteKey(0, "2", answers);
    EXPECT_EQ(Outcomes(refused), std::vector<Outcome>{Outcome::Declined});
    EXPECT_EQ(file.EntryAt(0)->m_value, "2");
    EXPECT_EQ(plr.Bytes(), "[S]\r\nKey=\"1\" // note\r\n");
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_FALSE(answers.asked[0].yesNo);
    EXPECT_EQ(answers.asked[0].caption, "Qz ED Confirmation");
    EXPECT_EQ(
        answers.asked[0].text,
        "About to write value of:2 to Entry Key, under key S to file " + plr.Path() + kSuffix);

    EXPECT_TRUE(AllWritten(file.WriteKey(0, "3", answers)));
    EXPECT_EQ(plr.Bytes(), "[S]\r\nKey=\"3\" // note\r\n");
    EXPECT_EQ(answers.asked.size(), 2u);
    EXPECT_TRUE(refused.Failures().empty());  // a refusal by the user is no failure
}

// Texts far beyond any fixed buffer reach the user whole.
TEST(Section, ConfirmationHoldsLongTextsInFull) {
    const ScratchFile plr("[S]\r\n");
    const std::string name(300, 'k');
    TestFile file(plr.Path(), "S", TextKeys({name.c_str()}));
    file.section().SetConfirmEachWrite(true);
    ScriptedAnswers answers({false});
    const std::string value(5000, 'v');
    EXPECT_EQ(Outcomes(file.WriteKey(0, value.c_str(), answers)),
              std::vector<Outcome>{Outcome::Declined});
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0].text, "About to write value of:" + value + " to Entry " + name +
                                         ", under key S to file " + plr.Path() + kSuffix);
}

// A question nobody answered writes nothing it guards: the section's question
// counts as Yes (its keys still wait for their confirmation), and a key's
// confirmation as Cancel.
TEST(Section, UnansweredQuestionsWriteNothingUnconfirmed) {
    const ScratchFile plr("[S]\r\nA=1\r\nB=2\r\n");
    TestFile file(plr.Path(), "S", TextKeys({"A", "B"}));
    file.section().SetConfirmEachWrite(true);
    velkin::SavePlan one = file.file.PlanWriteKey(file.section(), 0, "x");
    EXPECT_EQ(Outcomes(file.file.Save(one)), std::vector<Outcome>{Outcome::Declined});
    file.section().StageValue(1, "y");
    velkin::SavePlan all = file.file.PlanSave();
    ASSERT_NE(all.NextQuestion(), nullptr);
    EXPECT_EQ(Outcomes(file.file.Save(all)),
              (std::vector<Outcome>{Outcome::Declined, Outcome::Declined}));
    EXPECT_TRUE(file.section().ConfirmEachWrite());
    EXPECT_EQ(plr.Bytes(), "[S]\r\nA=1\r\nB=2\r\n");
}

TEST(Section, StageValueMarksTheEntryAndLeavesTheFile) {
    const ScratchFile plr("[S]\r\nA=\"1\"\r\n");
    TestFile file(plr.Path(), "S", TextKeys({"A"}));
    file.section().SetConfirmEachWrite(true);
    file.section().StageValue(0, "9");
    EXPECT_EQ(file.EntryAt(0)->m_value, "9");
    EXPECT_EQ(file.EntryAt(0)->m_fileValue, "1");
    EXPECT_TRUE(file.EntryAt(0)->m_modified);
    EXPECT_EQ(plr.Bytes(), "[S]\r\nA=\"1\"\r\n");
}

// Revert unstages whatever the file holds for the key: an empty value or
// none at all leave nothing staged either.
TEST(Section, RevertKeyUnstagesEvenAnEmptyOrAbsentKey) {
    const ScratchFile plr("[S]\r\nEmpty=\r\nA=\"1\"// one\r\n");
    TestFile file(plr.Path(), "S", TextKeys({"Empty", "Absent", "A"}));
    for (std::int32_t i = 0; i < 3; ++i)
        file.section().StageValue(i, "5");
    EXPECT_EQ(file.section().StagedCount(), 3u);

    EXPECT_TRUE(file.file.RevertKey(file.section(), 0));
    EXPECT_FALSE(file.file.RevertKey(file.section(), 1));
    EXPECT_TRUE(file.file.RevertKey(file.section(), 2));
    const char* const expected[] = {"", "", "1"};
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(file.EntryAt(i)->m_value, expected[i]) << i;
        EXPECT_FALSE(file.section().IsStaged(i)) << i;
    }
    EXPECT_EQ(file.section().StagedCount(), 0u);
    // Nothing is left to write: the line keeps its quotes and comment.
    ScriptedAnswers answers;
    EXPECT_TRUE(file.SaveModified(answers).results.empty());
    EXPECT_EQ(plr.Bytes(), "[S]\r\nEmpty=\r\nA=\"1\"// one\r\n");
}

// A key is unsaved from its staging until a write of it succeeds: a refused
// or failed write leaves it staged, and the file's value is what was last
// read or written, never the value that did not reach the file.
TEST(Section, OnlyASuccessfulWriteSavesAKey) {
    const ScratchFile plr("[S]\r\nA=1\r\nB=2\r\n");
    TestFile file(plr.Path(), "S", TextKeys({"A", "B"}));
    file.section().SetConfirmEachWrite(true);
    ScriptedAnswers answers({false, true});

    EXPECT_EQ(Outcomes(file.WriteKey(0, "refused", answers)),
              std::vector<Outcome>{Outcome::Declined});
    EXPECT_TRUE(file.section().IsStaged(0));
    EXPECT_EQ(file.EntryAt(0)->m_fileValue, "1");

    EXPECT_TRUE(AllWritten(file.WriteKey(0, "taken", answers)));
    EXPECT_FALSE(file.section().IsStaged(0));
    EXPECT_EQ(file.EntryAt(0)->m_fileValue, "taken");

    file.section().SetConfirmEachWrite(false);
    file.section().StageValue(1, "20");
    EXPECT_TRUE(AllWritten(file.SaveModified(answers)));
    EXPECT_FALSE(file.section().IsStaged(1));
    EXPECT_EQ(file.EntryAt(1)->m_fileValue, "20");
    // Saved keys are not written again: another program's value stays.
    const std::string changed = "[S]\r\nA=taken\r\nB=other\r\n";
    testsupport::WriteBytes(plr.Path(), changed);
    EXPECT_TRUE(file.SaveModified(answers).results.empty());
    EXPECT_EQ(plr.Bytes(), changed);
}

TEST(Section, ReloadRenewsFileValuesAndCommentsAndKeepsStagedValues) {
    const ScratchFile plr("[S]\r\nA=\"1\" // one\r\nB=2\r\nC=3\r\n");
    TestFile file(plr.Path(), "S", TextKeys({"A", "B", "C"}));
    file.section().StageValue(1, "staged");
    testsupport::WriteBytes(plr.Path(), "[S]\r\nA=10 // ten\r\nB=20\r\n");

    file.file.Reload();
    EXPECT_EQ(file.EntryAt(0)->m_value, "10");
    EXPECT_EQ(file.EntryAt(0)->m_fileValue, "10");
    EXPECT_EQ(file.EntryAt(0)->m_comment, " ten");
    EXPECT_EQ(file.EntryAt(1)->m_value, "staged");
    EXPECT_EQ(file.EntryAt(1)->m_fileValue, "20");
    EXPECT_TRUE(file.section().IsStaged(1));
    EXPECT_EQ(file.EntryAt(2)->m_value, "");  // gone from the file
    EXPECT_EQ(file.section().StagedCount(), 1u);
}

TEST(Section, SaveConfirmsEachKeyAndCancelSkipsOnlyThatKey) {
    const ScratchFile plr("[S]\r\nA=1\r\nB=2\r\nC=3\r\n");
    TestFile file(plr.Path(), "S", TextKeys({"A", "B", "C"}));
    file.section().SetConfirmEachWrite(true);
    file.section().StageValue(2, "30");
    file.section().StageValue(0, "10");
    ScriptedAnswers answers({true, false, true});

    const velkin::SaveReport report = file.SaveModified(answers);
    EXPECT_EQ(Outcomes(report), (std::vector<Outcome>{Outcome::Declined, Outcome::Written}));
    ASSERT_EQ(answers.asked.size(), 3u);
    EXPECT_TRUE(answers.asked[0].yesNo);
    EXPECT_EQ(answers.asked[0].text, "Confirm Each changed item?");
    EXPECT_EQ(answers.asked[0].caption, "Qz Editor");
    EXPECT_EQ(answers.asked[1].text,
              "About to write value of:10 to Entry A, under key S to file " + plr.Path() + kSuffix);
    EXPECT_EQ(answers.asked[2].text,
              "About to write value of:30 to Entry C, under key S to file " + plr.Path() + kSuffix);
    EXPECT_EQ(ReadKey(plr.Path(), "S", "A"), "1");
    EXPECT_EQ(ReadKey(plr.Path(), "S", "B"), "2");
    EXPECT_EQ(ReadKey(plr.Path(), "S", "C"), "30");
    EXPECT_TRUE(file.section().IsStaged(0));   // refused: still staged
    EXPECT_FALSE(file.section().IsStaged(2));  // written: saved
    EXPECT_TRUE(file.section().ConfirmEachWrite());
}

TEST(Section, NoToTheQuestionWritesWithoutAskingFromThenOn) {
    const ScratchFile plr("[S]\r\nA=1\r\nB=2\r\n");
    TestFile file(plr.Path(), "S", TextKeys({"A", "B"}));
    file.section().SetConfirmEachWrite(true);
    file.section().StageValue(0, "10");
    file.section().StageValue(1, "20");
    ScriptedAnswers answers({false});

    EXPECT_TRUE(AllWritten(file.SaveModified(answers)));
    EXPECT_EQ(answers.asked.size(), 1u);
    EXPECT_FALSE(file.section().ConfirmEachWrite());
    EXPECT_EQ(ReadKey(plr.Path(), "S", "A"), "10");
    EXPECT_EQ(ReadKey(plr.Path(), "S", "B"), "20");

    EXPECT_TRUE(AllWritten(file.WriteKey(0, "11", answers)));
    EXPECT_TRUE(file.SaveModified(answers).results.empty());
    EXPECT_EQ(answers.asked.size(), 1u);

    file.section().SetConfirmEachWrite(true);
    answers.Script({false});
    EXPECT_EQ(Outcomes(file.WriteKey(0, "12", answers)), std::vector<Outcome>{Outcome::Declined});
    EXPECT_EQ(answers.asked.size(), 2u);
}

TEST(Section, SaveAsksTheQuestionEvenWithNothingStaged) {
    const ScratchFile plr("[S]\r\nA=1\r\n");
    TestFile file(plr.Path(), "S", TextKeys({"A"}));
    ScriptedAnswers answers({true});
    EXPECT_TRUE(file.SaveModified(answers).results.empty());  // confirmation off: nothing asked
    EXPECT_TRUE(answers.asked.empty());
    file.section().SetConfirmEachWrite(true);
    EXPECT_TRUE(file.SaveModified(answers).results.empty());
    EXPECT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(plr.Bytes(), "[S]\r\nA=1\r\n");
}

TEST(Section, IndexOutsideTheEntriesRaisesBeforeAnythingChanges) {
    const ScratchFile plr("[S]\r\nA=1\r\nB=2\r\n");
    TestFile file(plr.Path(), "S", TextKeys({"A", "B"}));
    file.section().SetConfirmEachWrite(true);
    for (const std::int32_t bad : {-1, 2, 1000}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(file.file.PlanWriteKey(file.section(), bad, "x"), velkin::InvalidArgument);
        EXPECT_THROW(file.section().StageValue(bad, "x"), velkin::InvalidArgument);
        EXPECT_THROW(file.file.RevertKey(file.section(), bad), velkin::InvalidArgument);
    }
    for (std::int32_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(file.section().IsStaged(i));
        EXPECT_EQ(file.EntryAt(i)->m_value, i == 0 ? "1" : "2");
    }
    EXPECT_EQ(plr.Bytes(), "[S]\r\nA=1\r\nB=2\r\n");
}

TEST(Section, KeyNameIterationListsEveryEntryThenStartsOver) {
    const ScratchFile plr("[S]\r\nB=2\r\n");
    const std::string longName(40, 'n');
    TestFile file(plr.Path(), "S", TextKeys({"A", "B", "C", longName.c_str()}));
    CZr_Section& section = file.section();
    char name[64];
    for (int round = 0; round < 2; ++round) {
        std::vector<std::string> names;
        while (section.NextKeyName(name, sizeof name))
            names.push_back(name);
        EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", longName})) << "round " << round;
    }
    ASSERT_TRUE(section.NextKeyName(name, sizeof name));
    ASSERT_TRUE(section.NextKeyName(name, sizeof name));
    EXPECT_STREQ(name, "B");
    section.ResetKeyCursor();
    ASSERT_TRUE(section.NextKeyName(name, sizeof name));
    EXPECT_STREQ(name, "A");

    // A short buffer receives what fits, terminated.
    char small[8];
    while (section.NextKeyName(small, sizeof small) && std::strcmp(small, "C") != 0) {
    }
    ASSERT_TRUE(section.NextKeyName(small, sizeof small));
    EXPECT_STREQ(small, "nnnnnnn");
}

// A section whose keys are all gone (keys outside the catalogue the file
// lacks, unstaged) is empty in every way.
TEST(Section, EmptiedSectionHasNoKeys) {
    const ScratchFile plr("[S]\r\n");
    velkin::StagedFile file(plr.Path());
    std::vector<std::unique_ptr<CZr_Section>> sections;
    sections.push_back(std::make_unique<CZr_Section>("S"));
    file.AddSections(std::move(sections));
    CZr_Section& section = file.Section(0);
    ASSERT_EQ(file.AddKey(section, "A"), 0);
    ASSERT_EQ(file.AddKey(section, "B"), 1);
    EXPECT_EQ(file.AddKey(section, " a "), 0);  // the key it holds already
    section.DropUnstaged();

    EXPECT_EQ(section.HighestKeyIndex(), -1);
    EXPECT_FALSE(EntryAt(section, 0));
    char name[16];
    EXPECT_FALSE(section.NextKeyName(name, sizeof name));
    EXPECT_THROW(file.PlanWriteKey(section, 0, "x"), velkin::InvalidArgument);
    velkin::SavePlan plan = file.PlanSave();
    EXPECT_TRUE(file.Save(plan).results.empty());
    file.DropEmptySections();
    EXPECT_EQ(file.SectionCount(), 0u);
}

// A write the user did not refuse but the file did not take comes back with
// its reason, and the key stays staged.
TEST(Section, FailedWritesAreReportedWithTheirReason) {
    const auto folder = ScratchPath(".dir");
    std::filesystem::create_directories(folder);  // a folder where the file should be
    {
        TestFile file(folder.string(), "S", TextKeys({"A", "B"}));
        ScriptedAnswers answers;
        velkin::SaveReport report = file.WriteKey(0, "1", answers);
        ASSERT_EQ(report.results.size(), 1u);
        EXPECT_EQ(report.results[0].outcome, Outcome::Failed);
        EXPECT_EQ(report.results[0].section, "S");
        EXPECT_EQ(report.results[0].key, "A");
        EXPECT_EQ(report.path, folder.string());
        EXPECT_FALSE(report.results[0].reason.empty());
        EXPECT_EQ(report.Failures().size(), 1u);
        EXPECT_TRUE(file.section().IsStaged(0));

        file.section().StageValue(1, "2");
        file.section().StageValue(0, "3");
        report = file.SaveModified(answers);
        const auto failures = report.Failures();
        ASSERT_EQ(failures.size(), 2u);
        EXPECT_EQ(failures[0]->key, "A");
        EXPECT_EQ(failures[1]->key, "B");
    }
    std::filesystem::remove_all(folder);
}

// A path is held whole: cut at 511 characters it would name another file.
// Whatever the file layer makes of it (this one has no folders to write in),
// the failure reaches the caller with the full path.
TEST(Section, LongPathIsHeldInFullAndItsFailureReported) {
    auto path = ScratchPath(".dir");
    while (path.string().size() < 600)
        path /= std::string(60, 'd');
    path /= "long.plr";
    const std::string full = path.string();
    TestFile file(full, "S", TextKeys({"A"}));
    file.section().SetConfirmEachWrite(true);
    ScriptedAnswers answers({true});
    const velkin::SaveReport report = file.WriteKey(0, "2", answers);
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0].text,
              "About to write value of:2 to Entry A, under key S to file " + full + kSuffix);
    ASSERT_EQ(report.Failures().size(), 1u);
    EXPECT_EQ(report.path, full);
    EXPECT_FALSE(report.Failures()[0]->reason.empty());
}

// The quotes of a long value go before the cut to 511 characters, as the
// platform reads it: the value shown is its first 511 characters inside them
// (it was 510: the closing quote went after the cut, the opening one with it).
TEST(Section, LongQuotedValueShowsItsFirst511Characters) {
    const std::string inside = std::string(300, 'a') + std::string(300, 'b');
    ScratchFile plr("[S]\r\nLong=\"" + inside + "\"\r\nShort=\"x\"\r\n");
    TestFile file(plr.Path(), "S", TextKeys({"Long", "Short"}));
    EXPECT_EQ(file.EntryAt(0)->m_value, inside.substr(0, 511));
    EXPECT_EQ(file.EntryAt(1)->m_value, "x");
    EXPECT_EQ(ReadKey(plr.Path(), "S", "Long"), inside.substr(0, 511));
}
