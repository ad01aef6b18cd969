// Backups: their names (a clash of one second numbered), the twenty newest
// kept and nobody else's files touched, the fallback folder, the backup
// before the first write of a run, and restoring one.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "SessionTestSupport.h"
#include "profile/AtomicReplace.h"
#include "profile/TempFiles.h"

namespace fs = std::filesystem;

namespace {

// name inside folder, as the store puts them together.
std::string JoinPath(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).string();
}

// The backups' names in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        if (!entry.is_directory())
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

class BackupsTest : public SessionTest {
protected:
    std::string BackupFolder() const {
        return JoinPath(JoinPath(scratch.Path().string(), "backups"), "test.plr");
    }
};

TEST_F(BackupsTest, NamesAClashAndTheTwentyNewestKept) {
    const std::string folder = BackupFolder();
    fs::create_directories(folder);
    for (int i = 1; i <= 25; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "2001-01-01 00-00-%02d.plr", i);
        testsupport::WriteBytes(JoinPath(folder, name), "old");
    }
    // Not the store's names: never deleted, never listed.
    const std::vector<std::string> foreign = {"notes.txt", "keep.plr", "2001-01-01 00-00-00.bak",
                                              "2001-01-01 00-00-00-1.plr",
                                              "2001-01-01 0-00-00.plr"};
    for (const std::string& name : foreign)
        testsupport::WriteBytes(JoinPath(folder, name), "mine");

    const velkin::BackupStore store(scratch.Path().string(), "");
    const std::string stamp = JoinPath(folder, "2026-12-01 09-05-07");
    for (const std::string suffix : {"", "-2", "-3"}) {
        fs::path made;
        std::string reason;
        ASSERT_TRUE(store.Make(plr, now, &made, &reason)) << reason;
        EXPECT_EQ(made, stamp + suffix + ".plr");
        EXPECT_EQ(testsupport::ReadBytes(made), original);
    }

    const std::vector<velkin::BackupInfo> listed = store.List(plr);
    ASSERT_EQ(listed.size(), velkin::BackupStore::kKept);
    EXPECT_EQ(listed[0].path, stamp + "-3.plr");
    EXPECT_EQ(listed[0].when, "2026-12-01 09:05:07");
    EXPECT_EQ(listed[0].size, original.size());
    EXPECT_EQ(listed[1].path, stamp + "-2.plr");
    EXPECT_EQ(listed[2].path, stamp + ".plr");
    EXPECT_EQ(listed[3].path, JoinPath(folder, "2001-01-01 00-00-25.plr"));
    EXPECT_EQ(listed[3].size, 3u);
    EXPECT_EQ(listed[19].path, JoinPath(folder, "2001-01-01 00-00-09.plr"));
    EXPECT_FALSE(fs::exists(JoinPath(folder, "2001-01-01 00-00-08.plr")));
    for (const std::string& name : foreign)
        EXPECT_EQ(testsupport::ReadBytes(JoinPath(folder, name)), "mine") << name;
    EXPECT_EQ(FilesIn(folder).size(), velkin::BackupStore::kKept + foreign.size());

    // A profile that does not exist has nothing to back up.
    fs::path made = "unchanged";
    EXPECT_TRUE(store.Make(Path("none.plr"), now, &made, nullptr));
    EXPECT_EQ(made, "");
    EXPECT_FALSE(fs::exists(JoinPath(JoinPath(scratch.Path().string(), "backups"), "none.plr")));
}

// Guards the backup just made against the trimming that follows it: with
// twenty backups named after a later time (a clock that was ahead, the hour
// repeated when summer time ends), the new one is the oldest by its name.
TEST_F(BackupsTest, TheBackupJustMadeIsKeptWhateverTheTimesOfTheOthers) {
    const std::string folder = BackupFolder();
    fs::create_directories(folder);
    for (int i = 1; i <= 20; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "2030-01-01 00-00-%02d.plr", i);
        testsupport::WriteBytes(JoinPath(folder, name), "later");
    }
    const velkin::BackupStore store(scratch.Path().string(), "");
    fs::path made;
    std::string reason;
    ASSERT_TRUE(store.Make(plr, now, &made, &reason)) << reason;
    EXPECT_EQ(made, JoinPath(folder, "2026-12-01 09-05-07.plr"));
    EXPECT_EQ(testsupport::ReadBytes(made), original);

    const std::vector<velkin::BackupInfo> listed = store.List(plr);
    ASSERT_EQ(listed.size(), velkin::BackupStore::kKept);
    EXPECT_EQ(listed.back().path, made);
    EXPECT_FALSE(fs::exists(JoinPath(folder, "2030-01-01 00-00-01.plr"))) << "the oldest other";
    EXPECT_TRUE(fs::exists(JoinPath(folder, "2030-01-01 00-00-02.plr")));
}

TEST_F(BackupsTest, WhereTheSettingsFolderCannotTakeThemTheLocalFolderDoes) {
    testsupport::WriteBytes(Path("backups"), "a file where the folder would go");
    const std::string local = Path("local");
    const std::string fallback =
        JoinPath(JoinPath(JoinPath(local, "Velkin"), "backups"), "test.plr");

    fs::path made;
    std::string reason;
    ASSERT_TRUE(velkin::BackupStore(scratch.Path().string(), local).Make(plr, now, &made, &reason))
        << reason;
    EXPECT_EQ(made, JoinPath(fallback, "2026-12-01 09-05-07.plr"));
    EXPECT_EQ(testsupport::ReadBytes(made), original);
    const std::vector<velkin::BackupInfo> listed =
        velkin::BackupStore(scratch.Path().string(), local).List(plr);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].path, made);

    // Without a local folder there is nowhere to go: the reason says which folder failed.
    EXPECT_FALSE(velkin::BackupStore(scratch.Path().string(), "").Make(plr, now, &made, &reason));
    EXPECT_EQ(reason, "The folder " + BackupFolder() + " cannot be created.");
    EXPECT_EQ(made, "");
}

// Guards the way back from a bad save: the first write of a run copies the
// file as it was; later writes of the run do not; the next run makes one more.
TEST_F(BackupsTest, TheFirstWriteOfARunBacksUpTheBytesBeforeIt) {
    StartWithFile();
    session->SaveAll();  // nothing staged: nothing written, nothing backed up
    EXPECT_TRUE(FilesIn(BackupFolder()).empty());

    Stage("Driver", "Driver Name", "One");
    session->SaveAll();
    std::vector<std::string> backups = FilesIn(BackupFolder());
    ASSERT_EQ(backups, std::vector<std::string>{"2026-12-01 09-05-07.plr"});
    EXPECT_EQ(testsupport::ReadBytes(JoinPath(BackupFolder(), backups[0])), original);

    now.minute = 6;
    Stage("TRACK", "Track Description", "Two");
    session->SaveAll();
    EXPECT_EQ(FileValue("Track Description"), "Two");
    EXPECT_EQ(FilesIn(BackupFolder()).size(), 1u);
    const std::string afterFirstRun = testsupport::ReadBytes(plr);

    StartWithFile();  // a new run
    Stage("Driver", "Driver Name", "Three");
    session->SaveAll();
    const std::vector<velkin::BackupInfo> listed = session->Backups();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].when, "2026-12-01 09:06:07");
    EXPECT_EQ(testsupport::ReadBytes(listed[0].path), afterFirstRun);  // newest first
    EXPECT_EQ(testsupport::ReadBytes(listed[1].path), original);
    EXPECT_TRUE(host.shown.empty());
}

// Yes to "Save without a backup?" is for that save: it turned backups off
// for the file for the rest of the run, so a save after the cause had gone
// wrote with no backup and no question.
TEST_F(BackupsTest, WithoutABackupTheSaveAsksNoSavesNothingAndYesCoversThatSaveOnly) {
    testsupport::WriteBytes(Path("backups"), "no folder here");
    StartWithFile();
    Stage("Driver", "Driver Name", "Risky");

    host.twoWay = {false};
    session->SaveAll();
    ASSERT_EQ(Kinds(), std::vector<std::string>{"YesNo"});
    EXPECT_EQ(host.shown[0].text, "Velkin could not make a backup of " + plr + ":\nThe folder " +
                                      BackupFolder() +
                                      " cannot be created.\n\nSave without a backup?");
    EXPECT_EQ(testsupport::ReadBytes(plr), original);
    EXPECT_EQ(session->UnsavedCount(), 1u);

    host.twoWay = {true};
    session->SaveAll();
    EXPECT_EQ(FileValue("Driver Name"), "Risky");
    EXPECT_EQ(session->UnsavedCount(), 0u);

    EXPECT_FALSE(fs::exists(BackupFolder()));

    // Yes was for that save: the next one asks again.
    Stage("TRACK", "Track Description", "Later");
    host.twoWay = {true};
    session->SaveAll();
    EXPECT_EQ(FileValue("Track Description"), "Later");
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"YesNo", "YesNo", "YesNo"}));

    // Once a backup can be made, the next save makes it, and asks nothing.
    fs::remove(Path("backups"));
    const std::string before = testsupport::ReadBytes(plr);
    Stage("Driver", "Driver Name", "Safe");
    session->SaveAll();
    EXPECT_EQ(FileValue("Driver Name"), "Safe");
    EXPECT_EQ(host.shown.size(), 3u);
    const std::vector<std::string> backups = FilesIn(BackupFolder());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(testsupport::ReadBytes(JoinPath(BackupFolder(), backups[0])), before);
}

// The backup is made by the save itself, after every check that can refuse
// it: a save refused leaves no backup. It made one first, then was refused
// (a copy of a binary file, of an image, of UTF-16 text, of a read-only
// file), so that the backups filled with copies of files never written.
TEST_F(BackupsTest, ASaveRefusedLeavesNoBackup) {
    std::string image("\x89PNG\r\n\x1A\n", 8);
    for (int i = 0; i < 800; ++i)
        image += static_cast<char>((i * 7919) % 251 == 0 ? '=' : (i * 131) % 256);
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("[Driver]\r\nDriver Name=Alex\r\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    const std::string large = "[Driver]\r\n" + std::string(17 << 20, ';') + "\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        bool readOnly;
        const char* reason;  // in the warning; "" for a save that is made
    };
    const Case cases[] = {
        {"not a profile", image, false, "is not a profile"},
        {"UTF-16", utf16, false, "UTF-16"},
        {"too large", large, false, "too large to be a profile"},
        {"read-only", original, true, "is read-only"},
        {"a profile", original, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Path("backups"));
        fs::permissions(plr, fs::perms::owner_write, fs::perm_options::add);
        testsupport::WriteBytes(plr, c.bytes);
        if (c.readOnly)
            fs::permissions(plr, fs::perms::owner_write | fs::perms::group_write |
                                     fs::perms::others_write,
                            fs::perm_options::remove);
        host.shown.clear();
        StartWithFile();
        const auto [s, k] = Address("Driver", "Driver Name");
        session->SaveKey({s, k}, "Probe Value");
        if (*c.reason == '\0') {
            EXPECT_EQ(FilesIn(BackupFolder()).size(), 1u);
            EXPECT_TRUE(host.shown.empty());
            continue;
        }
        EXPECT_TRUE(FilesIn(BackupFolder()).empty());
        EXPECT_TRUE(testsupport::ReadBytes(plr) == c.bytes);
        EXPECT_EQ(Kinds(), std::vector<std::string>{"Warn"});
        if (Kinds() == std::vector<std::string>{"Warn"}) {
            EXPECT_NE(host.shown[0].text.find(c.reason), std::string::npos) << host.shown[0].text;
        }
        EXPECT_EQ(session->UnsavedCount(), 1u);
        EXPECT_TRUE(session->Backups().empty());
    }
    fs::permissions(plr, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(BackupsTest, RestoreGivesBackTheOldBytesAfterAskingAndBacksUpTheFileFirst) {
    StartWithFile();
    const auto [s, k] = Address("Driver", "Driver Name");
    session->SaveKey({s, k}, "Changed");
    const std::string changed = testsupport::ReadBytes(plr);
    ASSERT_NE(changed, original);
    const fs::path first = session->Backups().at(0).path;

    Stage("TRACK", "Track Description", "Pending");
    host.threeWay = {velkin::SessionHost::Answer::Cancel};
    EXPECT_EQ(session->RestoreBackup(first), velkin::EditorSession::Restore::NotDone);
    EXPECT_EQ(testsupport::ReadBytes(plr), changed);
    EXPECT_EQ(session->UnsavedCount(), 1u);

    host.threeWay = {velkin::SessionHost::Answer::No};
    now.second = 8;
    EXPECT_EQ(session->RestoreBackup(first), velkin::EditorSession::Restore::Restored);
    EXPECT_EQ(testsupport::ReadBytes(plr), original);
    EXPECT_EQ(session->UnsavedCount(), 0u);
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    ASSERT_TRUE(session->File().GetEntryCopy(s, k, entry));
    EXPECT_EQ(entry.m_fileValue, "Ann Driver");
    // The file as it was before the restore was backed up first; the restore
    // is no other program's change.
    const std::vector<velkin::BackupInfo> listed = session->Backups();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(testsupport::ReadBytes(listed[0].path), changed);
    EXPECT_EQ(session->CheckFile(), velkin::EditorSession::FileNews::None);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"YesNoCancel", "YesNoCancel"}));

    // A backup that cannot be read is told, and nothing changes.
    EXPECT_EQ(session->RestoreBackup(Path("missing.plr")), velkin::EditorSession::Restore::NotDone);
    ASSERT_EQ(host.shown.size(), 3u);
    EXPECT_EQ(host.shown[2].kind, "Warn");
    EXPECT_EQ(host.shown[2].text.rfind(
                  "Velkin could not read the backup " + Path("missing.plr") + ":\n", 0),
              0u)
        << host.shown[2].text;
    EXPECT_EQ(testsupport::ReadBytes(plr), original);

    // A restore refused (the file read-only) makes no backup of the file.
    fs::permissions(plr, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    host.shown.clear();
    EXPECT_EQ(session->RestoreBackup(first), velkin::EditorSession::Restore::Failed);
    EXPECT_EQ(Kinds(), std::vector<std::string>{"Warn"});
    EXPECT_EQ(session->Backups().size(), 2u);
    fs::permissions(plr, fs::perms::owner_write, fs::perm_options::add);
}

// A kill in the middle of a save or of its backup left a temporary file for
// good: beside the profile until the next save, in the backups folder for
// ever (the next backup has another name). Each write is stopped at each of
// its steps through the seam a kill would hit; opening the profile again
// removes what was left, and only that.
TEST_F(BackupsTest, AWriteStoppedAtAnyStepLeavesNothingOnceTheProfileIsOpenedAgain) {
    using velkin::ReplaceStep;
    // The temporary-looking names in a folder.
    const auto temps = [](const std::string& folder) {
        std::vector<std::string> names = FilesIn(folder);
        std::erase_if(names, [](const std::string& name) {
            return name.find(".~vk") == std::string::npos && !name.ends_with(".tmp");
        });
        return names;
    };
    const auto age = [](const fs::path& file, std::chrono::minutes by) {
        fs::last_write_time(file, fs::last_write_time(file) - by);
    };
    for (const ReplaceStep step : {ReplaceStep::Created, ReplaceStep::Written,
                                   ReplaceStep::Flushed, ReplaceStep::Exchanged}) {
        for (const bool ofBackup : {false, true}) {
            SCOPED_TRACE(std::string(ofBackup ? "backup, step " : "save, step ") +
                         std::to_string(static_cast<int>(step)));
            session.reset();
            fs::remove_all(Path("backups"));
            testsupport::WriteBytes(plr, original);
            bool stopped = false;
            stopWritesAt = [&](const fs::path& target, ReplaceStep at) {
                const bool backup = target.parent_path() == fs::path(BackupFolder());
                if (at != step || backup != ofBackup || stopped)
                    return false;
                stopped = true;
                return true;
            };
            // A backup stopped is one not made: the save asks, and is not made.
            host.twoWay = {false};
            StartWithFile();
            const auto [s, k] = Address("Driver", "Driver Name");
            session->SaveKey({s, k}, "Probe Value");
            host.twoWay.clear();
            if (!stopped) {
                // No such step in this write here (an exchange on Windows, or
                // for a backup, which is a new file): it went through.
                EXPECT_EQ(FileValue("Driver Name"), "Probe Value");
                EXPECT_TRUE(temps(scratch.Path().string()).empty());
                continue;
            }
            // A save that failed after its backup (as on a full disk) takes
            // the backup back.
            EXPECT_TRUE(session->Backups().empty());
            const std::string folder = ofBackup ? BackupFolder() : scratch.Path().string();
            std::vector<std::string> left = temps(folder);
            ASSERT_EQ(left.size(), 1u) << "the seam left what a kill leaves";
            age(fs::path(folder) / left[0], std::chrono::minutes(1));

            // Beside them: names of other programs, a temporary name of ours
            // for a file that is no backup, and one of a write under way.
            fs::create_directories(BackupFolder());
            const std::vector<fs::path> others = {
                Path("test.plr.tmp"),
                Path("test.plr.~vk0123456789abcdef-01234567.tmp"),
                velkin::TempNameFor(fs::path(BackupFolder()) / "notes.txt", 1),
                JoinPath(BackupFolder(), "2026-12-01 09-05-07.plr.tmp"),
            };
            for (const fs::path& other : others) {
                testsupport::WriteBytes(other, "someone's");
                age(other, std::chrono::minutes(1));
            }
            const fs::path underWay = velkin::TempNameFor(plr, 7);
            testsupport::WriteBytes(underWay, "being written");
            age(underWay, std::chrono::minutes(-60));  // changed just now, as far as the sweep sees

            session.reset();
            stopWritesAt = {};
            StartWithFile();
            std::vector<std::string> kept;
            for (const fs::path& other : others)
                kept.push_back(other.filename().string());
            kept.push_back(underWay.filename().string());
            std::vector<std::string> found = temps(scratch.Path().string());
            const std::vector<std::string> inBackups = temps(BackupFolder());
            found.insert(found.end(), inBackups.begin(), inBackups.end());
            std::sort(found.begin(), found.end());
            std::sort(kept.begin(), kept.end());
            EXPECT_EQ(found, kept);
            for (const velkin::BackupInfo& backup : session->Backups())
                EXPECT_EQ(backup.path.extension(), ".plr") << backup.path;
            // The profile is whole: as it was, or with the value.
            EXPECT_TRUE(testsupport::ReadBytes(plr) == original ||
                        FileValue("Driver Name") == "Probe Value");
            for (const fs::path& other : others)
                fs::remove(other);
            fs::remove(underWay);
        }
    }
}
