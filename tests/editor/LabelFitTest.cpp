// Every text the dialogs show in a control of fixed size fits it, in
// each font the system gives for the faces that stand in for "MS Sans Serif"
// (the template's own face, and the ones Windows and Wine substitute for it):
// each dialog is made from its template with the face replaced, and each
// text is measured with the control's font against the control's width. A
// label too narrow wraps to a second line its height cuts off, or loses its
// end.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "about/resource.h"
#include "editor/resource.h"
#include "player/PlrFile.h"
#include "model/KeyEntry.h"
#include "winui/Dialog.h"

namespace {

INT_PTR CALLBACK PlainProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

size_t AlignUp(size_t offset) {
    return (offset + 3) & ~size_t{3};
}

// Skips a name-or-ordinal field of a template.
size_t SkipNameOrOrdinal(const BYTE* bytes, size_t at) {
    WORD first;
    std::memcpy(&first, bytes + at, 2);
    if (first == 0)
        return at + 2;
    if (first == 0xFFFF)
        return at + 4;
    for (;; at += 2) {
        WORD c;
        std::memcpy(&c, bytes + at, 2);
        if (c == 0)
            return at + 2;
    }
}

// The extended dialog template of the resource, with its font face replaced.
// The items keep their 4-byte alignment: they move by a multiple of four.
std::vector<BYTE> TemplateWithFace(int id, const std::string& face) {
    HINSTANCE module = velkin::winui::Dialog::Instance();
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_DIALOG);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    const size_t size = SizeofResource(module, found);
    size_t at = 26;                     // version, signature, help ID, styles, item count, place
    at = SkipNameOrOrdinal(bytes, at);  // menu
    at = SkipNameOrOrdinal(bytes, at);  // class
    at = SkipNameOrOrdinal(bytes, at);  // title
    const size_t faceStart = at + 6;    // point size, weight, italic, character set
    const size_t itemsStart = AlignUp(SkipNameOrOrdinal(bytes, faceStart));

    std::vector<BYTE> copy(bytes, bytes + faceStart);
    for (char c : face) {
        copy.push_back(static_cast<BYTE>(c));
        copy.push_back(0);
    }
    copy.insert(copy.end(), {0, 0});
    copy.resize(AlignUp(copy.size()), 0);
    copy.insert(copy.end(), bytes + itemsStart, bytes + size);
    return copy;
}

std::string Text(HWND hwnd) {
    char text[512] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

std::string ClassOf(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

// Width of the text in the control's font, '&' marking a mnemonic.
int TextWidth(HWND control, const std::string& text, bool prefixes) {
    HDC dc = GetDC(control);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT rect = {0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), -1, &rect,
              DT_CALCRECT | DT_SINGLELINE | (prefixes ? 0u : DT_NOPREFIX));
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return rect.right - rect.left;
}

std::string FaceOf(HWND dialog) {
    HDC dc = GetDC(dialog);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof face, face);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    return face;
}

// Room a control's text has beside what the control draws around it.
int Decoration(const std::string& className, DWORD style) {
    if (className != "Button")
        return 0;
    switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return GetSystemMetrics(SM_CXMENUCHECK) + 6;
        case BS_GROUPBOX:
            return 16;
        default:
            return 2 * (GetSystemMetrics(SM_CXEDGE) + 2);
    }
}

// The texts the program puts in the main dialog's data fields that must be
// seen whole: every type name, and every key name of the catalogue.
std::vector<std::string> ShownTexts(int id) {
    std::vector<std::string> texts;
    if (id == IDC_KEY_TYPE) {
        for (int type = 0; type < kKeyTypeCount; ++type)
            texts.push_back(KeyTypeName(static_cast<KeyType>(type)));
    } else if (id == IDC_KEY_NAME) {
        CZr_PlrFile empty("");
        for (std::int32_t s = 0; s < CZr_PlrFile::kSectionCount; ++s) {
            for (const char* key = empty.FirstKeyName(s); key; key = empty.NextKeyName(s))
                texts.push_back(key);
        }
    }
    return texts;
}

// The main dialog's fields whose template text is a placeholder the program
// replaces at once.
bool IsDataField(int dialogId, int id) {
    return dialogId == IDD_VELKIN_DIALOG &&
           (id == IDC_KEY_NAME || id == IDC_STORED_VALUE || id == IDC_KEY_TYPE);
}

struct Measured {
    int checked = 0;
};

// Checks every control of the dialog made from the template, unless the
// system gave a font already checked; returns the face it gave.
std::string ExpectTextsFit(int dialogId, const std::string& face, std::set<std::string>& seen,
                           Measured& measured) {
    const std::vector<BYTE> bytes = TemplateWithFace(dialogId, face);
    HWND dialog = CreateDialogIndirectParamA(velkin::winui::Dialog::Instance(),
                                             reinterpret_cast<const DLGTEMPLATE*>(bytes.data()),
                                             nullptr, &PlainProc, 0);
    EXPECT_NE(dialog, nullptr);
    if (!dialog)
        return "";
    const std::string given = FaceOf(dialog);
    if (!seen.insert(given).second) {
        DestroyWindow(dialog);
        return given;
    }
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::string className = ClassOf(child);
        const DWORD style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
        const int id = GetDlgCtrlID(child);
        if (className != "Static" && className != "Button")
            continue;
        if (className == "Static" &&
            ((style & SS_TYPEMASK) > SS_LEFTNOWORDWRAP || (style & SS_TYPEMASK) == SS_SIMPLE))
            continue;  // icons, frames, owner-drawn
        std::vector<std::string> texts =
            IsDataField(dialogId, id) ? ShownTexts(id) : std::vector<std::string>{Text(child)};
        RECT client;
        GetClientRect(child, &client);
        const int room = client.right - Decoration(className, style);
        for (const std::string& text : texts) {
            if (text.empty())
                continue;
            const int width =
                TextWidth(child, text, !(style & SS_NOPREFIX) || className == "Button");
            ++measured.checked;
            EXPECT_LE(width, room)
                << "dialog " << dialogId << ", face \"" << face << "\" (given " << given
                << "), control " << id << " \"" << text << "\": the text needs " << width
                << " px, the control has " << room;
        }
    }
    DestroyWindow(dialog);
    return given;
}

}  // namespace

TEST(LabelFit, EveryTextFitsItsControlInEachSubstituteFont) {
    const int dialogs[] = {IDD_VELKIN_DIALOG, IDD_OPTIONS, IDD_RESTORE_BACKUP, IDD_REVIEW_CHANGES,
                           IDD_ABOUTBOX};
    // The faces of the templates, then the TrueType faces Windows and Wine
    // put in their place.
    const char* faces[] = {"MS Sans Serif", "MS Shell Dlg", "Microsoft Sans Serif", "Tahoma"};
    std::set<std::string> given;
    for (int dialogId : dialogs) {
        std::set<std::string> seen;
        for (const char* face : faces) {
            Measured measured;
            const std::string font = ExpectTextsFit(dialogId, face, seen, measured);
            given.insert(font);
            if (measured.checked == 0)
                continue;  // a font measured already
            EXPECT_GT(measured.checked, 2) << "dialog " << dialogId;
            std::printf("dialog %d, face %s given as %s: %d texts fit\n", dialogId, face,
                        font.c_str(), measured.checked);
        }
    }
    EXPECT_FALSE(given.empty());
}
