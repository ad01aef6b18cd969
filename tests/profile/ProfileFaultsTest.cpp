// Where the platform's functions lose or damage data, ours must not: every
// byte outside the edited line stays, odd names still match, line breaks are
// refused, a file in UTF-16 is left alone.
#include <string>
#include <vector>

#include "ProfileTestFiles.h"

namespace velkin::testing {
namespace {

using ProfileFaults = ScratchFolder;

// A real profile starts with a comment line holding NUL bytes.
const std::string kRealHead("//\0\0 Player file\x01\xFF\r\n", 19);

TEST_F(ProfileFaults, EveryOtherByteStays) {
    std::string bytes8;
    for (int c = 1; c < 256; ++c) {
        if (c != '\r' && c != '\n')
            bytes8 += static_cast<char>(c);
    }
    const std::string tail =
        "\r\n\r\n; inner comment\r\n  ; indented\r\n# hash\r\njunk without equals\r\n"
        "[Open\r\n\r\n[Game] ; section comment\r\n  Lead = 1 \r\n\tTabbed\t=\t2\t\r\n"
        "Unknown Key=\"x\" // kept\r\nA=\0junk\0\r\n[]\r\nD=4\r\n[Game]\r\nB=2\n   \r\n\t\r\n";
    const std::vector<std::string> files = {
        kRealHead + "[Driver]\r\nBytes=" + bytes8 + "\r\nA=1\r\n" + tail,
        "\xEF\xBB\xBF[Driver]\r\nL=\xE9t\xE9\r\nG=\xCE\xA9\r\nA=1\r\n",
        "[Driver]\nA=1\rB=2\r\n\n\r\rC=3",
    };
    int n = 0;
    for (const std::string& before : files) {
        const std::string path = Make(Numbered("keep", n++) + ".plr", before);
        ASSERT_TRUE(ProfileWriteString("Driver", "A", "changed", path.c_str()));
        std::string expected = before;
        const std::size_t at = expected.find("\nA=1") + 1;
        expected.replace(at, 3, "A=changed");
        EXPECT_EQ(ReadBytes(path), expected);
        EXPECT_EQ(Read(path, "Driver", "A"), "changed");
    }
}

TEST_F(ProfileFaults, WritingTheStoredValueLeavesTheFileAlone) {
    const std::string path = Make("same.ini", "[S]\r\nA = 1 \r\nB=\"q\" // c\r\n");
    // Hours old: a rewrite would give it the present time. (The stamp may
    // come back rounded to the second.)
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(5);
    std::filesystem::last_write_time(path, old);
    EXPECT_TRUE(ProfileWriteString("S", "A", "1", path.c_str()));
    EXPECT_TRUE(ProfileWriteString("s", "a", "1", path.c_str()));
    EXPECT_LT(std::filesystem::last_write_time(path) - old, std::chrono::seconds(2));
    // The value inside the quotes is what is compared: quotes and comment stay.
    EXPECT_TRUE(ProfileWriteString("S", "B", "q", path.c_str()));
    EXPECT_TRUE(ProfileWriteString("S", "B", "\"q\"", path.c_str()));
    EXPECT_LT(std::filesystem::last_write_time(path) - old, std::chrono::seconds(2));
    EXPECT_EQ(ReadBytes(path), "[S]\r\nA = 1 \r\nB=\"q\" // c\r\n");
}

TEST_F(ProfileFaults, KeyNameEndingInEqualsMatchesTheLineBeforeIt) {
    const std::string path = Make("eq.plr", "[Multiplayer]\r\nNet Data Rate Max=\"12\"\r\n");
    EXPECT_EQ(Read(path, "Multiplayer", "Net Data Rate Max="), "12");
    EXPECT_EQ(ProfileReadInt("Multiplayer", "Net Data Rate Max=", 0, path.c_str()), 12);
    ASSERT_TRUE(ProfileWriteString("Multiplayer", "Net Data Rate Max=", "7", path.c_str()));
    ASSERT_TRUE(ProfileWriteString("Multiplayer", "Net Data Rate Max=", "8", path.c_str()));
    EXPECT_EQ(ReadBytes(path), "[Multiplayer]\r\nNet Data Rate Max=\"8\"\r\n");
    EXPECT_EQ(Read(path, "Multiplayer", "Net Data Rate Max="), "8");

    const std::string fresh = PathOf("eq-new.plr");
    ASSERT_TRUE(ProfileWriteString("M", "K=", "1", fresh.c_str()));
    ASSERT_TRUE(ProfileWriteString("M", "K=", "2", fresh.c_str()));
    EXPECT_EQ(ReadBytes(fresh), "[M]\r\nK=2\r\n");

    // A name with '=' inside could never be found again: refused.
    std::string reason;
    EXPECT_FALSE(ProfileWriteString("M", "a=b", "1", fresh.c_str(), &reason));
    EXPECT_NE(reason.find("key name"), std::string::npos) << reason;
    EXPECT_FALSE(ProfileWriteString("M", ";K", "1", fresh.c_str()));
    EXPECT_EQ(ReadBytes(fresh), "[M]\r\nK=2\r\n");
}

TEST_F(ProfileFaults, HeaderWithTextAfterItsBracketIsStillTheSection) {
    const std::string path = Make("hdr.plr", "[Driver] ; see [x]\r\nA=1\r\n[[X]]\r\nB=2\r\n");
    EXPECT_EQ(Read(path, "Driver", "A"), "1");
    EXPECT_EQ(Read(path, "[X]", "B"), "2");
    ASSERT_TRUE(ProfileWriteString("Driver", "A", "2", path.c_str()));
    ASSERT_TRUE(ProfileWriteString("Driver", "New", "3", path.c_str()));
    EXPECT_EQ(ReadBytes(path), "[Driver] ; see [x]\r\nA=2\r\nNew=3\r\n[[X]]\r\nB=2\r\n");
}

TEST_F(ProfileFaults, ByteOrderMarkDoesNotHideTheFirstHeader) {
    const std::string path = Make("bom.ini", "\xEF\xBB\xBF[S]\r\nA=1\r\n");
    EXPECT_EQ(Read(path, "S", "A"), "1");
    ASSERT_TRUE(ProfileWriteString("S", "A", "2", path.c_str()));
    ASSERT_TRUE(ProfileWriteString("T", "B", "3", path.c_str()));
    EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF[S]\r\nA=2\r\n[T]\r\nB=3\r\n");
    const std::string bare = Make("bom-only.ini", "\xEF\xBB\xBF");
    ASSERT_TRUE(ProfileWriteString("T", "B", "3", bare.c_str()));
    EXPECT_EQ(ReadBytes(bare), "\xEF\xBB\xBF[T]\r\nB=3\r\n");
}

// Found by the fuzzer: a key inserted at the very start of a file could make
// the file begin with a byte-order mark, and then the key read as absent.
// Only a key of the nameless section (before any header) lands there, and a
// section without a name is refused now: the write is refused either way.
TEST_F(ProfileFaults, NoWriteMakesTheFileStartWithAByteOrderMark) {
    struct Case {
        const char* before;
        const char* section;
        const char* key;
    };
    for (const Case& c : {Case{"", "", "\xEF\xBB\xBF"}, Case{"", "", "\xFE\xFF\x7F"},
                          Case{"", "", " \xFF\xFE"}, Case{"\r\n[S]\r\nA=1\r\n", "", "\xFF\xFEk"}}) {
        const std::string path = Make("mark.ini", c.before);
        std::string reason;
        EXPECT_FALSE(ProfileWriteString(c.section, c.key, "v", path.c_str(), &reason)) << c.key;
        EXPECT_NE(reason.find("section name is empty"), std::string::npos) << reason;
        EXPECT_EQ(ReadBytes(path), c.before);
    }
    // The same bytes as a key in a section are only a name.
    for (const char* before : {"", "\xEF\xBB\xBF"}) {
        const std::string path = Make("marked.ini", before);
        ASSERT_TRUE(ProfileWriteString("S", "\xEF\xBB\xBF", "v", path.c_str()));
        EXPECT_EQ(ReadBytes(path), std::string(before) + "[S]\r\n\xEF\xBB\xBF=v\r\n");
        EXPECT_EQ(Read(path, "S", "\xEF\xBB\xBF"), "v");
    }
}

TEST_F(ProfileFaults, Utf16FileIsNeverChanged) {
    const std::string utf16("\xFF\xFE[\0S\0]\0\r\0\n\0A\0=\0\x31\0\r\0\n\0", 22);
    for (const std::string& bytes : {utf16, std::string("\xFE\xFF\0[\0S\0]", 8)}) {
        const std::string path = Make("utf16.ini", bytes);
        std::string reason;
        EXPECT_FALSE(ProfileWriteString("S", "A", "2", path.c_str(), &reason));
        EXPECT_NE(reason.find("UTF-16"), std::string::npos) << reason;
        EXPECT_FALSE(ProfileWriteString("T", "B", "2", path.c_str()));
        EXPECT_EQ(ReadBytes(path), bytes);
        EXPECT_EQ(Read(path, "S", "A"), "***");
    }
}

TEST_F(ProfileFaults, LineBreaksInNamesOrValuesAreRefused) {
    const std::string before = "[S]\r\nA=1\r\nB=2\r\n";
    const std::string path = Make("inject.ini", before);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* named;
    };
    for (const Case& c :
         {Case{"S", "A", "l1\r\nK=injected", "value"}, Case{"S", "A", "x\n[T]\nB=2", "value"},
          Case{"S", "A", "x\ry", "value"}, Case{"S", "X\r\nY", "1", "key name"},
          Case{"S]\r\n[T", "A", "1", "section name"}}) {
        std::string reason;
        EXPECT_FALSE(ProfileWriteString(c.section, c.key, c.value, path.c_str(), &reason));
        EXPECT_NE(reason.find(c.named), std::string::npos) << reason;
        EXPECT_NE(reason.find("line break"), std::string::npos) << reason;
        EXPECT_EQ(ReadBytes(path), before);
    }
    EXPECT_EQ(Read(path, "S", "K"), "***");
}

TEST_F(ProfileFaults, NewLinesFollowTheFilesLineEnding) {
    const std::string path = Make("lf.ini", "[S]\nA=1\n[T]\nC=3");
    ASSERT_TRUE(ProfileWriteString("S", "B", "2", path.c_str()));
    ASSERT_TRUE(ProfileWriteString("U", "D", "4", path.c_str()));
    EXPECT_EQ(ReadBytes(path), "[S]\nA=1\nB=2\n[T]\nC=3\n[U]\nD=4\n");
}

}  // namespace
}  // namespace velkin::testing
