#include "editor/WindowLayout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "editor/resource.h"
#include "winui/DialogTexts.h"

namespace velkin {

namespace {

using velkin::layout::Anchors;

// The shares of the window's growth in width: the Sections list takes the
// first 15 %, the Keys list (names and values) the next 45 %, the
// key-editing group the rest. In height the lists, both group boxes and the
// key's information take it all; what lies below them moves down with the
// bottom edge.
constexpr std::uint8_t kSections = 15;  // the Sections list's right edge
constexpr std::uint8_t kKeys = 60;      // the Keys list's right edge, the group's left
constexpr std::uint8_t kOverSections = kSections / 2;
constexpr std::uint8_t kOverKeys = (kSections + kKeys) / 2;

struct Row {
    int id;
    Anchors anchors;  // left, top, right, bottom
};

// clang-format off
constexpr Row kRows[] = {
    {IDC_FIND_LABEL,         {0,              0,   0,              0}},
    {IDC_SEARCH,             {0,              0,   kKeys,          0}},
    {IDC_LISTS_GROUP,        {0,              0,   kKeys,          100}},
    {IDC_SECTIONS_LABEL,     {kOverSections,  0,   kOverSections,  0}},
    {IDC_SECTION_LIST,       {0,              0,   kSections,      100}},
    {IDC_KEYS_LABEL,         {kOverKeys,      0,   kOverKeys,      0}},
    {IDC_KEY_LIST,           {kSections,      0,   kKeys,          100}},
    {IDC_KEY_GROUP,          {kKeys,          0,   100,            100}},
    {IDC_KEY_NAME_LABEL,     {kKeys,          0,   kKeys,          0}},
    {IDC_KEY_NAME,           {kKeys,          0,   100,            0}},
    {IDC_STORED_VALUE_LABEL, {kKeys,          0,   kKeys,          0}},
    {IDC_STORED_VALUE,       {kKeys,          0,   100,            0}},
    {IDC_KEY_INFO_LABEL,     {kKeys,          0,   kKeys,          0}},
    {IDC_KEY_INFO,           {kKeys,          0,   100,            100}},
    {IDC_VALID_VALUES_LABEL, {kKeys,          100, kKeys,          100}},
    {IDC_VALID_VALUES,       {kKeys,          100, 100,            100}},
    {IDC_BROWSE,             {100,            100, 100,            100}},
    {IDC_NEW_VALUE_LABEL,    {kKeys,          100, kKeys,          100}},
    {IDC_NEW_VALUE,          {kKeys,          100, 100,            100}},
    {IDC_VALIDITY,           {kKeys,          100, 100,            100}},
    {IDC_KEY_TYPE_LABEL,     {kKeys,          100, kKeys,          100}},
    {IDC_KEY_TYPE,           {kKeys,          100, 100,            100}},
    {IDOK,                   {0,              100, 0,              100}},
    {IDC_OPEN_PLR,           {0,              100, 0,              100}},
    {IDC_REVERT,             {kKeys,          100, kKeys,          100}},
    {IDC_SAVE_CURRENT_KEY,   {100,            100, 100,            100}},
    {IDC_SAVE_ALL,           {100,            100, 100,            100}},
    {IDC_STATUS,             {0,              100, 100,            100}},
};
// clang-format on

// The texts that are measured, and how each makes room: a label grows to
// the right (or both ways about its centre above a list), a button at the
// right edge to the left. The neighbour named makes way, keeping its gap:
// moved whole when it moves with the one grown, else narrowed. In order: a
// neighbour moved is measured from its new place.
enum class Grow { Right, Left, Both };
struct Fit {
    int id;
    Grow grow;
    int makesWay;
};

constexpr Fit kFits[] = {
    {IDC_FIND_LABEL, Grow::Right, IDC_SEARCH},
    {IDC_SECTIONS_LABEL, Grow::Both, 0},
    {IDC_KEYS_LABEL, Grow::Both, 0},
    {IDC_KEY_NAME_LABEL, Grow::Right, 0},
    {IDC_STORED_VALUE_LABEL, Grow::Right, 0},
    {IDC_KEY_INFO_LABEL, Grow::Right, 0},
    {IDC_VALID_VALUES_LABEL, Grow::Right, 0},
    {IDC_BROWSE, Grow::Left, 0},
    {IDC_NEW_VALUE_LABEL, Grow::Right, 0},
    {IDC_KEY_TYPE_LABEL, Grow::Right, IDC_KEY_TYPE},
    {IDOK, Grow::Right, IDC_OPEN_PLR},
    {IDC_OPEN_PLR, Grow::Right, 0},
    {IDC_REVERT, Grow::Right, 0},
    {IDC_SAVE_ALL, Grow::Left, IDC_SAVE_CURRENT_KEY},
    {IDC_SAVE_CURRENT_KEY, Grow::Left, 0},
};

bool SameAnchors(const Anchors& a, const Anchors& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Across(const velkin::layout::Box& a, const velkin::layout::Box& b) {
    return a.top < b.bottom && b.top < a.bottom;
}

bool Holds(const velkin::layout::Box& outer, const velkin::layout::Box& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

const Row* RowOf(int id) {
    for (const Row& row : kRows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

bool IsComboBox(HWND hwnd) {
    char name[16] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return lstrcmpiA(name, "ComboBox") == 0;
}

}  // namespace

void WindowLayout::Capture(HWND dialog) {
    m_controls.clear();
    std::size_t found = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        const Row* row = RowOf(id);
        if (!row)
            throw std::logic_error("the main dialog's layout has no row for control " +
                                   std::to_string(id));
        ++found;
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        // A drop-down's height is that of its open list, which its window
        // rectangle does not show.
        RECT dropped;
        if (IsComboBox(child) &&
            SendMessageA(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)))
            rect.bottom = rect.top + std::max(rect.bottom - rect.top, dropped.bottom - dropped.top);
        const velkin::layout::Box box = {rect.left, rect.top, rect.right, rect.bottom};
        m_controls.push_back({child, box, row->anchors, box});
    }
    if (found != std::size(kRows))
        throw std::logic_error("the main dialog's layout has rows for controls it lacks");
    RECT client;
    GetClientRect(dialog, &client);
    m_designedClient = {client.right, client.bottom};
    RECT window;
    GetWindowRect(dialog, &window);
    m_designedWindow = {window.right - window.left, window.bottom - window.top};
    m_minimumWindow = m_designedWindow;
    RECT units = {4, 0, 0, 0};
    MapDialogRect(dialog, &units);
    m_gap = units.left;
}

WindowLayout::Control* WindowLayout::Find(int id) {
    for (Control& control : m_controls)
        if (GetDlgCtrlID(control.hwnd) == id)
            return &control;
    return nullptr;
}

void WindowLayout::FitToTexts() {
    for (Control& control : m_controls)
        control.designed = control.original;
    m_minimumWindow = m_designedWindow;
    if (m_controls.empty() || !winui::Fitting())
        return;
    for (const Fit& fit : kFits) {
        Control* control = Find(fit.id);
        if (!control)
            continue;
        velkin::layout::Box& box = control->designed;
        const int short_ = winui::NeededWidth(control->hwnd) - box.Width();
        if (short_ <= 0)
            continue;
        switch (fit.grow) {
            case Grow::Right:
                box.right += short_;
                break;
            case Grow::Left:
                box.left -= short_;
                break;
            case Grow::Both:
                box.left -= short_ / 2;
                box.right += short_ - short_ / 2;
                break;
        }
        Control* next = fit.makesWay ? Find(fit.makesWay) : nullptr;
        if (!next)
            continue;
        velkin::layout::Box& way = next->designed;
        const bool whole = SameAnchors(next->anchors, control->anchors);
        if (fit.grow == Grow::Left) {
            const int gap = std::min(m_gap, control->original.left - next->original.right);
            const int overlap = way.right + gap - box.left;
            if (overlap > 0) {
                way.right -= overlap;
                if (whole)
                    way.left -= overlap;
            }
        } else {
            const int gap = std::min(m_gap, next->original.left - control->original.right);
            const int overlap = box.right + gap - way.left;
            if (overlap > 0) {
                way.left += overlap;
                if (whole)
                    way.right += overlap;
            }
        }
    }
    m_minimumWindow.cx += LeastGrowth();
}

// The least growth in width at which no two controls side by side come
// closer than designed (or than a gap), none leaves the group box that
// holds it and none leaves the window.
int WindowLayout::LeastGrowth() const {
    struct Pair {
        std::size_t left;
        std::size_t right;
        int gap;
    };
    std::vector<Pair> beside;
    std::vector<Pair> within;  // left: the group box
    for (std::size_t a = 0; a < m_controls.size(); ++a) {
        const velkin::layout::Box& x = m_controls[a].original;
        for (std::size_t b = 0; b < m_controls.size(); ++b) {
            const velkin::layout::Box& y = m_controls[b].original;
            if (a == b)
                continue;
            if (x.right <= y.left && Across(x, y))
                beside.push_back({a, b, std::min(y.left - x.right, m_gap)});
            if (Holds(x, y) && !Holds(y, x))
                within.push_back({a, b, std::min(x.right - y.right, m_gap)});
        }
    }
    const auto fits = [&](int grownX) {
        std::vector<velkin::layout::Box> at;
        at.reserve(m_controls.size());
        for (const Control& control : m_controls)
            at.push_back(velkin::layout::Place(control.designed, control.anchors, grownX, 0));
        for (const Pair& pair : beside)
            if (at[pair.left].right + pair.gap > at[pair.right].left)
                return false;
        for (const Pair& pair : within)
            if (at[pair.right].right + pair.gap > at[pair.left].right)
                return false;
        for (const velkin::layout::Box& box : at)
            if (box.left < 0 || box.right > m_designedClient.cx + grownX)
                return false;
        return true;
    };
    // The growth that fits is found once per language, not at each size.
    constexpr int kMost = 4096;
    for (int grownX = 0; grownX < kMost; ++grownX)
        if (fits(grownX))
            return grownX;
    return kMost;
}

void WindowLayout::Apply(HWND dialog) const {
    RECT client;
    if (m_controls.empty() || IsIconic(dialog) || !GetClientRect(dialog, &client))
        return;
    // Never smaller than designed: a screen too small for the window cuts it
    // off rather than piling the controls up.
    const int grownX = std::max(0, static_cast<int>(client.right - m_designedClient.cx));
    const int grownY = std::max(0, static_cast<int>(client.bottom - m_designedClient.cy));
    // Each control moved without drawing; the window is drawn once after,
    // background and all (the group boxes and labels draw none of their own).
    HDWP moves = BeginDeferWindowPos(static_cast<int>(m_controls.size()));
    for (const Control& control : m_controls) {
        const velkin::layout::Box box =
            velkin::layout::Place(control.designed, control.anchors, grownX, grownY);
        if (moves) {
            moves = DeferWindowPos(moves, control.hwnd, nullptr, box.left, box.top, box.Width(),
                                   box.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS);
        }
    }
    if (moves)
        EndDeferWindowPos(moves);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void WindowLayout::Rescale(UINT from, UINT to) {
    if (from == 0 || from == to)
        return;
    const auto scaled = [&](int value) {
        return MulDiv(value, static_cast<int>(to), static_cast<int>(from));
    };
    for (Control& control : m_controls) {
        velkin::layout::Box& box = control.designed;
        box = {scaled(box.left), scaled(box.top), scaled(box.right), scaled(box.bottom)};
        velkin::layout::Box& original = control.original;
        original = {scaled(original.left), scaled(original.top), scaled(original.right),
                    scaled(original.bottom)};
    }
    m_gap = scaled(m_gap);
    m_designedClient = {scaled(m_designedClient.cx), scaled(m_designedClient.cy)};
    const auto least = [&](SIZE size) {
        return SIZE{static_cast<LONG>(static_cast<long long>(size.cx) * to / from),
                    static_cast<LONG>(static_cast<long long>(size.cy) * to / from)};
    };
    m_minimumWindow = least(m_minimumWindow);
    m_designedWindow = least(m_designedWindow);
}

}  // namespace velkin
