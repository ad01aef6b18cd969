#pragma once
// A dialog's words in the chosen language, and a layout that makes room for
// them. The templates keep English; at WM_INITDIALOG a dialog puts in its
// texts from the tables by control ID, then fits: each control is measured
// with its own font and grown where its text does not fit, the controls to
// its right on the same row moved along, a paragraph wrapped to more lines
// with what is below moved down, and the dialog grown to hold them, within
// the monitor's work area. In English every text fits as designed, so
// nothing moves.
#include <windows.h>

#include <span>

namespace velkin::winui {

// One control's text: the control ID and the text's identifier in the
// tables. A label without an ID of its own is named by the control it
// comes before in the dialog's order: before places ahead of control id.
struct ItemText {
    int id;
    const char* textId;
    int before = 0;
};

// The caption (when captionId is not null) and each control's text from the
// tables. A missing control ID, or a label named by its place that is not
// a static control, is a fault of the program: std::logic_error.
void SetTexts(HWND dialog, const char* captionId, std::span<const ItemText> items);

// Grows the controls and the dialog to their texts, as above; list view
// columns are widened to their headers within the list. Call once the
// texts, drop-down entries and columns are in.
void FitToTexts(HWND dialog);

// SetTexts, then FitToTexts: the one call of a dialog whose drop-downs and
// columns are filled by then.
void ShowTexts(HWND dialog, const char* captionId, std::span<const ItemText> items);

// Whether FitToTexts acts (on by default). Off only to show what the
// layout looks like without it; a window laid out by its own code asks.
void SetFitting(bool on);
[[nodiscard]] bool Fitting();

// The width the control needs for its text on one line in its own font,
// with the room the system's control draws around it; 0 for a control
// whose text is not measured (a list, an edit without text).
[[nodiscard]] int NeededWidth(HWND control);

}  // namespace velkin::winui
