#include "profile/PathText.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace velkin {

// On Windows the standard library turns a char path into a wide one byte by
// byte (as Latin-1), which names another file than the ANSI functions do for
// bytes 0x80-0x9F and for any other code page; so the conversion goes through
// the C runtime with the ANSI code page selected for that moment (the profile
// functions are called from one thread at a time).
std::optional<std::filesystem::path> NativePath(const char* text) {
#ifdef _WIN32
    const bool ascii = std::all_of(text, text + std::strlen(text),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return std::filesystem::path(text);
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current ? current : "C";
    if (!std::setlocale(LC_CTYPE, ".ACP"))
        return std::nullopt;
    std::optional<std::filesystem::path> converted;
    const std::size_t length = std::mbstowcs(nullptr, text, 0);
    if (length != static_cast<std::size_t>(-1)) {
        std::wstring wide(length + 1, L'\0');
        std::mbstowcs(wide.data(), text, wide.size());
        wide.resize(length);
        converted = std::filesystem::path(wide);
    }
    std::setlocale(LC_CTYPE, saved.c_str());
    return converted;
#else
    return std::filesystem::path(text);
#endif
}

}  // namespace velkin
