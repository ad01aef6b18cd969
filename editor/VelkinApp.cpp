/*
 * Sets up the main dialog and runs it; the start file must precede DoModal, whose OnInitDialog
 * reads it.
 */
#include "editor/VelkinApp.h"

#include <windows.h>

#include <filesystem>

#include "editor/CommandLine.h"
#include "editor/VelkinDlg.h"

bool CVelkinApp::InitInstance(std::wstring_view arguments) {
    CVelkinDlg dialog;
    dialog.Language().ReadFolders();
    dialog.SetStartFile(std::filesystem::path(velkin::FileArgument(arguments)));
    dialog.DoModal();
    return false;
}
