// For the keystroke test, which types as a user does: waits for a top-level
// window whose title begins with the given text and for its control of that
// ID (showing the given text, when one is given), then prints the control's
// place on the screen, "left top right bottom". Exit 1 when the deadline
// passes first.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

struct Search {
    std::string title;
    HWND found = nullptr;
};

BOOL CALLBACK Visit(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    char title[512] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    if (IsWindowVisible(hwnd) && std::string(title).rfind(search->title, 0) == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The control's text now: GetWindowText would give another program's
// control's first caption, not what it shows.
std::string Text(HWND hwnd) {
    char text[1024] = {};
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                             SMTO_ABORTIFHUNG, 1000, &copied))
        return "";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: control_rect <title start> <control id> [<text shown>]\n");
        return 2;
    }
    const int id = std::atoi(argv[2]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        Search search{argv[1]};
        EnumWindows(&Visit, reinterpret_cast<LPARAM>(&search));
        HWND control = search.found ? GetDlgItem(search.found, id) : nullptr;
        RECT rect = {};
        if (control && IsWindowVisible(control) && (argc < 4 || Text(control) == argv[3]) &&
            GetWindowRect(control, &rect)) {
            std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "no control %d of a window \"%s...\"\n", id, argv[1]);
    return 1;
}
