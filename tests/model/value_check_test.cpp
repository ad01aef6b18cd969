// The words of the validity line (and of the command-line check) for each
// type, on a table of texts.
#include <gtest/gtest.h>

#include <string>

#include "model/KeyEntry.h"
#include "model/ValueCheck.h"
#include "catalogue/Catalogue.h"

namespace {

namespace catalogue = velkin::catalogue;

// Builds the key that the first two tests check. Both pairs of limits are filled whatever the
// type, so one helper serves whole and decimal numbers: "6" is held against 0 to 5, "1.6" against
// 0.5 to 1.5. The limits do not bind a FixedValueInteger, as "-7" passes with the same entry.
CZr_KeyEntry Entry(KeyType type) {
    CZr_KeyEntry entry("S", "K", type);
    entry.m_range.intMin = 0;
    entry.m_range.intMax = 5;
    entry.m_range.dblMin = 0.5;
    entry.m_range.dblMax = 1.5;
    // The number of places has no bit in `known`; it counts even when no limit is declared.
    entry.m_range.decimals = 2;
    // Without these bits the numbers above would be mere filler, and rows such as "6" would pass.
    entry.m_range.known = catalogue::Range::kIntMin | catalogue::Range::kIntMax |
                          catalogue::Range::kDblMin | catalogue::Range::kDblMax;
    return entry;
}

// One row: an empty `expected` means that the text fits the type.
struct Case {
    KeyType type;
    const char* text;
    const char* expected;
};

TEST(ValueCheck, SaysWhatDoesNotFitEachType) {
    // The rows also fix which complaint wins. "99999999999" is too big for 32 bits, yet it is a
    // whole number out of range, not a malformed one. "1.50000" passes with two places allowed
    // because its trailing zeros do not count, while "1.255" lies within the limits and fails on
    // its places alone.
    const Case cases[] = {
        {KeyType::Boolean, "0", ""},
        {KeyType::Boolean, " 1\t", ""},
        {KeyType::Boolean, "2", "Not 0 or 1"},
        {KeyType::Boolean, "true", "Not 0 or 1"},
        {KeyType::Boolean, "", "Not 0 or 1"},
        {KeyType::WholeNumber, "5", ""},
        {KeyType::WholeNumber, "+0", ""},
        {KeyType::WholeNumber, "6", "Outside the range 0 to 5"},
        {KeyType::WholeNumber, "-1", "Outside the range 0 to 5"},
        {KeyType::WholeNumber, "99999999999", "Outside the range 0 to 5"},
        {KeyType::WholeNumber, "2.0", "Not a whole number"},
        {KeyType::WholeNumber, "0x3", "Not a whole number"},
        {KeyType::WholeNumber, "", "Not a whole number"},
        {KeyType::DecimalNumber, "1.25", ""},
        {KeyType::DecimalNumber, "1", ""},
        {KeyType::DecimalNumber, ".5", ""},
        {KeyType::DecimalNumber, "1.50000", ""},
        {KeyType::DecimalNumber, "1.255", "More than 2 decimal places"},
        {KeyType::DecimalNumber, "1.6", "Outside the range 0.5 to 1.5"},
        {KeyType::DecimalNumber, "-1", "Outside the range 0.5 to 1.5"},
        {KeyType::DecimalNumber, "1.2.3", "Not a number"},
        {KeyType::DecimalNumber, "1e0", "Not a number"},
        {KeyType::DecimalNumber, ".", "Not a number"},
        {KeyType::FixedValueInteger, "-7", ""},
        {KeyType::FixedValueInteger, "7.5", "Not a whole number"},
        {KeyType::TextString, "anything \"at\" all", ""},
        {KeyType::FilePath, "", ""},
        {KeyType::DirectoryPath, "C:\\Games", ""},
    };
    for (const Case& c : cases) {
        // A failed row does not stop the loop, so the type and the quoted text are printed to tell
        // which row it was.
        EXPECT_EQ(velkin::CheckValue(Entry(c.type), c.text), c.expected)
            << KeyTypeName(c.type) << " \"" << c.text << "\"";
    }
}

TEST(ValueCheck, OneDecimalPlaceIsSingular) {
    // The values below lie between 0.5 and 1.5, so that only the decimal places can be at fault.
    CZr_KeyEntry entry = Entry(KeyType::DecimalNumber);
    entry.m_range.decimals = 1;
    EXPECT_EQ(velkin::CheckValue(entry, "1.25"), "More than 1 decimal place");
    entry.m_range.decimals = 0;
    EXPECT_EQ(velkin::CheckValue(entry, "1.2"), "More than 0 decimal places");
    // The zero after the point is not a decimal place in use: "1.0" fits even where none is
    // allowed.
    EXPECT_EQ(velkin::CheckValue(entry, "1.0"), "");
}

}  // namespace

namespace {

// Only a declared limit is a limit: the validity line, the Keys list's
// colour and the valid-values text, for ranges known in full, in part and
// not at all, and for a value the catalogue's type does not allow.
struct KnownRangeCase {
    const char* what;
    KeyType type;
    catalogue::Range range;
    const char* value;
    const char* line;   // the validity line
    const char* valid;  // Valid Key Values
};

TEST(ValueCheck, OnlyDeclaredLimitsAreLimits) {
    using R = catalogue::Range;
    // Nothing is declared here, but the defaults still matter: the "decimal, no range" row expects
    // the 5 places that an untouched Range carries.
    const R none{};
    // The minimum of 0 is filled in but not declared, which is why "-5" passes.
    const R maxOnly{0, 65535, 0.0, 1.0, 5, R::kIntMax};
    // The undeclared maximum of 1 is below the minimum on purpose: were it read as a limit,
    // "54297" would fail.
    const R minOnly{1025, 1, 0.0, 1.0, 5, R::kIntMin};
    const R both{20, 3600, 0.0, 1.0, 5, R::kIntMin | R::kIntMax};
    // The two texts write this limit differently: "More than 20" in the validity line, "up to
    // 20.000000" in the valid values.
    const R dblMax{0, 1, 0.0, 20.0, 4, R::kDblMax};
    const R places{0, 1, 0.0, 1.0, 4, 0};
    const KnownRangeCase cases[] = {
        {"no range declared", KeyType::WholeNumber, none, "34297", "",
         "No range is known for this key: any whole number"},
        {"no range, negative", KeyType::WholeNumber, none, "-40", "",
         "No range is known for this key: any whole number"},
        {"no range, not a number", KeyType::WholeNumber, none, "fast", "Not a whole number",
         "No range is known for this key: any whole number"},
        {"decimal, no range", KeyType::DecimalNumber, none, "75.5", "",
         "No range is known for this key: any decimal number, 5 decimal places"},
        {"decimal, places still count", KeyType::DecimalNumber, places, "2.12345",
         "More than 4 decimal places",
         "No range is known for this key: any decimal number, 4 decimal places"},
        {"maximum declared, within", KeyType::WholeNumber, maxOnly, "-5", "",
         "Valid range is up to 65535"},
        {"maximum declared, broken", KeyType::WholeNumber, maxOnly, "65536", "More than 65535",
         "Valid range is up to 65535"},
        {"minimum declared, within", KeyType::WholeNumber, minOnly, "54297", "",
         "Valid range is 1025 or more"},
        {"minimum declared, broken", KeyType::WholeNumber, minOnly, "80", "Less than 1025",
         "Valid range is 1025 or more"},
        {"declared range broken", KeyType::WholeNumber, both, "19", "Outside the range 20 to 3600",
         "Valid range is 20 to 3600"},
        {"declared range kept", KeyType::WholeNumber, both, "3600", "",
         "Valid range is 20 to 3600"},
        {"decimal maximum broken", KeyType::DecimalNumber, dblMax, "20.5", "More than 20",
         "Valid range is up to 20.000000, 4 decimal places"},
        {"a Boolean key holding 3", KeyType::Boolean, none, "3", "Not 0 or 1",
         "True / False value.  0= false, 1 = true"},
    };
    for (const KnownRangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        CZr_KeyEntry entry("S", "K", c.type, c.range);
        // ValueIsFault is given no text of its own, so the entry must hold the same value that
        // CheckValue is handed.
        entry.m_value = c.value;
        EXPECT_EQ(velkin::CheckValue(entry, c.value), c.line);
        // A value is a fault exactly when its validity line has words, which keeps the colour and
        // the line from disagreeing.
        EXPECT_EQ(velkin::ValueIsFault(entry), *c.line != '\0');
        EXPECT_EQ(velkin::ValidValuesText(entry), c.valid);
    }
}

// The catalogue's own rows: a key whose row names no range knows none, one
// naming a maximum knows the range from 0, one naming decimal places alone
// knows no limit.
TEST(ValueCheck, TheCatalogueDeclaresOnlyTheRangesItsRowsName) {
    const struct {
        const char* section;
        const char* key;
        const char* valid;
    } cases[] = {
        {"Multiplayer Options", "Client Port Start", "No range is known for this key: any whole number"},
        {"Driving Aids", "Steering Help Functionality", "Valid range is 0 to 5"},
        {"Driving Aids", "MoTeC Minimum Time", "Valid range is 20 to 3600"},
        {"Controls", "Freelook Down Limit", "Valid range is -0.250000 to 0.000000, 5 decimal places"},
        {"Graphic Options", "Rearview Width",
         "No range is known for this key: any decimal number, 4 decimal places"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const catalogue::KeyInfo* info = catalogue::FindKey(c.section, c.key);
        // The entry below is built through this pointer, so a missing key has to end the test
        // here; the rows after it are then not run.
        ASSERT_NE(info, nullptr);
        // Type and range both come from the catalogue's row, so a change to that row shows up in
        // the expected text.
        CZr_KeyEntry entry(info->section, info->name, info->type, info->range);
        EXPECT_EQ(velkin::ValidValuesText(entry), c.valid);
    }
}

// A Boolean key's stored value: True or False while it has the type's form,
// else as the game wrote it, so that the validity line's word can be seen.
TEST(ValueCheck, ABooleanValueBreakingItsFormIsShownAsStored) {
    // Display is stricter than the check in one case and milder in another: " 1" passes CheckValue
    // but shows as False, since only a bare "1" is True, and an empty value also shows as False
    // though CheckValue calls it "Not 0 or 1".
    const struct {
        KeyType type;
        const char* stored;
        const char* shown;
    } cases[] = {
        {KeyType::Boolean, "1", "True"},   {KeyType::Boolean, "0", "False"},
        {KeyType::Boolean, "", "False"},   {KeyType::Boolean, " 1", "False"},
        {KeyType::Boolean, "3", "3"},      {KeyType::Boolean, "true", "true"},
        {KeyType::WholeNumber, "1", "1"},  {KeyType::TextString, "", ""},
    };
    for (const auto& c : cases) {
        CZr_KeyEntry entry("S", "K", c.type);
        // The stored text goes in `m_fileValue`, not in the `m_value` that the validity tests
        // fill.
        entry.m_fileValue = c.stored;
        EXPECT_EQ(velkin::StoredValueText(entry), c.shown) << "\"" << c.stored << "\"";
    }
}

// An inferred key has no limits to break, but its type still binds: "123456" passes and "big" does
// not.
TEST(ValueCheck, AKeyKnownFromItsValueAloneTakesAnyValue) {
    CZr_KeyEntry entry("Mods", "Pack Size", KeyType::WholeNumber);
    // The origin picks the text: a catalogue key without a range would read "No range is known for
    // this key" instead.
    entry.m_origin = velkin::KeyOrigin::Inferred;
    EXPECT_EQ(velkin::ValidValuesText(entry), "Not in the catalogue: any value is stored as typed");
    EXPECT_EQ(velkin::CheckValue(entry, "123456"), "");
    EXPECT_EQ(velkin::CheckValue(entry, "big"), "Not a whole number");
}

}  // namespace
