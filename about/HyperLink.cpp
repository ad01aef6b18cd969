/*
 * Turns a static control into a clickable link by subclassing both the control and its parent:
 * pointer, timer, cursor and erase messages arrive through the control, colour requests and clicks
 * through the parent. The hover and visited rules live in m_state, which answers events with
 * effects or a colour that the window calls here carry out. A click goes through OpenTarget, and
 * its result decides between a visited link and an error box. A null m_hwnd means nothing is
 * attached, and a target set in that state is simply stored until Attach uses it.
 */
#include "about/HyperLink.h"

#include <commctrl.h>

#include <vector>

#include "winui/Dialog.h"
#include "winui/MessageBox.h"
#include "winui/SystemLibrary.h"
#include "winui/WideText.h"

namespace {

constexpr DWORD kPathCapacity = 260;

// The shell, the registry's file associations and WinExec.
class SystemLinkServices final : public velkin::about::LinkServices {
public:
    std::intptr_t ShellOpen(const std::string& target, int showCommand) override {
        // The shell is loaded at the first link opened, not at the program's start.
        const auto shellExecute =
            velkin::winui::SystemFunction<decltype(ShellExecuteA)>("shell32.dll", "ShellExecuteA");
        if (!shellExecute)
            return 0;  // what the shell gives when it lacks the resources
        HINSTANCE result =
            shellExecute(nullptr, "open", target.c_str(), nullptr, nullptr, showCommand);
        return reinterpret_cast<std::intptr_t>(result);
    }

    // Reads the unnamed value of the key into a fixed buffer. A value too long for it makes the
    // query fail, so the caller gets false and not a shortened text; value is written only on
    // success.
    bool ReadClassDefault(const std::string& subKey, std::string& value) override {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_QUERY_VALUE, &key) !=
            ERROR_SUCCESS) {
            return false;
        }
        char data[kPathCapacity] = {};
        LONG size = sizeof data;
        const LONG status = RegQueryValueA(key, nullptr, data, &size);
        RegCloseKey(key);
        if (status != ERROR_SUCCESS) {
            return false;
        }
        data[kPathCapacity - 1] = '\0';
        value = data;
        return true;
    }

    std::intptr_t Run(const std::string& commandLine, int showCommand) override {
        return static_cast<std::intptr_t>(WinExec(commandLine.c_str(), showCommand));
    }
};

// Built on the first call and shared by the links that have no services of their own set.
velkin::about::LinkServices& SystemServices() {
    static SystemLinkServices services;
    return services;
}

std::wstring WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    // One element more than the length, for the terminator that GetWindowTextW writes; an empty
    // label gives an empty string.
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(hwnd, text.data(), length + 1);
    return text.data();
}

velkin::about::Box ToBox(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

CHyperLink::CHyperLink() = default;

// While the control still exists, it must get its own font back before the two fonts made here are
// deleted, or it would go on drawing with a dead handle. The tooltip is destroyed before Detach,
// because Detach clears m_toolTip. If the window went first, WM_NCDESTROY has already cleared the
// handles and only the fonts and the cursor are left to free.
CHyperLink::~CHyperLink() {
    if (m_hwnd != nullptr) {
        // The window outlives us: leave it a plain static with the font it came with.
        KillTimer(m_hwnd, m_hoverTimerId);
        SendMessageA(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_labelFont), FALSE);
        if (m_toolTip != nullptr) {
            DestroyWindow(m_toolTip);
        }
        Detach();
    }
    if (m_underlinedFont != nullptr) {
        DeleteObject(m_underlinedFont);
    }
    if (m_plainFont != nullptr) {
        DeleteObject(m_plainFont);
    }
    if (m_linkCursor != nullptr) {
        DestroyIcon(m_linkCursor);
    }
}

// The order matters: FitToText measures with the underlined font, so the fonts come first, and the
// tooltip takes the client rectangle as its active area, so it comes after the fitting. On failure
// the object stays unattached and Attach can be called again.
bool CHyperLink::Attach(HWND hwnd) {
    if (m_hwnd != nullptr || !IsWindow(hwnd)) {
        return false;
    }
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);

    HWND parent = GetParent(hwnd);
    if (!m_controlSubclass.Attach(hwnd, [this](UINT message, WPARAM wParam, LPARAM lParam) {
            return OnControlMessage(message, wParam, lParam);
        })) {
        return false;
    }
    if (parent != nullptr &&
        !m_parentSubclass.Attach(parent, [this](UINT message, WPARAM wParam, LPARAM lParam) {
            return OnParentMessage(message, wParam, lParam);
        })) {
        // Undo the first subclass, so that a failed call leaves no handler pointing at this
        // object.
        m_controlSubclass.Detach();
        return false;
    }
    m_hwnd = hwnd;
    m_parent = parent;

    // Clicks must reach the parent as STN_CLICKED.
    SetWindowLongPtrA(hwnd, GWL_STYLE, GetWindowLongPtrA(hwnd, GWL_STYLE) | SS_NOTIFY);

    // Label and target stand in for each other: a link without a target opens its label, and a
    // control without a label shows its target.
    if (m_target.empty()) {
        m_target = velkin::winui::Utf8(WindowText(hwnd));
    }
    if (GetWindowTextLengthA(hwnd) == 0) {
        velkin::winui::SetWindowTextUtf8(hwnd, m_target);
    }

    // A null answer means the control uses the system font. m_labelFont keeps that null so the
    // destructor can restore exactly this state, while source moves on to a stock font that can be
    // described and copied.
    m_labelFont = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
    HFONT source = m_labelFont;
    if (source == nullptr) {
        source = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
    if (source == nullptr) {
        source = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    }
    LOGFONTA lf{};
    GetObjectA(source, sizeof lf, &lf);
    m_plainFont = CreateFontIndirectA(&lf);
    lf.lfUnderline = TRUE;
    m_underlinedFont = CreateFontIndirectA(&lf);

    FitToText();
    LoadLinkCursor();
    SetUnderlineMode(velkin::about::UnderlineOnHover);

    m_toolTip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, hwnd, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    if (m_toolTip != nullptr) {
        TTTOOLINFOA tool{};
        // The size without the structure's last member, which the older common controls also
        // accept; they refuse a tool with the full size.
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.hwnd = hwnd;
        tool.uId = kToolId;
        GetClientRect(hwnd, &tool.rect);
        tool.lpszText = const_cast<char*>(m_target.c_str());
        SendMessageA(m_toolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    return true;
}

// Forgets the window without destroying anything, so it also serves in WM_NCDESTROY, when the
// control is already going away. The fonts and the cursor stay for the destructor.
void CHyperLink::Detach() {
    m_controlSubclass.Detach();
    m_parentSubclass.Detach();
    m_hwnd = nullptr;
    m_parent = nullptr;
    m_toolTip = nullptr;
}

// Before Attach the target is only stored. Afterwards the tooltip must learn the new text too;
// hwnd and uId have to match those given in Attach, as they are how the tooltip finds the tool.
void CHyperLink::SetTarget(const std::string& target) {
    m_target = target;
    if (m_hwnd == nullptr) {
        return;
    }
    FitToText();
    if (m_toolTip != nullptr) {
        TTTOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.hwnd = m_hwnd;
        tool.uId = kToolId;
        tool.lpszText = const_cast<char*>(m_target.c_str());
        SendMessageA(m_toolTip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// Asking for the current mode sends no font and repaints nothing. Without a window the mode is
// only stored.
void CHyperLink::SetUnderlineMode(UnderlineMode mode) {
    if (mode == m_state.m_underlineMode) {
        return;
    }
    if (m_hwnd != nullptr) {
        SetFont(mode == velkin::about::UnderlineAlways ? m_underlinedFont : m_plainFont);
        InvalidateRect(m_hwnd, nullptr, TRUE);
    }
    m_state.m_underlineMode = mode;
}

void CHyperLink::MarkVisited(bool flag) {
    m_state.m_visited = flag;
    if (m_hwnd != nullptr) {
        InvalidateRect(m_hwnd, nullptr, TRUE);
    }
}

void CHyperLink::FitToText() {
    if (m_hwnd == nullptr || !m_fitToText) {
        return;
    }
    RECT window;
    RECT client;
    GetWindowRect(m_hwnd, &window);
    // SetWindowPos places a child in its parent's client coordinates, but GetWindowRect gives
    // screen coordinates. The two points are the rectangle's corners.
    MapWindowPoints(nullptr, m_parent, reinterpret_cast<POINT*>(&window), 2);
    GetClientRect(m_hwnd, &client);

    const std::wstring text = WindowText(m_hwnd);
    SIZE extent{};
    HDC dc = GetDC(m_hwnd);
    // Measured in the underlined font whatever the current mode, so the size does not change when
    // the pointer enters or leaves. The previous font goes back in before the device context is
    // released.
    HGDIOBJ previous = SelectObject(dc, m_underlinedFont);
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(m_hwnd, dc);

    const auto style = static_cast<unsigned>(GetWindowLongPtrA(m_hwnd, GWL_STYLE));
    const velkin::about::Box fitted =
        velkin::about::FitRect(ToBox(window), client.right - client.left,
                               client.bottom - client.top, extent.cx, extent.cy, style);
    SetWindowPos(m_hwnd, nullptr, fitted.left, fitted.top, fitted.Width(), fitted.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Both sources are copied with CopyIcon. The help program's cursor would be lost when FreeLibrary
// unmaps it, and the system's hand is shared and must not be destroyed, whereas the destructor
// destroys what m_linkCursor holds. A second call keeps the cursor already loaded.
void CHyperLink::LoadLinkCursor() {
    if (m_linkCursor != nullptr) {
        return;
    }
    char path[kPathCapacity] = {};
    const UINT length = GetWindowsDirectoryA(path, kPathCapacity);
    const std::string module =
        std::string(path, length < kPathCapacity ? length : 0) + "\\winhlp32.exe";
    // Only the cursor resource is wanted: map the program as data, run none of it.
    if (HMODULE help = LoadLibraryExA(module.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
        if (HCURSOR hand = LoadCursorA(help, MAKEINTRESOURCEA(106))) {
            m_linkCursor = CopyIcon(hand);
        }
        FreeLibrary(help);
    }
    // Systems without that program still have a hand among the system cursors.
    if (m_linkCursor == nullptr) {
        if (HCURSOR hand = LoadCursorA(nullptr, IDC_HAND)) {
            m_linkCursor = CopyIcon(hand);
        }
    }
}

std::intptr_t CHyperLink::OpenTarget(const std::string& target, int showCommand) {
    return velkin::about::OpenWithFallback(m_services != nullptr ? *m_services : SystemServices(),
                                           target, showCommand);
}

void CHyperLink::ShowOpenError(std::intptr_t code) {
    // The top-level window, not the link itself, owns the box, so the whole dialog is disabled
    // while it is open.
    HWND owner = m_hwnd != nullptr ? GetAncestor(m_hwnd, GA_ROOT) : nullptr;
    velkin::winui::ShowMessageBox(owner, velkin::about::OpenErrorMessage(code),
                                  velkin::winui::AppName(), MB_ICONWARNING | MB_OK);
}

void CHyperLink::SetServices(velkin::about::LinkServices* services) {
    m_services = services;
}

void CHyperLink::SetFont(HFONT font) {
    SendMessageA(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// Carries out what LinkState decided. It uses m_hwnd unchecked, so it may be called only while
// attached, as the message handlers do.
void CHyperLink::Apply(const velkin::about::HoverEffects& effects) {
    if (effects.killTimer) {
        KillTimer(m_hwnd, m_hoverTimerId);
    }
    if (effects.underlinedFont) {
        SetFont(m_underlinedFont);
    }
    if (effects.plainFont) {
        SetFont(m_plainFont);
    }
    if (effects.invalidate) {
        InvalidateRect(m_hwnd, nullptr, TRUE);
    }
    if (effects.startTimer) {
        SetTimer(m_hwnd, m_hoverTimerId, kHoverPeriodMs, nullptr);
    }
}

void CHyperLink::OnMouseMove() {
    Apply(m_state.PointerMoved());
}

// Polls whether the pointer has left, since no mouse move reaches the control once the pointer is
// outside. The casts to short keep the sign: on a monitor left of the primary one, a low word of
// 0xFFF6 means x = -10, not 65526.
void CHyperLink::OnHoverTimer() {
    const DWORD pos = GetMessagePos();
    POINT pt{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    ScreenToClient(m_hwnd, &pt);
    RECT client;
    GetClientRect(m_hwnd, &client);
    Apply(m_state.HoverTick(PtInRect(&client, pt) != FALSE));
}

// The text is drawn transparently and the null brush paints nothing, so the background laid down
// in WM_ERASEBKGND shows through. Both are stock or system objects, so nothing has to be freed.
HBRUSH CHyperLink::OnColorRequest(HDC dc) {
    const velkin::about::Rgb c = m_state.TextColor();
    SetTextColor(dc, RGB(c.red, c.green, c.blue));
    SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void CHyperLink::OnClicked() {
    const std::intptr_t result = OpenTarget(m_target, SW_SHOW);
    // Clicked has already stored the visited flag; MarkVisited is called for the repaint that
    // shows the new colour.
    if (m_state.Clicked(result)) {
        MarkVisited(true);
    } else {
        MessageBeep(MB_ICONWARNING);
        ShowOpenError(result);
    }
}

// Returns a value for the messages answered here and std::nullopt for the others, including mouse
// moves and timer ticks that are only observed.
std::optional<LRESULT> CHyperLink::OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // What the tooltip needs to see of the pointer, before anything else.
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && m_toolTip != nullptr) {
        const DWORD pos = GetMessagePos();
        MSG msg{m_hwnd,
                message,
                wParam,
                lParam,
                static_cast<DWORD>(GetMessageTime()),
                {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))}};
        // The tool was added without asking the tooltip to subclass the control, so it learns of
        // the pointer only through these relayed messages.
        SendMessageA(m_toolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    }
    switch (message) {
        case WM_SETCURSOR:
            if (m_linkCursor == nullptr) {
                // Without a cursor of its own the link leaves the pointer's shape as it is.
                return FALSE;
            }
            SetCursor(m_linkCursor);
            return TRUE;
        case WM_MOUSEMOVE:
            OnMouseMove();
            break;
        case WM_TIMER:
            OnHoverTimer();
            break;
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(m_hwnd, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
            return TRUE;
        }
        case WM_DESTROY:
            // The timer is stopped while the window handle is still valid; Detach follows at
            // WM_NCDESTROY, the last message a window gets.
            KillTimer(m_hwnd, m_hoverTimerId);
            break;
        case WM_NCDESTROY:
            Detach();
            break;
        default:
            break;
    }
    return std::nullopt;
}

std::optional<LRESULT> CHyperLink::OnParentMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // In both messages lParam is the control's handle, so other controls of the dialog pass
    // through. The null test matters because menu commands carry a zero lParam, which would equal
    // an empty m_hwnd, and STN_CLICKED is zero as well.
    const bool fromLink = m_hwnd != nullptr && reinterpret_cast<HWND>(lParam) == m_hwnd;
    if (fromLink && message == WM_CTLCOLORSTATIC) {
        return reinterpret_cast<LRESULT>(OnColorRequest(reinterpret_cast<HDC>(wParam)));
    }
    if (fromLink && message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED) {
        OnClicked();
        return 0;
    }
    return std::nullopt;
}
