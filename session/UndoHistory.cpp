/*
 * Keeps one deque of steps split by m_done, and beside it a map with an entry for each key those
 * steps touch. Record, Undo and Redo move the split; the caller applies the returned states and
 * reports back through Saw. Reread compares those last seen states with the file to tell the
 * editor's own save from a foreign write. Add and Forget count steps per key, so an entry goes
 * with its last step.
 */
#include "session/UndoHistory.h"

#include <algorithm>
#include <set>
#include <utility>

namespace velkin {

KeyTarget TargetFor(const KeyState& wanted, const std::string& fileNow, bool savedSince) {
    if (!savedSince && fileNow == wanted.fileValue)
        return {wanted.staged, wanted.value, wanted.staged && wanted.removal};
    // With "5" staged over "3" and then saved, going back to "3" stages "3", while going forward
    // to "5" stages nothing because the file holds it.
    return {wanted.value != fileNow, wanted.value, false};
}

void UndoHistory::Add(const HistoryStep& step) {
    for (const KeyChange& change : step.changes) {
        Seen& seen = m_seen[change.key];
        ++seen.steps;
    }
}

void UndoHistory::Forget(const HistoryStep& step) {
    for (const KeyChange& change : step.changes) {
        const auto found = m_seen.find(change.key);
        if (found != m_seen.end() && --found->second.steps == 0)
            m_seen.erase(found);
    }
}

void UndoHistory::Record(HistoryStep step) {
    std::erase_if(step.changes,
                  [](const KeyChange& change) { return change.before == change.after; });
    if (step.changes.empty())
        return;
    // Runs only after the empty check above, so a step that changed nothing leaves the redo side
    // intact.
    while (m_steps.size() > m_done) {
        Forget(m_steps.back());
        m_steps.pop_back();
    }
    // Creates the entries the loop below fills, and must precede the move of step.
    Add(step);
    for (KeyChange& change : step.changes) {
        Seen& seen = m_seen[change.key];
        seen.state = change.after;
        change.saves = seen.saves;
    }
    m_steps.push_back(std::move(step));
    if (m_steps.size() > kMaxSteps) {
        Forget(m_steps.front());
        m_steps.pop_front();
    }
    m_done = m_steps.size();
}

std::string UndoHistory::UndoWhat() const {
    return CanUndo() ? m_steps[m_done - 1].what : std::string();
}

std::string UndoHistory::RedoWhat() const {
    return CanRedo() ? m_steps[m_done].what : std::string();
}

const HistoryStep* UndoHistory::Undo() {
    if (!CanUndo())
        return nullptr;
    --m_done;
    // Points into m_steps, so use it before the next Record, Clear or Reread.
    return &m_steps[m_done];
}

const HistoryStep* UndoHistory::Redo() {
    if (!CanRedo())
        return nullptr;
    ++m_done;
    return &m_steps[m_done - 1];
}

void UndoHistory::Clear() {
    m_steps.clear();
    m_done = 0;
    m_seen.clear();
}

void UndoHistory::Saw(const KeyRef& key, const KeyState& now) {
    const auto found = m_seen.find(key);
    if (found != m_seen.end())
        found->second.state = now;
}

bool UndoHistory::SavedSince(const KeyChange& change) const {
    const auto found = m_seen.find(change.key);
    return found != m_seen.end() && found->second.saves != change.saves;
}

void UndoHistory::Reread(const std::function<KeyState(const KeyRef&)>& now) {
    std::set<KeyRef> changed;
    for (auto& [key, seen] : m_seen) {
        KeyState state = now(key);
        // Our own save wrote the value that was staged: the steps stay, and
        // undoing one stages the value saved over as an unsaved edit.
        const bool saved = seen.state.staged && seen.state.value == state.fileValue;
        // Staged "7" over "5", then read back as "7" with nothing staged, counts as a save;
        // reading "9" instead marks the key changed.
        if (state.fileValue != seen.state.fileValue && !saved)
            changed.insert(key);
        else if (saved && !state.staged)
            ++seen.saves;
        seen.state = std::move(state);
    }
    if (changed.empty())
        return;
    std::deque<HistoryStep> kept;
    std::size_t done = 0;
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        HistoryStep& step = m_steps[i];
        const bool touches = std::any_of(step.changes.begin(), step.changes.end(),
                                         [&](const KeyChange& c) { return changed.count(c.key); });
        if (touches) {
            Forget(step);
            continue;
        }
        // Only kept steps count: with m_done 3, dropping the step at index 1 leaves 2 to undo.
        if (i < m_done)
            ++done;
        kept.push_back(std::move(step));
    }
    m_steps = std::move(kept);
    m_done = done;
}

std::vector<KeyRef> UndoHistory::Keys() const {
    std::vector<KeyRef> keys;
    keys.reserve(m_seen.size());
    for (const auto& entry : m_seen)
        keys.push_back(entry.first);
    return keys;
}

}  // namespace velkin
