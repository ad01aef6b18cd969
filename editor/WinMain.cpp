#include <windows.h>

#include "editor/VelkinApp.h"

CVelkinApp theApp;

// The runtime gives the command line without the program's own name, wide:
// a path on it may hold any character.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR arguments, int) {
    theApp.InitInstance(arguments ? arguments : L"");
    return 0;
}
