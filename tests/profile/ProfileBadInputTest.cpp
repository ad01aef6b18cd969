// Input a profile file should not hold, and files that cannot be written:
// each gives a clear result, and nothing already in a file is lost.
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ProfileTestFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>

#include "PipeRescue.h"
#endif

namespace velkin::testing {
namespace {

namespace fs = std::filesystem;
using ProfileBadInput = ScratchFolder;

// A read never brings the file into being: after both kinds of read on the missing path it still
// does not exist. A write to an empty file starts it with the section line and CR LF.
TEST_F(ProfileBadInput, MissingOrEmptyFileReadsAsDefaultAndIsCreatedOnWrite) {
    const std::string missing = PathOf("missing.ini");
    EXPECT_EQ(Read(missing, "S", "A"), "***");
    EXPECT_EQ(ProfileReadInt("S", "A", 5, missing.c_str()), 5);
    EXPECT_FALSE(fs::exists(missing));

    const std::string empty = Make("empty.ini", "");
    EXPECT_EQ(Read(empty, "S", "A"), "***");
    ASSERT_TRUE(ProfileWriteString("S", "A", "1", empty.c_str()));
    EXPECT_EQ(ReadBytes(empty), "[S]\r\nA=1\r\n");
}

// Not a profile: a write refuses it, unless forced, and then keeps its bytes.
TEST_F(ProfileBadInput, BinaryGarbageIsReadWithoutHarmAndKeptOnWrite) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::string garbage(64 * 1024, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random());
    garbage += "\n";  // the bytes end a line, so the added section starts clean
    const std::string path = Make("garbage.bin", garbage);
    EXPECT_EQ(Read(path, "Driver", "Player Name"), "***");
    std::string reason;
    EXPECT_FALSE(ProfileWriteString("Velkin Test", "Key", "v", path.c_str(), &reason));
    EXPECT_NE(reason.find("is not a profile"), std::string::npos) << reason;
    // Compared with == inside EXPECT_TRUE, so a failure does not print 64 KB of raw bytes.
    EXPECT_TRUE(ReadBytes(path) == garbage);
    ProfileWriteBatch forced{std::filesystem::path(path)};
    // Force comes before Commit, as the plain write above was refused for this same content.
    forced.Force();
    ASSERT_TRUE(forced.Set("Velkin Test", "Key", "v"));
    ASSERT_TRUE(forced.Commit());
    const std::string after = ReadBytes(path);
    ASSERT_GE(after.size(), garbage.size());
    // The new section may only follow the old bytes, so the file must still begin with them
    // unchanged.
    EXPECT_EQ(after.substr(0, garbage.size()), garbage);
    EXPECT_EQ(Read(path, "Velkin Test", "Key"), "v");
}

// The length limit belongs to the caller's buffer, not to the file. A read gives the first 511
// characters, yet changing another key must put back all 100000, and a key name of that length can
// be written and found.
TEST_F(ProfileBadInput, HundredThousandCharacterLine) {
    const std::string line(100000, 'x');
    const std::string path = Make("longline.ini", "[S]\r\nLong=" + line + "\r\nA=1\r\n");
    std::int32_t count = 0;
    EXPECT_EQ(Read(path, "S", "Long", "***", kProfileBufferSize, &count), line.substr(0, 511));
    EXPECT_EQ(count, 511);
    ASSERT_TRUE(ProfileWriteString("S", "A", "2", path.c_str()));
    EXPECT_EQ(ReadBytes(path), "[S]\r\nLong=" + line + "\r\nA=2\r\n");
    const std::string longKey(100000, 'k');
    ASSERT_TRUE(ProfileWriteString("S", longKey.c_str(), "3", path.c_str()));
    EXPECT_EQ(Read(path, "S", longKey.c_str()), "3");
}

// No profile comes near 16 MB: a larger file is refused before it is read,
// so it costs neither time nor memory.
TEST_F(ProfileBadInput, FiftyMegabyteFileIsRefusedAsTooLarge) {
    // The section and key stand at the very start, where any reader would meet them first. Getting
    // "***" therefore shows that the file was turned away, not that the key was missed. The rest
    // is one long comment line.
    std::string bytes = "[Last]\r\nA=1\r\n";
    bytes.resize(50u * 1024 * 1024, ';');
    const std::string path = Make("huge.plr", bytes);
    EXPECT_EQ(Read(path, "Last", "A"), "***");
    std::string reason;
    EXPECT_FALSE(ProfileWriteString("Last", "A", "22", path.c_str(), &reason));
    EXPECT_NE(reason.find("too large to be a profile"), std::string::npos) << reason;
    EXPECT_TRUE(ReadBytes(path) == bytes);
    std::string whole;
    EXPECT_FALSE(ProfileReadFile(std::filesystem::path(path), whole, &reason));
    EXPECT_NE(reason.find("too large to be a profile"), std::string::npos) << reason;
}

// A folder has no content to read, so a read gives the default, and a write must neither replace
// the folder nor leave a file inside it.
TEST_F(ProfileBadInput, FolderInPlaceOfTheFile) {
    const std::string path = PathOf("folder.plr");
    fs::create_directory(path);
    EXPECT_EQ(Read(path, "S", "A"), "***");
    std::string reason;
    EXPECT_FALSE(ProfileWriteString("S", "A", "1", path.c_str(), &reason));
    EXPECT_NE(reason.find("is a folder"), std::string::npos) << reason;
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(fs::is_empty(path));
}

TEST_F(ProfileBadInput, MissingFolder) {
    const std::string path = PathOf("no such folder/x.plr");
    std::string reason;
    EXPECT_FALSE(ProfileWriteString("S", "A", "1", path.c_str(), &reason));
    EXPECT_NE(reason.find("folder"), std::string::npos) << reason;
    EXPECT_NE(reason.find("does not exist"), std::string::npos) << reason;
    // A write may create the file but not the folder it belongs in.
    EXPECT_FALSE(fs::exists(PathOf("no such folder")));
}

// The refusal must come from the file's mode, not from a failed attempt to open it.
TEST_F(ProfileBadInput, ReadOnlyFileIsRecognisedByItsModeEvenWhenItCouldBeOpened) {
    const std::string before = "[S]\r\nA=1\r\n";
    const std::string path = Make("ro.plr", before);
    // fs::permissions sets the read-only attribute on Windows.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Running as an administrator, opening for writing succeeds all the
    // same: only the mode can tell.
    const bool openable = std::ofstream(path, std::ios::app).is_open();
    std::string reason;
    // The value 1 is already in the file, so that write would change nothing. It is refused all
    // the same, which means the read-only check comes before the comparison of values.
    for (const char* value : {"2", "1"}) {
        EXPECT_FALSE(ProfileWriteString("S", "A", value, path.c_str(), &reason));
        EXPECT_NE(reason.find("read-only"), std::string::npos) << reason;
    }
    EXPECT_FALSE(ProfileWriteString("S", "B", "3", path.c_str(), &reason));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(Read(path, "S", "B"), "***");
    EXPECT_EQ(Read(path, "S", "A"), "1");
    // Printed for information and without effect on the result: it tells which of the two
    // situations this run covered.
    std::printf("read-only file could %sbe opened for writing by this user\n",
                openable ? "" : "not ");
}

TEST_F(ProfileBadInput, PermissionsAreKept) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps only the read-only attribute in the mode";
#else
    const std::string path = Make("mode.plr", "[S]\r\nA=1\r\n");
    // Mode 0640, which differs from the 0644 a new file commonly gets. A write puts a new file
    // under the old name, so the mode has to be carried over to it.
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(path, mode);
    ASSERT_TRUE(ProfileWriteString("S", "A", "2", path.c_str()));
    EXPECT_EQ(fs::status(path).permissions(), mode);
    // Any helper file made during the write must be gone again.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"mode.plr"});
#endif
}

TEST_F(ProfileBadInput, PathLongerThan511Characters) {
    // The name alone has 524 characters, so the path passes the limit however short the folder is.
    const std::string path = m_folder.string() + "/" + std::string(520, 'p') + ".plr";
    std::string reason;
    EXPECT_FALSE(ProfileWriteString("S", "A", "1", path.c_str(), &reason));
    EXPECT_NE(reason.find("longer than 511"), std::string::npos) << reason;
    EXPECT_EQ(Read(path, "S", "A"), "***");
    // No file may appear under a shortened name either.
    EXPECT_TRUE(FolderNames().empty());
}

TEST_F(ProfileBadInput, PathWithEightBitCharacters) {
    // ANSI text: "Caf\xE9 \x80 \x9C.plr" names "Café € œ.plr" under code page 1252.
    const std::string name = "Caf\xE9 \x80 \x9C.plr";
    // Joins with the separator the folder's own text uses, so the path does not mix two kinds.
    const std::string path =
        m_folder.string() + (m_folder.string().find('\\') != std::string::npos ? "\\" : "/") + name;
    ASSERT_TRUE(ProfileWriteString("S", "A", "1", path.c_str()));
    // The first write creates the file and the second has to find it again. If the two turned the
    // name into different characters, there would be two files below.
    ASSERT_TRUE(ProfileWriteString("S", "A", "2", path.c_str()));
    EXPECT_EQ(Read(path, "S", "A"), "2");
    const std::vector<std::string> names = FolderNames();
    ASSERT_EQ(names.size(), 1u);
#ifdef _WIN32
    // Looks at the name as Windows stores it: the bytes E9, 80 and 9C must have become U+00E9,
    // U+20AC and U+0153.
    const std::wstring wide = fs::directory_iterator(m_folder)->path().filename().wstring();
    EXPECT_EQ(wide, L"Caf\u00E9 \u20AC \u0153.plr");
    // The same file through the platform's ANSI file functions.
    EXPECT_EQ(ReadBytes(path), "[S]\r\nA=2\r\n");
#else
    // Here a file name is plain bytes, so it must come back exactly as it was given.
    EXPECT_EQ(names[0], name);
#endif
}

#ifndef _WIN32
// A pipe, a socket or a device in place of the file: every call gives its
// answer at once (opening a pipe with no writer used to wait for one for
// good), and a write or a whole-file read says why it was refused.
TEST_F(ProfileBadInput, PipeSocketOrDeviceIsRefusedAtOnce) {
    const std::string fifo = PathOf("fifo.plr");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socket = PathOf("socket.plr");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path goes into an array of fixed size. Being strictly shorter leaves room for the
    // closing NUL, which the zeroed structure supplies.
    ASSERT_LT(socket.size(), sizeof address.sun_path);
    std::copy(socket.begin(), socket.end(), address.sun_path);
    // Binding is what makes the socket appear in the folder as a file name.
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    const testsupport::PipeRescue rescue(fifo);
    for (const std::string& path : {fifo, socket, std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        // The clock starts anew for each path, and the two seconds cover all four calls on it.
        const auto start = std::chrono::steady_clock::now();
        std::string bytes, reason;
        EXPECT_FALSE(ProfileReadFile(std::filesystem::path(path), bytes, &reason));
        EXPECT_NE(reason.find("is not an ordinary file"), std::string::npos) << reason;
        EXPECT_EQ(Read(path, "S", "A"), "***");
        EXPECT_EQ(ProfileReadInt("S", "A", 7, path.c_str()), 7);
        // Cleared so that the text from the refused read cannot pass for the write's own reason.
        reason.clear();
        EXPECT_FALSE(ProfileWriteString("S", "A", "1", path.c_str(), &reason));
        EXPECT_NE(reason.find("is not an ordinary file"), std::string::npos) << reason;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
    ::close(listening);
    // The pipe and the socket are still there under their names, with nothing left beside them.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"fifo.plr", "socket.plr"}));
}
#endif

#ifdef _WIN32
TEST_F(ProfileBadInput, FileHeldByAnotherProgramIsLeftAlone) {
    const std::string before = "[S]\r\nA=1\r\n";
    const std::string path = Make("locked.plr", before);
    // The share mode of 0 keeps others from opening the file until the handle is closed, so the
    // checks on its content have to wait for CloseHandle.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::string reason;
    EXPECT_FALSE(ProfileWriteString("S", "A", "2", path.c_str(), &reason));
    EXPECT_NE(reason.find("another program"), std::string::npos) << reason;
    EXPECT_EQ(Read(path, "S", "A"), "***");  // cannot be read while held
    CloseHandle(held);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(Read(path, "S", "A"), "1");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"locked.plr"});
}

#endif

}  // namespace
}  // namespace velkin::testing
