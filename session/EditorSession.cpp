// The session's settings, opening and closing, recent files, unsaved edits,
// import and status line. Saving, backups and the watch: SessionSaving.cpp.
#include "session/EditorSession.h"

#include "catalogue/Catalogue.h"
#include "catalogue/KeysFile.h"

#include <tuple>
#include <utility>

#include "lang/Texts.h"
#include "player/ProfileImport.h"
#include "profile/AtomicReplace.h"
#include "profile/FileRead.h"
#include "profile/TempFiles.h"
#include "model/InvalidArgument.h"
#include "model/KeyEntry.h"
#include "profile/CodePage.h"
#include "profile/OpenCheck.h"
#include "profile/IniDocument.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"
#include "session/RecentFiles.h"

namespace velkin {

namespace {

// "" for an address outside the catalogue: the staging that follows fails
// with the model's own error. UTF-8, for the undo step's name.
std::string KeyName(CZr_PlrFile& file, KeyRef at) {
    // The entry starts as a blank that GetEntryCopy fills, so its name is read only after that
    // call returned true.
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    return file.GetEntryCopy(at.Section(), at.Key(), entry) ? ProfileTextForMessage(entry.m_name)
                                                            : std::string();
}

// Zero has a sentence of its own; from 1 up, Count gets the number along with the text's name, so
// "1" and "2" can be worded differently.
std::string CountText(std::size_t count) {
    if (count == 0)
        return lang::Text("status.unsaved.none");
    return lang::Current().Count("status.unsaved", count);
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order here. The
// settings path is declared before the settings, so Load gets the path already moved into the
// member; setup.settingsPath has been moved from by then and must not be read again. Moving the
// declarations in the header would break this.
EditorSession::EditorSession(Setup setup, SessionHost& host)
    : m_host(host),
      m_settingsPath(std::move(setup.settingsPath)),
      m_settings(EditorSettings::Load(m_settingsPath)),
      m_localAppData(std::move(setup.localAppData)),
      m_clock(std::move(setup.clock)),
      m_stopWritesAt(std::move(setup.stopWritesAt)),
      m_ticks(std::move(setup.ticks)) {
    // What the `*.keys` files beside the settings file say of keys, before
    // any file is opened; their bad lines are told once, all together.
    const catalogue::KeysRead read =
        catalogue::ReadKeysFolder(catalogue::KeysFolderBeside(m_settingsPath));
    // Done before the problems are looked at: a bad line in one file does not keep the
    // descriptions that were read from being used.
    catalogue::UseDescriptions(read.keys);
    if (!read.problems.empty()) {
        // A line break goes before each problem, not after it, so two problems give "\nA\nB" and
        // the message's own sentence can stand directly in front.
        std::string lines;
        // Appended piece by piece: GCC 12 misreports the operator+ form (-Wrestrict).
        for (const catalogue::KeysProblem& problem : read.problems)
            lines.append(1, '\n').append(problem.Text());
        // This runs inside the constructor, so the host must be able to show a warning before the
        // session it belongs to exists.
        m_host.Warn(lang::Format("msg.keys-files.skipped", {lines}));
    }
}

EditorSession::~EditorSession() = default;

// When the write fails, the changed settings stay in memory and hold for the rest of the run; the
// caller gets the sentence to show and nothing is rolled back.
SettingsSaved EditorSession::SaveSettings(unsigned groups) {
    std::string reason;
    if (m_settings.Save(m_settingsPath, groups, &reason))
        return {};
    return {SettingsNotSavedText(m_settingsPath, reason)};
}

// The function for the local application data folder is called once, here, and its answer is kept
// in the store. Without such a function the path is empty, which leaves the folder beside the
// settings file as the one place for backups.
const BackupStore& EditorSession::Store() {
    if (!m_backups) {
        m_backups.emplace(m_settingsPath.parent_path(),
                          m_localAppData ? m_localAppData() : std::filesystem::path());
        m_backups->StopWritesAt(m_stopWritesAt);
    }
    return *m_backups;
}

SettingsSaved EditorSession::OptionsChosen(const std::optional<EditorSettings>& chosen) {
    SettingsSaved saved;
    // The options are copied one by one rather than as a whole object, so that the recent files,
    // the last file and the window's place in the session are not replaced by whatever the
    // dialog's copy holds.
    if (chosen) {
        m_settings.openLastAtStartup = chosen->openLastAtStartup;
        m_settings.confirmEachWrite = chosen->confirmEachWrite;
        m_settings.askBeforeDiscarding = chosen->askBeforeDiscarding;
        m_settings.gamePrograms = chosen->gamePrograms;
        m_settings.language = chosen->language;
        saved = SaveSettings(EditorSettings::Options);
    }
    // Outside the block above because a cancelled dialog must reach it too: the call is made even
    // when the setting is the same as before.
    if (m_file)
        m_file->SetConfirmEachWrite(m_settings.confirmEachWrite);
    return saved;
}

CZr_PlrFile& EditorSession::File() const {
    // With no file the command fails as it would on a file without that section.
    if (!m_file)
        throw InvalidArgument("no player file is loaded");
    return *m_file;
}

const std::filesystem::path& EditorSession::FilePath() const {
    // Static, because the function returns a reference and the empty path must outlive the call.
    static const std::filesystem::path kNone;
    return m_file ? m_file->FilePath() : kNone;
}

std::string EditorSession::Name() const {
    return PathForMessage(FilePath().filename());
}

std::filesystem::path EditorSession::FileToReopen() const {
    return m_settings.openLastAtStartup ? m_settings.lastFile : std::filesystem::path();
}

SettingsSaved EditorSession::WindowPlaced(const WindowPlace& place) {
    // An equal place returns before the save, so a window reported again and again where it
    // already stands does not rewrite the settings file.
    if (m_settings.window == place)
        return {};
    m_settings.window = place;
    return SaveSettings(EditorSettings::Window);
}

void EditorSession::RemoveLeftovers(const std::filesystem::path& path) {
    // One reading of the clock serves both clean-ups below, so the temporary files of the profile
    // and of its backups are judged against the same moment.
    const std::int64_t now = StampClockNow();
    // Beside the file its links lead to, where its writes put them.
    const std::filesystem::path target = FinalTarget(path);
    RemoveInterruptedTemps(
        FolderOf(target),
        [&](const std::filesystem::path& name) { return TempWriterOf(target, name); }, now);
    // The backups' folders. Until a backup is made in this run, only the
    // usual one: the other asks the system for a folder, once needed.
    if (m_backups)
        m_backups->RemoveInterrupted(path, now);
    else
        BackupStore(m_settingsPath.parent_path(), {}).RemoveInterrupted(path, now);
}

// The order matters. Close drops all state of the file before, and the flags set further down must
// come after it, since it clears them. The leftovers go before the new file is watched and read.
void EditorSession::Load(const std::filesystem::path& path) {
    Close();
    RemoveLeftovers(path);
    // The watch looks first: a change made between its look and the read
    // below is then seen at its next look, not taken for what was read.
    m_watch.Watch(path);
    m_file = std::make_unique<CZr_PlrFile>(path);
    // The file object is new on each load and knows nothing of the option, so it is told again
    // here.
    m_file->SetConfirmEachWrite(m_settings.confirmEachWrite);
    LookAtProfile();
    m_putBackPending = true;
    m_journal.reset();  // the journal lies beside this file's backups
}

// The reason is empty both for a good profile and when no file is open, which is why CanSave tests
// for an open file as well. It must run after m_file is set, as it takes the path from there.
void EditorSession::LookAtProfile() {
    m_notAProfile = m_file ? WhyNotAProfileFile(m_file->FilePath()) : std::string();
}

EditorSession::Reopened EditorSession::ReopenLast() {
    // A copy, not a reference: the setting is cleared below while the path is still needed for the
    // message.
    const std::filesystem::path last = FileToReopen();
    if (last.empty())
        return {};
    if (const std::string problem = WhyCannotOpen(last); !problem.empty()) {
        Close();
        // Cleared and stored, so that the next start does not run into the same file again. The
        // recent files keep their entry.
        m_settings.lastFile.clear();
        return {CannotOpenText(last, problem), SaveSettings(EditorSettings::LastFile)};
    }
    Load(last);
    return {};
}

std::string EditorSession::CannotOpenText(const std::filesystem::path& path,
                                          const std::string& problem) {
    std::string shown;
    // Going byte by byte does not split a character: in UTF-8 each byte of a multi-byte character
    // is 0x80 or above, so none can be mistaken for NUL, CR or LF. A name "a\nb.plr" shows as
    // "a<LF>b.plr".
    for (const char c : PathForMessage(path)) {
        if (c == '\0')
            shown += "<NUL>";
        else if (c == '\r')
            shown += "<CR>";
        else if (c == '\n')
            shown += "<LF>";
        else
            shown += c;
    }
    return lang::Format("msg.cannot-open", {shown, problem});
}

EditorSession::Opened EditorSession::Open(const std::filesystem::path& path) {
    if (!QueryKeepOrDiscard())
        return {};
    // Loaded before it is remembered: if reading the file throws, the recent files and the last
    // file stay as they were.
    Load(path);
    AddRecentFile(m_settings.recentFiles, path);
    m_settings.lastFile = path;
    // The last file is set in memory either way, but its group is written only while the reopen
    // option is on. The file counts as opened even when storing the settings failed; that problem
    // travels in the second member.
    return {true, SaveSettings(EditorSettings::RecentFiles |
                               (m_settings.openLastAtStartup ? EditorSettings::LastFile : 0u))};
}

// Resets what belongs to one file, including a save held back or waiting to be repeated, which
// must not reach the next file. The backup store and the set of profiles already backed up stay,
// because they serve the whole run.
void EditorSession::Close() {
    m_history.Clear();
    m_words.clear();
    m_file.reset();
    m_watch.Stop();
    m_vanished = false;
    m_notice.clear();
    m_notAProfile.clear();
    m_putBackPending = false;
    m_held = HeldSave::None;
    m_repeat.clear();
}

bool EditorSession::Vanished(const std::filesystem::path& path) {
    return Examine(path).kind == FileKind::Missing;
}

SettingsSaved EditorSession::ForgetRecentFile(const std::filesystem::path& path) {
    RemoveRecentFile(m_settings.recentFiles, path);
    return SaveSettings(EditorSettings::RecentFiles);
}

// The comparison is of text, not of numbers: for a held "5", typing "5" again is no edit, while
// "5.0" is one. A key the file cannot find gives nothing, so callers may stage the result without
// checking the key.
std::optional<TypedValue> EditorSession::TypedEdit() const {
    std::optional<TypedValue> typed = m_host.Typed();
    if (!m_file || !typed)
        return std::nullopt;
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    if (!m_file->GetEntryCopy(typed->key.Section(), typed->key.Key(), entry) ||
        typed->text == entry.m_value)
        return std::nullopt;
    return typed;
}

bool EditorSession::HasTypedEdit() const {
    return TypedEdit().has_value();
}

std::size_t EditorSession::UnsavedCount() const {
    if (!m_file)
        return 0;
    std::size_t count = m_file->UnsavedCount();
    // A key is counted once. With 3 keys staged, text typed for a fourth gives 4, but text typed
    // over one of the three still gives 3.
    if (const std::optional<TypedValue> typed = TypedEdit();
        typed && !m_file->IsStaged(typed->key.Section(), typed->key.Key()))
        ++count;
    return count;
}

void EditorSession::StageTypedEdit() {
    if (const std::optional<TypedValue> typed = TypedEdit())
        Stage(typed->key, typed->text);
}

bool EditorSession::QueryKeepOrDiscard() {
    if (!m_file || !m_settings.askBeforeDiscarding || UnsavedCount() == 0)
        return true;
    const SessionHost::Answer answer =
        m_host.AskYesNoCancel(lang::Format("msg.save-changes", {Name()}));
    // The edits are not dropped here; they go when the caller closes or replaces the file.
    if (answer == SessionHost::Answer::No)
        return true;
    // Any answer but a clear Yes counts as cancel, so the file and its edits stay.
    if (answer != SessionHost::Answer::Yes)
        return false;
    StageTypedEdit();
    // SaveAll returns no result, so success is read below from the staged values that are left.
    SaveAll();
    // A write refused or failed keeps the file open: those edits are not lost.
    return m_file->UnsavedCount() == 0;
}

KeyRef EditorSession::KeyAt(KeyRef at) const {
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    // A key that cannot be read keeps the place it was given, so the change that follows meets it
    // unaltered.
    if (File().IsCatalogueKey(at.Section(), at.Key()) ||
        !File().GetEntryCopy(at.Section(), at.Key(), entry))
        return at;
    return KeyRef::Named(entry.m_section, entry.m_name);
}

// The key and the step's name are worked out as arguments, before Recorded runs the change, so
// they describe the key as it was. Revert and RemoveKey rely on the same order.
void EditorSession::Stage(KeyRef at, const std::string& value) {
    Recorded(
        {KeyAt(at)}, [&] { File().StageValue(at.Section(), at.Key(), value.c_str()); },
        lang::Format("step.change", {KeyName(File(), at)}));
}

bool EditorSession::Revert(KeyRef at) {
    bool reverted = false;
    Recorded(
        {KeyAt(at)}, [&] { reverted = File().RevertKey(at.Section(), at.Key()); },
        lang::Format("step.revert", {KeyName(File(), at)}));
    return reverted;
}

std::string EditorSession::WhyKeyCannotBeAdded(const std::string& section, const std::string& key,
                                               const std::string& value) {
    std::string why = WhySectionNameCannotBeStored(section);
    // The length is measured on the normalised name, not on the text as typed, and a name of
    // exactly kMaxNameLength bytes still passes. The checks run in turn and the first reason found
    // is the one told.
    if (why.empty() && ini::NormalSectionName(section).size() > CZr_Section::kMaxNameLength)
        why = lang::Format("msg.section.too-long",
                           {lang::Current().Number(CZr_Section::kMaxNameLength)});
    if (why.empty())
        why = WhyKeyNameCannotBeStored(key);
    if (why.empty())
        why = WhyValueCannotBeStored(value);
    return why;
}

EditorSession::AddedKey EditorSession::AddKey(const std::string& sectionText,
                                              const std::string& keyText,
                                              const std::string& value) {
    // The outcome starts as Refused, so the early returns need to set only the reason.
    AddedKey added;
    added.reason = WhyKeyCannotBeAdded(sectionText, keyText, value);
    if (!added.reason.empty())
        return added;
    // Named as the history will name the key later: a section the file has
    // as it is spelt there, the key without the blanks around it.
    std::string section(ini::Trim(sectionText));
    const std::string key(ini::Trim(keyText));
    CZr_PlrFile& file = File();
    for (const char* name = file.FirstSectionName(); name; name = file.NextSectionName()) {
        if (SameSection(name, section)) {
            section = name;
            break;
        }
    }
    if (const auto there = File().FindKey(KeyRef::Named(section, key))) {
        added.outcome = AddedKey::Outcome::Exists;
        added.key = there;
        return added;
    }
    bool staged = false;
    Recorded(
        {KeyRef::Named(section, key)},
        [&] { staged = File().StageExtraValue(section, key, value); },
        lang::Format("step.add", {ProfileTextForMessage(key)}));
    // Looked up again because the key had no place before it was staged. A key reported as staged
    // but not found is still refused, since the caller would have nothing to select.
    const auto there = File().FindKey(KeyRef::Named(section, key));
    if (!staged || !there) {
        added.reason = lang::Text("msg.key.not-added");
        return added;
    }
    added.outcome = AddedKey::Outcome::Added;
    added.key = there;
    return added;
}

bool EditorSession::CanRemove(KeyRef at) const {
    // With no file open this is false, so RemoveKey returns before File() could throw.
    return m_file && m_file->InFile(at.Section(), at.Key()) &&
           !m_file->IsRemovalStaged(at.Section(), at.Key());
}

bool EditorSession::RemoveKey(KeyRef at) {
    if (!CanRemove(at))
        return false;
    bool removed = false;
    Recorded(
        {KeyAt(at)}, [&] { removed = File().StageRemoval(at.Section(), at.Key()); },
        lang::Format("step.remove", {KeyName(File(), at)}));
    return removed;
}

std::vector<UnsavedChange> EditorSession::UnsavedChanges() const {
    return m_file ? m_file->UnsavedChanges() : std::vector<UnsavedChange>();
}

void EditorSession::Unstage(const std::vector<UnsavedChange>& changes) {
    std::vector<KeyRef> keys;
    for (const UnsavedChange& change : changes)
        keys.push_back(change.key);
    // front() is reached only with exactly one change, so an empty list does not touch it.
    std::string name =
        changes.size() == 1
            ? lang::Format("step.revert", {ProfileTextForMessage(changes.front().keyName)})
            : lang::Current().Count("step.revert.values", changes.size());
    Recorded(
        keys,
        [&] {
            // All within one recorded change, so a single Undo brings every value back.
            for (const UnsavedChange& change : changes)
                File().Unstage(change);
        },
        name);
}

bool EditorSession::ImportRows(const std::filesystem::path& other, std::vector<ComparisonRow>& rows,
                               std::string* reason) const {
    // The qualifier is needed: inside the class, the plain name would find this member instead of
    // the free function.
    return velkin::ImportRows(File().FilePath(), other, m_file->UnsavedChanges(), rows, reason);
}

std::string EditorSession::StageImport(const std::vector<ComparisonRow>& rows,
                                       const std::filesystem::path& from) {
    std::string refused;
    const std::size_t staged = StageRows(
        rows, [](std::size_t count) { return lang::Current().Count("step.import", count); },
        refused);
    Say(from.empty() ? lang::Current().Count("status.staged", staged)
                     : lang::Current().Count("status.staged.from", staged,
                                             {PathForMessage(from.filename())}));
    return refused;
}

std::size_t EditorSession::StageRows(const std::vector<ComparisonRow>& rows,
                                     const std::function<std::string(std::size_t)>& what,
                                     std::string& refused) {
    std::vector<KeyRef> keys;
    // Each row's key is listed, also one that may be refused below, because the history must know
    // the keys before the change runs. Catalogue keys go by their indexes, others by their names,
    // as in KeyAt.
    for (const ComparisonRow& row : rows) {
        keys.push_back(row.catalogue ? KeyRef{row.catalogue->sectionIndex, row.catalogue->keyIndex}
                                     : row.key);
    }
    std::size_t staged = 0;
    // One step however many keys: named after the values taken, known only
    // once they are staged.
    std::string name;
    // The name is still empty when it is passed. It goes by reference and is filled at the end of
    // the change, so it must stay a variable that outlives the call. Of 12 rows with 2 refused, 10
    // is the number in the step's name and the number returned.
    Recorded(
        keys,
        [&] {
            // Each row must carry a valueB, as it is read without a test.
            for (const ComparisonRow& row : rows) {
                if (row.catalogue) {
                    File().StageValue(row.catalogue->sectionIndex, row.catalogue->keyIndex,
                                      row.valueB->c_str());
                } else if (!File().StageExtraValue(row.key.SectionName(), row.key.KeyName(),
                                                   *row.valueB)) {
                    refused += "\n[" + ProfileTextForMessage(row.key.SectionName()) + "] " +
                               ProfileTextForMessage(row.key.KeyName());
                    continue;
                }
                ++staged;
            }
            name = what(staged);
        },
        name);
    return staged;
}

std::chrono::steady_clock::time_point EditorSession::Now() const {
    return m_ticks ? m_ticks() : std::chrono::steady_clock::now();
}

void EditorSession::Say(std::string words) {
    m_words = std::move(words);
    // The end is fixed when the words are said: words said at second 10 show until just before
    // second 15. Nothing clears them then; StatusLine stops using them at its next call.
    m_wordsUntil = Now() + kWordLasts;
}

std::string EditorSession::StatusLine() const {
    if (!m_file)
        return "";
    // The words take the place of the whole line, the unsaved count and the notice included.
    if (!m_words.empty() && Now() < m_wordsUntil)
        return m_words;
    const std::string& separator = lang::Text("status.separator");
    std::string text;
    // The parts before the path bring their separator after them, those behind it bring theirs in
    // front, so a part left out leaves no stray separator.
    if (!m_running.empty())
        text = lang::Format("status.running", {m_running}) + separator;
    if (!m_notice.empty())
        text += m_notice + separator;
    text += PathForMessage(m_file->FilePath());
    if (m_watch.ReadOnly())
        text += separator + lang::Text("status.read-only");
    if (!m_notAProfile.empty())
        text += separator + NotAProfileText();
    return text + separator + CountText(UnsavedCount());
}

std::string EditorSession::NotAProfileText() {
    return lang::Text("status.not-a-profile");
}

}  // namespace velkin
