/*
 * Drives the editor's dialogs from inside the test's own thread by sending their controls the
 * messages that user input would cause. Sent messages return once they are handled, so a command
 * that opens a modal dialog blocks its caller; work for that dialog is therefore queued first on a
 * thread timer, which the modal loop dispatches. Thread timer callbacks carry no user data, so
 * they find their work through a global pointer or through maps keyed by timer ID. Message boxes
 * and pickers take their replies from queues filled beforehand, and running out of replies fails
 * the test except for a box with just OK.
 */
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "editor/resource.h"
#include "winui/ListBox.h"

namespace guitest {

std::string ReadFileText(const std::string& path) {
    return testsupport::ReadBytes(path);
}

void WriteFileText(const std::string& path, const std::string& text) {
    testsupport::WriteBytes(path, text);
}

// Also true for a folder, since any path that has attributes counts.
bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void SetLine(const std::string& path, const std::string& key, const std::string& value) {
    std::string text = ReadFileText(path);
    // The leading newline ties the key to a line start, so "Rate" does not match inside "Net Data
    // Rate=". It also means that a key on the file's very first line is not found.
    const size_t at = text.find("\n" + key + "=");
    ASSERT_NE(at, std::string::npos) << key;
    // The search stops at the first \r or \n, so the line keeps its own ending. On a last line
    // without one, end is npos and replace clamps the length to the rest of the text.
    const size_t end = text.find_first_of("\r\n", at + 1);
    text.replace(at + 1, end - at - 1, key + "=" + value);
    WriteFileText(path, text);
}

std::optional<std::string> LineValue(const std::string& path, const std::string& name) {
    std::istringstream lines(ReadFileText(path));
    std::string line;
    while (std::getline(lines, line)) {
        // getline splits at \n alone, so a CRLF file leaves a \r that would otherwise end up in
        // the value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The character after the name must be '=': looking for "Net Data Rate" skips "Net Data
        // Rate Max=64000", where a space follows. The size test keeps that index inside the line.
        if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
            line[name.size()] == '=') {
            return line.substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

std::string DataPath(const std::string& name) {
    return testsupport::SourcePath("tests/editor/data/" + name).make_preferred().string();
}

namespace {

std::string CurrentDirectory() {
    char buffer[MAX_PATH * 2] = {};
    GetCurrentDirectoryA(sizeof buffer, buffer);
    return buffer;
}

}  // namespace

// The members are initialised in declaration order: the scratch folder exists before its path is
// read, and the previous directory is noted before the body changes it.
TempFolder::TempFolder() : m_path(m_scratch.Path().string()), m_previous(CurrentDirectory()) {
    SetCurrentDirectoryA(m_path.c_str());
}

TempFolder::~TempFolder() {
    // Out of the folder first: the current directory cannot be removed.
    SetCurrentDirectoryA(m_previous.c_str());
}

std::string TempFolder::CopyFixture(const std::string& name) const {
    const std::string target = File(name);
    // FALSE lets the copy replace an existing file of that name. Failure is thrown because a gtest
    // ASSERT cannot be used in a function that returns a value.
    if (!CopyFileA(DataPath("fixture.plr").c_str(), target.c_str(), FALSE)) {
        throw std::runtime_error("cannot copy the fixture to " + target);
    }
    return target;
}

// The handler keeps this pointer, so the object must stay at its address until its destructor puts
// the previous handler back. Several of these objects must end in reverse order of creation.
ScriptedBoxes::ScriptedBoxes() {
    m_previous = velkin::winui::SetMessageBoxHandler(
        [this](const velkin::winui::MessageBoxRequest& request) {
            // Recorded before an answer is chosen, so a test can inspect even a box it did not
            // expect.
            shown.push_back(request);
            if (!answers.empty()) {
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            }
            // The mask strips the icon and default-button bits: MB_ICONINFORMATION | MB_OK is
            // 0x40, which leaves 0, that is MB_OK.
            const UINT type = request.flags & MB_TYPEMASK;
            if (type == MB_OK)
                return IDOK;
            ADD_FAILURE() << "unexpected message box: " << request.caption << ": " << request.text;
            // A Yes/No box has no Cancel button, so it is declined with No.
            return type == MB_YESNO ? IDNO : IDCANCEL;
        });
}

ScriptedBoxes::~ScriptedBoxes() {
    velkin::winui::SetMessageBoxHandler(m_previous);
}

void ScriptedBoxes::Answer(int button, int times) {
    for (int i = 0; i < times; ++i)
        answers.push_back(button);
}

// An entry that holds nullopt is a scripted cancel and is returned quietly; an empty queue also
// returns nullopt but fails the test.
std::optional<std::filesystem::path> ScriptedPicker::Next() {
    if (answers.empty()) {
        ADD_FAILURE() << "a picker was shown without a scripted answer";
        return std::nullopt;
    }
    std::optional<std::filesystem::path> answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::filesystem::path> ScriptedPicker::PickFile(HWND owner, const std::string& filter,
                                                              DWORD flags) {
    calls.push_back({false, owner, filter, flags});
    return Next();
}

std::optional<std::filesystem::path> ScriptedPicker::PickFolder(const std::string& title) {
    calls.push_back({true, nullptr, title, 0});
    return Next();
}

void Driver::Focus(int id) {
    // With TRUE as the last parameter, the first one is a window handle. The dialog manager then
    // moves the focus itself and keeps the default button in step, which a bare SetFocus would not
    // do.
    SendMessageA(Hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
}

// The first character replaces the selected text. With empty text no character is sent, so the
// field keeps its value; TypeSearch treats that case differently.
void Driver::Type(const std::string& text) {
    Focus(IDC_NEW_VALUE);
    HWND edit = Item(IDC_NEW_VALUE);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    for (char c : text) {
        // The cast stops a char above 0x7F from being sign-extended: 0xE9 stays 0xE9 instead of
        // becoming a huge WPARAM.
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
}

bool Driver::NewValueModified() const {
    return SendMessageA(Item(IDC_NEW_VALUE), EM_GETMODIFY, 0, 0) != 0;
}

void Driver::Click(int id) {
    SendMessageA(Item(id), BM_CLICK, 0, 0);
}

void Driver::Tab() {
    // Zero and FALSE ask for the next control in tab order rather than a given one.
    SendMessageA(Hwnd(), WM_NEXTDLGCTL, 0, FALSE);
}

void Driver::Command(int id) {
    SendMessageA(Hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// The focus moves first, so the control being left handles its loss of focus before the selection
// changes.
void Driver::SelectIndex(int listId, int index) {
    Focus(listId);
    HWND list = Item(listId);
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // LB_SETCURSEL does not notify the parent, so the dialog would not learn of the new selection
    // without this message.
    SendMessageA(Hwnd(), WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

namespace {

int FindExact(HWND list, const std::string& name) {
    // Starting at -1 searches from the top. The match covers the whole item but ignores case.
    const LRESULT index = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(name.c_str()));
    // Index 0 is a valid first item; LB_ERR is negative.
    if (index < 0)
        throw std::runtime_error("no list item " + name);
    return static_cast<int>(index);
}

}  // namespace

void Driver::SelectSection(const std::string& name) {
    SelectIndex(IDC_SECTION_LIST, FindExact(Item(IDC_SECTION_LIST), name));
}

void Driver::SelectKey(const std::string& name) {
    SelectIndex(IDC_KEY_LIST, FindExact(Item(IDC_KEY_LIST), name));
}

int Driver::Count(int listId) const {
    return static_cast<int>(SendMessageA(Item(listId), LB_GETCOUNT, 0, 0));
}

// Gives LB_ERR, which is -1, when nothing is selected.
int Driver::Selection(int listId) const {
    return static_cast<int>(SendMessageA(Item(listId), LB_GETCURSEL, 0, 0));
}

std::vector<std::string> Driver::Items(int listId) const {
    std::vector<std::string> items;
    HWND list = Item(listId);
    const int count = Count(listId);
    for (int i = 0; i < count; ++i) {
        const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // LB_GETTEXT writes a terminating null that LB_GETTEXTLEN does not count: "Engine Volume"
        // has length 13 and needs 14 bytes. The resize below drops the extra one.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        items.push_back(text);
    }
    return items;
}

HWND Driver::SearchEdit() const {
    COMBOBOXINFO info = {};
    // GetComboBoxInfo requires the size to be filled in first. If the call fails, the zeroed
    // structure yields a null handle.
    info.cbSize = sizeof info;
    GetComboBoxInfo(Item(IDC_SEARCH), &info);
    return info.hwndItem;
}

void Driver::TypeSearch(const std::string& text) {
    Command(ID_ACCEL_FIND);
    HWND edit = SearchEdit();
    SendMessageA(edit, EM_SETSEL, 0, -1);
    for (char c : text)
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    // Typing nothing means clearing the field: the backspace character deletes the text selected
    // above.
    if (text.empty())
        SendMessageA(edit, WM_CHAR, VK_BACK, 1);
}

void Driver::SearchKey(WPARAM key) {
    // As the modal loop delivers it: the key down, then its character.
    HWND edit = SearchEdit();
    SendMessageA(edit, WM_KEYDOWN, key, 1);
    // Other keys, such as the arrows, stop at the key down, as they produce no character.
    if (key == VK_RETURN || key == VK_ESCAPE)
        SendMessageA(edit, WM_CHAR, key == VK_RETURN ? '\r' : 0x1B, 1);
}

std::vector<std::string> Driver::SearchItems() const {
    std::vector<std::string> items;
    HWND combo = Item(IDC_SEARCH);
    const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        std::string text(static_cast<size_t>(length) + 1, '\0');
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        items.push_back(text);
    }
    return items;
}

bool Driver::SearchDropped() const {
    return SendMessageA(Item(IDC_SEARCH), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

// TranslateAccelerator reads Ctrl and Shift from the thread's key state, not from the message, so
// both are set for the call and put back afterwards. It sends the command, so the handler has
// finished by the time this returns true.
bool PressAccelerator(HWND dialog, HWND target, WPARAM key, bool ctrl, bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE saved[2] = {keys[VK_CONTROL], keys[VK_SHIFT]};
    // The high bit of a key's byte means that it is held down.
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    HACCEL table =
        LoadAcceleratorsA(velkin::winui::Dialog::Instance(), MAKEINTRESOURCEA(IDR_ACCELERATORS));
    MSG message = {target, WM_KEYDOWN, key, 1, 0, {0, 0}};
    const bool translated = TranslateAcceleratorA(dialog, table, &message) != 0;
    keys[VK_CONTROL] = saved[0];
    keys[VK_SHIFT] = saved[1];
    SetKeyboardState(keys);
    return translated;
}

std::string MenuItemText(HWND window, UINT id) {
    char text[256] = {};
    GetMenuStringA(GetMenu(window), id, text, sizeof text, MF_BYCOMMAND);
    return text;
}

// For an ID that the menu does not have, GetMenuState returns -1, in which both bits are set, so
// the answer is false.
bool MenuItemEnabled(HWND window, UINT id) {
    return (GetMenuState(GetMenu(window), id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
}

bool Driver::Focused(int id) const {
    HWND focus = GetFocus();
    // IsChild covers a combo box, where the focus sits in the inner edit and not in the combo
    // itself.
    return focus && (focus == Item(id) || IsChild(Item(id), focus));
}

namespace {

struct ModalRun {
    velkin::winui::Dialog* dialog;
    std::function<void()> script;
    bool timedOut = false;
};
// Points at a local of RunModal and holds one run at a time, so runs must not nest. It is null
// outside a run, which the timer callbacks check.
ModalRun* g_modalRun = nullptr;

void CALLBACK RunScript(HWND, UINT, UINT_PTR id, DWORD) {
    // A timer repeats until it is killed. It goes before the script runs, because a nested message
    // loop in the script would dispatch it again.
    KillTimer(nullptr, id);
    if (g_modalRun)
        g_modalRun->script();
}

void CALLBACK Watchdog(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    // A dialog that has already ended keeps its own result and does not count as timed out.
    if (g_modalRun && !g_modalRun->dialog->Ended()) {
        g_modalRun->timedOut = true;
        g_modalRun->dialog->EndDialog(-2);
    }
}

}  // namespace

INT_PTR RunModal(velkin::winui::Dialog& dialog, const std::function<void()>& script,
                 std::chrono::milliseconds timeout) {
    ModalRun run{&dialog, script};
    g_modalRun = &run;
    // Without a window, the timer fires only when this thread dispatches messages, so the script
    // waits until DoModal's loop is running.
    SetTimer(nullptr, 0, 1, &RunScript);
    const UINT_PTR watchdog = SetTimer(nullptr, 0, static_cast<UINT>(timeout.count()), &Watchdog);
    const INT_PTR result = dialog.DoModal();
    // A watchdog left running could fire during a later run and end that dialog early.
    KillTimer(nullptr, watchdog);
    g_modalRun = nullptr;
    EXPECT_FALSE(run.timedOut) << "the modal run did not end by itself";
    return result;
}

namespace {

std::map<UINT_PTR, std::function<void()>>& LaterSteps() {
    static std::map<UINT_PTR, std::function<void()>> steps;
    return steps;
}

void CALLBACK RunLater(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto it = LaterSteps().find(id);
    if (it == LaterSteps().end())
        return;
    // The step is moved out and its entry erased before it runs, since it may itself call Later
    // and change the map.
    std::function<void()> step = std::move(it->second);
    LaterSteps().erase(it);
    step();
}

}  // namespace

void Later(std::function<void()> step) {
    // The step can be stored after the timer starts: the callback needs this thread to dispatch
    // messages, which cannot happen between these two lines.
    const UINT_PTR id = SetTimer(nullptr, 0, 1, &RunLater);
    LaterSteps()[id] = std::move(step);
}

// Text longer than 1023 characters is cut; a window without text gives an empty string.
std::string WindowText(HWND hwnd) {
    char text[1024] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

namespace {

struct FindRequest {
    const std::function<bool(HWND)>* accept;
    HWND except;
    HWND found;
};

BOOL CALLBACK FindOne(HWND hwnd, LPARAM param) {
    auto* request = reinterpret_cast<FindRequest*>(param);
    char className[64] = {};
    GetClassNameA(hwnd, className, sizeof className);
    // "#32770" is the system's class for dialogs, message boxes included. The caller's test comes
    // last and so sees just visible dialogs; returning FALSE ends the enumeration at the first
    // match.
    if (hwnd != request->except && IsWindowVisible(hwnd) && std::string(className) == "#32770" &&
        (*request->accept)(hwnd)) {
        request->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

std::map<UINT_PTR, RealWindowAnswer*>& Answers() {
    static std::map<UINT_PTR, RealWindowAnswer*> answers;
    return answers;
}

}  // namespace

HWND FindThreadDialog(const std::function<bool(HWND)>& accept, HWND except) {
    FindRequest request{&accept, except, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &FindOne, reinterpret_cast<LPARAM>(&request));
    return request.found;
}

RealWindowAnswer::RealWindowAnswer(std::function<bool(HWND)> accept,
                                   std::function<void(HWND)> answer,
                                   std::chrono::milliseconds timeout)
    : m_accept(std::move(accept)),
      m_answer(std::move(answer)),
      m_deadline(std::chrono::steady_clock::now() + timeout) {
    // Tick finds the object by its timer ID, so the object must not be copied or moved while the
    // timer runs.
    m_timer = SetTimer(nullptr, 0, 20, &RealWindowAnswer::Tick);
    Answers()[m_timer] = this;
}

RealWindowAnswer::~RealWindowAnswer() {
    // A nonzero timer means that Tick has not finished its job; removing the entry keeps it from
    // reaching a destroyed object.
    if (m_timer) {
        KillTimer(nullptr, m_timer);
        Answers().erase(m_timer);
    }
}

void CALLBACK RealWindowAnswer::Tick(HWND, UINT, UINT_PTR id, DWORD) {
    auto it = Answers().find(id);
    if (it == Answers().end())
        return;
    RealWindowAnswer* self = it->second;
    HWND window = FindThreadDialog(self->m_accept);
    // The window is looked for before the deadline is judged, so one found on a late tick is still
    // answered. With none, polling ends quietly and Answered() stays false.
    const bool late = std::chrono::steady_clock::now() >= self->m_deadline;
    if (!window && !late)
        return;
    // Timer and entry go before the answer runs: the answer may dispatch messages, and another
    // tick would then answer a second time.
    KillTimer(nullptr, id);
    Answers().erase(it);
    self->m_timer = 0;
    if (window) {
        self->m_answered = true;
        self->m_answer(window);
    }
}

HWND FindMessageBox(const std::string& caption) {
    return FindThreadDialog([&](HWND hwnd) {
        // The caption alone could match another dialog, so the control that MessageBoxText reads
        // must exist too.
        return WindowText(hwnd) == caption && GetDlgItem(hwnd, 0xFFFF) != nullptr;
    });
}

std::string MessageBoxText(HWND box) {
    return WindowText(GetDlgItem(box, 0xFFFF));
}

void DrainQuit() {
    MSG msg;
    // The filter range takes quit messages alone and leaves the rest of the queue in place.
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

RowInk DrawRowInk(HWND dialog, HWND list, int index, int fromX, int toX) {
    RECT row = {};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row));
    const int width = row.right - row.left;
    const int height = row.bottom - row.top;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // A new memory DC holds a one-pixel monochrome bitmap, so it needs a colour bitmap of the
    // row's size before anything is drawn.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_LISTBOX;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(list));
    item.itemID = static_cast<UINT>(index);
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = list;
    item.hDC = dc;
    // The row is drawn at the bitmap's origin, not at its place in the list. itemState stays zero,
    // so it is drawn as neither selected nor focused.
    item.rcItem = RECT{0, 0, width, height};
    item.itemData =
        static_cast<ULONG_PTR>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    SendMessageA(dialog, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    const COLORREF paper = GetPixel(dc, width - 1, 0);  // no text reaches the far edge
    RowInk ink;
    for (int y = 0; y < height; ++y) {
        // The columns are clamped to the row: with a width of 200, a range of -5 to 1 << 30 covers
        // 0 to 199.
        for (int x = std::max(0, fromX); x < std::min(toX, width); ++x) {
            const COLORREF colour = GetPixel(dc, x, y);
            ink.any += colour != paper;
            // A pixel of RGB(192, 0, 0) counts, while RGB(200, 100, 100) does not, as its green
            // and blue are not below 90.
            ink.warning +=
                GetRValue(colour) > 120 && GetGValue(colour) < 90 && GetBValue(colour) < 90;
        }
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return ink;
}

ReviewSeen ReviewAndRevert(Driver& ui,
                           const std::function<std::optional<int>(const std::vector<std::string>&)>& pick) {
    ReviewSeen seen;
    // Set up before the command below, which does not return while the review is open. The
    // callbacks use locals of this function by reference, which outlive this object.
    RealWindowAnswer review([](HWND hwnd) { return WindowText(hwnd) == "Review Changes"; },
                            [&](HWND found) {
                                HWND list = GetDlgItem(found, IDC_CHANGE_LIST);
                                const auto items = [list] {
                                    std::vector<std::string> lines;
                                    const int count =
                                        static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
                                    for (int i = 0; i < count; ++i)
                                        lines.push_back(velkin::winui::ListBoxText(list, i));
                                    return lines;
                                };
                                seen.before = items();
                                if (const std::optional<int> row = pick(seen.before)) {
                                    SendMessageA(list, LB_SETSEL, TRUE, *row);
                                    // As a click chooses it: the list tells its dialog.
                                    SendMessageA(found, WM_COMMAND,
                                                 MAKEWPARAM(IDC_CHANGE_LIST, LBN_SELCHANGE),
                                                 reinterpret_cast<LPARAM>(list));
                                    // The click is sent, so the revert is done before the list is
                                    // read again. In ImportTest, picking row 1 of two leaves one
                                    // line in seen.after.
                                    SendMessageA(GetDlgItem(found, IDC_REVERT_SELECTED), BM_CLICK,
                                                 0, 0);
                                }
                                seen.after = items();
                                // Posted, so the dialog closes after this callback has returned.
                                PostMessageA(found, WM_COMMAND, IDCANCEL, 0);
                            });
    ui.Command(ID_FILE_REVIEW_CHANGES);
    // False when the review never appeared; both lists are then empty.
    seen.answered = review.Answered();
    return seen;
}

}  // namespace guitest
