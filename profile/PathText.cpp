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

std::optional<std::filesystem::path> NativePath(const char* text) {
    const std::string_view bytes = text;
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::filesystem::path(std::wstring(bytes.begin(), bytes.end()));
    // The ANSI functions' own conversion: the system's ANSI code page, with
    // its replacement for a byte it lacks.
    std::optional<std::wstring> wide = SystemAnsiWide(bytes);
    if (!wide)
        return std::nullopt;
    return std::filesystem::path(std::move(*wide));
}

std::optional<std::string> AnsiPathText(const std::filesystem::path& path) {
    return SystemAnsiBytes(path.native());
}

std::string PathForMessage(const std::filesystem::path& path) {
    return Utf8(path.native());
}

std::optional<std::filesystem::path> PathFromUtf8(std::string_view text) {
    std::optional<std::wstring> wide = WideExact(text);
    if (!wide)
        return std::nullopt;
    return std::filesystem::path(std::move(*wide));
}

std::optional<std::string> PathUtf8(const std::filesystem::path& path) {
    return Utf8Exact(path.native());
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
