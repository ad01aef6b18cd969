// The main dialog drawing what the session holds: the open file's sections
// (with their counts of unsaved edits) and keys (with their values), the key
// fields, the validity line, the marks of staged keys, the title, the status
// line, and which commands an open file allows.
#include <cstdio>

#include "editor/MarkedList.h"
#include "editor/VelkinDlg.h"
#include "editor/resource.h"
#include "layout/Layout.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"
#include "winui/ListBox.h"
#include "winui/WideText.h"

namespace {

// Menu commands that need an open file: enabled only while one is. The
// others follow the session's word on what acts (UpdateCommands).
constexpr UINT kFileMenuItems[] = {ID_FILE_IMPORT, ID_FILE_REVIEW_CHANGES, ID_FILE_RESTORE_BACKUP};

template <class... Args>
std::string Format(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

// The Sections list's label for the keys before the first section header.
constexpr const char* kBeforeFirstSection = "(before the first section)";
bool FieldModified(HWND edit) {
    return SendMessageA(edit, EM_GETMODIFY, 0, 0) != 0;
}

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

}  // namespace

void CVelkinDlg::ShowFile() {
    // A file just opened, or none: its sections, nothing chosen yet.
    const bool file = m_session->FileOpen();
    m_search.Reset(file);
    SendMessageA(m_sectionList, LB_RESETCONTENT, 0, 0);
    SendMessageA(m_keyList, LB_RESETCONTENT, 0, 0);
    m_keyRows.Clear();
    m_sectionCounts.clear();
    ClearKeyFields();
    m_sectionIndex = 0;
    m_keyIndex = 0;
    for (const std::string& name : m_view->SectionNames())
        SendMessageA(m_sectionList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    if (HMENU menu = GetMenu(Handle())) {
        for (UINT id : kFileMenuItems)
            EnableMenuItem(menu, id, MF_BYCOMMAND | (file ? MF_ENABLED : MF_GRAYED));
    }
    UpdateMarks();
    UpdateStatus();
}

void CVelkinDlg::ClearKeyFields() {
    for (int id :
         {IDC_KEY_NAME, IDC_NEW_VALUE, IDC_STORED_VALUE, IDC_KEY_TYPE, IDC_KEY_INFO, IDC_VALIDITY})
        SetItemText(id, "");
    m_keyShown = false;
    UpdateEditMenu();
    UpdateCommands();
}

void CVelkinDlg::OnSectionSelChange() {
    const std::int32_t section = Selection(m_sectionList);
    if (section < 0 || !m_session->FileOpen())
        return;
    ClearKeyFields();
    m_sectionIndex = section;
    const std::vector<std::string> names = m_view->KeyNames(section);
    const auto count = static_cast<std::int32_t>(names.size());
    // The old section's keys go at once, drawn empty before the new ones come.
    SendMessageA(m_keyList, LB_RESETCONTENT, 0, 0);
    m_keyRows.Clear();
    m_keyTip.Forget();
    UpdateWindow(m_keyList);
    // Filled unseen, then drawn once: each row added to a list that draws
    // would update its scroll bar and invalidate a rectangle of its own
    // (under Wine that grew with the square of the rows).
    SendMessageA(m_keyList, WM_SETREDRAW, FALSE, 0);
    SendMessageA(m_keyList, LB_INITSTORAGE, static_cast<WPARAM>(count), 32 * count);
    for (const std::string& each : names)
        ListOwnProc(m_keyList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(each.c_str()));
    m_widestKeyName = m_painter->WidestName(names);
    UpdateValueColumn();
    // The rows' values are worked out as they are drawn; only the marks now.
    m_keyRows.Start(*m_view, section, names.size());
    // A fresh list's items are unmarked: only the staged ones are set.
    for (std::int32_t i = 0; i < count; ++i) {
        if (m_view->Staged({section, i}))
            ListOwnProc(m_keyList, LB_SETITEMDATA, static_cast<WPARAM>(i), 1);
    }
    SendMessageA(m_keyList, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_keyList, nullptr, TRUE);
}

void CVelkinDlg::OnKeySelChange() {
    const std::int32_t key = Selection(m_keyList);
    if (key < 0)
        return;
    m_keyIndex = key;
    ShowCurrentKey();
}

void CVelkinDlg::ShowCurrentKey() {
    const std::optional<velkin::KeyFields> shown = m_view->Fields({m_sectionIndex, m_keyIndex});
    m_keyShown = shown.has_value();
    const velkin::KeyFields fields = shown.value_or(velkin::KeyFields{});

    SetItemText(IDC_KEY_NAME, fields.name.c_str());
    ShowFileSide(fields);
    // The value in memory: the staged one, if any. Replacing the text clears
    // the field's modified flag.
    SetWindowTextA(m_newValueEdit, fields.value.c_str());
    SetItemText(IDC_KEY_TYPE, fields.type.c_str());
    ShowWindow(Item(IDC_BROWSE), fields.path ? SW_SHOW : SW_HIDE);
    SetItemText(IDC_VALID_VALUES, fields.validValues.c_str());
    UpdateEditMenu();
    UpdateCommands();
}

void CVelkinDlg::ShowFileSide(const velkin::KeyFields& fields) {
    // "Key Value from file" shows the file's value, never a staged one or one
    // whose write failed.
    SetItemText(IDC_STORED_VALUE, fields.stored.c_str());
    SetItemText(IDC_KEY_INFO, fields.information.c_str());
}

void CVelkinDlg::ShowValues() {
    KeepListsInStep(false);
    if (m_session->FileOpen() && Selection(m_sectionList) >= 0 && Selection(m_keyList) >= 0) {
        // A field holding typed or staged text keeps it, caret and all: only
        // what the file holds is shown again.
        if (FieldModified(m_newValueEdit)) {
            if (const auto fields = m_view->Fields({m_sectionIndex, m_keyIndex}))
                ShowFileSide(*fields);
        } else {
            ShowCurrentKey();
        }
    }
    UpdateMarks();
    UpdateStatus();
}

void CVelkinDlg::UpdateStatus() {
    const std::string text = m_session->StatusLine();
    if (winui::WindowTextUtf8(Item(IDC_STATUS)) != text)
        winui::SetWindowTextUtf8(Item(IDC_STATUS), text);
    ShowSaving();
    UpdateEditMenu();
    UpdateCommands();
}

void CVelkinDlg::UpdateCommands() {
    if (!m_session)
        return;
    const bool key = m_keyShown && Selection(m_keyList) >= 0;
    const velkin::EditorSession::Enabled enabled =
        m_session->EnabledCommands(key ? m_sectionIndex : -1, key ? m_keyIndex : -1);
    const std::pair<int, bool> controls[] = {{IDC_NEW_VALUE, enabled.newValue},
                                             {IDC_SAVE_CURRENT_KEY, enabled.saveKey},
                                             {IDC_REVERT, enabled.revert},
                                             {IDC_SAVE_ALL, enabled.saveAll}};
    for (const auto& [id, on] : controls) {
        HWND control = Item(id);
        if ((IsWindowEnabled(control) != FALSE) == on)
            continue;
        // A control that loses its use while it has the focus hands it to the
        // Keys list: the keyboard is never left on a disabled control.
        if (!on && GetFocus() == control)
            SendMessageA(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_keyList), TRUE);
        EnableWindow(control, on);
    }
    if (HMENU menu = GetMenu(Handle()))
        EnableMenuItem(menu, ID_FILE_SAVE_PLR,
                       MF_BYCOMMAND | (enabled.saveAll ? MF_ENABLED : MF_GRAYED));
}

void CVelkinDlg::ShowSaving() {
    // The title names the file (wide, for any name), and says so when it is
    // no profile, which no save writes (the save commands are disabled for
    // it: UpdateCommands).
    const bool file = m_session->FileOpen();
    const bool canSave = m_session->CanSave();
    std::string title = m_baseTitle;
    if (file)
        title += " - " + velkin::PathForMessage(m_session->FilePath().filename());
    if (file && !canSave)
        title += std::string(" - ") + velkin::EditorSession::kNotAProfileText;
    if (winui::WindowTextUtf8(Handle()) != title)
        winui::SetWindowTextUtf8(Handle(), title);
}

void CVelkinDlg::UpdateMarks() {
    const int sections = static_cast<int>(SendMessageA(m_sectionList, LB_GETCOUNT, 0, 0));
    // The unsaved edits by section, as the session counts them.
    const std::vector<velkin::SectionItem> items = m_view->Sections();
    std::vector<std::size_t> counts(static_cast<std::size_t>(sections), 0);
    for (int i = 0; i < sections; ++i) {
        const auto at = static_cast<std::size_t>(i);
        counts[at] = at < items.size() ? items[at].unsaved : 0;
        marks::SetMarked(m_sectionList, i, at < items.size() && items[at].marked);
        if (m_sectionCounts.size() != counts.size() || m_sectionCounts[at] != counts[at])
            RedrawItem(m_sectionList, i);
    }
    m_sectionCounts = std::move(counts);

    // The key rows: worked out again, those that changed drawn again (only
    // those in view cost a redraw), a changed mark also set on the item.
    const int keys = static_cast<int>(SendMessageA(m_keyList, LB_GETCOUNT, 0, 0));
    const int top = static_cast<int>(SendMessageA(m_keyList, LB_GETTOPINDEX, 0, 0));
    const int height = static_cast<int>(SendMessageA(m_keyList, LB_GETITEMHEIGHT, 0, 0));
    RECT client = {};
    GetClientRect(m_keyList, &client);
    const int bottom = top + (height > 0 ? client.bottom / height + 1 : keys);
    // The shown key's row follows the field as it is typed.
    const bool typing = m_keyShown && FieldModified(m_newValueEdit);
    m_keyRows.Refresh(*m_view, m_sectionIndex, static_cast<std::size_t>(keys),
                      typing ? m_keyIndex : -1,
                      typing ? std::optional<std::string>(NewValueText()) : std::nullopt,
                      [&](std::size_t index, bool markChanged) {
                          const int i = static_cast<int>(index);
                          if (markChanged)
                              SendMessageA(m_keyList, LB_SETITEMDATA, index,
                                           m_keyRows.Row(*m_view, index).marked ? 1 : 0);
                          if (i >= top && i <= bottom)
                              RedrawItem(m_keyList, i);
                      });
}

void CVelkinDlg::UpdateValueColumn() {
    if (!m_painter)
        return;
    RECT client;
    GetClientRect(m_keyList, &client);
    const int column =
        velkin::layout::ValueColumn(MarkedListPainter::kGutter, m_widestKeyName, m_painter->Gap(),
                                    client.right, m_painter->ValueRoom());
    if (column != m_valueColumn) {
        m_valueColumn = column;
        InvalidateRect(m_keyList, nullptr, TRUE);
    }
}

void CVelkinDlg::DrawItem(const DRAWITEMSTRUCT& item) {
    RowLook look;
    const std::size_t index = item.itemID;
    if (item.CtlID == IDC_KEY_LIST && index < m_keyRows.Size()) {
        const velkin::KeyItem& row = m_keyRows.Row(*m_view, index);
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
        if (winui::ListBoxText(m_sectionList, static_cast<int>(index)).empty())
            look.name = kBeforeFirstSection;
    }
    m_painter->Draw(item, look);
}

void CVelkinDlg::UpdateValidity() {
    // What a save would refuse, in the words it would refuse it with; else a
    // hint only, as games clamp values and a user may mean an odd one.
    const std::string words =
        m_keyShown ? m_view->Validity({m_sectionIndex, m_keyIndex}, NewValueText(),
                                      FieldModified(m_newValueEdit))
                   : std::string();
    SetItemText(IDC_VALIDITY, words.c_str());
}

std::int32_t CVelkinDlg::Selection(HWND list) const {
    const LRESULT selection = SendMessageA(list, LB_GETCURSEL, 0, 0);
    return selection < 0 ? -1 : static_cast<std::int32_t>(selection);
}

std::string CVelkinDlg::NewValueText() const {
    char value[velkin::kProfileBufferSize] = {};
    const int length = GetWindowTextA(m_newValueEdit, value, sizeof value);
    return std::string(value, static_cast<size_t>(length > 0 ? length : 0));
}
