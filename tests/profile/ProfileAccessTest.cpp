// Reading and writing ordinary profile files: the results the platform's
// private-profile functions give on the same input.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ProfileTestFiles.h"

namespace velkin::testing {
namespace {

using ProfileRead = ScratchFolder;

// One file's bytes, one lookup in it, and what the lookup must give. The loop passes "***" as the
// default, so "***" with a count of 3 marks a row where the key must not be found. An empty text
// with a count of 0 marks a key that is there with no value, for which the default must not step
// in.
struct ReadCase {
    std::string file;
    const char* section;
    const char* key;
    const char* expected;
    // The characters placed in the buffer without the closing NUL, as the function returns them:
    // "Bob" gives 3.
    std::int32_t count;
};

// Each row gets a file of its own and is judged on both text and count. Quotes show the trimming
// order: blanks outside go first, then one matching outer pair. So "a"b" in quotes gives a"b with
// count 3, three quotes in a row leave one, and an opening quote closed by an apostrophe stays
// whole at 5 characters. Blanks inside a removed pair survive.
TEST_F(ProfileRead, FindsValuesAsThePlatformDoes) {
    const std::vector<ReadCase> cases = {
        // letter case, blanks around names and values, blanks in brackets
        {"[Driver]\r\nPlayer Name=Bob\r\n", "DRIVER", "player name", "Bob", 3},
        {"[Driver]\r\n  Player Name  =  Bob  \r\n", "Driver", " Player Name ", "Bob", 3},
        {"[Driver]\r\n\tTabbed\t=\tT\t\r\n", "Driver", "Tabbed", "T", 1},
        {"[Driver]\r\nPlayer Name=Bob\r\n", "Driver", "Player  Name", "***", 3},
        {"[ DRIVING AIDS ]\r\nSteering Help=1\r\n", "Driving Aids", "steering help", "1", 1},
        {"   [Game]\r\n   B=2\r\n", "Game", "B", "2", 1},
        {"A=0\r\n; c\r\n[S]\r\nA=1\r\n", "", "A", "0", 1},
        // line ends
        {"[S]\rA=1\rB=2\r[T]\rC=3\r", "T", "C", "3", 1},
        {"[S]\nA=1\nB=2\n", "S", "B", "2", 1},
        {"[S]\r\nA=1\nB=2\r[T]\n\rC=3", "T", "C", "3", 1},
        {"[S]\r\nA=x\ry\r\n", "S", "A", "x", 1},
        // values: trimming, quotes, no comment stripping, empty
        {"[S]\r\nA=  v v  \r\n", "S", "A", "v v", 3},
        {"[S]\r\nA=\x0Bv\x0C\r\n", "S", "A", "v", 1},
        {"[S]\r\nA=\"abc\"\r\n", "S", "A", "abc", 3},
        {"[S]\r\nA='abc'\r\n", "S", "A", "abc", 3},
        {"[S]\r\nA=\"abc\r\n", "S", "A", "\"abc", 4},
        {"[S]\r\nA=\"abc'\r\n", "S", "A", "\"abc'", 5},
        {"[S]\r\nA=\" abc \"\r\n", "S", "A", " abc ", 5},
        {"[S]\r\nA=\"a\"b\"\r\n", "S", "A", "a\"b", 3},
        {"[S]\r\nA=\"\"\"\r\n", "S", "A", "\"", 1},
        {"[S]\r\nA=\"1\" // note\r\n", "S", "A", "\"1\" // note", 11},
        {"[S]\r\nA=1 ; note\r\n", "S", "A", "1 ; note", 8},
        {"[S]\r\nA=\r\n", "S", "A", "", 0},
        {"[S]\r\nA= \t \r\n", "S", "A", "", 0},
        {"[S]\r\nA=x=y\r\n", "S", "A", "x=y", 3},
        // what is not a key
        {"[S]\r\nJunk line\r\n", "S", "Junk line", "***", 3},
        {"[S]\r\n;A=1\r\n", "S", "A", "***", 3},
        {";[S]\r\nX=0\r\n[S]\r\nA=1\r\n", "S", "X", "***", 3},
        {"[S]\r\nC\r\n", "S", "C", "***", 3},
        // first section, first key
        {"[S]\r\nA=1\r\nA=2\r\na=3\r\n", "S", "A", "1", 1},
        {"[S]\r\nA=1\r\n[T]\r\nX=0\r\n[s]\r\nA=2\r\nB=3\r\n", "S", "B", "***", 3},
        // missing section or key, 8-bit bytes unchanged, ASCII-only case folding
        {"[S]\r\nA=1", "T", "A", "***", 3},
        {"[S]\r\nL=\xE9t\xE9\r\n", "S", "L", "\xE9t\xE9", 3},
        {"[\xC4rger]\r\n\xC9t\xE9=1\r\n", "\xE4rger", "\xC9t\xE9", "***", 3},
        // a NUL ends what the line says, the next lines are read
        {std::string("[S]\r\nA=1\0x\r\nB=2\r\n", 17), "S", "B", "2", 1},
    };
    // Numbers the files, so no row can be answered from the content of the row before it.
    int n = 0;
    for (const ReadCase& c : cases) {
        const std::string path = Make(Numbered("case", n++) + ".ini", c.file);
        // No row expects -1, so a read that leaves the count unset fails the check below.
        std::int32_t count = -1;
        EXPECT_EQ(Read(path, c.section, c.key, "***", kProfileBufferSize, &count), c.expected)
            << "file: " << c.file << " key: " << c.key;
        EXPECT_EQ(count, c.count) << "file: " << c.file << " key: " << c.key;
    }
}

TEST_F(ProfileRead, NulInsideAValueEndsIt) {
    // The length 12 is given because a plain literal would stop at the NUL: 5 bytes for the
    // section line, 3 for A=1, then the NUL, the x and the line end.
    const std::string path = Make("nul-byte.ini", std::string("[S]\r\nA=1\0x\r\n", 12));
    EXPECT_EQ(Read(path, "S", "A"), "1");
}

TEST_F(ProfileRead, CutsToTheBufferAndCountsWhatItPlaced) {
    // A's value is 600 characters, 300 of a and then 300 of b, so a cut shows exactly where it
    // fell.
    const std::string path = Make(
        "long.ini", "[S]\r\nA=" + std::string(300, 'a') + std::string(300, 'b') + "\r\nS=ab\r\n");
    std::int32_t count = 0;
    // Of 512 places one goes to the closing NUL, which leaves 511: the 300 a's and 211 of the b's.
    const std::string value = Read(path, "S", "A", "***", 512, &count);
    EXPECT_EQ(count, 511);
    EXPECT_EQ(value, std::string(300, 'a') + std::string(211, 'b'));
    // The smallest buffer that holds the value whole: 600 characters and the NUL.
    EXPECT_EQ(Read(path, "S", "A", "***", 601, &count).size(), 600u);

    // A size of 1 has room for the NUL alone, so the text is empty and the count 0 although the
    // key is there.
    for (const auto& [size, expected] :
         std::vector<std::pair<std::int32_t, std::string>>{{1, ""}, {2, "a"}, {3, "ab"}}) {
        EXPECT_EQ(Read(path, "S", "S", "***", size, &count), expected);
        EXPECT_EQ(count, static_cast<std::int32_t>(expected.size()));
    }
    // With a size of 0 not even the closing NUL may be written. A single char is buffer enough,
    // and its 'z' shows that nothing touched it.
    char untouched = 'z';
    EXPECT_EQ(ProfileReadString("S", "S", "***", &untouched, 0, path.c_str()), 0);
    EXPECT_EQ(untouched, 'z');
}

// The default passes through rules of its own: trailing spaces go, while leading blanks and tabs
// stay. It is then cut to the buffer like a value.
TEST_F(ProfileRead, DefaultLosesTrailingSpacesAndIsCut) {
    const std::string path = Make("d.ini", "[S]\r\nA=1\r\n");
    std::int32_t count = 0;
    EXPECT_EQ(Read(path, "S", "Missing", "*** ", 512, &count), "***");
    EXPECT_EQ(count, 3);
    // The last character is a tab, which is not a space, so the trimming stops at once and the
    // text comes back whole.
    EXPECT_EQ(Read(path, "S", "Missing", " x \t", 512), " x \t");
    // A null default counts as an empty one.
    EXPECT_EQ(Read(path, "S", "Missing", nullptr, 512, &count), "");
    EXPECT_EQ(count, 0);
    // Five places hold four characters and the NUL.
    EXPECT_EQ(Read(path, "S", "Missing", "0123456789", 5, &count), "0123");
    EXPECT_EQ(count, 4);
}

// The number is read from the front of the value after its blanks and one quote pair are gone, and
// stops at the first character that does not fit: 12abc gives 12. The prefixes 0x, 0b and 0o count
// in lower case, and a bare leading 0 does not mean octal. Too large a number keeps its low 32
// bits: 99999999999 is 0x174876E7FF, which leaves 0x4876E7FF, and 4294967295 becomes -1.
TEST_F(ProfileRead, IntegerAsThePlatformParsesIt) {
    const std::vector<std::pair<const char*, std::int32_t>> cases = {
        {"12abc", 12},
        {" 7", 7},
        {"-3", -3},
        {"yes", 0},
        {"+5", 5},
        {"\"5\"", 5},
        {"\"1\" // note", 0},
        {"0x10", 16},
        {"0X1f", 0},
        {"-0x10", -16},
        {"0b101", 5},
        {"0o17", 15},
        {"010", 10},
        {"1.5", 1},
        {"0x", 0},
        {"--3", 0},
        {"- 3", 0},
        {"4294967295", -1},
        {"0xFFFFFFFF", -1},
        {"2147483648", INT32_MIN},
        {"-2147483649", INT32_MAX},
        {"99999999999", 0x4876E7FF},
        {"\t8", 8},
    };
    std::string file = "[S]\r\n";
    // One file holds the whole table, with a numbered key for each row, since the values
    // themselves could not serve as names.
    for (std::size_t i = 0; i < cases.size(); ++i)
        file += Numbered("k", i) + "=" + cases[i].first + "\r\n";
    file += "empty=\r\n";
    const std::string path = Make("int.ini", file);
    // No row expects 77, so a default given in place of a parsed number would show. Text that is
    // no number, such as yes, gives 0 and not the default.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(ProfileReadInt("S", (Numbered("k", i)).c_str(), 77, path.c_str()),
                  cases[i].second)
            << cases[i].first;
    // An empty value gives the default here, whereas reading the same kind of line as a string
    // gives the empty text.
    EXPECT_EQ(ProfileReadInt("S", "empty", 77, path.c_str()), 77);
    EXPECT_EQ(ProfileReadInt("S", "missing", 77, path.c_str()), 77);
    EXPECT_EQ(ProfileReadInt("S", "k0", 77, PathOf("none.ini").c_str()), 77);
}

using ProfileWrite = ScratchFolder;

// A whole file before and after one write. The bytes are compared in full, so a changed line end
// or blank anywhere else in the file also fails the row.
struct WriteCase {
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

// The new value takes the place of the old one between the blanks that surround it, and a quote
// pair already on the line is kept: "Joe" in quotes becomes "Ann" in quotes. A key that stands
// only in a second [S] is not changed there. It is added to the first [S], where a read looks for
// it.
TEST_F(ProfileWrite, ChangesOnlyTheKeysLine) {
    const std::vector<WriteCase> cases = {
        // blanks around '=' stay; a ';' after a value is a part of it
        {"[S]\r\nKey = old ; comment\r\nOther = x ; keep\r\n", "S", "key", "new",
         "[S]\r\nKey = new\r\nOther = x ; keep\r\n"},
        {"[S]\r\nDriver Name=\"Joe\"\r\n  Spaced  =  1  \r\n", "s", "DRIVER NAME", "Ann",
         "[S]\r\nDriver Name=\"Ann\"\r\n  Spaced  =  1  \r\n"},
        {"[S]\nA=1\nB=2\n[T]\nC=3\n", "S", "A", "9", "[S]\nA=9\nB=2\n[T]\nC=3\n"},
        {"[S]\r\nA=1\nB=2\r\nC=3\rD=4\r\n", "S", "B", "9", "[S]\r\nA=1\nB=9\r\nC=3\rD=4\r\n"},
        {"[S]\rA=1\rB=2\r[T]\rC=3\r", "T", "C", "4", "[S]\rA=1\rB=2\r[T]\rC=4\r"},
        {"[S]\r\nA=1", "S", "A", "22", "[S]\r\nA=22"},
        {"[ Driver ]\r\nA=1\r\n", "Driver", "A", "2", "[ Driver ]\r\nA=2\r\n"},
        {"[S]\r\n\tA = 1\r\n", "S", "A", "", "[S]\r\n\tA = \r\n"},
        {"[S]\r\nA=1\r\n", "S", "A", "x=y", "[S]\r\nA=x=y\r\n"},
        // the first of duplicate sections and keys is the one changed
        {"[S]\r\nA=1\r\n[T]\r\nC=3\r\n[S]\r\nB=2\r\n", "S", "B", "9",
         "[S]\r\nA=1\r\nB=9\r\n[T]\r\nC=3\r\n[S]\r\nB=2\r\n"},
        {"[S]\r\nA=1\r\nA=2\r\n", "S", "A", "9", "[S]\r\nA=9\r\nA=2\r\n"},
    };
    int n = 0;
    for (const WriteCase& c : cases) {
        const std::string path = Make(Numbered("w", n++) + ".ini", c.before);
        std::string reason;
        EXPECT_TRUE(ProfileWriteString(c.section, c.key, c.value, path.c_str(), &reason)) << reason;
        EXPECT_EQ(ReadBytes(path), c.after) << "before: " << c.before;
        // What was written must also come back through the reader, which uses the same first
        // section and first key.
        EXPECT_EQ(Read(path, c.section, c.key), c.value);
    }
}

// A comment line counts as a non-blank line of the section above it, so the new key lands below ";
// comment about T". If the last line has no line end, it gets one before anything is added. An
// empty file offers no line ending to copy and gets CR LF.
TEST_F(ProfileWrite, AddsKeysSectionsAndFiles) {
    const std::vector<WriteCase> cases = {
        // after the section's last non-blank line; separating blank lines stay
        {"[S]\r\nA=1\r\nB=2\r\n\r\n; comment about T\r\n\r\n[T]\r\nC=3\r\n", "S", "New", "v",
         "[S]\r\nA=1\r\nB=2\r\n\r\n; comment about T\r\nNew=v\r\n\r\n[T]\r\nC=3\r\n"},
        {"[S]\r\nA=1\r\n\r\n[T]\r\nC=3\r\n", "S", "New", "v",
         "[S]\r\nA=1\r\nNew=v\r\n\r\n[T]\r\nC=3\r\n"},
        {"[S]\r\n[T]\r\nC=3\r\n", "S", "New", "v", "[S]\r\nNew=v\r\n[T]\r\nC=3\r\n"},
        {"[S]\nA=1\n\n\n", "S", "New", "v", "[S]\nA=1\nNew=v\n\n\n"},
        {"[S]\r\nA=1", "S", "New", "v", "[S]\r\nA=1\r\nNew=v\r\n"},
        {"[S]", "S", "New", "v", "[S]\r\nNew=v\r\n"},
        {"[S]\rA=1\r", "S", "New", "v", "[S]\rA=1\rNew=v\r"},
        {"[S]\r\nA=1\r\n[T]\r\nC=3\r\n[S]\r\nB=2\r\n", "S", "New", "v",
         "[S]\r\nA=1\r\nNew=v\r\n[T]\r\nC=3\r\n[S]\r\nB=2\r\n"},
        // a new section at the end, with the file's own line ending
        {"[S]\r\nA=1\r\n", "New", "K", "v", "[S]\r\nA=1\r\n[New]\r\nK=v\r\n"},
        {"[S]\nA=1\n\n", "New", "K", "v", "[S]\nA=1\n\n[New]\nK=v\n"},
        {"[S]\nA=1", " New ", " K ", "v", "[S]\nA=1\n[New]\nK=v\n"},
        {"", "New", "K", "v", "[New]\r\nK=v\r\n"},
        {"\r\n\r\n", "New", "K", "v", "\r\n\r\n[New]\r\nK=v\r\n"},
    };
    int n = 0;
    for (const WriteCase& c : cases) {
        const std::string path = Make(Numbered("a", n++) + ".ini", c.before);
        std::string reason;
        EXPECT_TRUE(ProfileWriteString(c.section, c.key, c.value, path.c_str(), &reason)) << reason;
        EXPECT_EQ(ReadBytes(path), c.after) << "before: " << c.before;
        // Names are trimmed on both sides: " New " was stored as [New], and a read with the
        // untrimmed name finds it.
        EXPECT_EQ(Read(path, c.section, c.key), c.value);
    }

    // There is no such file yet, so the write has to create it. The reason argument may be left
    // out.
    const std::string fresh = PathOf("fresh.plr");
    EXPECT_TRUE(ProfileWriteString("Driver", "Player Name", "Bob", fresh.c_str()));
    EXPECT_EQ(ReadBytes(fresh), "[Driver]\r\nPlayer Name=Bob\r\n");
}

TEST_F(ProfileWrite, ValueIsWrittenBareAndReadAsThePlatformReadsIt) {
    // The line holds exactly the value given, no quotes added: the game reads
    // it as the platform does, which trims outer blanks and one quote pair.
    struct Row {
        // The value handed to the write, the line it must leave in the file, and what a read then
        // gives. The last two differ where outer blanks or quotes are lost: "1 " is stored as "A=1
        // " and read as "1".
        const char* value;
        const char* line;
        const char* read;
    };
    const Row rows[] = {
        {"v v", "A=v v", "v v"}, {"1 ", "A=1 ", "1"},
        {"  v", "A=  v", "v"},   {"\"abc\"", "A=\"abc\"", "abc"},
        {"'x'", "A='x'", "x"},   {"a\"b", "A=a\"b", "a\"b"},
        {"", "A=", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        // The old value has no quotes, so any quotes found afterwards came from the value given.
        // The [T] line shows that what follows is left as it was.
        const std::string path = Make("bare.ini", "[S]\r\nA=old\r\n[T]\r\n");
        ASSERT_TRUE(ProfileWriteString("S", "A", row.value, path.c_str()));
        EXPECT_EQ(ReadBytes(path), std::string("[S]\r\n") + row.line + "\r\n[T]\r\n");
        EXPECT_EQ(Read(path, "S", "A"), row.read);
    }
}

TEST_F(ProfileWrite, ValueDifferingOnlyInBlanksTheLineHoldsLeavesTheFileAlone) {
    const std::string path = Make("same.ini", "[S]\r\nA = 1 \r\n");
    // A whole second, which every file system here stores exactly.
    const auto stamp = std::chrono::floor<std::chrono::seconds>(
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    // The stamp is put an hour back, so a rewrite, even one with identical bytes, would leave a
    // newer stamp and be noticed.
    std::filesystem::last_write_time(path, stamp);
    ASSERT_TRUE(ProfileWriteString("S", "A", "1", path.c_str()));
    EXPECT_EQ(ReadBytes(path), "[S]\r\nA = 1 \r\n");
    EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
}

// Writes and reads follow one another faster than a coarse file time may advance, and neighbours
// such as 14 and 21 have the same length. Neither stamp nor size can therefore be counted on to
// show that the file changed.
TEST_F(ProfileWrite, EveryWriteIsSeenByTheNextRead) {
    const std::string path = Make("seen.ini", "[S]\r\nA=1\r\n");
    for (int i = 0; i < 50; ++i) {
        const std::string value = std::to_string(i * 7);
        ASSERT_TRUE(ProfileWriteString("S", "A", value.c_str(), path.c_str()));
        ASSERT_EQ(Read(path, "S", "A"), value);
        ASSERT_EQ(ProfileReadInt("S", "A", -1, path.c_str()), i * 7);
    }
}

TEST_F(ProfileWrite, ChangeByAnotherProgramIsSeenByTheNextRead) {
    // Same size, same time stamp: only the bytes tell the two apart.
    const std::string path = Make("other.ini", "[S]\r\nA=1\r\n");
    EXPECT_EQ(Read(path, "S", "A"), "1");
    // Taken before the other program's write and put back after it. Both versions are 10 bytes
    // long, so size and stamp match.
    const auto stamp = std::filesystem::last_write_time(path);
    WriteBytes(path, "[S]\r\nA=2\r\n");
    std::filesystem::last_write_time(path, stamp);
    EXPECT_EQ(Read(path, "S", "A"), "2");

    // A settled file (old stamp) rewritten with a new stamp.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // Two reads under an old stamp let the second use anything kept from the first, before the
    // file is changed once more.
    std::filesystem::last_write_time(path, old);
    EXPECT_EQ(Read(path, "S", "A"), "2");
    EXPECT_EQ(Read(path, "S", "A"), "2");
    WriteBytes(path, "[S]\r\nA=3\r\n");
    EXPECT_EQ(Read(path, "S", "A"), "3");
    // Once the file is gone, nothing remembered from earlier reads may answer for it.
    std::filesystem::remove(path);
    EXPECT_EQ(Read(path, "S", "A"), "***");
}

TEST_F(ProfileWrite, SnapshotServesItsContentAndOurWrites) {
    const std::string path = Make("snap.ini", "[S]\r\nA=1\r\nB=1\r\n");
    {
        // Braces are needed here: with round ones the line would declare a function and no
        // snapshot would exist. The snapshot lasts until the end of the block.
        ProfileSnapshot snapshot{std::filesystem::path(path)};
        EXPECT_EQ(Read(path, "S", "A"), "1");
        // A write made inside the scope has to reach the snapshot too, or the next read would
        // still give 1.
        ASSERT_TRUE(ProfileWriteString("S", "B", "2", path.c_str()));
        EXPECT_EQ(Read(path, "S", "B"), "2");
        // A second snapshot of the same file, opened after the write, must show B=2 and not the
        // content the outer one began with.
        ProfileSnapshot nested{std::filesystem::path(path)};
        EXPECT_EQ(Read(path, "S", "B"), "2");
    }
    WriteBytes(path, "[S]\r\nA=5\r\nB=5\r\n");
    EXPECT_EQ(Read(path, "S", "A"), "5");  // no scope: the file is checked again
}

}  // namespace
}  // namespace velkin::testing

namespace velkin::testing {
namespace {

using ProfileWholeFile = ScratchFolder;

TEST_F(ProfileWholeFile, ReplacingTheFileIsSeenByTheNextReadAndRefusedWhenReadOnly) {
    const std::string path = Make("whole.plr", "[S]\r\nA=1\r\n");
    // Reads the old content first, so that anything kept from it would give a wrong answer after
    // the replacement.
    EXPECT_EQ(Read(path, "S", "A"), "1");
    ASSERT_TRUE(ProfileReplaceFile(std::filesystem::path(path), "[S]\r\nA=2\r\n"));
    EXPECT_EQ(Read(path, "S", "A"), "2");
    std::string bytes;
    ASSERT_TRUE(ProfileReadFile(std::filesystem::path(path), bytes));
    EXPECT_EQ(bytes, "[S]\r\nA=2\r\n");

    const std::string fresh = PathOf("new.plr");
    ASSERT_TRUE(ProfileReplaceFile(std::filesystem::path(fresh), "[T]\r\nB=3\r\n"));
    EXPECT_EQ(Read(fresh, "T", "B"), "3");

    // Taking away the owner's write permission makes the file read-only, on Windows through the
    // attribute.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    std::string reason;
    EXPECT_FALSE(ProfileReplaceFile(std::filesystem::path(path), "x", &reason));
    EXPECT_NE(reason.find("read-only"), std::string::npos) << reason;
    // The refused replacement must leave the earlier bytes, not an emptied or half-written file.
    EXPECT_EQ(ReadBytes(path), "[S]\r\nA=2\r\n");
    EXPECT_FALSE(ProfileReadFile(std::filesystem::path(PathOf("missing.plr")), bytes, &reason));
    EXPECT_FALSE(reason.empty());
}

}  // namespace
}  // namespace velkin::testing
