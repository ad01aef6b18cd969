// The main dialog's Add Key and Remove Key: the key added (or the one of
// that name already there) shown, a removal staged as one step.
#include <string>
#include <vector>

#include "editor/AddKeyDlg.h"
#include "editor/VelkinDlg.h"

void CVelkinDlg::OnAddKey() {
    if (!m_session->CanSave())
        return;
    m_editor.StagePending();
    std::vector<std::string> sections = m_view->SectionNames();
    const auto at = static_cast<std::size_t>(m_lists.Shown().Section());
    const std::string shown = at < sections.size() ? sections[at] : std::string();
    velkin::AddKeyDialog dialog(Handle(), sections, shown,
                                &velkin::EditorSession::WhyKeyCannotBeAdded);
    if (dialog.DoModal() != IDOK)
        return;
    const velkin::EditorSession::AddedKey added =
        m_session->AddKey(dialog.Section(), dialog.Key(), dialog.Value());
    if (added.outcome == velkin::EditorSession::AddedKey::Outcome::Refused) {
        m_answers.Warn(added.reason);
        return;
    }
    m_lists.KeepInStep(true);
    // The key added, or the one of that name already there, is shown.
    if (added.key)
        m_lists.Choose(*added.key);
    m_lists.UpdateMarks();
    UpdateStatus();
}

void CVelkinDlg::OnRemoveKey() {
    if (!m_editor.KeyShown() || !m_session->CanRemove(m_lists.Shown()))
        return;
    // Text typed for the key goes with it: the line is what is removed.
    m_editor.Forget();
    if (!m_session->RemoveKey(m_lists.Shown()))
        return;
    ShowUndone();
}
