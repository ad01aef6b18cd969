#include "profile/PathText.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cstring>
#include <string>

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

namespace {

// Whether the bytes are UTF-8: each character in its shortest form, no
// half of a UTF-16 pair, nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        const auto second = static_cast<unsigned char>(length > 1 ? text[i + 1] : 0);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
            (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
            return false;
        i += length;
    }
    return true;
}

}  // namespace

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
