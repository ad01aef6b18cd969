#include "editor/SearchPane.h"

#include "lang/Texts.h"

namespace velkin {

void SearchPane::Attach(HWND combo, const SessionView& view, std::function<void(KeyRef)> showKey) {
    m_field.Attach(combo);
    m_view = &view;
    m_showKey = std::move(showKey);
}

void SearchPane::OnEditChange() {
    if (!m_view)
        return;
    // Values change as the user edits: the session searches them as they are now.
    m_hits = m_view->Search(m_field.Text());
    std::vector<std::string> labels;
    labels.reserve(m_hits.size());
    for (const SearchHit& hit : m_hits)
        labels.push_back(hit.label);
    // Words that find nothing say so; the note is no hit, and choosing it
    // does nothing.
    const std::string text = m_field.Text();
    const bool none = labels.empty() && text.find_first_not_of(" \t") != std::string::npos;
    m_field.ShowHits(labels, none ? lang::Text("main.no-key-matches") : std::string());
}

void SearchPane::OnChosen() {
    if (const std::optional<int> index = m_field.Highlighted())
        Choose(*index);
}

void SearchPane::OnEnter() {
    if (const std::optional<int> index = m_field.Highlighted()) {
        Choose(*index);
        return;
    }
    if (!m_view)
        return;
    m_hits = m_view->Search(m_field.Text(), 1);
    if (!m_hits.empty())
        Choose(0);
}

void SearchPane::Choose(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_hits.size())
        return;
    const SearchHit hit = m_hits[static_cast<std::size_t>(index)];
    m_field.SetText(hit.label);
    if (m_showKey)
        m_showKey(hit.key);
}

void SearchPane::Reset(bool fileOpen) {
    m_field.Clear();
    m_hits.clear();
    m_field.Enable(fileOpen);
}

}  // namespace velkin
