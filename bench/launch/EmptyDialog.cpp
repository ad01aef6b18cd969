// The yardstick of the launch benchmark: a program that shows one empty
// dialog from a resource and runs it until it is closed. Built in variants
// that add, one at a time, what the editor's start adds before its own code:
// the editor's manifest, and the system libraries it links and the socket
// layer it starts.
#ifdef VELKIN_LAUNCH_IMPORTS
#include <winsock2.h>
#endif
#include <windows.h>

#ifdef VELKIN_LAUNCH_IMPORTS
#include <commdlg.h>
#include <objbase.h>
#include <shellapi.h>
#include <commctrl.h>
#endif

namespace {

INT_PTR CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hwnd, LOWORD(wParam));
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
#ifdef VELKIN_LAUNCH_IMPORTS
    WSADATA data;
    WSAStartup(MAKEWORD(1, 1), &data);
    // Referenced so that the libraries are loaded as the editor's are.
    volatile bool never = GetTickCount() == 0xFFFFFFFF;
    if (never) {
        GetOpenFileNameA(nullptr);
        CoUninitialize();
        DragFinish(nullptr);
        InitCommonControls();
    }
#endif
    DialogBoxParamA(instance, MAKEINTRESOURCEA(1), nullptr, &Proc, 0);
    return 0;
}
