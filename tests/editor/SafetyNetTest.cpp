// The editor as a safety net: a backup before the first write of a run and
// the twenty kept, restoring one, another program's change seen while a
// staged value stays staged, a deleted file, the title and the status line,
// the question on Open and at the end of the session, the marks of staged
// keys and the review of unsaved changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>

#include "EditorFixture.h"
#include "session/Backups.h"
#include "editor/MarkedList.h"
#include "editor/RestoreBackupDlg.h"

using guitest::ReadFileText;
using guitest::SetLine;
using guitest::WriteFileText;

namespace {

// The notice stands in front of the usual status text, so tests either compare the whole line with
// this as its first part or look for it with StatusHas.
constexpr const char* kChanged =
    "test.plr was changed by another program; the values shown were re-read.";

// The names in a folder, sorted; folders are left out.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    // A folder that does not exist gives an empty list, the same as an empty folder. The tests use
    // this to say "no backup was made" without first asking whether the folder is there.
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        // This also drops the "." and ".." entries. The names are sorted afterwards because the
        // order of the search depends on the file system.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

// An environment variable set for one test.
class EnvironmentScope {
public:
    // The name is kept as a pointer and not copied, so it must outlive the object; the tests pass
    // string literals. The old value is taken before the new one is set.
    EnvironmentScope(const char* name, const std::string& value) : m_name(name) {
        char old[MAX_PATH * 2] = {};
        m_had = GetEnvironmentVariableA(name, old, sizeof old) > 0;
        m_old = old;
        SetEnvironmentVariableA(name, value.c_str());
    }
    // A null value deletes the variable, so one that had no value before the test has none after
    // it.
    ~EnvironmentScope() { SetEnvironmentVariableA(m_name, m_had ? m_old.c_str() : nullptr); }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

// Gives -1 for a name that is not in the list; otherwise the position, which is also the row when
// the items came from a list box.
int IndexOf(const std::vector<std::string>& items, const std::string& name) {
    const auto at = std::find(items.begin(), items.end(), name);
    return at == items.end() ? -1 : static_cast<int>(at - items.begin());
}

// The ink of a row of an owner-drawn list between columns fromX and toX.
int Ink(HWND dialog, HWND list, int index, int fromX, int toX) {
    // Zero means that nothing was drawn in that strip. The marks test relies on this for the empty
    // gutter, and compares two counts to see bold text.
    return guitest::DrawRowInk(dialog, list, index, fromX, toX).any;
}

class SafetyNetTest : public EditorTest {
protected:
    // Each profile has its own folder, named after the file with its extension, inside "backups"
    // in the settings folder.
    std::string BackupFolder() const { return folder.Path() + "\\backups\\test.plr"; }
    std::string Status() const { return ui->Text(IDC_STATUS); }
    // Builds the fixed part of the status line: the full path, the separator, then the tail, as in
    // "...\test.plr  |  1 unsaved change".
    std::string StatusOf(const std::string& tail) const { return plr + "  |  " + tail; }
    bool StatusHas(const std::string& part) const {
        return Status().find(part) != std::string::npos;
    }
    // Stages a value for a key as a user does: type, then Tab.
    void Stage(const std::string& section, const std::string& key, const std::string& value) {
        // Typing alone leaves the value in the edit field; Tab takes the focus away, and that is
        // what stages it. Tests that need a value typed but not staged therefore leave out the
        // Tab.
        ShowKey(section, key);
        ui->Type(value);
        ui->Tab();
    }
};

bool IsRestoreDialog(HWND hwnd) {
    // The caption is the sole test, so any window titled this way counts as the dialog.
    return guitest::WindowText(hwnd) == "Restore Backup";
}

bool IsReviewDialog(HWND hwnd) {
    return guitest::WindowText(hwnd) == "Review Changes";
}

// Restore when there is something to restore; otherwise Cancel, so that a
// missing backup fails the test instead of leaving the dialog open.
void CloseRestore(HWND restore, bool restoreIt) {
    PostMessageA(GetDlgItem(restore, restoreIt ? IDOK : IDCANCEL), BM_CLICK, 0, 0);
}

std::vector<std::string> ListItems(HWND list) {
    std::vector<std::string> items;
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXT is not told the size of the buffer, so an item has to fit into 1023
        // characters and the terminator.
        char text[1024] = {};
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

}  // namespace

// ---- backups ----

// Guards the way back from a bad save: the first write of a run copies the
// file as it was; later writes of the run do not; the next run makes one more.
TEST_F(SafetyNetTest, TheFirstWriteOfARunBacksUpTheBytesBeforeIt) {
    // Read before the editor starts, so that the backup is compared with bytes the editor never
    // had a chance to touch.
    const std::string original = ReadFileText(plr);
    StartWithFile();
    ui->Click(IDC_SAVE_ALL);  // nothing staged: nothing written, nothing backed up
    EXPECT_TRUE(FilesIn(BackupFolder()).empty());

    ShowKey("Driver", "Driver Name");
    ui->Type("One");
    ui->Click(IDC_SAVE_CURRENT_KEY);
    std::vector<std::string> backups = FilesIn(BackupFolder());
    ASSERT_EQ(backups.size(), 1u);
    // The name is the local time with dashes where a clock has colons, since Windows does not
    // allow a colon in a file name.
    EXPECT_TRUE(std::regex_match(backups[0], std::regex(R"(\d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.plr)")))
        << backups[0];
    EXPECT_EQ(ReadFileText(BackupFolder() + "\\" + backups[0]), original);

    // The second write takes another path, Save All instead of the single key, and still adds no
    // backup: the one backup belongs to the run, not to the command or the key.
    Stage("TRACK", "Track Description", "Two");
    ui->Click(IDC_SAVE_ALL);
    EXPECT_EQ(FileValue("Track Description"), "Two");
    EXPECT_EQ(FilesIn(BackupFolder()).size(), 1u);
    // What the first run left behind is what the second run must back up, so the newest backup
    // below is compared with this and the older one with the original.
    const std::string afterFirstRun = ReadFileText(plr);

    // Destroying the dialog ends the run. The one started next has made no backup yet, so its
    // first write makes the second.
    dialog->Destroy();
    StartWithFile();  // a new run
    Stage("Driver", "Driver Name", "Three");
    ui->Click(IDC_SAVE_ALL);
    const std::vector<velkin::BackupInfo> listed = velkin::BackupStore(folder.Path(), "").List(plr);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(ReadFileText(listed[0].path.string()), afterFirstRun);  // newest first
    EXPECT_EQ(ReadFileText(listed[1].path.string()), original);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SafetyNetTest, BackupNamesAClashAndTheTwentyNewestKept) {
    const std::string folderOfBackups = BackupFolder();
    // CreateDirectoryA makes one level at a time, so "backups" has to exist before the profile's
    // own folder.
    ASSERT_TRUE(CreateDirectoryA((folder.Path() + "\\backups").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(folderOfBackups.c_str(), nullptr));
    // Twenty-five old backups that differ in the seconds, 01 to 25, so the number in a name shows
    // its age.
    for (int i = 1; i <= 25; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "\\2001-01-01 00-00-%02d.plr", i);
        WriteFileText(folderOfBackups + name, "old");
    }
    // Not the store's names: never deleted, never listed.
    const std::vector<std::string> foreign = {"notes.txt", "keep.plr", "2001-01-01 00-00-00.bak",
                                              "2001-01-01 00-00-00-1.plr",
                                              "2001-01-01 0-00-00.plr"};
    // Each name misses the pattern by one thing: no time at all, another extension, a suffix of -1
    // where the store starts at -2, or an hour of one digit.
    for (const std::string& name : foreign)
        WriteFileText(folderOfBackups + "\\" + name, "mine");

    const velkin::BackupStore store(folder.Path(), "");
    // A fixed time makes the names predictable, and using the same second three times forces the
    // clash.
    const velkin::LocalTime now{2026, 12, 1, 9, 5, 7};
    const std::string stamp = folderOfBackups + "\\2026-12-01 09-05-07";
    // The first backup gets the plain name, the second -2 and the third -3; none may overwrite an
    // earlier one.
    for (const std::string suffix : {"", "-2", "-3"}) {
        std::filesystem::path made;
        std::string reason;
        ASSERT_TRUE(store.Make(plr, now, &made, &reason)) << reason;
        EXPECT_EQ(made, stamp + suffix + ".plr");
    }

    const std::vector<velkin::BackupInfo> listed = store.List(plr);
    // 25 old files and 3 new ones make 28, of which 20 stay: the 3 new ones and the 17 youngest
    // old ones, 25 down to 09. So index 3 is 25, index 19 is 09, and 08 is the first to go.
    ASSERT_EQ(listed.size(), velkin::BackupStore::kKept);
    // The order cannot come from comparing the names as text: "-" sorts before ".", so the plain
    // name would count as newer than its -2 and -3. The suffix has to be compared as a number,
    // with no suffix as the oldest.
    EXPECT_EQ(listed[0].path, stamp + "-3.plr");
    EXPECT_EQ(listed[1].path, stamp + "-2.plr");
    EXPECT_EQ(listed[2].path, stamp + ".plr");
    EXPECT_EQ(listed[3].path, folderOfBackups + "\\2001-01-01 00-00-25.plr");
    EXPECT_EQ(listed[19].path, folderOfBackups + "\\2001-01-01 00-00-09.plr");
    EXPECT_EQ(velkin::BackupListText(listed[0]),
              "2026-12-01 09:05:07  (" + std::to_string(ReadFileText(plr).size()) + " bytes)");
    // The three bytes are the word "old" written above; the dashes of the time in the file name
    // are shown as colons.
    EXPECT_EQ(velkin::BackupListText(listed[3]), "2001-01-01 00:00:25  (3 bytes)");
    EXPECT_FALSE(guitest::FileExists(folderOfBackups + "\\2001-01-01 00-00-08.plr"));
    for (const std::string& name : foreign)
        EXPECT_EQ(ReadFileText(folderOfBackups + "\\" + name), "mine") << name;
    // The five foreign files do not count towards the twenty, so 25 files remain.
    EXPECT_EQ(FilesIn(folderOfBackups).size(), velkin::BackupStore::kKept + foreign.size());

    // A profile that does not exist has nothing to back up.
    std::filesystem::path made = "unchanged";
    // Success without a backup: the result is true, the path handed in is emptied instead of
    // keeping "unchanged", and no folder is made. The reason may be null.
    EXPECT_TRUE(store.Make(folder.File("none.plr"), now, &made, nullptr));
    EXPECT_EQ(made, "");
    EXPECT_FALSE(guitest::FileExists(folder.Path() + "\\backups\\none.plr"));
}

TEST_F(SafetyNetTest, WhereTheSettingsFolderCannotBeWrittenBackupsGoToLocalAppData) {
    // A plain file already has the name, so the folder cannot be created and the first place for
    // backups fails.
    WriteFileText(folder.File("backups"), "a file where the folder would go");
    // Set before the editor starts and kept until the test ends, so the save below sees this
    // folder and not the user's own.
    const EnvironmentScope local("LOCALAPPDATA", folder.File("local"));
    const std::string original = ReadFileText(plr);
    StartWithFile();
    Stage("Driver", "Driver Name", "Elsewhere");
    ui->Click(IDC_SAVE_ALL);
    EXPECT_TRUE(boxes.shown.empty());
    const std::string fallback = folder.File("local") + "\\Velkin\\backups\\test.plr";
    const std::vector<std::string> backups = FilesIn(fallback);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(ReadFileText(fallback + "\\" + backups[0]), original);
    // The restore list finds it there.
    const std::vector<velkin::BackupInfo> listed =
        velkin::BackupStore(folder.Path(), folder.File("local")).List(plr);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].path, fallback + "\\" + backups[0]);
}

TEST_F(SafetyNetTest, WithoutABackupTheSaveAsksNoSavesNothingAndYesIsForThatSave) {
    // Both places are blocked by files here, so no backup can be made anywhere and the save has to
    // ask.
    WriteFileText(folder.File("backups"), "no folder here");
    WriteFileText(folder.File("local"), "nor here");
    const EnvironmentScope local("LOCALAPPDATA", folder.File("local"));
    const std::string original = ReadFileText(plr);
    StartWithFile();
    Stage("Driver", "Driver Name", "Risky");

    // The answer is queued before the click, because the box is asked and answered while the click
    // is still being handled.
    boxes.Answer(IDNO);
    ui->Click(IDC_SAVE_ALL);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The system's reason stands between the two fixed parts, so the start and the end of the text
    // are checked separately.
    EXPECT_EQ(boxes.shown[0].text.rfind("Velkin could not make a backup of " + plr + ":\n", 0), 0u)
        << boxes.shown[0].text;
    EXPECT_NE(boxes.shown[0].text.find("\n\nSave without a backup?"), std::string::npos);
    EXPECT_EQ(boxes.shown[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
    // No leaves the bytes of the file alone and keeps the value staged, so the same save can be
    // tried again.
    EXPECT_EQ(ReadFileText(plr), original);
    EXPECT_EQ(dialog->Session().UnsavedCount(), 1u);

    boxes.Answer(IDYES);
    ui->Click(IDC_SAVE_ALL);
    // The list of boxes grows over the whole test, so the count goes 1, 2, 3, one for each save.
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(FileValue("Driver Name"), "Risky");
    EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);

    // Yes was for that save: the next one asks again.
    Stage("TRACK", "Track Description", "Later");
    boxes.Answer(IDYES);
    ui->Click(IDC_SAVE_ALL);
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_NE(boxes.shown[2].text.find("\n\nSave without a backup?"), std::string::npos);
    EXPECT_EQ(FileValue("Track Description"), "Later");
}

// ---- restore ----

TEST_F(SafetyNetTest, RestoreGivesBackTheOldBytesAndTheDisplayFollows) {
    const std::string original = ReadFileText(plr);
    StartWithFile();
    ShowKey("Driver", "Driver Name");
    ui->Type("Changed");
    ui->Click(IDC_SAVE_CURRENT_KEY);
    const std::string changed = ReadFileText(plr);
    ASSERT_NE(changed, original);

    // Cancel first: nothing happens.
    {
        guitest::RealWindowAnswer cancel(IsRestoreDialog, [](HWND restore) {
            PostMessageA(GetDlgItem(restore, IDCANCEL), BM_CLICK, 0, 0);
        });
        ui->Command(ID_FILE_RESTORE_BACKUP);
        ASSERT_TRUE(cancel.Answered());
    }
    EXPECT_EQ(ReadFileText(plr), changed);
    // A cancelled restore makes no backup either; the one file is from the save above.
    EXPECT_EQ(FilesIn(BackupFolder()).size(), 1u);

    std::vector<std::string> items;
    {
        guitest::RealWindowAnswer restore(IsRestoreDialog, [&](HWND found) {
            HWND list = GetDlgItem(found, IDC_BACKUP_LIST);
            // The rows are copied inside the callback, as the list is gone once the dialog has
            // closed. They are checked after it.
            items = ListItems(list);
            SendMessageA(list, LB_SETCURSEL, 0, 0);
            CloseRestore(found, !items.empty());
        });
        ui->Command(ID_FILE_RESTORE_BACKUP);
        ASSERT_TRUE(restore.Answered());
    }
    ASSERT_EQ(items.size(), 1u);
    // The pattern is put together from three pieces so that the size can be filled in: a file of
    // 300 bytes must give a row that ends in "(300 bytes)". The outer brackets are escaped, as
    // they are part of the text.
    EXPECT_TRUE(
        std::regex_match(items[0], std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  \()" +
                                              std::to_string(original.size()) + R"( bytes\))")))
        << items[0];
    EXPECT_EQ(ReadFileText(plr), original);
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "Ann Driver");
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Ann Driver");
    // The file as it was before the restore was backed up first.
    const std::vector<velkin::BackupInfo> listed = velkin::BackupStore(folder.Path(), "").List(plr);
    // This run had already made its backup at the first save, and the restore makes another all
    // the same. The limit of one for each run does not hold for a restore, so the replaced bytes
    // can be brought back too.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(ReadFileText(listed[0].path.string()), changed);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SafetyNetTest, RestoringWithUnsavedEditsAsksFirst) {
    const std::string original = ReadFileText(plr);
    StartWithFile();
    ShowKey("Driver", "Driver Name");
    ui->Type("Changed");
    ui->Click(IDC_SAVE_CURRENT_KEY);  // one backup: the original
    const std::string changed = ReadFileText(plr);
    Stage("TRACK", "Track Description", "Pending");

    // Restores the oldest backup, which is the last row because the list is newest first. With an
    // empty list the index would be -1, which selects nothing, and CloseRestore then presses
    // Cancel.
    const auto restoreOriginal = [&] {
        guitest::RealWindowAnswer restore(IsRestoreDialog, [](HWND found) {
            const LRESULT count = SendDlgItemMessageA(found, IDC_BACKUP_LIST, LB_GETCOUNT, 0, 0);
            SendDlgItemMessageA(found, IDC_BACKUP_LIST, LB_SETCURSEL,
                                static_cast<WPARAM>(count - 1),
                                0);  // the oldest: the original
            CloseRestore(found, count > 0);
        });
        ui->Command(ID_FILE_RESTORE_BACKUP);
        EXPECT_TRUE(restore.Answered());
    };

    boxes.Answer(IDCANCEL);
    // The restore dialog is expected to appear in this round too, so the question about unsaved
    // edits comes after the choice of a backup. Cancel must then leave the file, the staged value
    // and the display as they were.
    restoreOriginal();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Save changes to test.plr?");
    EXPECT_EQ(ReadFileText(plr), changed);
    EXPECT_EQ(dialog->Session().UnsavedCount(), 1u);
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Pending");

    // No gives up the staged value and goes on with the restore, so both fields show what the
    // restored file holds.
    boxes.Answer(IDNO);
    restoreOriginal();
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(ReadFileText(plr), original);
    EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Oval Speedway");
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "Oval Speedway");
}

// ---- changes made by another program ----

// Guards editing against a game that rewrites its profile: the change shows
// within about a second, unasked, and the staged value stays staged (and is
// the only thing a later save writes).
TEST_F(SafetyNetTest, AnotherProgramsChangeShowsWhileAStagedValueStaysStaged) {
    StartWithFile();
    Stage("Driver", "Driver Name", "Mine");
    // Staging with Tab moved the focus on; the key is selected again so that its stored value, its
    // note and its staged value are on display when the file changes.
    ShowKey("Driver", "Driver Name");
    SetLine(plr, "Driver Name", "\"Theirs\" // rewritten");
    SetLine(plr, "Nationality", "\"NZL\"");
    const std::string theirs = ReadFileText(plr);

    const auto start = std::chrono::steady_clock::now();
    // The editor notices the change by itself, so messages have to be pumped for it to get a turn.
    // The limit leaves room above the expected second, and the time taken is printed, not checked.
    EXPECT_TRUE(guitest::PumpUntil([&] { return ui->Text(IDC_STORED_VALUE) == "Theirs"; },
                                   std::chrono::milliseconds(2500)));
    const auto seen = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::printf("another program's change seen after %lld ms\n",
                static_cast<long long>(seen.count()));
    // The text after the "//" is shown with its leading space, so it was read anew together with
    // the value.
    EXPECT_EQ(ui->Text(IDC_KEY_INFO), " rewritten");
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Mine");
    EXPECT_EQ(dialog->Session().UnsavedCount(), 1u);
    EXPECT_EQ(Status(), std::string(kChanged) + "  |  " + StatusOf("1 unsaved change"));
    // A key that was not on display has its new value as well: the whole file was read again, not
    // just the shown line.
    ui->SelectKey("Nationality");
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "NZL");
    // Noticing the change must not write anything; the file is still byte for byte what the other
    // program left.
    EXPECT_EQ(ReadFileText(plr), theirs);
    EXPECT_TRUE(boxes.shown.empty());

    ui->Click(IDC_SAVE_ALL);
    EXPECT_EQ(FileValue("Driver Name"), "Mine");
    // The save puts the staged value into the file as it is now, so the other program's change to
    // this key survives.
    EXPECT_EQ(FileLine("Nationality"), "\"NZL\"");
    EXPECT_EQ(CountLine(), StatusOf("no unsaved changes"));
}

TEST_F(SafetyNetTest, ActivatingTheWindowLooksAtTheFileAtOnce) {
    StartWithFile();
    ShowKey("TRACK", "Track Description");
    SetLine(plr, "Track Description", "\"Road Course\"");
    // No message is pumped: only the activation can have read the file.
    SendMessageA(dialog->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "Road Course");
    EXPECT_TRUE(StatusHas(kChanged));
}

TEST_F(SafetyNetTest, ADeletedFileIsReportedAndASaveAsksBeforeCreatingItAgain) {
    StartWithFile();
    Stage("Driver", "Driver Name", "Again");
    ASSERT_TRUE(DeleteFileA(plr.c_str()));
    EXPECT_TRUE(guitest::PumpUntil(
        [&] { return StatusHas("test.plr was deleted or renamed by another program."); },
        std::chrono::milliseconds(2500)))
        << Status();
    // The loss of the file does not drop the staged value, which is what the save below needs.
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Again");

    boxes.Answer(IDNO);
    ui->Click(IDC_SAVE_ALL);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, plr +
                                       " is gone: another program deleted or renamed it.\n\n"
                                       "Create it again? It will hold only the values saved now.");
    // After No the file stays absent and the change stays staged. The Yes round starts from that
    // same state.
    EXPECT_FALSE(guitest::FileExists(plr));
    EXPECT_EQ(dialog->Session().UnsavedCount(), 1u);

    boxes.Answer(IDYES);
    ui->Click(IDC_SAVE_ALL);
    EXPECT_EQ(boxes.shown.size(), 2u);
    // The new file is built from the staged values alone, so the one section and its one key are
    // all it has. The other keys of the old profile are not brought back.
    EXPECT_EQ(ReadFileText(plr), "[Driver]\r\nDriver Name=Again\r\n");
    EXPECT_EQ(CountLine(), StatusOf("no unsaved changes"));
}

// ---- what the window says ----

TEST_F(SafetyNetTest, TitleAndStatusLineSayWhatIsOpenReadOnlyAndUnsaved) {
    Start();
    EXPECT_EQ(guitest::WindowText(dialog->Handle()), "TVX - Torvex Editor");
    EXPECT_EQ(Status(), "");
    picker.answers.push_back(plr);
    ui->Click(IDC_OPEN_PLR);
    EXPECT_EQ(guitest::WindowText(dialog->Handle()), "TVX - Torvex Editor - test.plr");
    EXPECT_EQ(Status(), StatusOf("no unsaved changes"));

    ShowKey("Driver", "Driver Name");
    ui->Type("typed, not staged");
    // A value still in the edit field already counts as unsaved, and staging it with Tab must not
    // count it a second time.
    EXPECT_EQ(Status(), StatusOf("1 unsaved change"));
    ui->Tab();
    EXPECT_EQ(Status(), StatusOf("1 unsaved change"));
    Stage("Driver", "Nationality", "NZL");
    Stage("TRACK", "Track File", "x.trk");
    EXPECT_EQ(Status(), StatusOf("3 unsaved changes"));

    SetFileAttributesA(plr.c_str(), FILE_ATTRIBUTE_READONLY);
    // Nothing is clicked: the change of the attribute is picked up while messages are pumped, and
    // "read-only" goes in front of the count.
    EXPECT_TRUE(
        guitest::PumpUntil([&] { return Status() == StatusOf("read-only  |  3 unsaved changes"); },
                           std::chrono::milliseconds(2500)))
        << Status();
    // The attribute is taken off again before the save below has to write the file, and the status
    // line must drop the word by itself.
    SetFileAttributesA(plr.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(guitest::PumpUntil([&] { return Status() == StatusOf("3 unsaved changes"); },
                                   std::chrono::milliseconds(2500)))
        << Status();

    ui->Click(IDC_SAVE_ALL);
    // The time follows this text, so only the start can be compared. The message stands in front
    // of the usual line, which CountLine checks without it.
    EXPECT_EQ(Status().rfind("Saved 3 keys to test.plr at ", 0), 0u) << Status();
    EXPECT_EQ(CountLine(), StatusOf("no unsaved changes"));
    const std::string other = folder.CopyFixture("other.plr");
    picker.answers.push_back(other);
    ui->Click(IDC_OPEN_PLR);
    EXPECT_EQ(guitest::WindowText(dialog->Handle()), "TVX - Torvex Editor - other.plr");
    EXPECT_EQ(Status(), other + "  |  no unsaved changes");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SafetyNetTest, OpenAsksAndYesSavesFirstWhileCancelKeepsEverything) {
    const std::string other = folder.CopyFixture("other.plr");
    StartWithFile();
    Stage("Driver", "Driver Name", "Kept");

    boxes.Answer(IDCANCEL);
    picker.answers.push_back(other);
    ui->Click(IDC_OPEN_PLR);
    EXPECT_EQ(dialog->Session().PlrFile()->FilePath(), plr);
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Kept");
    EXPECT_EQ(dialog->Session().UnsavedCount(), 1u);
    // FileLine gives the rest of the line as it stands in the file, with quotes and comment, and
    // so proves more than FileValue: the line was not rewritten at all.
    EXPECT_EQ(FileLine("Driver Name"), "\"Ann Driver\" // shown on the timing screens");

    boxes.Answer(IDYES);
    picker.answers.push_back(other);
    ui->Click(IDC_OPEN_PLR);
    EXPECT_EQ(dialog->Session().PlrFile()->FilePath(), other);
    // The value went into the first file although the other one is open now, so the save took
    // place before the switch.
    EXPECT_EQ(FileValue("Driver Name"), "Kept");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "Save changes to test.plr?");
}

TEST_F(SafetyNetTest, WindowsEndingTheSessionGetsTheSameQuestion) {
    StartWithFile();
    Stage("Driver", "Driver Name", "Session");
    boxes.Answer(IDCANCEL);
    // An answer of FALSE asks Windows not to end the session, so Cancel must give exactly that.
    EXPECT_EQ(SendMessageA(dialog->Handle(), WM_QUERYENDSESSION, 0, 0), FALSE);
    boxes.Answer(IDNO);
    // Any nonzero answer lets the session end, so the check is for "not FALSE" and not for one
    // certain value.
    EXPECT_NE(SendMessageA(dialog->Handle(), WM_QUERYENDSESSION, 0, 0), FALSE);
    EXPECT_EQ(boxes.shown.size(), 2u);
}

// ---- marks and review ----

TEST_F(SafetyNetTest, StagedKeysAndTheirSectionsAreMarkedUntilSavedOrReverted) {
    StartWithFile();
    ShowKey("Driver", "Driver Name");
    HWND sections = ui->Item(IDC_SECTION_LIST);
    HWND keys = ui->Item(IDC_KEY_LIST);
    const int driver = IndexOf(ui->Items(IDC_SECTION_LIST), "Driver");
    // The key list holds the keys of the selected section, so the row can be looked up only after
    // ShowKey has selected it.
    const int name = IndexOf(ui->Items(IDC_KEY_LIST), "Driver Name");
    const std::vector<std::string> keyNames = ui->Items(IDC_KEY_LIST);
    // The dot goes in the room left of every name.
    constexpr int kGutter = 10;
    // Measured before anything is staged. The gutter must be empty, and the ink of the name is the
    // measure for the bold text later.
    const int plainGutter = Ink(dialog->Handle(), keys, name, 0, kGutter);
    const int plainText = Ink(dialog->Handle(), keys, name, kGutter, 1000);
    EXPECT_EQ(plainGutter, 0);
    EXPECT_GT(plainText, 0);

    ui->Type("Marked");
    ui->Tab();
    // Each row is compared, not just the marked one, so a mark on a wrong row fails as well; the
    // row number is printed on failure.
    for (int i = 0; i < ui->Count(IDC_SECTION_LIST); ++i)
        EXPECT_EQ(velkin::marks::IsMarked(sections, i), i == driver) << i;
    for (int i = 0; i < ui->Count(IDC_KEY_LIST); ++i)
        EXPECT_EQ(velkin::marks::IsMarked(keys, i), i == name) << i;
    EXPECT_EQ(ui->Items(IDC_KEY_LIST), keyNames);                 // the text stays the name
    EXPECT_GT(Ink(dialog->Handle(), keys, name, 0, kGutter), 0);  // the dot
    EXPECT_GT(Ink(dialog->Handle(), keys, name, kGutter, 1000), plainText);  // bold
    EXPECT_GT(Ink(dialog->Handle(), sections, driver, 0, kGutter), 0);

    ui->SelectSection("TRACK");  // another section's keys: none marked
    for (int i = 0; i < ui->Count(IDC_KEY_LIST); ++i)
        EXPECT_FALSE(velkin::marks::IsMarked(keys, i)) << i;
    // The section keeps its mark while another one is selected, so staged keys out of sight can
    // still be found.
    EXPECT_TRUE(velkin::marks::IsMarked(sections, driver));

    ui->Click(IDC_SAVE_ALL);
    EXPECT_FALSE(velkin::marks::IsMarked(sections, driver));
    ShowKey("Driver", "Driver Name");
    EXPECT_FALSE(velkin::marks::IsMarked(keys, name));

    ui->Type("Again");
    ui->Click(IDC_REVERT);  // staged by the focus loss, then reverted
    EXPECT_FALSE(velkin::marks::IsMarked(keys, name));
    EXPECT_FALSE(velkin::marks::IsMarked(sections, driver));
    EXPECT_EQ(Ink(dialog->Handle(), keys, name, 0, kGutter), 0);
}

TEST_F(SafetyNetTest, ReviewListsEveryChangeRevertsTheSelectedAndSavesTheRest) {
    StartWithFile();
    Stage("TRACK", "Track Description", "T1");
    Stage("Driver", "Driver Name", "D1");
    Stage("Driver", "Nationality", "N1");
    ShowKey("Options", "Key Repeat Rate");
    // Without a Tab the value is still only in the edit field, yet it must be the fourth row of
    // the review.
    ui->Type("7");  // typed, not staged: the review stages it

    std::vector<std::string> first;
    std::vector<std::string> afterRevert;
    std::vector<std::string> afterSave;
    bool revertEnabledAtEnd = true;
    std::string revertEnabled;  // '+' or '-', before and after rows are chosen
    guitest::RealWindowAnswer review(IsReviewDialog, [&](HWND found) {
        HWND list = GetDlgItem(found, IDC_CHANGE_LIST);
        HWND revert = GetDlgItem(found, IDC_REVERT_SELECTED);
        first = ListItems(list);
        revertEnabled += IsWindowEnabled(revert) ? '+' : '-';
        // Chosen as clicks choose them: the list tells its dialog.
        SendMessageA(list, LB_SETSEL, TRUE, 1);
        SendMessageA(list, LB_SETSEL, TRUE, 3);
        // Selecting rows by message does not make a list box notify its parent, so the
        // notification a click would cause is sent by hand. The dialog enables the button on it.
        SendMessageA(found, WM_COMMAND, MAKEWPARAM(IDC_CHANGE_LIST, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
        revertEnabled += IsWindowEnabled(revert) ? '+' : '-';
        // Sent, so the revert is finished before the next line reads the list. Rows 1 and 3,
        // counted from 0, are Driver Name and Key Repeat Rate.
        SendMessageA(revert, BM_CLICK, 0, 0);
        afterRevert = ListItems(list);
        SendMessageA(GetDlgItem(found, IDC_REVIEW_SAVE_ALL), BM_CLICK, 0, 0);
        afterSave = ListItems(list);
        // After the save no row is left to select, so the button must be disabled again. This is
        // read before the dialog is told to close.
        revertEnabledAtEnd = IsWindowEnabled(GetDlgItem(found, IDC_REVERT_SELECTED)) != FALSE;
        PostMessageA(found, WM_COMMAND, IDCANCEL, 0);
    });
    ui->Command(ID_FILE_REVIEW_CHANGES);
    ASSERT_TRUE(review.Answered());

    // A key without a stored value shows nothing in front of the arrow, hence the two spaces in
    // the Nationality row.
    EXPECT_EQ(first, (std::vector<std::string>{
                         "[TRACK] Track Description: Oval Speedway -> T1",
                         "[Driver] Driver Name: Ann Driver -> D1",
                         "[Driver] Nationality:  -> N1",
                         "[Options] Key Repeat Rate: 5 -> 7",
                     }));
    EXPECT_EQ(afterRevert, (std::vector<std::string>{
                               "[TRACK] Track Description: Oval Speedway -> T1",
                               "[Driver] Nationality:  -> N1",
                           }));
    EXPECT_TRUE(afterSave.empty());
    // One sign for each reading: disabled while no row is selected, enabled after the selection.
    EXPECT_EQ(revertEnabled, "-+");
    EXPECT_FALSE(revertEnabledAtEnd);
    EXPECT_EQ(FileValue("Track Description"), "T1");
    EXPECT_EQ(FileValue("Nationality"), "N1");
    EXPECT_EQ(FileLine("Driver Name"), "\"Ann Driver\" // shown on the timing screens");
    // The reverted keys keep their lines as they were, quotes included: Save All in the review
    // wrote the two remaining changes and nothing else.
    EXPECT_EQ(FileLine("Key Repeat Rate"), "\"5\"");
    EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);
    EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "5");  // the shown key was reverted
    EXPECT_TRUE(boxes.shown.empty());
}

// ---- a game that puts back what was saved ----

// Saved, then the game closes and writes its profile as it held it, with a
// change of its own: the offer comes by itself; Yes writes the saved value
// again beside the game's change, No leaves the file and stages the value.
TEST_F(SafetyNetTest, ASavedValueTheGamePutsBackIsOfferedAgain) {
    const std::string original = ReadFileText(plr);
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        // In the second round the window of the first still exists. It goes before the profile is
        // reset, so that it cannot take the reset for a change by another program.
        if (dialog) {
            dialog->Destroy();
            dialog.reset();
        }
        ResetProfile(original);
        // The boxes of the first round would otherwise end the wait below at once and spoil the
        // count.
        boxes.shown.clear();
        StartWithFile();
        Stage("Driver", "Driver Name", "Mine");
        ui->Click(IDC_SAVE_ALL);
        ASSERT_EQ(FileValue("Driver Name"), "Mine");
        SetLine(plr, "Driver Name", "\"Ann Driver\" // shown on the timing screens");
        SetLine(plr, "Nationality", "\"NZL\"");
        // The bytes as the game left them, including its own change. After No the file must still
        // be exactly this.
        const std::string games = ReadFileText(plr);
        // The offer comes while messages are pumped, with no click to trigger it, so its answer
        // has to be queued before the wait.
        boxes.Answer(yes ? IDYES : IDNO);
        ASSERT_TRUE(guitest::PumpUntil([&] { return !boxes.shown.empty(); },
                                       std::chrono::milliseconds(5000)));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text,
                  "Another program put back 1 of the changes you saved to test.plr (a game "
                  "writes its whole profile when it closes). Save them again?\n\n"
                  "Driver / Driver Name: now Ann Driver, you saved Mine");
        EXPECT_EQ(boxes.shown[0].caption, velkin::winui::AppName());
        EXPECT_EQ(boxes.shown[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        if (yes) {
            EXPECT_EQ(FileValue("Driver Name"), "Mine");
            // Only the value that was put back is written again; the game's own change to the
            // other key stays.
            EXPECT_EQ(FileLine("Nationality"), "\"NZL\"");
            EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);
        } else {
            // No writes nothing but does not forget the value: it is staged again, so the new
            // value reads Mine beside the stored Ann Driver.
            EXPECT_EQ(ReadFileText(plr), games);
            EXPECT_EQ(dialog->Session().UnsavedCount(), 1u);
            ShowKey("Driver", "Driver Name");
            EXPECT_EQ(ui->Text(IDC_NEW_VALUE), "Mine");
            EXPECT_EQ(ui->Text(IDC_STORED_VALUE), "Ann Driver");
        }
    }
}

// A stand-in for the game runs under its own name: the status line says so,
// a save asks, No holds it, and once the program ended and the file was
// quiet for two seconds the held save is written without a question.
TEST_F(SafetyNetTest, ARunningGameIsSeenAndASaveHeldUntilItEnds) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string game = self;
    game = game.substr(0, game.find_last_of('\\') + 1) + VELKIN_GAME_STANDIN_EXE;
    velkin::EditorSettings values;
    // Two names separated by a semicolon, with the running one second, so the whole list has to be
    // searched and not just its first entry.
    values.gamePrograms = std::string("other.exe;") + VELKIN_GAME_STANDIN_EXE;
    SaveSettings(values);
    EXPECT_EQ(guitest::LineValue(settings, "Game Programs"), values.gamePrograms);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(game.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process))
        << game;
    systemClock = true;  // the look at the processes and the quiet after it go by it
    StartWithFile();
    const std::string running =
        std::string(VELKIN_GAME_STANDIN_EXE) + " is running: it writes this profile when it closes";
    // The running program is found while messages are pumped, before any save is tried, so the
    // user is warned ahead of the question.
    EXPECT_TRUE(guitest::PumpUntil([&] { return StatusHas(running); },
                                   std::chrono::milliseconds(5000)))
        << Status();

    Stage("Driver", "Driver Name", "Held");
    boxes.Answer(IDNO);
    ui->Click(IDC_SAVE_ALL);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.rfind(std::string(VELKIN_GAME_STANDIN_EXE) +
                                            " is running and will put back what you save when "
                                            "it closes. Yes: save now",
                                        0),
              0u)
        << boxes.shown[0].text;
    // Holding the save means that the file is untouched for now, while the editor remembers to
    // write it later.
    EXPECT_EQ(FileValue("Driver Name"), "Ann Driver");

    TerminateProcess(process.hProcess, 0);
    // TerminateProcess only starts the ending, so the wait on the handle makes sure that the
    // process is gone. The handles are closed afterwards, as the wait needs one of them.
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The limit has to cover the look that finds the program gone, the two quiet seconds after it
    // and the write itself.
    EXPECT_TRUE(guitest::PumpUntil([&] { return FileValue("Driver Name") == "Held"; },
                                   std::chrono::milliseconds(8000)));
    EXPECT_FALSE(StatusHas(running));
    EXPECT_TRUE(StatusHas("1 value was saved to test.plr after the program that writes it closed."))
        << Status();
    EXPECT_EQ(dialog->Session().UnsavedCount(), 0u);
    // Still the one box from the click: the held save was written without asking again.
    EXPECT_EQ(boxes.shown.size(), 1u);
}
