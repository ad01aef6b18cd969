// Another program acting on the profile at each moment of a write where it
// can (WritePoints.h), at exactly that moment: in place with or without
// truncating, through a handle it opened before the write, or by renaming a
// file of its own onto the name. Every change is the same size as the file
// it changes and comes within a clock tick, so no stamp tells it: only a
// look at the bytes does. Either both changes end in the file, or the write
// is refused, says why, and the file is the other program's.
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "ProfileTestFiles.h"
#include "profile/WritePoints.h"

namespace velkin::testing {
namespace {

namespace fs = std::filesystem;

using WriteMoments = ScratchFolder;

const std::string kBefore = "[Driver]\r\nDriver Name=Alex\r\n[Game]\r\nVersion=1\r\n";
const std::string kGames = "[Driver]\r\nDriver Name=Alex\r\n[Game]\r\nVersion=2\r\n";

enum class Act { TruncateAndRewrite, WriteInPlace, WriteThroughHeldHandle, RenameOnto };

const char* NameOf(Act act) {
    switch (act) {
        case Act::TruncateAndRewrite:
            return "truncate and rewrite";
        case Act::WriteInPlace:
            return "write in place";
        case Act::WriteThroughHeldHandle:
            return "write through a handle opened before";
        case Act::RenameOnto:
            break;
    }
    return "rename onto the name";
}

const char* NameOf(WritePoint point) {
    switch (point) {
        case WritePoint::BeforeRead:
            return "before the read";
        case WritePoint::BeforeLastLook:
            return "before the last look";
        case WritePoint::BeforeExchange:
            return "before the exchange";
        case WritePoint::AfterExchange:
            return "after the exchange";
        case WritePoint::AfterCheck:
            break;
    }
    return "after the look at what came out";
}

// The other program: changes Version from 1 to 2 once, at one moment.
class Game : public WriteObserver {
public:
    Game(fs::path path, WritePoint at, Act act) : m_path(std::move(path)), m_at(at), m_act(act) {
        if (act == Act::WriteThroughHeldHandle)
            m_held.open(m_path, std::ios::in | std::ios::out | std::ios::binary);
    }

    void At(WritePoint point, const fs::path&) override {
        if (point == m_at && !m_done)
            Perform();
    }
    // Whenever the write ended before that moment came.
    void Perform() {
        m_done = true;
        const auto at = static_cast<std::streamoff>(kBefore.find("Version=1") + 8);
        switch (m_act) {
            case Act::TruncateAndRewrite: {
                std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
                out << kGames;
                break;
            }
            case Act::WriteInPlace: {
                std::fstream out(m_path, std::ios::in | std::ios::out | std::ios::binary);
                out.seekp(at);
                out << '2';
                break;
            }
            case Act::WriteThroughHeldHandle:
                m_held.seekp(at);
                m_held << '2';
                m_held.flush();
                break;
            case Act::RenameOnto: {
                const fs::path own = m_path.parent_path() / "game-own.tmp";
                std::ofstream(own, std::ios::binary) << kGames;
                fs::rename(own, m_path);
                break;
            }
        }
    }
    bool Done() const { return m_done; }

private:
    fs::path m_path;
    WritePoint m_at;
    Act m_act;
    bool m_done = false;
    std::fstream m_held;
};

TEST_F(WriteMoments, TheOtherProgramsChangeAndOursBothEndInTheFileOrTheWriteIsRefused) {
    for (const WritePoint point : {WritePoint::BeforeRead, WritePoint::BeforeLastLook,
                                   WritePoint::BeforeExchange, WritePoint::AfterExchange,
                                   WritePoint::AfterCheck}) {
        for (const Act act : {Act::TruncateAndRewrite, Act::WriteInPlace,
                              Act::WriteThroughHeldHandle, Act::RenameOnto}) {
            SCOPED_TRACE(std::string(NameOf(act)) + " " + NameOf(point));
#ifdef _WIN32
            // Where the system refuses to replace a file that is held, the
            // hold ends just before the rename, and no exchange shows what
            // the rename took out: a file renamed onto the name in that
            // moment is lost (README: Saving beside a game that writes).
            if (point == WritePoint::BeforeExchange && act == Act::RenameOnto)
                continue;
#endif
            const std::string path = Make("Player.plr", kBefore);
            std::string reason;
            bool written = false;
            {
                Game game(path, point, act);
                ProfileWriteBatch batch{std::filesystem::path(path)};
                batch.Observe(&game);
                ASSERT_TRUE(batch.Set("Driver", "Driver Name", "Sami"));
                written = batch.Commit(&reason).Ok();
                if (!game.Done())
                    game.Perform();
            }
            if (written) {
                EXPECT_EQ(ReadBytes(path),
                          "[Driver]\r\nDriver Name=Sami\r\n[Game]\r\nVersion=2\r\n");
            } else {
                EXPECT_NE(reason.find("is being written by another program; nothing was "
                                      "changed, try again."),
                          std::string::npos)
                    << reason;
                EXPECT_EQ(ReadBytes(path), kGames);
            }
#ifndef _WIN32
            // Natively every one of them is written.
            EXPECT_TRUE(written) << reason;
#else
            // A program holding the file open to write keeps a write out.
            EXPECT_EQ(written, act != Act::WriteThroughHeldHandle) << reason;
#endif
            EXPECT_EQ(FolderNames(), std::vector<std::string>{"Player.plr"});
            // A read after sees the file as it is, not an image of our bytes.
            EXPECT_EQ(Read(path, "Game", "Version"), "2");
            fs::remove(path);
        }
    }
}

#ifdef _WIN32
// A program that opens the file to write in the moment before the rename,
// without sharing its deletion (as programs open files), keeps the rename
// out: the write starts over while it holds the file, and after about a
// second is refused, saying why; the file is the program's.
TEST_F(WriteMoments, AProgramHoldingTheFileOpenKeepsTheRenameOut) {
    class Opener final : public WriteObserver {
    public:
        void At(WritePoint point, const fs::path& target) override {
            if (point != WritePoint::BeforeExchange || held != INVALID_HANDLE_VALUE)
                return;
            held = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
            SetFilePointer(held, static_cast<LONG>(kBefore.find("Version=1") + 8), nullptr,
                           FILE_BEGIN);
            DWORD written = 0;
            WriteFile(held, "2", 1, &written, nullptr);
        }
        HANDLE held = INVALID_HANDLE_VALUE;
    } opener;
    const std::string path = Make("Player.plr", kBefore);
    ProfileWriteBatch batch{std::filesystem::path(path)};
    batch.Observe(&opener);
    ASSERT_TRUE(batch.Set("Driver", "Driver Name", "Sami"));
    std::string reason;
    EXPECT_FALSE(batch.Commit(&reason));
    ASSERT_NE(opener.held, INVALID_HANDLE_VALUE);
    CloseHandle(opener.held);
    EXPECT_NE(reason.find("is being written by another program; nothing was changed, try again."),
              std::string::npos)
        << reason;
    EXPECT_EQ(ReadBytes(path), kGames);
    // What the write left while the file was held goes with the next one.
    ASSERT_TRUE(ProfileWriteString("Driver", "Driver Name", "Sami", path.c_str()));
    EXPECT_EQ(ReadBytes(path), "[Driver]\r\nDriver Name=Sami\r\n[Game]\r\nVersion=2\r\n");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"Player.plr"});
}
#endif

#ifndef _WIN32
// A program that opened the file before the write and writes into it only
// after the write returned writes into the file the write replaced; the look
// the editor makes later (and the next write) brings its change in, with ours.
TEST_F(WriteMoments, ALateWriteIntoTheReplacedFileIsBroughtInWithOurs) {
    for (const bool byNextWrite : {false, true}) {
        SCOPED_TRACE(byNextWrite ? "by the next write" : "by the later look");
        const std::string path = Make("Player.plr", kBefore);
        std::fstream held(path, std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(ProfileWriteString("Driver", "Driver Name", "Sami", path.c_str()));
        EXPECT_FALSE(ProfileLookLate(path));  // nothing written late yet
        held.seekp(static_cast<std::streamoff>(kBefore.find("Version=1") + 8));
        held << '2';
        held.flush();
        ASSERT_EQ(ReadBytes(path), "[Driver]\r\nDriver Name=Sami\r\n[Game]\r\nVersion=1\r\n");
        if (byNextWrite) {
            ASSERT_TRUE(ProfileWriteString("Driver", "Team", "Blue", path.c_str()));
            EXPECT_EQ(ReadBytes(path),
                      "[Driver]\r\nDriver Name=Sami\r\nTeam=Blue\r\n[Game]\r\nVersion=2\r\n");
        } else {
            std::string reason;
            EXPECT_TRUE(ProfileLookLate(path, &reason)) << reason;
            EXPECT_EQ(ReadBytes(path), "[Driver]\r\nDriver Name=Sami\r\n[Game]\r\nVersion=2\r\n");
            EXPECT_EQ(Read(path, "Game", "Version"), "2");
            EXPECT_FALSE(ProfileLookLate(path));  // once
        }
        held.close();
        fs::remove(path);
    }
}

// The late write is brought in only over the file our write left: when the
// other program wrote the file again since, its newer content holds.
TEST_F(WriteMoments, ALateWriteIsNotBroughtInOverANewerOneOfItsOwn) {
    const std::string path = Make("Player.plr", kBefore);
    std::fstream held(path, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(ProfileWriteString("Driver", "Driver Name", "Sami", path.c_str()));
    held.seekp(static_cast<std::streamoff>(kBefore.find("Version=1") + 8));
    held << '2';
    held.flush();
    const std::string newer = "[Driver]\r\nDriver Name=Alex\r\n[Game]\r\nVersion=3\r\n";
    WriteBytes(path, newer);
    EXPECT_FALSE(ProfileLookLate(path));
    EXPECT_EQ(ReadBytes(path), newer);
}
// A write waits for a late write into the file it replaced only while some
// program could still make one: once nobody holds that file open to write
// (it has no name left), a look lets it go; held, it stays open.
TEST_F(WriteMoments, TheReplacedFileIsLetGoOnceNobodyCanWriteIntoIt) {
    {
        // Where the system offers no leases, whether a file is held cannot be told.
        const std::string probe = Make("probe.plr", kBefore);
        const int file = ::open(probe.c_str(), O_RDONLY);
        ASSERT_GE(file, 0);
        const bool leases = ::fcntl(file, F_SETLEASE, F_RDLCK) == 0;
        ::close(file);
        fs::remove(probe);
        if (!leases)
            GTEST_SKIP() << "no file leases on this file system";
    }
    // The descriptors this process holds on a replaced file of `path` (it
    // was opened by its temporary name, since removed).
    const auto keptOf = [](const std::string& path) {
        const std::string prefix = fs::path(path).filename().string() + ".~";
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            const std::string target = fs::read_symlink(entry.path(), error).filename().string();
            count += !error && target.starts_with(prefix);
        }
        return count;
    };
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held open to write" : "held by nobody");
        const std::string path = Make("Player.plr", kBefore);
        std::fstream writer;
        if (held)
            writer.open(path, std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(ProfileWriteString("Driver", "Driver Name", "Sami", path.c_str()));
        // The write looks once as it ends. Held, the writer's own descriptor
        // is on that file too, beside ours.
        EXPECT_EQ(keptOf(path), held ? 2u : 0u);
        EXPECT_FALSE(ProfileLookLate(path));
        EXPECT_EQ(keptOf(path), held ? 2u : 0u);
        writer.close();
        // Let go by the next look once the writer is gone.
        EXPECT_FALSE(ProfileLookLate(path));
        EXPECT_EQ(keptOf(path), 0u);
        fs::remove(path);
    }
}

// The replaced files kept open are one per path: a loop of writes holds no
// descriptor for each (a thousand would run out of them).
TEST_F(WriteMoments, ALoopOfWritesKeepsOneReplacedFileOpen) {
    const auto open = [] {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
            ++count;
        return count;
    };
    const std::string path = Make("Player.plr", kBefore);
    ASSERT_TRUE(ProfileWriteString("Driver", "Driver Name", "Sam0", path.c_str()));
    const std::size_t before = open();
    for (int i = 1; i <= 50; ++i)
        ASSERT_TRUE(ProfileWriteString("Driver", "Driver Name", Numbered("Sam", i).c_str(),
                                       path.c_str()));
    EXPECT_LE(open(), before);
}
#endif

}  // namespace
}  // namespace velkin::testing
