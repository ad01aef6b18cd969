#pragma once
// The main window at any size and in its place: its layout at every size
// (the table in WindowLayout.cpp), its designed size as the least, a change
// of screen resolution between monitors (the dialog's font made again for
// it), and its place, given back at the next start on a screen that exists.
#include <windows.h>

#include <functional>
#include <optional>

#include "editor/WindowLayout.h"
#include "session/Settings.h"

namespace velkin {

class WindowPlacement {
public:
    // What the placement tells its neighbours: the window was laid out
    // (the lists' columns follow), the dialog's font changed (the lists
    // measure again with it).
    struct Neighbours {
        std::function<void()> laidOut;
        std::function<void(HFONT)> fontChanged;
    };

    WindowPlacement() = default;
    ~WindowPlacement();
    WindowPlacement(const WindowPlacement&) = delete;
    WindowPlacement& operator=(const WindowPlacement&) = delete;

    // Takes the designed places, before anything moves.
    void Start(HWND dialog, Neighbours neighbours);
    HFONT Font() const { return m_font; }

    void OnSize();
    // The layout made again for the words the controls show now (at start
    // and when the language changes): the window grows to its least size
    // when that grew.
    void FitToTexts();
    void OnGetMinMaxInfo(MINMAXINFO& info) const;
    void OnDpiChanged(UINT dpi, const RECT& suggested);

    // The place the settings hold, on a screen that exists; none: where
    // the system put it.
    void Place(const std::optional<WindowPlace>& saved);
    // Where the window is now, when the user moved, sized, maximised or
    // restored it since it was placed: a start and an end leave the
    // settings alone.
    std::optional<WindowPlace> Moved() const;

private:
    WindowPlace Current() const;

    HWND m_dialog = nullptr;
    Neighbours m_neighbours;
    WindowLayout m_layout;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
    HFONT m_font = nullptr;        // the dialog's font now
    HFONT m_scaledFont = nullptr;  // made at a change of DPI, owned
    std::optional<WindowPlace> m_startPlace;
};

}  // namespace velkin
