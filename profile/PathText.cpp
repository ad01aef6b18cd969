#include "profile/PathText.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cstring>
#include <string>

#include "profile/CodePage.h"

namespace velkin {

#ifdef _WIN32

namespace {

// The text in that code page as UTF-16; none when a byte does not convert
// (with `exact`; otherwise the system's replacement stands for it).
std::optional<std::wstring> Wide(UINT page, std::string_view text, bool exact = true) {
    if (text.empty())
        return std::wstring();
    const int size = static_cast<int>(text.size());
    const DWORD flags = exact ? MB_ERR_INVALID_CHARS : 0;
    const int length = MultiByteToWideChar(page, flags, text.data(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(page, flags, text.data(), size, wide.data(), length);
    return wide;
}

// The UTF-16 text in that code page. With `exact`, none when a character
// has no byte of its own there.
std::optional<std::string> Narrow(UINT page, std::wstring_view wide, bool exact) {
    if (wide.empty())
        return std::string();
    const int size = static_cast<int>(wide.size());
    // The UTF-8 converter takes neither flag nor a default character.
    const DWORD flags = !exact ? 0 : page == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* used = page == CP_UTF8 ? nullptr : &usedDefault;
    const int length =
        WideCharToMultiByte(page, flags, wide.data(), size, nullptr, 0, nullptr, used);
    if (length <= 0 || (exact && usedDefault))
        return std::nullopt;
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(page, flags, wide.data(), size, text.data(), length, nullptr, used);
    if (exact && (usedDefault || Wide(page, text) != std::optional<std::wstring>(wide)))
        return std::nullopt;
    return text;
}

}  // namespace

std::optional<std::filesystem::path> NativePath(const char* text) {
    const std::string_view bytes = text;
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::filesystem::path(std::wstring(bytes.begin(), bytes.end()));
    // The ANSI functions' own conversion: the system's ANSI code page, with
    // its replacement for a byte it lacks.
    const std::optional<std::wstring> wide = Wide(CP_ACP, bytes, false);
    if (!wide)
        return std::nullopt;
    return std::filesystem::path(*wide);
}

std::optional<std::string> AnsiPathText(const std::filesystem::path& path) {
    return Narrow(CP_ACP, path.native(), true);
}

std::string PathForMessage(const std::filesystem::path& path) {
    return Narrow(CP_UTF8, path.native(), false).value_or(std::string());
}

std::optional<std::filesystem::path> PathFromUtf8(std::string_view text) {
    const std::optional<std::wstring> wide = Wide(CP_UTF8, text);
    if (!wide)
        return std::nullopt;
    return std::filesystem::path(*wide);
}

std::optional<std::string> PathUtf8(const std::filesystem::path& path) {
    return Narrow(CP_UTF8, path.native(), true);
}

#else

std::optional<std::filesystem::path> NativePath(const char* text) {
    return std::filesystem::path(text);
}

std::optional<std::string> AnsiPathText(const std::filesystem::path& path) {
    return path.native();
}

std::string PathForMessage(const std::filesystem::path& path) {
    return path.native();
}

std::optional<std::filesystem::path> PathFromUtf8(std::string_view text) {
    if (!IsUtf8(text))
        return std::nullopt;
    return std::filesystem::path(std::string(text));
}

std::optional<std::string> PathUtf8(const std::filesystem::path& path) {
    if (!IsUtf8(path.native()))
        return std::nullopt;
    return path.native();
}

#endif

}  // namespace velkin
