#include <windows.h>

#include "editor/VelkinApp.h"

CVelkinApp theApp;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    theApp.InitInstance();
    return 0;
}
