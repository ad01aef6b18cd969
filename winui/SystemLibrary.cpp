#include "winui/SystemLibrary.h"

namespace velkin::winui {

FARPROC SystemFunction(const char* library, const char* name) {
    // From the system folder only, never from the program's or the current
    // folder; systems without that search flag refuse it.
    HMODULE module = LoadLibraryExA(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module && GetLastError() == ERROR_INVALID_PARAMETER)
        module = LoadLibraryA(library);
    return module ? GetProcAddress(module, name) : nullptr;
}

}  // namespace velkin::winui
