// The key catalogue, whole: every declared key against the reference table,
// and the properties of the table a transcription slip would break.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "CatalogueTestSupport.h"
#include "catalogue/Catalogue.h"
#include "player/PlrFile.h"
#include "profile/AsciiCase.h"
#include "profile/IniDocument.h"
#include "tests/common/SectionNames.h"

using namespace cattest;

namespace {

// all_keys.plr holds key K of section S as  Name="vS.K"//cS.K
// (built with += : GCC 12 misreports "v" + std::to_string(...) under -Wrestrict)
std::string Numbered(char letter, std::int32_t section, std::int32_t key) {
    // Starts from a one-character string so that the numbers are appended as text; 'v', 9 and 47
    // give "v9.47".
    std::string text(1, letter);
    text += std::to_string(section);
    text += '.';
    text += std::to_string(key);
    return text;
}
// The value is derived from the key's position, so an entry that read another key's line shows up
// as a wrong number pair, even where two sections share a key name.
std::string FixtureValue(const RefKey& key) {
    return Numbered('v', key.section, key.index);
}
std::string FixtureComment(const RefKey& key) {
    return Numbered('c', key.section, key.index);
}

// Every catalogue field against the reference row; false (and the
// differences reported) on any mismatch.
bool MatchesReference(std::string_view section, std::string_view name, KeyType type,
                      const velkin::catalogue::Range& range, const RefKey& ref) {
    const std::string where =
        ref.sectionName + " #" + std::to_string(ref.index) + " \"" + ref.name + "\"";
    // Stays true until a check fails. Each check runs whatever the earlier ones found, so one pass
    // reports every differing field of the key instead of the first alone.
    bool ok = true;
    auto check = [&](bool same, const char* field) {
        if (!same) {
            // ADD_FAILURE marks the test as failed but lets it go on, which leaves the caller to
            // decide when to stop.
            ADD_FAILURE() << where << ": " << field << " differs";
            ok = false;
        }
    };
    check(name == ref.name, ("name \"" + std::string(name) + "\"").c_str());
    check(section == ref.sectionName, "section");
    check(type == ref.type, "type");
    check(range.intMin == ref.intMin, "int min");
    check(range.intMax == ref.intMax, "int max");
    // Decimal limits are compared exactly, without a tolerance: the number parsed from the table
    // must be the very double the catalogue holds.
    check(range.dblMin == ref.dblMin, "decimal min");
    check(range.dblMax == ref.dblMax, "decimal max");
    check(range.decimals == ref.decimals, "decimal places");
    return ok;
}
// Takes the fields of an entry read through a player file. Such a call compares no position, as
// the caller has already chosen the entry by the reference's section and index.
bool MatchesReference(const CZr_KeyEntry& entry, const RefKey& ref) {
    return MatchesReference(entry.m_section, entry.m_name, entry.m_type, entry.m_range, ref);
}
// Also compares the position the key itself records. A wrong position gives false before any field
// is looked at, so in that case only the caller's own expectation reports it.
bool MatchesReference(const velkin::catalogue::KeyInfo& key, const RefKey& ref) {
    return key.sectionIndex == ref.section && key.keyIndex == ref.index &&
           MatchesReference(key.section, key.name, key.type, key.range, ref);
}

}  // namespace

// Checks the reference itself first, since the other tests take their expected values from it.
// Reference() skips malformed rows, and a skipped row would lower the total here.
TEST(Catalogue, ReferenceTableHoldsTwelveSectionsOf816Keys) {
    const auto& ref = Reference();
    ASSERT_EQ(ref.size(), 816u);
    std::map<std::int32_t, std::int32_t> counts;
    for (const RefKey& key : ref)
        ++counts[key.section];
    // The twelve sizes add up to 816. Together with the total above, this also rules out a row
    // whose section number lies outside 0 to 11, because the sections would then fall short of the
    // total.
    const std::int32_t expected[kSections] = {3, 7, 10, 32, 8, 78, 41, 110, 162, 54, 1, 310};
    for (std::int32_t s = 0; s < kSections; ++s)
        EXPECT_EQ(counts[s], expected[s]) << "section " << s;
}

// Opened through the player file, every entry carries exactly the catalogue's
// name, type and range, and reads its own line of a file that holds every key.
TEST(Catalogue, EveryEntryMatchesTheReferenceThroughThePlayerFile) {
    const std::string path = DataPath("all_keys.plr");
    CZr_PlrFile file(path.c_str());
    std::int32_t mismatches = 0;
    std::int32_t total = 0;
    for (const RefKey& ref : Reference()) {
        // The empty Boolean entry is only a placeholder for GetEntryCopy to fill; its type and
        // names are not what the checks below are about.
        CZr_KeyEntry copy("", "", KeyType::Boolean);
        ASSERT_TRUE(file.GetEntryCopy(ref.section, ref.index, copy))
            << ref.sectionName << " #" << ref.index;
        // For section 9, key 47 the value must be "v9.47" and the comment "c9.47". Both are kept
        // as flags because they are reported here and counted again below.
        const bool sameValue = copy.m_value == FixtureValue(ref);
        const bool sameComment = copy.m_comment == FixtureComment(ref);
        EXPECT_TRUE(sameValue && sameComment)
            << ref.sectionName << " \"" << ref.name << "\" read \"" << copy.m_value << "\" // \""
            << copy.m_comment << "\"";
        // MatchesReference stands first so that its differences are reported even when the value
        // or comment is already wrong. The counter moves only for a key that differs, so the 21st
        // such key ends the test and a shifted table does not flood the log.
        if (!(MatchesReference(copy, ref) && sameValue && sameComment) && ++mismatches > 20)
            FAIL() << "more than 20 keys differ, stopping";
        ++total;
    }
    EXPECT_EQ(total, 816);

    // The loop above asks only for keys the reference has. Adding up the section sizes, highest
    // index plus one because indices start at 0, reveals extra keys the file object lists beyond
    // them.
    std::int32_t sum = 0;
    for (std::int32_t s = 0; s < kSections; ++s)
        sum += file.HighestKeyIndex(s) + 1;
    EXPECT_EQ(sum, 816);
}

TEST(Catalogue, SectionNamesAndSizesInPlayerFileOrder) {
    const std::string path = DataPath("all_keys.plr");
    CZr_PlrFile file(path.c_str());
    std::vector<std::string> names;
    // The file object holds the place in the iteration: FirstSectionName starts it,
    // NextSectionName moves on, and a null pointer ends it.
    for (const char* name = file.FirstSectionName(); name; name = file.NextSectionName())
        names.push_back(name);
    EXPECT_EQ(names, kSectionNames);

    // Sizes come from the reference rather than from a second list of numbers. Section 10 has a
    // single key, so its highest index must be 0.
    std::map<std::int32_t, std::int32_t> refCounts;
    for (const RefKey& key : Reference())
        ++refCounts[key.section];
    for (std::int32_t s = 0; s < kSections; ++s)
        EXPECT_EQ(file.HighestKeyIndex(s), refCounts[s] - 1)
            << kSectionNames[static_cast<std::size_t>(s)];
}

// The catalogue answers for every key without a file: position, names,
// type and range, as the reference says; and a file without the sections
// still lists every key so, with an empty value and comment.
TEST(Catalogue, EveryKeyIsKnownWithoutAFileAndListedWhenTheFileIsMissing) {
    namespace catalogue = velkin::catalogue;
    // The sizes are asserted before the loop because it indexes AllKeys() with a counter that runs
    // once per reference row.
    ASSERT_EQ(catalogue::AllKeys().size(), Reference().size());
    ASSERT_EQ(catalogue::Sections().size(), static_cast<std::size_t>(kSections));
    std::size_t i = 0;
    for (const RefKey& ref : Reference()) {
        const catalogue::KeyInfo* key = catalogue::KeyAt(ref.section, ref.index);
        ASSERT_NE(key, nullptr) << ref.sectionName << " #" << ref.index;
        // Compares addresses, not contents: KeyAt must return the element inside AllKeys() itself,
        // and the flat list must run in the same order as the reference rows.
        EXPECT_EQ(key, &catalogue::AllKeys()[i++]);
        EXPECT_TRUE(MatchesReference(*key, ref));
        // Names are C strings too.
        EXPECT_EQ(key->name.data()[key->name.size()], '\0');
        EXPECT_EQ(key->section.data()[key->section.size()], '\0');
    }
    // One step outside each bound: a section below 0, section 12 where the last is 11, key 1 in
    // section 10 which holds only key 0, and a key below 0. Each must give null.
    EXPECT_EQ(catalogue::KeyAt(-1, 0), nullptr);
    EXPECT_EQ(catalogue::KeyAt(12, 0), nullptr);
    EXPECT_EQ(catalogue::KeyAt(10, 1), nullptr);
    EXPECT_EQ(catalogue::KeyAt(0, -1), nullptr);

    const std::string path = DataPath("no_such_profile.plr");
    CZr_PlrFile file(path.c_str());
    for (std::int32_t s = 0; s < kSections; ++s) {
        // Counts the reference keys of this section as they are checked, and then serves as the
        // expected size, the first index past the end and the expected length of the name
        // iteration.
        std::int32_t listed = 0;
        for (const RefKey& ref : Reference()) {
            if (ref.section != s)
                continue;
            ++listed;
            CZr_KeyEntry entry("", "", KeyType::Boolean);
            ASSERT_TRUE(file.GetEntryCopy(s, ref.index, entry))
                << ref.sectionName << " #" << ref.index;
            // Name, type and range must come from the catalogue here, as the file has no lines to
            // supply them. Only value and comment are empty.
            EXPECT_TRUE(MatchesReference(entry, ref));
            EXPECT_EQ(entry.m_value, "");
            EXPECT_EQ(entry.m_comment, "");
        }
        EXPECT_EQ(file.HighestKeyIndex(s), listed - 1);
        // Indices run from 0 to listed - 1, so listed itself is the first one that must be
        // refused.
        CZr_KeyEntry beyond("", "", KeyType::Boolean);
        EXPECT_FALSE(file.GetEntryCopy(s, listed, beyond));

        // The key-name iteration lists the same names in index order.
        std::int32_t index = 0;
        // The comparison is by text, since KeyAt's name is a string view. The index moves once per
        // name, so each name is checked against its own position, and the count after the loop
        // catches an iteration that stops early.
        for (const char* name = file.FirstKeyName(s); name; name = file.NextKeyName(s))
            EXPECT_EQ(name, catalogue::KeyAt(s, index++)->name);
        EXPECT_EQ(index, listed);
    }
}

// The catalogue finds a key by its names as a reader of profiles matches
// them (case, surrounding blanks and a key's trailing '=' ignored).
TEST(Catalogue, FindsKeysByTheirNamesAsAReaderMatchesThem) {
    namespace catalogue = velkin::catalogue;
    // One lookup and the position it must give. A sectionIndex of -1 alone marks a lookup that
    // must find nothing; keyIndex is then not read.
    struct Row {
        const char* section;
        const char* key;
        std::int32_t sectionIndex, keyIndex;  // -1: none
    };
    // "Vehicle File" is key 1 of one section and key 47 of another, so the section name has to
    // decide. "Drivers" must not match "Driver", and "=" must find nothing, like the empty key
    // name, since no name is left once the sign is ignored.
    const Row rows[] = {
        {"TRACK", "Track File", 0, 0},
        {" track ", "  TRACK FILE ", 0, 0},
        {"Multiplayer Options", "Net Data Rate Max=", 9, 6},
        {"multiplayer options", "Net Data Rate Max", 9, 6},
        {"Multiplayer Options", "Net Data Rate Max==", 9, 6},
        {"Driver", "Vehicle File", 1, 1},
        {"Multiplayer Options", "Vehicle File", 9, 47},
        {"Controls", "FFB Joy[02] Axis[07] Spring Coefficient Neg", 11, 309},
        {"Driver", "Track File", -1, -1},
        {"Drivers", "Driver Name", -1, -1},
        {"Driver", "", -1, -1},
        {"Driver", "=", -1, -1},
        {"", "Driver Name", -1, -1},
    };
    for (const Row& row : rows) {
        // Adds the row's section and key to any failure below, which would otherwise not tell
        // which of the rows it belongs to.
        SCOPED_TRACE(testing::Message() << "[" << row.section << "] " << row.key);
        const catalogue::KeyInfo* key = catalogue::FindKey(row.section, row.key);
        if (row.sectionIndex < 0) {
            EXPECT_EQ(key, nullptr);
            continue;
        }
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->sectionIndex, row.sectionIndex);
        EXPECT_EQ(key->keyIndex, row.keyIndex);
    }
    // Every key finds itself.
    for (const catalogue::KeyInfo& key : catalogue::AllKeys())
        EXPECT_EQ(catalogue::FindKey(key.section, key.name), &key) << key.name;
}

// Spelling a key without building the catalogue finds what FindKey finds:
// every key by its names, lower-cased, in blanks and with a trailing '=',
// and nothing for a name of the wrong section or none.
TEST(Catalogue, SpellingOfAKeyIsFindKeysNames) {
    namespace catalogue = velkin::catalogue;
    const auto same = [](std::string_view section, std::string_view key) {
        SCOPED_TRACE(testing::Message() << "[" << section << "] " << key);
        const catalogue::KeyInfo* found = catalogue::FindKey(section, key);
        const std::optional<catalogue::Spelling> spelled = catalogue::SpellingOf(section, key);
        ASSERT_EQ(spelled.has_value(), found != nullptr);
        if (found) {
            EXPECT_EQ(spelled->section, found->section);
            EXPECT_EQ(spelled->key, found->name);
        }
    };
    for (const catalogue::KeyInfo& key : catalogue::AllKeys()) {
        same(key.section, key.name);
        // Built piece by piece: GCC 12 misreports the operator+ form (-Wrestrict).
        std::string section(1, ' '), name(2, ' ');
        section.append(velkin::LowerAscii(key.section)).push_back(' ');
        name.append(velkin::LowerAscii(key.name)).push_back('=');
        same(section, name);
    }
    for (const auto& [section, key] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Driver", "Track File"}, {"Drivers", "Driver Name"}, {"Driver", ""},
             {"Driver", "="}, {"", "Driver Name"}, {"Controls", "FFB Joy[02] Axis[08] Spring"}})
        same(section, key);
}

// Lookups ignore case and a key's trailing '=', so two names of one section
// that differ only so would read and write the same line.
TEST(Catalogue, NoNameTwiceWithinASectionAsAReaderComparesThem) {
    for (const velkin::catalogue::SectionInfo& section : velkin::catalogue::Sections()) {
        // A fresh set for each section: the same name may occur in two sections, as "Vehicle File"
        // does, but not twice in one.
        std::set<std::string> seen;
        for (const velkin::catalogue::KeyInfo& key : section.keys) {
            const std::optional<std::string_view> name = velkin::ini::NormalKeyName(key.name);
            // Asserted because the lines below dereference the optional.
            ASSERT_TRUE(name) << section.name << " #" << key.keyIndex;
            EXPECT_FALSE(name->empty()) << section.name << " #" << key.keyIndex;
            // insert reports false in second when the lowered name is already present. Names
            // differing only in case or a trailing '=' therefore collide here, although their
            // declared texts differ.
            EXPECT_TRUE(seen.insert(velkin::LowerAscii(*name)).second)
                << section.name << " declares \"" << key.name << "\" twice";
        }
    }
}

// The expanded families at their edges, written out from the published lists.
TEST(Catalogue, FamiliesAtFirstMiddleAndLastIndex) {
    struct Row {
        std::int32_t section;
        std::int32_t index;
        const char* name;
        KeyType type;
    };
    // Positions follow from the family sizes. Axis keys start at 38 with 3 per axis and 8 axes per
    // stick, so the third key of axis [02, 07] is 38 + 2*24 + 7*3 + 2 = 109. The spring keys start
    // at 214 with 4 per axis, so the last is 214 + 2*32 + 7*4 + 3 = 309, the end of the section's
    // 310 keys. Some families break the pattern: "Rain Amount" at 66 stands between DSCHL and
    // RPLAY Weather.
    const Row rows[] = {
        {4, 0, "CURNT Failure Rate", KeyType::FixedValueInteger},
        {4, 5, "MULTI Failure Rate", KeyType::FixedValueInteger},
        {4, 6, "TIMET Failure Rate", KeyType::FixedValueInteger},  // no RPLAY before it
        {4, 7, "DSCHL Failure Rate", KeyType::FixedValueInteger},
        {5, 13, "CURNT Reconnaissance", KeyType::WholeNumber},
        {5, 19, "RPLAY Reconnaissance", KeyType::WholeNumber},
        {5, 21, "DSCHL Reconnaissance", KeyType::WholeNumber},
        {5, 53, "CHAMP Flag Rules", KeyType::FixedValueInteger},
        {5, 58, "CURNT Weather", KeyType::WholeNumber},
        {5, 64, "TIMET Weather", KeyType::WholeNumber},
        {5, 65, "DSCHL Weather", KeyType::WholeNumber},
        {5, 66, "Rain Amount", KeyType::DecimalNumber},
        {5, 67, "RPLAY Weather", KeyType::WholeNumber},
        {5, 68, "CURNT TimeScaledWeather", KeyType::Boolean},
        {5, 76, "DSCHL TimeScaledWeather", KeyType::Boolean},
        {5, 77, "Time Scale Factor", KeyType::DecimalNumber},
        {8, 63, "CURNT Qualify Laps", KeyType::WholeNumber},
        {8, 98, "DSCHL Race Length", KeyType::DecimalNumber},
        {8, 99, "ENDUR Race Length", KeyType::DecimalNumber},
        {8, 100, "CURNT Speed Compensation", KeyType::WholeNumber},
        {8, 117, "DSCHL Opponents", KeyType::WholeNumber},
        {8, 118, "Vehicle Removal", KeyType::DecimalNumber},
        {8, 130, "CURNT Fuel Consumption Multiplier", KeyType::WholeNumber},
        {8, 152, "CHAMP Allowed Vehicles", KeyType::TextString},
        {8, 156, "DSCHL Allowed Vehicles", KeyType::TextString},
        {8, 157, "Inactive Sleep Time", KeyType::WholeNumber},
        {11, 37, "TrackIR Move Back Limit", KeyType::DecimalNumber},
        {11, 38, "Axis [00, 00] Dead Zone", KeyType::DecimalNumber},
        {11, 40, "Axis [00, 00] Center", KeyType::DecimalNumber},
        {11, 62, "Axis [01, 00] Dead Zone", KeyType::DecimalNumber},
        {11, 73, "Axis [01, 03] Center", KeyType::DecimalNumber},
        {11, 109, "Axis [02, 07] Center", KeyType::DecimalNumber},
        {11, 110, "Control - Accelerate", KeyType::TextString},
        {11, 213, "FFB jolt magnitude", KeyType::DecimalNumber},
        {11, 214, "FFB Joy[00] Axis[00] Spring Saturation Pos", KeyType::DecimalNumber},
        {11, 246, "FFB Joy[01] Axis[00] Spring Saturation Pos", KeyType::DecimalNumber},
        {11, 261, "FFB Joy[01] Axis[03] Spring Coefficient Neg", KeyType::DecimalNumber},
        {11, 309, "FFB Joy[02] Axis[07] Spring Coefficient Neg", KeyType::DecimalNumber},
    };
    namespace catalogue = velkin::catalogue;
    // Loops by index so that a failure can name the row.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const catalogue::KeyInfo* key = catalogue::KeyAt(row.section, row.index);
        ASSERT_NE(key, nullptr) << "row " << i;
        EXPECT_EQ(key->name, row.name) << "row " << i;
        EXPECT_EQ(key->type, row.type) << "row " << i;
    }
    // Flag rules and failure rates carry their range across the whole family.
    for (std::int32_t k = 49; k <= 57; ++k)
        EXPECT_EQ(catalogue::KeyAt(5, k)->range.intMax, 2) << k;
    // Keys 0 to 7 are the whole of section 4, which has 8 keys.
    for (std::int32_t k = 0; k <= 7; ++k)
        EXPECT_EQ(catalogue::KeyAt(4, k)->range.intMax, 3) << k;
}

// Keys of the same name in two sections are two keys: writing one leaves the
// other's line and entry alone.
TEST(Catalogue, SameNameInTwoSectionsStaysIndependent) {
    // Two positions that share one name. The name is repeated here so that the test can confirm
    // both positions still refer to it.
    struct Pair {
        std::int32_t section, key, otherSection, otherKey;
        const char* name;
    };
    const Pair pairs[] = {
        {2, 0, 9, 0, "Quick Chat #1"},
        {1, 1, 9, 47, "Vehicle File"},
        {8, 49, 9, 46, "GDB"},
        {8, 53, 9, 44, "Class Filter Index"},
    };
    for (const Pair& pair : pairs) {
        // Each pair is tried both ways round. A write that ignored the section would land on
        // whichever line it met first, so one direction alone could pass by chance.
        for (bool forward : {true, false}) {
            // A new copy for each direction, so that the second run starts from unedited values
            // and the shared fixture keeps its bytes for the other tests.
            ScratchCopy copy("all_keys.plr");
            const std::int32_t s = forward ? pair.section : pair.otherSection;
            const std::int32_t k = forward ? pair.key : pair.otherKey;
            const std::int32_t os = forward ? pair.otherSection : pair.section;
            const std::int32_t ok = forward ? pair.otherKey : pair.key;
            {
                // Lives in an inner block so that it is gone before the path is opened again; the
                // last checks then depend on what reached the disk.
                CZr_PlrFile file(copy.Path().c_str());
                CZr_KeyEntry mine("", "", KeyType::Boolean), other("", "", KeyType::Boolean);
                ASSERT_TRUE(file.GetEntryCopy(s, k, mine));
                ASSERT_TRUE(file.GetEntryCopy(os, ok, other));
                // Both names are asserted before the write: if an index had shifted, the test
                // would edit two unrelated keys and prove nothing about shared names.
                ASSERT_EQ(mine.m_name, pair.name);
                ASSERT_EQ(other.m_name, pair.name);
                EXPECT_EQ(file.WriteKey(s, k, "edited").outcome,
                          velkin::WriteResult::Outcome::Written);
                // Fetched again after the write, because the earlier copy was filled before it and
                // could not show a change to the other entry.
                ASSERT_TRUE(file.GetEntryCopy(os, ok, other));
                EXPECT_EQ(other.m_value, Numbered('v', os, ok));
            }
            // The same two keys read from the saved file: the edited one must hold the new text
            // and the other its original numbered value, which for section 9, key 47 is "v9.47".
            CZr_PlrFile reopened(copy.Path().c_str());
            CZr_KeyEntry mine("", "", KeyType::Boolean), other("", "", KeyType::Boolean);
            ASSERT_TRUE(reopened.GetEntryCopy(s, k, mine));
            ASSERT_TRUE(reopened.GetEntryCopy(os, ok, other));
            EXPECT_EQ(mine.m_value, "edited") << pair.name;
            EXPECT_EQ(other.m_value, Numbered('v', os, ok))
                << pair.name << (forward ? " forward" : " backward");
        }
    }
}

// A range is known exactly where a row names one: a key whose limits differ
// from the defaults knows both limits of that kind, every other key none
// (decimal places alone declare no limit).
TEST(Catalogue, ARangeIsKnownExactlyWhereARowNamesOne) {
    using velkin::catalogue::Range;
    int known = 0;
    for (const velkin::catalogue::KeyInfo& key : velkin::catalogue::AllKeys()) {
        SCOPED_TRACE(std::string(key.section) + " / " + std::string(key.name));
        const Range& r = key.range;
        const bool ints = r.intMin != 0 || r.intMax != 1;
        const bool dbls = r.dblMin != 0.0 || r.dblMax != 1.0;
        EXPECT_EQ(r.Knows(Range::kIntMin), ints);
        EXPECT_EQ(r.Knows(Range::kIntMax), ints);
        EXPECT_EQ(r.Knows(Range::kDblMin), dbls);
        EXPECT_EQ(r.Knows(Range::kDblMax), dbls);
        known += ints || dbls;
    }
    EXPECT_EQ(known, 30 + 8 + 9);  // 30 rows of one key naming a range, two tagged families
}
