// The words of the validity line (and of the command-line check) for each
// type, on a table of texts.
#include <gtest/gtest.h>

#include <string>

#include "model/KeyEntry.h"
#include "model/ValueCheck.h"

namespace {

// Builds the key each check runs against, with both ranges and the decimal limit filled in
// whatever the type. A row of any type can thus share it, and a test that needs another limit
// changes its own copy.
CZr_KeyEntry Entry(KeyType type) {
    CZr_KeyEntry entry("S", "K", type);
    entry.m_range.intMin = 0;
    entry.m_range.intMax = 5;
    entry.m_range.dblMin = 0.5;
    entry.m_range.dblMax = 1.5;
    entry.m_range.decimals = 2;
    return entry;
}

// One row of the table; an empty `expected` means the text fits the type.
struct Case {
    KeyType type;
    const char* text;
    const char* expected;
};

TEST(ValueCheck, SaysWhatDoesNotFitEachType) {
    // Both bounds belong to the range: 5 and 1.50000 pass, the latter because trailing zeros don't
    // count as decimal places. 99999999999, too big for 32 bits, must still be reported as out of
    // range and not as malformed. -7 passes as a FixedValueInteger although the entry's range
    // starts at 0.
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
        // The rows share this one line, so the message names the type and text that failed.
        EXPECT_EQ(velkin::CheckValue(Entry(c.type), c.text), c.expected)
            << KeyTypeName(c.type) << " \"" << c.text << "\"";
    }
}

TEST(ValueCheck, OneDecimalPlaceIsSingular) {
    CZr_KeyEntry entry = Entry(KeyType::DecimalNumber);
    entry.m_range.decimals = 1;
    EXPECT_EQ(velkin::CheckValue(entry, "1.25"), "More than 1 decimal place");
    // Zero takes the plural. 1.2 lies within 0.5 to 1.5, so only its decimal place can be refused,
    // while the zero in 1.0 isn't counted.
    entry.m_range.decimals = 0;
    EXPECT_EQ(velkin::CheckValue(entry, "1.2"), "More than 0 decimal places");
    EXPECT_EQ(velkin::CheckValue(entry, "1.0"), "");
}

}  // namespace
