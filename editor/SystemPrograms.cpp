#include "editor/SystemPrograms.h"

#include <windows.h>
#include <tlhelp32.h>

std::vector<std::string> CSystemPrograms::Names() {
    std::vector<std::string> names;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return names;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, entry.szExeFile, -1, nullptr, 0,
                                             nullptr, nullptr);
        if (size <= 1)
            continue;
        std::string name(static_cast<std::size_t>(size - 1), '\0');
        WideCharToMultiByte(CP_UTF8, 0, entry.szExeFile, -1, name.data(), size, nullptr, nullptr);
        names.push_back(std::move(name));
    }
    CloseHandle(snapshot);
    return names;
}
