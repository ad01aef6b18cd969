#include "profile/Utf.h"

namespace velkin {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One character read from UTF-8, or a piece that is none: `length` bytes
// that begin a character but stop before its end (the longest such start),
// or one byte that begins no character at all.
struct Decoded {
    char32_t code = kReplacement;
    std::size_t length = 1;
    bool ok = false;
};

Decoded DecodeUtf8(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length = 0;
    char32_t code = 0;
    // The second byte's range is narrower after some leads: those keep out
    // overlong forms, halves of UTF-16 pairs and code points past U+10FFFF.
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (k >= text.size() || byte(k) < low || byte(k) > high)
            return {kReplacement, k, false};
        code = (code << 6) | (byte(k) & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {code, length, true};
}

void AppendUtf8(std::string& out, char32_t code) {
    const auto put = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | (code >> 6));
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
}

void AppendUtf16(Utf16String& out, char32_t code) {
    if (code < 0x10000) {
        out.push_back(static_cast<Utf16Unit>(code));
        return;
    }
    code -= 0x10000;
    out.push_back(static_cast<Utf16Unit>(0xD800 + (code >> 10)));
    out.push_back(static_cast<Utf16Unit>(0xDC00 + (code & 0x3FF)));
}

// Each character of the UTF-8 text to `put`, or U+FFFD for each piece that
// is none; false at the first such piece when `exact`.
template <class Put>
bool EachOfUtf8(std::string_view text, bool exact, Put put) {
    while (!text.empty()) {
        const Decoded decoded = DecodeUtf8(text);
        if (!decoded.ok && exact)
            return false;
        put(decoded.code);
        text.remove_prefix(decoded.length);
    }
    return true;
}

// The same for UTF-16: a lone half of a pair is the piece that is no character.
template <class Put>
bool EachOfUtf16(Utf16View wide, bool exact, Put put) {
    for (std::size_t at = 0; at < wide.size(); ++at) {
        const auto unit = static_cast<char32_t>(wide[at]);
        if (unit < 0xD800 || unit > 0xDFFF) {
            put(unit);
            continue;
        }
        const auto next = at + 1 < wide.size() ? static_cast<char32_t>(wide[at + 1]) : 0;
        if (unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
            put(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            ++at;
            continue;
        }
        if (exact)
            return false;
        put(kReplacement);
    }
    return true;
}

}  // namespace

std::size_t Utf8CharacterLength(std::string_view text) {
    if (text.empty())
        return 0;
    const Decoded decoded = DecodeUtf8(text);
    return decoded.ok ? decoded.length : 0;
}

bool IsUtf8(std::string_view text) {
    return EachOfUtf8(text, true, [](char32_t) {});
}

std::string ReadableUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    EachOfUtf8(bytes, false, [&](char32_t code) { AppendUtf8(text, code); });
    return text;
}

Utf16String Wide(std::string_view utf8) {
    Utf16String wide;
    wide.reserve(utf8.size());
    EachOfUtf8(utf8, false, [&](char32_t code) { AppendUtf16(wide, code); });
    return wide;
}

std::optional<Utf16String> WideExact(std::string_view utf8) {
    Utf16String wide;
    wide.reserve(utf8.size());
    if (!EachOfUtf8(utf8, true, [&](char32_t code) { AppendUtf16(wide, code); }))
        return std::nullopt;
    return wide;
}

std::string Utf8(Utf16View wide) {
    std::string text;
    text.reserve(wide.size());
    EachOfUtf16(wide, false, [&](char32_t code) { AppendUtf8(text, code); });
    return text;
}

std::optional<std::string> Utf8Exact(Utf16View wide) {
    std::string text;
    text.reserve(wide.size());
    if (!EachOfUtf16(wide, true, [&](char32_t code) { AppendUtf8(text, code); }))
        return std::nullopt;
    return text;
}

}  // namespace velkin
