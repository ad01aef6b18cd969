#pragma once
// Owner-drawn list boxes whose items can be marked: an item's data says
// whether it is (1) or not (0); a marked item is drawn in bold with a dot
// before its text. The text stays the plain name, so LB_GETTEXT and
// LB_FINDSTRINGEXACT work as on any list.
#include <windows.h>

namespace marks {

// Sets the item's mark and redraws it when the mark changes.
void SetMarked(HWND list, int index, bool marked);
bool IsMarked(HWND list, int index);

}  // namespace marks

class MarkedListPainter {
public:
    // font: the lists' normal font; the bold one is made from it.
    explicit MarkedListPainter(HFONT font);
    ~MarkedListPainter();
    MarkedListPainter(const MarkedListPainter&) = delete;
    MarkedListPainter& operator=(const MarkedListPainter&) = delete;

    // Gives the list the item height of the font (an owner-drawn list is
    // measured before the dialog's font reaches it).
    void FitItemHeight(HWND list) const;
    // Draws one item, as asked by WM_DRAWITEM.
    void Draw(const DRAWITEMSTRUCT& item) const;

private:
    HFONT m_normal;
    HFONT m_bold = nullptr;
};
