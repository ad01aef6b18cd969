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
#include "player/PresetStore.h"
#include "player/ProfileComparison.h"
#include "session/Backups.h"
#include "session/FileWatch.h"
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
    // Stages the rows' values (valueB) as one step, named by name(count staged).
    std::string StageRows(const std::vector<ComparisonRow>& rows,
                          const std::function<std::string(std::size_t)>& name);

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

    SessionHost& m_host;
    std::filesystem::path m_settingsPath;
    EditorSettings m_settings;
    std::function<std::filesystem::path()> m_localAppData;
    std::optional<BackupStore> m_backups;  // made at the first need
    std::function<LocalTime()> m_clock;
    std::unique_ptr<CZr_PlrFile> m_file;
    FileWatch m_watch;
    // Profiles backed up in this run, ASCII letters in lower case.
    std::set<std::filesystem::path::string_type> m_backedUp;
    std::string m_notice;  // what happened to the file, for the status line
    bool m_vanished = false;
    bool m_writing = false;
    UndoHistory m_history;
};

}  // namespace velkin
