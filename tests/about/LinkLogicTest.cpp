// The hyperlink's rules that need no window: fitting, colours and hover
// state, the browser fallback and the failure texts.
#include "about/LinkLogic.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace velkin::about {
namespace {

// A 2-pixel border all round: window 100x20 at (10, 40), client 96x16.
constexpr Box kWindow{10, 40, 110, 60};
constexpr int kClientW = 96;
constexpr int kClientH = 16;

TEST(FitRect, AnchorsTheEdgeOrCentreTheStyleNames) {
    struct Case {
        const char* what;
        unsigned style;
        int textW, textH;
        Box expected;
    };
    const Case cases[] = {
        // Left: left edge and top stay; size = text + border.
        {"left", 0, 40, 13, {10, 40, 54, 57}},
        // Centred: 100 - 44 = 56, each side moves in by 28.
        {"centre", kStyleCenter, 40, 13, {38, 40, 82, 57}},
        // Odd slack truncates: 100 - 45 = 55, 27 each side, width 46.
        {"centre odd", kStyleCenter, 41, 13, {37, 40, 83, 57}},
        {"right", kStyleRight, 40, 13, {66, 40, 110, 57}},
        // Centre wins over right when both bits are set.
        {"centre and right", kStyleCenter | kStyleRight, 40, 13, {38, 40, 82, 57}},
        // Vertical centre: 20 - 17 = 3, each edge moves in by 1.
        {"centre image", kStyleCenterImage, 40, 13, {10, 41, 54, 59}},
        // Text wider and taller than the window: edges move outward.
        {"centre grows", kStyleCenter | kStyleCenterImage, 140, 30, {-12, 33, 132, 67}},
        {"left grows", 0, 140, 30, {10, 40, 154, 74}},
    };
    for (const Case& c : cases) {
        const Box r = FitRect(kWindow, kClientW, kClientH, c.textW, c.textH, c.style);
        EXPECT_EQ(r, c.expected) << c.what << ": got " << r.left << "," << r.top << "," << r.right
                                 << "," << r.bottom;
    }
}

TEST(FitRect, CentredLabelKeepsItsCentre) {
    for (int textW = 0; textW <= 120; textW += 7) {
        const Box r = FitRect(kWindow, kClientW, kClientH, textW, 13, kStyleCenter);
        // Centre moves by at most half a pixel (odd slack truncates).
        EXPECT_LE(std::abs((r.left + r.right) - (kWindow.left + kWindow.right)), 1) << textW;
        // Odd slack truncates toward zero: one pixel more when shrinking, less when growing.
        EXPECT_LE(std::abs(r.Width() - (textW + 4)), 1) << textW;
    }
}

TEST(LinkState, HoverUnderlinesAtOnceAndEndsAtTheFirstTickOutside) {
    LinkState s;
    EXPECT_EQ(s.TextColor(), (Rgb{0, 0, 238}));

    HoverEffects enter = s.PointerMoved();
    EXPECT_TRUE(s.m_hovering);
    EXPECT_EQ(enter, (HoverEffects{true, false, true, true, false}));
    EXPECT_EQ(s.TextColor(), (Rgb{255, 0, 0}));

    // Further moves while hovering start nothing new.
    EXPECT_EQ(s.PointerMoved(), HoverEffects{});
    // A tick with the pointer still inside keeps the hover.
    EXPECT_EQ(s.HoverTick(true), HoverEffects{});
    EXPECT_TRUE(s.m_hovering);

    HoverEffects leave = s.HoverTick(false);
    EXPECT_FALSE(s.m_hovering);
    EXPECT_EQ(leave, (HoverEffects{false, true, true, false, true}));
    EXPECT_EQ(s.TextColor(), (Rgb{0, 0, 238}));
}

TEST(LinkState, UnderlineModesDecideTheFontOnHover) {
    LinkState never;
    never.m_underlineMode = UnderlineNever;
    EXPECT_FALSE(never.PointerMoved().underlinedFont);
    EXPECT_TRUE(never.HoverTick(false).plainFont);

    LinkState always;
    always.m_underlineMode = UnderlineAlways;
    EXPECT_FALSE(always.PointerMoved().underlinedFont);
    // Always underlined: leaving must not switch to the plain font.
    EXPECT_FALSE(always.HoverTick(false).plainFont);
}

TEST(LinkState, ClickOutcomeDecidesVisitedColour) {
    LinkState s;
    s.PointerMoved();
    EXPECT_TRUE(s.Clicked(42));
    EXPECT_FALSE(s.m_hovering);
    EXPECT_EQ(s.TextColor(), (Rgb{85, 26, 139}));

    // Hovering shows red whatever the visited state.
    s.PointerMoved();
    EXPECT_EQ(s.TextColor(), (Rgb{255, 0, 0}));

    // A later failure clears the visited state: blue again.
    EXPECT_FALSE(s.Clicked(2));
    EXPECT_EQ(s.TextColor(), (Rgb{0, 0, 238}));

    // 32 is not success; the comparison is signed.
    EXPECT_FALSE(s.Clicked(32));
    EXPECT_FALSE(s.Clicked(-5));
    EXPECT_TRUE(s.Clicked(33));
}

TEST(BuildFallbackCommand, CutsAtThePlaceholderAndAppendsTheTarget) {
    const std::string target = "https://example.com/tvx";
    struct Case {
        const char* browser;
        const char* expected;
    };
    const Case cases[] = {
        {"\"C:\\Web\\browse.exe\" -nohome \"%1\"", "\"C:\\Web\\browse.exe\" -nohome  "},
        {"C:\\Web\\browse.exe %1", "C:\\Web\\browse.exe  "},
        {"C:\\Web\\browse.exe", "C:\\Web\\browse.exe "},
        // Text after the placeholder is dropped.
        {"browse.exe \"%1\" -remote -x", "browse.exe  "},
        {"browse.exe %1,0 -x", "browse.exe  "},
        // The quoted form is preferred even when a bare %1 comes first.
        {"b.exe %1 \"%1\" tail", "b.exe %1  "},
        {"", " "},
    };
    for (const Case& c : cases) {
        std::string out = "untouched";
        ASSERT_TRUE(BuildFallbackCommand(c.browser, target, out)) << c.browser;
        EXPECT_EQ(out, c.expected + target) << c.browser;
    }
}

TEST(BuildFallbackCommand, RefusesWhatWouldNotFitRatherThanCutTheTarget) {
    const std::string target = "https://example.com/tvx";
    // browser + blank + target + terminator = 520 fits; one more does not.
    const std::string fits(520 - 2 - target.size(), 'b');
    std::string out;
    ASSERT_TRUE(BuildFallbackCommand(fits, target, out));
    EXPECT_EQ(out.size(), 519u);

    out = "untouched";
    EXPECT_FALSE(BuildFallbackCommand(fits + "b", target, out));
    EXPECT_EQ(out, "untouched");
    // What is cut away before the placeholder does not count.
    EXPECT_TRUE(BuildFallbackCommand("b.exe \"%1\" " + std::string(600, 'x'), target, out));
}

// Scripted shell, registry and WinExec.
class FakeServices : public LinkServices {
public:
    std::intptr_t shellResult = 42;
    std::map<std::string, std::string> registry;
    std::intptr_t runResult = 33;
    std::vector<std::string> calls;

    std::intptr_t ShellOpen(const std::string& target, int show) override {
        calls.push_back("shell " + target + " " + std::to_string(show));
        return shellResult;
    }
    bool ReadClassDefault(const std::string& subKey, std::string& value) override {
        calls.push_back("read " + subKey);
        auto it = registry.find(subKey);
        if (it == registry.end()) {
            return false;
        }
        value = it->second;
        return true;
    }
    std::intptr_t Run(const std::string& commandLine, int show) override {
        calls.push_back("run " + commandLine + " " + std::to_string(show));
        return runResult;
    }
};

TEST(OpenWithFallback, ShellSuccessIsFinal) {
    FakeServices f;
    f.registry[".htm"] = "htmlfile";
    EXPECT_EQ(OpenWithFallback(f, "mailto:a@example.org", 5), 42);
    EXPECT_EQ(f.calls, std::vector<std::string>{"shell mailto:a@example.org 5"});
}

TEST(OpenWithFallback, ShellResultTakenAsUnsignedCountsAsSuccess) {
    FakeServices f;
    f.shellResult = -1;  // a module handle above 2 GB
    EXPECT_EQ(OpenWithFallback(f, "x", 5), -1);
    EXPECT_EQ(f.calls.size(), 1u);
}

TEST(OpenWithFallback, ShellFailureRunsTheBrowserOfWebPages) {
    FakeServices f;
    f.shellResult = 31;
    f.registry[".htm"] = "htmlfile";
    f.registry["htmlfile\\shell\\open\\command"] = "\"C:\\b.exe\" \"%1\"";
    EXPECT_EQ(OpenWithFallback(f, "https://example.com/tvx", 5), 33);
    const std::vector<std::string> expected = {"shell https://example.com/tvx 5", "read .htm",
                                               "read htmlfile\\shell\\open\\command",
                                               "run \"C:\\b.exe\"  https://example.com/tvx 5"};
    EXPECT_EQ(f.calls, expected);

    f.runResult = 2;  // WinExec's failure is what the user hears about
    EXPECT_EQ(OpenWithFallback(f, "https://example.com/tvx", 5), 2);
}

TEST(OpenWithFallback, AnyMissingStepReturnsTheShellsResult) {
    FakeServices noClass;
    noClass.shellResult = 31;
    EXPECT_EQ(OpenWithFallback(noClass, "t", 5), 31);
    EXPECT_EQ(noClass.calls.size(), 2u);

    FakeServices noCommand;
    noCommand.shellResult = 27;
    noCommand.registry[".htm"] = "htmlfile";
    EXPECT_EQ(OpenWithFallback(noCommand, "t", 5), 27);
    EXPECT_EQ(noCommand.calls.size(), 3u);

    FakeServices tooLong;
    tooLong.shellResult = 2;
    tooLong.registry[".htm"] = "htmlfile";
    tooLong.registry["htmlfile\\shell\\open\\command"] = std::string(518, 'b');
    EXPECT_EQ(OpenWithFallback(tooLong, "t", 5), 2);
    EXPECT_EQ(tooLong.calls.size(), 3u);  // nothing run
}

TEST(OpenErrorMessage, ReasonPerCode) {
    const std::pair<int, const char*> table[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied\naccess to the specified file."},
        {8, "There was not enough memory to complete the operation."},
        {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, "A sharing violation occurred. "},
        {27, "The filename association is\nincomplete or invalid."},
        {28, "The DDE transaction could not\nbe completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30,
         "The DDE transaction could not\nbe completed because other DDE transactions\nwere "
         "being processed."},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
        {1, "Unknown Error (1) occurred."},
        {4, "Unknown Error (4) occurred."},
        {-7, "Unknown Error (-7) occurred."},
    };
    for (const auto& [code, reason] : table) {
        EXPECT_EQ(OpenErrorMessage(code), std::string("Unable to open hyperlink:\n\n") + reason)
            << code;
    }
}

}  // namespace
}  // namespace velkin::about
