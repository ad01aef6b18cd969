#pragma once
// The editor's undo history, as plain data and rules: each staging step (a
// value typed or stepped, a toggle, a revert, the review's revert, an import)
// is kept as the states of the keys it changed, before and after. Undo gives
// the keys their states before, Redo their states after. The session applies
// the states to the open file and tells the history what the file holds
// after each reading of it; nothing here touches a file.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/KeyRef.h"

namespace velkin {

// What the editor held for a key at one moment.
struct KeyState {
    bool staged = false;
    std::string value;      // the staged value; the file's when nothing is staged
    std::string fileValue;  // what the file held then
    bool removal = false;   // what is staged is the removal of the key's line
    bool operator==(const KeyState&) const = default;
};

struct KeyChange {
    // A catalogue key by its place, a key outside the catalogue (an import
    // may stage one) by its names: its place moves as keys come and go.
    KeyRef key;
    KeyState before;
    KeyState after;
    // The key's saves the history had seen when the step was recorded (set
    // by Record): a save since makes the states' staged marks stale, also
    // one that left the file's value as it was.
    unsigned saves = 0;
};

struct HistoryStep {
    std::string what;  // "Import of 12 values", "Revert of Net Data Rate"
    std::vector<KeyChange> changes;
};

// How to bring a key back to a state it had, the file holding fileNow.
struct KeyTarget {
    bool stage = false;  // false: unstaged, the key shows the file's value
    std::string value;   // the value to stage
    bool removal = false;  // the removal of the key's line to stage instead
    bool operator==(const KeyTarget&) const = default;
};

// While the file holds what it held then, and no save of the key came
// since: exactly that state. After a save, the value the key showed then,
// staged as an unsaved edit unless the file holds it now (a save is never
// undone by writing). A removal comes back only while the file holds what
// it held then.
KeyTarget TargetFor(const KeyState& wanted, const std::string& fileNow, bool savedSince = false);

class UndoHistory {
public:
    // Steps kept; beyond it the oldest goes.
    static constexpr std::size_t kMaxSteps = 100;

    // Adds a step done now. Changes that changed nothing are left out, and a
    // step left with none is not kept. The steps undone so far can no longer
    // be redone.
    void Record(HistoryStep step);

    bool CanUndo() const { return m_done > 0; }
    bool CanRedo() const { return m_done < m_steps.size(); }
    // What Undo or Redo would do ("Import of 12 values"); "" when nothing.
    std::string UndoWhat() const;
    std::string RedoWhat() const;
    std::size_t UndoCount() const { return m_done; }
    std::size_t RedoCount() const { return m_steps.size() - m_done; }

    // The step to undo, whose before states the caller gives its keys (then
    // tells Saw what they hold); it moves to the redo side. Null when none.
    const HistoryStep* Undo();
    // The step to redo, whose after states the caller gives its keys.
    const HistoryStep* Redo();

    // Another file: every step goes.
    void Clear();

    // What the key holds now, after the caller gave it a state.
    void Saw(const KeyRef& key, const KeyState& now);
    // Whether the key was saved after the change was recorded (TargetFor).
    bool SavedSince(const KeyChange& change) const;

    // After the file was read again: now() gives what each key the history
    // knows holds now. A key whose file value changed otherwise than by a
    // save of the value staged for it (another program's write, a restore)
    // takes every step that touches it out of the history. A key staged
    // before and no longer, whose file holds the value staged, was saved.
    void Reread(const std::function<KeyState(const KeyRef&)>& now);

    // Every key some step touches.
    std::vector<KeyRef> Keys() const;

private:
    struct Seen {
        KeyState state;         // what the key held when last seen
        std::size_t steps = 0;  // the steps that touch it
        unsigned saves = 0;     // the saves of it seen so far
    };
    void Add(const HistoryStep& step);
    void Forget(const HistoryStep& step);

    // [0, m_done) can be undone, newest last; [m_done, size) redone, next first.
    std::deque<HistoryStep> m_steps;
    std::size_t m_done = 0;
    std::map<KeyRef, Seen> m_seen;
};

}  // namespace velkin
