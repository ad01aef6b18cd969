#pragma once
// Functions of the system libraries that only a few commands need (the file
// dialog, the folder browser, a drop of files, opening a link), loaded when
// first called: every library linked to the program is loaded before it
// starts, and under Wine each one costs the start several milliseconds.
#include <windows.h>

namespace velkin::winui {

// The function, or nullptr when the library or the function is missing.
FARPROC SystemFunction(const char* library, const char* name);

// The same as a pointer of the function's own type, for example
// SystemFunction<decltype(DragFinish)>("shell32.dll", "DragFinish").
template <class Function>
Function* SystemFunction(const char* library, const char* name) {
    // Through void (*)(): the one pointer type a function pointer may pass
    // through without the compiler's warning.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(SystemFunction(library, name)));
}

}  // namespace velkin::winui
