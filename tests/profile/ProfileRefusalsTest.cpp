// What a write refuses before it writes anything, with a reason: a value or a
// name that could never be read back as given, and a file that is not a
// profile (unless forced). Each of these was written before: `Sam // x`
// read back as `Sam`, a section named with ']' could not be found again, an
// empty section name put a key before the first section, and a binary file
// got a section appended.
#include <random>
#include <string>

#include "ProfileTestFiles.h"

namespace velkin::testing {
namespace {

using ProfileRefusals = ScratchFolder;

// The whole literal, NUL bytes included.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

TEST_F(ProfileRefusals, WhatCannotBeStoredIsRefusedAndTheFileStaysAsItWas) {
    struct Row {
        const char* section;
        const char* key;
        const char* value;
        const char* reason;  // a part of it
    };
    const Row rows[] = {
        {"Driver", "Driver Name", "Sam // x", "\"//\", which starts a comment"},
        {"Driver", "Driver Name", "http://example", "\"//\""},
        {"Driver", "Driver Name", "//", "\"//\""},
        {"Driv]er", "Driver Name", "Sam", "holds ']'"},
        {"Driver]", "Driver Name", "Sam", "holds ']'"},
        {"", "Driver Name", "Sam", "section name is empty"},
        {" \t", "Driver Name", "Sam", "section name is empty"},
        {"Driver", "[Driver Name", "Sam", "would not be found again"},
        {"Driver", "Driver=Name", "Sam", "would not be found again"},
        {"Driver", "", "Sam", "key name is empty"},
    };
    const std::string before = "[Driver]\r\nDriver Name=\"Alex\" // the name\r\n";
    const std::string path = Make("refused.plr", before);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.section) + "|" + row.key + "|" + row.value);
        std::string reason;
        EXPECT_FALSE(ProfileWriteString(row.section, row.key, row.value, path.c_str(), &reason));
        EXPECT_NE(reason.find(row.reason), std::string::npos) << reason;
        ProfileWriteBatch batch{std::filesystem::path(path)};
        EXPECT_FALSE(batch.Set(row.section, row.key, row.value));
        EXPECT_TRUE(batch.Empty());
        EXPECT_EQ(ReadBytes(path), before);
    }
    // The value alone, as the editor checks it while it is typed.
    EXPECT_EQ(WhyValueCannotBeStored("Sam Q"), "");
    EXPECT_EQ(WhyValueCannotBeStored("\"1\" / 2"), "");
    EXPECT_NE(WhyValueCannotBeStored("Sam // x").find("\"//\""), std::string::npos);
    EXPECT_NE(WhyValueCannotBeStored("two\nlines").find("line break"), std::string::npos);
    EXPECT_NE(WhyValueCannotBeStored(std::string("a\0b", 3)).find("NUL"), std::string::npos);
}

// A file that is not a profile is refused for writing unless forced; a
// missing file is still created, and an empty one written.
TEST_F(ProfileRefusals, FileThatIsNotAProfileIsWrittenOnlyWhenForced) {
    std::mt19937 random(20261216);
    std::string binary(4096, '\0');
    for (char& c : binary)
        c = static_cast<char>(random());
    // A PNG's signature and header chunk, then compressed data.
    std::string image =
        Bytes("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0\0\0\x01\0\x08\x06\0\0\0\x5C\x72\xA8\x66");
    for (int i = 0; i < 600; ++i)
        image += static_cast<char>(random() % 7 == 0 ? '\0' : random());
    const std::string sample = ReadBytes(testsupport::SourcePath("samples/Player.plr").string());
    ASSERT_FALSE(sample.empty());
    struct Row {
        const char* what;
        std::string bytes;
        bool profile;
    };
    const Row rows[] = {
        {"random binary data", binary, false},
        {"an image", image, false},
        {"UTF-8 text without sections",
         "Notes for the league\r\n\xC3\x89t\xC3\xA9 \xE2\x80\x94 races at eight\r\nSee you "
         "there\r\n",
         false},
        {"keys without any section", "A=1\r\nB=2\r\n", false},
        {"an empty file", "", true},
        {"blank lines only", "\r\n \r\n", true},
        {"the sample profile", sample, true},
        {"a game's profile: NUL and other bytes in its first comment line",
         Bytes("//\0\0\0\x01 Player file \xFF\xFE\x80\r\n\r\n[Driver]\r\nDriver Name=\"Alex\"\r\n"),
         true},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = Make(Numbered("file", n++) + ".plr", row.bytes);
        const std::string why = WhyNotAProfile(row.bytes, path.c_str());
        EXPECT_EQ(why.empty(), row.profile) << why;
        std::string reason;
        const bool written = ProfileWriteString("Velkin", "Key", "v", path.c_str(), &reason);
        EXPECT_EQ(written, row.profile) << reason;
        if (row.profile) {
            EXPECT_EQ(Read(path, "Velkin", "Key"), "v");
            continue;
        }
        EXPECT_EQ(reason, why);
        EXPECT_NE(reason.find("is not a profile"), std::string::npos) << reason;
        EXPECT_TRUE(ReadBytes(path) == row.bytes);
        // Forced, the file gets the key and keeps every byte it had.
        ProfileWriteBatch forced{std::filesystem::path(path)};
        forced.Force();
        ASSERT_TRUE(forced.Set("Velkin", "Key", "v"));
        ASSERT_TRUE(forced.Commit(&reason)) << reason;
        EXPECT_EQ(ReadBytes(path).substr(0, row.bytes.size()), row.bytes);
        EXPECT_EQ(Read(path, "Velkin", "Key"), "v");
    }
    const std::string missing = PathOf("missing.plr");
    EXPECT_TRUE(ProfileWriteString("Velkin", "Key", "v", missing.c_str()));
    EXPECT_EQ(ReadBytes(missing), "[Velkin]\r\nKey=v\r\n");
}

}  // namespace
}  // namespace velkin::testing
