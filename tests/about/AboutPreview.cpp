// Shows the About box with the credits part-way up, for the screenshot in
// docs/ (tools/screenshot.sh). Ends by itself after the given seconds.
#include <windows.h>

#include <cstdlib>

#include "about/AboutDlg.h"

namespace {
CAboutDlg* g_dialog = nullptr;
int g_steps = 0;
}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 8;
    g_steps = argc > 2 ? std::atoi(argv[2]) : 150;
    CAboutDlg dlg;
    g_dialog = &dlg;
    // Once it is up: advance the text into view at once, rather than waiting.
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        if (g_dialog->Handle() == nullptr) {
            return;
        }
        KillTimer(nullptr, id);
        for (int i = 0; i < g_steps; ++i) {
            g_dialog->Credits().AdvanceFrame();
        }
    });
    SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000,
             [](HWND, UINT, UINT_PTR, DWORD) { g_dialog->EndDialog(IDOK); });
    dlg.DoModal();
    return 0;
}
