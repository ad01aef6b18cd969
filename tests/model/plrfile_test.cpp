// The player file over the real catalogue: iteration, copies, forwarding,
// saving all staged keys and the errors of bad indices.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "model/InvalidArgument.h"
#include "player/PlrFile.h"
#include "player/ProfileKeys.h"
#include "profile/ProfileAccess.h"
#include "tests/common/SectionNames.h"

namespace {

// Highest key index of each section, in section order. A section holds one key more than its
// number here: section 10 has 0 and so a single key, section 11 has 309 and so 310 keys. Tests use
// the entries both as expected values and as the index of a section's last key, so a change to the
// catalogue has to be repeated here.
const std::int32_t kHighestKeyIndex[] = {2, 6, 9, 31, 7, 77, 40, 109, 161, 53, 0, 309};

// Names are held as strings of their own, because the player file hands them out as plain
// character pointers and the object that gave them is gone by the time the tests read these.
struct CatalogueSection {
    std::string name;
    std::vector<std::string> keys;
};

// Walks one section with the First/Next pair until a null pointer marks the end. The section must
// be in range: FirstKeyName throws CZr_InvalidArgument for -1 or 12 instead of returning null.
std::vector<std::string> KeyNames(CZr_PlrFile& file, std::int32_t section) {
    std::vector<std::string> names;
    for (const char* name = file.FirstKeyName(section); name; name = file.NextKeyName(section))
        names.emplace_back(name);
    return names;
}

// Section and key names as the player file lists them, from a file that
// does not exist.
const std::vector<CatalogueSection>& Catalogue() {
    // The lambda runs once, on the first call, and all later calls share the result. No test can
    // disturb it, since it is const and no longer tied to a file.
    static const std::vector<CatalogueSection> catalogue = [] {
        // Declared before the player file so that it is destroyed after it. Nothing is put in the
        // folder: the names have to come from the built-in catalogue even when there is no file to
        // read.
        const testsupport::ScratchFolder folder("velkin-model");
        CZr_PlrFile file((folder / "none.plr").string().c_str());
        std::vector<CatalogueSection> sections;
        std::int32_t index = 0;
        // The key walk inside this loop must leave the section walk where it was, since
        // NextSectionName is called after KeyNames has run to its end. The index advances by one
        // with each name, so it matches the section numbers the other calls take.
        for (const char* name = file.FirstSectionName(); name; name = file.NextSectionName())
            sections.push_back({name, KeyNames(file, index++)});
        return sections;
    }();
    return catalogue;
}

// The value the editor shows for the key in the file: before its comment,
// quotes removed; "***" when the file lacks it.
std::string ReadKey(const std::string& path, const std::string& section, const std::string& key) {
    std::string raw;
    if (!velkin::ProfileReadRawValue(section.c_str(), key.c_str(), std::filesystem::path(path),
                                     raw))
        return "***";
    return velkin::ShownValue(raw).value_or("***");
}

// A profile holding the first and last key of every section, each with its own
// quoted value and a comment.
std::string SmallProfile() {
    // For section 0 this gives Track File="first0" // note 0 and AI Database File="last0". The
    // model drops the quotes but keeps the space before the slashes, so the first reads as "first0
    // " with a trailing space and the second as "last0" without one. Many expectations below
    // depend on that difference.
    std::string text = "// profile\r\n";
    for (std::size_t s = 0; s < Catalogue().size(); ++s) {
        const auto& section = Catalogue()[s];
        text += "[" + section.name + "]\r\n";
        text += section.keys.front() + "=\"first" + std::to_string(s) + "\" // note " +
                std::to_string(s) + "\r\n";
        // In a section with one key, front and back are the same name, and a second line would
        // repeat the key with another value. Section 10 is that case.
        if (section.keys.size() > 1)
            text += section.keys.back() + "=\"last" + std::to_string(s) + "\"\r\n";
        text += "\r\n";
    }
    return text;
}

// The check is an EXPECT because gtest's ASSERT macros return without a value and cannot be used
// in a function that returns a string. A failed copy is therefore recorded and the test goes on
// with the value of the fresh entry.
std::string EntryValue(CZr_PlrFile& file, std::int32_t section, std::int32_t key) {
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    EXPECT_TRUE(file.GetEntryCopy(section, key, entry));
    return entry.m_value;
}

}  // namespace

TEST(PlrFile, SectionNamesComeInOrderThenNone) {
    CZr_PlrFile file("velkin-model-absent.plr");
    // The second round shows that FirstSectionName rewinds a walk that has already reached its
    // end.
    for (int round = 0; round < 2; ++round) {
        std::vector<std::string> names;
        for (const char* name = file.FirstSectionName(); name; name = file.NextSectionName())
            names.emplace_back(name);
        EXPECT_EQ(names, kSectionNames);
        // Asked twice because the end of the sections is lasting: further calls keep returning
        // null until FirstSectionName starts again. The key walk differs, as it wraps round to the
        // first key.
        EXPECT_EQ(file.NextSectionName(), nullptr);
        EXPECT_EQ(file.NextSectionName(), nullptr);
    }
}

TEST(PlrFile, EverySectionListsAllItsKeysAndStartsOverAfterTheEnd) {
    CZr_PlrFile file("velkin-model-absent.plr");
    // A negative section answers -1, the value that would mean no keys, while a section past the
    // end throws.
    EXPECT_EQ(file.HighestKeyIndex(-1), -1);
    EXPECT_EQ(file.HighestKeyIndex(-40), -1);
    std::size_t total = 0;
    for (std::int32_t s = 0; s < CZr_PlrFile::kSectionCount; ++s) {
        SCOPED_TRACE(kSectionNames[s]);
        EXPECT_EQ(file.HighestKeyIndex(s), kHighestKeyIndex[s]);
        const auto names = KeyNames(file, s);
        EXPECT_EQ(names.size(), static_cast<std::size_t>(kHighestKeyIndex[s]) + 1);
        total += names.size();
        // Exhausted: the next call starts at the first key again.
        const char* again = file.NextKeyName(s);
        // Has to stop the test on null, since the next line compares the pointer with a string and
        // would read through it.
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again, names.front());
    }
    // The sum of the highest indices plus one for each of the twelve sections: 3 + 7 + 10 + 32 + 8
    // + 78 + 41 + 110 + 162 + 54 + 1 + 310.
    EXPECT_EQ(total, 816u);
    EXPECT_EQ(KeyNames(file, 10), std::vector<std::string>{"Key Repeat Rate"});
    EXPECT_EQ(KeyNames(file, 0),
              (std::vector<std::string>{"Track File", "Track Description", "AI Database File"}));
}

TEST(PlrFile, OpeningReadsValuesAndCommentsOfEverySection) {
    const ScratchFile plr(SmallProfile());
    CZr_PlrFile file(plr.Path().c_str());
    for (std::int32_t s = 0; s < CZr_PlrFile::kSectionCount; ++s) {
        SCOPED_TRACE(kSectionNames[s]);
        CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
        ASSERT_TRUE(file.GetEntryCopy(s, 0, entry));
        EXPECT_EQ(entry.m_section, kSectionNames[s]);
        EXPECT_EQ(entry.m_name, Catalogue()[static_cast<std::size_t>(s)].keys.front());
        EXPECT_EQ(entry.m_value, "first" + std::to_string(s));
        EXPECT_EQ(entry.m_comment, " note " + std::to_string(s));
        const std::int32_t last = kHighestKeyIndex[s];
        if (last > 0) {
            ASSERT_TRUE(file.GetEntryCopy(s, last, entry));
            EXPECT_EQ(entry.m_value, "last" + std::to_string(s));
            EXPECT_EQ(entry.m_comment, "");
        }
        if (last > 1) {
            EXPECT_EQ(EntryValue(file, s, 1), "");  // absent from the file
        }
    }
}

// GetEntryCopy reports a bad index by returning false, where staging, writing and reverting throw.
// Callers may therefore probe with it, and can rely on their entry being left as it was.
TEST(PlrFile, GetEntryCopyOutOfRangeLeavesTheTarget) {
    CZr_PlrFile file("velkin-model-absent.plr");
    // The pairs sit on the edges: one past the only key of section 10, one past the last section,
    // one past the last key of sections 0 and 11, and -1 on either side.
    const std::pair<std::int32_t, std::int32_t> outside[] = {
        {10, 1}, {12, 0}, {-1, 0}, {0, -1}, {0, 3}, {11, 310}, {-1, -1}, {1000, 1000}};
    for (const auto& [section, key] : outside) {
        SCOPED_TRACE(testing::Message() << section << "," << key);
        // The target is filled with values that differ from what a copy would bring, so that even
        // a partial overwrite is noticed. The section is passed as null and reads back as an empty
        // string.
        CZr_KeyEntry target(nullptr, "keep", KeyType::Boolean);
        target.m_value = "v";
        target.m_range.intMax = 7;
        EXPECT_FALSE(file.GetEntryCopy(section, key, target));
        EXPECT_EQ(target.m_name, "keep");
        EXPECT_EQ(target.m_value, "v");
        EXPECT_EQ(target.m_section, "");
        EXPECT_EQ(target.m_range.intMax, 7);
        EXPECT_EQ(target.m_type, KeyType::Boolean);
    }
    // The largest valid pair, to show that both upper limits are inclusive and that the refusals
    // above do not start one too early.
    CZr_KeyEntry target(nullptr, nullptr, KeyType::Boolean);
    EXPECT_TRUE(file.GetEntryCopy(11, 309, target));
    EXPECT_EQ(target.m_section, "Controls");
}

// A copy takes the staged value but not the mark that it is unsaved. Whether a key is staged has
// to be asked of the file, through IsStaged or the list of changes, and not of a copied entry.
TEST(PlrFile, CopyOfAStagedEntryIsNotModified) {
    const ScratchFile plr(SmallProfile());
    CZr_PlrFile file(plr.Path().c_str());
    file.StageValue(3, 0, "staged");
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    ASSERT_TRUE(file.GetEntryCopy(3, 0, entry));
    EXPECT_EQ(entry.m_value, "staged");
    EXPECT_FALSE(entry.m_modified);
}

TEST(PlrFile, WriteAndRevertReachTheAddressedKey) {
    const ScratchFile plr(SmallProfile());
    CZr_PlrFile file(plr.Path().c_str());
    EXPECT_TRUE(Written(file.WriteKey(10, 0, "5")));
    EXPECT_EQ(ReadKey(plr.Path(), "Options", "Key Repeat Rate"), "5");
    EXPECT_TRUE(file.RevertKey(10, 0));
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    ASSERT_TRUE(file.GetEntryCopy(10, 0, entry));
    EXPECT_EQ(entry.m_value, "5");
    EXPECT_EQ(entry.m_comment, " note 10");

    // Only the value on that line changed.
    std::string expected = SmallProfile();
    const std::string oldLine = "Key Repeat Rate=\"first10\" // note 10";
    expected.replace(expected.find(oldLine), oldLine.size(), "Key Repeat Rate=\"5\" // note 10");
    EXPECT_EQ(plr.Bytes(), expected);
}

// With confirmation on, each section first asks whether its changes are to be confirmed one by
// one. Answering no does not stop the save; it switches the confirmation off for that section, and
// the answer lasts for later saves.
TEST(PlrFile, SaveAllModifiedAsksTwelveQuestionsAndNoneAfterNoToAll) {
    const ScratchFile plr(SmallProfile());
    CZr_PlrFile file(plr.Path().c_str());
    file.SetConfirmEachWrite(true);
    // One answer for each section. Nothing is staged yet, so the questions come even for sections
    // without changes, and the report stays empty.
    ScriptedAnswers prompt(std::deque<bool>(12, false));
    EXPECT_TRUE(prompt.SaveAll(file).results.empty());
    ASSERT_EQ(prompt.asked.size(), 12u);
    for (const auto& asked : prompt.asked) {
        EXPECT_TRUE(asked.yesNo);
        EXPECT_EQ(asked.text, "Confirm Each changed item?");
        EXPECT_EQ(asked.caption, "Qz Editor");
    }
    // Section 4 was answered with no above, so this key is written with no further question and
    // the count stays at 12.
    file.StageValue(4, 0, "written unasked");
    EXPECT_TRUE(AllWritten(prompt.SaveAll(file)));
    EXPECT_EQ(prompt.asked.size(), 12u);
    EXPECT_EQ(ReadKey(plr.Path(), "Mechanical Failures", Catalogue()[4].keys.front()),
              "written unasked");

    // Setting the flags again brings the questions back; the key written is
    // saved, so no confirmation follows.
    file.SetConfirmEachWrite(true);
    // The first twelve answers are used up, so new ones are needed. The record of questions is not
    // cleared, which is why the total below is 24 and not 12.
    prompt.Script(std::deque<bool>(12, false));
    EXPECT_TRUE(prompt.SaveAll(file).results.empty());
    EXPECT_EQ(prompt.asked.size(), 24u);
}

TEST(PlrFile, QuestionsComeInSectionOrderEachBeforeItsConfirmations) {
    const ScratchFile plr(SmallProfile());
    CZr_PlrFile file(plr.Path().c_str());
    file.SetConfirmEachWrite(true);
    // Staged out of order on purpose: the save has to go by section and key, not by the order of
    // staging.
    file.StageValue(11, 309, "last");
    file.StageValue(0, 0, "first");
    file.StageValue(0, 2, "third");
    // Twelve section questions plus one confirmation for each staged key. Answer 0 is the question
    // of section 0, answers 1 and 2 confirm its keys 0 and 2, answers 3 to 13 are the questions of
    // sections 1 to 11, and answer 14 confirms key 309 of section 11.
    std::deque<bool> answers(12 + 3, true);
    answers[2] = false;  // cancel "AI Database File" only
    ScriptedAnswers prompt(answers);
    const velkin::SaveReport report = prompt.SaveAll(file);

    ASSERT_EQ(prompt.asked.size(), 15u);
    // A declined key still gets its place in the report, between the two that were written, so the
    // results can be matched with the staged keys in order.
    ASSERT_EQ(report.results.size(), 3u);
    EXPECT_EQ(report.results[1].key, "AI Database File");
    EXPECT_EQ(report.results[1].outcome, velkin::WriteResult::Outcome::Declined);
    std::vector<std::size_t> confirmations;
    for (std::size_t i = 0; i < prompt.asked.size(); ++i) {
        // Section questions are yes/no prompts and key confirmations are not, which is how the two
        // are told apart here.
        if (!prompt.asked[i].yesNo)
            confirmations.push_back(i);
    }
    EXPECT_EQ(confirmations, (std::vector<std::size_t>{1, 2, 14}));
    EXPECT_NE(prompt.asked[1].text.find(":first to Entry Track File, under key TRACK "),
              std::string::npos);
    EXPECT_NE(prompt.asked[14].text.find(", under key Controls "), std::string::npos);
    EXPECT_EQ(prompt.asked[14].caption, "Qz ED Confirmation");

    EXPECT_EQ(ReadKey(plr.Path(), "TRACK", "Track File"), "first");
    // The refused key keeps its old value on disk, while the keys before and after it are saved: a
    // refusal skips one key and does not end the save.
    EXPECT_EQ(ReadKey(plr.Path(), "TRACK", "AI Database File"), "last0");
    EXPECT_EQ(ReadKey(plr.Path(), "Controls", Catalogue()[11].keys.back()), "last");
}

TEST(PlrFile, WithoutConfirmationSaveAllModifiedWritesEveryStagedKeySilently) {
    const ScratchFile plr(SmallProfile());
    CZr_PlrFile file(plr.Path().c_str());
    // Switched on and off again, so the test covers clearing flags that were set and not just the
    // state a new object starts in.
    file.SetConfirmEachWrite(true);
    file.SetConfirmEachWrite(false);
    ScriptedAnswers prompt;
    // Stages the last key of each section; in section 10 that is also its first. No answers are
    // scripted, as no question is expected.
    for (std::int32_t s = 0; s < CZr_PlrFile::kSectionCount; ++s)
        file.StageValue(s, kHighestKeyIndex[s], ("v" + std::to_string(s)).c_str());
    const velkin::SaveReport report = prompt.SaveAll(file);
    EXPECT_TRUE(prompt.asked.empty());
    for (std::size_t s = 0; s < Catalogue().size(); ++s) {
        EXPECT_EQ(ReadKey(plr.Path(), Catalogue()[s].name, Catalogue()[s].keys.back()),
                  "v" + std::to_string(s));
    }
    EXPECT_TRUE(report.Failures().empty());
    // An empty list of failures would also fit a save that did nothing, so the twelve results are
    // checked as well.
    EXPECT_EQ(Outcomes(report),
              std::vector<velkin::WriteResult::Outcome>(12, velkin::WriteResult::Outcome::Written));
}

// What the editor counts, lists and marks: staged keys, in section and key
// order, with the file's value beside the new one, until saved or unstaged.
TEST(PlrFile, UnsavedChangesAreListedCountedAndUnstaged) {
    const ScratchFile plr(SmallProfile());
    CZr_PlrFile file(plr.Path().c_str());
    EXPECT_EQ(file.UnsavedCount(), 0u);
    EXPECT_TRUE(file.UnsavedChanges().empty());
    file.StageValue(11, 309, "c");
    file.StageValue(1, 0, "b");
    file.StageValue(0, 0, "a");
    file.StageValue(0, 0, "a2");  // the same key twice is one change

    const std::vector<velkin::UnsavedChange> changes = file.UnsavedChanges();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(file.UnsavedCount(), 3u);
    EXPECT_EQ(changes[0].key, (velkin::KeyRef{0, 0}));
    EXPECT_EQ(changes[0].sectionName, "TRACK");
    EXPECT_EQ(changes[0].keyName, Catalogue()[0].keys.front());
    EXPECT_EQ(changes[0].fileValue, "first0");
    EXPECT_EQ(changes[0].newValue, "a2");
    EXPECT_EQ(changes[1].sectionName, "Driver");
    EXPECT_EQ(changes[2].sectionName, "Controls");
    EXPECT_EQ(changes[2].keyName, Catalogue()[11].keys.back());
    EXPECT_EQ(changes[2].fileValue, "last11");

    EXPECT_TRUE(file.IsStaged(1, 0));
    EXPECT_FALSE(file.IsStaged(1, 1));
    EXPECT_FALSE(file.IsStaged(-1, 0));
    EXPECT_TRUE(file.SectionHasStaged(11));
    EXPECT_FALSE(file.SectionHasStaged(2));

    file.Unstage(changes[1]);
    EXPECT_EQ(file.UnsavedCount(), 2u);
    EXPECT_EQ(EntryValue(file, 1, 0), "first1");
    EXPECT_FALSE(file.SectionHasStaged(1));

    ScriptedAnswers prompt;
    EXPECT_TRUE(AllWritten(prompt.SaveAll(file)));
    EXPECT_EQ(file.UnsavedCount(), 0u);
    EXPECT_EQ(ReadKey(plr.Path(), "TRACK", Catalogue()[0].keys.front()), "a2");
    EXPECT_EQ(ReadKey(plr.Path(), "Driver", Catalogue()[1].keys.front()), "first1");

    file.StageValue(2, 0, "x");
    file.StageValue(3, 0, "y");
    file.UnstageAll();
    EXPECT_EQ(file.UnsavedCount(), 0u);
    EXPECT_EQ(EntryValue(file, 2, 0), "first2");
}

TEST(PlrFile, ReloadSeesAnotherProgramsChangeAndKeepsStagedValues) {
    const ScratchFile plr(SmallProfile());
    CZr_PlrFile file(plr.Path().c_str());
    file.StageValue(0, 0, "mine");
    std::string changed = SmallProfile();
    for (const char* from : {"\"first0\"", "\"last0\""}) {
        const size_t at = changed.find(from);
        changed.replace(at, std::strlen(from), "\"theirs\"");
    }
    testsupport::WriteBytes(plr.Path(), changed);

    file.ReloadFromFile();
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    ASSERT_TRUE(file.GetEntryCopy(0, 0, entry));
    EXPECT_EQ(entry.m_value, "mine");
    EXPECT_EQ(entry.m_fileValue, "theirs");
    EXPECT_EQ(EntryValue(file, 0, 2), "theirs");
    EXPECT_EQ(file.UnsavedCount(), 1u);
}

// Guards the model following its own writes: a save builds on the file as it
// is, so when another program changed the file before it, every key shows
// that program's values afterwards, not only the keys saved; and a saved key
// shows what a read of its new line shows.
TEST(PlrFile, AfterASaveEveryKeyShowsTheFileAsTheSaveLeftIt) {
    const ScratchFile plr(SmallProfile());
    CZr_PlrFile file(plr.Path().c_str());
    std::string changed = SmallProfile();
    const std::string from = "\"last0\"";
    changed.replace(changed.find(from), from.size(), "\"theirs\" // new note");
    testsupport::WriteBytes(plr.Path(), changed);  // not read again by the model

    file.StageValue(1, 0, "mine");
    ScriptedAnswers prompt;
    EXPECT_TRUE(AllWritten(prompt.SaveAll(file)));
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    ASSERT_TRUE(file.GetEntryCopy(0, 2, entry));
    EXPECT_EQ(entry.m_value, "theirs");
    EXPECT_EQ(entry.m_comment, " new note");
    // The line kept its quotes and its comment.
    ASSERT_TRUE(file.GetEntryCopy(1, 0, entry));
    EXPECT_EQ(entry.m_value, "mine");
    EXPECT_EQ(entry.m_fileValue, "mine");
    EXPECT_EQ(entry.m_comment, " note 1");

    // Saved over a file that changed since, one key at a time too.
    testsupport::WriteBytes(plr.Path(), SmallProfile());
    EXPECT_TRUE(Written(file.WriteKey(2, 0, "chat")));
    EXPECT_EQ(EntryValue(file, 0, 2), "last0");
    EXPECT_EQ(EntryValue(file, 1, 0), "first1");
    EXPECT_EQ(EntryValue(file, 2, 0), "chat");
}

// A file created by the first save holds only what it wrote: the other keys
// stay empty, the written one shows its value.
TEST(PlrFile, ASaveThatCreatesTheFileShowsOnlyWhatItWrote) {
    const auto path = ScratchPath();
    // The path must be free, or the save would build on an existing file and the empty key checked
    // below would prove nothing.
    std::filesystem::remove(path);
    {
        CZr_PlrFile file(path.string().c_str());
        file.StageValue(0, 0, "a");
        file.StageValue(11, 309, "z");
        ScriptedAnswers prompt;
        EXPECT_TRUE(AllWritten(prompt.SaveAll(file)));
        EXPECT_EQ(EntryValue(file, 0, 0), "a");
        EXPECT_EQ(EntryValue(file, 11, 309), "z");
        EXPECT_EQ(EntryValue(file, 0, 1), "");
        EXPECT_EQ(file.UnsavedCount(), 0u);
    }
    std::filesystem::remove(path);
}

TEST(PlrFile, StagedValuesAreLostWhenAnotherFileIsOpened) {
    const ScratchFile plr(SmallProfile());
    auto file = std::make_unique<CZr_PlrFile>(plr.Path().c_str());
    file->StageValue(1, 0, "never saved");
    file->StageValue(1, 3, "nor this");
    file = std::make_unique<CZr_PlrFile>(plr.Path().c_str());
    EXPECT_EQ(plr.Bytes(), SmallProfile());
    EXPECT_EQ(EntryValue(*file, 1, 0), "first1");
    EXPECT_EQ(EntryValue(*file, 1, 3), "");

    ScriptedAnswers prompt;
    EXPECT_TRUE(prompt.SaveAll(*file).results.empty());  // nothing staged in the new file
    EXPECT_EQ(plr.Bytes(), SmallProfile());
}

// The catalogue repeats some key names ("Vehicle File" in Driver and in
// Multiplayer Options); each section reads and writes its own line.
TEST(PlrFile, SameKeyNameInTwoSectionsStaysIndependent) {
    // Maps each key name to all the places where it occurs. The places are added in section order,
    // so the first pair found for a name belongs to the earlier section.
    std::map<std::string, std::vector<std::pair<std::int32_t, std::int32_t>>> places;
    for (std::size_t s = 0; s < Catalogue().size(); ++s) {
        for (std::size_t k = 0; k < Catalogue()[s].keys.size(); ++k)
            places[Catalogue()[s].keys[k]].emplace_back(s, k);
    }
    const auto shared = places.find("Vehicle File");
    ASSERT_NE(shared, places.end());
    // The test takes exactly two places; a third one in the catalogue would need a look at the
    // cases below.
    ASSERT_EQ(shared->second.size(), 2u);
    const auto [s1, k1] = shared->second[0];
    const auto [s2, k2] = shared->second[1];

    const std::string name1 = kSectionNames[s1], name2 = kSectionNames[s2];
    // Only the two shared lines are in the file, without comments, so the values read back with no
    // trailing space.
    const ScratchFile plr("[" + name1 + "]\r\nVehicle File=\"one.veh\"\r\n[" + name2 +
                          "]\r\nVehicle File=\"two.veh\"\r\n");
    CZr_PlrFile file(plr.Path().c_str());
    EXPECT_EQ(EntryValue(file, s1, k1), "one.veh");
    EXPECT_EQ(EntryValue(file, s2, k2), "two.veh");

    // The second section is written first: a search by key name alone would stop at the line of
    // the first section and change that one instead.
    EXPECT_TRUE(Written(file.WriteKey(s2, k2, "three.veh")));
    EXPECT_EQ(ReadKey(plr.Path(), name1, "Vehicle File"), "one.veh");
    EXPECT_EQ(ReadKey(plr.Path(), name2, "Vehicle File"), "three.veh");
    EXPECT_EQ(EntryValue(file, s1, k1), "one.veh");

    // The reverse direction, this time staged and then saved, so both ways to the disk are
    // covered.
    file.StageValue(s1, k1, "four.veh");
    EXPECT_EQ(EntryValue(file, s2, k2), "three.veh");
    ScriptedAnswers prompt;
    EXPECT_TRUE(AllWritten(prompt.SaveAll(file)));
    EXPECT_EQ(ReadKey(plr.Path(), name1, "Vehicle File"), "four.veh");
    EXPECT_EQ(ReadKey(plr.Path(), name2, "Vehicle File"), "three.veh");
}

// The path names a directory, so opening the file must still succeed with empty values and the
// trouble appears only when something is written.
TEST(PlrFile, FailedWritesAreReportedWithTheirReasonInOrder) {
    const auto folder = ScratchPath(".dir");
    std::filesystem::create_directories(folder);  // not a file: every write fails
    {
        CZr_PlrFile file(folder.string().c_str());
        // With a single key the failure is returned as a result and not thrown. The entry keeps
        // the value as staged, so it joins the two keys staged below.
        const velkin::WriteResult failed = file.WriteKey(10, 0, "3");
        EXPECT_EQ(failed.outcome, velkin::WriteResult::Outcome::Failed);
        EXPECT_EQ(failed.section, "Options");
        EXPECT_EQ(failed.key, "Key Repeat Rate");
        EXPECT_FALSE(failed.reason.empty());

        // The key whose write failed stays staged: Save All tries it again.
        file.StageValue(11, 0, "b");
        file.StageValue(2, 0, "a");
        ScriptedAnswers prompt;
        const velkin::SaveReport report = prompt.SaveAll(file);
        EXPECT_EQ(report.path, folder.string());
        // Three failures from two calls to StageValue: the third is the key whose write failed
        // before. They come in section order 2, 10, 11, although they were staged as 10, 11, 2.
        const auto failures = report.Failures();
        ASSERT_EQ(failures.size(), 3u);
        EXPECT_EQ(failures[0]->section, "Chat");
        EXPECT_EQ(failures[1]->section, "Options");
        EXPECT_EQ(failures[2]->section, "Controls");
        // Nothing reached the file: all three stay unsaved.
        EXPECT_EQ(file.UnsavedCount(), 3u);
        CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
        ASSERT_TRUE(file.GetEntryCopy(10, 0, entry));
        // The new value and the file's value stay apart after the failure, so the key can still be
        // shown as unsaved and be unstaged.
        EXPECT_EQ(entry.m_value, "3");
        EXPECT_EQ(entry.m_fileValue, "");
    }
    std::filesystem::remove_all(folder);
}

// Save All writes every accepted key of every section in one replacement:
// when it cannot be made, nothing of it reaches the file and every key stays
// staged; the next one writes them all.
TEST(PlrFile, SaveAllIsOneReplacementAllOrNothing) {
    const ScratchFile plr(SmallProfile());
    CZr_PlrFile file(plr.Path().c_str());
    // Keys from the start, the middle and the end of the catalogue, so a save made section by
    // section would leave the file partly changed if it failed on the way.
    file.StageValue(0, 0, "t");
    file.StageValue(6, 0, "s");
    file.StageValue(11, 0, "c");
    const std::string before = plr.Bytes();
    std::filesystem::permissions(plr.Path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    ScriptedAnswers prompt;
    // The report is kept in a variable because Failures returns pointers, which are read further
    // down.
    const auto failed = prompt.SaveAll(file);
    const auto failures = failed.Failures();
    ASSERT_EQ(failures.size(), 3u);
    // The cause is common to the whole replacement, so each key carries the same reason and not
    // just the first.
    for (const auto* failure : failures)
        EXPECT_NE(failure->reason.find("read-only"), std::string::npos) << failure->reason;
    EXPECT_EQ(plr.Bytes(), before);
    EXPECT_EQ(file.UnsavedCount(), 3u);

    // The write permission has to be back before the second save. Nothing is staged again in
    // between: that save works from what the failed one left.
    std::filesystem::permissions(plr.Path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_TRUE(AllWritten(prompt.SaveAll(file)));
    EXPECT_EQ(file.UnsavedCount(), 0u);
    EXPECT_EQ(ReadKey(plr.Path(), Catalogue()[0].name, Catalogue()[0].keys.front()), "t");
    EXPECT_EQ(ReadKey(plr.Path(), Catalogue()[6].name, Catalogue()[6].keys.front()), "s");
    EXPECT_EQ(ReadKey(plr.Path(), Catalogue()[11].name, Catalogue()[11].keys.front()), "c");
}

TEST(PlrFile, BadIndexRaisesBeforeAnythingChanges) {
    const ScratchFile plr(SmallProfile());
    CZr_PlrFile file(plr.Path().c_str());
    file.SetConfirmEachWrite(true);
    ScriptedAnswers prompt;
    const std::pair<std::int32_t, std::int32_t> bad[] = {{-1, 0}, {12, 0}, {-1, -1},
                                                         {0, 3},  {0, -1}, {10, 1}};
    for (const auto& [section, key] : bad) {
        SCOPED_TRACE(testing::Message() << section << "," << key);
        EXPECT_THROW(prompt.WriteKey(file, section, key, "x"), velkin::InvalidArgument);
        EXPECT_THROW(file.StageValue(section, key, "x"), velkin::InvalidArgument);
        EXPECT_THROW(file.RevertKey(section, key), velkin::InvalidArgument);
    }
    EXPECT_THROW(file.FirstKeyName(-1), velkin::InvalidArgument);
    EXPECT_THROW(file.FirstKeyName(12), velkin::InvalidArgument);
    EXPECT_THROW(file.NextKeyName(12), velkin::InvalidArgument);
    EXPECT_THROW(file.HighestKeyIndex(12), velkin::InvalidArgument);
    EXPECT_TRUE(prompt.asked.empty());

    // Nothing was staged or written: saving with confirmation off changes nothing.
    file.SetConfirmEachWrite(false);
    EXPECT_TRUE(prompt.SaveAll(file).results.empty());
    EXPECT_EQ(plr.Bytes(), SmallProfile());
    EXPECT_EQ(EntryValue(file, 0, 2), "last0");
}

TEST(PlrFile, MissingFileOpensEmptyAndTheFirstWriteCreatesIt) {
    const auto path = ScratchPath();
    std::filesystem::remove(path);
    {
        CZr_PlrFile file(path.string().c_str());
        EXPECT_EQ(EntryValue(file, 7, 0), "");
        // Opening and reading must not create the file; only the write on the next line does.
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_TRUE(Written(file.WriteKey(7, 0, "1")));
        EXPECT_EQ(ReadKey(path.string(), "Graphic Options", Catalogue()[7].keys.front()), "1");
    }
    std::filesystem::remove(path);
}

// ---- keys outside the catalogue (an import carries them over) ----

namespace {

// A profile with a key the catalogue does not know, and a blank line ending
// each section.
const std::string kWithUnknownKeys =
    "[Driver]\r\nDriver Name=\"Alex\" // shown\r\nMystery=old // kept\r\n\r\n"
    "[Sound Options]\r\nMusic Volume=\"0.5\"\r\n\r\n";
// Indices of the sections TRACK, Driver and Sound Options. They have to agree with the order of
// the catalogue, as the tests pass them next to the section names.
constexpr std::int32_t kTrack = 0;
constexpr std::int32_t kDriver = 1;
constexpr std::int32_t kSound = 6;

std::vector<std::string> ChangeTexts(const CZr_PlrFile& file) {
    std::vector<std::string> texts;
    for (const velkin::UnsavedChange& change : file.UnsavedChanges())
        texts.push_back((!change.key.ByName() ? std::to_string(change.key.Section()) + "," +
                                                    std::to_string(change.key.Key())
                                              : std::string("-1,-1")) +
                        " [" + change.sectionName + "] " + change.keyName + ": " +
                        change.fileValue + " -> " + change.newValue);
    return texts;
}

}  // namespace

// Guards the bookkeeping of keys outside the catalogue: counted, listed after
// the catalogue's (in the order of their sections) with the file's value
// beside the new one, marking their section, one change per key however it
// is spelled, and gone when unstaged unless the file holds them.
TEST(PlrFile, ExtraKeysAreStagedListedAndUnstagedAsNames) {
    const ScratchFile plr(kWithUnknownKeys);
    CZr_PlrFile file(plr.Path().c_str());
    EXPECT_TRUE(file.StageExtraValue("Sound Options", "Crowd Murmur", "0.25"));
    EXPECT_TRUE(file.StageExtraValue("League", "Server Name", "Fast Lane"));
    EXPECT_TRUE(file.StageExtraValue("Driver", "Mystery", "first"));
    EXPECT_TRUE(file.StageExtraValue(" driver ", "MYSTERY", "new"));  // the same key
    // A name the catalogue knows is staged through its entry.
    EXPECT_TRUE(file.StageExtraValue("driver", "driver name", "Sam"));
    EXPECT_FALSE(file.StageExtraValue(std::string(128, 'S'), "Key", "x"));
    EXPECT_FALSE(file.StageExtraValue("League", " = ", "x"));

    EXPECT_EQ(file.UnsavedCount(), 4u);
    EXPECT_EQ(ChangeTexts(file), (std::vector<std::string>{
                                     "1,3 [Driver] Driver Name: Alex -> Sam",
                                     "-1,-1 [Driver] Mystery: old -> new",
                                     "-1,-1 [Sound Options] Crowd Murmur:  -> 0.25",
                                     "-1,-1 [League] Server Name:  -> Fast Lane",
                                 }));
    EXPECT_TRUE(file.SectionHasStaged(kSound));
    EXPECT_FALSE(file.IsStaged(kSound, 0));
    EXPECT_FALSE(file.SectionHasStaged(kTrack));

    // Another program's change is seen; the staged value stays.
    {
        std::ofstream(plr.Path(), std::ios::binary | std::ios::app)
            << "[league]\r\nServer Name=Old\r\n";
    }
    file.ReloadFromFile();
    EXPECT_EQ(file.UnsavedChanges()[3].fileValue, "Old");
    EXPECT_EQ(file.UnsavedChanges()[3].newValue, "Fast Lane");

    file.Unstage(file.UnsavedChanges()[2]);
    EXPECT_EQ(file.UnsavedCount(), 3u);
    EXPECT_FALSE(file.SectionHasStaged(kSound));
    // Staged again, the key starts over from the file.
    EXPECT_TRUE(file.StageExtraValue("Sound Options", "Crowd Murmur", "0.75"));
    EXPECT_EQ(ChangeTexts(file)[2], "-1,-1 [Sound Options] Crowd Murmur:  -> 0.75");

    file.UnstageAll();
    EXPECT_EQ(file.UnsavedCount(), 0u);
    EXPECT_TRUE(file.UnsavedChanges().empty());
    ScriptedAnswers prompt;
    const std::string before = plr.Bytes();
    EXPECT_TRUE(prompt.SaveAll(file).results.empty());
    EXPECT_EQ(plr.Bytes(), before);
}

// Guards the save: the catalogue's keys and the others reach the file in one
// replacement, each other key into the section it was staged for (added at
// the end when the file lacks it), every other byte kept.
TEST(PlrFile, ExtraKeysAreSavedWithTheOthersIntoTheirSections) {
    const ScratchFile plr(kWithUnknownKeys);
    CZr_PlrFile file(plr.Path().c_str());
    file.StageValue(kDriver, 3, "Sam");
    ASSERT_TRUE(file.StageExtraValue("Driver", "Mystery", "new"));
    ASSERT_TRUE(file.StageExtraValue("Sound Options", "Crowd Murmur", "0.25"));
    ASSERT_TRUE(file.StageExtraValue("League", "Server Name", "Fast Lane"));
    ScriptedAnswers prompt;
    EXPECT_TRUE(AllWritten(prompt.SaveAll(file)));
    EXPECT_EQ(plr.Bytes(),
              "[Driver]\r\nDriver Name=\"Sam\" // shown\r\nMystery=new // kept\r\n\r\n"
              "[Sound Options]\r\nMusic Volume=\"0.5\"\r\nCrowd Murmur=0.25\r\n\r\n"
              "[League]\r\nServer Name=Fast Lane\r\n");
    EXPECT_EQ(file.UnsavedCount(), 0u);
    EXPECT_TRUE(file.UnsavedChanges().empty());
    EXPECT_FALSE(file.SectionHasStaged(kSound));
}

// Guards a failed save: nothing reaches the file, every key (the others too)
// is reported with the reason and stays staged, and the next save writes them.
TEST(PlrFile, ExtraKeysStayStagedWhenTheReplacementFails) {
    const ScratchFile plr(kWithUnknownKeys);
    CZr_PlrFile file(plr.Path().c_str());
    // A catalogue key is staged along with the extra one to show that both share the same fate. It
    // comes first in the report, so the League key is result 1.
    file.StageValue(kSound, 0, "1");
    ASSERT_TRUE(file.StageExtraValue("League", "Server Name", "Fast Lane"));
    std::filesystem::permissions(plr.Path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    ScriptedAnswers prompt;
    const velkin::SaveReport report = prompt.SaveAll(file);
    const std::vector<const velkin::WriteResult*> failures = report.Failures();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[1]->section, "League");
    EXPECT_EQ(failures[1]->key, "Server Name");
    EXPECT_EQ(report.path, plr.Path());
    EXPECT_NE(failures[1]->reason.find("read-only"), std::string::npos) << failures[1]->reason;
    EXPECT_EQ(plr.Bytes(), kWithUnknownKeys);
    EXPECT_EQ(file.UnsavedCount(), 2u);
    EXPECT_EQ(ChangeTexts(file).back(), "-1,-1 [League] Server Name:  -> Fast Lane");

    std::filesystem::permissions(plr.Path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_TRUE(AllWritten(prompt.SaveAll(file)));
    EXPECT_EQ(file.UnsavedCount(), 0u);
    EXPECT_EQ(ReadKey(plr.Path(), "League", "Server Name"), "Fast Lane");
}

// With confirmation on, a key outside the catalogue is confirmed in its
// section as the catalogue's keys are, and a section the catalogue lacks
// asks as the twelve do, after them: the section's question, then one
// confirmation per key. A key refused stays staged.
TEST(PlrFile, ExtraKeysAreConfirmedOneByOneInTheirSections) {
    const ScratchFile plr(kWithUnknownKeys);
    CZr_PlrFile file(plr.Path().c_str());
    file.SetConfirmEachWrite(true);
    ASSERT_TRUE(file.StageExtraValue("Sound Options", "Crowd Murmur", "0.25"));
    ASSERT_TRUE(file.StageExtraValue("League", "Server Name", "Fast Lane"));
    std::deque<bool> answers(14, true);
    answers.push_back(false);  // League's key refused
    ScriptedAnswers prompt(answers);
    const velkin::SaveReport report = prompt.SaveAll(file);

    ASSERT_EQ(prompt.asked.size(), 15u);
    EXPECT_TRUE(prompt.asked[6].yesNo);
    EXPECT_EQ(prompt.asked[6].text, "Confirm Each changed item?");
    EXPECT_FALSE(prompt.asked[7].yesNo);
    EXPECT_NE(prompt.asked[7].text.find(":0.25 to Entry Crowd Murmur, under key Sound Options "),
              std::string::npos)
        << prompt.asked[7].text;
    EXPECT_TRUE(prompt.asked[13].yesNo);
    EXPECT_EQ(prompt.asked[13].text, "Confirm Each changed item?");
    EXPECT_NE(prompt.asked[14].text.find("under key League "), std::string::npos);
    EXPECT_EQ(ReadKey(plr.Path(), "Sound Options", "Crowd Murmur"), "0.25");
    EXPECT_EQ(ReadKey(plr.Path(), "League", "Server Name"), "***");
    EXPECT_EQ(Outcomes(report),
              (std::vector<velkin::WriteResult::Outcome>{velkin::WriteResult::Outcome::Written,
                                                         velkin::WriteResult::Outcome::Declined}));
    EXPECT_EQ(ChangeTexts(file),
              (std::vector<std::string>{"-1,-1 [League] Server Name:  -> Fast Lane"}));
}

// With confirmation on, a removal is confirmed in its own words; declined,
// the line stays and so does the staged removal, which a later save makes.
TEST(PlrFile, ARemovalIsConfirmedAsARemoval) {
    const ScratchFile plr(kWithUnknownKeys);
    CZr_PlrFile file(plr.Path().c_str());
    file.SetConfirmEachWrite(true);
    const auto mystery = file.FindKey(velkin::KeyRef::Named("Driver", "Mystery"));
    ASSERT_TRUE(mystery);
    ASSERT_TRUE(file.StageRemoval(mystery->Section(), mystery->Key()));
    std::deque<bool> answers = {true, true, false};  // TRACK, Driver, then the removal declined
    answers.insert(answers.end(), 10, true);
    ScriptedAnswers prompt(answers);
    const velkin::SaveReport report = prompt.SaveAll(file);
    ASSERT_EQ(prompt.asked.size(), 13u);
    EXPECT_NE(prompt.asked[2].text.find("About to remove Entry Mystery, under key Driver, from file "),
              std::string::npos)
        << prompt.asked[2].text;
    EXPECT_EQ(plr.Bytes(), kWithUnknownKeys);
    EXPECT_TRUE(file.IsRemovalStaged(mystery->Section(), mystery->Key()));

    file.SetConfirmEachWrite(false);
    EXPECT_TRUE(AllWritten(ScriptedAnswers().SaveAll(file)));
    EXPECT_EQ(plr.Bytes(), "[Driver]\r\nDriver Name=\"Alex\" // shown\r\n\r\n"
                           "[Sound Options]\r\nMusic Volume=\"0.5\"\r\n\r\n");
    EXPECT_FALSE(file.FindKey(velkin::KeyRef::Named("Driver", "Mystery")));
}
