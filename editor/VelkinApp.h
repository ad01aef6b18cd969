#pragma once
// The application: runs the main dialog modally and ends when it closes. The
// command line may name a file to open at start. No loop of its own.
#include <string_view>

class CVelkinApp {
public:
    // Runs the whole program; false in every case, the process then ends.
    // arguments: the command line after the program's own name, wide.
    bool InitInstance(std::wstring_view arguments = {});
};

// The one application object.
extern CVelkinApp theApp;
