#pragma once
// UTF-8 and UTF-16, converted here and nowhere else. The program's own texts
// (messages, JSON, the settings' UTF-8 paths) are UTF-8; the system's wide
// calls take UTF-16. Written out rather than left to the system, so that
// both builds convert alike and one rule says what becomes of a piece that
// is no character: read for a person, each becomes U+FFFD (the Unicode
// standard's "maximal subpart" rule: a sequence cut short is one U+FFFD, a
// stray byte one each); read exactly, the whole text is refused. A NUL is a
// character like any other: nothing stops at one.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velkin {

// A UTF-16 code unit: wchar_t where the system's wide calls take it
// (Windows), char16_t elsewhere.
#ifdef _WIN32
using Utf16Unit = wchar_t;
#else
using Utf16Unit = char16_t;
#endif
using Utf16String = std::basic_string<Utf16Unit>;
using Utf16View = std::basic_string_view<Utf16Unit>;

// The number of bytes of the UTF-8 character the text starts with: in its
// shortest form, no half of a UTF-16 pair, nothing past U+10FFFF. 0 when the
// text starts with no such character (or is empty).
std::size_t Utf8CharacterLength(std::string_view text);
// Whether the bytes are UTF-8 text: every character as above.
bool IsUtf8(std::string_view text);
// The bytes as UTF-8 text, each piece that is no character as U+FFFD.
std::string ReadableUtf8(std::string_view bytes);

// UTF-8 as UTF-16, each piece that is no character as U+FFFD.
Utf16String Wide(std::string_view utf8);
// UTF-8 as UTF-16; none when the text is not UTF-8.
std::optional<Utf16String> WideExact(std::string_view utf8);

// UTF-16 as UTF-8, a lone half of a pair as U+FFFD.
std::string Utf8(Utf16View wide);
// UTF-16 as UTF-8; none when it holds a lone half of a pair.
std::optional<std::string> Utf8Exact(Utf16View wide);

}  // namespace velkin
