#include "editor/MarkedList.h"

#include <string>

namespace {

// Room before every name, so that marked and plain names line up.
constexpr int kGutter = 10;
constexpr int kDot = 5;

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
}

MarkedListPainter::~MarkedListPainter() {
    if (m_bold)
        DeleteObject(m_bold);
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

void MarkedListPainter::Draw(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    RECT rect = item.rcItem;
    if (item.itemID == static_cast<UINT>(-1)) {
        if (item.itemState & ODS_FOCUS)
            DrawFocusRect(dc, &rect);
        return;
    }
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const COLORREF ink = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);

    const bool marked = item.itemData != 0;
    if (marked) {
        HBRUSH brush = CreateSolidBrush(ink);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        const int top = (rect.top + rect.bottom - kDot) / 2;
        Ellipse(dc, rect.left + 2, top, rect.left + 2 + kDot + 1, top + kDot + 1);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
    }

    const LRESULT length = SendMessageA(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) {
        std::string buffer(text.size() + 1, '\0');
        SendMessageA(item.hwndItem, LB_GETTEXT, item.itemID,
                     reinterpret_cast<LPARAM>(buffer.data()));
        text.assign(buffer.c_str());
    }
    HGDIOBJ oldFont = SelectObject(dc, marked && m_bold ? m_bold : m_normal);
    SetTextColor(dc, ink);
    SetBkMode(dc, TRANSPARENT);
    RECT textRect = rect;
    textRect.left += kGutter;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, oldFont);
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(dc, &rect);
}
