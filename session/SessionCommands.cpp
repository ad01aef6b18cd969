// Which of the window's commands act now: a command that would do nothing is
// not offered.
#include "model/KeyEntry.h"
#include "session/EditorSession.h"

namespace velkin {

EditorSession::Enabled EditorSession::EnabledCommands(std::optional<KeyRef> selected) const {
    Enabled enabled;
    if (!m_file)
        return enabled;
    // A file that is no profile is shown, never written.
    const bool canSave = CanSave();
    enabled.saveAll = canSave && UnsavedCount() > 0;
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    if (!selected || !m_file->GetEntryCopy(selected->Section(), selected->Key(), entry))
        return enabled;
    enabled.newValue = true;
    // Typed text counts when it differs from the file's value, also when it
    // equals a staged one (Revert then takes the staged value back).
    const std::optional<TypedValue> typed = m_host.Typed();
    const bool typedOther =
        typed && typed->key == *selected && typed->text != entry.m_fileValue;
    enabled.revert = m_file->IsStaged(selected->Section(), selected->Key()) || typedOther;
    enabled.saveKey = canSave && enabled.revert;
    return enabled;
}

}  // namespace velkin
