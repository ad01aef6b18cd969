// Shows the main dialog with the profile named in the working folder's
// settings loaded, a section and a key chosen and, when a value is given, that
// value staged for the key (marked, and counted on the status line), for a set
// time; used for the README's screenshots. Arguments: section, key, seconds,
// value, and optionally a profile to import from and the rows to tick (list
// positions, "0,3"): File > Import is then chosen and its dialog stays open.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "editor/MessageBoxPrompt.h"
#include "editor/VelkinDlg.h"
#include "editor/resource.h"

namespace {

CVelkinDlg* g_dialog = nullptr;
std::string g_section = "Driver";
std::string g_key = "Driver Name";
std::string g_value;
std::string g_importFrom;
std::string g_ticks = "0,3";

// Answers File > Import's question with the profile given.
class ImportFromPicker final : public IPathPicker {
public:
    std::optional<std::string> PickFile(HWND, const std::string&, DWORD) override {
        return g_importFrom;
    }
    std::optional<std::string> PickFolder(const std::string&) override { return std::nullopt; }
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

void CALLBACK ChooseKey(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    Choose(IDC_SECTION_LIST, g_section);
    Choose(IDC_KEY_LIST, g_key);
    if (!g_importFrom.empty()) {
        SetTimer(nullptr, 0, 50, &TickRows);
        PostMessageA(g_dialog->Handle(), WM_COMMAND, ID_FILE_IMPORT, 0);
    }
    if (g_value.empty())
        return;
    // Typed, then Tab: the field loses the focus and the value is staged.
    HWND dialog = g_dialog->Handle();
    HWND edit = GetDlgItem(dialog, IDC_NEW_VALUE);
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
    SetWindowTextA(edit, g_value.c_str());
    SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
    SendMessageA(dialog, WM_NEXTDLGCTL, 0, FALSE);
}

void CALLBACK End(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (HWND import = ImportDialog())
        PostMessageA(import, WM_COMMAND, IDCANCEL, 0);
    // Ended directly: the staged value is not to be saved or asked about.
    g_dialog->EndDialog(IDCANCEL);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1)
        g_section = argv[1];
    if (argc > 2)
        g_key = argv[2];
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 10;
    if (argc > 4)
        g_value = argv[4];
    if (argc > 5)
        g_importFrom = argv[5];
    if (argc > 6)
        g_ticks = argv[6];

    CMessageBoxPrompt prompt;
    SetActivePrompt(&prompt);
    ImportFromPicker picker;
    CVelkinDlg dialog(nullptr, g_importFrom.empty() ? SystemPathPicker() : picker);
    g_dialog = &dialog;
    SetTimer(nullptr, 0, 100, &ChooseKey);
    SetTimer(nullptr, 0, static_cast<UINT>(seconds * 1000), &End);
    dialog.DoModal();
    SetActivePrompt(nullptr);
    return 0;
}
