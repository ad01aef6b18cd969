// The main window at any size: at each size of a table every control lies
// inside the window and none overlaps another (but a group box and what it
// holds), the lists grow; the designed size is the least; the window's
// place, size and maximised state come back at the next start, also from a
// screen that is gone; at a change of DPI the window takes the suggested
// rectangle and lays out again with every label whole.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "EditorFixture.h"
#include "ControlRect.h"

using guitest::WriteFileText;

namespace {

struct Placed {
    int id;
    std::string className;
    RECT rect;  // in the dialog's client coordinates
};

std::vector<Placed> Controls(HWND dialog) {
    std::vector<Placed> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        controls.push_back({GetDlgCtrlID(child), name, testsupport::ControlRect(dialog, child)});
    }
    return controls;
}

bool IsGroupBox(HWND dialog, const Placed& control) {
    return control.className == "Button" &&
           (GetWindowLongA(GetDlgItem(dialog, control.id), GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Every control inside the client area, and no two overlapping but a group
// box and a control it holds whole.
void ExpectLaidOut(HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    const std::vector<Placed> controls = Controls(dialog);
    for (const Placed& control : controls) {
        EXPECT_TRUE(Inside(control.rect, client))
            << "control " << control.id << " outside the window";
        EXPECT_GT(control.rect.right - control.rect.left, 0) << control.id;
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Placed& a = controls[i];
            const Placed& b = controls[j];
            RECT overlap;
            if (!IntersectRect(&overlap, &a.rect, &b.rect))
                continue;
            const bool held = (IsGroupBox(dialog, a) && Inside(b.rect, a.rect)) ||
                              (IsGroupBox(dialog, b) && Inside(a.rect, b.rect));
            EXPECT_TRUE(held) << "controls " << a.id << " and " << b.id << " overlap";
        }
    }
}

SIZE SizeOf(const RECT& rect) {
    return {rect.right - rect.left, rect.bottom - rect.top};
}

RECT WindowRect(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    return rect;
}

RECT ChildRect(HWND dialog, int id) {
    return testsupport::ControlRect(dialog, GetDlgItem(dialog, id));
}

void Resize(HWND hwnd, int width, int height) {
    SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

// The width a text needs in the control's font.
int TextWidth(HWND control, const std::string& text) {
    HDC dc = GetDC(control);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT rect = {0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), -1, &rect, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return rect.right;
}

// The labels of the main window, whose whole text must show at every size.
constexpr int kLabels[] = {IDC_FIND_LABEL,         IDC_SECTIONS_LABEL,     IDC_KEYS_LABEL,
                           IDC_KEY_NAME_LABEL,     IDC_STORED_VALUE_LABEL, IDC_KEY_INFO_LABEL,
                           IDC_VALID_VALUES_LABEL, IDC_NEW_VALUE_LABEL,    IDC_KEY_TYPE_LABEL};

}  // namespace

// Guards the window at any size: a layout that lets controls leave the
// window or run into each other, or leaves the lists small, fails a row.
TEST_F(EditorTest, AtEverySizeControlsStayInsideApartAndTheListsGrow) {
    StartWithFile();
    HWND hwnd = ui->Hwnd();
    const SIZE designed = SizeOf(WindowRect(hwnd));
    const RECT sections = ChildRect(hwnd, IDC_SECTION_LIST);
    const RECT keys = ChildRect(hwnd, IDC_KEY_LIST);
    const RECT info = ChildRect(hwnd, IDC_KEY_INFO);
    const RECT newValue = ChildRect(hwnd, IDC_NEW_VALUE);
    RECT client;
    GetClientRect(hwnd, &client);
    // How far the status line and Save All lie from the bottom right corner.
    const LONG statusMargin = client.bottom - ChildRect(hwnd, IDC_STATUS).bottom;
    const RECT saveAll = ChildRect(hwnd, IDC_SAVE_ALL);
    const POINT saveAllMargin = {client.right - saveAll.right, client.bottom - saveAll.bottom};
    ExpectLaidOut(hwnd);

    struct Case {
        int width, height;  // added to the designed size
    };
    // Within the test screen (1280 x 1024), which bounds a window's size.
    const Case cases[] = {{1, 1}, {0, 300}, {300, 0}, {237, 211}, {320, 470}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(designed.cx + c.width) + " x " +
                     std::to_string(designed.cy + c.height));
        Resize(hwnd, designed.cx + c.width, designed.cy + c.height);
        ExpectLaidOut(hwnd);
        const SIZE sectionsNow = SizeOf(ChildRect(hwnd, IDC_SECTION_LIST));
        const SIZE keysNow = SizeOf(ChildRect(hwnd, IDC_KEY_LIST));
        EXPECT_EQ(keysNow.cy - SizeOf(keys).cy, c.height) << "the lists take all the height";
        EXPECT_EQ(sectionsNow.cy - SizeOf(sections).cy, c.height);
        EXPECT_EQ(SizeOf(ChildRect(hwnd, IDC_KEY_INFO)).cy - SizeOf(info).cy, c.height);
        if (c.width > 10) {
            EXPECT_GT(sectionsNow.cx, SizeOf(sections).cx);
            EXPECT_GT(keysNow.cx - SizeOf(keys).cx, 2 * (sectionsNow.cx - SizeOf(sections).cx))
                << "the Keys list, with its values, grows most";
            EXPECT_GT(SizeOf(ChildRect(hwnd, IDC_NEW_VALUE)).cx, SizeOf(newValue).cx)
                << "the key-editing group grows in width";
        }
        EXPECT_EQ(SizeOf(ChildRect(hwnd, IDC_NEW_VALUE)).cy, SizeOf(newValue).cy);
        // The buttons and the status line stay at the bottom, Save All at
        // the right.
        GetClientRect(hwnd, &client);
        EXPECT_EQ(client.bottom - ChildRect(hwnd, IDC_STATUS).bottom, statusMargin);
        const RECT saveAllNow = ChildRect(hwnd, IDC_SAVE_ALL);
        EXPECT_EQ(client.right - saveAllNow.right, saveAllMargin.x);
        EXPECT_EQ(client.bottom - saveAllNow.bottom, saveAllMargin.y);
    }

    // Maximised: the whole screen's work area, laid out the same way.
    ShowWindow(hwnd, SW_MAXIMIZE);
    ASSERT_TRUE(IsZoomed(hwnd));
    ExpectLaidOut(hwnd);
    EXPECT_GT(SizeOf(ChildRect(hwnd, IDC_KEY_LIST)).cx, SizeOf(keys).cx);
}

TEST_F(EditorTest, TheDesignedSizeIsTheLeast) {
    Start();
    HWND hwnd = ui->Hwnd();
    const RECT designed = WindowRect(hwnd);
    MINMAXINFO info = {};
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, designed.right - designed.left);
    EXPECT_EQ(info.ptMinTrackSize.y, designed.bottom - designed.top);

    const RECT keys = ChildRect(hwnd, IDC_KEY_LIST);
    Resize(hwnd, 200, 150);
    EXPECT_EQ(SizeOf(WindowRect(hwnd)).cx, designed.right - designed.left);
    EXPECT_EQ(SizeOf(WindowRect(hwnd)).cy, designed.bottom - designed.top);
    const RECT keysNow = ChildRect(hwnd, IDC_KEY_LIST);
    EXPECT_TRUE(EqualRect(&keys, &keysNow));
    ExpectLaidOut(hwnd);
}

// Guards the user's arrangement of the window: size, place and maximised
// state come back at the next start; a start and an end without a move
// write nothing.
TEST_F(EditorTest, TheWindowsPlaceSizeAndMaximisedStateComeBackAtTheNextStart) {
    Start();
    const RECT designed = WindowRect(ui->Hwnd());
    dialog->Destroy();
    dialog.reset();
    EXPECT_FALSE(guitest::FileExists(settings)) << "not moved, nothing written";

    Start();
    SetWindowPos(ui->Hwnd(), nullptr, 130, 90, designed.right - designed.left + 250,
                 designed.bottom - designed.top + 120, SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT placed = WindowRect(ui->Hwnd());
    dialog->Destroy();
    dialog.reset();
    EXPECT_EQ(guitest::LineValue(settings, "Left"), "130");
    EXPECT_EQ(guitest::LineValue(settings, "Maximized"), "0");

    Start();
    RECT again = WindowRect(ui->Hwnd());
    EXPECT_TRUE(EqualRect(&again, &placed));
    EXPECT_FALSE(IsZoomed(ui->Hwnd()));
    ExpectLaidOut(ui->Hwnd());
    ShowWindow(ui->Hwnd(), SW_MAXIMIZE);
    dialog->Destroy();
    dialog.reset();

    Start();
    EXPECT_TRUE(IsZoomed(ui->Hwnd()));
    ExpectLaidOut(ui->Hwnd());
    ShowWindow(ui->Hwnd(), SW_RESTORE);
    again = WindowRect(ui->Hwnd());
    EXPECT_TRUE(EqualRect(&again, &placed)) << "restored to the place it had before";
    EXPECT_TRUE(boxes.shown.empty());
}

// Guards a window remembered on a monitor that is gone: it comes onto the
// screen that is there, whole, and no smaller than designed.
TEST_F(EditorTest, APlaceOffEveryScreenComesOntoTheNearestOne) {
    Start();
    const SIZE designed = SizeOf(WindowRect(ui->Hwnd()));
    dialog->Destroy();
    dialog.reset();
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT work = monitor.rcWork;

    struct Case {
        const char* name;
        int left, top, width, height;
    };
    const Case cases[] = {
        {"right of the screen", work.right + 500, 100, designed.cx + 40, designed.cy + 10},
        {"above and left of it", -4000, -3000, designed.cx, designed.cy},
        {"below it, smaller than designed", 50, work.bottom + 20, 100, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileText(settings, "[Main Window]\r\nLeft=" + std::to_string(c.left) + "\r\nTop=" +
                                    std::to_string(c.top) + "\r\nWidth=" + std::to_string(c.width) +
                                    "\r\nHeight=" + std::to_string(c.height) + "\r\n");
        Start();
        const RECT rect = WindowRect(ui->Hwnd());
        EXPECT_TRUE(Inside(rect, work))
            << rect.left << "," << rect.top << " - " << rect.right << "," << rect.bottom;
        EXPECT_GE(rect.right - rect.left, designed.cx);
        EXPECT_GE(rect.bottom - rect.top, designed.cy);
        dialog->Destroy();
        dialog.reset();
    }
}

// Guards a move to a monitor of another resolution: the window takes the
// rectangle the system suggests, the controls' font grows with the
// resolution, and every label still shows whole, inside a window whose
// controls do not overlap.
TEST_F(EditorTest, AChangeOfDpiTakesTheSuggestedRectangleAndKeepsEveryLabelWhole) {
    StartWithFile();
    ShowKey("Driving Aids", "Steering Help Functionality");
    HWND hwnd = ui->Hwnd();
    const RECT before = WindowRect(hwnd);
    LOGFONTA font = {};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(ui->Item(IDC_KEY_LIST), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    const LONG height = font.lfHeight;

    const RECT suggested = {before.left + 10, before.top + 10,
                            before.left + 10 + (before.right - before.left) * 3 / 2,
                            before.top + 10 + (before.bottom - before.top) * 3 / 2};
    SendMessageA(hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    RECT now = WindowRect(hwnd);
    EXPECT_TRUE(EqualRect(&now, &suggested));
    ExpectLaidOut(hwnd);
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(ui->Item(IDC_KEY_LIST), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    EXPECT_EQ(font.lfHeight, MulDiv(height, 144, 96));
    for (int id : kLabels) {
        HWND label = ui->Item(id);
        RECT client;
        GetClientRect(label, &client);
        const std::string text = guitest::WindowText(label);
        EXPECT_LE(TextWidth(label, text), client.right) << "\"" << text << "\" is cut";
    }
    EXPECT_EQ(ui->Text(IDC_KEY_NAME), "Steering Help Functionality");
    EXPECT_LE(TextWidth(ui->Item(IDC_KEY_NAME), "Steering Help Functionality"),
              SizeOf(ChildRect(hwnd, IDC_KEY_NAME)).cx);
    // The least size grew with it.
    MINMAXINFO info = {};
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_GT(info.ptMinTrackSize.x, before.right - before.left);
}
