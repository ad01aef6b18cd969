#include "editor/MarkedList.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kDot = 5;
// Space between a name and the leader dots, and between the dots and a value.
constexpr int kPad = 4;
// A value that does not fit its key: a dark red on the window's colour, a
// light amber on the selection's.
constexpr COLORREF kWarning = RGB(192, 0, 0);
constexpr COLORREF kWarningSelected = RGB(255, 214, 110);

std::string ItemText(HWND list, UINT index) {
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, index, 0);
    if (length <= 0)
        return "";
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

int TextWidth(HDC dc, std::string_view text) {
    SIZE size = {};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

}  // namespace

namespace marks {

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
    return data != LB_ERR && data != 0;
}

}  // namespace marks

MarkedListPainter::MarkedListPainter(HFONT font) : m_normal(font) {
    LOGFONTA logFont = {};
    if (font && GetObjectA(font, sizeof logFont, &logFont)) {
        logFont.lfWeight = FW_BOLD;
        m_bold = CreateFontIndirectA(&logFont);
    }
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, m_normal ? m_normal : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics = {};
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
    for (HFONT font : m_styled) {
        if (font)
            DeleteObject(font);
    }
    if (m_bold)
        DeleteObject(m_bold);
    if (m_dots)
        DeleteObject(m_dots);
}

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

int MarkedListPainter::Width(HDC dc, std::string_view text, int style) const {
    std::unordered_map<std::string, int>& widths = m_widths[style];
    // Bounded: typed values come and go.
    constexpr std::size_t kMostKept = 8192;
    const auto found = widths.find(std::string(text));
    if (found != widths.end())
        return found->second;
    if (widths.size() >= kMostKept)
        widths.clear();
    const int width = TextWidth(dc, text);
    widths.emplace(text, width);
    return width;
}

int MarkedListPainter::Text(HDC dc, std::string_view text, const RECT& room, int style) const {
    const int width = Width(dc, text, style);
    if (width <= room.right - room.left) {
        // The usual case, and the cheap one: no ellipsis to work out.
        const int top = (room.top + room.bottom - m_textHeight) / 2;
        ExtTextOutA(dc, room.left, top, ETO_CLIPPED, &room, text.data(),
                    static_cast<UINT>(text.size()), nullptr);
        return width;
    }
    RECT cut = room;
    DrawTextA(dc, text.data(), static_cast<int>(text.size()), &cut,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    return room.right - room.left;
}

void MarkedListPainter::FitItemHeight(HWND list) const {
    HDC dc = GetDC(list);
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
    HDC dc = item.hDC;
    const RECT rect = item.rcItem;
    if (item.itemID == static_cast<UINT>(-1)) {
        if (item.itemState & ODS_FOCUS)
            DrawFocusRect(dc, &rect);
        return;
    }
    // Few calls per row: a long list is drawn row by row, and under Wine
    // each call into the system counts.
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const COLORREF ink = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    // Text is drawn on the row's own colour, which is also the background
    // of the leader's pattern.
    SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(dc, OPAQUE);

    const bool marked = item.itemData != 0;
    if (marked) {
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(DC_BRUSH));
        SetDCBrushColor(dc, ink);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        const int top = (rect.top + rect.bottom - kDot) / 2;
        Ellipse(dc, rect.left + 2, top, rect.left + 2 + kDot + 1, top + kDot + 1);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
    }

    const std::string name =
        look.name.empty() ? ItemText(item.hwndItem, item.itemID) : std::string(look.name);
    const int bold = marked && m_bold ? kBold : 0;
    const int style = bold | (look.italic ? kItalic : 0) | (look.struck ? kStruck : 0);
    HGDIOBJ oldFont = SelectObject(dc, Font(bold));
    SetTextColor(dc, ink);

    // A count at the right end; the name gives way to it.
    RECT nameRect = rect;
    nameRect.left += kGutter;
    if (look.count > 0) {
        const std::string count = std::to_string(look.count);
        RECT countRect = rect;
        countRect.right -= kPad;
        countRect.left = countRect.right - Width(dc, count, bold);
        Text(dc, count, countRect, bold);
        nameRect.right = countRect.left - kPad;
    }

    const bool hasValue = !look.value.empty();
    int valueLeft = 0;
    if (hasValue)
        nameRect.right = std::min<LONG>(nameRect.right, rect.left + look.valueColumn - kPad);
    SelectObject(dc, Font(style));
    const int nameWidth = Text(dc, name, nameRect, style);

    if (hasValue) {
        valueLeft = look.valueColumn;
        // The dots from just after the name to just before the value, on
        // the text's baseline.
        RECT leader = {nameRect.left + nameWidth + kPad, 0, rect.left + look.valueColumn - kPad, 0};
        leader.top = (rect.top + rect.bottom + m_textHeight) / 2 - 3;
        leader.bottom = leader.top + 1;
        if (m_dots && leader.right > leader.left) {
            SetTextColor(dc, selected ? ink : GetSysColor(COLOR_GRAYTEXT));
            FillRect(dc, &leader, m_dots);
        }
        SetTextColor(dc, look.warning              ? (selected ? kWarningSelected : kWarning)
                         : look.faint && !selected ? GetSysColor(COLOR_GRAYTEXT)
                                                   : ink);
        const RECT valueRect = {rect.left + look.valueColumn, rect.top, rect.right - kPad,
                                rect.bottom};
        Text(dc, look.value, valueRect, style);
    }
    SelectObject(dc, oldFont);
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(dc, &rect);

    if (m_observer) {
        m_observer({static_cast<int>(item.CtlID), static_cast<int>(item.itemID), name,
                    std::string(look.value), valueLeft, marked, hasValue && look.warning,
                    hasValue && look.faint, look.count, look.italic, look.struck});
    }
}
