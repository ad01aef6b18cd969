#pragma once
// One window's messages seen before its own procedure, through the common
// controls' subclassing: the one way the program's controls take over a
// window (the search field, the hyperlink, the credits). The handler gets
// every message; what it leaves (nothing returned) goes on to the window.
// The subclass goes with Detach, with the object, or when the window is
// destroyed: WM_NCDESTROY reaches the handler after the subclass is gone.
#include <windows.h>

#include <functional>
#include <optional>

namespace velkin::winui {

class Subclass {
public:
    // A result ends the message there; nothing passes it on.
    using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM, LPARAM)>;

    Subclass() = default;
    ~Subclass();
    Subclass(const Subclass&) = delete;
    Subclass& operator=(const Subclass&) = delete;

    // False when hwnd is no window, this subclass is attached already, or the
    // system refuses.
    bool Attach(HWND hwnd, Handler handler);
    void Detach();
    HWND Handle() const { return m_hwnd; }

    // The window's own processing of a message, now (from inside the
    // handler, to act after it).
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) const;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                 DWORD_PTR data);

    HWND m_hwnd = nullptr;
    Handler m_handler;
};

}  // namespace velkin::winui
