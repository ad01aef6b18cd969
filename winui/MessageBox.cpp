#include "winui/MessageBox.h"

#include <utility>

#include "winui/WideText.h"

namespace velkin::winui {

namespace {

MessageBoxHandler& Handler() {
    // Built on first use, so a handler can be installed even during another file's static
    // initialization.
    static MessageBoxHandler handler;
    return handler;
}

}  // namespace

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
    if (const MessageBoxHandler& handler = Handler()) {
        return handler(MessageBoxRequest{owner, text, caption, flags});
    }
    return MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), flags);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

}  // namespace velkin::winui
