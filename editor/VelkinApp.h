#pragma once
// The application: prepares the platform, runs the main dialog modally, and
// ends when it closes. The command line may name a file to open at start.
// No loop of its own.
#include <functional>
#include <string_view>

class CVelkinApp {
public:
    // startSockets returns WSAStartup's result; tests replace it.
    using SocketStartup = std::function<int()>;
    CVelkinApp();
    explicit CVelkinApp(SocketStartup startSockets);

    // Runs the whole program; false in every case, the process then ends.
    // arguments: the command line after the program's own name.
    bool InitInstance(std::string_view arguments = {});

private:
    SocketStartup m_startSockets;
};

// The one application object.
extern CVelkinApp theApp;
