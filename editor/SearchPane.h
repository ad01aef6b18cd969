#pragma once
// The search over the main window's keys: the field and its list of hits,
// the hits of the words typed (names, sections, values as held now,
// comments), and a hit chosen, which the window shows as clicks on its two
// lists would.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/SearchField.h"
#include "session/SessionView.h"

namespace velkin {

class SearchPane {
public:
    // showKey: the window shows the key chosen, its value field focused.
    void Attach(HWND combo, const SessionView& view, std::function<void(KeyRef)> showKey);
    void Detach() { m_field.Detach(); }

    // The field's notifications.
    void OnEditChange();
    void OnChosen();  // a click on a hit, or the list closed on a highlight
    void OnEnter();   // the highlighted hit, else the best of the text as it stands
    void Focus() { m_field.Focus(); }

    // Another file, or none: no text, no hits; usable while a file is open.
    void Reset(bool fileOpen);

private:
    void Choose(int index);

    SearchField m_field;
    const SessionView* m_view = nullptr;
    std::function<void(KeyRef)> m_showKey;
    std::vector<SearchHit> m_hits;  // the search list's items
};

}  // namespace velkin
