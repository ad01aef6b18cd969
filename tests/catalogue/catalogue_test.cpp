// The key catalogue, whole: every declared key against the reference table,
// and the properties of the table a transcription slip would break.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "CatalogueTestSupport.h"
#include "player/PlrFile.h"
#include "tests/common/SectionNames.h"

using namespace cattest;

namespace {

// all_keys.plr holds key K of section S as  Name="vS.K"//cS.K
// (built with += : GCC 12 misreports "v" + std::to_string(...) under -Wrestrict)
std::string Numbered(char letter, std::int32_t section, std::int32_t key) {
    std::string text(1, letter);
    text += std::to_string(section);
    text += '.';
    text += std::to_string(key);
    return text;
}
std::string FixtureValue(const RefKey& key) {
    return Numbered('v', key.section, key.index);
}
std::string FixtureComment(const RefKey& key) {
    return Numbered('c', key.section, key.index);
}

// Every catalogue field of the entry against the reference row; false (and
// the differences reported) on any mismatch.
bool MatchesReference(const CZr_KeyEntry& entry, const RefKey& ref) {
    const std::string where =
        ref.sectionName + " #" + std::to_string(ref.index) + " \"" + ref.name + "\"";
    bool ok = true;
    auto check = [&](bool same, const char* field) {
        if (!same) {
            ADD_FAILURE() << where << ": " << field << " differs";
            ok = false;
        }
    };
    check(entry.m_name == ref.name, ("name \"" + entry.m_name + "\"").c_str());
    check(entry.m_section == ref.sectionName, "section");
    check(entry.m_type == ref.type, "type");
    check(entry.m_intMin == ref.intMin, "int min");
    check(entry.m_intMax == ref.intMax, "int max");
    check(entry.m_dblMin == ref.dblMin, "decimal min");
    check(entry.m_dblMax == ref.dblMax, "decimal max");
    check(entry.m_decimals == ref.decimals, "decimal places");
    return ok;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

TEST(Catalogue, ReferenceTableHoldsTwelveSectionsOf816Keys) {
    const auto& ref = Reference();
    ASSERT_EQ(ref.size(), 816u);
    std::map<std::int32_t, std::int32_t> counts;
    for (const RefKey& key : ref)
        ++counts[key.section];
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
        CZr_KeyEntry copy("", "", KeyType::Boolean);
        ASSERT_TRUE(file.GetEntryCopy(ref.section, ref.index, copy))
            << ref.sectionName << " #" << ref.index;
        const bool sameValue = copy.m_value == FixtureValue(ref);
        const bool sameComment = copy.m_comment == FixtureComment(ref);
        EXPECT_TRUE(sameValue && sameComment)
            << ref.sectionName << " \"" << ref.name << "\" read \"" << copy.m_value << "\" // \""
            << copy.m_comment << "\"";
        if (!(MatchesReference(copy, ref) && sameValue && sameComment) && ++mismatches > 20)
            FAIL() << "more than 20 keys differ, stopping";
        ++total;
    }
    EXPECT_EQ(total, 816);

    std::int32_t sum = 0;
    for (std::int32_t s = 0; s < kSections; ++s)
        sum += file.HighestKeyIndex(s) + 1;
    EXPECT_EQ(sum, 816);
}

TEST(Catalogue, SectionNamesAndSizesInPlayerFileOrder) {
    const std::string path = DataPath("all_keys.plr");
    CZr_PlrFile file(path.c_str());
    std::vector<std::string> names;
    for (const char* name = file.FirstSectionName(); name; name = file.NextSectionName())
        names.push_back(name);
    EXPECT_EQ(names, kSectionNames);

    std::map<std::int32_t, std::int32_t> refCounts;
    for (const RefKey& key : Reference())
        ++refCounts[key.section];
    for (std::int32_t s = 0; s < kSections; ++s)
        EXPECT_EQ(file.HighestKeyIndex(s), refCounts[s] - 1)
            << kSectionNames[static_cast<std::size_t>(s)];
}

// A file without the sections still lists every key with its catalogue name,
// type and range, and with an empty value and comment.
TEST(Catalogue, EveryKeyIsListedWhenTheFileIsMissing) {
    const std::string path = DataPath("no_such_profile.plr");
    for (std::int32_t s = 0; s < kSections; ++s) {
        auto section = MakeSection(s, path.c_str());
        ASSERT_TRUE(section);
        std::int32_t listed = 0;
        for (const RefKey& ref : Reference()) {
            if (ref.section != s)
                continue;
            ++listed;
            const CZr_KeyEntry* entry = section->EntryAt(ref.index);
            ASSERT_NE(entry, nullptr) << ref.sectionName << " #" << ref.index;
            EXPECT_TRUE(MatchesReference(*entry, ref));
            EXPECT_EQ(entry->m_value, "");
            EXPECT_EQ(entry->m_comment, "");
        }
        EXPECT_EQ(section->HighestKeyIndex(), listed - 1);
        EXPECT_EQ(section->EntryAt(listed), nullptr);

        // The key-name iteration lists the same names in index order.
        char buffer[512];
        std::int32_t index = 0;
        section->ResetKeyCursor();
        while (section->NextKeyName(buffer, sizeof buffer))
            EXPECT_EQ(buffer, section->EntryAt(index++)->m_name);
        EXPECT_EQ(index, listed);
    }
}

// Lookups ignore case, so two names of one section that differ only in case
// would read and write the same line.
TEST(Catalogue, NoNameTwiceWithinASectionIgnoringCase) {
    const std::string path = DataPath("no_such_profile.plr");
    for (std::int32_t s = 0; s < kSections; ++s) {
        auto section = MakeSection(s, path.c_str());
        std::set<std::string> seen;
        for (std::int32_t k = 0; k <= section->HighestKeyIndex(); ++k) {
            const std::string& name = section->EntryAt(k)->m_name;
            EXPECT_FALSE(name.empty()) << section->SectionName() << " #" << k;
            EXPECT_TRUE(seen.insert(Lower(name)).second)
                << section->SectionName() << " declares \"" << name << "\" twice";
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
    const std::string path = DataPath("no_such_profile.plr");
    std::unique_ptr<CZr_Section> sections[kSections];
    for (std::int32_t s = 0; s < kSections; ++s)
        sections[s] = MakeSection(s, path.c_str());
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const CZr_KeyEntry* entry = sections[row.section]->EntryAt(row.index);
        ASSERT_NE(entry, nullptr) << "row " << i;
        EXPECT_EQ(entry->m_name, row.name) << "row " << i;
        EXPECT_EQ(entry->m_type, row.type) << "row " << i;
    }
    // Flag rules and failure rates carry their range across the whole family.
    for (std::int32_t k = 49; k <= 57; ++k)
        EXPECT_EQ(sections[5]->EntryAt(k)->m_intMax, 2) << k;
    for (std::int32_t k = 0; k <= 7; ++k)
        EXPECT_EQ(sections[4]->EntryAt(k)->m_intMax, 3) << k;
}

// Keys of the same name in two sections are two keys: writing one leaves the
// other's line and entry alone.
TEST(Catalogue, SameNameInTwoSectionsStaysIndependent) {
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
        for (bool forward : {true, false}) {
            ScratchCopy copy("all_keys.plr");
            const std::int32_t s = forward ? pair.section : pair.otherSection;
            const std::int32_t k = forward ? pair.key : pair.otherKey;
            const std::int32_t os = forward ? pair.otherSection : pair.section;
            const std::int32_t ok = forward ? pair.otherKey : pair.key;
            {
                CZr_PlrFile file(copy.Path().c_str());
                CZr_KeyEntry mine("", "", KeyType::Boolean), other("", "", KeyType::Boolean);
                ASSERT_TRUE(file.GetEntryCopy(s, k, mine));
                ASSERT_TRUE(file.GetEntryCopy(os, ok, other));
                ASSERT_EQ(mine.m_name, pair.name);
                ASSERT_EQ(other.m_name, pair.name);
                EXPECT_TRUE(file.WriteKey(s, k, "edited"));
                ASSERT_TRUE(file.GetEntryCopy(os, ok, other));
                EXPECT_EQ(other.m_value, Numbered('v', os, ok));
            }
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
