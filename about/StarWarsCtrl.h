#pragma once
// A static control turned into the credits animation: 100 stars streaming out
// of the centre on black, and text lines rising from the bottom in yellow,
// squeezed toward the top as if lying on a receding plane. Every step draws
// into an off-screen frame; painting only copies that frame.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "about/CreditsLogic.h"
#include "winui/Subclass.h"

class CStarWarsCtrl {
public:
    CStarWarsCtrl();
    ~CStarWarsCtrl();
    CStarWarsCtrl(const CStarWarsCtrl&) = delete;
    CStarWarsCtrl& operator=(const CStarWarsCtrl&) = delete;

    // Subclasses the static control hwnd: places the stars, draws the first
    // frame and starts the animation timer. False when hwnd is no window or
    // the control is already attached.
    bool Attach(HWND hwnd);
    HWND Handle() const { return m_hwnd; }

    void SetStarStep(std::int32_t n) { m_starStep = n; }
    void SetScrollStep(std::int32_t n) { m_scrollStep = n; }
    void AddLine(const std::string& text) { m_lines.push_back(text); }

    // One animation step: move the stars, place the text, repaint.
    void AdvanceFrame();

    // The generator the star field is drawn from at attachment; std::rand,
    // never seeded, unless replaced (tests).
    void SetRandomSource(std::function<int()> next) { m_random = std::move(next); }

    const velkin::about::StarField& Stars() const { return m_stars; }
    std::int32_t ScrollPos() const { return m_scrollPos; }
    const std::vector<std::string>& Lines() const { return m_lines; }
    // The off-screen frame (null before the first step).
    HDC FrameDC() const { return m_frameDC; }

    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kTimerPeriodMs = 75;

private:
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void OnSize();
    void DrawStarField();
    void DrawCreditLines(HDC windowDC);
    int Width() const { return m_clientRect.right - m_clientRect.left; }
    int Height() const { return m_clientRect.bottom - m_clientRect.top; }

    velkin::about::StarField m_stars{};
    std::int32_t m_starStep = 25;
    std::int32_t m_scrollStep = 2;
    std::int32_t m_scrollPos = 0;
    COLORREF m_textColor = RGB(241, 209, 27);
    HFONT m_font = nullptr;
    RECT m_clientRect{};
    HDC m_frameDC = nullptr;
    HBITMAP m_frameBitmap = nullptr;
    HGDIOBJ m_oldFrameBitmap = nullptr;
    std::vector<std::string> m_lines;

    HWND m_hwnd = nullptr;
    std::function<int()> m_random;
    velkin::winui::Subclass m_subclass;
};
