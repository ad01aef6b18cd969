// Saving a file users can trust: many edits in one replacement, the file
// kept what it was (links, owner, mode, attributes), no temporary file left
// behind, another program's change never missed or overwritten, and the
// encodings and names that cannot be written refused.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ProfileTestFiles.h"
#include "profile/AtomicReplace.h"
#include "profile/TempFiles.h"
#include "profile/WritePoints.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace velkin::testing {
namespace {

namespace fs = std::filesystem;
using ProfileSaving = ScratchFolder;

struct BatchCase {
    const char* what;
    std::string before;
    std::vector<std::vector<const char*>> edits;  // section, key, value
    std::string after;
};

// A batch gives what the same edits made one by one give, in one replacement.
TEST_F(ProfileSaving, BatchMakesEveryEditAsSingleWritesWould) {
    const std::vector<BatchCase> cases = {
        {"replace and add in one section, add a section",
         "[S]\r\nA=1\r\nB=2\r\n\r\n[T]\r\nC=3\r\n",
         {{"S", "A", "10"}, {"S", "New", "n"}, {"U", "X", "x"}, {"t", "c", "30"}},
         "[S]\r\nA=10\r\nB=2\r\nNew=n\r\n\r\n[T]\r\nC=30\r\n[U]\r\nX=x\r\n"},
        {"one key twice: the last wins; a new key twice: added once",
         "[S]\r\nA=1\r\n",
         {{"S", "A", "2"}, {"S", "a", "3"}, {"S", "K", "1"}, {"S", "k", "2"}},
         "[S]\r\nA=3\r\nK=2\r\n"},
        {"a new section named twice in other cases holds both keys",
         "[S]\r\nA=1",
         {{"New", "A", "1"}, {"NEW", "B", "2"}},
         "[S]\r\nA=1\r\n[New]\r\nA=1\r\nB=2\r\n"},
        {"added to a last line without its ending, and that line replaced",
         "[S]\nA=1",
         {{"S", "B", "2"}, {"S", "A", "9"}},
         "[S]\nA=9\nB=2\n"},
        {"that last line's empty value replaced: where keys are added too",
         "[S]\nA=",
         {{"S", "B", "2"}, {"S", "A", "9"}},
         "[S]\nA=9\nB=2\n"},
        {"that value replaced first, a key added after it",
         "[S]\nA=",
         {{"S", "A", "9"}, {"S", "B", "2"}},
         "[S]\nA=9\nB=2\n"},
        {"nothing changes: the file is left alone",
         "[S]\r\nA = 1 \r\n",
         {{"S", "A", "1"}},
         "[S]\r\nA = 1 \r\n"},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string batched = Make("batched.plr", c.before);
        const std::string single = Make("single.plr", c.before);
        ProfileWriteBatch batch{std::filesystem::path(batched)};
        for (const auto& e : c.edits) {
            ASSERT_TRUE(batch.Set(e[0], e[1], e[2]));
            ASSERT_TRUE(ProfileWriteString(e[0], e[1], e[2], single.c_str()));
        }
        ASSERT_TRUE(batch.Commit());
        EXPECT_EQ(ReadBytes(batched), c.after);
        EXPECT_EQ(ReadBytes(single), c.after);
        for (const auto& e : c.edits) {
            EXPECT_EQ(Read(batched, e[0], e[1]), Read(single, e[0], e[1]));
        }
    }
}

TEST_F(ProfileSaving, BatchIsAllOrNothing) {
    const std::string before = "[S]\r\nA=1\r\nB=2\r\n";
    const std::string path = Make("batch.plr", before);
    ProfileWriteBatch batch{std::filesystem::path(path)};
    std::string reason;
    EXPECT_TRUE(batch.Set("S", "A", "10"));
    // A refused edit is not added, and the rest of the batch is not touched.
    EXPECT_FALSE(batch.Set("S", "B", "x\r\ny", &reason));
    EXPECT_NE(reason.find("line break"), std::string::npos) << reason;
    EXPECT_TRUE(batch.Set("T", "C", "3"));
    EXPECT_EQ(batch.Size(), 2u);

    fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(batch.Commit(&reason));
    EXPECT_NE(reason.find("read-only"), std::string::npos) << reason;
    EXPECT_EQ(ReadBytes(path), before);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(batch.Commit());
    EXPECT_EQ(ReadBytes(path), "[S]\r\nA=10\r\nB=2\r\n[T]\r\nC=3\r\n");
}

TEST_F(ProfileSaving, EmptyKeyNameIsRefused) {
    const std::string path = Make("empty.plr", "[S]\r\nA=1\r\n");
    for (const char* key : {"", "  ", "=", " == "}) {
        std::string reason;
        EXPECT_FALSE(ProfileWriteString("S", key, "x", path.c_str(), &reason)) << '"' << key << '"';
        EXPECT_NE(reason.find("key name is empty"), std::string::npos) << reason;
    }
    EXPECT_EQ(ReadBytes(path), "[S]\r\nA=1\r\n");
}

TEST_F(ProfileSaving, Utf16WithoutAByteOrderMarkIsRecognisedAndNeverWritten) {
    const std::string little("[\0S\0]\0\r\0\n\0A\0=\0\x31\0\r\0\n\0", 20);
    const std::string big("\0[\0S\0]\0\r\0\n\0A\0=\0\x31\0\r\0\n", 20);
    for (const std::string& bytes : {little, big}) {
        const std::string path = Make("utf16.ini", bytes);
        std::string reason;
        EXPECT_FALSE(ProfileWriteString("S", "A", "2", path.c_str(), &reason));
        EXPECT_NE(reason.find("UTF-16"), std::string::npos) << reason;
        EXPECT_EQ(ReadBytes(path), bytes);
        EXPECT_EQ(Read(path, "S", "A"), "***");
    }
}

// A name of the longest length the system allows still gets a temporary
// name of its own beside it.
TEST_F(ProfileSaving, LongestFileNameCanBeWritten) {
    for (const std::size_t length : {200, 235, 250}) {
        const std::string name = std::string(length - 4, 'n') + ".plr";
        const std::string path = PathOf(name);
        ASSERT_TRUE(ProfileWriteString("S", "A", "1", path.c_str())) << length;
        ASSERT_TRUE(ProfileWriteString("S", "A", "2", path.c_str())) << length;
        EXPECT_EQ(Read(path, "S", "A"), "2");
        EXPECT_EQ(FolderNames(), std::vector<std::string>{name});
        fs::remove(path);
    }
}

// A temporary file of a writer that is gone is removed by the next write to
// the same file; one of a writer still running, or of another file, stays.
TEST_F(ProfileSaving, LeftoverTemporaryFilesOfKilledWritersGo) {
    const std::string path = Make("player.plr", "[S]\r\nA=1\r\n");
    const fs::path target(path);
    const auto leftover = [&](const fs::path& of, std::uint32_t process) {
        // A name as TempNameFor gives it, with another writer's process ID.
        std::string name = TempNameFor(of, 0x1234abcd).filename().string();
        char id[9];
        std::snprintf(id, sizeof id, "%08x", static_cast<unsigned>(process));
        name.replace(name.size() - 4 - 8 - 1 - 8, 8, id);
        Make(name, "partial");
        EXPECT_EQ(TempWriterOf(of, name), process) << name;
        return name;
    };
    const std::uint32_t gone = 0x7ffffff0;  // no process has such an ID
    ASSERT_FALSE(ProcessIsRunning(gone));
    const std::string dead = leftover(target, gone);
    const std::string mine = leftover(target, CurrentProcessId());
    const std::string other = leftover(m_folder / "other.plr", gone);
    Make("player.plr.notours.tmp", "x");
#ifndef _WIN32
    const std::string running = leftover(target, 1);  // init: always running
#endif

    ASSERT_TRUE(ProfileWriteString("S", "A", "2", path.c_str()));
    const std::vector<std::string> names = FolderNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), dead), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), mine), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), other), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "player.plr.notours.tmp"), 1);
#ifndef _WIN32
    EXPECT_EQ(std::count(names.begin(), names.end(), running), 1);
#endif
    EXPECT_EQ(ReadBytes(path), "[S]\r\nA=2\r\n");
}

// Freshness: a change keeping the file's size and last-write time is seen by
// the next read, and a write builds on it instead of the stale copy.
TEST_F(ProfileSaving, ChangeKeepingSizeAndTimeIsSeenAndBuiltOn) {
    const std::string path = Make("fresh.plr", "[S]\r\nA=1\r\nB=1\r\n");
    const auto old = fs::last_write_time(path) - std::chrono::hours(3);
    fs::last_write_time(path, old);
    // Past the few clock ticks within which a file counts as just changed:
    // from here only its stamp can tell.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Read(path, "S", "B"), "1");  // cached now
    for (const char* value : {"2", "3"}) {
        // A change within the clock tick of our own write could carry its
        // times: that one case stays unseen, and is not what is tried here.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Another program: the same size, the time stamp put back, in place
        // and then by a replacement, as restore and sync tools do.
        const std::string bytes = std::string("[S]\r\nA=1\r\nB=") + value + "\r\n";
        if (value[0] == '2') {
            WriteBytes(path, bytes);
        } else {
            WriteBytes(PathOf("copy.tmp"), bytes);
            fs::rename(PathOf("copy.tmp"), path);
        }
        fs::last_write_time(path, old);
        EXPECT_EQ(Read(path, "S", "B"), value);
        ASSERT_TRUE(ProfileWriteString("S", "A", value, path.c_str()));
        EXPECT_EQ(ReadBytes(path), std::string("[S]\r\nA=") + value + "\r\nB=" + value + "\r\n");
    }
}

// A program that stops in the middle of writing the profile for longer than
// a write takes: the write waits for the rest and builds on the whole file.
// One that keeps writing past about a second gets the write refused, and the
// file ends as it wrote it. (A write used to make the half file final.)
// The writer acts at the write's own reads, so no interleaving is left to
// chance: its half file is stamped a moment ahead, which a look always takes
// for one being written, however long the machine keeps the test waiting.
TEST_F(ProfileSaving, WriteWaitsForAWriterThatStopsMidFileAndGivesUpOnOneThatKeepsOn) {
    // Stopped inside a line, and adding bytes that do not reach its end: a
    // file that stops right after a line ending is not seen as unfinished.
    std::string whole = "[Driver]\r\nDriver Name=\"Alex\" // the name\r\n[Game]\r\n";
    for (int key = 0; key < 20; ++key)
        whole.append("Key ").append(std::to_string(key)).append("=\"some value\"\r\n");
    const std::size_t half = whole.size() + 20;
    whole.append("Long=\"").append(200, 'x').append("\"\r\n[End]\r\nLast=1\r\n");

    class Writer final : public WriteObserver {
    public:
        Writer(std::string path, std::string half, std::string whole, bool finishes)
            : m_path(std::move(path)), m_half(std::move(half)), m_whole(std::move(whole)),
              m_finishes(finishes) {}
        void At(WritePoint point, const fs::path&) override {
            if (point != WritePoint::BeforeRead)
                return;
            // The second look finds the rest written, or (one that keeps on)
            // the file still being written.
            if (m_finishes && ++m_reads >= 2) {
                WriteBytes(m_path, m_whole);
                return;
            }
            ++m_reads;
            WriteHalf();
        }
        void WriteHalf() const {
            WriteBytes(m_path, m_half);
            fs::last_write_time(m_path,
                                fs::file_time_type::clock::now() + std::chrono::milliseconds(1500));
        }
        int Reads() const { return m_reads; }

    private:
        std::string m_path, m_half, m_whole;
        bool m_finishes;
        int m_reads = 0;
    };

    for (const bool finishes : {true, false}) {
        SCOPED_TRACE(finishes ? "stops, then writes the rest" : "keeps on writing");
        const std::string path = PathOf(finishes ? "stops.plr" : "keeps.plr");
        Writer writer(path, whole.substr(0, half), whole, finishes);
        writer.WriteHalf();
        ProfileWriteBatch batch{fs::path(path)};
        batch.Observe(&writer);
        ASSERT_TRUE(batch.Set("Driver", "Driver Name", "Sam"));
        std::string reason;
        const Outcome outcome = batch.Commit(&reason);
        EXPECT_GE(writer.Reads(), 2);  // it looked again instead of building on the half
        if (finishes) {
            EXPECT_EQ(outcome.What(), Happened::Written) << reason;
            std::string expected = whole;
            expected.replace(expected.find("\"Alex\""), 6, "\"Sam\"");
            EXPECT_EQ(ReadBytes(path), expected);
        } else {
            EXPECT_EQ(outcome.What(), Happened::Busy);
            EXPECT_NE(reason.find("is being written by another program; nothing was changed, "
                                  "try again."),
                      std::string::npos)
                << reason;
            EXPECT_EQ(ReadBytes(path), whole.substr(0, half));
        }
        EXPECT_EQ(FolderNames().size(), finishes ? 1u : 2u);
    }
}

#ifndef _WIN32
TEST_F(ProfileSaving, WriteThroughLinksChangesTheFileTheyNameAndKeepsTheLinks) {
    fs::create_directories(m_folder / "real");
    const std::string real = Make("real/player.plr", "[S]\r\nA=1\r\n");
    fs::create_symlink("real/player.plr", m_folder / "link.plr");       // relative
    fs::create_symlink(m_folder / "link.plr", m_folder / "chain.plr");  // absolute, to a link
    fs::create_directory_symlink(m_folder / "real", m_folder / "folder-link");

    const std::vector<std::pair<std::string, const char*>> writes = {
        {PathOf("link.plr"), "2"},
        {PathOf("chain.plr"), "3"},
        {PathOf("folder-link/player.plr"), "4"}};
    for (const auto& [path, value] : writes) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(ProfileWriteString("S", "A", value, path.c_str()));
        EXPECT_EQ(ReadBytes(real), std::string("[S]\r\nA=") + value + "\r\n");
        EXPECT_EQ(Read(path, "S", "A"), value);
        EXPECT_TRUE(fs::is_symlink(m_folder / "link.plr"));
        EXPECT_TRUE(fs::is_symlink(m_folder / "chain.plr"));
        EXPECT_TRUE(fs::is_symlink(m_folder / "folder-link"));
        EXPECT_EQ(FolderNames("real"), std::vector<std::string>{"player.plr"});
    }
    // A link to a file not there yet: the file is created where it points.
    fs::create_symlink("real/new.plr", m_folder / "dangling.plr");
    ASSERT_TRUE(ProfileWriteString("S", "A", "5", PathOf("dangling.plr").c_str()));
    EXPECT_TRUE(fs::is_symlink(m_folder / "dangling.plr"));
    EXPECT_EQ(ReadBytes(PathOf("real/new.plr")), "[S]\r\nA=5\r\n");
}

TEST_F(ProfileSaving, OwnerGroupAndModeStay) {
    const std::string path = Make("owned.plr", "[S]\r\nA=1\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    // As root: a user's file stays the user's, or he could no longer read it.
    const uid_t owner = root ? 4321 : ::geteuid();
    const gid_t group = root ? 4321 : ::getegid();
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    ASSERT_TRUE(ProfileWriteString("S", "A", "2", path.c_str()));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, owner);
    EXPECT_EQ(after.st_gid, group);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(path), "[S]\r\nA=2\r\n");
    if (!root)
        std::printf("not root: the owner case of another user was not tried\n");
    // A mode another program gives the file after our write is the one kept.
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
    ASSERT_TRUE(ProfileWriteString("S", "A", "3", path.c_str()));
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0604u);

    // A new file gets the mode any new file gets here.
    const mode_t mask = ::umask(022);
    const std::string fresh = PathOf("fresh.plr");
    ASSERT_TRUE(ProfileWriteString("S", "A", "1", fresh.c_str()));
    ::umask(mask);
    ASSERT_EQ(::stat(fresh.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0644u);
}

// Where the file system refuses the rename although the modes allow it, the
// write fails before a temporary file is made: none is left behind.
TEST_F(ProfileSaving, UnreplaceableFileOrFolderLeavesNoTemporaryFile) {
    const auto setFlags = [](const fs::path& path, long flags, bool folder) {
        const int fd = ::open(path.c_str(), O_RDONLY | (folder ? O_DIRECTORY : 0));
        long current = 0;
        const bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &current) == 0 &&
                        ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0)
            ::close(fd);
        return ok;
    };
    fs::create_directory(m_folder / "append-only");
    const std::string inFolder = Make("append-only/player.plr", "[S]\r\nA=0\r\n");
    const std::string immutable = Make("immutable.plr", "[S]\r\nA=0\r\n");
    // Written once first: the flags set after our own last write are seen
    // all the same (a write skips the look at them only while the file and
    // its folder are as that write left them).
    for (const std::string& path : {inFolder, immutable})
        ASSERT_TRUE(ProfileWriteString("S", "A", "1", path.c_str()));
    if (!setFlags(m_folder / "append-only", FS_APPEND_FL, true) ||
        !setFlags(immutable, FS_IMMUTABLE_FL, false)) {
        setFlags(m_folder / "append-only", 0, true);
        GTEST_SKIP() << "this file system or user cannot set append-only and immutable flags";
    }
    for (const std::string& path : {inFolder, immutable}) {
        std::string reason;
        EXPECT_FALSE(ProfileWriteString("S", "A", "2", path.c_str(), &reason)) << path;
        EXPECT_NE(reason.find("append-only or unchangeable"), std::string::npos) << reason;
        EXPECT_EQ(ReadBytes(path), "[S]\r\nA=1\r\n");
    }
    EXPECT_EQ(FolderNames("append-only"), std::vector<std::string>{"player.plr"});
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"append-only", "immutable.plr"}));
    setFlags(m_folder / "append-only", 0, true);
    setFlags(immutable, 0, false);
}

// A disk that fills while the temporary file is written (here a file-size
// limit, in a child process): the write fails, the file is as it was, and
// the temporary file is gone.
TEST_F(ProfileSaving, FailedWriteOfTheTemporaryFileLeavesNothing) {
    std::string before = "[S]\r\nA=1\r\n";
    before.resize(64 * 1024, ';');
    const std::string path = Make("full.plr", before);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string reason;
        const bool written = ProfileWriteString("S", "A", "2", path.c_str(), &reason);
        const bool named = reason.find("disk may be full") != std::string::npos;
        std::_Exit(written ? 1 : named ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write claimed success; 2: no reason given";
    EXPECT_TRUE(ReadBytes(path) == before);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"full.plr"});
}
#endif

#ifdef _WIN32
// The attributes and the creation time a user or the game gave the file
// survive the replacement (they did not: a hidden file became visible).
TEST_F(ProfileSaving, AttributesAndCreationTimeStay) {
    const std::string path = Make("attributes.plr", "[S]\r\nA=1\r\n");
    const DWORD given = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), given));
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME created{};
    created.dwHighDateTime = 0x01D0'0000;  // 2015, long before this test
    ASSERT_TRUE(SetFileTime(file, &created, nullptr, nullptr));
    CloseHandle(file);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
    // Wine on Linux cannot give a file another creation time (the system has
    // no way to set it): there only the attributes can be checked.
    const bool keepsCreation = data.ftCreationTime.dwHighDateTime == created.dwHighDateTime &&
                               data.ftCreationTime.dwLowDateTime == created.dwLowDateTime;
    if (!keepsCreation)
        std::printf("this system does not keep a creation time that was set: not checked\n");

    for (const bool byPath : {false, true}) {
        SCOPED_TRACE(byPath ? "renamed by path" : "renamed through the handle");
        FileStamp after;
        std::string failure;
        ReplaceOptions options;
        options.renameByPath = byPath;
        ASSERT_EQ(ReplaceFileContent(fs::path(path), byPath ? "[S]\r\nA=3\r\n" : "[S]\r\nA=2\r\n",
                                     options, after, failure),
                  ReplaceResult::Replaced)
            << failure;
        EXPECT_EQ(GetFileAttributesA(path.c_str()) & (given | FILE_ATTRIBUTE_READONLY), given);
        ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
        if (keepsCreation) {
            EXPECT_EQ(data.ftCreationTime.dwHighDateTime, created.dwHighDateTime);
            EXPECT_EQ(data.ftCreationTime.dwLowDateTime, created.dwLowDateTime);
        }
        EXPECT_EQ(after, Examine(fs::path(path)).stamp);
    }
    ASSERT_TRUE(ProfileWriteString("S", "A", "4", path.c_str()));
    EXPECT_EQ(GetFileAttributesA(path.c_str()) & given, given);
    EXPECT_EQ(ReadBytes(path), "[S]\r\nA=4\r\n");
    // Attributes another program gives the file after our write are kept
    // (the system may add the archive mark to a new file of its own accord).
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(ProfileWriteString("S", "A", "5", path.c_str()));
    EXPECT_EQ(GetFileAttributesA(path.c_str()) &
                  (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(ReadBytes(path), "[S]\r\nA=5\r\n");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"attributes.plr"});
}

// The last look before a rename holds the file (FileHold): a program that
// opens it to write meanwhile is refused. A plain rename over a held file is
// refused (by Wine, as by Windows before POSIX renames): the replace lets go
// just before it, and the rename then goes through.
TEST_F(ProfileSaving, HeldFileKeepsWritersOut) {
    const std::string path = Make("held.plr", "[S]\r\nA=1\r\n");
    const std::string next = Make("next.tmp", "[S]\r\nA=2\r\n");
    const auto openToWrite = [&] {
        return CreateFileA(path.c_str(), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    {
        FileHold hold{fs::path(path)};
        ASSERT_FALSE(hold.Busy());
        EXPECT_EQ(hold.Facts().kind, FileKind::Regular);
        EXPECT_EQ(hold.Facts().stamp, Examine(fs::path(path)).stamp);
        const HANDLE writer = openToWrite();
        EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        const bool renamed = MoveFileExA(next.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
        std::printf("a rename over the held file %s\n", renamed ? "went through" : "was refused");
        if (!renamed) {
            hold.Release();
            EXPECT_TRUE(MoveFileExA(next.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
        }
    }
    EXPECT_EQ(ReadBytes(path), "[S]\r\nA=2\r\n");
    // A program writing the file in place: the look says so.
    const HANDLE writer = openToWrite();
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FileHold{fs::path(path)}.Busy());
    CloseHandle(writer);
    EXPECT_FALSE(FileHold{fs::path(path)}.Busy());
}
#endif

}  // namespace
}  // namespace velkin::testing

#ifndef _WIN32
namespace velkin::testing {
namespace {

std::string Version(char letter, int marker) {
    std::string bytes =
        "; written by the kill test\r\n[S]\r\nMarker=" + std::to_string(marker) + "\r\n";
    for (int key = 0; key < 100; ++key)
        bytes += "K" + std::to_string(key) + "=" + std::string(40, letter) + std::to_string(key) +
                 "\r\n";
    return bytes;
}

// A writer killed at any moment leaves the file old or new, never a part;
// a temporary file it leaves goes with the next write to that file.
TEST_F(ProfileSaving, WriterKilledAtAnyMomentLeavesTheFileOldOrNew) {
    const std::string path = Make("killed.plr", Version('a', 0));
    std::mt19937 random(20261216);
    int leftBehind = 0;
    for (int round = 0; round < 50; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::execl(VELKIN_WRITER_CHILD, VELKIN_WRITER_CHILD, path.c_str(), nullptr);
            std::_Exit(127);
        }
        // Once it has replaced the file, anywhere in the batches that follow
        // (each takes a few milliseconds, most of it waiting for the disk).
        const std::string before = ReadBytes(path);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (ReadBytes(path) == before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        const std::string bytes = ReadBytes(path);
        ASSERT_TRUE(bytes == Version('a', round) || bytes == Version('b', round))
            << "round " << round << ": a part of a write:\n"
            << bytes;
        leftBehind += FolderNames().size() > 1;
        ASSERT_TRUE(
            ProfileWriteString("S", "Marker", std::to_string(round + 1).c_str(), path.c_str()));
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"killed.plr"}) << "round " << round;
    }
    std::printf("50 kills; %d left a temporary file, each removed by the next write\n", leftBehind);
}

}  // namespace
}  // namespace velkin::testing
#endif
