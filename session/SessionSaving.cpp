// The session's writes: Save Current Key, Save All Modified, the backup
// before the first write of a run, restoring a backup, and the watch on the
// open file that tells our own writes from other programs' changes.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "lang/Texts.h"
#include "model/KeyEntry.h"
#include "model/ValueCheck.h"
#include "profile/CodePage.h"
#include "profile/Folders.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"
#include "session/EditorSession.h"

namespace velkin {

namespace {

constexpr std::size_t kListedFailures = 10;
constexpr std::size_t kListedMisfits = 10;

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
    std::string list;
    for (std::size_t i = 0; i < failures.size() && i < kListedFailures; ++i) {
        const WriteResult& failure = *failures[i];
        list += "\n[" + ProfileTextForMessage(failure.section) + "] " +
                ProfileTextForMessage(failure.key) + ": " + failure.reason;
    }
    const lang::Texts& texts = lang::Current();
    if (failures.size() > kListedFailures)
        list += texts.Format("msg.write.failed.more",
                             {texts.Number(failures.size() - kListedFailures)});
    return texts.Format("msg.write.failed", {PathForMessage(report.path), list});
}

}  // namespace

void EditorSession::AskSaveQuestions(SavePlan& plan) {
    while (const SaveQuestion* question = plan.NextQuestion()) {
        plan.Answer(question->kind == SaveQuestion::Kind::YesNo
                        ? m_host.ConfirmYesNo(question->text, question->caption)
                        : m_host.ConfirmOkCancel(question->text, question->caption));
    }
}

SaveReport EditorSession::WriteOneKey(KeyRef at, const std::string& value) {
    const Writing writing(m_writing);
    SavePlan plan = m_file->PlanWriteKey(at.Section(), at.Key(), value.c_str());
    AskSaveQuestions(plan);
    return SaveWithBackup(plan);
}

SaveReport EditorSession::WriteAllStaged() {
    const Writing writing(m_writing);
    SavePlan plan = m_file->PlanSaveAll();
    AskSaveQuestions(plan);
    return SaveWithBackup(plan);
}

SaveReport EditorSession::SaveWithBackup(SavePlan& plan) {
    BackupTaken taken;
    plan.SetWriteSteps(BackupStep(false, taken));
    const std::vector<SavedKey> before = StagedBefore();
    SaveReport report = m_file->Save(plan);
    RecordSaves(report, before);
    const bool written =
        std::any_of(report.results.begin(), report.results.end(), [](const WriteResult& result) {
            return result.outcome == WriteResult::Outcome::Written;
        });
    AfterBackupStep(taken, written);
    // The user chose not to save without a backup: nothing to tell.
    if (taken.declined)
        std::erase_if(report.results, [](const WriteResult& result) {
            return result.outcome == WriteResult::Outcome::Failed;
        });
    return report;
}

bool EditorSession::TypesAccepted(const std::vector<UnsavedChange>& changes) {
    std::vector<std::string> misfits;
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    for (const UnsavedChange& change : changes) {
        // A key outside the catalogue is text: any value fits it.
        if (change.key.ByName() ||
            !m_file->GetEntryCopy(change.key.Section(), change.key.Key(), entry) ||
            FitsType(entry.m_type, change.newValue))
            continue;
        misfits.push_back(ProfileTextForMessage(change.sectionName) + " / " +
                          ProfileTextForMessage(change.keyName) + " = " +
                          ProfileTextForMessage(change.newValue));
    }
    if (misfits.empty())
        return true;
    std::string list;
    for (std::size_t i = 0; i < misfits.size() && i < kListedMisfits; ++i)
        list += "\n" + misfits[i];
    const lang::Texts& texts = lang::Current();
    if (misfits.size() > kListedMisfits)
        list += texts.Format("msg.misfits.more", {texts.Number(misfits.size() - kListedMisfits)});
    return m_host.AskYesNoDefaultNo(
        texts.Format("msg.misfits.ask", {texts.Format("msg.misfits", {list})}));
}

void EditorSession::SayWritten(const SaveReport& report) {
    std::size_t written = 0;
    for (const WriteResult& result : report.results)
        written += result.outcome == WriteResult::Outcome::Written ? 1 : 0;
    if (written == 0)
        return;
    const LocalTime now = m_clock();
    char at[8] = {};
    std::snprintf(at, sizeof at, "%02d:%02d", now.hour % 100, now.minute % 100);
    Say(lang::Current().Count("status.saved", written, {Name(), at}));
}

void EditorSession::SaveKey(KeyRef at) {
    if (!m_file)
        return;
    StageTypedEdit();
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    if (!m_file->IsStaged(at.Section(), at.Key()) || !m_file->GetEntryCopy(at.Section(), at.Key(), entry)) {
        Say(lang::Text("status.nothing-to-save"));
        return;
    }
    const std::string value = entry.m_value;  // the staged value
    const UnsavedChange change{at, entry.m_section, entry.m_name, entry.m_fileValue, value};
    if (!TypesAccepted({change}) || !AskAboutGame() || !PrepareToWrite())
        return;
    m_lastSaves.clear();
    const SaveReport report = WriteOneKey(at, value);
    AfterWrite(report);
    SayWritten(report);
    if (m_held == HeldSave::Repeat)
        m_repeat.insert(m_repeat.end(), m_lastSaves.begin(), m_lastSaves.end());
}

void EditorSession::SaveKey(KeyRef at, const std::string& value) {
    // Staged first: a write that is not made (no backup, no answer) leaves
    // the value staged rather than lost.
    Stage(at, value);
    SaveKey(at);
}

void EditorSession::SaveAll() {
    if (!m_file)
        return;
    StageTypedEdit();
    // Nothing staged, nothing to back up (the confirmation option still asks
    // its questions, as it always did).
    if (m_file->UnsavedCount() == 0)
        Say(lang::Text("status.nothing-to-save"));
    else if (!TypesAccepted(m_file->UnsavedChanges()) || !AskAboutGame() || !PrepareToWrite())
        return;
    m_lastSaves.clear();
    const SaveReport report = WriteAllStaged();
    AfterWrite(report);
    SayWritten(report);
    if (m_held == HeldSave::Repeat)
        m_repeat.insert(m_repeat.end(), m_lastSaves.begin(), m_lastSaves.end());
}

bool EditorSession::PrepareToWrite() {
    if (!m_file)
        return false;
    if (m_vanished) {
        if (!m_host.AskYesNo(lang::Format("msg.file.gone", {PathForMessage(m_file->FilePath())})))
            return false;
        m_vanished = false;
    }
    return true;
}

bool EditorSession::WriteBatch(ProfileWriteBatch& batch) {
    BackupTaken taken;
    batch.SetSteps(BackupStep(false, taken));
    std::string reason;
    bool written = false;
    {
        const Writing writing(m_writing);
        written = batch.Commit(&reason).Ok();
    }
    AfterBackupStep(taken, written);
    if (!written && !taken.declined)
        m_host.Warn(lang::Format("msg.write.failed", {PathForMessage(m_file->FilePath()), reason}));
    return written;
}

WriteSteps EditorSession::BackupStep(bool everyTime, BackupTaken& taken) {
    WriteSteps steps;
    const std::filesystem::path path = m_file->FilePath();
    if (m_stopWritesAt) {
        const std::filesystem::path target = FinalTarget(path);
        steps.stopAt = [this, target](ReplaceStep step) { return m_stopWritesAt(target, step); };
    }
    steps.beforeReplace = [this, everyTime, path, &taken](std::string& reason) {
        const std::filesystem::path::string_type key = BackupKey(path);
        if (!everyTime && m_backedUp.count(key))
            return true;
        std::string why;
        if (Store().Make(path, m_clock(), &taken.made, &why)) {
            taken.noted = m_backedUp.insert(key).second;
            return true;
        }
        // Yes is for this save: the next one tries its backup again.
        if (m_host.AskYesNo(lang::Format("msg.backup.failed", {PathForMessage(path), why})))
            return true;
        taken.declined = true;
        reason = lang::Text("msg.backup.refused");
        return false;
    };
    return steps;
}

void EditorSession::AfterBackupStep(const BackupTaken& taken, bool written) {
    if (written)
        return;
    // A backup is there for a write that was made; a write refused after it
    // (the disk full, the folder locked) takes it back.
    if (!taken.made.empty())
        RemoveFile(taken.made);
    if (taken.noted && m_file)
        m_backedUp.erase(BackupKey(m_file->FilePath()));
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
    LookAtProfile();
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
        m_host.Warn(lang::Format("msg.backup.not-read", {PathForMessage(backup), reason}));
        return Restore::NotDone;
    }
    if (!QueryKeepOrDiscard() || !PrepareToWrite())
        return Restore::NotDone;
    const std::filesystem::path path = m_file->FilePath();
    bool restored = false;
    BackupTaken taken;
    {
        const Writing writing(m_writing);
        // The file as it is now is backed up too, right before it is
        // replaced: a restore can be undone.
        restored = ProfileReplaceFile(path, bytes, &reason, BackupStep(true, taken)).Ok();
    }
    AfterBackupStep(taken, restored);
    if (restored) {
        // Saved or given up in the question: the file is now the backup,
        // and no value it brings back is another program's doing.
        m_file->UnstageAll();
        (void)Journal().Clear(path);
        std::string when = PathForMessage(backup.filename());
        for (const BackupInfo& info : Store().List(path)) {
            if (info.path == backup && info.when.size() > 11)
                when = info.when.substr(11);  // the time of "YYYY-MM-DD HH:MM:SS"
        }
        Say(lang::Format("status.restored", {when}));
    } else if (taken.declined) {
        return Restore::NotDone;
    } else {
        m_host.Warn(lang::Format("msg.restore.failed", {PathForMessage(path), reason}));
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
        m_quietSince = Now();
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
            m_notice = lang::Format("status.changed-outside.deleted", {Name()});
            return FileNews::Status;
        case FileWatch::Change::Changed:
            break;
    }
    m_vanished = false;
    m_file->ReloadFromFile();
    LookAtProfile();
    HistoryAfterReread();
    m_notice = lang::Format("status.changed-outside.reread", {Name()});
    m_putBackPending = true;
    return FileNews::Reread;
}

}  // namespace velkin
