// The session's writes: Save Current Key, Save All Modified, the backup
// before the first write of a run, restoring a backup, and the watch on the
// open file that tells our own writes from other programs' changes.
#include <string>
#include <vector>

#include "profile/CodePage.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"
#include "session/EditorSession.h"

namespace velkin {

namespace {

constexpr std::size_t kListedFailures = 10;

// ASCII letters in lower case: one file of the profiles backed up, however
// its letters were typed (as Windows names files).
std::filesystem::path::string_type BackupKey(const std::filesystem::path& path) {
    std::filesystem::path::string_type key = path.native();
    for (auto& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<std::filesystem::path::value_type>(c - 'A' + 'a');
    }
    return key;
}

// Marks a write in progress: the watch does not take it for another
// program's change while the model's questions keep the window alive.
class Writing {
public:
    explicit Writing(bool& flag) : m_flag(flag) { m_flag = true; }
    ~Writing() { m_flag = false; }
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;

private:
    bool& m_flag;
};

std::string FailuresText(const SaveReport& report) {
    const std::vector<const WriteResult*> failures = report.Failures();
    std::string text = "Velkin could not write to " + PathForMessage(report.path) + ":\n";
    for (std::size_t i = 0; i < failures.size() && i < kListedFailures; ++i) {
        const WriteResult& failure = *failures[i];
        text += "\n[" + ProfileTextForMessage(failure.section) + "] " +
                ProfileTextForMessage(failure.key) + ": " + failure.reason;
    }
    if (failures.size() > kListedFailures)
        text += "\n... and " + std::to_string(failures.size() - kListedFailures) + " more.";
    return text;
}

}  // namespace

void EditorSession::AskSaveQuestions(SavePlan& plan) {
    while (const SaveQuestion* question = plan.NextQuestion()) {
        plan.Answer(question->kind == SaveQuestion::Kind::YesNo
                        ? m_host.ConfirmYesNo(question->text, question->caption)
                        : m_host.ConfirmOkCancel(question->text, question->caption));
    }
}

SaveReport EditorSession::WriteOneKey(std::int32_t section, std::int32_t key,
                                      const std::string& value) {
    const Writing writing(m_writing);
    SavePlan plan = m_file->PlanWriteKey(section, key, value.c_str());
    AskSaveQuestions(plan);
    const std::vector<SavedKey> before = StagedBefore();
    SaveReport report = m_file->Save(plan);
    RecordSaves(report, before);
    return report;
}

SaveReport EditorSession::WriteAllStaged() {
    const Writing writing(m_writing);
    SavePlan plan = m_file->PlanSaveAll();
    AskSaveQuestions(plan);
    const std::vector<SavedKey> before = StagedBefore();
    SaveReport report = m_file->Save(plan);
    RecordSaves(report, before);
    return report;
}

void EditorSession::SaveKey(std::int32_t section, std::int32_t key, const std::string& value) {
    // Staged first: a write that is not made (no backup, no answer) leaves
    // the value staged rather than lost.
    Stage(section, key, value);
    if (!AskAboutGame())
        return;
    if (PrepareToWrite(false))
        AfterWrite(WriteOneKey(section, key, value));
    if (m_held == HeldSave::Repeat)
        m_repeat.insert(m_repeat.end(), m_lastSaves.begin(), m_lastSaves.end());
}

void EditorSession::SaveAll() {
    if (!m_file)
        return;
    // Nothing staged, nothing to back up (the confirmation option still asks
    // its questions, as it always did).
    if (m_file->UnsavedCount() > 0 && !AskAboutGame())
        return;
    if (m_file->UnsavedCount() > 0 && !PrepareToWrite(false))
        return;
    m_lastSaves.clear();
    AfterWrite(WriteAllStaged());
    if (m_held == HeldSave::Repeat)
        m_repeat.insert(m_repeat.end(), m_lastSaves.begin(), m_lastSaves.end());
}

bool EditorSession::PrepareToWrite(bool backUpEveryTime) {
    if (!m_file)
        return false;
    const std::filesystem::path& path = m_file->FilePath();
    if (m_vanished) {
        const std::string text = PathForMessage(path) +
                                 " is gone: another program deleted or renamed it.\n\n"
                                 "Create it again? It will hold only the values saved now.";
        if (!m_host.AskYesNo(text))
            return false;
        m_vanished = false;
    }
    const std::filesystem::path::string_type key = BackupKey(path);
    if (!backUpEveryTime && m_backedUp.count(key))
        return true;
    std::string reason;
    if (!Store().Make(path, m_clock(), nullptr, &reason)) {
        const std::string text = "Velkin could not make a backup of " + PathForMessage(path) +
                                 ":\n" + reason + "\n\nSave without a backup?";
        if (!m_host.AskYesNo(text))
            return false;
    }
    m_backedUp.insert(key);
    return true;
}

void EditorSession::AfterWrite(const SaveReport& report) {
    if (!m_file)
        return;
    // The stamp our own write left is no other program's change.
    m_watch.Accept();
    if (m_watch.Exists()) {
        m_vanished = false;
        m_notice.clear();
    }
    // What the file holds now, whatever reached it.
    m_file->ReloadFromFile();
    HistoryAfterReread();
    if (!report.Failures().empty())
        m_host.Warn(FailuresText(report));
}

std::vector<BackupInfo> EditorSession::Backups() {
    return m_file ? Store().List(m_file->FilePath()) : std::vector<BackupInfo>();
}

EditorSession::Restore EditorSession::RestoreBackup(const std::filesystem::path& backup) {
    if (!m_file)
        return Restore::NotDone;
    std::string bytes;
    std::string reason;
    if (!ProfileReadFile(backup, bytes, &reason)) {
        m_host.Warn("Velkin could not read the backup " + PathForMessage(backup) + ":\n" + reason);
        return Restore::NotDone;
    }
    // The file as it is now is backed up too: a restore can be undone.
    if (!QueryKeepOrDiscard() || !PrepareToWrite(true))
        return Restore::NotDone;
    const std::filesystem::path path = m_file->FilePath();
    bool restored = false;
    {
        const Writing writing(m_writing);
        restored = ProfileReplaceFile(path, bytes, &reason);
    }
    if (restored) {
        // Saved or given up in the question: the file is now the backup,
        // and no value it brings back is another program's doing.
        m_file->UnstageAll();
        (void)Journal().Clear(path);
    } else {
        m_host.Warn("Velkin could not restore " + PathForMessage(path) + ":\n" + reason);
    }
    AfterWrite({});
    return restored ? Restore::Restored : Restore::Failed;
}

EditorSession::FileNews EditorSession::CheckFile() {
    if (!m_file || m_writing)
        return FileNews::None;
    // A late write into the file our last write replaced is brought in
    // first: the watch then sees it as the other program's change it is.
    std::string late;
    if (!ProfileLookLate(m_file->FilePath(), &late) && !late.empty())
        m_host.Warn(late);
    FileNews news = WatchNews();
    if (news == FileNews::Reread)
        m_quietSince = Ticks();
    const std::string wasRunning = m_running;
    LookForGame(false);
    if (m_running != wasRunning && news == FileNews::None)
        news = FileNews::Status;
    if (m_held != HeldSave::None && SaveHeldAfterGame())
        news = FileNews::Reread;
    // A held or repeated save answers what the program puts back: no offer
    // while one waits.
    if (m_putBackPending && m_held == HeldSave::None && !m_host.ModalOpen()) {
        m_putBackPending = false;
        if (OfferPutBack())
            news = FileNews::Reread;
    }
    return news;
}

EditorSession::FileNews EditorSession::WatchNews() {
    switch (m_watch.Check()) {
        case FileWatch::Change::None:
            return FileNews::None;
        case FileWatch::Change::Writable:
            return FileNews::Status;
        case FileWatch::Change::Vanished:
            // The values stay as they were read: the file may come back
            // (renamed back, or written again by the game).
            m_vanished = true;
            m_notice = Name() + " was deleted or renamed by another program.";
            return FileNews::Status;
        case FileWatch::Change::Changed:
            break;
    }
    m_vanished = false;
    m_file->ReloadFromFile();
    HistoryAfterReread();
    m_notice = Name() + " was changed by another program; the values shown were re-read.";
    m_putBackPending = true;
    return FileNews::Reread;
}

}  // namespace velkin
