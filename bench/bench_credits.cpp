// One step of the About box's credits animation (stars, text surface,
// perspective copy) at the size the About box gives the control: 341 x 150
// dialog units of an 8-point "MS Sans Serif" dialog. It must stay a small
// fraction of the 75 ms timer period.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "about/AboutDlg.h"
#include "about/StarWarsCtrl.h"

namespace {

// An empty dialog with the About box's font, only to map dialog units.
std::vector<WORD> DialogTemplate() {
    std::vector<WORD> t(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    DLGTEMPLATE header{};
    header.style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    header.cx = 372;
    header.cy = 233;
    std::memcpy(t.data(), &header, sizeof header);
    t.push_back(0);  // no menu
    t.push_back(0);  // standard class
    t.push_back(0);  // no title
    t.push_back(8);  // point size
    for (const char* c = "MS Sans Serif"; *c; ++c) {
        t.push_back(static_cast<WORD>(*c));
    }
    t.push_back(0);
    return t;
}

INT_PTR CALLBACK NoProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

struct Host {
    HWND dialog = nullptr;
    HWND control = nullptr;
    RECT client{};

    Host() {
        std::vector<WORD> t = DialogTemplate();
        dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                            reinterpret_cast<DLGTEMPLATE*>(t.data()), nullptr,
                                            &NoProc, 0);
        RECT r{15, 14, 15 + 341, 14 + 150};
        MapDialogRect(dialog, &r);
        control =
            CreateWindowExA(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, "STATIC", "",
                            WS_CHILD | WS_VISIBLE | SS_CENTER, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, dialog, nullptr, GetModuleHandleA(nullptr), nullptr);
        ShowWindow(dialog, SW_SHOW);
        GetClientRect(control, &client);
    }
    ~Host() { DestroyWindow(dialog); }
};

void Prepare(CStarWarsCtrl& credits, const Host& host) {
    credits.Attach(host.control);
    // Steps are driven by the benchmark alone.
    KillTimer(host.control, CStarWarsCtrl::kTimerId);
    credits.SetStarStep(30);
    credits.SetScrollStep(1);
    credits.AddLine(CAboutDlg::VersionLine());
    credits.AddLine("");
    credits.AddLine("Written by Torvex Software, 2024-2026");
    credits.AddLine("");
    credits.AddLine("Torvex Software (https://example.com/tvx).");
}

std::string SizeLabel(const Host& host) {
    return std::to_string(host.client.right) + "x" + std::to_string(host.client.bottom) + " px";
}

void BM_CreditsAdvanceFrame(benchmark::State& state) {
    Host host;
    CStarWarsCtrl credits;
    Prepare(credits, host);
    for (auto _ : state) {
        credits.AdvanceFrame();
        GdiFlush();
    }
    state.SetLabel(SizeLabel(host));
}
BENCHMARK(BM_CreditsAdvanceFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same step followed by the paint that shows it.
void BM_CreditsAdvanceAndPaint(benchmark::State& state) {
    Host host;
    CStarWarsCtrl credits;
    Prepare(credits, host);
    for (auto _ : state) {
        credits.AdvanceFrame();
        UpdateWindow(host.control);
        GdiFlush();
    }
    state.SetLabel(SizeLabel(host));
}
BENCHMARK(BM_CreditsAdvanceAndPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
