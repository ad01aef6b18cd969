#pragma once
// Reading many keys of one parsed file at once, section by section, with
// exactly the answers ini::Document::RawValue gives (the first section of
// the name, the first line of the key in it), but without its search per
// key: the file's key lines are taken once, and keys asked in about the
// order the file holds them are found by walking those lines. Opening a
// player file asks 816 keys this way.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "profile/IniDocument.h"

namespace velkin {

class KeyLookup {
public:
    // The file must outlive the lookup and stay unchanged meanwhile.
    explicit KeyLookup(const ini::Document& file);

    // The keys asked next are looked up in this section (a name as
    // ini::NormalSectionName gives it).
    void BeginSection(std::string_view section);

    // The stored value of the key (a name as ini::NormalKeyName gives it) in
    // the section begun: blanks trimmed, quotes kept, a view into the file;
    // none when the section lacks the key.
    std::optional<std::string_view> Find(std::string_view key);

    // Every key line of the file, in file order (ini::Document::KeyLines).
    const std::vector<ini::Document::KeyLine>& Lines() const { return m_lines; }

private:
    // Every answer from the file's own search: names holding ']' or none.
    bool UseFileSearch() const { return m_fileSearch; }
    std::optional<std::string_view> FindIndexed(std::string_view key, std::uint32_t hash);
    // Moves the walk past the line, which holds a key of that hash.
    void PassTo(std::size_t line, std::uint32_t hash);

    const ini::Document& m_file;
    std::vector<ini::Document::KeyLine> m_lines;  // file order
    // Where the lines of each header begin, and m_lines.size() last.
    std::vector<std::size_t> m_runs;

    // The section begun: its name, and its key lines [m_begin, m_end) when
    // they are those of the first header of that name.
    std::string_view m_section;
    bool m_fileSearch = false;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    // The walk: lines [m_begin, m_cursor) have been passed; m_passedHashes
    // holds their keys' hashes, and m_passed a bit per hash value (modulo
    // its size): a key whose bit is clear is on no line passed.
    std::size_t m_cursor = 0;
    std::bitset<4096> m_passed;
    std::vector<std::uint32_t> m_passedHashes;
    // (key hash, line) of the section's lines, sorted; made on the first key
    // the walk does not find.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_index;
    bool m_indexed = false;
};

}  // namespace velkin
