// The yardsticks of the launch benchmark: a program that shows one dialog
// from a resource and runs it until it is closed, with no code of the
// editor's. Built as an empty dialog, and as the editor's main dialog from
// the editor's own resources (manifest included) with the libraries the
// editor links: what the editor's start costs before any code of its own. A third build adds the
// libraries the editor linked before it loaded them on first use.
#include <windows.h>

#ifdef VELKIN_LAUNCH_LIBRARIES
#include <commctrl.h>
#endif
#ifdef VELKIN_LAUNCH_LIBRARIES_BEFORE
#include <commdlg.h>
#include <objbase.h>
#include <shellapi.h>
#endif

#ifndef VELKIN_LAUNCH_DIALOG
#define VELKIN_LAUNCH_DIALOG 1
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
#ifdef VELKIN_LAUNCH_LIBRARIES
    // Referenced, never called: linked, so loaded at start as the editor's are.
    volatile bool never = GetTickCount() == 0xFFFFFFFF;
    if (never) {
        InitCommonControls();
#ifdef VELKIN_LAUNCH_LIBRARIES_BEFORE
        GetOpenFileNameA(nullptr);
        CoUninitialize();
        DragFinish(nullptr);
#endif
    }
#endif
    DialogBoxParamA(instance, MAKEINTRESOURCEA(VELKIN_LAUNCH_DIALOG), nullptr, &Proc, 0);
    return 0;
}
