/*
 * Runs a message loop inside a test: PumpUntil empties the queue, tests the condition, then sleeps
 * briefly until the deadline, and the other two functions are built on it.
 */
#include "Pump.h"

namespace testsupport {

bool PumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout,
               const std::function<void(const MSG&)>& seen) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return pred();
            }
            if (seen)
                seen(msg);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Tested only after the queue is drained and before the deadline is looked at, so a zero
        // timeout still processes what is pending, as PumpPending needs.
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Wakes on new input or after 10 ms, so a condition that changes without a message is
        // noticed too.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void PumpPending() {
    PumpUntil([] { return true; }, std::chrono::milliseconds(0));
}

bool PumpUntilSeen(HWND window, UINT message, WPARAM wParam, int count,
                   std::chrono::milliseconds timeout) {
    int dispatched = 0;
    return PumpUntil([&] { return dispatched >= count; }, timeout, [&](const MSG& msg) {
        if (msg.hwnd == window && msg.message == message && msg.wParam == wParam)
            ++dispatched;
    });
}

}  // namespace testsupport
