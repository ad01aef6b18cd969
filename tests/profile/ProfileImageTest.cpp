// The parsed image lent to readers of many keys, and the numbers that tell
// one content of a file from another: what the model relies on to follow its
// own writes and to read nothing when nothing changed. Also the ASCII case
// folding every name comparison uses.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "ProfileTestFiles.h"
#include "profile/AsciiCase.h"
#include "profile/IniDocument.h"
#include "profile/ProfileImage.h"

namespace velkin::testing {
namespace {

struct Seen {
    bool found = false;
    std::uint64_t version = 0;
    std::uint64_t builtOn = 0;
    std::optional<std::string> value;  // of [S] A
};

Seen Look(const std::string& path) {
    Seen seen;
    seen.found = ReadProfileImage(path.c_str(), [&seen](const ProfileImage& image) {
        seen.version = image.version;
        seen.builtOn = image.builtOn;
        if (const std::optional<std::string_view> value = image.doc.RawValue("S", "A"))
            seen.value = std::string(*value);
    });
    return seen;
}

class ProfileImageTest : public ScratchFolder {};

TEST_F(ProfileImageTest, TheSameContentKeepsItsNumberAndAnotherGetsANewOne) {
    const std::string path = Make("image.plr", "[S]\r\nA=1\r\nB=2\r\n");
    const Seen first = Look(path);
    ASSERT_TRUE(first.found);
    EXPECT_EQ(first.value, "1");
    EXPECT_EQ(first.builtOn, ProfileImage::kReadFromFile);
    EXPECT_EQ(Look(path).version, first.version);

    WriteBytes(path, "[S]\r\nA=10\r\nB=2\r\n");  // another program's change
    const Seen changed = Look(path);
    EXPECT_EQ(changed.value, "10");
    EXPECT_NE(changed.version, first.version);
    EXPECT_EQ(changed.builtOn, ProfileImage::kReadFromFile);
}

// A write says which content it started from: the one a reader saw just
// before when nothing came between, another when the file changed meanwhile.
TEST_F(ProfileImageTest, AWriteTellsTheContentItBuiltOn) {
    const std::string path = Make("write.plr", "[S]\r\nA=1\r\nB=2\r\n");
    const Seen before = Look(path);
    ASSERT_TRUE(ProfileWriteString("S", "A", "2", path.c_str()));
    const Seen after = Look(path);
    EXPECT_EQ(after.value, "2");
    EXPECT_NE(after.version, before.version);
    EXPECT_EQ(after.builtOn, before.version);

    WriteBytes(path, "[S]\r\nA=3\r\nB=9\r\n");  // not looked at before the next write
    ASSERT_TRUE(ProfileWriteString("S", "B", "4", path.c_str()));
    const Seen onChanged = Look(path);
    EXPECT_EQ(onChanged.value, "3");
    EXPECT_NE(onChanged.builtOn, after.version);

    // A write that stores what the file holds already changes nothing.
    ASSERT_TRUE(ProfileWriteString("S", "B", "4", path.c_str()));
    EXPECT_EQ(Look(path).version, onChanged.version);
}

TEST_F(ProfileImageTest, AFileCreatedByAWriteBuiltOnNothing) {
    const std::string path = PathOf("new.plr");
    EXPECT_FALSE(Look(path).found);
    ASSERT_TRUE(ProfileWriteString("S", "A", "1", path.c_str()));
    const Seen created = Look(path);
    ASSERT_TRUE(created.found);
    EXPECT_EQ(created.value, "1");
    EXPECT_EQ(created.builtOn, 0u);
}

// No image where a read finds no keys at all; inside a snapshot, the pinned
// image, whatever the file holds meanwhile.
TEST_F(ProfileImageTest, NoImageWithoutKeysAndThePinnedOneInASnapshot) {
    EXPECT_FALSE(Look(PathOf("missing.plr")).found);
    EXPECT_FALSE(Look(std::string(600, 'p')).found);
    EXPECT_FALSE(Look("").found);
    const std::string utf16 = Make("utf16.plr", std::string("\xFF\xFE[\0S\0]\0", 8));
    const Seen wide = Look(utf16);
    EXPECT_TRUE(!wide.found || !wide.value);  // a read finds no key in it either

    const std::string path = Make("pinned.plr", "[S]\r\nA=1\r\n");
    {
        const ProfileSnapshot snapshot{std::filesystem::path(path)};
        WriteBytes(path, "[S]\r\nA=2\r\n");
        EXPECT_EQ(Look(path).value, "1");
    }
    EXPECT_EQ(Look(path).value, "2");
}

TEST(AsciiCase, FoldsOnlyTheAsciiCapitals) {
    struct Row {
        std::string_view a, b;
        bool equal;
    };
    const Row rows[] = {
        {"Driver", "DRIVER", true},
        {"driver", "Driver", true},
        {"", "", true},
        {"Driver", "Drivers", false},
        {"Net Data Rate Max", "net data rate max", true},
        {"[A]", "[a]", true},
        {"@[`{", "@[`{", true},
        {"@", "`", false},  // 0x40 and 0x60: neighbours of the letters, not letters
        {"[", "{", false},
        {"\xC4rger", "\xE4rger", false},  // 8-bit letters only equal themselves
        {"\xC9T\xC9", "\xC9t\xC9", true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(EqualFoldedAscii(row.a, row.b), row.equal) << row.a << " / " << row.b;
        EXPECT_EQ(EqualFoldedAscii(row.b, row.a), row.equal) << row.b << " / " << row.a;
    }
    EXPECT_EQ(LowerAscii("Sound OPTIONS \xC4\xD6 [X]"), "sound options \xC4\xD6 [x]");
    for (int c = 0; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        const char expected = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : byte;
        EXPECT_EQ(FoldAscii(byte), expected) << c;
    }
}

}  // namespace
}  // namespace velkin::testing
