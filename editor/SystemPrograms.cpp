#include "editor/SystemPrograms.h"

#include <windows.h>
#include <tlhelp32.h>

#include "profile/Utf.h"

namespace velkin {

std::vector<std::string> SystemPrograms::Names() {
    std::vector<std::string> names;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // An empty list can therefore also mean that the snapshot failed.
    if (snapshot == INVALID_HANDLE_VALUE)
        return names;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        // One entry per process: a program running twice is listed twice.
        std::string name = velkin::Utf8(entry.szExeFile);
        if (!name.empty())
            names.push_back(std::move(name));
    }
    CloseHandle(snapshot);
    return names;
}

}  // namespace velkin
