#pragma once
// The application: prepares the platform, runs the main dialog modally, and
// ends when it closes. No command line, no loop of its own.
#include <functional>

class CVelkinApp {
public:
    // startSockets returns WSAStartup's result; tests replace it.
    using SocketStartup = std::function<int()>;
    CVelkinApp();
    explicit CVelkinApp(SocketStartup startSockets);

    // Runs the whole program; false in every case, the process then ends.
    bool InitInstance();

private:
    SocketStartup m_startSockets;
};

// The one application object.
extern CVelkinApp theApp;
