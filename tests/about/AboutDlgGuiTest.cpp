// The About box run modally as the editor runs it, inspected from inside its
// modal loop by a thread timer, then closed.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "about/AboutDlg.h"
#include "about/CreditsLogic.h"
#include "about/resource.h"
#include "tests/about/GuiSupport.h"
#include "ControlRect.h"

namespace {

// Runs check once the dialog is up, from inside its modal loop; check returns
// true when it has closed the dialog. A dialog still open after 10 s is ended
// so that the test fails instead of hanging.
INT_PTR RunModal(CAboutDlg& dlg, std::function<void(CAboutDlg&)> check) {
    static CAboutDlg* current = nullptr;
    static std::function<void(CAboutDlg&)>* pending = nullptr;
    static DWORD started = 0;
    current = &dlg;
    pending = &check;
    started = GetTickCount();
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        HWND hwnd = current->Handle();
        if (hwnd == nullptr || !IsWindowVisible(hwnd)) {
            if (GetTickCount() - started > 10000 && hwnd != nullptr) {
                ADD_FAILURE() << "About box never became visible";
                PostMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
            }
            return;
        }
        if (pending != nullptr) {
            auto* run = pending;
            pending = nullptr;
            (*run)(*current);
        } else if (GetTickCount() - started > 10000) {
            ADD_FAILURE() << "About box left open";
            PostMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
        }
    });
    const INT_PTR result = dlg.DoModal();
    KillTimer(nullptr, timer);
    return result;
}

std::string Text(HWND hwnd) {
    char text[512] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

std::string ToolText(const CHyperLink& link) {
    char text[512] = {};
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = link.Handle();
    tool.uId = CHyperLink::kToolId;
    tool.lpszText = text;
    SendMessageA(link.ToolTip(), TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return text;
}

RECT Mapped(HWND dialog, RECT units) {
    MapDialogRect(dialog, &units);
    return units;
}

TEST(AboutDlg, ShowsVersionCreditsAndLinks) {
    CAboutDlg dlg;
    // Targets are set before any window exists.
    EXPECT_EQ(dlg.MakerLink().Target(), "https://example.com/tvx");
    EXPECT_EQ(dlg.MailLink().Target(), "mailto:tvx@example.org?Subject=Feedback on TVX");

    HWND creditsWindow = nullptr;
    const INT_PTR result = RunModal(dlg, [&](CAboutDlg& d) {
        HWND hwnd = d.Handle();
        EXPECT_EQ(Text(hwnd), "About Velkin");
        EXPECT_EQ(GetFocus(), GetDlgItem(hwnd, IDOK));

        const std::vector<std::string> lines = {"TVX - Torvex Editor Version v1.00.2", "",
                                                "Written by Torvex Software, 2024-2026", "",
                                                "Torvex Software (https://example.com/tvx)."};
        EXPECT_EQ(d.Credits().Lines(), lines);
        creditsWindow = d.Credits().Handle();
        EXPECT_EQ(creditsWindow, GetDlgItem(hwnd, IDC_CREDITS));

        EXPECT_EQ(Text(d.MakerLink().Handle()), "Torvex Software");
        EXPECT_EQ(Text(d.MailLink().Handle()), "Email us! tvx@example.org");
        EXPECT_EQ(ToolText(d.MakerLink()), "https://example.com/tvx");
        EXPECT_EQ(ToolText(d.MailLink()), "mailto:tvx@example.org?Subject=Feedback on TVX");

        // The maker link shrank around its centre, the mail link kept its left edge.
        const RECT maker0 = Mapped(hwnd, {66, 187, 66 + 238, 187 + 10});
        const RECT maker1 = testsupport::ControlRect(hwnd, d.MakerLink().Handle());
        EXPECT_LE(std::abs((maker0.left + maker0.right) - (maker1.left + maker1.right)), 1);
        EXPECT_LT(maker1.right - maker1.left, maker0.right - maker0.left);
        const RECT mail0 = Mapped(hwnd, {242, 211, 242 + 94, 211 + 8});
        EXPECT_EQ(testsupport::ControlRect(hwnd, d.MailLink().Handle()).left, mail0.left);

        // Steps 30 and 1 from here on.
        const velkin::about::StarField before = d.Credits().Stars();
        const int pos = d.Credits().ScrollPos();
        d.Credits().AdvanceFrame();
        for (int i = 0; i < velkin::about::kStarCount; ++i) {
            EXPECT_EQ(d.Credits().Stars()[i].z, velkin::about::StepDepth(before[i].z, 30)) << i;
        }
        EXPECT_EQ(d.Credits().ScrollPos(), pos - 1);

        PostMessageA(GetDlgItem(hwnd, IDOK), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.Handle(), nullptr);
    EXPECT_FALSE(IsWindow(creditsWindow));
    EXPECT_EQ(dlg.Credits().Handle(), nullptr);
    EXPECT_EQ(dlg.MakerLink().Handle(), nullptr);

    // No step runs any more: the animation timer went with the window. Shown
    // over four of its periods, counted by a timer of the test's own.
    const int pos = dlg.Credits().ScrollPos();
    const velkin::about::StarField stars = dlg.Credits().Stars();
    const UINT_PTR periods = SetTimer(nullptr, 0, CStarWarsCtrl::kTimerPeriodMs, nullptr);
    ASSERT_TRUE(testsupport::PumpUntilSeen(nullptr, WM_TIMER, periods, 4));
    KillTimer(nullptr, periods);
    EXPECT_EQ(dlg.Credits().ScrollPos(), pos);
    EXPECT_EQ(dlg.Credits().Stars()[0].z, stars[0].z);
    EXPECT_FALSE(KillTimer(creditsWindow, CStarWarsCtrl::kTimerId));
}

TEST(AboutDlg, EachOpeningHasANewStarFieldAndStartsTheTextAtTheBottom) {
    struct Seen {
        velkin::about::StarField stars;
        int scrollPos = 0;
        int height = 0;
    };
    std::vector<Seen> seen;
    // OK, Esc and the close box each end it.
    const std::vector<std::function<void(HWND)>> closers = {
        [](HWND h) { PostMessageA(GetDlgItem(h, IDOK), BM_CLICK, 0, 0); },
        [](HWND h) { PostMessageA(h, WM_COMMAND, IDCANCEL, 0); },
        [](HWND h) { PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0); },
    };
    for (const auto& close : closers) {
        CAboutDlg dlg;
        RunModal(dlg, [&](CAboutDlg& d) {
            RECT client;
            GetClientRect(d.Credits().Handle(), &client);
            seen.push_back({d.Credits().Stars(), d.Credits().ScrollPos(), client.bottom});
            close(d.Handle());
        });
        EXPECT_EQ(dlg.Handle(), nullptr);
    }
    ASSERT_EQ(seen.size(), 3u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // From the bottom edge, one pixel per tick (a few ticks at most have run).
        EXPECT_LE(seen[i].scrollPos, seen[i].height - 2);
        EXPECT_GT(seen[i].scrollPos, seen[i].height - 40);
        if (i > 0) {
            int same = 0;
            for (int s = 0; s < velkin::about::kStarCount; ++s) {
                same += seen[i].stars[s].x == seen[i - 1].stars[s].x &&
                        seen[i].stars[s].y == seen[i - 1].stars[s].y;
            }
            EXPECT_LT(same, 10) << "opening " << i << " repeats the star field";
        }
    }
}

}  // namespace
