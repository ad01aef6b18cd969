#pragma once
// Paths of any length. Windows takes a path in its usual form ("C:\a\b",
// "..\b", "C:/a") only up to MAX_PATH (260) characters, unless the user's
// system opted in; a longer one only in the form "\\?\C:\a\b" (for a share
// "\\?\UNC\server\share\a"), which the system takes as it stands: no '/' for
// '\', no "." or "..", never relative. That form is built here as text,
// full and normalised as the system would have normalised the usual one, so
// that it is tested on any system.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace velkin {

// From this length on a path goes to the system in the long form: a folder's
// path must leave room for a name of 8.3 characters (MAX_PATH - 12).
inline constexpr std::size_t kLongPathFrom = 248;

// The long form of a Windows path. A relative one is taken from
// currentFolder (a full path such as "C:\Users\x"; a path that starts with
// '\' from its drive, "C:name" from it when it is on drive C:). Separators
// become '\' and repeated ones one; "." goes and ".." takes the name before
// it (never the drive or share); a name's single trailing dot goes, and the
// last name's trailing dots and blanks, as the system drops them. A path
// already in the form "\\?\" or "\\.\" is given back as it is; so is a
// relative one when currentFolder is not a full path.
std::wstring LongPathForm(std::wstring_view path, std::wstring_view currentFolder);

// The path as the system's calls take it: on Windows the long form for a
// path of kLongPathFrom characters or more (once made full), else the path
// as given; natively always the path as given. Every file-system call of
// the profile layer's platform files takes its path through this.
std::filesystem::path SystemPath(const std::filesystem::path& path);

}  // namespace velkin
