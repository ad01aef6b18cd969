#pragma once
// The screen-free part of the hyperlink control: fitting a label's window to
// its text, the colour and hover state, the fallback through the browser
// associated with web pages, and the failure texts. No Windows headers, so
// the rules can be checked without a display.
#include <cstdint>
#include <string>

#include "layout/Box.h"

namespace velkin::about {

using velkin::layout::Box;

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Static-control style bits that decide how a fitted label keeps its place.
inline constexpr unsigned kStyleCenter = 0x1;
inline constexpr unsigned kStyleRight = 0x2;
inline constexpr unsigned kStyleCenterImage = 0x200;

// The window rectangle (parent client coordinates) after fitting a label of
// textWidth x textHeight: the border around the client area is kept, and the
// edge or centre the style anchors stays where it was.
Box FitRect(const Box& window, int clientWidth, int clientHeight, int textWidth, int textHeight,
            unsigned style);

enum UnderlineMode : std::int32_t {
    UnderlineOnHover = -1,
    UnderlineNever = 0,
    UnderlineAlways = 1,
};

// What the window must do after a hover event.
struct HoverEffects {
    bool underlinedFont = false;  // select the underlined font, with redraw
    bool plainFont = false;       // select the plain font, with redraw
    bool invalidate = false;      // repaint the whole control, erasing the background
    bool startTimer = false;
    bool killTimer = false;
    friend bool operator==(const HoverEffects&, const HoverEffects&) = default;
};

// Colours and the hover / visited state of one link.
struct LinkState {
    Rgb m_linkColor{0, 0, 238};
    Rgb m_visitedColor{85, 26, 139};
    Rgb m_hoverColor{255, 0, 0};
    bool m_hovering = false;
    bool m_visited = false;
    UnderlineMode m_underlineMode = UnderlineOnHover;

    // The pointer moved over the control.
    HoverEffects PointerMoved();
    // A tick of the hover timer, with the pointer inside the client area or not.
    HoverEffects HoverTick(bool pointerInside);
    // A click whose open attempt gave result; returns the new visited state.
    // The hover timer is left running: the next tick outside ends the hover.
    bool Clicked(std::intptr_t result);
    Rgb TextColor() const;
};

// The platform services an open attempt needs; the real ones are the shell,
// the registry under HKEY_CLASSES_ROOT and WinExec.
class LinkServices {
public:
    virtual ~LinkServices() = default;
    // ShellExecute "open" on target; the shell's result (success when above 32).
    virtual std::intptr_t ShellOpen(const std::string& target, int showCommand) = 0;
    // The default value of a key under HKEY_CLASSES_ROOT; false when it cannot be read.
    virtual bool ReadClassDefault(const std::string& subKey, std::string& value) = 0;
    // Runs a command line; the result follows the same codes.
    virtual std::intptr_t Run(const std::string& commandLine, int showCommand) = 0;
};

// Capacity of the fallback command line, terminator included.
inline constexpr std::size_t kCommandLineCapacity = 520;

// The browser command with its "%1" placeholder replaced by a blank and the
// target: cut before a quoted "%1", else before a bare %1, else kept whole;
// anything after the placeholder is dropped. Returns false, leaving out
// untouched, when the result would not fit kCommandLineCapacity: a command
// line cut short could run something other than the browser.
bool BuildFallbackCommand(const std::string& browserCommand, const std::string& target,
                          std::string& out);

// Opens target through the shell; when the shell fails, through the command
// associated with ".htm" documents. Returns the result of the last attempt
// made (the shell's when the fallback cannot be built).
std::intptr_t OpenWithFallback(LinkServices& services, const std::string& target, int showCommand);

// The reason shown for a failed open, and the whole message.
std::string OpenErrorReason(std::intptr_t code);
std::string OpenErrorMessage(std::intptr_t code);

}  // namespace velkin::about
