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

#include "model/KeyRef.h"
#include "player/PlrFile.h"
#include "player/PresetStore.h"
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
        // The steady clock the status line's words last by; the system's
        // when empty.
        std::function<std::chrono::steady_clock::time_point()> ticks;
        // Tests only: stops a write of a profile or of a backup (its target
        // given) at a step, as a kill would (ReplaceOptions::stopAt).
        BackupStore::StopAt stopWritesAt;
    };

    EditorSession(Setup setup, SessionHost& host);
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    // The processes running, for the programs that write the profile (the
    // Game Programs option; without this call none is looked for). The looks
    // at them and the wait after one closes go by the session's steady clock
    // (Setup::ticks).
    void WatchPrograms(RunningPrograms* programs) { m_programs = programs; }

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

    // Whether the open file may be saved: it is open and it is a profile a
    // write takes (WhyNotAProfileFile), as far as its last reading showed.
    bool CanSave() const { return m_file != nullptr && m_notAProfile.empty(); }
    // What the status line and the title say of a file that is no profile.
    static std::string NotAProfileText();

    // The file to open at start when no other is named: Last File while the
    // option asks for it, otherwise none (empty).
    std::filesystem::path FileToReopen() const;
    // Opens the file as it is, asking nothing and remembering it nowhere.
    void Load(const std::filesystem::path& path);
    // At start, with no file named: FileToReopen() opened as Load opens it,
    // after the check every open makes (WhyCannotOpen). One that cannot be
    // opened is not: no file is open, it is taken off Last File, and
    // `problem` is the text that tells the user (CannotOpenText).
    struct [[nodiscard]] Reopened {
        std::string problem;
        SettingsSaved settings;
    };
    Reopened ReopenLast();
    // "Velkin cannot open", the path in full and why: the message of every
    // open refused. A NUL or a line break in the path shows as <NUL>, <CR>
    // or <LF>, so that nothing of it is hidden.
    static std::string CannotOpenText(const std::filesystem::path& path,
                                      const std::string& problem);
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
    void Stage(KeyRef at, const std::string& value);
    bool Revert(KeyRef at);
    std::vector<UnsavedChange> UnsavedChanges() const;
    void Unstage(const std::vector<UnsavedChange>& changes);

    // ---- keys added and removed ----
    // Why a key of these names and this value cannot be added, in the words
    // a save would refuse it with (a value holding "//" or a line break, a
    // section name that is empty or holds ']', a key name that is empty or
    // holds '='...); empty when it can be.
    static std::string WhyKeyCannotBeAdded(const std::string& section, const std::string& key,
                                           const std::string& value);
    struct AddedKey {
        enum class Outcome {
            Added,    // staged as an unsaved edit, one step of the history
            Exists,   // the section has a key so named: nothing staged, it is there to select
            Refused,  // the names or the value cannot be stored: reason says why
        };
        Outcome outcome = Outcome::Refused;
        std::optional<KeyRef> key;  // where the key stands (Added and Exists)
        std::string reason;
    };
    // Adds the key, staged with its value: saved, it is written as Key=value
    // at the end of its section, or in a new [Section] at the end of the file.
    AddedKey AddKey(const std::string& section, const std::string& key, const std::string& value);
    // Whether the key's line can be removed: the file holds it, and its
    // removal is not staged already.
    bool CanRemove(KeyRef at) const;
    // Stages the removal of the key's line, one step of the history; false,
    // nothing staged, where CanRemove says no.
    bool RemoveKey(KeyRef at);

    // ---- quick edits (SessionHistory.cpp) ----
    // Whether the key is a whole number (its value steps) or ranges from 0
    // to 1 (its value toggles).
    bool Steps(KeyRef at) const;
    bool Toggles(KeyRef at) const;
    // For a whole-number key: the text shown for it stepped by delta within
    // the key's range, and staged. The value now shown; nothing for a key
    // that does not step.
    std::optional<std::string> StepValue(KeyRef at, const std::string& text, int delta);
    // For a key ranging from 0 to 1: "1" staged for a key that reads 0 (or
    // anything but a number other than 0), "0" for one that reads on. False
    // for a key that does not toggle.
    bool ToggleValue(KeyRef at);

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
    // "\n[section] key" each, UTF-8 ("" when every one was staged). The
    // status line names the file they came from.
    std::string StageImport(const std::vector<ComparisonRow>& rows,
                            const std::filesystem::path& from = {});

    // ---- presets (SessionPresets.cpp) ----
    // The presets folder beside the settings file, then Velkin\presets in
    // the local application data folder (for when the first cannot be written).
    PresetStore Presets() const;
    struct PresetApplied {
        bool staged = false;  // false: a problem (told), or nothing was asked for
        std::size_t changed = 0;
        std::size_t already = 0;  // values the editor held already
        std::size_t leftOut = 0;  // keys of the author's machine or programs not taken
    };
    // Stages the preset's values (after the presets it uses) as Stage
    // Selected of the import does: one undo step, "Preset <name> (N values)".
    // Keys of the author's machine are taken only when askDefaultNo says so
    // to one question for all of them, a program only when it says so to
    // its own question. A loop, a missing preset or a file that cannot be
    // read is told through the host and nothing is staged. The status line
    // says what was done.
    PresetApplied ApplyPreset(const std::string& name,
                              const std::function<bool(const std::string&)>& askDefaultNo);
    // What Save as Preset offers: the values the editor holds (a staged one
    // over the file's) of the section's keys, of the unsaved edits, or of the
    // keys whose values differ from another profile's (Differs: false, with a
    // reason, when it cannot be read).
    enum class PresetScope { Section, Unsaved, Differs };
    [[nodiscard]] bool PresetCandidates(PresetScope scope, std::int32_t section,
                                        const std::filesystem::path& other,
                                        std::vector<PresetValue>& values,
                                        std::string* reason) const;

    // ---- saving (SessionSaving.cpp) ----
    // Every save first stages the text typed and not staged, so that what
    // is written is what the window shows. Values that do not fit their
    // keys' types are asked about once per save (No writes nothing and
    // keeps them staged).
    // Save Current Key: writes the key's staged value (after the backup and
    // the questions; a write not made leaves it staged), "Nothing to save"
    // when it has none.
    void SaveKey(KeyRef at);
    // The same with the value given: staged, then written.
    void SaveKey(KeyRef at, const std::string& value);
    // Save All Modified.
    void SaveAll();

    // ---- what the window's commands can do now (SessionCommands.cpp) ----
    struct Enabled {
        bool newValue = false;  // the new-value field: a key is selected
        bool saveKey = false;   // Save Current Key and Revert: the key is staged,
        bool revert = false;    // or its typed text differs from the file's
        bool saveAll = false;   // Save All Modified and File > Save: anything unsaved
        bool operator==(const Enabled&) const = default;
    };
    // For the key selected, if any.
    Enabled EnabledCommands(std::optional<KeyRef> selected) const;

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
    // "[notice  |  ]<path>[  |  read-only][  |  not a profile: ...]  |  <n>
    // unsaved changes"; "" with no file open. For 5 s after a save, a restore
    // or an import, the words on it instead ("Saved 2 keys to Player.plr at 21:55").
    std::string StatusLine() const;
    static constexpr std::chrono::seconds kWordLasts{5};

private:
    std::string Name() const;
    // After every reading of the open file: whether it is a profile a write takes.
    void LookAtProfile();
    // On opening a file: what writes of it and of its backups that a kill
    // stopped left beside it and in its backups folder goes.
    void RemoveLeftovers(const std::filesystem::path& path);
    // The history's name of a key: its place for a catalogue key, its names
    // for another (whose place moves as the file gains and loses keys).
    KeyRef KeyAt(KeyRef at) const;
    // The undo history's side (SessionHistory.cpp): what a key holds now,
    // the state it is to take back, a change recorded as one step, and the
    // look at the history after every reading of the file.
    class StateReader;
    void GiveState(StateReader& reader, const KeyRef& key, const KeyState& wanted, bool savedSince);
    void Apply(const HistoryStep& step, bool undo);
    // `what` names the step; it is read once the change is made.
    void Recorded(const std::vector<KeyRef>& keys, const std::function<void()>& change,
                  const std::string& what);
    void HistoryAfterReread();

    // The typed text when it differs from the value held for its key.
    std::optional<TypedValue> TypedEdit() const;
    void StageTypedEdit();
    SettingsSaved SaveSettings(unsigned groups);
    // The status line's words on work just done, from now for kWordLasts.
    void Say(std::string words);
    std::chrono::steady_clock::time_point Now() const;
    // The staged values of the keys that do not fit their types, asked about
    // once: true when there are none or the user saves them anyway.
    bool TypesAccepted(const std::vector<UnsavedChange>& changes);
    // "Saved 2 keys to Player.plr at 21:55" after a write that wrote some.
    void SayWritten(const SaveReport& report);
    const BackupStore& Store();

    // Before any write to the open file: asks before creating again a file
    // another program removed. False when nothing is to be written.
    bool PrepareToWrite();
    // The backup of a write, made by the write itself once every check that
    // can refuse it has passed, right before the file is replaced (the
    // first write of the file in the run, or every time): what it did.
    struct BackupTaken {
        std::filesystem::path made;  // the backup made, if any
        bool noted = false;          // the file was noted as backed up in this run
        bool declined = false;       // no backup, and the user chose not to save
    };
    WriteSteps BackupStep(bool everyTime, BackupTaken& taken);
    // A batch of values this session saves again (a held save, values put
    // back), written as every save is: its backup right before the
    // replacement, a failure told. True when written.
    bool WriteBatch(ProfileWriteBatch& batch);
    // After the write: one not made leaves no backup, and the next write
    // backs the file up (or asks) again.
    void AfterBackupStep(const BackupTaken& taken, bool written);
    // After a write (made or failed): the file's state is taken as ours and
    // its values read again; the write's failures are told.
    void AfterWrite(const SaveReport& report);
    // The model's two writes, and the only calls of them, with their backup.
    SaveReport WriteOneKey(KeyRef at, const std::string& value);
    SaveReport WriteAllStaged();
    SaveReport SaveWithBackup(SavePlan& plan);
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
    // Stages the rows' values (valueB) as one step, named by what(count
    // staged); the keys that could not be staged are added to `refused`.
    std::size_t StageRows(const std::vector<ComparisonRow>& rows,
                          const std::function<std::string(std::size_t)>& what,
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
    BackupStore::StopAt m_stopWritesAt;
    std::unique_ptr<CZr_PlrFile> m_file;
    FileWatch m_watch;
    // Profiles backed up in this run, ASCII letters in lower case.
    std::set<std::filesystem::path::string_type> m_backedUp;
    std::string m_notice;  // what happened to the file, for the status line
    std::string m_notAProfile;  // why the open file is none a write takes
    std::function<std::chrono::steady_clock::time_point()> m_ticks;
    std::string m_words;  // on work just done, until m_wordsUntil
    std::chrono::steady_clock::time_point m_wordsUntil;
    bool m_vanished = false;
    bool m_writing = false;
    UndoHistory m_history;
    // The program of the Game Programs option found running ("" none).
    RunningPrograms* m_programs = nullptr;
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
