#include "editor/VelkinApp.h"

#include <windows.h>

#include "editor/CommandLine.h"
#include "editor/VelkinDlg.h"

bool CVelkinApp::InitInstance(std::string_view arguments) {
    CVelkinDlg dialog;
    dialog.SetStartFile(FileArgument(arguments));
    dialog.DoModal();
    return false;
}
