// The main window, maximised, with the sample profile open (Windows only):
// drawing the Keys list of the largest section with its values, staged
// marks and warning colours (the rows on screen, and every row of the
// section into a bitmap); choosing each section until its keys are drawn;
// the layout of the maximised window alone, and a
// whole resize of it (the system's own work on the window included, with
// and without the paint that follows). Run it on a
// screen of the size to measure: the window takes that screen. Then a
// profile of 20,000 keys, 10,000 of them in one section the catalogue lacks:
// the window opening it, a switch to that section, and a redraw of its keys.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "editor/VelkinDlg.h"
#include "editor/WindowLayout.h"
#include "editor/resource.h"
#include "LargeProfile.h"
#include "SamplePath.h"

namespace {

// The messages waiting now, handled as the program's loop would: a window
// left without its loop piles up the system's events and slows every call.
void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void Command(HWND dialog, int id, int code, HWND control) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

// The main window on a copy of the sample, maximised, the section with the
// most keys shown, some keys staged: in range, and out of it.
class OpenWindow {
public:
    OpenWindow() {
        char temp[MAX_PATH] = {};
        GetTempPathA(sizeof temp, temp);
        m_copy = std::string(temp) + "velkin-bench-window.plr";
        CopyFileA(SamplePath().c_str(), m_copy.c_str(), FALSE);
        m_dialog.SetStartFile(m_copy);
        m_hwnd = m_dialog.Create();
        ShowWindow(m_hwnd, SW_MAXIMIZE);
        HWND sections = GetDlgItem(m_hwnd, IDC_SECTION_LIST);
        m_keys = GetDlgItem(m_hwnd, IDC_KEY_LIST);
        int largest = 0;
        for (int i = 0, most = -1; i < SendMessageA(sections, LB_GETCOUNT, 0, 0); ++i) {
            SendMessageA(sections, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            Command(m_hwnd, IDC_SECTION_LIST, LBN_SELCHANGE, sections);
            const int count = static_cast<int>(SendMessageA(m_keys, LB_GETCOUNT, 0, 0));
            if (count > most) {
                most = count;
                largest = i;
            }
        }
        SendMessageA(sections, LB_SETCURSEL, static_cast<WPARAM>(largest), 0);
        Command(m_hwnd, IDC_SECTION_LIST, LBN_SELCHANGE, sections);
        // Every seventh key staged, every other one of them beyond any range.
        HWND edit = GetDlgItem(m_hwnd, IDC_NEW_VALUE);
        for (int i = 0; i < Rows(); i += 7) {
            SendMessageA(m_keys, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            Command(m_hwnd, IDC_KEY_LIST, LBN_SELCHANGE, m_keys);
            SendMessageA(m_hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
            SetWindowTextA(edit, (i / 7) % 2 ? "99999999" : "1");
            SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
            SendMessageA(m_hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_keys), TRUE);
        }
        UpdateWindow(m_hwnd);
        Pump();
    }
    ~OpenWindow() {
        m_dialog.Destroy();
        DeleteFileA(m_copy.c_str());
    }

    HWND Handle() const { return m_hwnd; }
    HWND Keys() const { return m_keys; }
    int Rows() const { return static_cast<int>(SendMessageA(m_keys, LB_GETCOUNT, 0, 0)); }
    std::size_t Staged() { return m_dialog.Session().UnsavedCount(); }

private:
    CVelkinDlg m_dialog;
    std::string m_copy;
    HWND m_hwnd = nullptr;
    HWND m_keys = nullptr;
};

OpenWindow& Window() {
    static OpenWindow window;
    Pump();
    return window;
}

void BM_PaintKeyList(benchmark::State& state) {
    OpenWindow& window = Window();
    for (auto _ : state) {
        RedrawWindow(window.Keys(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        state.PauseTiming();
        Pump();
        state.ResumeTiming();
    }
    RECT client;
    GetClientRect(window.Keys(), &client);
    const int height = static_cast<int>(SendMessageA(window.Keys(), LB_GETITEMHEIGHT, 0, 0));
    state.counters["rows"] = window.Rows();
    state.counters["rows_on_screen"] = height > 0 ? client.bottom / height : 0;
    state.counters["staged"] = static_cast<double>(window.Staged());
}
BENCHMARK(BM_PaintKeyList)->Unit(benchmark::kMillisecond);

// Every row of the section drawn as the list asks, into a bitmap.
void BM_DrawEveryKeyRow(benchmark::State& state) {
    OpenWindow& window = Window();
    RECT client;
    GetClientRect(window.Keys(), &client);
    const int height = static_cast<int>(SendMessageA(window.Keys(), LB_GETITEMHEIGHT, 0, 0));
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const int rows = window.Rows();
    for (auto _ : state) {
        for (int i = 0; i < rows; ++i) {
            DRAWITEMSTRUCT item = {};
            item.CtlType = ODT_LISTBOX;
            item.CtlID = IDC_KEY_LIST;
            item.itemID = static_cast<UINT>(i);
            item.itemAction = ODA_DRAWENTIRE;
            item.hwndItem = window.Keys();
            item.hDC = dc;
            item.rcItem = RECT{0, 0, client.right, height};
            item.itemData = static_cast<ULONG_PTR>(
                SendMessageA(window.Keys(), LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
            SendMessageA(window.Handle(), WM_DRAWITEM, IDC_KEY_LIST,
                         reinterpret_cast<LPARAM>(&item));
        }
        GdiFlush();
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_DrawEveryKeyRow)->Unit(benchmark::kMillisecond);

// The maximised window given a size a little smaller, then its own again,
// as a change of the screen's work area does: two layouts per iteration.
void Resize(benchmark::State& state, bool paint) {
    OpenWindow& window = Window();
    RECT full;
    GetWindowRect(window.Handle(), &full);
    const int width = full.right - full.left;
    const int height = full.bottom - full.top;
    for (auto _ : state) {
        for (int shrink : {40, 0}) {
            SetWindowPos(window.Handle(), nullptr, full.left, full.top, width - shrink,
                         height - shrink, SWP_NOZORDER | SWP_NOACTIVATE);
            if (paint)
                UpdateWindow(window.Handle());
            state.PauseTiming();
            Pump();
            state.ResumeTiming();
        }
    }
    state.counters["width"] = width;
    state.counters["height"] = height;
    state.counters["layouts_per_iteration"] = 2;
}

// The layout alone, as WM_SIZE runs it in the maximised window: the main
// dialog's own table over its controls, with designed places that differ
// by one percent from one iteration to the next, so that every control
// moves.
void BM_LayoutMaximised(benchmark::State& state) {
    OpenWindow& window = Window();
    velkin::WindowLayout layout;
    layout.Capture(window.Handle());
    bool smaller = true;
    for (auto _ : state) {
        layout.Rescale(smaller ? 100 : 99, smaller ? 99 : 100);
        smaller = !smaller;
        layout.Apply(window.Handle());
        state.PauseTiming();
        Pump();
        state.ResumeTiming();
    }
    RECT client;
    GetClientRect(window.Handle(), &client);
    state.counters["width"] = client.right;
    state.counters["height"] = client.bottom;
}
BENCHMARK(BM_LayoutMaximised)->Unit(benchmark::kMillisecond);

void BM_ResizeMaximised(benchmark::State& state) {
    Resize(state, false);
}
BENCHMARK(BM_ResizeMaximised)->Unit(benchmark::kMillisecond);

void BM_ResizeMaximisedAndPaint(benchmark::State& state) {
    Resize(state, true);
}
BENCHMARK(BM_ResizeMaximisedAndPaint)->Unit(benchmark::kMillisecond);

// Choosing a section as a click does, until its keys are drawn: the list
// filled and painted. Each iteration first shows another section (not
// timed), so every one is a real switch. One run per section; the Driver
// section's figure is the yardstick the others are held to.
void BM_SwitchSection(benchmark::State& state) {
    OpenWindow& window = Window();
    HWND sections = GetDlgItem(window.Handle(), IDC_SECTION_LIST);
    const int count = static_cast<int>(SendMessageA(sections, LB_GETCOUNT, 0, 0));
    const int target = static_cast<int>(state.range(0));
    if (target >= count) {
        state.SkipWithError("no such section");
        return;
    }
    const int other = target == 0 ? 1 : 0;
    auto choose = [&](int index) {
        SendMessageA(sections, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        Command(window.Handle(), IDC_SECTION_LIST, LBN_SELCHANGE, sections);
        UpdateWindow(window.Handle());
    };
    for (auto _ : state) {
        state.PauseTiming();
        choose(other);
        Pump();
        state.ResumeTiming();
        choose(target);
    }
    char name[128] = {};
    SendMessageA(sections, LB_GETTEXT, static_cast<WPARAM>(target), reinterpret_cast<LPARAM>(name));
    state.SetLabel(name);
    state.counters["keys"] = window.Rows();
}
BENCHMARK(BM_SwitchSection)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Arg(6)
    ->Arg(7)
    ->Arg(8)
    ->Arg(9)
    ->Arg(10)
    ->Arg(11)
    ->Unit(benchmark::kMillisecond);

// The window on the large profile, maximised, its big section shown.
class LargeWindow {
public:
    LargeWindow() {
        char temp[MAX_PATH] = {};
        GetTempPathA(sizeof temp, temp);
        m_copy = std::string(temp) + "velkin-bench-window-large.plr";
        std::ofstream(m_copy, std::ios::binary) << LargeProfile();
        m_dialog.SetStartFile(m_copy);
        m_hwnd = m_dialog.Create();
        ShowWindow(m_hwnd, SW_MAXIMIZE);
        m_sections = GetDlgItem(m_hwnd, IDC_SECTION_LIST);
        m_keys = GetDlgItem(m_hwnd, IDC_KEY_LIST);
        m_big =
            static_cast<int>(SendMessageA(m_sections, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(kBigSection)));
        Choose(m_big);
        Pump();
    }
    ~LargeWindow() {
        m_dialog.Destroy();
        DeleteFileA(m_copy.c_str());
    }
    void Choose(int index) {
        SendMessageA(m_sections, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        Command(m_hwnd, IDC_SECTION_LIST, LBN_SELCHANGE, m_sections);
        UpdateWindow(m_hwnd);
    }
    const std::string& Path() const { return m_copy; }
    int Big() const { return m_big; }
    HWND Keys() const { return m_keys; }
    int Rows() const { return static_cast<int>(SendMessageA(m_keys, LB_GETCOUNT, 0, 0)); }

private:
    CVelkinDlg m_dialog;
    std::string m_copy;
    HWND m_hwnd = nullptr;
    HWND m_sections = nullptr;
    HWND m_keys = nullptr;
    int m_big = -1;
};

LargeWindow& Large() {
    static LargeWindow window;
    Pump();
    return window;
}

// The window made and drawn with the large profile as its start file (its
// first parse included: every iteration opens the file afresh).
void BM_OpenLargeProfileWindow(benchmark::State& state) {
    const std::string path = Large().Path();
    for (auto _ : state) {
        CVelkinDlg dialog;
        dialog.SetStartFile(path);
        HWND hwnd = dialog.Create();
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        UpdateWindow(hwnd);
        state.PauseTiming();
        Pump();
        dialog.Destroy();
        Pump();
        state.ResumeTiming();
    }
    state.counters["keys"] = kKeys;
}
BENCHMARK(BM_OpenLargeProfileWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the first section to the one of 10,000 keys outside the catalogue,
// until its keys are drawn.
void BM_SwitchToLargeSection(benchmark::State& state) {
    LargeWindow& window = Large();
    if (window.Big() < 0) {
        state.SkipWithError("no big section");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        window.Choose(0);
        Pump();
        state.ResumeTiming();
        window.Choose(window.Big());
    }
    state.counters["keys"] = window.Rows();
}
BENCHMARK(BM_SwitchToLargeSection)->Unit(benchmark::kMillisecond);

// A redraw of the Keys list showing the 10,000 keys: only the rows in view
// are worked out and drawn.
void BM_PaintLargeSectionKeyList(benchmark::State& state) {
    LargeWindow& window = Large();
    for (auto _ : state) {
        RedrawWindow(window.Keys(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        state.PauseTiming();
        Pump();
        state.ResumeTiming();
    }
    state.counters["rows"] = window.Rows();
}
BENCHMARK(BM_PaintLargeSectionKeyList)->Unit(benchmark::kMillisecond);

}  // namespace
