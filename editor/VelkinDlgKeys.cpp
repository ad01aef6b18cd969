// The main dialog's Add Key and Remove Key, and the lists kept in step with
// the file's shape: an added key (or section), one undone, or another
// program's change moves the keys outside the catalogue, so the lists are
// made again where what they hold no longer matches.
#include <string>
#include <vector>

#include "editor/AddKeyDlg.h"
#include "editor/VelkinDlg.h"
#include "winui/ListBox.h"

namespace {

bool ListHolds(HWND list, const std::vector<std::string>& names) {
    if (SendMessageA(list, LB_GETCOUNT, 0, 0) != static_cast<LRESULT>(names.size()))
        return false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (winui::ListBoxText(list, static_cast<int>(i)) != names[i])
            return false;
    }
    return true;
}

}  // namespace

void CVelkinDlg::OnAddKey() {
    if (!m_session->CanSave())
        return;
    StagePendingEdit();
    std::vector<std::string> sections = m_view->SectionNames();
    const std::string shown =
        m_sectionIndex >= 0 && static_cast<std::size_t>(m_sectionIndex) < sections.size()
            ? sections[static_cast<std::size_t>(m_sectionIndex)]
            : std::string();
    CAddKeyDlg dialog(Handle(), sections, shown, &velkin::EditorSession::WhyKeyCannotBeAdded);
    if (dialog.DoModal() != IDOK)
        return;
    const velkin::EditorSession::AddedKey added =
        m_session->AddKey(dialog.Section(), dialog.Key(), dialog.Value());
    if (added.outcome == velkin::EditorSession::AddedKey::Outcome::Refused) {
        m_answers.Warn(added.reason);
        return;
    }
    KeepListsInStep(true);
    // The key added, or the one of that name already there, is shown.
    SendMessageA(m_sectionList, LB_SETCURSEL, static_cast<WPARAM>(added.section), 0);
    OnSectionSelChange();
    SendMessageA(m_keyList, LB_SETCURSEL, static_cast<WPARAM>(added.key), 0);
    OnKeySelChange();
    UpdateMarks();
    UpdateStatus();
}

void CVelkinDlg::OnRemoveKey() {
    if (!m_keyShown || !m_session->CanRemove(m_sectionIndex, m_keyIndex))
        return;
    // Text typed for the key goes with it: the line is what is removed.
    SendMessageA(m_newValueEdit, EM_SETMODIFY, FALSE, 0);
    if (!m_session->RemoveKey(m_sectionIndex, m_keyIndex))
        return;
    ShowUndone();
}

void CVelkinDlg::KeepListsInStep(bool compareNames) {
    if (!m_session->FileOpen())
        return;
    const std::int32_t section = Selection(m_sectionList);
    const std::vector<std::string> sections = m_view->SectionNames();
    const bool sectionsHeld = ListHolds(m_sectionList, sections);
    bool keysHeld = true;
    std::vector<std::string> keys;
    if (section >= 0 && static_cast<std::size_t>(section) < sections.size()) {
        keys = m_view->KeyNames(section);
        keysHeld = compareNames || !sectionsHeld ? ListHolds(m_keyList, keys)
                                                 : SendMessageA(m_keyList, LB_GETCOUNT, 0, 0) ==
                                                       static_cast<LRESULT>(keys.size());
    }
    if (sectionsHeld && keysHeld)
        return;
    // The key shown, found again by its names after the lists are made again.
    const std::string sectionName = section >= 0 ? winui::ListBoxText(m_sectionList, section) : "";
    const std::int32_t key = Selection(m_keyList);
    const std::string keyName = key >= 0 ? winui::ListBoxText(m_keyList, key) : "";
    const bool typed = SendMessageA(m_newValueEdit, EM_GETMODIFY, 0, 0) != 0;
    const std::string text = typed ? NewValueText() : std::string();
    if (!sectionsHeld) {
        SendMessageA(m_sectionList, LB_RESETCONTENT, 0, 0);
        for (const std::string& name : sections)
            SendMessageA(m_sectionList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        m_sectionCounts.assign(sections.size(), 0);
    }
    if (section < 0)
        return;
    const std::optional<velkin::KeyRef> found = m_view->Find(sectionName, keyName);
    const std::int32_t newSection =
        found ? found->section
              : std::min<std::int32_t>(section, static_cast<std::int32_t>(sections.size()) - 1);
    SendMessageA(m_sectionList, LB_SETCURSEL, static_cast<WPARAM>(newSection), 0);
    OnSectionSelChange();
    if (key < 0 || !found || found->section != newSection)
        return;
    SendMessageA(m_keyList, LB_SETCURSEL, static_cast<WPARAM>(found->key), 0);
    OnKeySelChange();
    if (typed) {
        SetWindowTextA(m_newValueEdit, text.c_str());
        SendMessageA(m_newValueEdit, EM_SETMODIFY, TRUE, 0);
    }
}
