#pragma once
// Paths as the editor keeps them: text in the system's 8-bit form, taken
// apart and put together with the system's separator (on Windows '/' is read
// as one too).
#include <string>
#include <string_view>

namespace velkin {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
inline constexpr std::string_view kPathSeparators = "\\/";
#else
inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kPathSeparators = "/";
#endif

// The last part of a path ("C:\a\b.plr" gives "b.plr").
std::string FileNameOf(std::string_view path);
// The folder part of a path, without its last separator ("" for a bare name).
std::string FolderOf(std::string_view path);
// name inside folder: one separator between them.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace velkin
