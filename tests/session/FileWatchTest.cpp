// The watch on the open file: another program's change is seen, also one that
// keeps the file's size and last-write time; a change of the read-only mark
// alone is no rewrite; a deleted file is reported and asked about before it
// is created again; the session's own writes are not taken for another's.
#include <filesystem>

#ifndef _WIN32
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include "SessionTestSupport.h"
#include "session/FileWatch.h"

namespace fs = std::filesystem;

using Change = velkin::FileWatch::Change;
using News = velkin::EditorSession::FileNews;

namespace {

// Rewrites the file in place with other bytes of the same length and puts
// its last-write time back, as a program writing within one tick of the
// clock leaves it.
void RewriteKeepingSizeAndTime(const std::string& path, const std::string& from,
                               const std::string& to) {
    ASSERT_EQ(from.size(), to.size());
    const fs::file_time_type written = fs::last_write_time(path);
    std::string bytes = testsupport::ReadBytes(path);
    const std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    testsupport::WriteBytes(fs::path(path), bytes);
    fs::last_write_time(path, written);
    ASSERT_EQ(fs::file_size(path), bytes.size());
    ASSERT_EQ(fs::last_write_time(path), written);
}

void MarkReadOnly(const std::string& path, bool readOnly) {
    const fs::perms write =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(path, readOnly ? write : fs::perms::owner_write,
                    readOnly ? fs::perm_options::remove : fs::perm_options::add);
}

}  // namespace

// Guards the editor beside a game that rewrites its profile: a size and a
// write time that stay the same do not hide the change.
TEST_F(SessionTest, ARewriteKeepingSizeAndWriteTimeIsSeen) {
    velkin::FileWatch watch;
    watch.Watch(plr);
    EXPECT_EQ(watch.Check(), Change::None);
    RewriteKeepingSizeAndTime(plr, "Oval Speedway", "Oval Raceway!");
    EXPECT_EQ(watch.Check(), Change::Changed);
    EXPECT_EQ(watch.Check(), Change::None);

    // Through the session: the values are read again, the staged one stays.
    testsupport::WriteBytes(plr, original);
    StartWithFile();
    Stage("Driver", "Driver Name", "Mine");
    RewriteKeepingSizeAndTime(plr, "Oval Speedway", "Oval Raceway!");
    EXPECT_EQ(session->CheckFile(), News::Reread);
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    const auto [s, k] = Address("TRACK", "Track Description");
    ASSERT_TRUE(session->File().GetEntryCopy(s, k, entry));
    EXPECT_EQ(entry.m_fileValue, "Oval Raceway!");
    EXPECT_EQ(session->UnsavedCount(), 1u);
    EXPECT_EQ(session->StatusLine(),
              "test.plr was changed by another program; the values shown were re-read.  |  " + plr +
                  "  |  1 unsaved change");
    EXPECT_EQ(session->CheckFile(), News::None);
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(SessionTest, TheReadOnlyMarkAloneIsNoRewrite) {
    StartWithFile();
    MarkReadOnly(plr, true);
    EXPECT_EQ(session->CheckFile(), News::Status);
    EXPECT_EQ(session->StatusLine(), plr + "  |  read-only  |  no unsaved changes");
    EXPECT_EQ(session->CheckFile(), News::None);
    MarkReadOnly(plr, false);
    EXPECT_EQ(session->CheckFile(), News::Status);
    EXPECT_EQ(session->StatusLine(), plr + "  |  no unsaved changes");
}

#ifndef _WIN32
// A look that finds nothing changed opens nothing for writing: such an open
// is refused to a game that opens its profile without sharing at that
// moment, and other programs' file watchers report its close as a write.
TEST_F(SessionTest, ALookThatFindsNoChangeOpensTheFileForNoWrite) {
    velkin::FileWatch watch;
    watch.Watch(plr);
    const int events = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(events, 0);
    ASSERT_GE(::inotify_add_watch(events, plr.c_str(), IN_CLOSE_WRITE), 0);
    const auto writesClosed = [&] {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(events, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                count += (event->mask & IN_CLOSE_WRITE) != 0;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(watch.Check(), Change::None);
    EXPECT_EQ(writesClosed(), 0);

    // Once the mode changes, whether it can be written is asked again.
    MarkReadOnly(plr, true);
    watch.Check();
    EXPECT_EQ(writesClosed(), geteuid() == 0 ? 1 : 0) << "root may write it all the same";
    ::close(events);
}
#endif

TEST_F(SessionTest, TheSessionsOwnWritesAreNoOtherProgramsChange) {
    StartWithFile();
    Stage("Driver", "Driver Name", "Own");
    session->SaveAll();
    EXPECT_EQ(session->CheckFile(), News::None);
    const auto [s, k] = Address("TRACK", "Track Description");
    session->SaveKey({s, k}, "Own too");
    EXPECT_EQ(session->CheckFile(), News::None);
    ticks += velkin::EditorSession::kWordLasts;  // past the words on the save
    EXPECT_EQ(session->StatusLine(), plr + "  |  no unsaved changes");
}

TEST_F(SessionTest, ADeletedFileIsReportedAndASaveAsksBeforeCreatingItAgain) {
    StartWithFile();
    Stage("Driver", "Driver Name", "Again");
    fs::remove(plr);
    EXPECT_EQ(session->CheckFile(), News::Status);
    EXPECT_EQ(session->StatusLine(), "test.plr was deleted or renamed by another program.  |  " +
                                         plr + "  |  1 unsaved change");
    EXPECT_EQ(session->CheckFile(), News::None);

    host.twoWay = {false};
    session->SaveAll();
    ASSERT_EQ(Kinds(), std::vector<std::string>{"YesNo"});
    EXPECT_EQ(host.shown[0].text, plr +
                                      " is gone: another program deleted or renamed it.\n\n"
                                      "Create it again? It will hold only the values saved now.");
    EXPECT_FALSE(fs::exists(plr));
    EXPECT_EQ(session->UnsavedCount(), 1u);

    host.twoWay = {true};
    session->SaveAll();
    EXPECT_EQ(testsupport::ReadBytes(plr), "[Driver]\r\nDriver Name=Again\r\n");
    ticks += velkin::EditorSession::kWordLasts;  // past the words on the save
    EXPECT_EQ(session->StatusLine(), plr + "  |  no unsaved changes");
    EXPECT_EQ(host.shown.size(), 2u);
}

TEST_F(SessionTest, AFileThatComesBackIsReadAgain) {
    StartWithFile();
    const std::string kept = Path("kept.plr");
    fs::rename(plr, kept);
    EXPECT_EQ(session->CheckFile(), News::Status);
    fs::rename(kept, plr);
    EXPECT_EQ(session->CheckFile(), News::Reread);
    EXPECT_EQ(session->StatusLine(),
              "test.plr was changed by another program; the values shown were re-read.  |  " + plr +
                  "  |  no unsaved changes");
}
