#pragma once
// Profiles are written in the Windows code page; JSON must be UTF-8.
#include <string>
#include <string_view>

namespace velkin::cli {

// The text's bytes read as Windows-1252 and written as UTF-8. ASCII passes
// unchanged; the five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the control characters of the same number, as
// Windows converts them.
std::string Utf8FromWindows1252(std::string_view text);

}  // namespace velkin::cli
