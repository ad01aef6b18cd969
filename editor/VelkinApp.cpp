#include "editor/VelkinApp.h"

#include <winsock2.h>
#include <windows.h>

#include "editor/CommandLine.h"
#include "editor/VelkinDlg.h"
#include "editor/resource.h"
#include "winui/MessageBox.h"

namespace {

int StartWindowsSockets() {
    WSADATA data;
    return WSAStartup(MAKEWORD(1, 1), &data);
}

std::string LoadResourceString(UINT id) {
    char text[256] = {};
    LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    return text;
}

}  // namespace

CVelkinApp::CVelkinApp() : m_startSockets(&StartWindowsSockets) {}

CVelkinApp::CVelkinApp(SocketStartup startSockets) : m_startSockets(std::move(startSockets)) {}

bool CVelkinApp::InitInstance(std::string_view arguments) {
    if (m_startSockets() != 0) {
        winui::ShowMessageBox(nullptr, LoadResourceString(IDS_SOCKETS_INIT_FAILED),
                              winui::AppName(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }

    CVelkinDlg dialog;
    dialog.SetStartFile(FileArgument(arguments));
    dialog.DoModal();
    return false;
}
