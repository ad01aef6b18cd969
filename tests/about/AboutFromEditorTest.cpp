// The About box reached from the main editor dialog: the Help menu's About
// (32774) and the system menu's item (16, whatever the low four bits say).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "about/resource.h"
#include "session/Settings.h"
#include "editor/VelkinDlg.h"
#include "tests/about/GuiSupport.h"

namespace {

// A working folder of the test's own, so no editor settings file is found.
class ScratchFolder {
public:
    ScratchFolder() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        m_path = std::string(temp) + "velkin-about-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(m_path.c_str(), nullptr);
        GetCurrentDirectoryA(MAX_PATH, temp);
        m_previous = temp;
        SetCurrentDirectoryA(m_path.c_str());
    }
    ~ScratchFolder() {
        SetCurrentDirectoryA(m_previous.c_str());
        DeleteFileW(velkin::SettingsPathIn(m_path).c_str());
        RemoveDirectoryA(m_path.c_str());
    }

private:
    std::string m_path;
    std::string m_previous;
};

struct Seen {
    int opened = 0;
    std::string mailLabel;
    bool creditsAnimated = false;
};
Seen g_seen;

HWND FindAboutBox() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM out) {
            char caption[64] = {};
            GetWindowTextA(hwnd, caption, sizeof caption);
            if (IsWindowVisible(hwnd) && std::string(caption) == "About Velkin") {
                *reinterpret_cast<HWND*>(out) = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// What the credits control shows now, as 32-bit pixels.
std::vector<std::uint32_t> Snapshot(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    HDC window = GetDC(hwnd);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, r.right, r.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, r.right, r.bottom, window, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), r.right, -r.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(r.right) * r.bottom);
    GetDIBits(memory, bitmap, 0, r.bottom, pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(hwnd, window);
    return pixels;
}

// From inside the About box's modal loop: look, wait for the animation to
// change what the credits show, close.
void CALLBACK Watch(HWND, UINT, UINT_PTR, DWORD) {
    static int ticks = 0;
    static std::vector<std::uint32_t> first;
    HWND about = FindAboutBox();
    if (about == nullptr) {
        ticks = 0;
        return;
    }
    const std::vector<std::uint32_t> now = Snapshot(GetDlgItem(about, IDC_CREDITS));
    if (ticks == 0) {
        first = now;
        char label[128] = {};
        GetWindowTextA(GetDlgItem(about, IDC_MAIL_LINK), label, sizeof label);
        g_seen.mailLabel = label;
        ++g_seen.opened;
    } else if (now != first) {
        g_seen.creditsAnimated = true;
    }
    if (++ticks > 40 || g_seen.creditsAnimated) {
        ticks = 0;
        PostMessageA(about, WM_COMMAND, IDOK, 0);
    }
}

TEST(AboutFromEditor, MenuAndSystemMenuOpenTheAboutBox) {
    ScratchFolder folder;
    CVelkinDlg editor;
    ASSERT_NE(editor.Create(), nullptr);
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &Watch);

    // Each returns once the About box it opened has closed.
    g_seen = {};
    SendMessageA(editor.Handle(), WM_COMMAND, MAKEWPARAM(32774, 0), 0);
    EXPECT_EQ(g_seen.opened, 1);
    EXPECT_EQ(g_seen.mailLabel, "Email us! tvx@example.org");
    EXPECT_TRUE(g_seen.creditsAnimated);

    SendMessageA(editor.Handle(), WM_SYSCOMMAND, 0x0010, 0);
    EXPECT_EQ(g_seen.opened, 2);
    SendMessageA(editor.Handle(), WM_SYSCOMMAND, 0x0013, 0);  // the low bits are the system's
    EXPECT_EQ(g_seen.opened, 3);

    KillTimer(nullptr, timer);
    EXPECT_EQ(FindAboutBox(), nullptr);
    editor.Destroy();
}

}  // namespace
