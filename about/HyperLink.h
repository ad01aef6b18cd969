#pragma once
// A static text control of a dialog turned into a hyperlink: link colours,
// underline while hovered, a hand cursor, a tooltip with the target, and a
// click that opens the target through the shell (or the web browser).
//
// Attach() subclasses an existing static control. The parent's colour request
// and click notification for the control are routed to it through a subclass
// of the parent, so any dialog can host links without forwarding messages.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "about/LinkLogic.h"
#include "winui/Subclass.h"

class CHyperLink {
public:
    using UnderlineMode = velkin::about::UnderlineMode;

    CHyperLink();
    ~CHyperLink();
    CHyperLink(const CHyperLink&) = delete;
    CHyperLink& operator=(const CHyperLink&) = delete;

    // Subclasses the static control hwnd and settles style, label, fonts, size,
    // cursor and tooltip. False when hwnd is no window or is already attached.
    bool Attach(HWND hwnd);
    HWND Handle() const { return m_hwnd; }

    void SetTarget(const std::string& target);
    const std::string& Target() const { return m_target; }
    void SetUnderlineMode(UnderlineMode mode);
    void MarkVisited(bool flag);
    void FitToText();
    void LoadLinkCursor();

    // Greater than 32 on success, else an error code for ShowOpenError.
    std::intptr_t OpenTarget(const std::string& target, int showCommand);
    void ShowOpenError(std::intptr_t code);

    // Replaces the shell, registry and process services (tests); null restores
    // the real ones. The object must outlive the link's use of it.
    void SetServices(velkin::about::LinkServices* services);

    const velkin::about::LinkState& State() const { return m_state; }
    HFONT PlainFont() const { return m_plainFont; }
    HFONT UnderlinedFont() const { return m_underlinedFont; }
    HCURSOR LinkCursor() const { return m_linkCursor; }
    HWND ToolTip() const { return m_toolTip; }

    static constexpr UINT_PTR kHoverTimerId = 100;
    static constexpr UINT kHoverPeriodMs = 100;
    static constexpr UINT_PTR kToolId = 1;

private:
    std::optional<LRESULT> OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnParentMessage(UINT message, WPARAM wParam, LPARAM lParam);
    HBRUSH OnColorRequest(HDC dc);
    void OnClicked();
    void OnMouseMove();
    void OnHoverTimer();
    void Apply(const velkin::about::HoverEffects& effects);
    void SetFont(HFONT font);
    void Detach();

    velkin::about::LinkState m_state;
    bool m_fitToText = true;
    std::string m_target;
    HFONT m_underlinedFont = nullptr;
    HFONT m_plainFont = nullptr;
    HCURSOR m_linkCursor = nullptr;
    HWND m_toolTip = nullptr;
    UINT_PTR m_hoverTimerId = kHoverTimerId;

    HWND m_hwnd = nullptr;
    HWND m_parent = nullptr;
    HFONT m_labelFont = nullptr;  // the font the control came with, not owned
    velkin::about::LinkServices* m_services = nullptr;
    velkin::winui::Subclass m_controlSubclass;
    velkin::winui::Subclass m_parentSubclass;
};
