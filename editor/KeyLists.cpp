#include "editor/KeyLists.h"

#include <algorithm>

#include "editor/resource.h"
#include "lang/Texts.h"
#include "layout/Layout.h"
#include "winui/ListBox.h"

namespace velkin {
namespace {

// The Sections list's label for the keys before the first section header.

// A message for the list itself, past the subclasses on it (its keys, its
// tip): none of them acts on the filling of the list, and under Wine each
// finds its place through a window property, a trip to the system's server
// for every message (about 50 us: 15 ms for the 310 names of Controls).
LRESULT ListOwnProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto proc = reinterpret_cast<WNDPROC>(GetClassLongPtrA(list, GCLP_WNDPROC));
    return proc ? CallWindowProcA(proc, list, message, wParam, lParam)
                : SendMessageA(list, message, wParam, lParam);
}

void RedrawItem(HWND list, int index) {
    RECT rect;
    if (SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&rect)) != LB_ERR)
        InvalidateRect(list, &rect, TRUE);
}

bool ListHolds(HWND list, const std::vector<std::string>& names) {
    if (SendMessageA(list, LB_GETCOUNT, 0, 0) != static_cast<LRESULT>(names.size()))
        return false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (winui::ListBoxText(list, static_cast<int>(i)) != names[i])
            return false;
    }
    return true;
}

void Fill(HWND list, const std::vector<std::string>& names) {
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : names)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

}  // namespace

void KeyLists::Attach(HWND dialog, HWND sections, HWND keys, HFONT font, const SessionView& view,
                      Neighbours neighbours) {
    m_dialog = dialog;
    m_sections = sections;
    m_keys = keys;
    m_view = &view;
    m_neighbours = std::move(neighbours);
    SetFont(font);
    m_tip.Attach(dialog, keys, [this](int row) { return CutValue(row); });
    // The keys go through the dialog's commands, where a failure is caught
    // and told as any command's is.
    m_keyListKeys.Attach(
        keys, [this](UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_MOUSEMOVE)
                m_tip.MouseMoved(lParam);
            int command = 0;
            if (message == WM_KEYDOWN && wParam == VK_DELETE && (GetKeyState(VK_SHIFT) & 0x8000) &&
                !(GetKeyState(VK_CONTROL) & 0x8000))
                command = ID_EDIT_REMOVE_KEY;
            else if (message == WM_CHAR && wParam == ' ')
                command = ID_EDIT_TOGGLE;
            if (command == 0 || !m_neighbours.wants(command))
                return std::nullopt;
            m_neighbours.command(command);
            return 0;
        });
}

void KeyLists::Detach() {
    m_keyListKeys.Detach();
    m_tip.Detach();
}

void KeyLists::SetFont(HFONT font) {
    m_painter = std::make_unique<MarkedListPainter>(font);
    m_painter->FitItemHeight(m_sections);
    m_painter->FitItemHeight(m_keys);
    m_widestKeyName = m_painter->WidestName(m_keys);
}

void KeyLists::ShowFile() {
    SendMessageA(m_keys, LB_RESETCONTENT, 0, 0);
    m_rows.Clear();
    m_sectionCounts.clear();
    m_shown = {};
    Fill(m_sections, m_view->SectionNames());
}

std::optional<std::int32_t> KeyLists::Selection(HWND list) {
    // LB_ERR: nothing selected.
    const LRESULT selection = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (selection < 0)
        return std::nullopt;
    return static_cast<std::int32_t>(selection);
}

std::optional<KeyRef> KeyLists::Selected() const {
    const std::optional<std::int32_t> section = Selection(m_sections);
    const std::optional<std::int32_t> key = Selection(m_keys);
    if (!section || !key)
        return std::nullopt;
    return KeyRef{*section, *key};
}

void KeyLists::OnSectionSelChange() {
    const std::optional<std::int32_t> chosen = Selection(m_sections);
    if (!chosen || !m_view->FileOpen())
        return;
    const std::int32_t section = *chosen;
    m_neighbours.sectionChosen();
    m_shown = KeyRef{section, m_shown.Key()};
    const std::vector<std::string> names = m_view->KeyNames(section);
    const auto count = static_cast<std::int32_t>(names.size());
    // The old section's keys go at once, drawn empty before the new ones come.
    SendMessageA(m_keys, LB_RESETCONTENT, 0, 0);
    m_rows.Clear();
    m_tip.Forget();
    UpdateWindow(m_keys);
    // Filled unseen, then drawn once: each row added to a list that draws
    // would update its scroll bar and invalidate a rectangle of its own
    // (under Wine that grew with the square of the rows).
    SendMessageA(m_keys, WM_SETREDRAW, FALSE, 0);
    SendMessageA(m_keys, LB_INITSTORAGE, static_cast<WPARAM>(count), 32 * count);
    for (const std::string& each : names)
        ListOwnProc(m_keys, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(each.c_str()));
    m_widestKeyName = m_painter->WidestName(names);
    UpdateValueColumn();
    // The rows' values are worked out as they are drawn; only the marks now.
    m_rows.Start(*m_view, section, names.size());
    // A fresh list's items are unmarked: only the staged ones are set.
    for (std::int32_t i = 0; i < count; ++i) {
        if (m_view->Staged({section, i}))
            ListOwnProc(m_keys, LB_SETITEMDATA, static_cast<WPARAM>(i), 1);
    }
    SendMessageA(m_keys, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_keys, nullptr, TRUE);
}

void KeyLists::OnKeySelChange() {
    const std::optional<std::int32_t> key = Selection(m_keys);
    if (!key)
        return;
    m_shown = KeyRef{m_shown.Section(), *key};
    m_neighbours.keyChosen();
}

void KeyLists::Choose(KeyRef key) {
    SendMessageA(m_sections, LB_SETCURSEL, static_cast<WPARAM>(key.Section()), 0);
    OnSectionSelChange();
    SendMessageA(m_keys, LB_SETCURSEL, static_cast<WPARAM>(key.Key()), 0);
    OnKeySelChange();
}

void KeyLists::UpdateMarks() {
    const int sections = static_cast<int>(SendMessageA(m_sections, LB_GETCOUNT, 0, 0));
    // The unsaved edits by section, as the session counts them.
    const std::vector<SectionItem> items = m_view->Sections();
    std::vector<std::size_t> counts(static_cast<std::size_t>(sections), 0);
    for (int i = 0; i < sections; ++i) {
        const auto at = static_cast<std::size_t>(i);
        counts[at] = at < items.size() ? items[at].unsaved : 0;
        marks::SetMarked(m_sections, i, at < items.size() && items[at].marked);
        if (m_sectionCounts.size() != counts.size() || m_sectionCounts[at] != counts[at])
            RedrawItem(m_sections, i);
    }
    m_sectionCounts = std::move(counts);

    // The key rows: worked out again, those that changed drawn again (only
    // those in view cost a redraw), a changed mark also set on the item.
    const int keys = static_cast<int>(SendMessageA(m_keys, LB_GETCOUNT, 0, 0));
    const int top = static_cast<int>(SendMessageA(m_keys, LB_GETTOPINDEX, 0, 0));
    const int height = static_cast<int>(SendMessageA(m_keys, LB_GETITEMHEIGHT, 0, 0));
    RECT client = {};
    GetClientRect(m_keys, &client);
    const int bottom = top + (height > 0 ? client.bottom / height + 1 : keys);
    // The shown key's row follows the field as it is typed.
    const std::optional<std::string> typed = m_neighbours.typed();
    m_rows.Refresh(*m_view, m_shown.Section(), static_cast<std::size_t>(keys),
                   typed ? std::optional(m_shown.Key()) : std::nullopt, typed,
                   [&](std::size_t index, bool markChanged) {
                       const int i = static_cast<int>(index);
                       if (markChanged)
                           SendMessageA(m_keys, LB_SETITEMDATA, index,
                                        m_rows.Row(*m_view, index).marked ? 1 : 0);
                       if (i >= top && i <= bottom)
                           RedrawItem(m_keys, i);
                   });
}

void KeyLists::UpdateValueColumn() {
    if (!m_painter)
        return;
    RECT client;
    GetClientRect(m_keys, &client);
    const int column =
        layout::ValueColumn(MarkedListPainter::kGutter, m_widestKeyName, m_painter->Gap(),
                            client.right, m_painter->ValueRoom());
    if (column != m_valueColumn) {
        m_valueColumn = column;
        InvalidateRect(m_keys, nullptr, TRUE);
    }
}

std::string KeyLists::CutValue(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.Size() || !m_painter)
        return "";
    const KeyItem& shown = m_rows.Row(*m_view, static_cast<std::size_t>(row));
    RECT client;
    GetClientRect(m_keys, &client);
    return !shown.absent && !shown.value.empty() &&
                   m_painter->ValueCut(shown.value, shown.marked, m_valueColumn, client.right)
               ? shown.value
               : std::string();
}

bool KeyLists::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (!m_painter || (item.CtlID != IDC_SECTION_LIST && item.CtlID != IDC_KEY_LIST))
        return false;
    RowLook look;
    const std::size_t index = item.itemID;
    if (item.CtlID == IDC_KEY_LIST && index < m_rows.Size()) {
        const KeyItem& row = m_rows.Row(*m_view, index);
        look.name = row.name;
        look.value = row.value;
        look.warning = row.warning;
        look.faint = row.absent;
        look.italic = row.outside;
        look.struck = row.removed;
        look.valueColumn = m_valueColumn;
    } else if (item.CtlID == IDC_SECTION_LIST && index < m_sectionCounts.size()) {
        look.count = m_sectionCounts[index];
        // The keys before the file's first section header have no name: a
        // label is drawn for them, the item's text stays the name ("").
        if (winui::ListBoxText(m_sections, static_cast<int>(index)).empty())
        {
            look.name = lang::Text("main.before-first-section");
            look.nameIsWords = true;
        }
    }
    m_painter->Draw(item, look);
    return true;
}

bool KeyLists::KeepInStep(bool compareNames) {
    if (!m_view->FileOpen())
        return false;
    const std::vector<std::string> sections = m_view->SectionNames();
    const std::optional<std::int32_t> section = Selection(m_sections);
    const bool sectionsHeld = ListHolds(m_sections, sections);
    bool keysHeld = true;
    if (section && static_cast<std::size_t>(*section) < sections.size()) {
        const std::vector<std::string> keys = m_view->KeyNames(*section);
        keysHeld = compareNames || !sectionsHeld ? ListHolds(m_keys, keys)
                                                 : SendMessageA(m_keys, LB_GETCOUNT, 0, 0) ==
                                                       static_cast<LRESULT>(keys.size());
    }
    if (sectionsHeld && keysHeld)
        return false;
    // The key shown, found again by its names after the lists are made again.
    const std::string sectionName = section ? winui::ListBoxText(m_sections, *section) : "";
    const std::optional<std::int32_t> key = Selection(m_keys);
    const std::string keyName = key ? winui::ListBoxText(m_keys, *key) : "";
    const std::optional<std::string> typed = m_neighbours.typed();
    if (!sectionsHeld) {
        Fill(m_sections, sections);
        m_sectionCounts.assign(sections.size(), 0);
    }
    if (!section)
        return false;
    const std::optional<KeyRef> found = m_view->Find(KeyRef::Named(sectionName, keyName));
    const std::int32_t newSection =
        found ? found->Section()
              : std::min<std::int32_t>(*section, static_cast<std::int32_t>(sections.size()) - 1);
    SendMessageA(m_sections, LB_SETCURSEL, static_cast<WPARAM>(newSection), 0);
    OnSectionSelChange();
    if (!key || !found || found->Section() != newSection)
        return false;
    SendMessageA(m_keys, LB_SETCURSEL, static_cast<WPARAM>(found->Key()), 0);
    OnKeySelChange();
    if (typed)
        m_neighbours.retype(*typed);
    return true;
}

}  // namespace velkin
