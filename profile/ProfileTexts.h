#pragma once
// What the profile functions share, inside this layer only: the sentences
// they give and the checks of a path, for the reads (ProfileAccess.cpp) and
// the writes (ProfileWrite.cpp, SettledWrite.cpp).
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "profile/IniDocument.h"
#include "profile/Outcome.h"
#include "profile/ProfileAccess.h"

namespace velkin {

// The ANSI text of a path, as the platform's functions take it.
inline constexpr std::size_t kMaxPathLength = kProfileBufferSize - 1;

std::string Quoted(const std::filesystem::path& path);
// A name of the profile in a message.
std::string QuotedName(const char* name);
// False, with the text as the reason (when one is asked for).
bool Fail(std::string* reason, std::string text);
// The outcome, its text also placed in *reason (when one is asked for).
Outcome Told(std::string* reason, Happened what, std::string text);
bool HasLineBreak(std::string_view text);
std::string TooLarge(const std::filesystem::path& path);
// The path the ANSI text names, or none with the reason.
std::optional<std::filesystem::path> PathOfText(const char* path, std::string* reason);
// Whether a path can name a file at all; false with the reason.
bool UsablePath(const std::filesystem::path& path, std::string* reason);
// WhyNotAProfile, from what the bytes were found to be.
std::string NotAProfile(ini::Shape shape, const std::filesystem::path& path);
std::string Utf16Text(const std::filesystem::path& path);
std::string BeingWritten(const std::filesystem::path& path);
// Waits a little longer after each try, never past the deadline.
void PauseBeforeTry(int round, std::chrono::steady_clock::time_point deadline);

}  // namespace velkin
