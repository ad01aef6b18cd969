#include "winui/Subclass.h"

#include <commctrl.h>

namespace velkin::winui {

Subclass::~Subclass() {
    Detach();
}

bool Subclass::Attach(HWND hwnd, Handler handler) {
    if (m_hwnd || !IsWindow(hwnd))
        return false;
    // The object's address tells its subclass from others on the same window.
    if (!SetWindowSubclass(hwnd, &Subclass::Proc, reinterpret_cast<UINT_PTR>(this),
                           reinterpret_cast<DWORD_PTR>(this)))
        return false;
    m_hwnd = hwnd;
    m_handler = std::move(handler);
    return true;
}

void Subclass::Detach() {
    if (m_hwnd)
        RemoveWindowSubclass(m_hwnd, &Subclass::Proc, reinterpret_cast<UINT_PTR>(this));
    // m_handler stays set, because Proc still calls it after detaching on WM_NCDESTROY.
    m_hwnd = nullptr;
}

LRESULT Subclass::Default(UINT message, WPARAM wParam, LPARAM lParam) const {
    return DefSubclassProc(m_hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Subclass::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR data) {
    auto* self = reinterpret_cast<Subclass*>(data);
    // Holds while Attach has not yet stored m_hwnd: the handler is not set either, so messages
    // pass by.
    if (self->m_hwnd != hwnd)
        return DefSubclassProc(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The window goes: the subclass first, then the owner hears of it.
        self->Detach();
        // A local copy, and self is not touched afterwards, so the handler may delete this object.
        const Handler handler = self->m_handler;
        handler(message, wParam, lParam);
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    if (const std::optional<LRESULT> result = self->m_handler(message, wParam, lParam))
        return *result;
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace velkin::winui
