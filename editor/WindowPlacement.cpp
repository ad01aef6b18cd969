#include "editor/WindowPlacement.h"

#include <algorithm>

#include "layout/Layout.h"
#include "winui/SystemLibrary.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace {

using velkin::layout::Box;

// At least this much of the caption's width must lie on a screen for a
// remembered place to be used as it is: enough to take the window by it.
constexpr int kCaptionGrip = 100;

Box BoxOf(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// The resolution the window is shown at; the system's on systems that do
// not tell one per window.
UINT WindowDpi(HWND window) {
    using GetDpi = UINT(WINAPI*)(HWND);
    if (const auto getDpi = reinterpret_cast<GetDpi>(reinterpret_cast<void (*)()>(
            velkin::winui::SystemFunction("user32.dll", "GetDpiForWindow")))) {
        if (const UINT dpi = getDpi(window))
            return dpi;
    }
    HDC dc = GetDC(window);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

// A dialog of a per-monitor aware program rescales itself when it moves to
// a monitor of another resolution; this one lays itself out, so the
// system's own scaling is turned off where there is one (Windows 10 1703).
void TakeOverDpiChanges(HWND dialog) {
    using SetBehavior = BOOL(WINAPI*)(HWND, int, int);
    constexpr int kDisableAll = 1;  // DDC_DISABLE_ALL
    if (const auto set = reinterpret_cast<SetBehavior>(reinterpret_cast<void (*)()>(
            velkin::winui::SystemFunction("user32.dll", "SetDialogDpiChangeBehavior"))))
        set(dialog, kDisableAll, kDisableAll);
}

// The offset from workspace coordinates (those of a window's normal place)
// to the screen's, on the monitor of that place.
POINT WorkspaceOffset(const RECT& place) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &info))
        return {0, 0};
    return {info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top};
}

}  // namespace

namespace velkin {

WindowPlacement::~WindowPlacement() {
    // The controls that used it are gone with the window.
    if (m_scaledFont)
        DeleteObject(m_scaledFont);
}

void WindowPlacement::Start(HWND dialog, Neighbours neighbours) {
    m_dialog = dialog;
    m_neighbours = std::move(neighbours);
    m_layout.Capture(dialog);
    m_dpi = WindowDpi(dialog);
    TakeOverDpiChanges(dialog);
    m_font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
}

void WindowPlacement::OnSize() {
    if (!m_layout.Captured())
        return;
    m_layout.Apply(m_dialog);
    if (m_neighbours.laidOut)
        m_neighbours.laidOut();
}

void WindowPlacement::FitToTexts() {
    if (!m_layout.Captured())
        return;
    m_layout.FitToTexts();
    RECT window;
    GetWindowRect(m_dialog, &window);
    const SIZE least = m_layout.MinimumWindow();
    if (!IsZoomed(m_dialog) && !IsIconic(m_dialog) && window.right - window.left < least.cx) {
        // Growing it lays it out (WM_SIZE).
        SetWindowPos(m_dialog, nullptr, 0, 0, least.cx, window.bottom - window.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        return;
    }
    OnSize();
}

void WindowPlacement::OnGetMinMaxInfo(MINMAXINFO& info) const {
    if (!m_layout.Captured())
        return;
    const SIZE least = m_layout.MinimumWindow();
    info.ptMinTrackSize = {least.cx, least.cy};
}

void WindowPlacement::OnDpiChanged(UINT dpi, const RECT& suggested) {
    if (dpi != 0 && dpi != m_dpi && m_font) {
        // The dialog's font at the new resolution, for every control; the
        // designed places scale as the window does.
        LOGFONTA logFont = {};
        GetObjectA(m_font, sizeof logFont, &logFont);
        logFont.lfHeight = MulDiv(logFont.lfHeight, static_cast<int>(dpi), static_cast<int>(m_dpi));
        HFONT font = CreateFontIndirectA(&logFont);
        if (font) {
            m_layout.Rescale(m_dpi, dpi);
            SendMessageA(m_dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            for (HWND child = GetWindow(m_dialog, GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT))
                SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            // The texts measured again in the new font.
            m_layout.FitToTexts();
            if (m_neighbours.fontChanged)
                m_neighbours.fontChanged(font);
            if (m_scaledFont)
                DeleteObject(m_scaledFont);
            m_scaledFont = font;
            m_font = font;
            m_dpi = dpi;
        }
    }
    SetWindowPos(m_dialog, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Also when the suggested size is the size already: the places changed.
    OnSize();
}

void WindowPlacement::Place(const std::optional<WindowPlace>& saved) {
    if (saved) {
        const SIZE least = m_layout.MinimumWindow();
        Box box = velkin::layout::AtLeast(
            {saved->left, saved->top, saved->left + saved->width, saved->top + saved->height},
            least.cx, least.cy);
        // Its caption must lie on a screen, or it comes whole onto the
        // nearest one (a monitor unplugged since, another arrangement).
        const RECT rect = {box.left, box.top, box.right, box.bottom};
        const RECT caption = {rect.left, rect.top, rect.right,
                              rect.top + GetSystemMetrics(SM_CYCAPTION)};
        MONITORINFO info = {};
        info.cbSize = sizeof info;
        if (GetMonitorInfoA(MonitorFromRect(&caption, MONITOR_DEFAULTTONEAREST), &info)) {
            RECT visible;
            const bool reachable =
                IntersectRect(&visible, &caption, &info.rcWork) &&
                visible.right - visible.left >= std::min(kCaptionGrip, box.Width()) &&
                visible.bottom - visible.top == caption.bottom - caption.top;
            if (!reachable)
                box = velkin::layout::OntoWorkArea(box, BoxOf(info.rcWork));
        }
        SetWindowPos(m_dialog, nullptr, box.left, box.top, box.Width(), box.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (saved->maximized)
            ShowWindow(m_dialog, SW_SHOWMAXIMIZED);
    }
    m_startPlace = Current();
}

WindowPlace WindowPlacement::Current() const {
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    GetWindowPlacement(m_dialog, &placement);
    const bool maximized =
        placement.showCmd == SW_SHOWMAXIMIZED ||
        (placement.showCmd == SW_SHOWMINIMIZED && (placement.flags & WPF_RESTORETOMAXIMIZED));
    RECT normal;
    if (IsZoomed(m_dialog) || IsIconic(m_dialog)) {
        // The place it goes back to, given in workspace coordinates.
        normal = placement.rcNormalPosition;
        const POINT offset = WorkspaceOffset(normal);
        OffsetRect(&normal, offset.x, offset.y);
    } else {
        GetWindowRect(m_dialog, &normal);
    }
    return {normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
            maximized};
}

std::optional<WindowPlace> WindowPlacement::Moved() const {
    if (!m_startPlace || !m_dialog)
        return std::nullopt;
    const WindowPlace place = Current();
    return place == *m_startPlace ? std::nullopt : std::optional<WindowPlace>(place);
}

}  // namespace velkin
