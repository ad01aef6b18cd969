// Saved values another program put back: the journal of saves, and the offer
// to save them again (or keep them staged) when the file shows them undone.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "lang/Texts.h"
#include "player/ProfileComparison.h"
#include "profile/CodePage.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"
#include "session/EditorSession.h"

namespace velkin {

namespace {

// Bounds the length of the question: with 13 keys put back, 10 are listed and the closing line
// counts the other 3.
constexpr std::size_t kListedKeys = 10;

std::string Shown(const std::optional<std::string>& value) {
    return value ? ProfileTextForMessage(*value) : lang::Text("msg.putback.absent");
}

}  // namespace

// The journal is made on first use, with the backup folders of the file open at that moment, and
// the same one is returned while m_journal is set.
SaveJournal& EditorSession::Journal() {
    if (!m_journal)
        m_journal.emplace(Store().Folders(FilePath()));
    return *m_journal;
}

// Must run before the write, as afterwards the file no longer holds the old values. The after
// member stays empty; RecordSaves takes the new value from the file itself.
std::vector<SavedKey> EditorSession::StagedBefore() const {
    std::vector<SavedKey> keys;
    // Looks at the parsed image: no read of the whole file per save.
    for (const UnsavedChange& change : m_file->UnsavedChanges()) {
        std::string stored;
        std::optional<std::string> value;
        // When the read gives nothing, value stays none, which the journal takes as a key the file
        // lacked.
        if (ProfileReadRawValue(change.sectionName.c_str(), change.keyName.c_str(),
                                m_file->FilePath(), stored))
            value = ShownValue(stored);
        keys.push_back({change.sectionName, change.keyName, std::move(value), {}});
    }
    return keys;
}

// Runs after the write and reads each written key back, so that the journal holds what the file
// holds. Both sides pass through ShownValue and can be compared: 5 before and 6 now is recorded, 5
// and 5 is not.
void EditorSession::RecordSaves(const SaveReport& report, const std::vector<SavedKey>& before) {
    // Cleared first, so that a write that changed nothing does not leave the saves of an earlier
    // one here.
    m_lastSaves.clear();
    std::vector<SavedKey> saves;
    for (const WriteResult& result : report.results) {
        if (result.outcome != WriteResult::Outcome::Written)
            continue;
        std::string stored;
        if (!ProfileReadRawValue(result.section.c_str(), result.key.c_str(), m_file->FilePath(),
                                 stored))
            continue;
        std::optional<std::string> now = ShownValue(stored);
        if (!now)
            continue;
        const auto was = std::find_if(before.begin(), before.end(), [&](const SavedKey& key) {
            return SameSection(key.section, result.section) && SameKeyName(key.key, result.key);
        });
        std::optional<std::string> old = was != before.end() ? was->before : std::nullopt;
        // None and empty text differ here, so a key newly created with an empty value is recorded.
        if (old != now)
            saves.push_back({result.section, result.key, std::move(old), std::move(*now)});
    }
    m_lastSaves = saves;
    // A journal that cannot be written costs the offer later, not the save.
    if (!saves.empty())
        (void)Journal().Record(m_file->FilePath(), saves);
}

// False means that there was nothing to offer or the write could not be prepared. True means that
// the answer was acted on, even if the write itself failed; the journal is then unchanged, so the
// keys can be offered again.
bool EditorSession::OfferPutBack() {
    const std::filesystem::path path = m_file->FilePath();
    const std::vector<SavedKey> saves = Journal().Saves(path);
    ProfileKeys now;
    if (saves.empty() || !ReadProfileKeys(path, now, nullptr))
        return false;
    const std::vector<PutBackKey> back = PutBack(saves, now);
    if (back.empty())
        return false;
    const lang::Texts& texts = lang::Current();
    std::string text = texts.Format("msg.putback.ask", {texts.Number(back.size()), Name()});
    for (std::size_t i = 0; i < back.size() && i < kListedKeys; ++i) {
        text.append(texts.Format(
            "msg.putback.key",
            {ProfileTextForMessage(back[i].section), ProfileTextForMessage(back[i].key),
             Shown(back[i].now), ProfileTextForMessage(back[i].saved)}));
    }
    if (back.size() > kListedKeys)
        text.append(texts.Format("msg.putback.more", {texts.Number(back.size() - kListedKeys)}));

    std::vector<std::pair<std::string, std::string>> keys;
    for (const PutBackKey& key : back)
        keys.emplace_back(key.section, key.key);
    if (m_host.AskYesNoQuestion(text)) {
        if (!PrepareToWrite())
            return false;
        // Over the file as it stands: the other program's other changes stay.
        ProfileWriteBatch batch(path);
        std::string reason;
        std::vector<SavedKey> again;
        for (const PutBackKey& key : back) {
            // The value put back becomes the new before. If 3 was saved as 7 and the game restored
            // 3, the entry is again 3 to 7, and another return to 3 is recognised. Keys the batch
            // refuses are not recorded.
            if (batch.Set(key.section.c_str(), key.key.c_str(), key.saved.c_str(), &reason))
                again.push_back({key.section, key.key, key.now, key.saved});
        }
        const bool written = WriteBatch(batch);
        // Recorded only once written, since an entry for a failed write would describe a save that
        // never reached the file.
        if (written)
            (void)Journal().Record(path, again);
        AfterWrite({});
        if (written)
            Say(lang::Current().Count("status.putback.saved", again.size()));
        return true;
    }
    // Kept as unsaved edits, drawn as every unsaved edit is: nothing is lost.
    std::vector<ComparisonRow> rows;
    // The rows carry the file's present value and the saved one, so the saved value becomes the
    // staged edit. The journal then forgets these keys, and the same saves do not raise the
    // question again.
    for (const PutBackKey& key : back) {
        const ProfileKey* found = now.Find(key.section, key.key);
        rows.push_back({KeyRef::Named(key.section, key.key), key.now, key.saved,
                        found ? found->catalogue : nullptr});
    }
    std::string refused;
    StageRows(
        rows, [](std::size_t count) { return lang::Current().Count("step.putback", count); },
        refused);
    (void)Journal().Forget(path, keys);
    return true;
}

}  // namespace velkin
