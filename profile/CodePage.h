#pragma once
// The code pages a profile's text may be written in, converted by the
// system's own converters (MultiByteToWideChar and WideCharToMultiByte on
// Windows, the C library's iconv elsewhere). A game writes its profile in
// the ANSI code page of the machine it runs on; what the program writes for
// people to read (messages, JSON) is UTF-8.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "profile/Utf.h"

namespace velkin {

class CodePage {
public:
    // "windows-1250" to "windows-1258" and "utf-8" (ASCII case aside);
    // none for any other name.
    static std::optional<CodePage> Named(std::string_view name);
    // The system's ANSI code page on Windows (GetACP), windows-1252 elsewhere.
    static CodePage SystemAnsi();

    // "windows-1251", "utf-8"; "windows-<number>" for another system code page.
    std::string Name() const;

    // The bytes as UTF-8 text. A byte the code page does not define (in
    // UTF-8, a byte that begins no character) becomes U+FFFD: nothing is
    // dropped and nothing is made up.
    std::string ToUtf8(std::string_view bytes) const;
    // The text (UTF-8) as bytes of this code page; none when a character has
    // no byte of its own in it (no '?', no look-alike), or when the text is
    // not UTF-8.
    std::optional<std::string> FromUtf8(std::string_view text) const;

    bool operator==(const CodePage&) const = default;

private:
    explicit CodePage(unsigned number) : m_number(number) {}
    unsigned m_number;  // as Windows numbers them; 65001 for UTF-8
};

#ifdef _WIN32
// The bytes as UTF-16 the way the system's A calls read them: in its ANSI
// code page, with its own character for a byte that page leaves undefined;
// with `exact`, none for such a byte.
std::optional<std::wstring> SystemAnsiWide(std::string_view bytes, bool exact = false);
// The UTF-16 text as bytes of the system's ANSI code page; none when a
// character has no byte of its own there (no '?', no look-alike).
std::optional<std::string> SystemAnsiBytes(std::wstring_view wide);
#endif

// The code page profile text is read in wherever the program shows it in a
// text of its own (a message naming a key, JSON): CodePage::SystemAnsi()
// unless the program chose another at its start (velkin-cli --encoding).
const CodePage& ProfileCodePage();
void SetProfileCodePage(const CodePage& page);

// Bytes of a profile (a name, a value) as they go into a message, which is
// UTF-8: read in ProfileCodePage().
std::string ProfileTextForMessage(std::string_view bytes);

}  // namespace velkin
