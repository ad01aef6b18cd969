// The programs that write the profile (the Game Programs option): a game
// keeps its profile in memory and writes all of it when it closes, so while
// one runs a save is asked about, and held or made again once it closed.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "lang/Texts.h"
#include "profile/AsciiCase.h"
#include "profile/CodePage.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"
#include "session/EditorSession.h"

namespace velkin {

namespace {

constexpr auto kGameLookEvery = std::chrono::seconds(1);
constexpr auto kQuietAfterGame = std::chrono::seconds(2);

}  // namespace

void EditorSession::LookForGame(bool now) {
    const std::vector<std::string> names = GameProgramNames(m_settings.gamePrograms);
    if (!m_programs || names.empty() || !m_file) {
        m_running.clear();
        return;
    }
    const auto time = Now();
    if (!now && m_lastGameLook && time - *m_lastGameLook < kGameLookEvery)
        return;
    m_lastGameLook = time;
    const std::vector<std::string> running = m_programs->Names();
    m_running.clear();
    for (const std::string& name : names) {
        const auto found = std::find_if(running.begin(), running.end(), [&](const std::string& r) {
            return EqualFoldedAscii(r, name);
        });
        if (found != running.end()) {
            m_running = name;
            break;
        }
    }
    // A program running is no quiet: the two seconds start once it is gone.
    if (!m_running.empty())
        m_quietSince = time;
}

bool EditorSession::AskAboutGame() {
    LookForGame(true);
    if (m_running.empty())
        return true;
    switch (m_host.AskYesNoCancel(lang::Format("msg.game.running", {m_running}))) {
        case SessionHost::Answer::Yes:
            if (m_held == HeldSave::None)
                m_held = HeldSave::Repeat;
            return true;
        case SessionHost::Answer::No:
            m_held = HeldSave::Staged;
            return false;
        case SessionHost::Answer::Cancel:
            break;
    }
    return false;
}

bool EditorSession::SaveHeldAfterGame() {
    if (!m_running.empty() || Now() - m_quietSince < kQuietAfterGame || m_writing)
        return false;
    const HeldSave held = std::exchange(m_held, HeldSave::None);
    std::vector<SavedKey> repeat = std::move(m_repeat);
    m_repeat.clear();
    std::size_t written = 0;
    if (held == HeldSave::Staged) {
        // The user chose this save before: its confirmations are not asked again.
        const std::size_t staged = m_file->UnsavedCount();
        if (staged == 0 || !PrepareToWrite())
            return false;
        SavePlan plan = m_file->PlanSaveAll();
        while (plan.NextQuestion())
            plan.Answer(true);
        SaveReport report;
        {
            m_writing = true;
            report = SaveWithBackup(plan);
            m_writing = false;
        }
        for (const WriteResult& result : report.results)
            written += result.outcome == WriteResult::Outcome::Written;
        AfterWrite(report);
    } else {
        if (repeat.empty())
            return false;
        ProfileWriteBatch batch(m_file->FilePath());
        for (const SavedKey& key : repeat)
            written += batch.Set(key.section.c_str(), key.key.c_str(), key.after.c_str());
        if (!WriteBatch(batch))
            written = 0;
        AfterWrite({});
    }
    Say(lang::Current().Count("status.game.saved", written, {Name()}));
    return true;
}

}  // namespace velkin
