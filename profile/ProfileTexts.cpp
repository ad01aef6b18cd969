#include "profile/ProfileTexts.h"

#include <algorithm>
#include <cstring>
#include <thread>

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
    return "The file " + Quoted(path) + " is too large to be a profile.";
}

std::optional<fs::path> PathOfText(const char* path, std::string* reason) {
    if (!path || !*path) {
        Fail(reason, "No file was named.");
        return std::nullopt;
    }
    if (std::strlen(path) > kMaxPathLength) {
        Fail(reason, "The path of the file is longer than 511 characters.");
        return std::nullopt;
    }
    std::optional<fs::path> native = NativePath(path);
    if (!native)
        Fail(reason, "The path \"" + ProfileTextForMessage(path) +
                         "\" holds characters that do not form a file name on this system.");
    return native;
}

bool UsablePath(const fs::path& path, std::string* reason) {
    const fs::path::string_type& text = path.native();
    if (text.empty())
        return Fail(reason, "No file was named.");
    if (text.size() > kMaxPathUnits)
        return Fail(reason, "The path of the file is longer than any the system takes.");
    if (text.find(fs::path::value_type{}) != fs::path::string_type::npos)
        return Fail(reason, "The path " + Quoted(path) +
                                " holds a NUL character, which no file name holds.");
    return true;
}

std::string NotAProfile(ini::Shape shape, const fs::path& path) {
    const std::string file = "The file " + Quoted(path);
    switch (shape) {
        case ini::Shape::Profile:
        case ini::Shape::Empty:
            return {};
        case ini::Shape::NotText:
            return file +
                   " is not a profile: most of its lines are neither sections, keys, comments "
                   "nor blank, so it holds other data.";
        case ini::Shape::NoSection:
            break;
    }
    return file + " is not a profile: none of its lines is a section header such as [Driver].";
}

std::string Utf16Text(const fs::path& path) {
    return "The file " + Quoted(path) +
           " is stored as UTF-16 text, which this editor cannot change without damaging it.";
}

std::string BeingWritten(const fs::path& path) {
    return "The profile " + Quoted(path) +
           " is being written by another program; nothing was changed, try again.";
}

void PauseBeforeTry(int round, std::chrono::steady_clock::time_point deadline) {
    const auto pause = std::chrono::milliseconds(std::min(1 << std::min(round, 5), 20));
    const auto now = std::chrono::steady_clock::now();
    if (now < deadline)
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
}

}  // namespace velkin
