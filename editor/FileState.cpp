/*
 * Answers two questions about a path: what stamp the file has now, read from its attributes
 * without opening it, and whether it refuses to be written. Both treat a folder like a missing
 * file, and neither keeps state between calls.
 */
#include "editor/FileState.h"

#include <windows.h>

FileState ProbeFile(const std::string& path) {
    FileState state;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return state;
    state.exists = true;
    // Size and time each come as two 32-bit halves: high 1 and low 5 give 4294967301. Widening
    // before the shift keeps the high half's bits.
    state.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    state.written = (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                    data.ftLastWriteTime.dwLowDateTime;
    state.readOnlyAttribute = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    return state;
}

bool CannotBeWritten(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return true;
    // Opened for writing and closed again: nothing is written, the stamp stays.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Other failures, such as a sharing violation, give false.
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_ACCESS_DENIED;
    CloseHandle(file);
    return false;
}
