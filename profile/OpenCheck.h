#pragma once
// Whether a path names a file that can be opened to be shown: every way a
// file comes in (the command line, File > Open, a drop, the recent files,
// the last file at start) asks this before anything is read, so that each
// refuses a folder, a device or a file that is gone with the same words.
#include <filesystem>
#include <string>

namespace velkin {

// Why the path cannot be opened as a profile to show, as a sentence a user
// can read, or "" when it can: it must be an ordinary file that can be read.
// A path holding a NUL or a line break names no file and is refused whole;
// a device or a pipe is refused before it is opened, so none can hold the
// program.
std::string WhyCannotOpen(const std::filesystem::path& path);

}  // namespace velkin
