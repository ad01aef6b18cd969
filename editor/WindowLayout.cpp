#include "editor/WindowLayout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "editor/resource.h"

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
        m_controls.push_back({child, {rect.left, rect.top, rect.right, rect.bottom}, row->anchors});
    }
    if (found != std::size(kRows))
        throw std::logic_error("the main dialog's layout has rows for controls it lacks");
    RECT client;
    GetClientRect(dialog, &client);
    m_designedClient = {client.right, client.bottom};
    RECT window;
    GetWindowRect(dialog, &window);
    m_minimumWindow = {window.right - window.left, window.bottom - window.top};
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
    }
    m_designedClient = {scaled(m_designedClient.cx), scaled(m_designedClient.cy)};
    m_minimumWindow = {static_cast<LONG>(static_cast<long long>(m_minimumWindow.cx) * to / from),
                       static_cast<LONG>(static_cast<long long>(m_minimumWindow.cy) * to / from)};
}

}  // namespace velkin
