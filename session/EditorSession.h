#pragma once
// One editing session of the editor, without windows: the open player file,
// its unsaved edits and the undo history of their staging steps, the quick
// edits' steps and toggles, the settings (loaded once, at the start), backups
// and restore, the recent files, and the watch on the open file for other
// programs' changes. The window draws what the session reports and turns
// clicks into its calls; every question to the user, and every failure to
// tell, goes through the SessionHost the window implements.
//
// Paths are std::filesystem::path from the moment they come in; every text
// the session writes for the window (questions, failures, the status line,
// the undo steps' names) is UTF-8, with the profile's own names and values
// read in its code page (profile/CodePage.h).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "player/PlrFile.h"
#include "player/ProfileComparison.h"
#include "session/Backups.h"
#include "session/FileWatch.h"
#include "session/RunningPrograms.h"
#include "session/SaveJournal.h"
#include "session/SessionHost.h"
#include "session/Settings.h"
#include "session/UndoHistory.h"

namespace velkin {

// The outcome of storing the settings: stored, or the sentence that tells
// the user why not.
struct [[nodiscard]] SettingsSaved {
    std::string problem;
    bool Ok() const { return problem.empty(); }
};

class EditorSession {
public:
    struct Setup {
        std::filesystem::path settingsPath;
        // The user's local application data folder, where backups go when
        // the settings folder cannot take them (empty when there is none);
        // asked at the first backup, not at the start.
        std::function<std::filesystem::path()> localAppData;
        // The local time backups are named after.
        std::function<LocalTime()> clock;
    };

    EditorSession(Setup setup, SessionHost& host);
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    // The processes running, for the programs that write the profile (the
    // Game Programs option; without this call none is looked for), and the
    // clock of the looks at them and of the wait after one closes (the
    // steady clock when not given).
    void WatchPrograms(RunningPrograms* programs,
                       std::function<std::chrono::steady_clock::time_point()> ticks = {}) {
        m_programs = programs;
        m_ticks = std::move(ticks);
    }

    // ---- settings (EditorSession.cpp) ----
    const std::filesystem::path& SettingsPath() const { return m_settingsPath; }
    const EditorSettings& Settings() const { return m_settings; }
    // After the Options dialog: the options chosen (nothing when it was
    // cancelled) take effect and are stored; either way every section asks
    // its confirmation question again from the next save on.
    SettingsSaved OptionsChosen(const std::optional<EditorSettings>& chosen);

    // ---- the open file ----
    bool FileOpen() const { return m_file != nullptr; }
    CZr_PlrFile* PlrFile() const { return m_file.get(); }
    // The open file, or the invalid-argument error when none is open.
    CZr_PlrFile& File() const;
    // Empty when no file is open.
    const std::filesystem::path& FilePath() const;

    // The file to open at start when no other is named: Last File while the
    // option asks for it, otherwise none (empty).
    std::filesystem::path FileToReopen() const;
    // Opens the file as it is, asking nothing and remembering it nowhere (the
    // last file at start; one that is gone shows every key as absent).
    void Load(const std::filesystem::path& path);
    struct [[nodiscard]] Opened {
        bool opened = false;
        SettingsSaved settings;
    };
    // Every other open: asks about unsaved edits first (not opened, nothing
    // changed, when the user keeps them), opens the file, and puts it first
    // in the recent files (and in Last File while the reopen option is on).
    Opened Open(const std::filesystem::path& path);
    // Closes the file: staged values go unwritten; whoever closes asked first.
    void Close();

    // ---- the window's place (EditorSession.cpp) ----
    // Stored when it differs from the place the settings hold.
    SettingsSaved WindowPlaced(const WindowPlace& place);

    // ---- recent files ----
    const std::vector<std::filesystem::path>& RecentFiles() const { return m_settings.recentFiles; }
    // True when nothing is at the path any more.
    static bool Vanished(const std::filesystem::path& path);
    SettingsSaved ForgetRecentFile(const std::filesystem::path& path);

    // ---- unsaved edits ----
    // Staged keys, plus the text typed for a key and not staged yet.
    std::size_t UnsavedCount() const;
    // The window holds typed text that differs from the value held for its key.
    bool HasTypedEdit() const;
    // Asks "Save changes to <file name>?" when something is unsaved and the
    // option asks for it. True when the caller may go on (saved, discarded,
    // or nothing to ask); false keeps the file and the edits as they are.
    bool QueryKeepOrDiscard();
    // Each call below that changes what is staged is one step of the undo
    // history ("Change of Driver Name", "Revert of 3 values").
    void Stage(std::int32_t section, std::int32_t key, const std::string& value);
    bool Revert(std::int32_t section, std::int32_t key);
    std::vector<UnsavedChange> UnsavedChanges() const;
    void Unstage(const std::vector<UnsavedChange>& changes);

    // ---- quick edits (SessionHistory.cpp) ----
    // Whether the key is a whole number (its value steps) or ranges from 0
    // to 1 (its value toggles).
    bool Steps(std::int32_t section, std::int32_t key) const;
    bool Toggles(std::int32_t section, std::int32_t key) const;
    // For a whole-number key: the text shown for it stepped by delta within
    // the key's range, and staged. The value now shown; nothing for a key
    // that does not step.
    std::optional<std::string> StepValue(std::int32_t section, std::int32_t key,
                                         const std::string& text, int delta);
    // For a key ranging from 0 to 1: "1" staged for a key that reads 0 (or
    // anything but a number other than 0), "0" for one that reads on. False
    // for a key that does not toggle.
    bool ToggleValue(std::int32_t section, std::int32_t key);

    // ---- undo (SessionHistory.cpp) ----
    // Text typed and not staged counts as the step to undo: Undo stages it,
    // then undoes it. It is also the newest edit, so nothing is redone past
    // it: Redo leaves it in the field, to be staged as leaving the field
    // stages it.
    bool CanUndo() const;
    bool CanRedo() const;
    // "Undo Import of 12 values", "Redo Revert of Net Data Rate"; "Undo" and
    // "Redo" when there is nothing to undo or redo.
    std::string UndoText() const;
    std::string RedoText() const;
    // Gives the keys of the last step their states before it (after it for
    // Redo). False when there was nothing to do.
    bool Undo();
    bool Redo();

    // ---- import from another profile (EditorSession.cpp) ----
    // The keys whose values the other file would change; false, with a
    // reason, when either file cannot be read.
    bool ImportRows(const std::filesystem::path& other, std::vector<ComparisonRow>& rows,
                    std::string* reason) const;
    // Stages the rows' values as if typed; the keys refused, one
    // "\n[section] key" each, UTF-8 ("" when every one was staged).
    std::string StageImport(const std::vector<ComparisonRow>& rows);

    // ---- saving (SessionSaving.cpp) ----
    // Save Current Key: stages the value, then writes that key (after the
    // backup and the questions; a write not made leaves it staged).
    void SaveKey(std::int32_t section, std::int32_t key, const std::string& value);
    // Save All Modified.
    void SaveAll();

    // ---- backups ----
    // The open file's backups, newest first.
    std::vector<BackupInfo> Backups();
    enum class Restore { NotDone, Restored, Failed };
    // Puts the backup in place of the open file, after the question about
    // unsaved edits and a backup of the file as it is now (so a restore can
    // be undone).
    Restore RestoreBackup(const std::filesystem::path& backup);

    // ---- the watch on the open file ----
    enum class FileNews {
        None,
        Status,  // only what the status line says changed
        Reread,  // another program changed the file: its values were read again
    };
    // Also offers again the saved values another program put back (see
    // SaveJournal.h), after its change and after a profile is opened, once
    // no other modal window is open.
    FileNews CheckFile();
    // "[notice  |  ]<path>[  |  read-only]  |  <n> unsaved changes"; "" with
    // no file open.
    std::string StatusLine() const;

private:
    std::string Name() const;
    // The undo history's side (SessionHistory.cpp): what a key holds now,
    // the state it is to take back, a change recorded as one step, and the
    // look at the history after every reading of the file.
    class StateReader;
    void GiveState(StateReader& reader, const HistoryKey& key, const KeyState& wanted,
                   bool savedSince);
    void Apply(const HistoryStep& step, bool undo);
    // `what` names the step; it is read once the change is made.
    void Recorded(const std::vector<HistoryKey>& keys, const std::function<void()>& change,
                  const std::string& what);
    void HistoryAfterReread();

    // The typed text when it differs from the value held for its key.
    std::optional<TypedValue> TypedEdit() const;
    void StageTypedEdit();
    SettingsSaved SaveSettings(unsigned groups);
    const BackupStore& Store();

    // Before any write to the open file: asks before creating again a file
    // another program removed, and backs the file up (the first time in the
    // run, or every time). False when nothing is to be written.
    bool PrepareToWrite(bool backUpEveryTime);
    // After a write (made or failed): the file's state is taken as ours and
    // its values read again; the write's failures are told.
    void AfterWrite(const SaveReport& report);
    // The model's two writes, and the only calls of them.
    SaveReport WriteOneKey(std::int32_t section, std::int32_t key, const std::string& value);
    SaveReport WriteAllStaged();
    // The save's questions, one at a time, to the host.
    void AskSaveQuestions(SavePlan& plan);
    // The saves (SessionPutBack.cpp): the values the file holds of the keys
    // staged, before a save; each key written, with its values before and
    // after, into the journal.
    SaveJournal& Journal();
    std::vector<SavedKey> StagedBefore() const;
    void RecordSaves(const SaveReport& report, const std::vector<SavedKey>& before);
    // The question about values put back; true when it wrote or staged.
    bool OfferPutBack();
    FileNews WatchNews();
    // The programs that write the profile (SessionGame.cpp): a look at the
    // processes (at most once a second unless `now`), the question before a
    // save while one runs (false: no write now), and the held or repeated
    // save once it closed and the file was quiet for two seconds.
    void LookForGame(bool now);
    bool AskAboutGame();
    bool SaveHeldAfterGame();
    std::chrono::steady_clock::time_point Ticks() const;
    void StageRows(const std::vector<ComparisonRow>& rows, const std::string& what,
                   std::string& refused);

    SessionHost& m_host;
    std::filesystem::path m_settingsPath;
    EditorSettings m_settings;
    std::function<std::filesystem::path()> m_localAppData;
    std::optional<BackupStore> m_backups;  // made at the first need
    std::optional<SaveJournal> m_journal;
    // Another program's change came, or a profile was opened: the journal's
    // saves are to be looked at.
    bool m_putBackPending = false;
    std::function<LocalTime()> m_clock;
    std::unique_ptr<CZr_PlrFile> m_file;
    FileWatch m_watch;
    // Profiles backed up in this run, ASCII letters in lower case.
    std::set<std::filesystem::path::string_type> m_backedUp;
    std::string m_notice;  // what happened to the file, for the status line
    bool m_vanished = false;
    bool m_writing = false;
    UndoHistory m_history;
    // The program of the Game Programs option found running ("" none).
    RunningPrograms* m_programs = nullptr;
    std::function<std::chrono::steady_clock::time_point()> m_ticks;
    std::string m_running;
    std::optional<std::chrono::steady_clock::time_point> m_lastGameLook;
    // While it ran, a save was held (its edits kept staged) or made and is
    // to be made again; since when the file is quiet and the program gone.
    enum class HeldSave { None, Staged, Repeat };
    HeldSave m_held = HeldSave::None;
    std::vector<SavedKey> m_repeat;
    std::vector<SavedKey> m_lastSaves;  // what the last save wrote
    std::chrono::steady_clock::time_point m_quietSince{};
};

}  // namespace velkin
