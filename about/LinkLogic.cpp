#include "about/LinkLogic.h"

#include <cstdio>

namespace velkin::about {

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
            return "The operating system is out\nof memory or resources.";
        case 2:
            return "The specified file was not found.";
        case 3:
            return "The specified path was not found.";
        case 5:
            return "The operating system denied\naccess to the specified file.";
        case 8:
            return "There was not enough memory to complete the operation.";
        case 11:
            return "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
        case 26:
            return "A sharing violation occurred. ";
        case 27:
            return "The filename association is\nincomplete or invalid.";
        case 28:
            return "The DDE transaction could not\nbe completed because the request timed out.";
        case 29:
            return "The DDE transaction failed.";
        case 30:
            return "The DDE transaction could not\nbe completed because other DDE "
                   "transactions\nwere being processed.";
        case 31:
            return "There is no application associated\nwith the given filename extension.";
        case 32:
            return "The specified dynamic-link library was not found.";
        default: {
            char text[64];
            std::snprintf(text, sizeof text, "Unknown Error (%d) occurred.",
                          static_cast<int>(code));
            return text;
        }
    }
}

std::string OpenErrorMessage(std::intptr_t code) {
    return "Unable to open hyperlink:\n\n" + OpenErrorReason(code);
}

}  // namespace velkin::about
