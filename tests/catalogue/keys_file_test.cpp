// The `*.keys` reader: which lines describe a key and how, which are
// reported and why; and what the descriptions change in the catalogue.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/Catalogue.h"
#include "catalogue/KeysFile.h"
#include "TestFiles.h"

namespace {

using velkin::catalogue::KeyDescription;
using velkin::catalogue::Range;

// One well-formed line with everything the parser must make of it. The range is compared whole, so
// limits the line leaves out, the decimal places and the flags for known limits all count.
struct GoodLine {
    const char* line;
    KeyType type;
    // Filled in the order whole-number minimum and maximum, decimal minimum and maximum, decimal
    // places, then flags for the limits the line names. A limit not named keeps its default (0 and
    // 1, or 0.0 and 1.0) and its flag stays clear.
    Range range;
    const char* description;
};

TEST(KeysFile, GoodLinesDescribeTheirKey) {
    // An open end is judged by its flag, not its number: "1025.." gives minimum 1025 beside the
    // default maximum 1, and is accepted because only kIntMin is set. "/3" sets the decimal places
    // and no flag at all.
    const GoodLine cases[] = {
        {"Chat\tKERS\tB\t-\tthe hybrid boost, 0 off", KeyType::Boolean, {}, "the hybrid boost, 0 off"},
        {"Multiplayer Options\tClient Port Start\tW\t1025..65535\trange is 1025 - 65535",
         KeyType::WholeNumber, {1025, 65535, 0.0, 1.0, 5, Range::kIntMin | Range::kIntMax},
         "range is 1025 - 65535"},
        {"Mods\tPack Size\tW\t..64\t", KeyType::WholeNumber, {0, 64, 0.0, 1.0, 5, Range::kIntMax}, ""},
        {"Mods\tFirst Port\tW\t1025..\tx", KeyType::WholeNumber,
         {1025, 1, 0.0, 1.0, 5, Range::kIntMin}, "x"},
        {"Mods\tNegative\tW\t-40..-1\tx", KeyType::WholeNumber,
         {-40, -1, 0.0, 1.0, 5, Range::kIntMin | Range::kIntMax}, "x"},
        {"Mods\tTime\tD\t0..20/4\tseconds", KeyType::DecimalNumber,
         {0, 1, 0.0, 20.0, 4, Range::kDblMin | Range::kDblMax}, "seconds"},
        {"Mods\tScale\tD\t/3\tx", KeyType::DecimalNumber, {0, 1, 0.0, 1.0, 3, 0}, "x"},
        {"Mods\tLow\tD\t-0.25..\tx", KeyType::DecimalNumber, {0, 1, -0.25, 1.0, 5, Range::kDblMin}, "x"},
        {"Mods\tMode\tX\t..3\tx", KeyType::FixedValueInteger, {0, 3, 0.0, 1.0, 5, Range::kIntMax}, "x"},
        {" Mods \t Trimmed \tT\t-\t  blanks around fields go  \r", KeyType::TextString, {},
         "blanks around fields go"},
        {"Mods\tLog\tP\t-\tx", KeyType::DirectoryPath, {}, "x"},
        {"Mods\tExe\tF\t-\tx", KeyType::FilePath, {}, "x"},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.line);
        std::string reason;
        const std::optional<KeyDescription> key = velkin::catalogue::ParseKeysLine(c.line, reason);
        ASSERT_TRUE(key) << reason;
        EXPECT_EQ(reason, "");
        EXPECT_EQ(key->type, c.type);
        EXPECT_EQ(key->range, c.range);
        EXPECT_EQ(key->text, c.description);
    }
    // Index 9 is the " Trimmed " row, so a row inserted above it shifts this lookup. The loop
    // compares only type, range and text; the trimmed section and key names are checked here.
    std::string reason;
    const std::optional<KeyDescription> trimmed =
        velkin::catalogue::ParseKeysLine(cases[9].line, reason);
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->section, "Mods");
    EXPECT_EQ(trimmed->key, "Trimmed");
    // No key together with an empty reason means the line had nothing to say, which is how a blank
    // or comment line differs from a bad one. The tabs in the comment row show that "#" is
    // recognised before fields are counted.
    for (const char* nothing : {"", "  \t ", "# a comment\twith\ttabs", "\r"}) {
        EXPECT_FALSE(velkin::catalogue::ParseKeysLine(nothing, reason));
        EXPECT_EQ(reason, "") << nothing;
    }
}

struct BadLine {
    const char* line;
    // A fragment the reason must contain, so the wording around it may change freely.
    const char* reasonHolds;
};

TEST(KeysFile, BadLinesSayWhy) {
    // A line needs exactly five tab-separated fields, so an empty description still needs its tab.
    // An empty range field is not the same as "-" and is refused. "9..3" fails because both limits
    // are named, unlike an open range whose other end is only a default.
    const BadLine cases[] = {
        {"Mods\tPack\tW\t-", "this one has 4"},
        {"Mods\tPack\tW\t-\tx\ty", "this one has 6"},
        {"Mods Pack W - x", "this one has 1"},
        {"\tPack\tB\t-\tx", "section name is empty"},
        {"Mo]ds\tPack\tB\t-\tx", "holds ']'"},
        {"Mods\t\tB\t-\tx", "key name is empty"},
        {"Mods\t;Pack\tB\t-\tx", "cannot be stored"},
        {"Mods\tPa=ck\tB\t-\tx", "cannot be stored"},
        {"Mods\tPack\tQ\t-\tx", "not one of the letters"},
        {"Mods\tPack\tWW\t-\tx", "not one of the letters"},
        {"Mods\tPack\tw\t-\tx", "not one of the letters"},
        {"Mods\tPack\tB\t0..1\tx", "takes no range"},
        {"Mods\tPack\tW\t5\tx", "not written as min..max"},
        {"Mods\tPack\tW\t..\tx", "names no limit"},
        {"Mods\tPack\tW\t1.5..3\tx", "\"1.5\" is not a whole number"},
        {"Mods\tPack\tW\t0..99999999999\tx", "is not a whole number"},
        {"Mods\tPack\tW\t9..3\tx", "above the greatest"},
        {"Mods\tPack\tW\t0..3/2\tx", "only a Decimal Number key"},
        {"Mods\tPack\tD\t0..x\tx", "\"x\" is not a number"},
        {"Mods\tPack\tD\t0..1/-1\tx", "decimal places"},
        {"Mods\tPack\tD\t0..1/99\tx", "decimal places"},
        {"Mods\tPack\tW\t\tx", "not written as min..max"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.line);
        std::string reason;
        EXPECT_FALSE(velkin::catalogue::ParseKeysLine(c.line, reason));
        EXPECT_NE(reason.find(c.reasonHolds), std::string::npos) << reason;
    }
}

// A file: blank and comment lines say nothing; each bad line is reported
// once, by its number, and the lines around it stand.
TEST(KeysFile, AFileReportsEachBadLineByNumberAndKeepsTheRest) {
    // Blank and comment lines still count towards the numbering: the "Z" line is 4 and the
    // two-field "Mods\tD" is 6. The byte order mark must be dropped before the first line is
    // parsed, or "#" would not come first and that line would be reported too. CRLF and LF endings
    // are mixed on purpose.
    velkin::catalogue::KeysRead read;
    velkin::catalogue::ParseKeysText(
        "\xEF\xBB\xBF# ports\r\nMods\tA\tW\t-\tfirst\r\n\r\nMods\tB\tZ\t-\tbad\r\n"
        "Mods\tC\tB\t-\tthird\nMods\tD\n",
        "my.keys", read);
    ASSERT_EQ(read.keys.size(), 2u);
    EXPECT_EQ(read.keys[0].key, "A");
    EXPECT_EQ(read.keys[1].key, "C");
    ASSERT_EQ(read.problems.size(), 2u);
    EXPECT_EQ(read.problems[0].line, 4u);
    EXPECT_EQ(read.problems[1].line, 6u);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix:
    // file, line number, then reason.
    EXPECT_EQ(read.problems[0].Text().rfind("my.keys:4: the type \"Z\"", 0), 0u)
        << read.problems[0].Text();
}

TEST(KeysFile, AFolderIsReadFileByFileInNameOrder) {
    testsupport::ScratchFolder folder{"velkin-keys"};
    // Written before a.keys, so creation order cannot pass for name order. The text in c.txt has
    // four fields and would add a problem if it were read.
    testsupport::WriteBytes((folder / "b.keys").string(), "Mods\tPack\tW\t..9\tfrom b\n");
    testsupport::WriteBytes((folder / "a.keys").string(), "Mods\tPack\tB\t-\tfrom a\nbad\n");
    testsupport::WriteBytes((folder / "c.txt").string(), "not\ta\tkeys\tfile\n");
    const velkin::catalogue::KeysRead read = velkin::catalogue::ReadKeysFolder(folder.Path());
    // Both descriptions of Mods / Pack are kept: reading does not merge duplicates, and file order
    // decides which comes later.
    ASSERT_EQ(read.keys.size(), 2u);
    EXPECT_EQ(read.keys[0].text, "from a");
    EXPECT_EQ(read.keys[1].text, "from b");
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].file.filename(), "a.keys");
    EXPECT_EQ(read.problems[0].line, 2u);
    EXPECT_TRUE(velkin::catalogue::ReadKeysFolder(folder / "none").keys.empty());
}

// A line on a catalogue key replaces its type and range; one on another key
// makes it known; the next call puts the catalogue back as built.
TEST(KeysFile, DescriptionsReplaceAndExtendTheCatalogue) {
    using velkin::catalogue::FindDescribed;
    using velkin::catalogue::FindKey;
    const KeyDescription lines[] = {
        {"Multiplayer Options", "client port start", KeyType::WholeNumber,
         {1025, 65535, 0.0, 1.0, 5, Range::kIntMin | Range::kIntMax}, "ports"},
        {"Mods", "Pack", KeyType::Boolean, {}, "first"},
        {"MODS", "pack", KeyType::WholeNumber, {}, "the later line stands"},
    };
    // This changes the catalogue that every lookup in the process shares, so it has to be reset
    // before other tests look keys up.
    velkin::catalogue::UseDescriptions(lines);
    const auto* port = FindKey("Multiplayer Options", "Client Port Start");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->range.intMin, 1025);
    EXPECT_EQ(port->origin, velkin::KeyOrigin::KeysFile);
    EXPECT_EQ(port->description, "ports");
    // FindDescribed answers only for keys the catalogue lacks, even though this one now carries a
    // description.
    EXPECT_EQ(FindDescribed("Multiplayer Options", "Client Port Start"), nullptr);  // the catalogue's
    const auto* pack = FindDescribed(" mods ", "PACK");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->type, KeyType::WholeNumber);
    EXPECT_EQ(pack->description, "the later line stands");
    EXPECT_EQ(FindDescribed("Mods", "Other"), nullptr);

    // An empty list drops all descriptions. The pointer taken earlier is read again below, so
    // catalogue entries must be restored in place and not reallocated.
    velkin::catalogue::UseDescriptions({});
    EXPECT_EQ(port->range, Range{});
    EXPECT_EQ(port->origin, velkin::KeyOrigin::Catalogue);
    EXPECT_EQ(FindDescribed("Mods", "Pack"), nullptr);
}

}  // namespace
