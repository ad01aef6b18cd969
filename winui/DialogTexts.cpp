#include "winui/DialogTexts.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "lang/Texts.h"
#include "layout/Layout.h"
#include "winui/WideText.h"

namespace velkin::winui {

namespace {

bool g_fitting = true;

enum class Kind { Other, PushButton, CheckBox, GroupBox, Label, Edit, Combo };

struct Control {
    HWND hwnd = nullptr;
    Kind kind = Kind::Other;
    RECT original = {};  // in the dialog's client area
    RECT rect = {};
    bool canWrap = false;  // a static that breaks its text at word ends
    bool centred = false;
    bool shifted = false;  // moved sideways as a neighbour
};

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

Kind KindOf(const std::string& className, DWORD style) {
    if (className == "Button") {
        switch (style & BS_TYPEMASK) {
            case BS_PUSHBUTTON:
            case BS_DEFPUSHBUTTON:
                return Kind::PushButton;
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
            case BS_3STATE:
            case BS_AUTO3STATE:
                return Kind::CheckBox;
            case BS_GROUPBOX:
                return Kind::GroupBox;
            default:
                return Kind::Other;
        }
    }
    if (className == "Static") {
        const DWORD type = style & SS_TYPEMASK;
        const bool text = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT ||
                          type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE;
        // A path or data cut with an ellipsis is meant to be cut.
        return text && !(style & SS_ELLIPSISMASK) ? Kind::Label : Kind::Other;
    }
    if (className == "Edit")
        return Kind::Edit;
    if (className == "ComboBox")
        return Kind::Combo;
    return Kind::Other;
}

// The text's size in the control's own font; width 0 measures each line
// whole, otherwise the text is broken at word ends to that width.
SIZE Measure(HWND control, const std::wstring& text, UINT format, int width = 0) {
    HDC dc = GetDC(control);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT rect = {0, 0, width, 0};
    DrawTextW(dc, text.c_str(), -1, &rect,
              DT_CALCRECT | DT_EXPANDTABS | format | (width > 0 ? DT_WORDBREAK : 0u));
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

int BorderWidth(HWND control) {
    RECT window;
    RECT client;
    GetWindowRect(control, &window);
    GetClientRect(control, &client);
    return (window.right - window.left) - client.right;
}

UINT PrefixFormat(const Control& control) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(control.hwnd, GWL_STYLE));
    return control.kind == Kind::Label && (style & SS_NOPREFIX) ? DT_NOPREFIX : 0u;
}

// The width the control needs for its text on one line, or 0 when it has
// no text of its own to fit.
int NeededWidth(const Control& control) {
    const std::wstring text = TextOf(control.hwnd);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    if (control.kind == Kind::Combo) {
        const auto count = static_cast<int>(SendMessageW(control.hwnd, CB_GETCOUNT, 0, 0));
        int widest = 0;
        for (int i = 0; i < count; ++i) {
            const auto length =
                SendMessageW(control.hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
            if (length <= 0)
                continue;
            std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
            SendMessageW(control.hwnd, CB_GETLBTEXT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(item.data()));
            item.resize(static_cast<std::size_t>(length));
            widest = std::max(widest, static_cast<int>(Measure(control.hwnd, item, DT_NOPREFIX).cx));
        }
        return widest == 0 ? 0
                           : widest + GetSystemMetrics(SM_CXVSCROLL) + BorderWidth(control.hwnd);
    }
    if (text.empty())
        return 0;
    const int width = Measure(control.hwnd, text, PrefixFormat(control)).cx;
    switch (control.kind) {
        // The room the system's controls draw around their text, as the
        // templates were designed with.
        case Kind::PushButton:
            return width + 2 * (edge + 2);
        case Kind::CheckBox:
            return width + GetSystemMetrics(SM_CXMENUCHECK) + 6;
        case Kind::GroupBox:
            return width + 16;
        case Kind::Label:
            return width + BorderWidth(control.hwnd);
        case Kind::Edit: {
            const auto margins =
                static_cast<DWORD>(SendMessageW(control.hwnd, EM_GETMARGINS, 0, 0));
            return width + LOWORD(margins) + HIWORD(margins) + BorderWidth(control.hwnd) + 4;
        }
        case Kind::Combo:
        case Kind::Other:
            break;
    }
    return 0;
}

bool Overlap(LONG top1, LONG bottom1, LONG top2, LONG bottom2) {
    return top1 < bottom2 && top2 < bottom1;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

class Fitter {
public:
    explicit Fitter(HWND dialog) : m_dialog(dialog) {
        RECT units = {4, 0, 0, 0};
        MapDialogRect(dialog, &units);
        m_gap = units.left;
        for (HWND child = GetWindow(dialog, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            Control control;
            control.hwnd = child;
            const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
            control.kind = KindOf(ClassOf(child), style);
            GetWindowRect(child, &control.original);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&control.original), 2);
            control.rect = control.original;
            const DWORD type = style & SS_TYPEMASK;
            control.canWrap = control.kind == Kind::Label &&
                              (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
            control.centred = control.kind == Kind::Label && type == SS_CENTER;
            m_controls.push_back(control);
        }
        for (const Control& control : m_controls) {
            m_contentLeft = std::min(m_contentLeft, control.original.left);
            m_contentRight = std::max(m_contentRight, control.original.right);
            m_contentBottom = std::max(m_contentBottom, control.original.bottom);
        }
    }

    void Fit() {
        if (m_controls.empty())
            return;
        // Top to bottom, left to right; a group box after what it holds.
        std::vector<std::size_t> order(m_controls.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const Control& x = m_controls[a];
            const Control& y = m_controls[b];
            const bool groupX = x.kind == Kind::GroupBox;
            const bool groupY = y.kind == Kind::GroupBox;
            if (groupX != groupY)
                return groupY;
            if (x.original.top != y.original.top)
                return x.original.top < y.original.top;
            return x.original.left < y.original.left;
        });
        for (std::size_t i : order) {
            if (m_controls[i].kind == Kind::GroupBox)
                FitGroup(i);
            else
                FitOne(i);
        }
        Apply();
    }

private:
    void FitOne(std::size_t index) {
        Control& control = m_controls[index];
        const int needed = NeededWidth(control);
        const int width = control.rect.right - control.rect.left;
        if (needed <= width)
            return;
        if (!control.canWrap || HasRightNeighbour(index)) {
            Widen(index, needed - width);
            return;
        }
        // A text alone on its row first takes the row's free room, then
        // breaks to more lines.
        if (control.centred) {
            const int grow = std::min(needed - width,
                                      static_cast<int>((control.rect.left - m_contentLeft) +
                                                       (m_contentRight - control.rect.right)));
            const int leftShare =
                std::min(grow / 2, static_cast<int>(control.rect.left - m_contentLeft));
            control.rect.left -= leftShare;
            control.rect.right += grow - leftShare;
            control.rect.right = std::min(control.rect.right, static_cast<LONG>(m_contentRight));
            if (control.rect.right - control.rect.left < needed)
                control.rect.left = std::max(static_cast<LONG>(m_contentLeft),
                                             control.rect.right - needed);
        } else {
            control.rect.right =
                std::max(control.rect.right,
                         std::min(control.rect.left + needed, static_cast<LONG>(m_contentRight)));
        }
        if (control.rect.right - control.rect.left >= needed)
            return;
        const int border = BorderWidth(control.hwnd);
        const int room = static_cast<int>(control.rect.right - control.rect.left) - border;
        const int height = static_cast<int>(
            Measure(control.hwnd, TextOf(control.hwnd), PrefixFormat(control), room).cy);
        const int have = static_cast<int>(control.rect.bottom - control.rect.top) - border;
        if (height > have)
            Lower(index, height - have);
    }

    void FitGroup(std::size_t index) {
        Control& group = m_controls[index];
        LONG contentRight = LONG_MIN;
        LONG contentBottom = LONG_MIN;
        LONG designedRight = LONG_MIN;
        LONG designedBottom = LONG_MIN;
        for (const Control& inner : m_controls) {
            if (&inner == &group || !Inside(inner.original, group.original))
                continue;
            contentRight = std::max(contentRight, inner.rect.right);
            contentBottom = std::max(contentBottom, inner.rect.bottom);
            designedRight = std::max(designedRight, inner.original.right);
            designedBottom = std::max(designedBottom, inner.original.bottom);
        }
        int needed = NeededWidth(group);
        if (contentRight != LONG_MIN)
            needed = std::max(needed, static_cast<int>(contentRight +
                                                       (group.original.right - designedRight) -
                                                       group.rect.left));
        const int width = group.rect.right - group.rect.left;
        if (needed > width)
            Widen(index, needed - width);
        if (contentBottom != LONG_MIN) {
            const LONG bottom = contentBottom + (group.original.bottom - designedBottom);
            if (bottom > group.rect.bottom)
                Lower(index, static_cast<int>(bottom - group.rect.bottom));
        }
    }

    bool HasRightNeighbour(std::size_t index) const {
        const Control& control = m_controls[index];
        for (std::size_t i = 0; i < m_controls.size(); ++i) {
            const Control& other = m_controls[i];
            if (i != index && other.rect.left >= control.rect.right &&
                Overlap(control.rect.top, control.rect.bottom, other.rect.top, other.rect.bottom))
                return true;
        }
        return false;
    }

    // Grows the control to the right by grow; the controls to its right on
    // its row move as far as they must to keep a gap from it.
    void Widen(std::size_t index, int grow) {
        Control& control = m_controls[index];
        const LONG oldRight = control.rect.right;
        control.rect.right += grow;
        std::vector<std::size_t> row;
        for (std::size_t i = 0; i < m_controls.size(); ++i) {
            const Control& other = m_controls[i];
            if (i != index && other.rect.left >= oldRight &&
                Overlap(control.rect.top, control.rect.bottom, other.rect.top, other.rect.bottom))
                row.push_back(i);
        }
        std::sort(row.begin(), row.end(), [&](std::size_t a, std::size_t b) {
            return m_controls[a].rect.left < m_controls[b].rect.left;
        });
        std::vector<std::size_t> placed = {index};
        for (std::size_t i : row) {
            Control& other = m_controls[i];
            LONG barrier = LONG_MIN;
            LONG gap = m_gap;
            for (std::size_t p : placed) {
                const Control& left = m_controls[p];
                if (!Overlap(left.rect.top, left.rect.bottom, other.rect.top, other.rect.bottom))
                    continue;
                barrier = std::max(barrier, left.rect.right);
                gap = std::min(gap, std::max(LONG{0}, other.original.left - left.original.right));
            }
            if (barrier != LONG_MIN && other.rect.left < barrier + gap) {
                const LONG shift = barrier + gap - other.rect.left;
                other.rect.left += shift;
                other.rect.right += shift;
                other.shifted = true;
            }
            placed.push_back(i);
        }
    }

    // Grows the control down by grow; whatever lies below it moves down.
    void Lower(std::size_t index, int grow) {
        Control& control = m_controls[index];
        const LONG oldBottom = control.rect.bottom;
        control.rect.bottom += grow;
        for (std::size_t i = 0; i < m_controls.size(); ++i) {
            Control& other = m_controls[i];
            if (i != index && other.rect.top >= oldBottom) {
                other.rect.top += grow;
                other.rect.bottom += grow;
            }
        }
    }

    void Apply() {
        RECT client;
        GetClientRect(m_dialog, &client);
        LONG right = m_contentRight;
        LONG bottom = m_contentBottom;
        for (const Control& control : m_controls) {
            right = std::max(right, control.rect.right);
            bottom = std::max(bottom, control.rect.bottom);
        }
        // What kept to the right margin keeps to it: a button moves along,
        // a field or a list grows with the dialog. What stood in the middle
        // of the dialog and did not move stays in the middle.
        if (right > m_contentRight) {
            const LONG grown = right - m_contentRight;
            for (Control& control : m_controls) {
                const bool centred =
                    std::abs((control.original.left) - (client.right - control.original.right)) <= 2;
                if (centred && control.original.right != m_contentRight && !control.shifted &&
                    EqualRect(&control.rect, &control.original)) {
                    control.rect.left += grown / 2;
                    control.rect.right += grown / 2;
                    continue;
                }
                if (control.shifted || control.original.right != m_contentRight ||
                    control.rect.right != control.original.right)
                    continue;
                const LONG grow = right - control.rect.right;
                if (control.kind == Kind::PushButton || control.kind == Kind::CheckBox ||
                    (control.kind == Kind::Label && !control.canWrap))
                    control.rect.left += grow;
                control.rect.right += grow;
            }
        }
        bool changed = false;
        for (const Control& control : m_controls) {
            if (EqualRect(&control.rect, &control.original))
                continue;
            changed = true;
            SetWindowPos(control.hwnd, nullptr, control.rect.left, control.rect.top,
                         control.rect.right - control.rect.left,
                         control.rect.bottom - control.rect.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (!changed)
            return;
        const LONG width = std::max(client.right, right + (client.right - m_contentRight));
        const LONG height = std::max(client.bottom, bottom + (client.bottom - m_contentBottom));
        if (width == client.right && height == client.bottom)
            return;
        RECT window;
        GetWindowRect(m_dialog, &window);
        const layout::Box grown = {window.left, window.top,
                                   window.right + (width - client.right),
                                   window.bottom + (height - client.bottom)};
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(m_dialog, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& area = monitor.rcWork;
        const layout::Box placed =
            layout::OntoWorkArea(grown, {area.left, area.top, area.right, area.bottom});
        SetWindowPos(m_dialog, nullptr, placed.left, placed.top, placed.Width(), placed.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }

    HWND m_dialog;
    LONG m_gap = 6;
    std::vector<Control> m_controls;
    LONG m_contentLeft = LONG_MAX;
    LONG m_contentRight = LONG_MIN;
    LONG m_contentBottom = LONG_MIN;
};

// Widens each column of a list view to its header's text, taking the room
// from columns with room to spare where the list has no more.
void FitColumns(HWND list) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    if (!header)
        return;
    const auto count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    if (count <= 0)
        return;
    std::vector<int> widths(static_cast<std::size_t>(count));
    std::vector<int> needs(static_cast<std::size_t>(count));
    bool short_ = false;
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        HDITEMW item = {};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        const auto at = static_cast<std::size_t>(i);
        widths[at] = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0));
        needs[at] = static_cast<int>(Measure(header, text, DT_NOPREFIX | DT_SINGLELINE).cx) + 16;
        short_ = short_ || needs[at] > widths[at];
    }
    if (!short_)
        return;
    RECT client;
    GetClientRect(list, &client);
    const int room = client.right - GetSystemMetrics(SM_CXVSCROLL);
    int total = 0;
    std::vector<int> fitted(widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i) {
        fitted[i] = std::max(widths[i], needs[i]);
        total += fitted[i];
    }
    for (std::size_t i = fitted.size(); i-- > 0 && total > room;) {
        const int spare = std::min(fitted[i] - needs[i], total - room);
        if (spare > 0) {
            fitted[i] -= spare;
            total -= spare;
        }
    }
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        if (fitted[i] != widths[i])
            SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i),
                         static_cast<LPARAM>(fitted[i]));
    }
}

}  // namespace

void SetTexts(HWND dialog, const char* captionId, std::span<const ItemText> items) {
    if (captionId)
        SetWindowTextUtf8(dialog, lang::Text(captionId));
    for (const ItemText& item : items) {
        HWND control = GetDlgItem(dialog, item.id);
        for (int i = 0; control && i < item.before; ++i)
            control = GetWindow(control, GW_HWNDPREV);
        if (!control || (item.before > 0 && ClassOf(control) != "Static"))
            throw std::logic_error("the dialog has no control for " + std::string(item.textId));
        SetWindowTextUtf8(control, lang::Text(item.textId));
    }
}

void FitToTexts(HWND dialog) {
    if (!g_fitting)
        return;
    Fitter(dialog).Fit();
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == WC_LISTVIEWA)
            FitColumns(child);
    }
}

void ShowTexts(HWND dialog, const char* captionId, std::span<const ItemText> items) {
    SetTexts(dialog, captionId, items);
    FitToTexts(dialog);
}

void SetFitting(bool on) {
    g_fitting = on;
}

bool Fitting() {
    return g_fitting;
}

int NeededWidth(HWND control) {
    Control measured;
    measured.hwnd = control;
    measured.kind =
        KindOf(ClassOf(control), static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE)));
    return NeededWidth(measured);
}

}  // namespace velkin::winui
