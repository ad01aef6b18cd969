#include <windows.h>

#include "editor/VelkinApp.h"

CVelkinApp theApp;

// The runtime gives the command line without the program's own name.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
    theApp.InitInstance(arguments ? arguments : "");
    return 0;
}
