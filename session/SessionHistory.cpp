// The session's undo history and quick edits: every staging step recorded
// as the states of its keys before and after, Undo and Redo giving them
// back, the history's look at the file after every reading of it, and the
// steps and toggles of the arrow keys and Space.
#include <limits>
#include <map>
#include <utility>

#include "lang/Texts.h"
#include "player/ProfileKeys.h"
#include "model/KeyEntry.h"
#include "profile/ProfileAccess.h"
#include "session/EditorSession.h"
#include "session/ValueSteps.h"

namespace velkin {

namespace {

bool IsOnOff(const CZr_KeyEntry& entry) {
    return entry.m_type == KeyType::Boolean ||
           (entry.m_type == KeyType::WholeNumber && entry.m_range.intMin == 0 &&
            entry.m_range.intMax == 1);
}

}  // namespace

// What keys hold now, as the history sees them. A key outside the catalogue
// is reached through the unsaved changes (listed once per reader) while it
// is staged; unstaged, the model holds it no more, so its file value is
// learnt by staging it for a moment.
class EditorSession::StateReader {
public:
    explicit StateReader(CZr_PlrFile& file) : m_file(file) {}

    KeyState operator()(const KeyRef& key) {
        if (!key.ByName()) {
            CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
            if (!m_file.GetEntryCopy(key.Section(), key.Key(), entry))
                return {};
            // A copy of an entry leaves its staged mark behind.
            return {m_file.IsStaged(key.Section(), key.Key()), entry.m_value, entry.m_fileValue,
                    m_file.IsRemovalStaged(key.Section(), key.Key())};
        }
        if (const UnsavedChange* staged = Staged(key))
            return {true, staged->newValue, staged->fileValue, staged->remove};
        std::string fileValue;
        if (m_file.StageExtraValue(key.SectionName(), key.KeyName(), "")) {
            m_extras.reset();
            if (const UnsavedChange* peeked = Staged(key))
                fileValue = peeked->fileValue;
            m_file.Unstage({key, key.SectionName(), key.KeyName(), "", ""});
            m_extras.reset();
        }
        return {false, fileValue, fileValue, false};
    }

    // After the caller changed what is staged.
    void Forget() { m_extras.reset(); }

private:
    const UnsavedChange* Staged(const KeyRef& key) {
        if (!m_extras) {
            m_extras.emplace();
            for (UnsavedChange& change : m_file.UnsavedChanges()) {
                if (change.key.ByName())
                    m_extras->push_back(std::move(change));
            }
        }
        for (const UnsavedChange& change : *m_extras) {
            if (change.key == key)
                return &change;
        }
        return nullptr;
    }

    CZr_PlrFile& m_file;
    std::optional<std::vector<UnsavedChange>> m_extras;
};

void EditorSession::Recorded(const std::vector<KeyRef>& keys, const std::function<void()>& change,
                             const std::string& what) {
    CZr_PlrFile& file = File();
    // The words on the last work done would now sit over a count they no
    // longer match.
    m_words.clear();
    // A revert reads the key's value in the file: one look for them all.
    const ProfileSnapshot snapshot(file.FilePath());
    StateReader reader(file);
    HistoryStep step;
    step.changes.reserve(keys.size());
    for (const KeyRef& key : keys)
        step.changes.push_back({key, reader(key), {}});
    change();
    reader.Forget();
    for (KeyChange& keyChange : step.changes)
        keyChange.after = reader(keyChange.key);
    step.what = what;
    m_history.Record(std::move(step));
}

void EditorSession::GiveState(StateReader& reader, const KeyRef& key, const KeyState& wanted,
                              bool savedSince) {
    const KeyState now = reader(key);
    const KeyTarget target = TargetFor(wanted, now.fileValue, savedSince);
    CZr_PlrFile& file = File();
    if (target.removal && !now.removal) {
        if (!key.ByName())
            (void)file.StageRemoval(key.Section(), key.Key());
        else
            (void)file.StageRemovalNamed(key);
    } else if (target.stage && !target.removal &&
               !(now.staged && !now.removal && now.value == target.value)) {
        // A key outside the catalogue was staged once under the same
        // names, so it can be again.
        if (!key.ByName())
            file.StageValue(key.Section(), key.Key(), target.value.c_str());
        else if (!file.StageExtraValue(key.SectionName(), key.KeyName(), target.value))
            return;
    } else if (!target.stage && now.staged) {
        if (!key.ByName())
            file.RevertKey(key.Section(), key.Key());
        else
            file.Unstage({key, key.SectionName(), key.KeyName(), "", ""});
    }
    reader.Forget();
}

void EditorSession::Apply(const HistoryStep& step, bool undo) {
    m_words.clear();
    const ProfileSnapshot snapshot(File().FilePath());
    StateReader reader(File());
    for (const KeyChange& change : step.changes)
        GiveState(reader, change.key, undo ? change.before : change.after,
                  m_history.SavedSince(change));
    for (const KeyChange& change : step.changes)
        m_history.Saw(change.key, reader(change.key));
}

bool EditorSession::CanUndo() const {
    return m_history.CanUndo() || HasTypedEdit();
}

std::string EditorSession::UndoText() const {
    if (const std::optional<TypedValue> typed = TypedEdit()) {
        CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
        if (m_file->GetEntryCopy(typed->key.Section(), typed->key.Key(), entry))
            return lang::Format("menu.edit.undo.named",
                                {lang::Format("step.change", {entry.m_name})});
    }
    return m_history.CanUndo() ? lang::Format("menu.edit.undo.named", {m_history.UndoWhat()})
                               : lang::Text("menu.edit.undo.plain");
}

bool EditorSession::CanRedo() const {
    return m_history.CanRedo() && !HasTypedEdit();
}

std::string EditorSession::RedoText() const {
    return CanRedo() ? lang::Format("menu.edit.redo.named", {m_history.RedoWhat()})
                     : lang::Text("menu.edit.redo.plain");
}

bool EditorSession::Undo() {
    if (!m_file)
        return false;
    // Text typed and not staged is the last edit: staged, it is undone.
    StageTypedEdit();
    const HistoryStep* step = m_history.Undo();
    if (!step)
        return false;
    Apply(*step, true);
    return true;
}

bool EditorSession::Redo() {
    // A step redone would show its keys again, the typed text's too.
    if (!m_file || HasTypedEdit())
        return false;
    const HistoryStep* step = m_history.Redo();
    if (!step)
        return false;
    Apply(*step, false);
    return true;
}

void EditorSession::HistoryAfterReread() {
    if (!m_file)
        return;
    StateReader reader(*m_file);
    m_history.Reread(reader);
}

bool EditorSession::Steps(KeyRef at) const {
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    return m_file && m_file->GetEntryCopy(at.Section(), at.Key(), entry) &&
           entry.m_type == KeyType::WholeNumber;
}

bool EditorSession::Toggles(KeyRef at) const {
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    return m_file && m_file->GetEntryCopy(at.Section(), at.Key(), entry) && IsOnOff(entry);
}

std::optional<std::string> EditorSession::StepValue(KeyRef at, const std::string& text,
                                                    int delta) {
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    if (!m_file || !m_file->GetEntryCopy(at.Section(), at.Key(), entry) ||
        entry.m_type != KeyType::WholeNumber)
        return std::nullopt;
    // A limit the catalogue does not declare is none: the 32 bits the game
    // reads the value into are the only bounds, and a key holding no number
    // steps from 0.
    using Range = catalogue::Range;
    const Range& range = entry.m_range;
    const bool knowsMin = range.Knows(Range::kIntMin);
    const std::int64_t min = knowsMin ? range.intMin : std::numeric_limits<std::int32_t>::min();
    const std::int64_t max =
        range.Knows(Range::kIntMax) ? range.intMax : std::numeric_limits<std::int32_t>::max();
    const std::string held = knowsMin || WholeNumberIn(entry.m_value) ? entry.m_value : "0";
    const std::string value = std::to_string(Stepped(text, held, min, max, delta));
    Stage(at, value);
    return value;
}

bool EditorSession::ToggleValue(KeyRef at) {
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    if (!m_file || !m_file->GetEntryCopy(at.Section(), at.Key(), entry) || !IsOnOff(entry))
        return false;
    Recorded(
        {KeyAt(at)}, [&] { File().StageValue(at.Section(), at.Key(), Toggled(entry.m_value).c_str()); },
        lang::Format("step.toggle", {entry.m_name}));
    return true;
}

}  // namespace velkin
