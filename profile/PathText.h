#pragma once
// Paths and text. Inside the program a path is a std::filesystem::path:
// UTF-16 on Windows, so that it holds any name the system allows, and the
// bytes given natively. Text is another matter: the profile functions'
// older forms take a path as 8-bit text in the system's ANSI code page, as
// the platform's own do, and the settings file stores paths as 8-bit text
// too. Every file operation of one call uses the one path made here, so the
// read, the temporary file and the replacement always address the same file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velkin {

// The file-system path the ANSI text names; empty when the text does not convert.
std::optional<std::filesystem::path> NativePath(const char* text);

// The path as 8-bit text in the ANSI code page, when every character of it
// has a byte there (converted without look-alikes, checked by converting it
// back); none otherwise. Natively the path's own bytes.
std::optional<std::string> AnsiPathText(const std::filesystem::path& path);

// The path as UTF-8, for the texts the program writes for people (messages,
// the status line, the title). On Windows a lone half of a UTF-16 pair,
// which no character is made of, shows as U+FFFD; natively the path's bytes
// as they are.
std::string PathForMessage(const std::filesystem::path& path);

// The path of UTF-8 text, losslessly: on Windows its characters, natively
// its bytes. None when the text is not UTF-8.
std::optional<std::filesystem::path> PathFromUtf8(std::string_view text);
// The path as UTF-8, losslessly; none when it cannot be (on Windows a lone
// half of a UTF-16 pair).
std::optional<std::string> PathUtf8(const std::filesystem::path& path);

}  // namespace velkin
