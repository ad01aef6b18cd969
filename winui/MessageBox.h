#pragma once
// Every message box of the program goes through ShowMessageBox, so that tests
// can answer them with a script instead of a window.
#include <windows.h>

#include <functional>
#include <string>

namespace velkin::winui {

// Text and caption are UTF-8: a message may name any file.
struct MessageBoxRequest {
    HWND owner;
    std::string text;
    std::string caption;
    UINT flags;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Shows the box (MessageBoxW) unless a handler is installed; returns the button ID.
int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags);

// Installs a handler for every later box (empty restores MessageBoxW); returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace velkin::winui
