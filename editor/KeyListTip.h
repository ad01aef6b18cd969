#pragma once
// A tip over the Keys list that shows a row's whole value where the list cuts
// it ("150.0..." in the row, the number in the tip). The row under the mouse
// is followed through the list's mouse moves; the owner says what a row's
// tip is ("" for a value shown whole, and then no tip shows).
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace velkin {

class KeyListTip {
public:
    using TextOf = std::function<std::string(int row)>;

    KeyListTip() = default;
    ~KeyListTip();
    KeyListTip(const KeyListTip&) = delete;
    KeyListTip& operator=(const KeyListTip&) = delete;

    // The tip's notifications go to owner, which passes them to OnNotify.
    void Attach(HWND owner, HWND list, TextOf textOf);
    void Detach();
    // The mouse moved over the list, to a point of its client area.
    void MouseMoved(LPARAM point);
    // The list changed under the mouse (another section, other values).
    void Forget();
    // What the tip shows for the row under the mouse now; "" for none.
    const std::string& Text() const { return m_text; }
    // True when the notification was the tip's own (its text asked for).
    bool OnNotify(const NMHDR& header);

private:
    HWND m_tip = nullptr;
    HWND m_list = nullptr;
    TextOf m_textOf;
    std::optional<int> m_row;  // the row under the mouse, if any
    std::string m_text;
    std::wstring m_wide;
};

}  // namespace velkin
