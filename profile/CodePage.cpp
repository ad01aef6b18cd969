#include "profile/CodePage.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#endif

#include <algorithm>
#include <array>

#include "profile/AsciiCase.h"

namespace velkin {
namespace {

constexpr unsigned kUtf8 = 65001;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

#ifdef _WIN32

std::wstring Wide(unsigned page, std::string_view bytes, DWORD flags, bool& ok) {
    ok = true;
    if (bytes.empty())
        return {};
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(page, flags, bytes.data(), size, nullptr, 0);
    if (length <= 0) {
        ok = false;
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(page, flags, bytes.data(), size, wide.data(), length);
    return wide;
}

// The UTF-16 text as bytes of that code page; none when a character has no
// byte of its own there (no '?', no look-alike: the bytes must read back as
// the same characters).
std::optional<std::string> ExactBytes(unsigned page, std::wstring_view wide) {
    if (wide.empty())
        return std::string();
    const int size = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr,
                                           0, nullptr, &usedDefault);
    if (length <= 0 || usedDefault)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), length,
                        nullptr, &usedDefault);
    bool back = false;
    if (usedDefault || Wide(page, bytes, MB_ERR_INVALID_CHARS, back) != wide || !back)
        return std::nullopt;
    return bytes;
}

// What Windows gives for a byte its single-byte code pages leave undefined:
// the control character of the same number (0x81 in 1252) or a character of
// the private-use area. No windows-125x page defines either.
bool Undefined(wchar_t c) {
    return (c >= 0x80 && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF);
}

#else

// iconv's name of a Windows code page.
std::string IconvName(unsigned page) {
    return page == kUtf8 ? "UTF-8" : "CP" + std::to_string(page);
}

// Converts with iconv; at a byte the source does not define, calls skipped()
// (which may append a replacement) and goes on after it, or gives up when
// skipped returns false. False when the converter is missing or gave up.
template <class Skipped>
bool Convert(const char* to, const char* from, std::string_view in, std::string& out,
             Skipped skipped) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    out.clear();
    std::array<char, 1024> buffer;
    // Some converters hold a character back until they know what follows
    // (a base letter and its combining mark): what they hold is let out
    // before a skip and at the end.
    const auto letOut = [&] {
        char* output = buffer.data();
        std::size_t outputLeft = buffer.size();
        iconv(converter, nullptr, nullptr, &output, &outputLeft);
        out.append(buffer.data(), static_cast<std::size_t>(output - buffer.data()));
    };
    char* input = const_cast<char*>(in.data());
    std::size_t inputLeft = in.size();
    bool ok = true;
    while (inputLeft > 0) {
        char* output = buffer.data();
        std::size_t outputLeft = buffer.size();
        const std::size_t done = iconv(converter, &input, &inputLeft, &output, &outputLeft);
        const int error = errno;
        out.append(buffer.data(), static_cast<std::size_t>(output - buffer.data()));
        if (done != static_cast<std::size_t>(-1) || error == E2BIG)
            continue;
        // EILSEQ, or EINVAL for a sequence cut short at the end.
        letOut();
        if (!skipped(out)) {
            ok = false;
            break;
        }
        ++input;
        --inputLeft;
    }
    if (ok)
        letOut();
    iconv_close(converter);
    return ok;
}

#endif

}  // namespace

std::optional<CodePage> CodePage::Named(std::string_view name) {
    if (EqualFoldedAscii(name, "utf-8"))
        return CodePage(kUtf8);
    constexpr std::string_view kPrefix = "windows-125";
    if (name.size() == kPrefix.size() + 1 &&
        EqualFoldedAscii(name.substr(0, kPrefix.size()), kPrefix) && name.back() >= '0' &&
        name.back() <= '8')
        return CodePage(1250 + static_cast<unsigned>(name.back() - '0'));
    return std::nullopt;
}

CodePage CodePage::SystemAnsi() {
#ifdef _WIN32
    return CodePage(GetACP());
#else
    return CodePage(1252);
#endif
}

std::string CodePage::Name() const {
    return m_number == kUtf8 ? "utf-8" : "windows-" + std::to_string(m_number);
}

namespace {

// ASCII is itself in UTF-8 and in the Windows code pages named here: text of
// it needs no converter (natively none is loaded at all).
bool PlainAscii(unsigned page, std::string_view text) {
    if (page != kUtf8 && (page < 1250 || page > 1258))
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string CodePage::ToUtf8(std::string_view bytes) const {
    if (PlainAscii(m_number, bytes))
        return std::string(bytes);
    if (m_number == kUtf8)
        return ReadableUtf8(bytes);
#ifdef _WIN32
    bool ok = false;
    std::wstring wide = Wide(m_number, bytes, MB_ERR_INVALID_CHARS, ok);
    const bool singleByte = m_number >= 1250 && m_number <= 1258;
    if (!ok && singleByte) {
        // Byte by byte: the ones the page refuses become U+FFFD.
        wide.clear();
        for (const char byte : bytes) {
            bool known = false;
            const std::wstring one =
                Wide(m_number, std::string_view(&byte, 1), MB_ERR_INVALID_CHARS, known);
            wide += known && one.size() == 1 ? one : std::wstring(1, L'\xFFFD');
        }
    } else if (!ok) {
        // A multi-byte system code page: the system's own replacements.
        wide = Wide(m_number, bytes, 0, ok);
    }
    if (singleByte) {
        for (std::size_t i = 0; i < wide.size(); ++i) {
            if (Undefined(wide[i]) && static_cast<unsigned char>(bytes[i]) >= 0x80)
                wide[i] = L'\xFFFD';
        }
    }
    return Utf8(wide);
#else
    std::string text;
    const bool converted =
        Convert("UTF-8", IconvName(m_number).c_str(), bytes, text, [](std::string& out) {
            out.append(kReplacement);
            return true;
        });
    if (!converted) {
        // No converter: ASCII stays, every other byte is unknown.
        text.clear();
        for (const char byte : bytes) {
            if (static_cast<unsigned char>(byte) < 0x80)
                text += byte;
            else
                text.append(kReplacement);
        }
    }
    return text;
#endif
}

#ifdef _WIN32
std::optional<std::wstring> SystemAnsiWide(std::string_view bytes, bool exact) {
    bool ok = false;
    std::wstring wide = Wide(CP_ACP, bytes, exact ? MB_ERR_INVALID_CHARS : 0, ok);
    if (!ok)
        return std::nullopt;
    return wide;
}

std::optional<std::string> SystemAnsiBytes(std::wstring_view wide) {
    return ExactBytes(CP_ACP, wide);
}
#endif

std::optional<std::string> CodePage::FromUtf8(std::string_view text) const {
    if (PlainAscii(m_number, text))
        return std::string(text);
    // Checked here, not by the converters: iconv's UTF-8 reader takes code
    // points past U+10FFFF and five-byte forms, which no UTF-8 reader takes.
    if (!IsUtf8(text))
        return std::nullopt;
    if (m_number == kUtf8)
        return std::string(text);
#ifdef _WIN32
    return ExactBytes(m_number, Wide(text));
#else
    std::string bytes;
    if (!Convert(IconvName(m_number).c_str(), "UTF-8", text, bytes,
                 [](std::string&) { return false; }))
        return std::nullopt;
    return bytes;
#endif
}

namespace {

CodePage& Chosen() {
    static CodePage page = CodePage::SystemAnsi();
    return page;
}

}  // namespace

const CodePage& ProfileCodePage() {
    return Chosen();
}

void SetProfileCodePage(const CodePage& page) {
    Chosen() = page;
}

std::string ProfileTextForMessage(std::string_view bytes) {
    return ProfileCodePage().ToUtf8(bytes);
}

}  // namespace velkin
