/*
 * Holds the decisions behind a link: where a fitted label goes, how pointer and click events
 * change its state, and how a target is opened and a failure worded. LinkState does no drawing; it
 * returns the effects for the window to apply. Opening goes through LinkServices, first to the
 * shell and then to the command registered for web pages.
 */
#include "about/LinkLogic.h"

#include <cstdio>
#include <string>

#include "lang/Texts.h"

namespace velkin::about {

// For a window 100 wide with a client area of 96 and a text of 50, the width becomes 50 + 4 = 54.
// Centred, the inset is 23 on both sides; right-aligned, left moves to right - 54. A text wider
// than the window makes the inset negative, so a centred label grows both ways.
Box FitRect(const Box& window, int clientWidth, int clientHeight, int textWidth, int textHeight,
            unsigned style) {
    const int width = textWidth + (window.Width() - clientWidth);
    const int height = textHeight + (window.Height() - clientHeight);
    Box r = window;

    if (style & kStyleCenterImage) {
        const int inset = (window.Height() - height) / 2;
        r.top += inset;
        r.bottom -= inset;
    } else {
        r.bottom = r.top + height;
    }

    if (style & kStyleCenter) {
        const int inset = (window.Width() - width) / 2;
        r.left += inset;
        r.right -= inset;
    } else if (style & kStyleRight) {
        r.left = r.right - width;
    } else {
        r.right = r.left + width;
    }
    return r;
}

HoverEffects LinkState::PointerMoved() {
    HoverEffects e;
    // Only the first move of a hover has effects; later ones would restart the timer and repaint
    // for nothing.
    if (m_hovering) {
        return e;
    }
    m_hovering = true;
    e.underlinedFont = m_underlineMode == UnderlineOnHover;
    e.invalidate = true;
    e.startTimer = true;
    return e;
}

HoverEffects LinkState::HoverTick(bool pointerInside) {
    HoverEffects e;
    if (pointerInside) {
        return e;
    }
    m_hovering = false;
    e.killTimer = true;
    e.plainFont = m_underlineMode != UnderlineAlways;
    e.invalidate = true;
    return e;
}

// The last attempt counts: a failed click also clears the mark left by an earlier success.
bool LinkState::Clicked(std::intptr_t result) {
    m_hovering = false;
    m_visited = result > 32;
    return m_visited;
}

Rgb LinkState::TextColor() const {
    if (m_hovering) {
        return m_hoverColor;
    }
    return m_visited ? m_visitedColor : m_linkColor;
}

bool BuildFallbackCommand(const std::string& browserCommand, const std::string& target,
                          std::string& out) {
    std::string command = browserCommand;
    // The quoted form is sought first, as cutting at the bare %1 would leave its opening quote
    // behind. With target T, the command b.exe "%1" -x becomes b.exe, two blanks and T.
    std::size_t cut = command.find("\"%1\"");
    if (cut == std::string::npos) {
        cut = command.find("%1");
    }
    if (cut != std::string::npos) {
        command.erase(cut);
    }
    command += ' ';
    command += target;
    if (command.size() + 1 > kCommandLineCapacity) {
        return false;
    }
    out = std::move(command);
    return true;
}

std::intptr_t OpenWithFallback(LinkServices& services, const std::string& target, int showCommand) {
    const std::intptr_t shellResult = services.ShellOpen(target, showCommand);
    if (static_cast<std::uintptr_t>(shellResult) > 32) {
        return shellResult;
    }
    // Two lookups: .htm names a document class, and that class's open command names the browser.
    // If either fails, the shell's code is returned, so the error shown is about the first
    // attempt.
    std::string pageClass;
    if (!services.ReadClassDefault(".htm", pageClass)) {
        return shellResult;
    }
    std::string browser;
    if (!services.ReadClassDefault(pageClass + "\\shell\\open\\command", browser)) {
        return shellResult;
    }
    std::string commandLine;
    if (!BuildFallbackCommand(browser, target, commandLine)) {
        return shellResult;
    }
    return services.Run(commandLine, showCommand);
}

std::string OpenErrorReason(std::intptr_t code) {
    switch (code) {
        case 0:
            return lang::Text("about.link.out-of-memory");
        case 2:
            return lang::Text("about.link.file-not-found");
        case 3:
            return lang::Text("about.link.path-not-found");
        case 5:
            return lang::Text("about.link.access-denied");
        case 8:
            return lang::Text("about.link.no-memory");
        case 11:
            return lang::Text("about.link.bad-exe");
        case 26:
            return lang::Text("about.link.sharing");
        case 27:
            return lang::Text("about.link.association");
        case 28:
            return lang::Text("about.link.dde-timeout");
        case 29:
            return lang::Text("about.link.dde-failed");
        case 30:
            return lang::Text("about.link.dde-busy");
        case 31:
            return lang::Text("about.link.no-association");
        case 32:
            return lang::Text("about.link.dll-not-found");
        // Codes without a text of their own are shown by number.
        default:
            return lang::Format("about.link.unknown",
                                {"", std::to_string(static_cast<int>(code))});
    }
}

std::string OpenErrorMessage(std::intptr_t code) {
    return lang::Format("about.link.failed", {OpenErrorReason(code)});
}

}  // namespace velkin::about
