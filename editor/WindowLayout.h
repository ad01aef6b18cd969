#pragma once
// The main dialog at any size. Each control's anchors are one row of a table
// (WindowLayout.cpp); its designed place is where the dialog manager put it
// from the template, taken once at the start. A layout moves every control
// to its place for the client size now, in one deferred move. At a change of
// screen resolution (DPI) the designed places scale as the window does, and
// the font with them.
#include <windows.h>

#include <vector>

#include "layout/Layout.h"

namespace velkin {

class WindowLayout {
public:
    // Takes the designed places from the dialog as created. Throws
    // std::logic_error when the dialog and the table disagree (a control
    // without a row, a row without a control).
    void Capture(HWND dialog);
    bool Captured() const { return !m_controls.empty(); }

    // Moves the controls to their places for the dialog's client size now.
    void Apply(HWND dialog) const;

    // The least window size: the designed one, or wider where the words
    // of the language shown need it.
    SIZE MinimumWindow() const { return m_minimumWindow; }

    // Makes room for the texts the controls show now, measured in their
    // own fonts: a label or button too short grows (a label's neighbour on
    // its row makes way, a button at the right edge grows to the left), and
    // the least window widens until no two controls meet. Starts from the
    // designed places each time, so a shorter language gives room back; in
    // English every text fits as designed and nothing changes. Apply after.
    void FitToTexts();

    // The screen's resolution changed from `from` to `to` dots per inch:
    // every designed place and size scales by their ratio, as the system
    // scales the window's rectangle (the least size rounded down, so that
    // the rectangle the system suggests is never too small for it).
    void Rescale(UINT from, UINT to);

private:
    struct Control {
        HWND hwnd;
        velkin::layout::Box designed;  // fitted to the texts
        velkin::layout::Anchors anchors;
        velkin::layout::Box original;  // from the template
    };
    Control* Find(int id);
    int LeastGrowth() const;

    std::vector<Control> m_controls;
    SIZE m_designedClient = {};
    SIZE m_designedWindow = {};
    SIZE m_minimumWindow = {};
    int m_gap = 6;  // between neighbours a control makes way for
};

}  // namespace velkin
