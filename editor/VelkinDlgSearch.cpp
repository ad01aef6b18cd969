// The main editor dialog's search: the hits of the words typed in the search
// field, and choosing one, which shows that key as clicks on the two lists do.
#include "editor/VelkinDlg.h"
#include "editor/resource.h"

namespace {

constexpr const char* kNoKeyMatches = "No key matches";

}  // namespace

void CVelkinDlg::OnSearchEditChange() {
    if (!m_session->FileOpen())
        return;
    // Values change as the user edits: the session searches them as they are now.
    m_searchHits = m_view->Search(m_search.Text());
    std::vector<std::string> labels;
    labels.reserve(m_searchHits.size());
    for (const velkin::SearchHit& hit : m_searchHits)
        labels.push_back(hit.label);
    // Words that find nothing say so; the note is no hit, and choosing it
    // does nothing.
    const std::string text = m_search.Text();
    if (labels.empty() && text.find_first_not_of(" \t") != std::string::npos)
        labels.push_back(kNoKeyMatches);
    m_search.ShowHits(labels);
}

void CVelkinDlg::OnSearchChosen() {
    // A click on an item of the open list, or the list closed on a highlight.
    const int index = m_search.Highlighted();
    if (index >= 0)
        ChooseSearchHit(index);
}

void CVelkinDlg::OnSearchEnter() {
    const int index = m_search.Highlighted();
    if (index >= 0) {
        ChooseSearchHit(index);
        return;
    }
    // Nothing highlighted: the best hit of the text as it stands.
    if (!m_session->FileOpen())
        return;
    m_searchHits = m_view->Search(m_search.Text(), 1);
    if (!m_searchHits.empty())
        ChooseSearchHit(0);
}

void CVelkinDlg::ChooseSearchHit(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_searchHits.size())
        return;
    const velkin::SearchHit hit = m_searchHits[static_cast<size_t>(index)];
    // What a click on the section and then on the key would do.
    SendMessageA(m_sectionList, LB_SETCURSEL, static_cast<WPARAM>(hit.key.section), 0);
    OnSectionSelChange();
    SendMessageA(m_keyList, LB_SETCURSEL, static_cast<WPARAM>(hit.key.key), 0);
    OnKeySelChange();
    m_search.SetText(hit.label);
    // The value is what the user came for.
    SendMessageA(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_newValueEdit), TRUE);
}

void CVelkinDlg::OnFind() {
    m_search.Focus();
}

void CVelkinDlg::ClearSearch() {
    m_search.Clear();
    m_searchHits.clear();
}
