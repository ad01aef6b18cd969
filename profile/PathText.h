#pragma once
// Path conversion: the profile functions take paths as 8-bit text in the
// system's ANSI code page, as the platform's own do. Every file operation of
// one call uses the one path made here, so the read, the temporary file and
// the replacement always address the same file.
#include <filesystem>
#include <optional>

namespace velkin {

// The file-system path the text names; empty when the text does not convert.
std::optional<std::filesystem::path> NativePath(const char* text);

}  // namespace velkin
