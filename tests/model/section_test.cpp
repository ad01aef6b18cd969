// Key entries and the section base, on small files written by each test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ModelTestSupport.h"
#include "profile/InvalidArgument.h"
#include "profile/KeyEntry.h"
#include "profile/ProfileAccess.h"
#include "profile/Section.h"

namespace {

using KeyList = std::vector<std::pair<std::string, KeyType>>;

// A section built the way the catalogue builds its classes, with its keys given
// by the test.
class CTestSection : public CZr_Section {
public:
    CTestSection(const std::string& path, const char* name, const KeyList& keys)
        : CZr_Section(path.c_str()) {
        m_highestKeyIndex = static_cast<std::int32_t>(keys.size()) - 1;
        std::snprintf(m_sectionName, sizeof m_sectionName, "%s", name);
        CreateEntries();
        for (std::size_t i = 0; i < keys.size(); ++i)
            found.push_back(
                DefineKey(keys[i].first.c_str(), static_cast<std::int32_t>(i), keys[i].second));
    }

    std::vector<bool> found;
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
    EXPECT_EQ(entry.m_intMin, 0);
    EXPECT_EQ(entry.m_intMax, 1);
    EXPECT_EQ(entry.m_dblMin, 0.0);
    EXPECT_EQ(entry.m_dblMax, 1.0);
    EXPECT_EQ(entry.m_decimals, 5);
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

TEST(KeyEntry, CopyTakesEveryFieldButTheModifiedMark) {
    CZr_KeyEntry source("Game Options", "Fuel", KeyType::DecimalNumber);
    source.m_value = "0.5";
    source.m_fileValue = "0.25";
    source.m_comment = " litres";
    source.m_intMin = -3;
    source.m_intMax = 99;
    source.m_dblMin = -1.5;
    source.m_dblMax = 250.25;
    source.m_decimals = 2;
    source.m_modified = true;

    CZr_KeyEntry scratch(nullptr, nullptr, KeyType::TextString);
    source.CopyTo(scratch);
    EXPECT_FALSE(scratch.m_modified);
    EXPECT_EQ(scratch.m_name, "Fuel");
    EXPECT_EQ(scratch.m_section, "Game Options");
    EXPECT_EQ(scratch.m_value, "0.5");
    EXPECT_EQ(scratch.m_fileValue, "0.25");
    EXPECT_EQ(scratch.m_comment, " litres");
    EXPECT_EQ(scratch.m_intMin, -3);
    EXPECT_EQ(scratch.m_intMax, 99);
    EXPECT_EQ(scratch.m_dblMin, -1.5);
    EXPECT_EQ(scratch.m_dblMax, 250.25);
    EXPECT_EQ(scratch.m_decimals, 2);
    EXPECT_EQ(scratch.m_type, KeyType::DecimalNumber);

    // A target that is marked keeps its mark.
    CZr_KeyEntry marked(nullptr, nullptr, KeyType::TextString);
    marked.m_modified = true;
    CZr_KeyEntry(nullptr, "Other", KeyType::Boolean).CopyTo(marked);
    EXPECT_TRUE(marked.m_modified);
    EXPECT_EQ(marked.m_name, "Other");
}

// How a key's line becomes value and comment: the first "//" splits, quotes
// leave the value only, blanks before the pair stay.
TEST(Section, DefineKeySplitsTheLineAtTheFirstDoubleSlash) {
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
    std::string file = "[S]\r\n";
    KeyList keys;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const std::string name = "Key" + std::to_string(i);
        keys.emplace_back(name, KeyType::TextString);
        if (rows[i].line)
            file += name + "=" + rows[i].line + "\r\n";
    }
    const ScratchFile plr(file);
    CTestSection section(plr.Path(), "S", keys);

    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(testing::Message()
                     << "row " << i << ": " << (rows[i].line ? rows[i].line : "(absent)"));
        const CZr_KeyEntry* entry = section.EntryAt(static_cast<std::int32_t>(i));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(section.found[i], rows[i].found);
        EXPECT_EQ(entry->m_value, rows[i].value);
        EXPECT_EQ(entry->m_comment, rows[i].comment);
        // Found or not, the entry carries its catalogue identity.
        EXPECT_EQ(entry->m_name, keys[i].first);
        EXPECT_EQ(entry->m_section, "S");
    }
}

TEST(Section, DefineKeyOutsideTheEntriesChangesNothing) {
    const ScratchFile plr("[S]\r\nA=1\r\n");
    CTestSection section(plr.Path(), "S", TextKeys({"A", "B"}));
    EXPECT_FALSE(section.DefineKey("A", -1, KeyType::Boolean));
    EXPECT_FALSE(section.DefineKey("A", 2, KeyType::Boolean));
    EXPECT_EQ(section.EntryAt(-1), nullptr);
    EXPECT_EQ(section.EntryAt(2), nullptr);
    EXPECT_EQ(section.EntryAt(1)->m_name, "B");
    EXPECT_EQ(section.EntryAt(0)->m_type, KeyType::TextString);
}

TEST(Section, NewSectionIsUnnamedWithoutEntries) {
    CZr_Section section("any.plr");
    EXPECT_STREQ(section.SectionName(), "***");
    EXPECT_EQ(section.HighestKeyIndex(), 0);
    EXPECT_EQ(section.EntryAt(0), nullptr);
    EXPECT_FALSE(section.ConfirmEachWrite());
}

// Only the value on the line changes: its quotes and comment stay.
TEST(Section, WriteKeyReplacesTheLineAndRevertKeyReadsItBack) {
    const ScratchFile plr("[S]\r\nKey=\"1\" // note\r\nOther=\"x\" // keep\r\n");
    CTestSection section(plr.Path(), "S", TextKeys({"Key", "Other"}));
    ScriptedPrompt prompt;

    EXPECT_TRUE(section.WriteKey(0, "2"));
    EXPECT_EQ(plr.Bytes(), "[S]\r\nKey=\"2\" // note\r\nOther=\"x\" // keep\r\n");
    EXPECT_FALSE(section.EntryAt(0)->m_modified);

    EXPECT_TRUE(section.RevertKey(0));
    EXPECT_EQ(section.EntryAt(0)->m_value, "2");
    EXPECT_EQ(section.EntryAt(0)->m_comment, " note");
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_TRUE(section.TakeWriteFailures().empty());
}

TEST(Section, WriteKeyStoresTheValueAsGiven) {
    const ScratchFile plr("[S]\r\nKey=1\r\n");
    CTestSection section(plr.Path(), "S", {{"Key", KeyType::WholeNumber}});
    // Quotes are part of the value; the range is not checked.
    EXPECT_TRUE(section.WriteKey(0, "\"7\" x"));
    EXPECT_EQ(section.EntryAt(0)->m_value, "\"7\" x");
    EXPECT_TRUE(section.WriteKey(0, "12345"));
    EXPECT_EQ(ReadKey(plr.Path(), "S", "Key"), "12345");
    // A "//" would start a comment: refused, with the reason the editor shows.
    EXPECT_FALSE(section.WriteKey(0, "7 // x"));
    const std::vector<WriteFailure> failures = section.TakeWriteFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].reason, velkin::WhyValueCannotBeStored("7 // x"));
    EXPECT_EQ(plr.Bytes(), "[S]\r\nKey=12345\r\n");
}

TEST(Section, WriteKeyAddsAnAbsentKey) {
    const ScratchFile plr("[S]\r\nA=1\r\n");
    CTestSection section(plr.Path(), "S", TextKeys({"A", "B"}));
    EXPECT_FALSE(section.found[1]);
    EXPECT_TRUE(section.WriteKey(1, "new"));
    EXPECT_EQ(ReadKey(plr.Path(), "S", "B"), "new");
    EXPECT_EQ(ReadKey(plr.Path(), "S", "A"), "1");
}

TEST(Section, ConfirmationAsksWithTheFullTextAndCancelKeepsTheFileButNotTheOldValue) {
    const ScratchFile plr("[S]\r\nKey=\"1\" // note\r\n");
    CTestSection section(plr.Path(), "S", TextKeys({"Key"}));
    section.SetConfirmEachWrite(true);
    ScriptedPrompt prompt({false, true});

    EXPECT_FALSE(section.WriteKey(0, "2"));
    EXPECT_EQ(section.EntryAt(0)->m_value, "2");
    EXPECT_EQ(plr.Bytes(), "[S]\r\nKey=\"1\" // note\r\n");
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_FALSE(prompt.asked[0].yesNo);
    EXPECT_EQ(prompt.asked[0].caption, "Qz ED Confirmation");
    EXPECT_EQ(prompt.asked[0].text, "About to write value of:2 to Entry Key, under key S to file " +
                                        plr.Path() + kSuffix);

    EXPECT_TRUE(section.WriteKey(0, "3"));
    EXPECT_EQ(plr.Bytes(), "[S]\r\nKey=\"3\" // note\r\n");
    EXPECT_EQ(prompt.asked.size(), 2u);
    EXPECT_TRUE(section.TakeWriteFailures().empty());  // a refusal is no failure
}

// Texts far beyond any fixed buffer reach the user whole.
TEST(Section, ConfirmationHoldsLongTextsInFull) {
    const ScratchFile plr("[S]\r\n");
    const std::string name(300, 'k');
    CTestSection section(plr.Path(), "S", TextKeys({name.c_str()}));
    section.SetConfirmEachWrite(true);
    ScriptedPrompt prompt({false});
    const std::string value(5000, 'v');
    EXPECT_FALSE(section.WriteKey(0, value.c_str()));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, "About to write value of:" + value + " to Entry " + name +
                                        ", under key S to file " + plr.Path() + kSuffix);
}

TEST(Section, WithoutAScriptedPromptNothingIsWrittenUnconfirmed) {
    const ScratchFile plr("[S]\r\nA=1\r\nB=2\r\n");
    CTestSection section(plr.Path(), "S", TextKeys({"A", "B"}));
    section.SetConfirmEachWrite(true);
    EXPECT_FALSE(section.WriteKey(0, "x"));
    section.StageValue(1, "y");
    EXPECT_TRUE(section.SaveModified());  // the question is answered Yes ...
    EXPECT_TRUE(section.ConfirmEachWrite());
    EXPECT_EQ(plr.Bytes(), "[S]\r\nA=1\r\nB=2\r\n");  // ... and each write Cancel
}

TEST(Section, StageValueMarksTheEntryAndLeavesTheFile) {
    const ScratchFile plr("[S]\r\nA=\"1\"\r\n");
    CTestSection section(plr.Path(), "S", TextKeys({"A"}));
    section.SetConfirmEachWrite(true);
    ScriptedPrompt prompt;
    section.StageValue(0, "9");
    EXPECT_EQ(section.EntryAt(0)->m_value, "9");
    EXPECT_EQ(section.EntryAt(0)->m_fileValue, "1");
    EXPECT_TRUE(section.EntryAt(0)->m_modified);
    EXPECT_EQ(plr.Bytes(), "[S]\r\nA=\"1\"\r\n");
    EXPECT_TRUE(prompt.asked.empty());
}

// Revert unstages whatever the file holds for the key: an empty value or
// none at all leave nothing staged either.
TEST(Section, RevertKeyUnstagesEvenAnEmptyOrAbsentKey) {
    const ScratchFile plr("[S]\r\nEmpty=\r\nA=\"1\"// one\r\n");
    CTestSection section(plr.Path(), "S", TextKeys({"Empty", "Absent", "A"}));
    EXPECT_TRUE(section.found[0]);
    EXPECT_FALSE(section.found[1]);
    for (std::int32_t i = 0; i < 3; ++i)
        section.StageValue(i, "5");
    EXPECT_EQ(section.StagedCount(), 3u);

    EXPECT_TRUE(section.RevertKey(0));
    EXPECT_FALSE(section.RevertKey(1));
    EXPECT_TRUE(section.RevertKey(2));
    const char* const expected[] = {"", "", "1"};
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(section.EntryAt(i)->m_value, expected[i]) << i;
        EXPECT_FALSE(section.IsStaged(i)) << i;
    }
    EXPECT_EQ(section.StagedCount(), 0u);
    // Nothing is left to write: the line keeps its quotes and comment.
    EXPECT_TRUE(section.SaveModified());
    EXPECT_EQ(plr.Bytes(), "[S]\r\nEmpty=\r\nA=\"1\"// one\r\n");
}

// A key is unsaved from its staging until a write of it succeeds: a refused
// or failed write leaves it staged, and the file's value is what was last
// read or written, never the value that did not reach the file.
TEST(Section, OnlyASuccessfulWriteSavesAKey) {
    const ScratchFile plr("[S]\r\nA=1\r\nB=2\r\n");
    CTestSection section(plr.Path(), "S", TextKeys({"A", "B"}));
    section.SetConfirmEachWrite(true);
    ScriptedPrompt prompt({false, true});

    EXPECT_FALSE(section.WriteKey(0, "refused"));
    EXPECT_TRUE(section.IsStaged(0));
    EXPECT_EQ(section.EntryAt(0)->m_fileValue, "1");

    EXPECT_TRUE(section.WriteKey(0, "taken"));
    EXPECT_FALSE(section.IsStaged(0));
    EXPECT_EQ(section.EntryAt(0)->m_fileValue, "taken");

    section.SetConfirmEachWrite(false);
    section.StageValue(1, "20");
    EXPECT_TRUE(section.SaveModified());
    EXPECT_FALSE(section.IsStaged(1));
    EXPECT_EQ(section.EntryAt(1)->m_fileValue, "20");
    // Saved keys are not written again: another program's value stays.
    const std::string changed = "[S]\r\nA=taken\r\nB=other\r\n";
    testsupport::WriteBytes(plr.Path(), changed);
    EXPECT_TRUE(section.SaveModified());
    EXPECT_EQ(plr.Bytes(), changed);
}

TEST(Section, ReloadRenewsFileValuesAndCommentsAndKeepsStagedValues) {
    const ScratchFile plr("[S]\r\nA=\"1\" // one\r\nB=2\r\nC=3\r\n");
    CTestSection section(plr.Path(), "S", TextKeys({"A", "B", "C"}));
    section.StageValue(1, "staged");
    testsupport::WriteBytes(plr.Path(), "[S]\r\nA=10 // ten\r\nB=20\r\n");

    section.ReloadFromFile();
    EXPECT_EQ(section.EntryAt(0)->m_value, "10");
    EXPECT_EQ(section.EntryAt(0)->m_fileValue, "10");
    EXPECT_EQ(section.EntryAt(0)->m_comment, " ten");
    EXPECT_EQ(section.EntryAt(1)->m_value, "staged");
    EXPECT_EQ(section.EntryAt(1)->m_fileValue, "20");
    EXPECT_TRUE(section.IsStaged(1));
    EXPECT_EQ(section.EntryAt(2)->m_value, "");  // gone from the file
    EXPECT_EQ(section.StagedCount(), 1u);
}

TEST(Section, SaveModifiedConfirmsEachKeyAndCancelSkipsOnlyThatKey) {
    const ScratchFile plr("[S]\r\nA=1\r\nB=2\r\nC=3\r\n");
    CTestSection section(plr.Path(), "S", TextKeys({"A", "B", "C"}));
    section.SetConfirmEachWrite(true);
    section.StageValue(2, "30");
    section.StageValue(0, "10");
    ScriptedPrompt prompt({true, false, true});

    EXPECT_TRUE(section.SaveModified());
    ASSERT_EQ(prompt.asked.size(), 3u);
    EXPECT_TRUE(prompt.asked[0].yesNo);
    EXPECT_EQ(prompt.asked[0].text, "Confirm Each changed item?");
    EXPECT_EQ(prompt.asked[0].caption, "Qz Editor");
    EXPECT_EQ(prompt.asked[1].text,
              "About to write value of:10 to Entry A, under key S to file " + plr.Path() + kSuffix);
    EXPECT_EQ(prompt.asked[2].text,
              "About to write value of:30 to Entry C, under key S to file " + plr.Path() + kSuffix);
    EXPECT_EQ(ReadKey(plr.Path(), "S", "A"), "1");
    EXPECT_EQ(ReadKey(plr.Path(), "S", "B"), "2");
    EXPECT_EQ(ReadKey(plr.Path(), "S", "C"), "30");
    EXPECT_TRUE(section.EntryAt(0)->m_modified);   // refused: still staged
    EXPECT_FALSE(section.EntryAt(2)->m_modified);  // written: saved
    EXPECT_TRUE(section.ConfirmEachWrite());
}

TEST(Section, NoToTheQuestionWritesWithoutAskingFromThenOn) {
    const ScratchFile plr("[S]\r\nA=1\r\nB=2\r\n");
    CTestSection section(plr.Path(), "S", TextKeys({"A", "B"}));
    section.SetConfirmEachWrite(true);
    section.StageValue(0, "10");
    section.StageValue(1, "20");
    ScriptedPrompt prompt({false});

    EXPECT_TRUE(section.SaveModified());
    EXPECT_EQ(prompt.asked.size(), 1u);
    EXPECT_FALSE(section.ConfirmEachWrite());
    EXPECT_EQ(ReadKey(plr.Path(), "S", "A"), "10");
    EXPECT_EQ(ReadKey(plr.Path(), "S", "B"), "20");

    EXPECT_TRUE(section.WriteKey(0, "11"));
    EXPECT_TRUE(section.SaveModified());
    EXPECT_EQ(prompt.asked.size(), 1u);

    section.SetConfirmEachWrite(true);
    prompt.Script({false});
    EXPECT_FALSE(section.WriteKey(0, "12"));
    EXPECT_EQ(prompt.asked.size(), 2u);
}

TEST(Section, SaveModifiedAsksTheQuestionEvenWithNothingStaged) {
    const ScratchFile plr("[S]\r\nA=1\r\n");
    CTestSection section(plr.Path(), "S", TextKeys({"A"}));
    ScriptedPrompt prompt({true});
    EXPECT_TRUE(section.SaveModified());  // confirmation off: nothing asked
    EXPECT_TRUE(prompt.asked.empty());
    section.SetConfirmEachWrite(true);
    EXPECT_TRUE(section.SaveModified());
    EXPECT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(plr.Bytes(), "[S]\r\nA=1\r\n");
}

TEST(Section, IndexOutsideTheEntriesRaisesBeforeAnythingChanges) {
    const ScratchFile plr("[S]\r\nA=1\r\nB=2\r\n");
    CTestSection section(plr.Path(), "S", TextKeys({"A", "B"}));
    section.SetConfirmEachWrite(true);
    ScriptedPrompt prompt;
    for (const std::int32_t bad : {-1, 2, 1000}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(section.WriteKey(bad, "x"), CZr_InvalidArgument);
        EXPECT_THROW(section.StageValue(bad, "x"), CZr_InvalidArgument);
        EXPECT_THROW(section.RevertKey(bad), CZr_InvalidArgument);
    }
    EXPECT_TRUE(prompt.asked.empty());
    for (std::int32_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(section.EntryAt(i)->m_modified);
        EXPECT_EQ(section.EntryAt(i)->m_value, i == 0 ? "1" : "2");
    }
    EXPECT_EQ(plr.Bytes(), "[S]\r\nA=1\r\nB=2\r\n");
}

TEST(Section, KeyNameIterationListsEveryEntryThenStartsOver) {
    const ScratchFile plr("[S]\r\nB=2\r\n");
    CTestSection section(plr.Path(), "S", TextKeys({"A", "B", "C"}));
    char name[64];
    for (int round = 0; round < 2; ++round) {
        std::vector<std::string> names;
        while (section.NextKeyName(name, sizeof name))
            names.push_back(name);
        EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"})) << "round " << round;
    }
    ASSERT_TRUE(section.NextKeyName(name, sizeof name));
    ASSERT_TRUE(section.NextKeyName(name, sizeof name));
    EXPECT_STREQ(name, "B");
    section.ResetKeyCursor();
    ASSERT_TRUE(section.NextKeyName(name, sizeof name));
    EXPECT_STREQ(name, "A");

    // A short buffer receives what fits, terminated.
    section.ResetKeyCursor();
    const std::string longName(40, 'n');
    section.DefineKey(longName.c_str(), 0, KeyType::TextString);
    char small[8];
    ASSERT_TRUE(section.NextKeyName(small, sizeof small));
    EXPECT_STREQ(small, "nnnnnnn");
}

TEST(Section, ClearEntriesLeavesAnEmptySection) {
    const ScratchFile plr("[S]\r\nA=1\r\n");
    CTestSection section(plr.Path(), "S", TextKeys({"A", "B"}));
    EXPECT_TRUE(section.ClearEntries());
    EXPECT_EQ(section.HighestKeyIndex(), 0);
    EXPECT_EQ(section.EntryAt(0), nullptr);
    char name[16];
    EXPECT_FALSE(section.NextKeyName(name, sizeof name));
    EXPECT_THROW(section.WriteKey(0, "x"), CZr_InvalidArgument);
    EXPECT_TRUE(section.SaveModified());
}

// A write the user did not refuse but the file did not take comes back with
// its reason, and the results stay as they were.
TEST(Section, FailedWritesAreReportedWithTheirReason) {
    const auto folder = ScratchPath(".dir");
    std::filesystem::create_directories(folder);  // a folder where the file should be
    {
        CTestSection section(folder.string(), "S", TextKeys({"A", "B"}));
        EXPECT_FALSE(section.WriteKey(0, "1"));
        auto failures = section.TakeWriteFailures();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].section, "S");
        EXPECT_EQ(failures[0].key, "A");
        EXPECT_EQ(failures[0].path, folder.string());
        EXPECT_FALSE(failures[0].reason.empty());
        EXPECT_TRUE(section.TakeWriteFailures().empty());

        section.StageValue(1, "2");
        section.StageValue(0, "3");
        EXPECT_TRUE(section.SaveModified());
        failures = section.TakeWriteFailures();
        ASSERT_EQ(failures.size(), 2u);
        EXPECT_EQ(failures[0].key, "A");
        EXPECT_EQ(failures[1].key, "B");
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
    CTestSection section(full, "S", TextKeys({"A"}));
    section.SetConfirmEachWrite(true);
    ScriptedPrompt prompt({true});
    EXPECT_FALSE(section.WriteKey(0, "2"));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text,
              "About to write value of:2 to Entry A, under key S to file " + full + kSuffix);
    const auto failures = section.TakeWriteFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, full);
    EXPECT_FALSE(failures[0].reason.empty());
}

// The quotes of a long value go before the cut to 511 characters, as the
// platform reads it: the value shown is its first 511 characters inside them
// (it was 510: the closing quote went after the cut, the opening one with it).
TEST(Section, LongQuotedValueShowsItsFirst511Characters) {
    const std::string inside = std::string(300, 'a') + std::string(300, 'b');
    ScratchFile file("[S]\r\nLong=\"" + inside + "\"\r\nShort=\"x\"\r\n");
    CTestSection section(file.Path(), "S", TextKeys({"Long", "Short"}));
    EXPECT_EQ(section.EntryAt(0)->m_value, inside.substr(0, 511));
    EXPECT_EQ(section.EntryAt(1)->m_value, "x");
    EXPECT_EQ(ReadKey(file.Path(), "S", "Long"), inside.substr(0, 511));
}
