// The credits control on the real template under Wine: whole frames rendered
// from a scripted star field, read back pixel by pixel.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "about/CreditsLogic.h"
#include "about/StarWarsCtrl.h"
#include "about/resource.h"
#include "tests/about/GuiSupport.h"

namespace {

using abouttest::HostDialog;

// Values for the generator: the listed ones first, then a filler triple
// for ever (x 512, y 512 at depth -225: off-screen once stepped by 30).
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::vector<int> first) : m_first(std::move(first)) {}
    int operator()() {
        if (m_next < m_first.size()) {
            return m_first[m_next++];
        }
        static constexpr int kFiller[] = {1024, 1024, 31};
        return kFiller[m_filler++ % 3];
    }

private:
    std::vector<int> m_first;
    std::size_t m_next = 0;
    std::size_t m_filler = 0;
};

bool BoxHas(HDC dc, int x, int y, COLORREF colour) {
    for (int dy = 0; dy < 3; ++dy) {
        for (int dx = 0; dx < 3; ++dx) {
            if (GetPixel(dc, x + dx, y + dy) == colour) {
                return true;
            }
        }
    }
    return false;
}

COLORREF Grey(int g) {
    return RGB(g, g, g);
}

// Leftmost and rightmost lit pixel of a row; {-1, -1} when the row is black.
std::pair<int, int> LitSpan(HDC dc, int row, int width) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < width; ++x) {
        if (GetPixel(dc, x, row) != RGB(0, 0, 0)) {
            if (first < 0) {
                first = x;
            }
            last = x;
        }
    }
    return {first, last};
}

bool FrameIsBlack(HDC dc, int width, int height) {
    for (int y = 0; y < height; ++y) {
        if (LitSpan(dc, y, width).first >= 0) {
            return false;
        }
    }
    return true;
}

struct Size {
    int w, h;
};
Size ClientSize(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return {r.right, r.bottom};
}

// x 1, y 0, depth -225 -> -255: scale 100, grey 254.
const std::vector<int> kNearStar = {513, 512, 31};
// x -400, y -100, depth 100 -> 70: grey 185.
const std::vector<int> kMidStar = {112, 412, 356};
// x 0, y 0, depth -250: stepped by 30 it comes back at 255.
const std::vector<int> kPassingStar = {512, 512, 6};

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

TEST(StarWarsGui, StarsAreDrawnWhereAndHowBrightTheirDepthSays) {
    HostDialog host;
    CStarWarsCtrl credits;
    credits.SetRandomSource(ScriptedRandom(Concat({kNearStar, kMidStar, kPassingStar})));
    credits.SetStarStep(30);
    ASSERT_TRUE(credits.Attach(host.Item(IDC_CREDITS)));
    const auto [w, h] = ClientSize(credits.Handle());
    ASSERT_GT(w, 300);
    HDC frame = credits.FrameDC();
    ASSERT_NE(frame, nullptr);

    EXPECT_EQ(credits.Stars()[0].z, -255);
    EXPECT_EQ(credits.Stars()[1].z, 70);
    EXPECT_EQ(credits.Stars()[2].z, 255);
    EXPECT_EQ(credits.Stars()[3].x, 512);

    EXPECT_TRUE(BoxHas(frame, 100 + w / 2, h / 2, Grey(254)));
    EXPECT_TRUE(BoxHas(frame, -122 + w / 2, -30 + h / 2, Grey(185)));
    // Nothing else: the frame is black away from the dots.
    EXPECT_EQ(GetPixel(frame, 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(frame, w - 5, h / 2), RGB(0, 0, 0));
    EXPECT_FALSE(BoxHas(frame, 100 + w / 2 + 3, h / 2, Grey(254)));

    // Text rows are combined with the stars, not copied over them.
    credits.SetStarStep(0);
    credits.AddLine("I");
    credits.SetScrollStep(credits.ScrollPos() - (h / 2 - 12));
    credits.AdvanceFrame();
    ASSERT_EQ(credits.ScrollPos(), h / 2 - 12);
    credits.AdvanceFrame();
    EXPECT_NE(LitSpan(frame, h / 2, w).first, -1);
    EXPECT_TRUE(BoxHas(frame, 100 + w / 2, h / 2, Grey(254)));
}

TEST(StarWarsGui, TimerOneStepsTheAnimation) {
    HostDialog host;
    CStarWarsCtrl credits;
    ASSERT_TRUE(credits.Attach(host.Item(IDC_CREDITS)));
    const int start = credits.ScrollPos();
    EXPECT_EQ(start, ClientSize(credits.Handle()).h - 2);  // first frame drawn at the bottom

    SendMessageA(credits.Handle(), WM_TIMER, 7, 0);  // not ours
    EXPECT_EQ(credits.ScrollPos(), start);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return credits.ScrollPos() <= start - 4; },
                                       std::chrono::seconds(2)));
}

class TextFrames : public ::testing::Test {
protected:
    void SetUp() override {
        // Every star off-screen: the frame shows the text alone.
        credits.SetRandomSource(ScriptedRandom({}));
        credits.SetStarStep(30);
        ASSERT_TRUE(credits.Attach(host.Item(IDC_CREDITS)));
        credits.SetStarStep(0);                                // and there they stay
        KillTimer(credits.Handle(), CStarWarsCtrl::kTimerId);  // steps only when asked
        w = ClientSize(credits.Handle()).w;
        h = ClientSize(credits.Handle()).h;
        frame = credits.FrameDC();
        ASSERT_TRUE(FrameIsBlack(frame, w, h));
    }
    // Runs one step with the text at top edge y, leaving the next one at nextY.
    void StepAt(int y, int nextY) {
        ASSERT_EQ(credits.ScrollPos(), y);
        credits.SetScrollStep(y - nextY);
        credits.AdvanceFrame();
    }

    HostDialog host;
    CStarWarsCtrl credits;
    int w = 0;
    int h = 0;
    HDC frame = nullptr;
};

TEST_F(TextFrames, TextIsSqueezedTowardTheTop) {
    credits.AddLine("WWWWWWWWWWWWWWWW");
    const int low = 3 * h / 4 - 12;
    const int high = h / 4 - 12;
    StepAt(h - 2, low);
    StepAt(low, high);

    // Each row of the text lies inside the span the perspective gives it.
    auto rowsWithin = [&](int top) {
        int widest = 0;
        for (int row = top; row < top + 24 && row < h; ++row) {
            const auto [first, last] = LitSpan(frame, row, w);
            if (first < 0) {
                continue;
            }
            const velkin::about::RowSpan span = velkin::about::PerspectiveRow(row, w, h);
            EXPECT_GE(first, span.x - 1) << "row " << row;
            EXPECT_LE(last, span.x + span.width) << "row " << row;
            widest = std::max(widest, last - first + 1);
        }
        return widest;
    };
    const int lowWidth = rowsWithin(low);
    bool yellow = false;
    for (int row = low; row < low + 24 && !yellow; ++row) {
        for (int x = 0; x < w && !yellow; ++x) {
            yellow = GetPixel(frame, x, row) == RGB(241, 209, 27);
        }
    }
    EXPECT_TRUE(yellow) << "text colour";

    StepAt(high, high - 1);
    const int highWidth = rowsWithin(high);
    ASSERT_GT(highWidth, 0);
    // Rows about three times as far down are about three times as wide.
    EXPECT_GT(lowWidth, 2 * highWidth);
    EXPECT_LT(lowWidth, 4 * highWidth);
}

TEST_F(TextFrames, TextRestartsFromTheBottomAfterTheLastLineLeaves) {
    credits.AddLine("Torvex");
    StepAt(h - 2, 1);
    // Top edge at y 1: still drawn, so no restart (the squeezed top rows show
    // too little of it to read back).
    StepAt(1, 0);
    // At y 0 it is gone: an empty frame, and the next starts at the bottom.
    credits.SetScrollStep(30);
    credits.AdvanceFrame();
    EXPECT_TRUE(FrameIsBlack(frame, w, h));
    EXPECT_EQ(credits.ScrollPos(), h - 30);

    credits.AdvanceFrame();
    EXPECT_FALSE(FrameIsBlack(frame, w, h));
    for (int row = 0; row < h - 30; ++row) {
        ASSERT_EQ(LitSpan(frame, row, w).first, -1) << row;
    }
}

TEST(StarWarsGui, ResizingGivesAFrameOfTheNewSizeCentredOnIt) {
    HostDialog host;
    CStarWarsCtrl credits;
    credits.SetRandomSource(ScriptedRandom(kNearStar));
    credits.SetStarStep(30);
    ASSERT_TRUE(credits.Attach(host.Item(IDC_CREDITS)));
    credits.SetStarStep(0);
    HWND hwnd = credits.Handle();

    RECT window;
    GetWindowRect(hwnd, &window);
    const auto before = ClientSize(hwnd);
    SetWindowPos(hwnd, nullptr, 0, 0, 300 + (window.right - window.left - before.w),
                 120 + (window.bottom - window.top - before.h), SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(ClientSize(hwnd).w, 300);
    credits.AdvanceFrame();

    BITMAP bm{};
    GetObjectA(GetCurrentObject(credits.FrameDC(), OBJ_BITMAP), sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 300);
    EXPECT_EQ(bm.bmHeight, 120);
    EXPECT_TRUE(BoxHas(credits.FrameDC(), 100 + 150, 60, Grey(254)));
}

TEST(StarWarsGui, PaintingShowsTheFrame) {
    HostDialog host;
    CStarWarsCtrl credits;
    credits.SetRandomSource(ScriptedRandom(kNearStar));
    credits.SetStarStep(30);
    ASSERT_TRUE(credits.Attach(host.Item(IDC_CREDITS)));
    KillTimer(credits.Handle(), CStarWarsCtrl::kTimerId);
    const auto [w, h] = ClientSize(credits.Handle());
    UpdateWindow(credits.Handle());
    HDC dc = GetDC(credits.Handle());
    EXPECT_TRUE(BoxHas(dc, 100 + w / 2, h / 2, Grey(254)));
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0));
    ReleaseDC(credits.Handle(), dc);
}

}  // namespace
