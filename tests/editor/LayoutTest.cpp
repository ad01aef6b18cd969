// The resources as the program's templates give them: every control of the
// five dialogs with its class, text, styles and place in dialog units, the tab
// order, the menu, the accelerators, the strings, the icon in each size and
// the manifest's screen-resolution setting.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "editor/resource.h"
#include "winui/Dialog.h"
#include "ControlRect.h"

namespace {

// One expected row, compared by ExpectControls() with the template item at the same position.
// styleOn bits must all be set and styleOff bits all clear; a bit named in neither is left
// unchecked, so a row pins down just what matters for its control.
struct Control {
    int id;
    const char* className;
    const char* text;
    int x, y, cx, cy;
    DWORD styleOn;
    DWORD styleOff;
    // Compared for buttons and statics alone; rows of other classes put 0 here and it is not
    // looked at.
    DWORD kind;  // the low style bits that give a button or static its kind
};

// Control IDs are compared as 16-bit words, so a template ID of -1 (0xFFFFFFFF) and one of 65535
// both narrow to 0xFFFF and match this.
constexpr int kNone = 0xFFFF;  // a control without an ID
// LBS_NOINTEGRALHEIGHT matters to the layout check: without it a list box shrinks itself to a
// whole number of items, and its live height would no longer be the one the dialog units give.
constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// Drawn by the dialog, to mark staged keys; the items keep their text.
constexpr DWORD kMarkedList = kList | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
// Both bits lie outside SS_TYPEMASK, so a row can ask for them in styleOn and still name the
// static's kind, such as SS_LEFT, in the last field.
constexpr DWORD kSunken = SS_SUNKEN | SS_CENTERIMAGE;

// In the order the eye reads them, each label right before what it names.
const std::vector<Control> kMainControls = {
    {IDC_FIND_LABEL, "Static", "Find:", 16, 10, 22, 8, 0, 0, SS_LEFT},
    {IDC_SEARCH, "ComboBox", "", 40, 8, 226, 160, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_TABSTOP, 0,
     0},
    {IDC_LISTS_GROUP, "Button", "", 11, 26, 260, 232, 0, 0, BS_GROUPBOX},
    {IDC_SECTIONS_LABEL, "Static", "Sections", 47, 40, 40, 8, 0, 0, SS_LEFT},
    {IDC_SECTION_LIST, "ListBox", "", 16, 53, 91, 198, kMarkedList, LBS_SORT, 0},
    {IDC_KEYS_LABEL, "Static", "Keys", 181, 40, 30, 8, 0, 0, SS_LEFT},
    {IDC_KEY_LIST, "ListBox", "", 112, 53, 154, 198, kMarkedList, LBS_SORT, 0},
    {IDC_KEY_GROUP, "Button", "Key Editing Functionality", 277, 26, 253, 233, BS_CENTER, 0,
     BS_GROUPBOX},
    {IDC_KEY_NAME_LABEL, "Static", "Key Name:", 289, 41, 50, 8, 0, 0, SS_LEFT},
    {IDC_KEY_NAME, "Static", "Key Name", 289, 53, 232, 13, kSunken, 0, SS_LEFT},
    {IDC_STORED_VALUE_LABEL, "Static", "Key Value from file:", 289, 73, 90, 8, 0, 0, SS_LEFT},
    {IDC_STORED_VALUE, "Static", "Stored value of the key", 289, 85, 232, 13, kSunken, 0, SS_LEFT},
    {IDC_KEY_INFO_LABEL, "Static", "Key Information", 289, 104, 80, 8, SS_CENTERIMAGE, 0, SS_LEFT},
    {IDC_KEY_INFO, "Edit", "", 291, 116, 232, 28, ES_MULTILINE | ES_READONLY | WS_BORDER,
     WS_TABSTOP, 0},
    {IDC_VALID_VALUES_LABEL, "Static", "Valid Key Values:", 291, 148, 80, 8, 0, 0, SS_LEFT},
    {IDC_VALID_VALUES, "Edit", "", 291, 160, 232, 25,
     ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP, ES_MULTILINE, 0},
    {IDC_BROWSE, "Button", "Browse for Path", 447, 187, 70, 14, 0, WS_VISIBLE | WS_TABSTOP,
     BS_PUSHBUTTON},
    {IDC_NEW_VALUE_LABEL, "Static", "New Key Value", 289, 191, 70, 8, 0, 0, SS_LEFT},
    {IDC_NEW_VALUE, "Edit", "", 289, 204, 232, 16, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
     ES_MULTILINE | ES_READONLY, 0},
    {IDC_VALIDITY, "Static", "", 289, 222, 232, 9, 0, 0, SS_LEFT},
    {IDC_KEY_TYPE_LABEL, "Static", "Key Type:", 289, 238, 50, 8, 0, 0, SS_LEFT},
    {IDC_KEY_TYPE, "Static", "String / path whatever it wants to be", 345, 236, 169, 13, kSunken, 0,
     SS_LEFT},
    {IDOK, "Button", "Close", 16, 262, 50, 14, WS_TABSTOP, 0, BS_DEFPUSHBUTTON},
    {IDC_OPEN_PLR, "Button", "Open Plr File", 99, 262, 50, 14, WS_TABSTOP, 0, BS_PUSHBUTTON},
    {IDC_REVERT, "Button", "&Revert to Value in File", 277, 262, 87, 14, WS_TABSTOP, 0,
     BS_PUSHBUTTON},
    {IDC_SAVE_CURRENT_KEY, "Button", "Save Current Key", 382, 262, 67, 14, WS_TABSTOP, 0,
     BS_PUSHBUTTON},
    {IDC_SAVE_ALL, "Button", "Save All Modified", 466, 262, 64, 14, WS_TABSTOP, 0, BS_PUSHBUTTON},
    {IDC_STATUS, "Static", "", 11, 281, 519, 11, SS_SUNKEN | SS_CENTERIMAGE, 0, SS_LEFTNOWORDWRAP},
};

// The rows follow the template, not the picture: OK stands first although it sits at the bottom (y
// 145), and the group box comes after two of the check boxes it surrounds. Moving a row breaks the
// comparison by position.
const std::vector<Control> kOptionsControls = {
    {IDOK, "Button", "OK", 79, 145, 50, 14, WS_TABSTOP, 0, BS_DEFPUSHBUTTON},
    {IDC_OPEN_LAST_CHECK, "Button", "Open Last loaded file on startup", 32, 21, 119, 10, WS_TABSTOP,
     0, BS_AUTOCHECKBOX},
    {IDC_CONFIRM_CHECK, "Button", "Confirm Each change before writing to file", 32, 40, 150, 10,
     WS_TABSTOP, 0, BS_AUTOCHECKBOX},
    {kNone, "Button", "", 23, 11, 163, 70, 0, 0, BS_GROUPBOX},
    {IDC_ASK_DISCARD_CHECK, "Button", "Ask before discarding unsaved changes", 32, 59, 150, 10,
     WS_TABSTOP, 0, BS_AUTOCHECKBOX},
    {IDC_GAME_PROGRAMS_LABEL, "Static", "Programs that write the profile:", 23, 87, 163, 8, 0, 0,
     SS_LEFT},
    {IDC_GAME_PROGRAMS, "Edit", "", 23, 97, 163, 14, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
     ES_MULTILINE | ES_READONLY, 0},
    {IDC_LANGUAGE_LABEL, "Static", "Language", 23, 116, 163, 8, 0, 0, SS_LEFT},
    // The languages in the order given, not sorted: "System default" first.
    {IDC_LANGUAGE, "ComboBox", "", 23, 126, 163, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
     CBS_SORT, 0},
};

// LBS_SORT must be clear on the list: a sorting list box would put the strings in alphabetical
// order, whatever order they were added in, and the label promises the newest first.
const std::vector<Control> kRestoreControls = {
    {kNone, "Static", "Backups of the open profile, newest first:", 7, 7, 206, 8, 0, 0, SS_LEFT},
    {IDC_BACKUP_LIST, "ListBox", "", 7, 18, 206, 114, kList, LBS_SORT | LBS_MULTIPLESEL, 0},
    {IDOK, "Button", "Restore", 109, 139, 50, 14, WS_TABSTOP, 0, BS_DEFPUSHBUTTON},
    {IDCANCEL, "Button", "Cancel", 163, 139, 50, 14, WS_TABSTOP, 0, BS_PUSHBUTTON},
};

// There is no IDOK here. Close carries IDCANCEL and is also the default button, and the list takes
// an extended selection so that several rows can be chosen at once.
const std::vector<Control> kReviewControls = {
    {kNone, "Static", "Unsaved changes:  [section] key: value in file -> new value", 7, 7, 306, 8,
     0, 0, SS_LEFT},
    {IDC_CHANGE_LIST, "ListBox", "", 7, 18, 306, 134,
     LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP,
     LBS_SORT, 0},
    {IDC_REVERT_SELECTED, "Button", "&Revert Selected", 7, 159, 70, 14, WS_TABSTOP, 0,
     BS_PUSHBUTTON},
    {IDC_REVIEW_SAVE_ALL, "Button", "&Save All", 81, 159, 50, 14, WS_TABSTOP, 0, BS_PUSHBUTTON},
    {IDCANCEL, "Button", "Close", 263, 159, 50, 14, WS_TABSTOP, 0, BS_DEFPUSHBUTTON},
};

// The texts hold their '&' as written, since the template is read raw. Both list-view sort styles
// must be clear, or the control would order the rows by their text itself.
const std::vector<Control> kImportControls = {
    {kNone, "Static",
     "Keys whose values differ. Tick the values to take from the other file: they are staged as "
     "if typed, and written only when you save.",
     7, 7, 366, 16, 0, 0, SS_LEFT},
    {kNone, "Static", "From:", 7, 27, 24, 8, 0, 0, SS_LEFT},
    // A long path is shortened in its middle, and an '&' in it stays an '&'.
    {IDC_IMPORT_FROM, "Static", "", 34, 27, 339, 8, SS_PATHELLIPSIS | SS_NOPREFIX, 0, SS_LEFT},
    {kNone, "Static", "Show:", 7, 42, 24, 8, 0, 0, SS_LEFT},
    {IDC_SECTION_FILTER, "ComboBox", "", 34, 40, 140, 160,
     CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, CBS_SORT, 0},
    {IDC_IMPORT_LIST, "SysListView32", "", 7, 58, 366, 154,
     LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP,
     LVS_SORTASCENDING | LVS_SORTDESCENDING, 0},
    {IDC_SELECT_ALL, "Button", "Select &All", 7, 219, 55, 14, WS_TABSTOP, 0, BS_PUSHBUTTON},
    {IDC_SELECT_NONE, "Button", "Select &None", 66, 219, 55, 14, WS_TABSTOP, 0, BS_PUSHBUTTON},
    {IDOK, "Button", "&Stage Selected", 255, 219, 64, 14, WS_TABSTOP, 0, BS_DEFPUSHBUTTON},
    {IDCANCEL, "Button", "Cancel", 323, 219, 50, 14, WS_TABSTOP, 0, BS_PUSHBUTTON},
};

// FALSE for every message leaves the handling to the dialog manager, so what the tests measure
// comes from the template alone.
INT_PTR CALLBACK PlainProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// The template as it is, with no dialog code run over it.
class RawDialog {
public:
    // Creates a modeless dialog, so the constructor returns at once with no message loop running.
    // On failure the handle is null, which the tests check before they measure anything.
    explicit RawDialog(int id)
        : m_hwnd(CreateDialogParamA(velkin::winui::Dialog::Instance(), MAKEINTRESOURCEA(id),
                                    nullptr, &PlainProc, 0)) {}
    // Takes the child controls with it, so handles got from the dialog must not be used after this
    // object's scope ends.
    ~RawDialog() { DestroyWindow(m_hwnd); }
    HWND Handle() const { return m_hwnd; }

private:
    HWND m_hwnd;
};

// One item of an extended dialog template, read from the resource itself:
// the styles as written, before the dialog manager adjusts them.
struct TemplateItem {
    DWORD style;
    int x, y, cx, cy;
    // Stored in 32 bits in an extended template; compare it as a WORD, as ExpectControls() does.
    int id;
    std::string className;
    std::string text;
};

// A cursor over the resource bytes. The format has no offsets to jump by, so each field must be
// read in order, even an unwanted one, to find where the next begins. Items() moves the cursor and
// does not rewind it, so one reader serves one call.
class TemplateReader {
public:
    // The pointer leads into the loaded module's own memory: there is nothing to free, and it
    // holds as long as the module stays loaded.
    explicit TemplateReader(int id) {
        HRSRC found =
            FindResourceA(velkin::winui::Dialog::Instance(), MAKEINTRESOURCEA(id), RT_DIALOG);
        m_at = static_cast<const BYTE*>(
            LockResource(LoadResource(velkin::winui::Dialog::Instance(), found)));
    }

    // Reads the fixed header, the optional font block and then the items. A resource that is
    // absent or of the older format gives an empty list, which the size check in ExpectControls()
    // turns into a test failure.
    std::vector<TemplateItem> Items() {
        std::vector<TemplateItem> items;
        if (!m_at)
            return items;
        Word();  // version
        // An older template begins with its 32-bit style, so this second word would be the style's
        // upper half instead of the signature.
        if (Word() != 0xFFFF)
            return items;  // not an extended template
        // The values of these reads are dropped; what counts is that they carry the cursor past
        // the fields.
        Dword();           // help ID
        Dword();           // extended style
        // Kept because it decides below whether a font block follows.
        const DWORD style = Dword();
        const int count = Word();
        for (int i = 0; i < 4; ++i)
            Word();  // x, y, cx, cy
        // Menu, class and title can each take one word, two words or a whole string. SzOrOrd()
        // works out which and leaves the cursor just after it; the text it returns is not needed
        // here.
        SzOrOrd();   // menu
        SzOrOrd();   // class
        SzOrOrd();   // title
        // The font fields exist only when this bit is set. DS_SHELLFONT contains the bit, so such
        // templates take this path too. Getting it wrong would shift the reading of every item
        // after it.
        if (style & DS_SETFONT) {
            // Point size and weight.
            Word();
            Word();
            m_at += 2;  // italic, charset
            SzOrOrd();
        }
        for (int i = 0; i < count; ++i) {
            // Each item starts on a 4-byte boundary, while the strings before it end on any even
            // address. A title ending at an address with remainder 2 leaves two bytes of padding
            // to skip.
            Align();
            TemplateItem item;
            Dword();  // help ID
            Dword();  // extended style
            item.style = Dword();
            // Positions are signed 16-bit numbers. Without the cast through short, a -1 would be
            // read as 65535.
            item.x = static_cast<short>(Word());
            item.y = static_cast<short>(Word());
            item.cx = static_cast<short>(Word());
            item.cy = static_cast<short>(Word());
            item.id = static_cast<int>(Dword());
            // The class comes before the text in the resource, so these two calls cannot be
            // swapped.
            item.className = SzOrOrd();
            item.text = SzOrOrd();
            // The length in bytes of the creation data, not counting this word itself. The data is
            // skipped; should its length be odd, Align() puts the cursor right at the next item.
            const WORD extra = Word();
            m_at += extra;
            items.push_back(item);
        }
        return items;
    }

private:
    // Copies the bytes out instead of casting the pointer, so the read makes no demand on the
    // address's alignment, and then moves on by two.
    WORD Word() {
        WORD value;
        std::memcpy(&value, m_at, sizeof value);
        m_at += sizeof value;
        return value;
    }
    DWORD Dword() {
        DWORD value;
        std::memcpy(&value, m_at, sizeof value);
        m_at += sizeof value;
        return value;
    }
    // Works on the address itself and not on an offset from the start; resource data begins on a
    // 4-byte boundary, so the two agree. An aligned cursor stays where it is.
    void Align() {
        while (reinterpret_cast<uintptr_t>(m_at) % 4)
            ++m_at;
    }
    // A string, an ordinal (predefined classes by name) or nothing.
    std::string SzOrOrd() {
        // The first word decides the form: 0 means nothing and ends the field after two bytes,
        // 0xFFFF means that an ordinal follows, and anything else is already the first character
        // of a zero-terminated string.
        const WORD first = Word();
        if (first == 0)
            return "";
        if (first == 0xFFFF) {
            // The ordinal is read here whichever case is then taken, so the cursor ends after it
            // even for one with no name below.
            switch (Word()) {
                case 0x80:
                    return "Button";
                case 0x81:
                    return "Edit";
                case 0x82:
                    return "Static";
                case 0x83:
                    return "ListBox";
                case 0x85:
                    return "ComboBox";
                // Any other number, such as an icon's ordinal in the text field, gives a marker
                // that equals no class name or text in the tables.
                default:
                    return "#ordinal";
            }
        }
        // Each UTF-16 unit is cut to one byte. That is exact for the ASCII texts of the tables; a
        // character beyond U+00FF would lose its upper half.
        std::string text(1, static_cast<char>(first));
        // The terminating zero is read as well, which leaves the cursor on the field after it.
        for (WORD c = Word(); c != 0; c = Word())
            text += static_cast<char>(c);
        return text;
    }

    // Where the next read begins; null when the resource was not found, so Items() tests it before
    // reading.
    const BYTE* m_at = nullptr;
};

// Checks two things against each row: the template item as written and the live control made from
// it. The same index serves for all three, so the order is tested along with the contents. A
// failed ASSERT here returns from this function only, and the calling test goes on.
void ExpectControls(int templateId, HWND dialog, const std::vector<Control>& expected) {
    const std::vector<TemplateItem> items = TemplateReader(templateId).Items();
    // Must hold before the loop, which indexes items by the expected rows.
    ASSERT_EQ(items.size(), expected.size());
    // The first child and its following siblings come in template order. This walk stays at the
    // dialog's direct children, so the edit field inside a combo box does not upset the count.
    HWND child = GetWindow(dialog, GW_CHILD);
    for (size_t i = 0; i < expected.size(); ++i) {
        const Control& c = expected[i];
        const TemplateItem& item = items[i];
        SCOPED_TRACE("control #" + std::to_string(i + 1) + " \"" + c.text + "\"");
        // Windows ignores case in class names, so the test does too.
        EXPECT_STRCASEEQ(item.className.c_str(), c.className);
        EXPECT_EQ(static_cast<WORD>(item.id), static_cast<WORD>(c.id));
        EXPECT_EQ(item.text, c.text);
        // Comparing with the whole mask asks for all of its bits. With kSunken (0x1200), a style
        // holding just SS_SUNKEN gives 0x1000 and fails, where a test for non-zero would let it
        // pass.
        EXPECT_EQ(item.style & c.styleOn, c.styleOn) << std::hex << item.style;
        EXPECT_EQ(item.style & c.styleOff, 0u) << std::hex << item.style;
        // Button kinds are numbers, not flags: BS_AUTOCHECKBOX is 3 and BS_GROUPBOX is 7, so a
        // group box would pass a bit test for a check box. The type bits are therefore cut out and
        // compared whole.
        if (item.className == "Button") {
            EXPECT_EQ(item.style & BS_TYPEMASK, c.kind);
        }
        // SS_LEFT is 0, so a row's styleOn could not ask for it; the comparison of the masked
        // value can.
        if (item.className == "Static") {
            EXPECT_EQ(item.style & SS_TYPEMASK, c.kind);
        }
        EXPECT_EQ(item.x, c.x);
        EXPECT_EQ(item.y, c.y);
        EXPECT_EQ(item.cx, c.cx);
        EXPECT_EQ(item.cy, c.cy);

        // The live control, in template order, where the dialog units put it.
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(static_cast<WORD>(GetDlgCtrlID(child)), static_cast<WORD>(c.id));
        const RECT actual = testsupport::ControlRect(dialog, child);
        // Position and size are rounded separately, as a size worked out from mapped edges may
        // differ by a pixel. With a horizontal base unit of 6, x 7 and cx 7 each map to 10.5,
        // rounded to 11, so the right edge is at 22; mapping the edge 14 directly gives 21.
        RECT place{c.x, c.y, c.cx, c.cy};  // origin and size, mapped each on its own
        MapDialogRect(dialog, &place);
        EXPECT_EQ(actual.left, place.left);
        EXPECT_EQ(actual.top, place.top);
        EXPECT_EQ(actual.right - actual.left, place.right);
        // A drop-down combo box's height in the template is that of its open list.
        if (item.className != "ComboBox") {
            EXPECT_EQ(actual.bottom - actual.top, place.bottom);
        }
        // Becomes null after the last sibling; were the dialog to have too few controls, the
        // ASSERT at the next round would stop the loop.
        child = GetWindow(child, GW_HWNDNEXT);
    }
    // Nothing may be left over, so a control beyond the table fails here.
    EXPECT_EQ(child, nullptr);
}

// Maps the edges, not the size. Its caller starts at 0, 0, where right and bottom are then the
// width and height in pixels.
RECT DialogUnits(HWND dialog, int x, int y, int cx, int cy) {
    RECT rect{x, y, x + cx, y + cy};
    MapDialogRect(dialog, &rect);
    return rect;
}

// The main window can be sized, minimised and maximised; the other dialogs
// keep their fixed modal frames.
void ExpectDialog(HWND dialog, const char* caption, const char* face, int cx, int cy,
                  bool resizable = false) {
    EXPECT_EQ(guitest::WindowText(dialog), caption);
    // Taken from the live window, unlike the controls' styles, which ExpectControls() reads from
    // the resource.
    const DWORD style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU),
              static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU));
    constexpr DWORD kSizing = WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // Asks for one frame and rules out the other in a single comparison: a sizable dialog must
    // have all three kSizing bits and no DS_MODALFRAME, a fixed one DS_MODALFRAME and none of the
    // three.
    EXPECT_EQ(style & (kSizing | DS_MODALFRAME), resizable ? kSizing : DS_MODALFRAME);
    // The size in a dialog template is that of the client area, so the caption, frame and menu bar
    // do not enter into it.
    RECT client;
    GetClientRect(dialog, &client);
    const RECT want = DialogUnits(dialog, 0, 0, cx, cy);
    EXPECT_EQ(client.right, want.right);
    EXPECT_EQ(client.bottom, want.bottom);
    LOGFONTA font = {};
    // The dialog keeps owning this font, so it is not deleted here. The face in the LOGFONT is the
    // name that was asked for: "MS Shell Dlg" stays so even though Windows draws it with another
    // font.
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, face);
}

// Goes by position because separators and pop-up menus have no command ID of their own to look
// them up by. The buffer starts zeroed, so a separator gives "". The '&' and the tab before a
// shortcut hint are returned as written; a text over 63 characters would be cut.
std::string MenuText(HMENU menu, UINT position) {
    char text[64] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

}  // namespace

// Passes true for the sizing frame, unlike the tests of the other dialogs. The first part checks
// the controls one by one; the second walks the dialog with the system's own Tab logic.
TEST(Resources, MainDialogTemplateHoldsEveryControlInTabOrder) {
    RawDialog dialog(IDD_VELKIN_DIALOG);
    ASSERT_NE(dialog.Handle(), nullptr);
    ExpectDialog(dialog.Handle(), "TVX - Torvex Editor", "MS Sans Serif", 541, 297, true);
    EXPECT_TRUE(GetWindowLongA(dialog.Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_TRUE(GetWindowLongA(dialog.Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    ExpectControls(IDD_VELKIN_DIALOG, dialog.Handle(), kMainControls);

    std::vector<int> tabOrder;
    // A null control asks for the first tab stop.
    HWND first = GetNextDlgTabItem(dialog.Handle(), nullptr, FALSE);
    // The walk wraps round, so it normally ends on meeting the first stop again. The limit of 30
    // ends it if it should circle without passing that one.
    for (HWND item = first; item && tabOrder.size() < 30;) {
        tabOrder.push_back(GetDlgCtrlID(item));
        item = GetNextDlgTabItem(dialog.Handle(), item, FALSE);
        if (item == first)
            break;
    }
    // These are the ten rows of kMainControls with WS_TABSTOP in styleOn, in the same order. The
    // Browse button is hidden and has no tab stop, and the key information box is no stop either.
    EXPECT_EQ(tabOrder, (std::vector<int>{IDC_SEARCH, IDC_SECTION_LIST, IDC_KEY_LIST,
                                          IDC_VALID_VALUES, IDC_NEW_VALUE, IDOK, IDC_OPEN_PLR,
                                          IDC_REVERT, IDC_SAVE_CURRENT_KEY, IDC_SAVE_ALL}));
}

TEST(Resources, OptionsDialogTemplate) {
    RawDialog dialog(IDD_OPTIONS);
    ASSERT_NE(dialog.Handle(), nullptr);
    // The sizing argument is left at its default of false, so the modal frame is expected.
    ExpectDialog(dialog.Handle(), "Qz Edit Options", "MS Shell Dlg", 209, 166);
    ExpectControls(IDD_OPTIONS, dialog.Handle(), kOptionsControls);
}

TEST(Resources, RestoreBackupAndReviewChangesTemplates) {
    RawDialog restore(IDD_RESTORE_BACKUP);
    ASSERT_NE(restore.Handle(), nullptr);
    ExpectDialog(restore.Handle(), "Restore Backup", "MS Shell Dlg", 220, 160);
    ExpectControls(IDD_RESTORE_BACKUP, restore.Handle(), kRestoreControls);

    // The first dialog is still open at this point; both are destroyed when the test ends, in
    // reverse order.
    RawDialog review(IDD_REVIEW_CHANGES);
    ASSERT_NE(review.Handle(), nullptr);
    ExpectDialog(review.Handle(), "Review Changes", "MS Shell Dlg", 320, 180);
    ExpectControls(IDD_REVIEW_CHANGES, review.Handle(), kReviewControls);
}

TEST(Resources, ImportSettingsTemplate) {
    // The list view's class is registered by the common controls.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
    // Has to come before the RawDialog: a template naming a window class that is not registered
    // makes the creation fail.
    ASSERT_TRUE(InitCommonControlsEx(&classes));
    RawDialog import(IDD_IMPORT_SETTINGS);
    ASSERT_NE(import.Handle(), nullptr);
    ExpectDialog(import.Handle(), "Import Settings", "MS Shell Dlg", 380, 240);
    ExpectControls(IDD_IMPORT_SETTINGS, import.Handle(), kImportControls);
}

TEST(Resources, MenuAcceleratorsStringsAndIcon) {
    RawDialog dialog(IDD_VELKIN_DIALOG);
    HMENU menu = GetMenu(dialog.Handle());
    ASSERT_NE(menu, nullptr);
    // Six positions: four pop-ups, the Options command and one separator. The separator takes
    // position 4, which puts Help at 5.
    ASSERT_EQ(GetMenuItemCount(menu), 6);
    EXPECT_EQ(MenuText(menu, 0), "&File");
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, nullptr);
    // Listed by position, with separators as an empty text and ID 0, so an item put in between
    // shows up as well as a changed one.
    const std::pair<const char*, UINT> fileItems[] = {
        {"&Open Plr File", ID_FILE_OPEN_PLR},
        {"&Save Plr File", ID_FILE_SAVE_PLR},
        {"", 0},
        {"&Import from Another Profile...", ID_FILE_IMPORT},
        {"Review &Changes...", ID_FILE_REVIEW_CHANGES},
        {"Restore &Backup...", ID_FILE_RESTORE_BACKUP},
        {"", 0},
        {"E&xit", ID_FILE_EXIT}};
    // The equal count comes first; without it, extra items at the end of the menu would go
    // unnoticed by the loop.
    ASSERT_EQ(GetMenuItemCount(file), static_cast<int>(std::size(fileItems)));
    for (UINT i = 0; i < std::size(fileItems); ++i) {
        EXPECT_EQ(MenuText(file, i), fileItems[i].first);
        EXPECT_EQ(GetMenuItemID(file, static_cast<int>(i)), fileItems[i].second);
    }
    EXPECT_EQ(MenuText(menu, 1), "&Edit");
    HMENU edit = GetSubMenu(menu, 1);
    ASSERT_NE(edit, nullptr);
    // The part after the tab is merely displayed. The keys that work are checked separately, in
    // the accelerator table below. Find uses the accelerator's own ID, so the menu and Ctrl+F send
    // the same command.
    const std::pair<const char*, UINT> editItems[] = {
        {"&Undo\tCtrl+Z", ID_EDIT_UNDO},
        {"&Redo\tCtrl+Y", ID_EDIT_REDO},
        {"", 0},
        {"Edit &Value\tF2", ID_EDIT_VALUE},
        {"&Toggle Value", ID_EDIT_TOGGLE},
        {"Browse for &Path...", ID_EDIT_BROWSE},
        {"", 0},
        {"&Add Key...\tCtrl+Shift+N", ID_EDIT_ADD_KEY},
        {"Re&move Key\tShift+Del", ID_EDIT_REMOVE_KEY},
        {"", 0},
        {"&Find...\tCtrl+F", ID_ACCEL_FIND}};
    ASSERT_EQ(GetMenuItemCount(edit), static_cast<int>(std::size(editItems)));
    for (UINT i = 0; i < std::size(editItems); ++i) {
        EXPECT_EQ(MenuText(edit, i), editItems[i].first);
        EXPECT_EQ(GetMenuItemID(edit, static_cast<int>(i)), editItems[i].second);
    }
    // The numbers are written out, so renumbering one of these IDs in resource.h fails here even
    // if menu and header still agree.
    EXPECT_EQ(ID_EDIT_UNDO, 32780);
    EXPECT_EQ(ID_EDIT_REDO, 32781);
    EXPECT_EQ(ID_EDIT_ADD_KEY, 32801);
    EXPECT_EQ(ID_EDIT_REMOVE_KEY, 32802);
    // The presets are listed between the two separators when the menu opens.
    EXPECT_EQ(MenuText(menu, 2), "&Presets");
    HMENU presets = GetSubMenu(menu, 2);
    ASSERT_NE(presets, nullptr);
    ASSERT_EQ(GetMenuItemCount(presets), 4);
    EXPECT_EQ(MenuText(presets, 0), "&Save as Preset...");
    EXPECT_EQ(GetMenuItemID(presets, 0), static_cast<UINT>(ID_PRESET_SAVE));
    EXPECT_TRUE(GetMenuState(presets, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_TRUE(GetMenuState(presets, 2, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(MenuText(presets, 3), "&Manage Presets...");
    EXPECT_EQ(GetMenuItemID(presets, 3), static_cast<UINT>(ID_PRESET_MANAGE));
    EXPECT_EQ(ID_PRESET_SAVE, 32803);
    EXPECT_EQ(ID_PRESET_MANAGE, 32804);
    EXPECT_EQ(ID_PRESET_FIRST, 32810);
    // Both ends belong to the range: 32810 to 32849 makes 40 IDs.
    EXPECT_EQ(ID_PRESET_LAST - ID_PRESET_FIRST + 1, 40);
    EXPECT_EQ(MenuText(menu, 3), "&Options");
    // Options is a command in the bar itself. If it became a pop-up, GetMenuItemID() would return
    // -1 and this would fail.
    EXPECT_EQ(GetMenuItemID(menu, 3), static_cast<UINT>(ID_OPTIONS));
    EXPECT_TRUE(GetMenuState(menu, 4, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(MenuText(menu, 5), "&Help");
    // cbSize must be filled in before the call, and fMask names the one field wanted. TRUE means
    // that 5 is a position and not an ID. If the call failed, fType would stay 0 and the check
    // below would fail.
    MENUITEMINFOA help = {};
    help.cbSize = sizeof help;
    help.fMask = MIIM_FTYPE;
    GetMenuItemInfoA(menu, 5, TRUE, &help);
    EXPECT_TRUE(help.fType & MFT_RIGHTJUSTIFY);
    HMENU helpMenu = GetSubMenu(menu, 5);
    ASSERT_NE(helpMenu, nullptr);
    EXPECT_EQ(MenuText(helpMenu, 0), "&About");
    EXPECT_EQ(GetMenuItemID(helpMenu, 0), static_cast<UINT>(ID_HELP_ABOUT));

    HACCEL table =
        LoadAcceleratorsA(velkin::winui::Dialog::Instance(), MAKEINTRESOURCEA(IDR_ACCELERATORS));
    ASSERT_NE(table, nullptr);
    // Larger than the nine entries expected: the copy stops at the array's size, so an array of
    // nine could not reveal a tenth.
    ACCEL entries[16] = {};
    ASSERT_EQ(CopyAcceleratorTableA(table, entries, 16), 9);
    // With FVIRTKEY the key is a virtual-key code, which for a letter is its capital in ASCII;
    // hence 'F' with FALT means Alt+F. Save and Redo have two entries each with the same command.
    const ACCEL want[] = {{FVIRTKEY | FALT | FNOINVERT, 'F', ID_ACCEL_OPEN},
                          {FVIRTKEY | FALT | FNOINVERT, 'S', ID_ACCEL_SAVE},
                          {FVIRTKEY | FCONTROL | FNOINVERT, 'S', ID_ACCEL_SAVE},
                          {FVIRTKEY | FCONTROL | FNOINVERT, 'F', ID_ACCEL_FIND},
                          {FVIRTKEY | FCONTROL | FNOINVERT, 'Z', ID_EDIT_UNDO},
                          {FVIRTKEY | FCONTROL | FNOINVERT, 'Y', ID_EDIT_REDO},
                          {FVIRTKEY | FCONTROL | FSHIFT | FNOINVERT, 'Z', ID_EDIT_REDO},
                          {FVIRTKEY | FNOINVERT, VK_F2, ID_EDIT_VALUE},
                          {FVIRTKEY | FCONTROL | FSHIFT | FNOINVERT, 'N', ID_EDIT_ADD_KEY}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(entries[i].fVirt & ~0x80, want[i].fVirt) << i;  // 0x80 marks the last entry
        EXPECT_EQ(entries[i].key, want[i].key) << i;
        EXPECT_EQ(entries[i].cmd, want[i].cmd) << i;
    }

    // Zeroed first, so a string that is absent leaves "" and the comparison fails.
    char text[128] = {};
    LoadStringA(velkin::winui::Dialog::Instance(), IDS_ABOUTBOX, text, sizeof text);
    EXPECT_STREQ(text, "&About Velkin...");

    // Loaded without LR_SHARED, so the icon belongs to the test and has to be destroyed.
    HICON icon = static_cast<HICON>(LoadImageA(
        velkin::winui::Dialog::Instance(), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, 32, 32, 0));
    EXPECT_NE(icon, nullptr);
    if (icon)
        DestroyIcon(icon);
}

// Reads the icon's directory straight from the resource to learn which images it holds, then loads
// each size in turn. The directory is what proves that an image exists, as LoadImage() can also
// stretch another one to fit.
TEST(Resources, IconComesInEverySizeWindowsAsksFor) {
    HINSTANCE module = velkin::winui::Dialog::Instance();
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDR_MAINFRAME), RT_GROUP_ICON);
    ASSERT_NE(found, nullptr);
    const auto* group = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    WORD count;
    // The directory opens with three words: reserved, type and the number of images, at offset 4.
    std::memcpy(&count, group + 4, sizeof count);
    std::vector<int> sizes;
    for (WORD i = 0; i < count; ++i) {
        // Entries of 14 bytes follow the 6-byte header, so the third one (i = 2) begins at 6 + 28
        // = 34.
        const BYTE* entry = group + 6 + 14 * i;  // width, height, colours, ..., bits per pixel
        // The width has a single byte, which cannot hold 256; 0 stands for it.
        sizes.push_back(entry[0] == 0 ? 256 : entry[0]);
        EXPECT_EQ(entry[0], entry[1]);
        WORD bits;
        std::memcpy(&bits, entry + 6, sizeof bits);
        EXPECT_EQ(bits, 32) << "size " << sizes.back();
    }
    // Small icons at 100, 125, 150 and 200 %, large ones at the same, and
    // Explorer's largest view.
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));
    // The expected list above also fixes the order of the images in the directory, smallest first.
    for (int size : sizes) {
        HICON icon = static_cast<HICON>(
            LoadImageA(module, MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info = {};
        // Hands over two new bitmaps, colour and mask, that the caller owns. Both are deleted
        // below along with the icon; otherwise each round would leak GDI objects.
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap = {};
        GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size) << "drawn from its own image, not scaled";
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

namespace {

// The text of the element of that name in the manifest, "" when absent.
std::string ElementText(const std::string& xml, const std::string& name) {
    // The space after the name keeps "dpiAware" from matching "<dpiAwareness", and it also means
    // that an element without attributes is not found. A failed search passes npos on through the
    // next two lines to the empty result. From <dpiAware xmlns="...">true</dpiAware> the last line
    // takes the four characters between '>' and "</".
    const size_t open = xml.find("<" + name + " ");
    const size_t start = open == std::string::npos ? open : xml.find('>', open);
    const size_t end = start == std::string::npos ? start : xml.find("</" + name + ">", start);
    return end == std::string::npos ? "" : xml.substr(start + 1, end - start - 1);
}

}  // namespace

TEST(Resources, ManifestAsksForPerMonitorScalingAndSystemScalingBeforeIt) {
    HINSTANCE module = velkin::winui::Dialog::Instance();
    // Resource ID 1 is where Windows looks for the manifest of a program when it starts it.
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    // The length is passed because a resource does not end in a zero.
    const std::string xml(static_cast<const char*>(LockResource(LoadResource(module, found))),
                          SizeofResource(module, found));
    // Windows 10 from 1607 reads dpiAwareness and takes the first value it
    // knows: per-monitor (v2, whose dialogs rescale themselves) from 1703.
    EXPECT_EQ(ElementText(xml, "dpiAwareness"), "PerMonitorV2, System");
    // The namespace is checked as well as the value: Windows knows a setting by both, so the right
    // word under the wrong address would have no effect.
    EXPECT_NE(
        xml.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"),
        std::string::npos);
    // Older systems read dpiAware only: system-aware.
    EXPECT_EQ(ElementText(xml, "dpiAware"), "true");
    EXPECT_NE(
        xml.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"),
        std::string::npos);
    // This dependency selects version 6 of the common controls, the one with visual styles.
    EXPECT_NE(xml.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos);
}
