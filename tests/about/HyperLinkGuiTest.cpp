// The hyperlink control on the real About template, under Wine: fitting,
// tooltip, colours through the parent's colour request, hover with its timer,
// and clicks answered by scripted services and message boxes.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "about/HyperLink.h"
#include "about/resource.h"
#include "tests/about/GuiSupport.h"
#include "winui/Dialog.h"
#include "winui/MessageBox.h"

namespace {

using abouttest::HostDialog;
using testsupport::PumpUntil;

// What the parent hands back for a colour request: the background brush it returns and the two
// settings it leaves in the device context.
struct ColourAnswer {
    HBRUSH brush;
    COLORREF text;
    int bkMode;
};

// Asks the parent for the link's colours, as the static control does when it paints.
ColourAnswer AskColours(HWND parent, HWND link) {
    // No bitmap is selected, because nothing is drawn; the context only carries the parent's
    // settings back.
    HDC dc = CreateCompatibleDC(nullptr);
    // A start value that is none of the link's colours, so a parent that ignores the request
    // cannot pass for one that answered.
    SetTextColor(dc, RGB(1, 2, 3));
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
        parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(link)));
    // The settings are read while the context still exists, before DeleteDC discards them.
    ColourAnswer a{brush, GetTextColor(dc), GetBkMode(dc)};
    DeleteDC(dc);
    return a;
}

// The result is null for a control that was never given a font and so draws with the system font.
HFONT FontOf(HWND hwnd) {
    return reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
}

// Measures the window's current label in the given font, which gives the tests a size to hold
// against the fitted rectangle. Labels past 255 characters would be measured cut short.
SIZE TextExtent(HWND hwnd, HFONT font) {
    char text[256] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    // The font goes back out before the context is released, so the caller's font is not left
    // selected.
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return size;
}

// Reads the tip text back from the tooltip window itself, not from the link's stored target. Owner
// window and tool id together select the tool; if there is no such tool, the zeroed buffer gives
// an empty string.
std::string ToolText(HWND toolTip, HWND owner) {
    char text[512] = {};
    TTTOOLINFOA tool{};
    // The shorter structure size is accepted by version 5 of the common controls as well as
    // version 6, which matters when no manifest selects the newer one.
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = owner;
    tool.uId = CHyperLink::kToolId;
    tool.lpszText = text;
    SendMessageA(toolTip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return text;
}

// Stands in for the shell so that no browser starts. Results above 32 mean success, so the default
// 42 opens. The registry read fails, which ends the browser fallback before Run and lets the
// shell's own code reach the error message.
class FakeServices : public velkin::about::LinkServices {
public:
    std::intptr_t shellResult = 42;
    std::vector<std::string> opened;
    std::intptr_t ShellOpen(const std::string& target, int show) override {
        opened.push_back(target);
        EXPECT_EQ(show, SW_SHOW);
        return shellResult;
    }
    bool ReadClassDefault(const std::string&, std::string&) override { return false; }
    std::intptr_t Run(const std::string&, int) override { return 0; }
};

// Records every message box instead of showing it.
class ScriptedBoxes {
public:
    // The handler captures this object, so it must be taken out again before the object goes; the
    // destructor does that by putting the previous handler back.
    ScriptedBoxes() {
        m_previous =
            velkin::winui::SetMessageBoxHandler([this](const velkin::winui::MessageBoxRequest& r) {
                shown.push_back(r);
                // Answers as if the user had pressed OK, so the code that asked carries on without
                // waiting.
                return IDOK;
            });
    }
    ~ScriptedBoxes() { velkin::winui::SetMessageBoxHandler(m_previous); }
    std::vector<velkin::winui::MessageBoxRequest> shown;

private:
    velkin::winui::MessageBoxHandler m_previous;
};

TEST(HyperLinkGui, AttachFitsLabelsKeepingTheirAnchor) {
    HostDialog host;
    ASSERT_NE(host.Handle(), nullptr);
    // Both rectangles and the font are taken before Attach, which resizes the controls.
    const RECT maker0 = host.ItemRect(IDC_MAKER_LINK);
    const RECT mail0 = host.ItemRect(IDC_MAIL_LINK);
    const HFONT dialogFont = FontOf(host.Item(IDC_MAKER_LINK));

    CHyperLink maker;
    CHyperLink mail;
    ASSERT_TRUE(maker.Attach(host.Item(IDC_MAKER_LINK)));
    ASSERT_TRUE(mail.Attach(host.Item(IDC_MAIL_LINK)));

    // The label keeps the font it came with until the pointer enters it.
    EXPECT_EQ(FontOf(maker.Handle()), dialogFont);
    LONG_PTR style = GetWindowLongPtrA(maker.Handle(), GWL_STYLE);
    // Without SS_NOTIFY a static control does not report clicks to its parent, and the link would
    // never open.
    EXPECT_TRUE(style & SS_NOTIFY);

    const RECT maker1 = host.ItemRect(IDC_MAKER_LINK);
    const SIZE makerText = TextExtent(maker.Handle(), maker.UnderlinedFont());
    // Left plus right is twice the centre, so a difference of 1 here is half a pixel.
    EXPECT_LE(std::abs((maker1.left + maker1.right) - (maker0.left + maker0.right)), 1);
    // Centring moves both sides by the same truncated half. With a slack of 55, each side moves 27
    // and the width ends one pixel over the text.
    EXPECT_LE(std::abs((maker1.right - maker1.left) - makerText.cx), 1);
    EXPECT_EQ(maker1.top, maker0.top);
    EXPECT_EQ(maker1.bottom - maker1.top, makerText.cy);
    EXPECT_LT(maker1.right - maker1.left, maker0.right - maker0.left);  // it did shrink

    const RECT mail1 = host.ItemRect(IDC_MAIL_LINK);
    const SIZE mailText = TextExtent(mail.Handle(), mail.UnderlinedFont());
    // This label is anchored at its left edge, so no slack is halved and position and size match
    // exactly.
    EXPECT_EQ(mail1.left, mail0.left);
    EXPECT_EQ(mail1.top, mail0.top);
    EXPECT_EQ(mail1.right - mail1.left, mailText.cx);
    EXPECT_EQ(mail1.bottom - mail1.top, mailText.cy);

    LOGFONTA plain{};
    LOGFONTA underlined{};
    // The two fonts may differ in the underline alone; another face or height would make the text
    // change size under the pointer.
    GetObjectA(maker.PlainFont(), sizeof plain, &plain);
    GetObjectA(maker.UnderlinedFont(), sizeof underlined, &underlined);
    EXPECT_FALSE(plain.lfUnderline);
    EXPECT_TRUE(underlined.lfUnderline);
    EXPECT_STREQ(plain.lfFaceName, underlined.lfFaceName);
    EXPECT_EQ(plain.lfHeight, underlined.lfHeight);
}

TEST(HyperLinkGui, BorderStaysAroundTheFittedText) {
    HostDialog host;
    HWND framed = CreateWindowExA(WS_EX_CLIENTEDGE, "STATIC", "Right aligned",
                                  WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE, 300, 20, 200,
                                  60, host.Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    RECT before;
    GetWindowRect(framed, &before);
    RECT client;
    GetClientRect(framed, &client);
    // A client rectangle starts at 0, 0, so its right and bottom are its width and height, and the
    // rest of the window is border.
    const int borderW = (before.right - before.left) - client.right;
    const int borderH = (before.bottom - before.top) - client.bottom;
    // With no border the size checks below would pass without testing anything.
    ASSERT_GT(borderW, 0);

    CHyperLink link;
    ASSERT_TRUE(link.Attach(framed));
    RECT after;
    GetWindowRect(framed, &after);
    const SIZE text = TextExtent(framed, link.UnderlinedFont());
    // Right alignment pins the right edge, so only the left one moves and the width is exact. The
    // vertical centring halves its slack, hence the one pixel of tolerance further down.
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.right - after.left, text.cx + borderW);
    EXPECT_LE(std::abs((after.top + after.bottom) - (before.top + before.bottom)), 1);
    EXPECT_LE(std::abs((after.bottom - after.top) - (text.cy + borderH)), 1);
}

TEST(HyperLinkGui, TargetAndLabelStandInForEachOther) {
    HostDialog host;
    HWND labelled =
        CreateWindowExA(0, "STATIC", "https://example.net/x", WS_CHILD | WS_VISIBLE, 10, 10, 200,
                        20, host.Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND empty = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 40, 200, 20,
                                 host.Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    CHyperLink fromLabel;
    ASSERT_TRUE(fromLabel.Attach(labelled));
    // No target was set, so the label's text became the target.
    EXPECT_EQ(fromLabel.Target(), "https://example.net/x");

    CHyperLink fromTarget;
    // Set before Attach, so that the empty control has a target to take its label from.
    fromTarget.SetTarget("mailto:someone@example.org");
    ASSERT_TRUE(fromTarget.Attach(empty));
    char text[128] = {};
    GetWindowTextA(empty, text, sizeof text);
    EXPECT_STREQ(text, "mailto:someone@example.org");
    // A control without a font of its own is measured with the stock GUI font.
    EXPECT_NE(fromTarget.PlainFont(), nullptr);
    RECT r;
    GetWindowRect(empty, &r);
    EXPECT_EQ(r.right - r.left, TextExtent(empty, fromTarget.UnderlinedFont()).cx);

    EXPECT_FALSE(fromTarget.Attach(labelled));  // one control per link
}

TEST(HyperLinkGui, ToolTipHoldsTheTarget) {
    HostDialog host;
    CHyperLink mail;
    mail.SetTarget("mailto:tvx@example.org?Subject=Feedback on TVX");
    ASSERT_TRUE(mail.Attach(host.Item(IDC_MAIL_LINK)));
    ASSERT_NE(mail.ToolTip(), nullptr);
    EXPECT_EQ(SendMessageA(mail.ToolTip(), TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(ToolText(mail.ToolTip(), mail.Handle()),
              "mailto:tvx@example.org?Subject=Feedback on TVX");

    // Changing the target of an attached link must update the existing tool, since the text is
    // read from the same tooltip window.
    mail.SetTarget("mailto:other@example.org");
    EXPECT_EQ(ToolText(mail.ToolTip(), mail.Handle()), "mailto:other@example.org");
}

TEST(HyperLinkGui, HoverIsRedAndUnderlinedUntilTheTickThatFindsThePointerOutside) {
    HostDialog host;
    CHyperLink link;
    ASSERT_TRUE(link.Attach(host.Item(IDC_MAKER_LINK)));
    HWND hwnd = link.Handle();

    ColourAnswer idle = AskColours(host.Handle(), hwnd);
    EXPECT_EQ(idle.text, RGB(0, 0, 238));
    EXPECT_EQ(idle.bkMode, TRANSPARENT);
    // A null brush and transparent text mode let whatever lies behind the label show through.
    EXPECT_EQ(idle.brush, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));

    // Put the pointer over the link, as a real move would.
    RECT r;
    GetWindowRect(hwnd, &r);
    // The sent message alone starts the hover, but the ticks look at where the pointer really is,
    // so the cursor has to be moved too.
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(link.State().m_hovering);
    EXPECT_EQ(AskColours(host.Handle(), hwnd).text, RGB(255, 0, 0));
    EXPECT_EQ(FontOf(hwnd), link.UnderlinedFont());

    // Ticks with the pointer inside keep the hover.
    ASSERT_TRUE(testsupport::PumpUntilSeen(hwnd, WM_TIMER, CHyperLink::kHoverTimerId, 3));
    EXPECT_TRUE(link.State().m_hovering);

    // Away from the link: below and to the right of it.
    SetCursorPos(r.right + 40, r.bottom + 40);
    // Leaving sends the link nothing to react to; the hover ends when a timer tick is dispatched,
    // so messages must be pumped. The limit keeps a lost timer from hanging the test.
    ASSERT_TRUE(PumpUntil([&] { return !link.State().m_hovering; }, std::chrono::seconds(2)));
    EXPECT_EQ(AskColours(host.Handle(), hwnd).text, RGB(0, 0, 238));
    EXPECT_EQ(FontOf(hwnd), link.PlainFont());
    // The timer is gone with the hover.
    EXPECT_FALSE(KillTimer(hwnd, CHyperLink::kHoverTimerId));
}

TEST(HyperLinkGui, UnderlineModeSwitchesTheFont) {
    HostDialog host;
    CHyperLink link;
    ASSERT_TRUE(link.Attach(host.Item(IDC_MAKER_LINK)));
    // The mode takes effect at once on an attached link, with no pointer move in between.
    link.SetUnderlineMode(velkin::about::UnderlineAlways);
    EXPECT_EQ(FontOf(link.Handle()), link.UnderlinedFont());
    link.SetUnderlineMode(velkin::about::UnderlineNever);
    EXPECT_EQ(FontOf(link.Handle()), link.PlainFont());
    SendMessageA(link.Handle(), WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(FontOf(link.Handle()), link.PlainFont());  // never underlined
}

TEST(HyperLinkGui, ClickOpensTheTargetAndAFailureExplainsWhy) {
    HostDialog host;
    CHyperLink link;
    FakeServices services;
    link.SetServices(&services);
    link.SetTarget("https://example.com/tvx");
    ASSERT_TRUE(link.Attach(host.Item(IDC_MAKER_LINK)));
    HWND hwnd = link.Handle();
    ScriptedBoxes boxes;

    // A real click: the static reports it to the parent, which routes it back.
    SendMessageA(hwnd, WM_MOUSEMOVE, 0, 0);
    SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    // One press and release must open the target exactly once.
    ASSERT_EQ(services.opened, std::vector<std::string>{"https://example.com/tvx"});
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(link.State().m_visited);
    // The click itself ends the hover. Otherwise the hover red would hide the visited colour
    // checked next.
    EXPECT_FALSE(link.State().m_hovering);
    EXPECT_EQ(AskColours(host.Handle(), hwnd).text, RGB(85, 26, 139));

    // 26 is not above 32, so this click fails, and the earlier visit is forgotten along with it.
    services.shellResult = 26;
    SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(services.opened.size(), 2u);
    EXPECT_FALSE(link.State().m_visited);
    EXPECT_EQ(AskColours(host.Handle(), hwnd).text, RGB(0, 0, 238));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Unable to open hyperlink:\n\nA sharing violation occurred. ");
    EXPECT_EQ(boxes.shown[0].caption, velkin::winui::AppName());
    // The flag macros are signed, so the cast keeps the comparison between equal types.
    EXPECT_EQ(boxes.shown[0].flags, static_cast<UINT>(MB_ICONWARNING | MB_OK));

    // Other controls' notifications still reach the dialog untouched.
    EXPECT_EQ(SendMessageA(host.Handle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                           reinterpret_cast<LPARAM>(GetDlgItem(host.Handle(), IDOK))),
              0);
    EXPECT_EQ(services.opened.size(), 2u);
}

TEST(HyperLinkGui, HandCursorAndButtonFaceBackground) {
    HostDialog host;
    CHyperLink link;
    ASSERT_TRUE(link.Attach(host.Item(IDC_MAKER_LINK)));
    ASSERT_NE(link.LinkCursor(), nullptr);
    // The low word says the pointer is in the client area, the high word names the mouse message
    // behind the request. TRUE stops further processing, which could set another cursor.
    EXPECT_EQ(SendMessageA(link.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(link.Handle()),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    EXPECT_EQ(GetCursor(), link.LinkCursor());

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen, because a fresh memory context holds a monochrome bitmap, and one
    // compatible with that could not show the colour.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Starting from black proves that the erase painted the pixel read below.
    PatBlt(dc, 0, 0, 8, 8, BLACKNESS);
    EXPECT_TRUE(SendMessageA(link.Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), GetSysColor(COLOR_BTNFACE));
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(HyperLinkGui, WindowDestroyedBeforeTheObjectLeavesNothingBehind) {
    // Declared outside the inner block so that the dialog and its controls are destroyed first.
    CHyperLink link;
    {
        HostDialog host;
        ASSERT_TRUE(link.Attach(host.Item(IDC_MAKER_LINK)));
        SendMessageA(link.Handle(), WM_MOUSEMOVE, 0, 0);  // hover timer running
    }
    // The null handle shows that the link noticed its window going, even in the middle of a hover.
    EXPECT_EQ(link.Handle(), nullptr);
    link.SetTarget("https://example.com/later");  // only stored now
    EXPECT_EQ(link.Target(), "https://example.com/later");
}

}  // namespace
