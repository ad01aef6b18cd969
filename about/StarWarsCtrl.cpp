/*
 * Animates credits over a star field in a subclassed control. Each timer tick calls AdvanceFrame,
 * which draws stars and then text into an off-screen bitmap and invalidates the control; WM_PAINT
 * merely copies that bitmap. The scroll position and star depths move on with each frame drawn,
 * not with each paint, so uncovering the window does not speed up the animation.
 */
#include "about/StarWarsCtrl.h"

#include "winui/WideText.h"

#include <algorithm>
#include <cstdlib>
#include <string>

CStarWarsCtrl::CStarWarsCtrl() : m_random([] { return std::rand(); }) {
    m_font =
        CreateFontA(24, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Tahoma");
}

// The timer and the subclass go first, so no message can reach the object while it is taken apart.
// The frame bitmap has to be swapped out of its device context before it is deleted, since GDI
// does not delete a selected bitmap.
CStarWarsCtrl::~CStarWarsCtrl() {
    if (m_hwnd != nullptr) {
        KillTimer(m_hwnd, kTimerId);
        m_subclass.Detach();
    }
    if (m_oldFrameBitmap != nullptr) {
        SelectObject(m_frameDC, m_oldFrameBitmap);
    }
    if (m_frameBitmap != nullptr) {
        DeleteObject(m_frameBitmap);
    }
    if (m_frameDC != nullptr) {
        DeleteDC(m_frameDC);
    }
    if (m_font != nullptr) {
        DeleteObject(m_font);
    }
}

bool CStarWarsCtrl::Attach(HWND hwnd) {
    if (m_hwnd != nullptr || !IsWindow(hwnd)) {
        return false;
    }
    if (!m_subclass.Attach(hwnd, [this](UINT message, WPARAM wParam, LPARAM lParam) {
            return OnMessage(message, wParam, lParam);
        })) {
        return false;
    }
    // The size must be known before the scroll position and the first frame, which depend on it.
    // Drawing that frame here gives the first WM_PAINT something to copy without waiting for a
    // tick. It also moves the scroll position one step, even with no lines added yet.
    m_hwnd = hwnd;
    GetClientRect(hwnd, &m_clientRect);
    m_stars = velkin::about::MakeStarField(m_random);
    m_scrollPos = Height();
    AdvanceFrame();
    SetTimer(hwnd, kTimerId, kTimerPeriodMs, nullptr);
    return true;
}

void CStarWarsCtrl::AdvanceFrame() {
    if (m_hwnd == nullptr) {
        return;
    }
    HDC windowDC = GetDC(m_hwnd);
    // The surface is made once, on the first frame, and reused; OnSize replaces only the bitmap.
    if (m_frameDC == nullptr) {
        m_frameDC = CreateCompatibleDC(windowDC);
        m_frameBitmap = CreateCompatibleBitmap(windowDC, Width(), Height());
        m_oldFrameBitmap = SelectObject(m_frameDC, m_frameBitmap);
    }
    // The stars come first because their drawing blackens the whole frame, which would wipe out
    // the text.
    DrawStarField();
    DrawCreditLines(windowDC);
    InvalidateRect(m_hwnd, &m_clientRect, TRUE);
    ReleaseDC(m_hwnd, windowDC);
}

void CStarWarsCtrl::DrawStarField() {
    const int w = Width();
    const int h = Height();
    PatBlt(m_frameDC, 0, 0, w, h, BLACKNESS);

    // One pen whose colour changes per star; the interior keeps the surface's
    // default white brush.
    HGDIOBJ previousPen = SelectObject(m_frameDC, GetStockObject(DC_PEN));
    for (velkin::about::Star& star : m_stars) {
        // Stepped before it is projected: this brings a newly placed depth of -256 or 256 into the
        // range StarScreenPos can divide by.
        star.z = velkin::about::StepDepth(star.z, m_starStep);
        const velkin::about::Point p = velkin::about::StarScreenPos(star, w, h);
        const int g = velkin::about::GreyLevel(star.z);
        SetDCPenColor(m_frameDC, RGB(g, g, g));
        Ellipse(m_frameDC, p.x, p.y, p.x + 3, p.y + 3);
    }
    SelectObject(m_frameDC, previousPen);
}

// Draws the lines flat on a temporary surface of the frame's size, then copies it row by row into
// the frame, each row squeezed according to its height on the screen.
void CStarWarsCtrl::DrawCreditLines(HDC windowDC) {
    const int w = Width();
    const int h = Height();
    HDC textDC = CreateCompatibleDC(windowDC);
    HBITMAP textBitmap = CreateCompatibleBitmap(windowDC, w, h);
    HGDIOBJ previousBitmap = SelectObject(textDC, textBitmap);
    SetBkColor(textDC, RGB(0, 0, 0));
    SetTextColor(textDC, m_textColor);
    SetBkMode(textDC, OPAQUE);
    // Selected before the lines are measured, as the extents depend on the font.
    HGDIOBJ previousFont = SelectObject(textDC, m_font);
    BitBlt(textDC, 0, 0, w, h, nullptr, 0, 0, BLACKNESS);

    std::vector<velkin::about::TextSize> sizes(m_lines.size());
    // The lines are UTF-8: drawn through the wide calls, any letter shows.
    std::vector<std::wstring> wide(m_lines.size());
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        SIZE extent{};
        wide[i] = velkin::winui::Wide(m_lines[i]);
        GetTextExtentPoint32W(textDC, wide[i].c_str(), static_cast<int>(wide[i].size()), &extent);
        sizes[i] = {extent.cx, extent.cy};
    }
    const velkin::about::CreditsStep step =
        velkin::about::PlaceCreditLines(m_scrollPos, m_scrollStep, w, h, sizes);
    // Rows no line touches are black on the text surface, and OR-ing black
    // changes nothing: only rows holding text are copied.
    std::vector<bool> hasText(static_cast<std::size_t>(h > 0 ? h : 0), false);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const velkin::about::LinePlacement& at = step.lines[i];
        if (at.drawn) {
            TextOutW(textDC, at.x, at.y, wide[i].c_str(), static_cast<int>(wide[i].size()));
            // Stopping at h keeps the index inside hasText when a line hangs over the bottom edge.
            for (int row = std::max(at.y, 0); row < at.y + sizes[i].cy && row < h; ++row) {
                hasText[static_cast<std::size_t>(row)] = true;
            }
        }
    }

    for (int row = 0; row < h; ++row) {
        if (!hasText[static_cast<std::size_t>(row)]) {
            continue;
        }
        const velkin::about::RowSpan span = velkin::about::PerspectiveRow(row, w, h);
        // SRCPAINT ORs the row into the frame, so the stars show through the black around the
        // letters. On a 200 x 100 control, row 25 shrinks to 50 pixels starting at x = 75.
        StretchBlt(m_frameDC, span.x, row, span.width, 1, textDC, 0, row, w, 1, SRCPAINT);
    }

    SelectObject(textDC, previousFont);
    m_scrollPos = step.nextScrollPos;
    SelectObject(textDC, previousBitmap);
    DeleteObject(textBitmap);
    DeleteDC(textDC);
}

// BeginPaint and EndPaint run even without a frame, because they mark the area as painted;
// otherwise WM_PAINT would keep coming.
void CStarWarsCtrl::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hwnd, &ps);
    if (m_frameDC != nullptr) {
        BitBlt(dc, 0, 0, Width(), Height(), m_frameDC, 0, 0, SRCCOPY);
    }
    EndPaint(m_hwnd, &ps);
}

void CStarWarsCtrl::OnSize() {
    GetClientRect(m_hwnd, &m_clientRect);
    // Before the first frame there is no bitmap to replace; AdvanceFrame will create one from the
    // size just stored.
    if (m_oldFrameBitmap == nullptr || m_frameBitmap == nullptr || m_frameDC == nullptr) {
        return;
    }
    SelectObject(m_frameDC, m_oldFrameBitmap);
    DeleteObject(m_frameBitmap);
    HDC windowDC = GetDC(m_hwnd);
    m_frameBitmap = CreateCompatibleBitmap(windowDC, Width(), Height());
    ReleaseDC(m_hwnd, windowDC);
    m_oldFrameBitmap = SelectObject(m_frameDC, m_frameBitmap);
}

std::optional<LRESULT> CStarWarsCtrl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_SIZE: {
            // The control's own handling runs first, and its result is returned once the frame
            // bitmap has been replaced.
            const LRESULT result = m_subclass.Default(message, wParam, lParam);
            OnSize();
            return result;
        }
        case WM_TIMER:
            if (wParam == kTimerId) {
                AdvanceFrame();
            }
            break;
        case WM_NCDESTROY:
            // The frame, lines and font stay with the object; the timer went with the window.
            m_hwnd = nullptr;
            break;
        default:
            break;
    }
    return std::nullopt;
}
