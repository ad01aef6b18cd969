// Shows the main dialog maximised with a profile loaded, a section and a key
// chosen, when a value is given that value staged for the key (marked, and
// counted on the status line), and words typed in the search field when
// given, for a set time; used for the README's screenshots. Arguments: file
// (as velkin.exe takes it), section, key, seconds, value, search words,
// picture, optionally a profile to import from and the rows to tick (list
// positions, "0,3"): File > Import is then chosen and its dialog stays open;
// optionally more values to stage in the section first
// ("Key=value;Key=value"); and optionally the letter of a menu of the menu
// bar to open, as Alt and that letter open it ("p": the Presets menu, listed
// from its folder as it opens).
//
// With a picture path, the program saves the window with the search field's
// open list (and an open menu) as a .bmp itself: under Wine in Xvfb a drop-down list's own
// window shows black on the screen, so a capture of the screen misses it.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/VelkinDlg.h"
#include "editor/resource.h"

namespace {

CVelkinDlg* g_dialog = nullptr;
std::string g_section = "Driver";
std::string g_key = "Driver Name";
std::string g_value;
std::string g_search;
std::string g_picture;
std::string g_importFrom;
std::string g_ticks = "0,3";
std::string g_moreValues;
std::string g_menu;

// Answers File > Import's question with the profile given.
class ImportFromPicker final : public velkin::PathPicker {
public:
    std::optional<std::filesystem::path> PickFile(HWND, const std::string&, DWORD) override {
        return g_importFrom;
    }
    std::optional<std::filesystem::path> PickFolder(const std::string&) override {
        return std::nullopt;
    }
};

HWND ImportDialog() {
    return FindWindowA(nullptr, "Import Settings");
}

void CALLBACK TickRows(HWND, UINT, UINT_PTR id, DWORD) {
    HWND import = ImportDialog();
    if (!import)
        return;  // not shown yet: next tick
    KillTimer(nullptr, id);
    HWND list = GetDlgItem(import, IDC_IMPORT_LIST);
    std::istringstream rows(g_ticks);
    for (std::string row; std::getline(rows, row, ',');) {
        LVITEMA item = {};
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(2);
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(std::atoi(row.c_str())),
                     reinterpret_cast<LPARAM>(&item));
    }
}

void Choose(int listId, const std::string& name) {
    HWND dialog = g_dialog->Handle();
    HWND list = GetDlgItem(dialog, listId);
    const LRESULT index = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list), TRUE);
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

// Typed, then Tab: the field loses the focus and the value is staged.
void StageShown(const std::string& value) {
    HWND dialog = g_dialog->Handle();
    HWND edit = GetDlgItem(dialog, IDC_NEW_VALUE);
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
    SetWindowTextA(edit, value.c_str());
    SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
    SendMessageA(dialog, WM_NEXTDLGCTL, 0, FALSE);
}

// Down drops the menu the bar has chosen, as it does from the keyboard.
void CALLBACK DropMenu(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostMessageA(g_dialog->Handle(), WM_KEYDOWN, VK_DOWN, 0);
}

void CALLBACK ChooseKey(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    ShowWindow(g_dialog->Handle(), SW_MAXIMIZE);
    Choose(IDC_SECTION_LIST, g_section);
    std::istringstream more(g_moreValues);
    for (std::string pair; std::getline(more, pair, ';');) {
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos)
            continue;
        Choose(IDC_KEY_LIST, pair.substr(0, equals));
        StageShown(pair.substr(equals + 1));
    }
    Choose(IDC_KEY_LIST, g_key);
    if (!g_importFrom.empty()) {
        SetTimer(nullptr, 0, 50, &TickRows);
        PostMessageA(g_dialog->Handle(), WM_COMMAND, ID_FILE_IMPORT, 0);
    }
    HWND dialog = g_dialog->Handle();
    if (!g_value.empty())
        StageShown(g_value);
    if (!g_menu.empty()) {
        PostMessageA(dialog, WM_SYSCOMMAND, SC_KEYMENU, static_cast<unsigned char>(g_menu[0]));
        SetTimer(nullptr, 0, 500, &DropMenu);
    }
    if (g_search.empty())
        return;
    HWND search = GetDlgItem(dialog, IDC_SEARCH);
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(search), TRUE);
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    GetComboBoxInfo(search, &info);
    for (char c : g_search)
        SendMessageA(info.hwndItem, WM_CHAR, static_cast<unsigned char>(c), 1);
}

// Draws the window, then each visible window of this thread above it (the
// open list), where they are on the screen.
void SavePicture(const std::string& path) {
    HWND main = g_dialog->Handle();
    RECT frame;
    GetWindowRect(main, &frame);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC picture = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(picture, bitmap);
    HDC window = GetWindowDC(main);
    BitBlt(picture, 0, 0, width, height, window, 0, 0, SRCCOPY);
    ReleaseDC(main, window);

    COMBOBOXINFO combo = {};
    combo.cbSize = sizeof combo;
    GetComboBoxInfo(GetDlgItem(main, IDC_SEARCH), &combo);
    if (IsWindowVisible(combo.hwndList)) {
        RECT list;
        GetWindowRect(combo.hwndList, &list);
        HDC part = CreateCompatibleDC(screen);
        HBITMAP partBitmap =
            CreateCompatibleBitmap(screen, list.right - list.left, list.bottom - list.top);
        HGDIOBJ oldPart = SelectObject(part, partBitmap);
        PrintWindow(combo.hwndList, part, 0);
        BitBlt(picture, list.left - frame.left, list.top - frame.top, list.right - list.left,
               list.bottom - list.top, part, 0, 0, SRCCOPY);
        SelectObject(part, oldPart);
        DeleteObject(partBitmap);
        DeleteDC(part);
    }
    // An open menu is a window of its own (class #32768), drawn the same way.
    struct Menus {
        HDC picture;
        HDC screen;
        RECT frame;
    } menus{picture, screen, frame};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) -> BOOL {
            char name[16] = {};
            GetClassNameA(hwnd, name, sizeof name);
            if (std::string(name) != "#32768" || !IsWindowVisible(hwnd))
                return TRUE;
            const Menus& m = *reinterpret_cast<const Menus*>(param);
            RECT box;
            GetWindowRect(hwnd, &box);
            HDC part = CreateCompatibleDC(m.screen);
            HBITMAP partBitmap =
                CreateCompatibleBitmap(m.screen, box.right - box.left, box.bottom - box.top);
            HGDIOBJ oldPart = SelectObject(part, partBitmap);
            PrintWindow(hwnd, part, 0);
            BitBlt(m.picture, box.left - m.frame.left, box.top - m.frame.top, box.right - box.left,
                   box.bottom - box.top, part, 0, 0, SRCCOPY);
            SelectObject(part, oldPart);
            DeleteObject(partBitmap);
            DeleteDC(part);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&menus));
    GdiFlush();

    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;  // "BM"
    header.bfOffBits = sizeof header + sizeof info.bmiHeader;
    const DWORD bytes = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
    header.bfSize = header.bfOffBits + bytes;
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(&header, sizeof header, 1, out);
        std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
        std::fwrite(bits, 1, bytes, out);
        std::fclose(out);
    }
    SelectObject(picture, old);
    DeleteObject(bitmap);
    DeleteDC(picture);
    ReleaseDC(nullptr, screen);
}

void CALLBACK TakePicture(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    SavePicture(g_picture);
}

void CALLBACK End(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (HWND import = ImportDialog())
        PostMessageA(import, WM_COMMAND, IDCANCEL, 0);
    EndMenu();
    // Ended directly: the staged value is not to be saved or asked about.
    g_dialog->EndDialog(IDCANCEL);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string file = argc > 1 ? argv[1] : "";
    if (argc > 2)
        g_section = argv[2];
    if (argc > 3)
        g_key = argv[3];
    const int seconds = argc > 4 ? std::atoi(argv[4]) : 10;
    if (argc > 5)
        g_value = argv[5];
    if (argc > 6)
        g_search = argv[6];
    if (argc > 7)
        g_picture = argv[7];
    if (argc > 8)
        g_importFrom = argv[8];
    if (argc > 9)
        g_ticks = argv[9];
    if (argc > 10)
        g_moreValues = argv[10];
    if (argc > 11)
        g_menu = argv[11];

    ImportFromPicker picker;
    CVelkinDlg dialog(nullptr, g_importFrom.empty() ? velkin::SystemPathPicker() : picker);
    dialog.SetStartFile(file);
    g_dialog = &dialog;
    SetTimer(nullptr, 0, 100, &ChooseKey);
    if (!g_picture.empty())
        SetTimer(nullptr, 0, 1500, &TakePicture);
    SetTimer(nullptr, 0, static_cast<UINT>(seconds * 1000), &End);
    dialog.DoModal();
    return 0;
}
