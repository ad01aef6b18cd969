#pragma once
// Owner-drawn list boxes whose items can be marked: an item's data says
// whether it is (1) or not (0); a marked item is drawn in bold with a dot
// before its text. The text stays the plain name, so LB_GETTEXT and
// LB_FINDSTRINGEXACT work as on any list. Beside the name a row may show a
// value, in a column aligned across the rows ("name ........ value"), or a
// count, at its right end; the list's owner says which (RowLook).
#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velkin {

namespace marks {

// Sets the item's mark and redraws it when the mark changes.
void SetMarked(HWND list, int index, bool marked);
bool IsMarked(HWND list, int index);

}  // namespace marks

// What a row shows beside its name.
struct RowLook {
    std::string_view name;   // the item's text, when the owner holds it already
    std::string_view value;  // in the value column; none when empty
    int valueColumn = 0;     // where values start, from the row's left edge
    bool warning = false;    // the value does not fit its key's type or range
    bool faint = false;      // the value is a note, not a value: drawn grey
                             // (the program's words, UTF-8, not the file's bytes)
    bool nameIsWords = false;  // the name is the program's words (UTF-8)
    bool italic = false;     // the row's name and value in italics
    bool struck = false;     // the row's name and value struck out
    std::size_t count = 0;   // drawn at the row's right end; none when 0
};

// What was drawn for one row: the tests' view of the owner-draw.
struct DrawnRow {
    int listId = 0;
    int index = -1;
    std::string name;
    std::string value;
    int valueLeft = 0;  // where the value was drawn, from the row's left edge
    bool bold = false;
    bool warning = false;
    bool faint = false;
    std::size_t count = 0;
    bool italic = false;
    bool struck = false;
};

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
    // The widest of the list's names, as drawn in bold.
    int WidestName(HWND list) const;
    // The same for names the caller holds: no message to the list, and a
    // name measured before costs a look-up.
    int WidestName(const std::vector<std::string>& names) const;
    // The room a value needs at the least, and the gap after the widest
    // name: a few characters of the font.
    int ValueRoom() const { return 8 * m_charWidth; }
    int Gap() const { return 3 * m_charWidth; }
    // Room before every name, so that marked and plain names line up.
    static constexpr int kGutter = 10;

    // Whether a value drawn from valueColumn in a row rowWidth wide is cut.
    bool ValueCut(std::string_view value, bool bold, int valueColumn, int rowWidth) const;

    // Draws one item, as asked by WM_DRAWITEM.
    void Draw(const DRAWITEMSTRUCT& item, const RowLook& look) const;

    // Called with every row drawn from now on (tests); empty: none.
    void OnDrawn(std::function<void(const DrawnRow&)> observer) {
        m_observer = std::move(observer);
    }

private:
    // The row drawn, without its focus rectangle.
    void DrawRow(const DRAWITEMSTRUCT& item, const RowLook& look) const;
    // The rows of a list as last drawn, in one bitmap of a row per slot (a
    // slot for each row the list shows, by the row's index): a row drawn
    // again as it was is copied from there, one call instead of a dozen.
    struct RowCache {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ old = nullptr;
        int width = 0;
        int rowHeight = 0;
        std::vector<std::string> keys;  // what each slot holds ("": nothing)
    };
    // Draws the row through its list's cache; false when there is none.
    bool DrawCached(const DRAWITEMSTRUCT& item, const RowLook& look) const;
    static void Free(RowCache& cache);
    // Text in the row, vertically centred: as it is when it fits the room,
    // else cut with an ellipsis. Returns the width it took.
    // words: the program's UTF-8 words, drawn as Unicode; else the file's
    // bytes in the ANSI code page.
    int Text(HDC dc, std::string_view text, const RECT& room, int style, bool words = false) const;
    // The width of a text in a style's font, measured once: the same names
    // and values are drawn at every paint.
    int Width(HDC dc, std::string_view text, int style, bool words = false) const;
    // A style: kBold, kItalic and kStruck or'ed; its font made when first drawn.
    static constexpr int kBold = 1, kItalic = 2, kStruck = 4, kStyles = 8;
    HFONT Font(int style) const;

    HFONT m_normal;
    HFONT m_bold = nullptr;
    mutable HFONT m_styled[kStyles] = {};
    int m_charWidth = 6;
    int m_textHeight = 0;
    // The leader's dots: one pixel in every four of a row, in the text colour.
    HBRUSH m_dots = nullptr;
    mutable std::unordered_map<std::string, int> m_widths[kStyles];
    mutable std::unordered_map<std::string, int> m_wordWidths[kStyles];
    mutable std::unordered_map<HWND, RowCache> m_caches;
    std::function<void(const DrawnRow&)> m_observer;
};

}  // namespace velkin
