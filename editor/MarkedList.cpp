/*
 * Draws the rows of owner-drawn list boxes, with a dot and bold type for marked items and an
 * optional value or count beside the name. The owner hands Draw the item and its RowLook. Draw
 * takes a missing name from the list, then copies the row from a bitmap through DrawCached, which
 * has DrawRow repaint a slot whose contents changed, or calls DrawRow directly when there is no
 * bitmap. The mark lives in the item's data, where SetMarked writes it and the painting reads it.
 * Widths, styled fonts and row bitmaps are kept in mutable members, so const methods change them
 * too and two threads must not use one painter at once.
 */
#include "editor/MarkedList.h"

#include <algorithm>
#include <string>

#include "winui/WideText.h"

namespace velkin {

namespace {

// The dot's size in pixels; it has to fit in the kGutter pixels before the name.
constexpr int kDot = 5;
// Space between a name and the leader dots, and between the dots and a value.
constexpr int kPad = 4;
// A value that does not fit its key: a dark red on the window's colour, a
// light amber on the selection's.
constexpr COLORREF kWarning = RGB(192, 0, 0);
constexpr COLORREF kWarningSelected = RGB(255, 214, 110);

// The length is negative (LB_ERR) for a bad index and 0 for an empty item; both give an empty
// string.
std::string ItemText(HWND list, UINT index) {
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, index, 0);
    if (length <= 0)
        return "";
    // One more byte than the length, for the terminator LB_GETTEXT writes.
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
    // LB_GETTEXTLEN may report more than the text really has, so the string is cut at its
    // terminator.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

// Measures in whatever font is selected in dc, so the caller selects the right one first.
int TextWidth(HDC dc, std::string_view text, bool words) {
    SIZE size = {};
    if (words) {
        const std::wstring wide = winui::Wide(text);
        GetTextExtentPoint32W(dc, wide.data(), static_cast<int>(wide.size()), &size);
    } else {
        GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    }
    return size.cx;
}

}  // namespace

namespace marks {

// An unchanged mark returns early and causes no repaint. Otherwise the data is set before the
// rectangle is invalidated, because the paint that follows reads the mark from there.
void SetMarked(HWND list, int index, bool marked) {
    if (IsMarked(list, index) == marked)
        return;
    SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(index), marked ? 1 : 0);
    RECT rect;
    if (SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&rect)) != LB_ERR)
        InvalidateRect(list, &rect, TRUE);
}

bool IsMarked(HWND list, int index) {
    const LRESULT data = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    // LB_ERR is -1, which is not 0 either: without the first test an index outside the list would
    // count as marked.
    return data != LB_ERR && data != 0;
}

}  // namespace marks

// The normal font stays the caller's: it is never deleted here and must outlive the painter, since
// Font returns it and derives the other styles from it. When no bold font can be made, m_bold
// stays null and marked rows keep the normal weight.
MarkedListPainter::MarkedListPainter(HFONT font) : m_normal(font) {
    LOGFONTA logFont = {};
    if (font && GetObjectA(font, sizeof logFont, &logFont)) {
        logFont.lfWeight = FW_BOLD;
        m_bold = CreateFontIndirectA(&logFont);
    }
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, m_normal ? m_normal : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics = {};
    // If this fails, the members keep their defaults, a character width of 6 and a text height of
    // 0.
    if (GetTextMetricsA(dc, &metrics) && metrics.tmAveCharWidth > 0) {
        m_charWidth = metrics.tmAveCharWidth;
        m_textHeight = metrics.tmHeight;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // A monochrome pattern: its 0 bits take the text colour, its 1 bits the
    // background colour. Filled from the same origin in every row, the dots
    // line up down the list.
    static constexpr WORD kEveryFourth[8] = {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77};
    if (HBITMAP pattern = CreateBitmap(8, 8, 1, 1, kEveryFourth)) {
        m_dots = CreatePatternBrush(pattern);
        DeleteObject(pattern);
    }
}

MarkedListPainter::~MarkedListPainter() {
    // The entries for plain and for bold alone stay null, as Font answers those from m_normal and
    // m_bold; so m_bold is not deleted twice.
    for (HFONT font : m_styled) {
        if (font)
            DeleteObject(font);
    }
    if (m_bold)
        DeleteObject(m_bold);
    if (m_dots)
        DeleteObject(m_dots);
    for (auto& [list, cache] : m_caches)
        Free(cache);
}

// GDI does not delete a bitmap that is selected in a DC, so the old one is selected back first.
// The reset at the end empties the keys and makes a second call do nothing.
void MarkedListPainter::Free(RowCache& cache) {
    if (cache.dc) {
        SelectObject(cache.dc, cache.old);
        DeleteDC(cache.dc);
    }
    if (cache.bitmap)
        DeleteObject(cache.bitmap);
    cache = RowCache{};
}

// Returns false when the row has no usable size or the bitmap can't be made; nothing has reached
// item.hDC by then, so Draw can paint the row itself.
bool MarkedListPainter::DrawCached(const DRAWITEMSTRUCT& item, const RowLook& look) const {
    const RECT& rect = item.rcItem;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    RECT client = {};
    if (!item.hwndItem || width <= 0 || height <= 0 || !GetClientRect(item.hwndItem, &client))
        return false;
    // A slot for every row in view and one more: rows in view never share one.
    const std::size_t slots = static_cast<std::size_t>(client.bottom / height + 2);
    RowCache& cache = m_caches[item.hwndItem];
    // A new entry has width 0 and so is built at first use. A list that gets lower keeps its
    // larger bitmap. For example, 100 pixels of list with rows of 16 need 100 / 16 + 2 = 8 slots;
    // rows 5 to 11 then take slots 5, 6, 7, 0, 1, 2 and 3.
    if (cache.width != width || cache.rowHeight != height || cache.keys.size() < slots) {
        Free(cache);
        cache.dc = CreateCompatibleDC(item.hDC);
        // Made compatible with the item's DC, not the new memory DC, which starts with a
        // monochrome bitmap and would give a monochrome cache.
        cache.bitmap = cache.dc ? CreateCompatibleBitmap(item.hDC, width,
                                                         height * static_cast<int>(slots))
                                : nullptr;
        if (!cache.bitmap) {
            Free(cache);
            return false;
        }
        cache.old = SelectObject(cache.dc, cache.bitmap);
        cache.width = width;
        cache.rowHeight = height;
        // An empty key matches no row, because a real one has at least its separators and numbers;
        // so each slot is drawn before it is first copied.
        cache.keys.assign(slots, std::string());
    }
    // Everything the row's pixels depend on.
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    std::string key;
    key.reserve(look.name.size() + look.value.size() + 64);
    // The zero bytes keep name and value apart: "ab" with "c" must not give the same key as "a"
    // with "bc".
    key.append(look.name).append(1, '\0').append(look.value).append(1, '\0');
    // The flags are packed one to a bit: a row that is only selected and marked gives 16 + 32 =
    // 48. The system colours are included so that a change of scheme repaints the rows. Anything
    // new that DrawRow draws from must be added here, or stale pixels are copied.
    for (const long part :
         {static_cast<long>(look.valueColumn), static_cast<long>(look.count),
          static_cast<long>(look.warning) | look.faint << 1 | look.italic << 2 | look.struck << 3 |
              static_cast<long>(selected) << 4 | static_cast<long>(item.itemData != 0) << 5 |
              static_cast<long>(look.nameIsWords) << 6,
          static_cast<long>(GetSysColor(COLOR_WINDOW)), static_cast<long>(GetSysColor(COLOR_WINDOWTEXT)),
          static_cast<long>(GetSysColor(COLOR_HIGHLIGHT)),
          static_cast<long>(GetSysColor(COLOR_HIGHLIGHTTEXT)),
          static_cast<long>(GetSysColor(COLOR_GRAYTEXT))})
        key.append(std::to_string(part)).append(1, ',');
    // With 8 slots and rows of 16 pixels, item 13 goes to slot 5, which starts at 80. The index is
    // not in the key, as two items that look the same have the same pixels.
    const std::size_t slot = item.itemID % cache.keys.size();
    const int top = static_cast<int>(slot) * height;
    if (cache.keys[slot] != key) {
        // Only the DC and the rectangle differ from the real item; DrawRow places everything
        // relative to that rectangle.
        DRAWITEMSTRUCT inCache = item;
        inCache.hDC = cache.dc;
        inCache.rcItem = {0, top, width, top + height};
        DrawRow(inCache, look);
        cache.keys[slot] = std::move(key);
    }
    BitBlt(item.hDC, rect.left, rect.top, width, height, cache.dc, 0, top, SRCCOPY);
    return true;
}

// Without a bold font the bold bit is dropped, so bold italic becomes italic. If a style's font
// can't be created, the bold or normal one stands in, and the next call tries again.
HFONT MarkedListPainter::Font(int style) const {
    if ((style & kBold) && !m_bold)
        style &= ~kBold;
    if (style == 0)
        return m_normal;
    if (style == kBold)
        return m_bold;
    if (!m_styled[style]) {
        LOGFONTA logFont = {};
        if (m_normal && GetObjectA(m_normal, sizeof logFont, &logFont)) {
            if (style & kBold)
                logFont.lfWeight = FW_BOLD;
            logFont.lfItalic = (style & kItalic) ? TRUE : FALSE;
            logFont.lfStrikeOut = (style & kStruck) ? TRUE : FALSE;
            m_styled[style] = CreateFontIndirectA(&logFont);
        }
    }
    return m_styled[style] ? m_styled[style] : (style & kBold) ? m_bold : m_normal;
}

// The font of this style must already be selected in dc: the width is stored under the style, and
// a wrong one would be reused. Words have their own maps because the same bytes can measure
// differently as UTF-8 and in the ANSI code page.
int MarkedListPainter::Width(HDC dc, std::string_view text, int style, bool words) const {
    std::unordered_map<std::string, int>& widths = (words ? m_wordWidths : m_widths)[style];
    // Bounded: typed values come and go.
    constexpr std::size_t kMostKept = 8192;
    const auto found = widths.find(std::string(text));
    if (found != widths.end())
        return found->second;
    // The whole map is dropped when full; the names still shown are measured again as they are
    // needed.
    if (widths.size() >= kMostKept)
        widths.clear();
    const int width = TextWidth(dc, text, words);
    widths.emplace(text, width);
    return width;
}

// The font is expected to be selected already, as for Width. A text exactly as wide as the room
// still counts as fitting.
int MarkedListPainter::Text(HDC dc, std::string_view text, const RECT& room, int style,
                            bool words) const {
    const int width = Width(dc, text, style, words);
    const std::wstring wide = words ? winui::Wide(text) : std::wstring();
    if (width <= room.right - room.left) {
        // The usual case, and the cheap one: no ellipsis to work out.
        const int top = (room.top + room.bottom - m_textHeight) / 2;
        if (words)
            ExtTextOutW(dc, room.left, top, ETO_CLIPPED, &room, wide.data(),
                        static_cast<UINT>(wide.size()), nullptr);
        else
            ExtTextOutA(dc, room.left, top, ETO_CLIPPED, &room, text.data(),
                        static_cast<UINT>(text.size()), nullptr);
        return width;
    }
    RECT cut = room;
    constexpr UINT kCut = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (words)
        DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), &cut, kCut);
    else
        DrawTextA(dc, text.data(), static_cast<int>(text.size()), &cut, kCut);
    // A cut text is reported as filling its room, which leaves DrawRow no space for leader dots
    // after a cut name.
    return room.right - room.left;
}

void MarkedListPainter::FitItemHeight(HWND list) const {
    HDC dc = GetDC(list);
    // Bold where there is one, since marked rows are drawn in it and share the one item height.
    HGDIOBJ old = SelectObject(dc, m_bold ? m_bold : m_normal);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    if (metrics.tmHeight > 0)
        SendMessageA(list, LB_SETITEMHEIGHT, 0, metrics.tmHeight);
}

int MarkedListPainter::WidestName(HWND list) const {
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, m_bold ? m_bold : m_normal);
    int widest = 0;
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    // The flag passed as the style is 1 for bold, the value of kBold, or 0 for plain. Names are
    // measured as bold whether marked or not, so marking one doesn't change the result.
    for (int i = 0; i < count; ++i)
        widest =
            std::max(widest, Width(dc, ItemText(list, static_cast<UINT>(i)), m_bold != nullptr));
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    return widest;
}

int MarkedListPainter::WidestName(const std::vector<std::string>& names) const {
    // The screen's DC is asked for only when a name was never measured.
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
    const bool bold = m_bold != nullptr;
    int widest = 0;
    for (const std::string& name : names) {
        const auto found = m_widths[bold ? 1 : 0].find(name);
        if (found != m_widths[bold ? 1 : 0].end()) {
            widest = std::max(widest, found->second);
            continue;
        }
        // Fetched at most once per call, and released after the loop.
        if (!dc) {
            dc = GetDC(nullptr);
            old = SelectObject(dc, bold ? m_bold : m_normal);
        }
        widest = std::max(widest, Width(dc, name, bold));
    }
    if (dc) {
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }
    return widest;
}

bool MarkedListPainter::ValueCut(std::string_view value, bool bold, int valueColumn,
                                 int rowWidth) const {
    // Falls back to the normal font just as Font does, so the width is looked up under the style
    // that is drawn.
    bold = bold && m_bold;
    const auto found = m_widths[bold ? 1 : 0].find(std::string(value));
    int width = 0;
    if (found != m_widths[bold ? 1 : 0].end()) {
        width = found->second;
    } else {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bold ? m_bold : m_normal);
        width = Width(dc, value, bold);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }
    // The room Draw gives a value: from its column to the row's end, less the pad.
    return width > rowWidth - kPad - valueColumn;
}

void MarkedListPainter::Draw(const DRAWITEMSTRUCT& item, const RowLook& look) const {
    const RECT rect = item.rcItem;
    // An empty list box that has the focus asks for item -1; there is no row to draw, just the
    // focus rectangle.
    if (item.itemID == static_cast<UINT>(-1)) {
        if (item.itemState & ODS_FOCUS)
            DrawFocusRect(item.hDC, &rect);
        return;
    }
    // The item's text, when the owner does not hold it: the row's look and
    // the cache's key.
    RowLook shown = look;
    // shown.name is only a view, so this string has to live until the observer has been called.
    const std::string text =
        look.name.empty() ? ItemText(item.hwndItem, item.itemID) : std::string();
    if (look.name.empty())
        shown.name = text;
    if (!DrawCached(item, shown))
        DrawRow(item, shown);
    // Drawn after the copy and kept out of the cache, so gaining or losing the focus doesn't make
    // the row's key differ.
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(item.hDC, &rect);
    if (m_observer) {
        const bool hasValue = !look.value.empty();
        // The fields are given by position and must follow the order in DrawnRow. Its strings are
        // copies, so the observer may keep them after the views are gone.
        m_observer({static_cast<int>(item.CtlID), static_cast<int>(item.itemID),
                    std::string(shown.name), std::string(look.value),
                    hasValue ? look.valueColumn : 0, item.itemData != 0, hasValue && look.warning,
                    hasValue && look.faint, look.count, look.italic, look.struck});
    }
}

void MarkedListPainter::DrawRow(const DRAWITEMSTRUCT& item, const RowLook& look) const {
    HDC dc = item.hDC;
    const RECT rect = item.rcItem;
    // Few calls per row: a long list is drawn row by row, and under Wine
    // each call into the system counts. The row's background is filled by
    // its name's own opaque rectangle, one font serves the row, and a colour
    // is set only where it changes.
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const COLORREF ink = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    // Text is drawn on the row's own colour, which is also the background
    // of the leader's pattern.
    SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(dc, ink);
    COLORREF colour = ink;
    // Relies on colour matching the DC's text colour, so later colour changes in this method must
    // go through here.
    const auto useColour = [&](COLORREF wanted) {
        if (wanted != colour)
            SetTextColor(dc, wanted);
        colour = wanted;
    };

    const bool marked = item.itemData != 0;
    const std::string_view name = look.name;
    const int bold = marked && m_bold ? kBold : 0;
    const int style = bold | (look.italic ? kItalic : 0) | (look.struck ? kStruck : 0);
    HGDIOBJ oldFont = SelectObject(dc, Font(style));

    // A count at the right end; the name gives way to it.
    RECT nameRect = rect;
    // The gutter is left before unmarked names as well.
    nameRect.left += kGutter;
    RECT countRect = rect;
    const std::string count = look.count > 0 ? std::to_string(look.count) : std::string();
    if (!count.empty()) {
        countRect.right -= kPad;
        // In a row ending at 200, a count 12 wide takes 184 to 196 and the name must end by 180.
        countRect.left = countRect.right - Width(dc, count, style);
        nameRect.right = countRect.left - kPad;
    }
    const bool hasValue = !look.value.empty();
    if (hasValue)
        nameRect.right = std::min<LONG>(nameRect.right, rect.left + look.valueColumn - kPad);

    int nameWidth = Width(dc, name, style, look.nameIsWords);
    // Only a byte name that fits can go this way, since the call neither converts words nor adds
    // an ellipsis. Otherwise the row is filled first with an empty text, and the name drawn over
    // it.
    if (nameWidth <= nameRect.right - nameRect.left && !look.nameIsWords) {
        // The usual case: the whole row filled and its name drawn in one call.
        ExtTextOutA(dc, nameRect.left, (rect.top + rect.bottom - m_textHeight) / 2,
                    ETO_OPAQUE | ETO_CLIPPED, &rect, name.data(),
                    static_cast<UINT>(name.size()), nullptr);
    } else {
        ExtTextOutA(dc, rect.left, rect.top, ETO_OPAQUE, &rect, "", 0, nullptr);
        nameWidth = Text(dc, name, nameRect, style, look.nameIsWords);
    }

    if (marked) {
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(DC_BRUSH));
        SetDCBrushColor(dc, ink);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        const int top = (rect.top + rect.bottom - kDot) / 2;
        // The box runs from 2 to 8 pixels past the row's left edge, inside the 10 of the gutter.
        Ellipse(dc, rect.left + 2, top, rect.left + 2 + kDot + 1, top + kDot + 1);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
    }
    if (!count.empty())
        Text(dc, count, countRect, style);

    if (hasValue) {
        // A warning wins over a note's grey, and a selected note keeps the highlight's text
        // colour.
        useColour(look.warning              ? (selected ? kWarningSelected : kWarning)
                  : look.faint && !selected ? GetSysColor(COLOR_GRAYTEXT)
                                            : ink);
        const RECT valueRect = {rect.left + look.valueColumn, rect.top, rect.right - kPad,
                                rect.bottom};
        // A note is the program's UTF-8 text, so faint also serves as the words flag.
        Text(dc, look.value, valueRect, style, look.faint);
        // The dots from just after the name to just before the value, on
        // the text's baseline.
        RECT leader = {nameRect.left + nameWidth + kPad, 0, rect.left + look.valueColumn - kPad, 0};
        // One pixel high: for a row from 0 to 16 with text 16 high, it lies at (0 + 16 + 16) / 2 -
        // 3 = 13.
        leader.top = (rect.top + rect.bottom + m_textHeight) / 2 - 3;
        leader.bottom = leader.top + 1;
        // With values at 100, a name 40 wide gets dots from 10 + 40 + 4 = 54 to 96. A cut name
        // fills its 86 pixels, the dots would start at 100, and none are drawn.
        if (m_dots && leader.right > leader.left) {
            // Set before the fill, because the pattern takes its dots from the DC's text colour.
            useColour(selected ? ink : GetSysColor(COLOR_GRAYTEXT));
            FillRect(dc, &leader, m_dots);
        }
    }
    // The cache's DC outlives this call, and the destructor deletes the fonts before it frees the
    // caches; a font left selected there could not be deleted.
    SelectObject(dc, oldFont);
}

}  // namespace velkin
