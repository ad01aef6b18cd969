/*
 * Turns the conditions the profile reads and writes meet into sentences for the user, and checks a
 * path before it is used. The sentences come from lang by key, with paths and names made
 * displayable and quoted first. The checks report through Fail, so a null reason pointer only
 * drops the text. Nothing here keeps state between calls.
 */
#include "profile/ProfileTexts.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "lang/Texts.h"
#include "profile/CodePage.h"
#include "profile/PathText.h"

namespace velkin {
namespace {

namespace fs = std::filesystem;

// A path: the longest the system takes (UTF-16 units on Windows).
constexpr std::size_t kMaxPathUnits = 32767;

// Built piece by piece: GCC 12 misreports the operator+ form (-Wrestrict).
std::string InQuotes(const std::string& text) {
    std::string quoted(1, '"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

}  // namespace

std::string Quoted(const fs::path& path) {
    return InQuotes(PathForMessage(path));
}

std::string QuotedName(const char* name) {
    return InQuotes(ProfileTextForMessage(name));
}

bool Fail(std::string* reason, std::string text) {
    if (reason)
        *reason = std::move(text);
    // The constant result lets a check refuse and give its reason in one return statement.
    return false;
}

Outcome Told(std::string* reason, Happened what, std::string text) {
    if (reason)
        *reason = text;
    return Outcome(what, std::move(text));
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string TooLarge(const fs::path& path) {
    return lang::Format("profile.too-large", {Quoted(path)});
}

std::optional<fs::path> PathOfText(const char* path, std::string* reason) {
    if (!path || !*path) {
        Fail(reason, lang::Text("profile.no-file"));
        return std::nullopt;
    }
    // Counts bytes of the 8-bit text before conversion: 511 pass, 512 are refused.
    if (std::strlen(path) > kMaxPathLength) {
        Fail(reason, lang::Text("profile.path.long511"));
        return std::nullopt;
    }
    std::optional<fs::path> native = NativePath(path);
    if (!native)
        Fail(reason, lang::Format("profile.path.not-a-name", {ProfileTextForMessage(path)}));
    return native;
}

bool UsablePath(const fs::path& path, std::string* reason) {
    const fs::path::string_type& text = path.native();
    if (text.empty())
        return Fail(reason, lang::Text("profile.no-file"));
    if (text.size() > kMaxPathUnits)
        return Fail(reason, lang::Text("profile.path.long"));
    // A path object can hold a NUL, but a system call reading a NUL-terminated name would stop
    // there and reach a different file.
    if (text.find(fs::path::value_type{}) != fs::path::string_type::npos)
        return Fail(reason, lang::Format("profile.path.nul", {Quoted(path)}));
    return true;
}

std::string NotAProfile(ini::Shape shape, const fs::path& path) {
    switch (shape) {
        case ini::Shape::Profile:
        case ini::Shape::Empty:
            return {};
        case ini::Shape::NotText:
            return lang::Format("profile.not-text", {Quoted(path)});
        case ini::Shape::NoSection:
            break;
    }
    return lang::Format("profile.no-section", {Quoted(path)});
}

std::string Utf16Text(const fs::path& path) {
    return lang::Format("profile.utf16", {Quoted(path)});
}

std::string BeingWritten(const fs::path& path) {
    return lang::Format("profile.being-written", {Quoted(path)});
}

void PauseBeforeTry(int round, std::chrono::steady_clock::time_point deadline) {
    // Rounds 0 to 4 give 1, 2, 4, 8 and 16 ms; from round 5 on, 32 is cut to 20. The inner min
    // also keeps the shift small however high the round goes.
    const auto pause = std::chrono::milliseconds(std::min(1 << std::min(round, 5), 20));
    const auto now = std::chrono::steady_clock::now();
    // Past the deadline this returns at once without telling the caller, so a retry loop has to
    // test the deadline itself.
    if (now < deadline)
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
}

}  // namespace velkin
