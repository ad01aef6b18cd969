#pragma once
// The wait cursor while a command does work that can take a while (a save,
// a restore, an import's comparison): set when the work starts, the cursor
// before it put back when it ends. The window takes no input meanwhile, so
// the cursor is the one sign that it is busy.
#include <windows.h>

namespace velkin {

class WaitCursor {
public:
    WaitCursor() : m_before(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(m_before); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_before;
};

}  // namespace velkin
