// Every dialog and the main window, made by their own code in every
// language the program has: no text wider than its control (nor taller, for
// a text that wraps), no control outside its dialog, no dialog off its
// screen, no two controls overlapping that do not overlap in English, and
// every menu item the table's text, none wider than the screen. And the
// words reach each dialog: German when German is chosen, English when none is.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GuiTestSupport.h"
#include "TestFiles.h"
#include "about/AboutDlg.h"
#include "about/resource.h"
#include "editor/AddKeyDlg.h"
#include "editor/ImportDlg.h"
#include "editor/ManagePresetsDlg.h"
#include "editor/OptionsDlg.h"
#include "editor/PathPicker.h"
#include "editor/ReviewChangesDlg.h"
#include "editor/RestoreBackupDlg.h"
#include "editor/SavePresetDlg.h"
#include "editor/ShellActions.h"
#include "editor/VelkinDlg.h"
#include "editor/resource.h"
#include "lang/Texts.h"
#include "player/PlrFile.h"
#include "player/Presets.h"
#include "session/Settings.h"
#include "winui/DialogTexts.h"
#include "winui/MessageBox.h"
#include "winui/WideText.h"

namespace {

using velkin::winui::Dialog;

// Answers every request as a user who cancels would, with no path, so that the dialogs can be made
// without a real file dialog ever opening.
class NoPicker final : public velkin::PathPicker {
public:
    std::optional<std::filesystem::path> PickFile(HWND, const std::string&, DWORD) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> PickFolder(const std::string&) override {
        return std::nullopt;
    }
};

// Refuses both actions. The test of the German message boxes relies on OpenFolder returning false:
// that is what makes Manage Presets show its box.
class NoShell final : public velkin::ShellActions {
public:
    bool Recycle(const std::filesystem::path&, std::string*) override { return false; }
    bool OpenFolder(const std::filesystem::path&) override { return false; }
};

// Two values from different sections, which Save as Preset receives from its callback whatever
// scope it asks for.
std::vector<velkin::PresetValue> PresetValues() {
    return {{"Graphic Options", "Fullscreen", "1"}, {"Controls", "Joystick 0 Name", "Wheel"}};
}

// Builds one line for the review dialog. For a removal the case below passes the same text as old
// and new value, since only the flag sets it apart.
velkin::UnsavedChange Change(const char* section, const char* key, const char* from,
                             const char* to, bool remove) {
    velkin::UnsavedChange change;
    change.sectionName = section;
    change.keyName = key;
    change.fileValue = from;
    change.newValue = to;
    change.remove = remove;
    return change;
}

// A dialog of the program as its own code makes it, with data of the kind
// it shows, and a template made without the program's dialog class (the
// Options dialog, whose words its own code puts in): its English texts are
// replaced by the chosen language's, found by the identifiers listed.
struct DialogCase {
    // Also the first part of the test's name, so it must be unique and made of letters and digits
    // only.
    const char* name;
    std::function<std::unique_ptr<Dialog>()> make;  // null: a bare template
    int templateId;
    std::vector<const char*> textIds;  // for a bare template: its texts
    // The caption and one button stand for the dialog's words: GermanWhenChosenEnglishByDefault
    // compares both with the English given here and with the German looked up by these
    // identifiers.
    const char* captionId;
    const char* englishCaption;
    int buttonId;
    const char* buttonTextId;
    const char* englishButton;
};

// One picker and one shell serve all the dialogs; neither holds any state, so one case cannot
// influence another.
NoPicker g_picker;
NoShell g_shell;

// The main window as the program shows it: in a fresh folder, the language
// chosen now as the system's, the test profile open as from the command line.
class OpenMainWindow final : public CVelkinDlg {
public:
    // The members are initialized after the base class but before this body runs, so the profile
    // has already been copied when its path is handed over.
    OpenMainWindow() : CVelkinDlg(nullptr, g_picker, g_shell) {
        SetStartFile(m_profile);
        // The tag is captured while the object is being made, so the language must have been
        // chosen before that; a later choice does not reach this window.
        Language().SetSystemLanguages([tag = velkin::lang::Current().Chosen()] {
            return std::vector<std::string>{tag};
        });
    }

private:
    // Must be declared before m_profile, whose initializer copies the fixture into this folder.
    guitest::TempFolder m_folder;
    std::string m_profile = m_folder.CopyFixture();
};

// The folder is made at the first call and lasts until the program ends, so both preset dialogs
// find the same one however often they are made anew.
std::filesystem::path PresetFolder() {
    static testsupport::ScratchFolder folder("velkin-layout");
    return folder.Path();
}

// The order matters: the parameters of DialogLayout are positions in this table, and
// TheDialogsBoxesSpeakGerman takes positions 3 and 5. Options and the main window occur twice,
// once as a bare template and once made by their own code, so a new row is best added at the end.
const std::vector<DialogCase>& Dialogs() {
    static const std::vector<DialogCase> cases = {
        {"RestoreBackup",
         [] {
             return std::make_unique<velkin::RestoreBackupDialog>(
                 nullptr, std::vector<velkin::BackupInfo>{{"a.plr", "2026-12-01 09:05:07", 12345},
                                                          {"b.plr", "2026-11-30 23:59:01", 1}});
         },
         IDD_RESTORE_BACKUP, {}, "dlg.restore.caption", "Restore Backup", IDOK, "dlg.restore.ok",
         "Restore"},
        {"ReviewChanges",
         [] {
             // One changed value and one removal, so that both kinds of line are on show. Revert
             // and save do nothing, as the layout checks press no button here.
             velkin::ChangeReview review;
             review.list = [] {
                 return std::vector<velkin::UnsavedChange>{
                     Change("Graphic Options", "Fullscreen", "0", "1", false),
                     Change("Controls", "Old Key", "3", "3", true)};
             };
             review.revert = [](const std::vector<velkin::UnsavedChange>&) {};
             review.saveAll = [] {};
             return std::make_unique<velkin::ReviewChangesDialog>(nullptr, review);
         },
         IDD_REVIEW_CHANGES, {}, "dlg.review.caption", "Review Changes", IDC_REVIEW_SAVE_ALL,
         "dlg.review.save-all", "&Save All"},
        {"Import",
         [] {
             std::vector<velkin::ComparisonRow> rows(2);
             // The first row has a value on both sides and the second only the other file's, so a
             // row with one side left empty is laid out too.
             rows[0].key = velkin::KeyRef::Named("Graphic Options", "Fullscreen");
             rows[0].valueA = "0";
             rows[0].valueB = "1";
             rows[1].key = velkin::KeyRef::Named("Controls", "Steering Deadzone");
             rows[1].valueB = "0.05";
             return std::make_unique<velkin::ImportDialog>(nullptr, rows, "C:\\other.plr");
         },
         IDD_IMPORT_SETTINGS, {}, "dlg.import.caption", "Import Settings", IDOK, "dlg.import.ok",
         "&Stage Selected"},
        {"SavePreset",
         [] {
             // The callback supplies the values to tick and reports success, which lets the dialog
             // fill its list without a profile behind it.
             return std::make_unique<velkin::SavePresetDialog>(
                 nullptr, velkin::PresetStore({PresetFolder()}), "Graphic Options",
                 [](velkin::SavePresetDialog::Scope, std::vector<velkin::PresetValue>& values,
                    std::string&) {
                     values = PresetValues();
                     return true;
                 });
         },
         IDD_SAVE_PRESET, {}, "dlg.savepreset.caption", "Save as Preset", IDC_SELECT_NONE,
         "dlg.savepreset.select-none", "Select N&one"},
        {"AddKey",
         [] {
             return std::make_unique<velkin::AddKeyDialog>(
                 nullptr, std::vector<std::string>{"Graphic Options", "Controls"},
                 "Graphic Options",
                 [](const std::string&, const std::string&, const std::string&) {
                     return std::string();
                 });
         },
         IDD_ADD_KEY, {}, "dlg.addkey.caption", "Add Key", IDCANCEL, "dlg.addkey.cancel",
         "Cancel"},
        {"ManagePresets",
         [] {
             return std::make_unique<velkin::ManagePresetsDialog>(
                 nullptr, velkin::PresetStore({PresetFolder()}), g_picker, g_shell);
         },
         IDD_MANAGE_PRESETS, {}, "dlg.presets.caption", "Manage Presets", IDC_PRESET_IMPORT,
         "dlg.presets.import", "&Import Preset File..."},
        {"About", [] { return std::make_unique<CAboutDlg>(); }, IDD_ABOUTBOX, {},
         "dlg.about.caption", "About Velkin", IDC_MAIL_LINK, "dlg.about.mail",
         "Email us! tvx@example.org"},
        {"Options", nullptr, IDD_OPTIONS,
         {"dlg.options.open-last", "dlg.options.confirm", "dlg.options.ask-discard",
          "dlg.options.programs", "dlg.options.ok"},
         "dlg.options.caption", "Qz Edit Options", IDC_CONFIRM_CHECK, "dlg.options.confirm",
         "Confirm Each change before writing to file"},
        // The main window's fixed words; its data fields' placeholders are
        // replaced by data at once, and stay English here.
        {"MainWindow", nullptr, IDD_VELKIN_DIALOG,
         {"main.find", "main.sections", "main.keys", "main.group.key", "main.key-name.label",
          "main.stored.label", "main.info.label", "main.valid.label", "main.browse",
          "main.new.label", "main.type.label", "main.close", "main.open", "main.revert",
          "main.save-key", "main.save-all"},
         "main.caption", "TVX - Torvex Editor", IDC_SAVE_ALL, "main.save-all",
         "Save All Modified"},
        // Options and the main window through their own code: their words
        // put in and the room made for them as the program does.
        {"OptionsDialog",
         [] { return std::make_unique<COptionsDlg>(nullptr, velkin::EditorSettings{}); },
         IDD_OPTIONS, {}, "dlg.options.caption", "Qz Edit Options", IDC_CONFIRM_CHECK,
         "dlg.options.confirm", "Confirm Each change before writing to file"},
        {"OpenMainWindow", [] { return std::make_unique<OpenMainWindow>(); }, IDD_VELKIN_DIALOG,
         {}, "main.caption", "TVX - Torvex Editor", IDC_SAVE_ALL, "main.save-all",
         "Save All Modified"},
    };
    return cases;
}

// TRUE for WM_INITDIALOG lets the system set the first focus; FALSE for the rest leaves each
// message to the default dialog handling.
INT_PTR CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// A dialog on the screen, made either way; gone with the object.
class Shown {
public:
    // A dialog with its own code puts in its words and makes room for them itself, so nothing is
    // left to do after Create. For a bare template the rest of this constructor does that work.
    // Either way the language must be chosen before the object is made.
    explicit Shown(const DialogCase& dialog) {
        if (dialog.make) {
            m_dialog = dialog.make();
            m_hwnd = m_dialog->Create();
            return;
        }
        m_hwnd = CreateDialogParamW(Dialog::Instance(), MAKEINTRESOURCEW(dialog.templateId),
                                    nullptr, &PlainProc, 0);
        // The handle stays null when the dialog could not be made; the layout test asserts on
        // Handle before using it.
        if (!m_hwnd)
            return;
        // The English texts, replaced by the chosen language's.
        velkin::lang::Texts english;
        // Finds a window by what it shows, not by its control ID: a child showing the English of
        // main.save-all gets the chosen language's text for it. A child whose text matches no
        // listed identifier, such as a data field's placeholder, is left alone.
        const auto replace = [&](HWND window, const char* id) {
            if (velkin::winui::WindowTextUtf8(window) == english.Text(id))
                velkin::winui::SetWindowTextUtf8(window, velkin::lang::Text(id));
        };
        replace(m_hwnd, dialog.captionId);
        for (HWND child = GetWindow(m_hwnd, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            for (const char* id : dialog.textIds)
                replace(child, id);
        }
        // Comes after the last replacement, because the fit measures the texts as they stand in
        // the controls.
        velkin::winui::FitToTexts(m_hwnd);
        ShowWindow(m_hwnd, SW_SHOW);
    }
    // The program's own dialog is ended through its object, a bare one directly through its
    // window; if creation failed there is nothing to destroy.
    ~Shown() {
        if (m_dialog)
            m_dialog->Destroy();
        else if (m_hwnd)
            DestroyWindow(m_hwnd);
    }
    // The destructor destroys the window, so a copy would do it a second time.
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;
    HWND Handle() const { return m_hwnd; }

private:
    std::unique_ptr<Dialog> m_dialog;
    HWND m_hwnd = nullptr;
};

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The buffer gets one place more than the length for the closing null, and is then cut to what was
// really copied: for Save it is made 5 long and ends up 4.
std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The text's size in the window's font; width 0: each line whole.
SIZE Extent(HWND window, const std::wstring& text, UINT format, int width = 0) {
    // DT_CALCRECT measures without drawing. The control's own font has to be selected first, as a
    // fresh device context carries another one and the sizes would not be those on the screen; the
    // old font goes back before the context is released.
    HDC dc = GetDC(window);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
    RECT rect = {0, 0, width, 0};
    // With a width the text is wrapped to it and the height grows. A single word wider than that
    // cannot be broken, and then the width returned exceeds the one asked for, which Problems
    // relies on.
    DrawTextW(dc, text.c_str(), -1, &rect,
              DT_CALCRECT | DT_EXPANDTABS | format | (width > 0 ? DT_WORDBREAK : 0u));
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return {rect.right, rect.bottom};
}

// The letters of the text that the window's font, with the fonts the system
// links to it, draws as the box of a missing letter: each drawn alone and
// compared with a character no font has.
std::wstring Missing(HWND window, const std::wstring& text) {
    // Each letter is drawn into a square of this many pixels; the bitmap has 32 bits a pixel, so a
    // drawing can be copied and compared as plain integers.
    constexpr int kSide = 64;
    HDC screen = GetDC(window);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kSide;
    info.bmiHeader.biHeight = -kSide;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
    const auto draw = [&](wchar_t letter) {
        // Wiped before each letter, or the traces of the one before would spoil the comparison.
        PatBlt(dc, 0, 0, kSide, kSide, WHITENESS);
        TextOutW(dc, 2, 2, &letter, 1);
        // GDI may hold drawing calls back in a batch. The pixels are read straight from memory
        // here, so the batch must be carried out first.
        GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        return std::vector<std::uint32_t>(pixels, pixels + kSide * kSide);
    };
    const std::vector<std::uint32_t> box = draw(L'\xFFFF');
    std::wstring missing;
    std::set<wchar_t> seen;
    for (wchar_t letter : text) {
        // ASCII is passed over, and a letter that occurs twice is drawn once: of Größe only the ö
        // and the ß are tried.
        if (letter < 0x80 || !seen.insert(letter).second)
            continue;
        if (draw(letter) == box)
            missing += letter;
    }
    // The old font and bitmap go back in first, because a bitmap still selected into a device
    // context cannot be deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(window, screen);
    return missing;
}

// Lists the direct children in window order. Two dialogs made from the same template give the same
// order, so a position names the same control in English and in another language; Overlaps, Rects
// and Bare all count on this.
std::vector<HWND> Children(HWND dialog) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// Turns the control's screen rectangle into the dialog's client coordinates. A null source window
// means the screen, and the 2 says that the rectangle is passed as two corner points.
RECT InDialog(HWND dialog, HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Returns pairs of positions in Children, the smaller first. Rectangles that merely touch do not
// count: one ending at x = 50 and one starting at 50 have no area in common. A group box overlaps
// what it holds, which is why callers compare with the English pairs instead of expecting none.
std::set<std::pair<std::size_t, std::size_t>> Overlaps(HWND dialog) {
    const std::vector<HWND> children = Children(dialog);
    std::set<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t i = 0; i < children.size(); ++i) {
        for (std::size_t j = i + 1; j < children.size(); ++j) {
            RECT a = InDialog(dialog, children[i]);
            RECT b = InDialog(dialog, children[j]);
            RECT both;
            if (IntersectRect(&both, &a, &b))
                found.insert({i, j});
        }
    }
    return found;
}

// Identifies a control in a report by ID and text: a button with IDCANCEL reads control 2
// "Cancel".
std::string Name(HWND control) {
    std::ostringstream out;
    out << "control " << GetDlgCtrlID(control) << " \""
        << velkin::winui::Utf8(TextOf(control)) << "\"";
    return out.str();
}

// Where the dialog's words do not fit its controls, or its controls its
// dialog; empty when all do.
std::vector<std::string> Problems(HWND dialog,
                                  const std::set<std::pair<std::size_t, std::size_t>>& english) {
    // Each finding becomes one line, and the search goes on after it, so a single run lists
    // everything wrong with a dialog.
    std::vector<std::string> problems;
    const auto report = [&](const std::string& what) { problems.push_back(what); };
    RECT client;
    GetClientRect(dialog, &client);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    for (HWND control : Children(dialog)) {
        const std::string className = ClassOf(control);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
        const std::wstring text = TextOf(control);
        RECT own;
        GetClientRect(control, &own);
        const RECT placed = InDialog(dialog, control);
        if (placed.left < 0 || placed.top < 0 || placed.right > client.right ||
            placed.bottom > client.bottom)
            report(Name(control) + " lies outside the dialog");
        // Needed stays 0 for a control with nothing to measure, which then passes the common width
        // check at the end of the loop. Combo boxes and list views report their own entries and
        // columns and leave it at 0 as well.
        int room = own.right;
        int needed = 0;
        const auto expectLetters = [&] {
            if (const std::wstring missing = Missing(control, text); !missing.empty())
                report(Name(control) + " shows boxes for \"" + velkin::winui::Utf8(missing) +
                       "\": its font lacks them");
        };
        if (className == "Button" && !text.empty()) {
            expectLetters();
            const int width = Extent(control, text, DT_SINGLELINE).cx;
            // The kinds of button are numbers in the low bits of the style, not separate flags, so
            // they must be masked out and compared whole.
            switch (style & BS_TYPEMASK) {
                case BS_CHECKBOX:
                case BS_AUTOCHECKBOX:
                case BS_RADIOBUTTON:
                case BS_AUTORADIOBUTTON:
                    needed = width + GetSystemMetrics(SM_CXMENUCHECK) + 6;
                    break;
                case BS_GROUPBOX:
                    needed = width + 16;
                    break;
                default:
                    // Room for the edge and 2 px of air on either side: with an edge of 2 px, a
                    // text of 60 px needs 60 + 2 * 4 = 68.
                    needed = width + 2 * (edge + 2);
            }
        } else if (className == "Static" && !text.empty() && !(style & SS_ELLIPSISMASK)) {
            const DWORD type = style & SS_TYPEMASK;
            // Without SS_NOPREFIX an ampersand marks the access key and takes no room of its own,
            // so the text is measured the way the control draws it.
            const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0u;
            const bool isText = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT ||
                                type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE;
            if (isText)
                expectLetters();
            if ((type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) &&
                Extent(control, text, prefix).cx > own.right) {
                // Too long for one line: it wraps, and all its lines must show.
                const SIZE wrapped = Extent(control, text, prefix, own.right);
                // Normally no more than the control's width. It is larger when one word alone is
                // too wide to wrap, and the check at the end of the loop then reports it.
                needed = wrapped.cx;
                if (wrapped.cy > own.bottom)
                    report(Name(control) + " needs " + std::to_string(wrapped.cy) +
                           " px of height, has " + std::to_string(own.bottom));
            } else if (isText) {
                // A text on one line, either because it fits or because its style does not wrap:
                // its full width must find room.
                needed = Extent(control, text, prefix | DT_SINGLELINE).cx;
            }
        } else if (className == "ComboBox") {
            const auto count = static_cast<int>(SendMessageW(control, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                wchar_t item[512] = {};
                // The buffer holds 511 characters and the closing null, and CB_GETLBTEXT takes no
                // limit, so a longer entry is skipped and never copied.
                if (SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= 511)
                    continue;
                SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(i),
                             reinterpret_cast<LPARAM>(item));
                // The width of a scroll bar is added for the drop-down arrow, which takes its room
                // from the text.
                const int width = Extent(control, item, DT_NOPREFIX | DT_SINGLELINE).cx +
                                  GetSystemMetrics(SM_CXVSCROLL);
                if (width > room)
                    report(Name(control) + " entry \"" + velkin::winui::Utf8(item) + "\" needs " +
                           std::to_string(width) + " px, has " + std::to_string(room));
            }
        } else if (className == WC_LISTVIEWA) {
            // The column titles belong to a header window inside the list view, so texts and font
            // are asked of that window, while the column widths come from the list.
            HWND header = reinterpret_cast<HWND>(SendMessageW(control, LVM_GETHEADER, 0, 0));
            const auto count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                wchar_t name[256] = {};
                HDITEMW item = {};
                item.mask = HDI_TEXT;
                item.pszText = name;
                item.cchTextMax = 256;
                SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i),
                             reinterpret_cast<LPARAM>(&item));
                if (const std::wstring missing = Missing(header, name); !missing.empty())
                    report(Name(control) + " column \"" + velkin::winui::Utf8(name) +
                           "\" shows boxes: its font lacks them");
                // 12 px are added for the margins round the title: a title of 70 px needs a column
                // of 82.
                const int width = Extent(header, name, DT_NOPREFIX | DT_SINGLELINE).cx + 12;
                const int column = static_cast<int>(
                    SendMessageW(control, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0));
                if (width > column)
                    report(Name(control) + " column \"" + velkin::winui::Utf8(name) + "\" needs " +
                           std::to_string(width) + " px, has " + std::to_string(column));
            }
        }
        if (needed > room)
            report(Name(control) + " needs " + std::to_string(needed) + " px, has " +
                   std::to_string(room));
    }
    const std::vector<HWND> children = Children(dialog);
    // Only overlaps that English does not have are reported; those in the design, such as a group
    // box round its contents, are meant to be there.
    for (const auto& pair : Overlaps(dialog)) {
        if (!english.count(pair))
            report(Name(children[pair.first]) + " overlaps " + Name(children[pair.second]) +
                   ", which it does not in English");
    }
    RECT window;
    GetWindowRect(dialog, &window);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT inside;
    // What the window and the work area have in common equals the window only when the whole of it
    // lies inside; no common part at all is reported as well.
    if (!IntersectRect(&inside, &window, &monitor.rcWork) || !EqualRect(&inside, &window))
        report("the dialog leaves its screen's work area");
    return problems;
}

// The menu's items by command and the texts the table gives them; Undo and
// Redo are named after their steps, with nothing to undo as the plain word
// and the shortcut's hint.
struct MenuText {
    // Identifies the item in the menu. Popup titles have no command, so they are missing from the
    // table below and only their widths are checked.
    UINT command;
    // The item's entry in the table. For Undo and Redo it serves only to tell whether English has
    // a shortcut hint; the words they show come from plainId and shortcutId.
    const char* textId;
    const char* plainId = nullptr;
    const char* shortcutId = nullptr;
};
// A command listed here but absent from the menu is reported, so this table and the menu resource
// have to change together.
const MenuText kMenuTexts[] = {
    {ID_FILE_OPEN_PLR, "menu.file.open"},
    {ID_FILE_SAVE_PLR, "menu.file.save"},
    {ID_FILE_IMPORT, "menu.file.import"},
    {ID_FILE_REVIEW_CHANGES, "menu.file.review"},
    {ID_FILE_RESTORE_BACKUP, "menu.file.restore"},
    {ID_FILE_EXIT, "menu.file.exit"},
    {ID_EDIT_UNDO, "menu.edit.undo", "menu.edit.undo.plain", "menu.shortcut.undo"},
    {ID_EDIT_REDO, "menu.edit.redo", "menu.edit.redo.plain", "menu.shortcut.redo"},
    {ID_EDIT_VALUE, "menu.edit.value"},
    {ID_EDIT_TOGGLE, "menu.edit.toggle"},
    {ID_EDIT_BROWSE, "menu.edit.browse"},
    {ID_EDIT_ADD_KEY, "menu.edit.add"},
    {ID_EDIT_REMOVE_KEY, "menu.edit.remove"},
    {ID_ACCEL_FIND, "menu.edit.find"},
    {ID_PRESET_SAVE, "menu.presets.save"},
    {ID_PRESET_MANAGE, "menu.presets.manage"},
    {ID_OPTIONS, "menu.options"},
    {ID_HELP_ABOUT, "menu.help.about"},
};

// The width a menu item's text takes in the menu's font: its words, the
// hint after a tab, and the room for a check mark on either side.
int MenuItemWidth(HWND window, const std::wstring& text) {
    // Menus are drawn in a font from the system's settings and not in the window's, so it is
    // fetched and made here; being this function's own, it is deleted at the end, after the old
    // one is selected back.
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    int width = 2 * GetSystemMetrics(SM_CXMENUCHECK);
    std::size_t start = 0;
    // Splits the text at tabs and adds up the parts, with one check mark's width between two. For
    // a mark of 15 px and parts of 60 and 40 px: 30 to begin with, 60 + 15 makes 105, and 40 more
    // makes 145.
    for (std::size_t tab = text.find(L'\t');; tab = text.find(L'\t', start)) {
        const std::wstring part = text.substr(start, tab == std::wstring::npos ? tab : tab - start);
        RECT rect = {0, 0, 0, 0};
        DrawTextW(dc, part.c_str(), -1, &rect, DT_CALCRECT | DT_SINGLELINE);
        width += rect.right + (tab == std::wstring::npos ? 0 : GetSystemMetrics(SM_CXMENUCHECK));
        if (tab == std::wstring::npos)
            break;
        start = tab + 1;
    }
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    DeleteObject(font);
    return width;
}

// Walks the menu by position and calls itself for each popup, so nested menus are measured too. A
// null menu adds nothing.
void MenuWidths(HWND window, HMENU menu, std::vector<std::string>& problems) {
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    for (int at = 0; menu && at < GetMenuItemCount(menu); ++at) {
        wchar_t text[512] = {};
        if (GetMenuStringW(menu, static_cast<UINT>(at), text, 512, MF_BYPOSITION) > 0) {
            const int width = MenuItemWidth(window, text);
            if (width > screen)
                problems.push_back("menu item \"" + velkin::winui::Utf8(text) + "\" needs " +
                                   std::to_string(width) + " px, the screen has " +
                                   std::to_string(screen));
        }
        if (HMENU popup = GetSubMenu(menu, at))
            MenuWidths(window, popup, problems);
    }
}

// Where the window's menu is not the table's words, or is wider than the
// screen; empty when it is neither (and for a dialog without a menu).
std::vector<std::string> MenuProblems(HWND window) {
    std::vector<std::string> problems;
    HMENU bar = GetMenu(window);
    // Dialogs without a menu bar end here with an empty list, so the caller can ask for every
    // dialog alike.
    if (!bar)
        return problems;
    for (const MenuText& item : kMenuTexts) {
        wchar_t text[512] = {};
        // Looking up by command also searches the popups, so the bar alone is enough to reach
        // every item. An empty text counts as missing.
        if (GetMenuStringW(bar, item.command, text, 512, MF_BYCOMMAND) <= 0) {
            problems.push_back("no menu item " + std::to_string(item.command));
            continue;
        }
        // Undo and Redo are put together from an ampersand, the plain word, a tab and the hint,
        // which is what they show while there is no step to name; other items are taken from the
        // table as they stand.
        const std::string expected =
            item.plainId ? "&" + velkin::lang::Text(item.plainId) + "\t" +
                               velkin::lang::Text(item.shortcutId)
                         : velkin::lang::Text(item.textId);
        if (velkin::winui::Utf8(text) != expected)
            problems.push_back("menu item " + std::to_string(item.command) + " shows \"" +
                               velkin::winui::Utf8(text) + "\", the table \"" + expected + "\"");
        // The hint of a shortcut, where English gives one.
        const bool hint = velkin::lang::Texts().Text(item.textId).find('\t') != std::string::npos;
        // Compared in both directions: a translation that lost the tab is reported, and so is one
        // that has a tab where English has none.
        if (hint != (std::wstring(text).find(L'\t') != std::wstring::npos))
            problems.push_back("menu item " + std::to_string(item.command) +
                               (hint ? " lacks its shortcut's hint" : " has a hint English lacks"));
    }
    MenuWidths(window, bar, problems);
    // The system menu carries the added About item, so its widths are checked too; its words are
    // not compared with the table.
    MenuWidths(window, GetSystemMenu(window, FALSE), problems);
    return problems;
}

// The controls come in the order of Children and the dialog itself last, in screen coordinates, so
// a dialog that changed its size or place shows up as well.
std::vector<RECT> Rects(HWND dialog) {
    std::vector<RECT> rects;
    for (HWND child : Children(dialog))
        rects.push_back(InDialog(dialog, child));
    RECT window;
    GetWindowRect(dialog, &window);
    rects.push_back(window);
    return rects;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += "\n  " + line;
    return all;
}

// The languages are asked of the program, so a newly added one is tested without a change here.
std::vector<std::string> Tags() {
    std::vector<std::string> tags;
    for (const velkin::lang::Language& language : velkin::lang::Current().Languages())
        tags.push_back(language.tag);
    return tags;
}

class ChosenLanguage {
public:
    // Must be made before the dialog whose words it decides, and goes after it, as objects of a
    // scope are destroyed in reverse order. It goes back to English and not to the language
    // before, so two of them should not be nested.
    explicit ChosenLanguage(const std::string& tag) { velkin::lang::Current().Choose(tag); }
    ~ChosenLanguage() { velkin::lang::Current().Choose("en"); }
};

// The parameter is a position in Dialogs() and a language tag.
class DialogLayout
    : public testing::TestWithParam<std::tuple<std::size_t, std::string>> {};

TEST_P(DialogLayout, EveryTextFitsItsControlAndEveryControlItsDialog) {
    const DialogCase& dialog = Dialogs()[std::get<0>(GetParam())];
    const std::string& tag = std::get<1>(GetParam());
    // The English overlaps are taken first, before another language is chosen, and that window is
    // closed again so that only the one under test is open.
    std::set<std::pair<std::size_t, std::size_t>> english;
    {
        Shown shown(dialog);
        ASSERT_NE(shown.Handle(), nullptr);
        english = Overlaps(shown.Handle());
    }
    ChosenLanguage chosen(tag);
    Shown shown(dialog);
    ASSERT_NE(shown.Handle(), nullptr);
    std::vector<std::string> problems = Problems(shown.Handle(), english);
    // A bare template's menu keeps the resource's English.
    if (dialog.make)
        for (const std::string& problem : MenuProblems(shown.Handle()))
            problems.push_back(problem);
    EXPECT_TRUE(problems.empty()) << dialog.name << " in " << tag << ":" << Joined(problems);
}

// Filled before main, because gtest must know every parameter when it registers the tests.
std::vector<std::string> g_tags = Tags();

INSTANTIATE_TEST_SUITE_P(
    EveryDialogInEveryLanguage, DialogLayout,
    testing::Combine(testing::Range<std::size_t>(0, Dialogs().size()), testing::ValuesIn(g_tags)),
    [](const testing::TestParamInfo<DialogLayout::ParamType>& info) {
        // Test names may not contain a hyphen, so a tag of the form xx-YY becomes xx_YY; the first
        // dialog in German is named RestoreBackup_de.
        std::string tag = std::get<1>(info.param);
        for (char& c : tag)
            if (c == '-')
                c = '_';
        return std::string(Dialogs()[std::get<0>(info.param)].name) + "_" + tag;
    });

// In English every text fits as designed: the fit moves nothing.
TEST(DialogLayoutEnglish, TheFitLeavesEveryDialogAsDesigned) {
    for (const DialogCase& dialog : Dialogs()) {
        std::vector<RECT> designed;
        // Each dialog is made twice, first with the fit switched off to get the template's own
        // places, then with it on. The switch holds for the whole program, so it is back on before
        // the second dialog is made.
        velkin::winui::SetFitting(false);
        {
            Shown shown(dialog);
            designed = Rects(shown.Handle());
        }
        velkin::winui::SetFitting(true);
        Shown shown(dialog);
        const std::vector<RECT> fitted = Rects(shown.Handle());
        // The loop below uses one index for both lists, so they must be equally long.
        ASSERT_EQ(fitted.size(), designed.size()) << dialog.name;
        for (std::size_t i = 0; i < fitted.size(); ++i)
            EXPECT_TRUE(EqualRect(&fitted[i], &designed[i])) << dialog.name << ", window " << i;
    }
}

// The check above can fail: without the fit, German is cut somewhere.
TEST(DialogLayoutWithoutFit, GermanIsCut) {
    ChosenLanguage chosen("de");
    velkin::winui::SetFitting(false);
    std::vector<std::string> all;
    for (const DialogCase& dialog : Dialogs()) {
        Shown shown(dialog);
        // The dialog's own overlaps are passed as the permitted ones, so no overlap is reported
        // here and the findings come from texts and edges alone.
        for (const std::string& problem : Problems(shown.Handle(), Overlaps(shown.Handle())))
            all.push_back(std::string(dialog.name) + ": " + problem);
    }
    // Switched on again at once, since the tests that follow expect the fit.
    velkin::winui::SetFitting(true);
    EXPECT_FALSE(all.empty());
    std::printf("Without the fit, in German:%s\n", Joined(all).c_str());
}

// Options and the main window through their own code are cut in German
// without the fit: the check above sees what the fit does for them.
TEST(DialogLayoutWithoutFit, OptionsAndTheMainWindowAreCutInGerman) {
    for (const char* name : {"OptionsDialog", "OpenMainWindow"}) {
        for (const DialogCase& dialog : Dialogs()) {
            if (std::string(dialog.name) != name)
                continue;
            // Unlike the test above, this one takes the overlaps from the English dialog, with the
            // fit still on, so controls that newly overlap in German count as findings too.
            std::set<std::pair<std::size_t, std::size_t>> english;
            {
                Shown shown(dialog);
                english = Overlaps(shown.Handle());
            }
            ChosenLanguage chosen("de");
            velkin::winui::SetFitting(false);
            std::vector<std::string> cut;
            {
                Shown shown(dialog);
                cut = Problems(shown.Handle(), english);
            }
            velkin::winui::SetFitting(true);
            EXPECT_FALSE(cut.empty()) << name;
            std::printf("%s without the fit, in German:%s\n", name, Joined(cut).c_str());
        }
    }
}

// The words reach each dialog: German when chosen, English when none is.
TEST(DialogWords, GermanWhenChosenEnglishByDefault) {
    for (const DialogCase& dialog : Dialogs()) {
        if (!dialog.make)
            continue;  // a bare template: its words are the test's own doing
        if (dialog.templateId == IDD_VELKIN_DIALOG)
            continue;  // its caption names the file; its words are LanguageTest's
        {
            Shown shown(dialog);
            EXPECT_EQ(velkin::winui::WindowTextUtf8(shown.Handle()), dialog.englishCaption)
                << dialog.name;
            EXPECT_EQ(velkin::winui::WindowTextUtf8(GetDlgItem(shown.Handle(), dialog.buttonId)),
                      dialog.englishButton)
                << dialog.name;
        }
        ChosenLanguage chosen("de");
        const std::string caption = velkin::lang::Text(dialog.captionId);
        const std::string button = velkin::lang::Text(dialog.buttonTextId);
        // If the German were the same as the English, the comparisons below would pass even for a
        // dialog that ignores the language, so the two must differ first.
        ASSERT_NE(caption, dialog.englishCaption) << dialog.name;
        ASSERT_NE(button, dialog.englishButton) << dialog.name;
        Shown shown(dialog);
        EXPECT_EQ(velkin::winui::WindowTextUtf8(shown.Handle()), caption) << dialog.name;
        EXPECT_EQ(velkin::winui::WindowTextUtf8(GetDlgItem(shown.Handle(), dialog.buttonId)),
                  button)
            << dialog.name;
    }
}

}  // namespace

namespace {

// The dialogs' own message boxes speak the chosen language: Manage Presets
// when the folder cannot be shown, Save as Preset when nothing is ticked.
TEST(DialogWords, TheDialogsBoxesSpeakGerman) {
    ChosenLanguage chosen("de");
    std::vector<velkin::winui::MessageBoxRequest> shown;
    // Records each request and answers OK in place of a real box, which would wait for a user. The
    // handler refers to the local list above, so the previous one must be put back before the test
    // ends.
    const velkin::winui::MessageBoxHandler previous = velkin::winui::SetMessageBoxHandler(
        [&](const velkin::winui::MessageBoxRequest& request) {
            shown.push_back(request);
            return IDOK;
        });
    {
        // Taken by position; the name is checked right after, so a changed order of the table
        // fails here with a clear message.
        Shown presets(Dialogs()[5]);
        ASSERT_STREQ(Dialogs()[5].name, "ManagePresets");
        // The shell given to this dialog refuses to open folders, so the click leads to the
        // message box.
        SendMessageW(GetDlgItem(presets.Handle(), IDC_PRESET_OPEN_FOLDER), BM_CLICK, 0, 0);
    }
    {
        Shown save(Dialogs()[3]);
        ASSERT_STREQ(Dialogs()[3].name, "SavePreset");
        // A name is given and then every tick removed, so that the missing ticks are what the
        // dialog complains about when OK is pressed.
        velkin::winui::SetWindowTextUtf8(GetDlgItem(save.Handle(), IDC_PRESET_NAME), "Nass");
        SendMessageW(GetDlgItem(save.Handle(), IDC_SELECT_NONE), BM_CLICK, 0, 0);
        SendMessageW(GetDlgItem(save.Handle(), IDOK), BM_CLICK, 0, 0);
    }
    velkin::winui::SetMessageBoxHandler(previous);
    // Exactly one box from each dialog, in the order of the identifiers below; the loop reads both
    // entries.
    ASSERT_EQ(shown.size(), 2u);
    const char* ids[] = {"msg.presets.folder-not-opened", "dlg.savepreset.none-ticked"};
    velkin::lang::Texts english;
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(shown[i].text, velkin::lang::Text(ids[i]));
        EXPECT_NE(shown[i].text, english.Text(ids[i]));
    }
}

}  // namespace

namespace {

// Restore Backup writes each backup's time as the language writes dates and
// the words around its size in the form the language's plural rule picks;
// the size keeps its plain digits, as the file's own measure.
TEST(DialogWords, BackupLinesAsEachLanguageWritesThem) {
    // The sizes are picked for the plural rules: Russian uses different forms for 3 and 5, Polish
    // 22 takes the form for numbers ending in 2 to 4 (but not 12 to 14), and Japanese has a single
    // form even for 1. The expected lines are UTF-8, partly written as bytes.
    const struct {
        const char* tag;
        std::uint64_t size;
        const char* line;
    } cases[] = {
        {"en", 12345, "2026-12-01 09:05:07  (12345 bytes)"},
        {"en", 1, "2026-12-01 09:05:07  (1 byte)"},
        {"de", 12345, "01.12.2026 09:05:07  (12345 Bytes)"},
        {"ru", 3, "01.12.2026 09:05:07  (3 \xD0\xB1\xD0\xB0\xD0\xB9\xD1\x82\xD0\xB0)"},
        {"ru", 5, "01.12.2026 09:05:07  (5 \xD0\xB1\xD0\xB0\xD0\xB9\xD1\x82)"},
        {"pl", 22, "01.12.2026 09:05:07  (22 bajty)"},
        {"ja", 1, "2026/12/01 09:05:07  (1 \xE3\x83\x90\xE3\x82\xA4\xE3\x83\x88)"},
    };
    for (const auto& row : cases) {
        ChosenLanguage chosen(row.tag);
        velkin::RestoreBackupDialog dialog(
            nullptr, std::vector<velkin::BackupInfo>{{"a.plr", "2026-12-01 09:05:07", row.size}});
        ASSERT_NE(dialog.Create(), nullptr);
        HWND list = GetDlgItem(dialog.Handle(), IDC_BACKUP_LIST);
        wchar_t text[256] = {};
        // LB_GETTEXT takes no buffer size and copies the whole line, so its length is checked
        // against the 256 places first.
        ASSERT_LT(SendMessageW(list, LB_GETTEXTLEN, 0, 0), 255);
        SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(velkin::winui::Utf8(text), row.line) << row.tag << " " << row.size;
        dialog.Destroy();
    }
}

}  // namespace

namespace {

// How the fit makes room, on real templates with texts too long for them.
struct Bare {
    // A template without the program's dialog code and without any fit at first, so a test can
    // note the places, put in a long text, call the fit itself and compare.
    explicit Bare(int templateId)
        : hwnd(CreateDialogParamW(Dialog::Instance(), MAKEINTRESOURCEW(templateId), nullptr,
                                  &PlainProc, 0)) {}
    ~Bare() { DestroyWindow(hwnd); }
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;
    // Looks the control up again at each call, so the same position gives its place before and
    // after the fit.
    RECT At(std::size_t child) const { return InDialog(hwnd, Children(hwnd)[child]); }
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    SIZE Client() const {
        RECT client;
        GetClientRect(hwnd, &client);
        return {client.right, client.bottom};
    }
    void Set(std::size_t child, const std::wstring& text) const {
        SetWindowTextW(Children(hwnd)[child], text.c_str());
    }
    HWND hwnd;
};

// Restore Backup: label (0) alone on its row over the list (1), Restore (2)
// and Cancel (3) on the bottom row, Cancel at the right margin.
TEST(Fit, AParagraphAloneOnItsRowWrapsAndWhatIsBelowMovesDown) {
    Bare dialog(IDD_RESTORE_BACKUP);
    const RECT label = dialog.At(0);
    const RECT list = dialog.At(1);
    const RECT cancel = dialog.At(3);
    const SIZE client = dialog.Client();
    dialog.Set(0, L"The backups of the profile that is open in the editor, listed with the "
                  L"newest of them first and the oldest last:");
    velkin::winui::FitToTexts(dialog.hwnd);
    const RECT wrapped = dialog.At(0);
    // The height the label gained, by which everything below must move: if it grows from 16 to 48
    // px, the list and the bottom row go down by 32 and the dialog gets 32 higher. The list keeps
    // its own height, and the width stays as it was.
    const LONG grown = (wrapped.bottom - wrapped.top) - (label.bottom - label.top);
    EXPECT_GT(grown, 0);
    EXPECT_EQ(wrapped.left, label.left);
    EXPECT_EQ(wrapped.right, label.right);
    EXPECT_EQ(dialog.At(1).top, list.top + grown);
    EXPECT_EQ(dialog.At(1).bottom, list.bottom + grown);
    EXPECT_EQ(dialog.At(3).top, cancel.top + grown);
    EXPECT_EQ(dialog.Client().cy, client.cy + grown);
    EXPECT_EQ(dialog.Client().cx, client.cx);
}

TEST(Fit, AButtonGrowsItsRowMovesAlongAndTheDialogWidens) {
    Bare dialog(IDD_RESTORE_BACKUP);
    const RECT list = dialog.At(1);
    const RECT restore = dialog.At(2);
    const RECT cancel = dialog.At(3);
    const SIZE client = dialog.Client();
    // A button's text stays on one line, so the button can only get wider, not higher; the height
    // of the dialog is checked to be unchanged.
    dialog.Set(2, L"Restore the chosen backup over the profile");
    velkin::winui::FitToTexts(dialog.hwnd);
    const RECT grownButton = dialog.At(2);
    const RECT moved = dialog.At(3);
    EXPECT_EQ(grownButton.left, restore.left);
    EXPECT_GT(grownButton.right, restore.right);
    // Cancel keeps its gap and its size, at the right margin still.
    EXPECT_EQ(moved.left - grownButton.right, cancel.left - restore.right);
    EXPECT_EQ(moved.right - moved.left, cancel.right - cancel.left);
    // The dialog widens by as much as Cancel moved, so the margin on the right stays the same.
    EXPECT_EQ(dialog.Client().cx - moved.right, client.cx - cancel.right);
    EXPECT_EQ(dialog.Client().cy, client.cy);
    // The list kept to the right margin: it grew with the dialog.
    EXPECT_EQ(dialog.At(1).left, list.left);
    EXPECT_EQ(dialog.At(1).right, moved.right);
}

// Options: the group box (3) holds the tick boxes; one of them grows, and
// the box grows round it.
TEST(Fit, AGroupBoxGrowsRoundWhatItHolds) {
    Bare dialog(IDD_OPTIONS);
    const RECT check = dialog.At(2);
    const RECT group = dialog.At(3);
    dialog.Set(2, L"Confirm each and every change before it is written to the file on disk");
    velkin::winui::FitToTexts(dialog.hwnd);
    const RECT grownCheck = dialog.At(2);
    const RECT grownGroup = dialog.At(3);
    EXPECT_GT(grownCheck.right, check.right);
    // The distance from the tick box to the right side of the group box is kept, so the box grows
    // by exactly as much as the tick box did, with its left side in place.
    EXPECT_EQ(grownGroup.right - grownCheck.right, group.right - check.right);
    EXPECT_EQ(grownGroup.left, group.left);
    EXPECT_LE(grownGroup.right, dialog.Client().cx);
}

}  // namespace

namespace {

// The About box in Russian: the credits' version line, and the feedback
// mail's subject in the address as %XX of its UTF-8.
TEST(DialogWords, TheAboutBoxsCreditsAndMailInRussian) {
    ChosenLanguage chosen("ru");
    CAboutDlg about;
    // Read before Create, so the address is already made when the object is; the language
    // therefore has to be chosen before it. The letters outside ASCII become their UTF-8 bytes,
    // the first one D0 9E and so %D0%9E, while the spaces and TVX stay as they are.
    EXPECT_EQ(about.MailLink().Target(),
              "mailto:tvx@example.org?Subject=%D0%9E%D1%82%D0%B7%D1%8B%D0%B2 %D0%BE TVX");
    ASSERT_NE(about.Create(), nullptr);
    // There must be a first line before front() may be called.
    ASSERT_FALSE(about.Credits().Lines().empty());
    EXPECT_EQ(about.Credits().Lines().front(),
              velkin::lang::Format("about.version", {CAboutDlg::kVersion}));
    // Guards the check above, which would also hold if the Russian table still had the English
    // words.
    EXPECT_NE(about.Credits().Lines().front(), "TVX - Torvex Editor Version " +
                                                   std::string(CAboutDlg::kVersion));
    about.Destroy();
}

}  // namespace
