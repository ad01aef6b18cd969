#pragma once
// Windows message pumping for GUI tests: every wait is for a condition, to a
// deadline, never a fixed sleep.
#include <windows.h>

#include <chrono>
#include <functional>

namespace testsupport {

// Processes pending messages until pred holds or the deadline passes;
// returns pred(). A quit message is put back for the loop that owns it.
// `seen`, when given, is shown every message before it is dispatched.
bool PumpUntil(const std::function<bool()>& pred,
               std::chrono::milliseconds timeout = std::chrono::seconds(10),
               const std::function<void(const MSG&)>& seen = {});

// Processes the messages pending now.
void PumpPending();

// Processes messages until `count` messages of the given kind have been
// dispatched to window (WM_TIMER of one timer, say): for a test that must
// show that something does NOT happen while a known number of events pass.
bool PumpUntilSeen(HWND window, UINT message, WPARAM wParam, int count,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace testsupport
