// The session's settings, opening and closing, recent files, unsaved edits,
// import and status line. Saving, backups and the watch: SessionSaving.cpp.
#include "session/EditorSession.h"

#include <utility>

#include "player/ProfileImport.h"
#include "profile/FileRead.h"
#include "model/InvalidArgument.h"
#include "model/KeyEntry.h"
#include "profile/CodePage.h"
#include "profile/PathText.h"
#include "session/RecentFiles.h"

namespace velkin {

namespace {

constexpr const char* kStatusSeparator = "  |  ";

// "12 values", "1 value".
std::string Values(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " value" : " values");
}

// "" for an address outside the catalogue: the staging that follows fails
// with the model's own error. UTF-8, for the undo step's name.
std::string KeyName(CZr_PlrFile& file, std::int32_t section, std::int32_t key) {
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    return file.GetEntryCopy(section, key, entry) ? ProfileTextForMessage(entry.m_name)
                                                  : std::string();
}

HistoryKey KeyOf(const UnsavedChange& change) {
    if (change.section != UnsavedChange::kNoIndex)
        return HistoryKey::Catalogue(change.section, change.key);
    return HistoryKey::Extra(change.sectionName, change.keyName);
}

std::string CountText(std::size_t count) {
    if (count == 0)
        return "no unsaved changes";
    if (count == 1)
        return "1 unsaved change";
    return std::to_string(count) + " unsaved changes";
}

}  // namespace

EditorSession::EditorSession(Setup setup, SessionHost& host)
    : m_host(host),
      m_settingsPath(std::move(setup.settingsPath)),
      m_settings(EditorSettings::Load(m_settingsPath)),
      m_localAppData(std::move(setup.localAppData)),
      m_clock(std::move(setup.clock)) {}

EditorSession::~EditorSession() = default;

SettingsSaved EditorSession::SaveSettings(unsigned groups) {
    std::string reason;
    if (m_settings.Save(m_settingsPath, groups, &reason))
        return {};
    return {SettingsNotSavedText(m_settingsPath, reason)};
}

const BackupStore& EditorSession::Store() {
    if (!m_backups)
        m_backups.emplace(m_settingsPath.parent_path(),
                          m_localAppData ? m_localAppData() : std::filesystem::path());
    return *m_backups;
}

SettingsSaved EditorSession::OptionsChosen(const std::optional<EditorSettings>& chosen) {
    SettingsSaved saved;
    if (chosen) {
        m_settings.openLastAtStartup = chosen->openLastAtStartup;
        m_settings.confirmEachWrite = chosen->confirmEachWrite;
        m_settings.askBeforeDiscarding = chosen->askBeforeDiscarding;
        saved = SaveSettings(EditorSettings::Options);
    }
    if (m_file)
        m_file->SetConfirmEachWrite(m_settings.confirmEachWrite);
    return saved;
}

CZr_PlrFile& EditorSession::File() const {
    // With no file the command fails as it would on a file without that section.
    if (!m_file)
        throw CZr_InvalidArgument("no player file is loaded");
    return *m_file;
}

const std::filesystem::path& EditorSession::FilePath() const {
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
    if (m_settings.window == place)
        return {};
    m_settings.window = place;
    return SaveSettings(EditorSettings::Window);
}

void EditorSession::Load(const std::filesystem::path& path) {
    Close();
    // The watch looks first: a change made between its look and the read
    // below is then seen at its next look, not taken for what was read.
    m_watch.Watch(path);
    m_file = std::make_unique<CZr_PlrFile>(path);
    m_file->SetConfirmEachWrite(m_settings.confirmEachWrite);
}

EditorSession::Opened EditorSession::Open(const std::filesystem::path& path) {
    if (!QueryKeepOrDiscard())
        return {};
    Load(path);
    AddRecentFile(m_settings.recentFiles, path);
    m_settings.lastFile = path;
    return {true, SaveSettings(EditorSettings::RecentFiles |
                               (m_settings.openLastAtStartup ? EditorSettings::LastFile : 0u))};
}

void EditorSession::Close() {
    m_history.Clear();
    m_file.reset();
    m_watch.Stop();
    m_vanished = false;
    m_notice.clear();
}

bool EditorSession::Vanished(const std::filesystem::path& path) {
    return Examine(path).kind == FileKind::Missing;
}

SettingsSaved EditorSession::ForgetRecentFile(const std::filesystem::path& path) {
    RemoveRecentFile(m_settings.recentFiles, path);
    return SaveSettings(EditorSettings::RecentFiles);
}

std::optional<TypedValue> EditorSession::TypedEdit() const {
    std::optional<TypedValue> typed = m_host.Typed();
    if (!m_file || !typed || typed->section < 0 || typed->key < 0)
        return std::nullopt;
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    if (!m_file->GetEntryCopy(typed->section, typed->key, entry) || typed->text == entry.m_value)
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
    if (const std::optional<TypedValue> typed = TypedEdit();
        typed && !m_file->IsStaged(typed->section, typed->key))
        ++count;
    return count;
}

void EditorSession::StageTypedEdit() {
    if (const std::optional<TypedValue> typed = TypedEdit())
        Stage(typed->section, typed->key, typed->text);
}

bool EditorSession::QueryKeepOrDiscard() {
    if (!m_file || !m_settings.askBeforeDiscarding || UnsavedCount() == 0)
        return true;
    const SessionHost::Answer answer = m_host.AskYesNoCancel("Save changes to " + Name() + "?");
    if (answer == SessionHost::Answer::No)
        return true;
    if (answer != SessionHost::Answer::Yes)
        return false;
    StageTypedEdit();
    SaveAll();
    // A write refused or failed keeps the file open: those edits are not lost.
    return m_file->UnsavedCount() == 0;
}

void EditorSession::Stage(std::int32_t section, std::int32_t key, const std::string& value) {
    Recorded(
        {HistoryKey::Catalogue(section, key)},
        [&] { File().StageValue(section, key, value.c_str()); },
        "Change of " + KeyName(File(), section, key));
}

bool EditorSession::Revert(std::int32_t section, std::int32_t key) {
    bool reverted = false;
    Recorded(
        {HistoryKey::Catalogue(section, key)}, [&] { reverted = File().RevertKey(section, key); },
        "Revert of " + KeyName(File(), section, key));
    return reverted;
}

std::vector<UnsavedChange> EditorSession::UnsavedChanges() const {
    return m_file ? m_file->UnsavedChanges() : std::vector<UnsavedChange>();
}

void EditorSession::Unstage(const std::vector<UnsavedChange>& changes) {
    std::vector<HistoryKey> keys;
    for (const UnsavedChange& change : changes)
        keys.push_back(KeyOf(change));
    const std::string what = changes.size() == 1 ? ProfileTextForMessage(changes.front().keyName)
                                                 : Values(changes.size());
    Recorded(
        keys,
        [&] {
            for (const UnsavedChange& change : changes)
                File().Unstage(change);
        },
        "Revert of " + what);
}

bool EditorSession::ImportRows(const std::filesystem::path& other, std::vector<ComparisonRow>& rows,
                               std::string* reason) const {
    return velkin::ImportRows(File().FilePath(), other, m_file->UnsavedChanges(), rows, reason);
}

std::string EditorSession::StageImport(const std::vector<ComparisonRow>& rows) {
    return StageRows(rows, [](std::size_t staged) { return "Import of " + Values(staged); });
}

std::string EditorSession::StageRows(const std::vector<ComparisonRow>& rows,
                                     const std::function<std::string(std::size_t)>& name) {
    std::vector<HistoryKey> keys;
    for (const ComparisonRow& row : rows) {
        keys.push_back(row.catalogue ? HistoryKey::Catalogue(row.catalogue->sectionIndex,
                                                             row.catalogue->keyIndex)
                                     : HistoryKey::Extra(row.section, row.key));
    }
    std::string refused;
    std::size_t staged = 0;
    // One step however many keys: named after the values taken, known only
    // once they are staged.
    std::string what;
    Recorded(
        keys,
        [&] {
            for (const ComparisonRow& row : rows) {
                if (row.catalogue) {
                    File().StageValue(row.catalogue->sectionIndex, row.catalogue->keyIndex,
                                      row.valueB->c_str());
                } else if (!File().StageExtraValue(row.section, row.key, *row.valueB)) {
                    refused += "\n[" + ProfileTextForMessage(row.section) + "] " +
                               ProfileTextForMessage(row.key);
                    continue;
                }
                ++staged;
            }
            what = name(staged);
        },
        what);
    return refused;
}

std::string EditorSession::StatusLine() const {
    if (!m_file)
        return "";
    std::string text;
    if (!m_notice.empty())
        text = m_notice + kStatusSeparator;
    text += PathForMessage(m_file->FilePath());
    if (m_watch.ReadOnly())
        text += std::string(kStatusSeparator) + "read-only";
    return text + kStatusSeparator + CountText(UnsavedCount());
}

}  // namespace velkin
