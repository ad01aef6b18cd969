#pragma once
// The parsed image of one profile file, kept together with its exact bytes so
// that an edit can replace a single line and leave every other byte alone.
// Standard library only.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkin::ini {

// Space, TAB, VT and FF: the blanks trimmed around lines, names and values.
bool IsBlank(char c);
std::string_view Trim(std::string_view text);

// The name a caller asks for, as it is compared with the file: trimmed, and
// for keys without a trailing run of '=' ("Net Data Rate Max=" is the line
// "Net Data Rate Max=..."). Empty optional when the key can never be stored.
std::string_view NormalSectionName(std::string_view section);
std::optional<std::string_view> NormalKeyName(std::string_view key);

// One pair of enclosing identical quotes (" or ') removed.
std::string_view Unquote(std::string_view value);

enum class Encoding { Bytes, Utf8Bom, Utf16 };

// How a file's first bytes present its text: a UTF-8 or UTF-16 byte-order
// mark, or UTF-16 without one (NUL bytes at alternate positions); otherwise
// plain bytes in the Windows code page.
Encoding DetectEncoding(std::string_view bytes);

class Document {
public:
    explicit Document(std::string bytes);

    const std::string& Bytes() const { return m_bytes; }
    Encoding TextEncoding() const { return m_encoding; }

    // The stored value of the key (trimmed, quotes kept), or none when the
    // file has no such key in the first section of that name.
    std::optional<std::string_view> RawValue(std::string_view section, std::string_view key) const;

    // One key = value to set; names must be normal (see above).
    struct Edit {
        std::string_view section;
        std::string_view key;
        std::string_view value;
    };

    // The file's bytes with every edit made, in order, as if each were made
    // on the result of the one before: an existing line gets the new value
    // (the key as spelled in the file, '=', the value, the line's own ending),
    // a missing key is added after its section's last non-blank line, a
    // missing section at the end. Several edits of one key leave the last.
    // None when the file already stores exactly those texts.
    std::optional<std::string> WithEdits(const std::vector<Edit>& edits) const;
    std::optional<std::string> WithValue(std::string_view section, std::string_view key,
                                         std::string_view value) const {
        return WithEdits({Edit{section, key, value}});
    }

private:
    struct KeyLine {
        std::uint32_t lineStart;
        std::uint32_t contentEnd;  // before the line ending
        std::uint32_t keyBegin, keyEnd;
        std::uint32_t valueBegin, valueEnd;
    };
    struct Section {
        // The name runs to the first ']'; a name running to the last ']' is
        // accepted too, so "[Driver] ; see [x]" is Driver and "[[X]]" is [X].
        std::uint32_t nameBegin = 0, nameEnd = 0;
        std::uint32_t altBegin = 0, altEnd = 0;
        std::uint32_t firstKey = 0, endKey = 0;  // range in m_keys
        std::uint32_t insertAt = 0;              // just after the last non-blank line
        bool insertNeedsLineEnd = false;         // that line is the last and has no ending
        // Lazily built look-up: (hash of folded key, index in m_keys), sorted.
        mutable std::vector<std::pair<std::uint64_t, std::uint32_t>> index;
        mutable bool indexed = false;
    };

    void Parse();
    void AddSection(std::uint32_t nameBegin, std::uint32_t nameEnd, std::uint32_t altBegin,
                    std::uint32_t altEnd, std::uint32_t insertAt, bool insertNeedsLineEnd);
    const Section* FindSection(std::string_view section) const;
    const KeyLine* FindKey(const Section& section, std::string_view key) const;
    std::string_view Slice(std::uint32_t begin, std::uint32_t end) const {
        return std::string_view(m_bytes).substr(begin, end - begin);
    }

    std::string m_bytes;
    Encoding m_encoding = Encoding::Bytes;
    std::string m_lineEnd = "\r\n";  // the file's first line ending
    std::vector<KeyLine> m_keys;
    std::vector<Section> m_sections;  // [0] holds the keys before any header
};

}  // namespace velkin::ini
