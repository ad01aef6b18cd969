/*
 * Turns a system error number into words for a message, falling back to the number when no words
 * come back.
 */
#include "profile/SystemError.h"

#include "lang/Texts.h"

#ifdef _WIN32
#include <windows.h>

#include "profile/Utf.h"
#else
#include <cstring>
#endif

namespace velkin {

std::string SystemMessage(SystemErrorCode code) {
#ifdef _WIN32
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast and the
    // LocalFree below.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length && text ? Utf8(std::wstring_view(text, length)) : std::string();
    LocalFree(text);
#else
    std::string message = std::strerror(code);
#endif
    // "Access is denied.\r\n" loses its line break first, then the full stop.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message.empty() ? lang::Format("open.system-error", {std::to_string(code)}) : message;
}

}  // namespace velkin
