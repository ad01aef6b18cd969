// Shows the main dialog with the profile named in the working folder's
// settings loaded, a section and a key chosen, for a set time; used for the
// README's screenshot. Arguments: section, key, seconds.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "editor/MessageBoxPrompt.h"
#include "editor/VelkinDlg.h"
#include "editor/resource.h"

namespace {

CVelkinDlg* g_dialog = nullptr;
std::string g_section = "Driver";
std::string g_key = "Driver Name";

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
}

void CALLBACK End(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostMessageA(g_dialog->Handle(), WM_COMMAND, ID_FILE_EXIT, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1)
        g_section = argv[1];
    if (argc > 2)
        g_key = argv[2];
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 10;

    CMessageBoxPrompt prompt;
    SetActivePrompt(&prompt);
    CVelkinDlg dialog;
    g_dialog = &dialog;
    SetTimer(nullptr, 0, 100, &ChooseKey);
    SetTimer(nullptr, 0, static_cast<UINT>(seconds * 1000), &End);
    dialog.DoModal();
    SetActivePrompt(nullptr);
    return 0;
}
