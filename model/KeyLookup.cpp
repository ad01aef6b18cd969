#include "model/KeyLookup.h"

#include <algorithm>
#include <cstring>

#include "profile/AsciiCase.h"

namespace velkin {
namespace {

// How far ahead of the walk a key is looked for: files hold unknown keys
// between the catalogue's, a few at a time.
constexpr std::size_t kLookAhead = 8;

// Eight bytes with their ASCII capitals folded, all at once: a byte below
// 0x80 that is at least 'A' and at most 'Z' gains 0x20.
std::uint64_t FoldedWord(std::uint64_t bytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const std::uint64_t low = bytes & ~kHigh;
    const std::uint64_t atLeastA = low + (0x80 - 'A') * kOnes;
    const std::uint64_t aboveZ = low + (0x80 - 'Z' - 1) * kOnes;
    const std::uint64_t capital = atLeastA & ~aboveZ & ~bytes & kHigh;
    return bytes | capital >> 2;
}

// A hash of the folded text, eight bytes at a time: equal names (ASCII case
// aside) hash equal.
std::uint32_t FoldedHash(std::string_view text) {
    std::uint64_t hash = text.size() * 0x9E3779B97F4A7C15ull;
    while (!text.empty()) {
        std::uint64_t word = 0;
        if (text.size() >= 8) {
            std::memcpy(&word, text.data(), 8);  // one load
            text.remove_prefix(8);
        } else {
            for (std::size_t i = 0; i < text.size(); ++i)
                word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
            text = {};
        }
        hash = (hash ^ FoldedWord(word)) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    }
    return static_cast<std::uint32_t>(hash);
}

}  // namespace

KeyLookup::KeyLookup(const ini::Document& file) : m_file(file), m_lines(file.KeyLines()) {
    for (std::size_t line = 0; line < m_lines.size(); ++line) {
        if (line == 0 || m_lines[line].section.data() != m_lines[line - 1].section.data())
            m_runs.push_back(line);
    }
    m_runs.push_back(m_lines.size());
}

void KeyLookup::BeginSection(std::string_view section) {
    m_section = section;
    m_fileSearch = false;
    m_begin = m_end = m_cursor = 0;
    m_passed.reset();
    m_passedHashes.clear();
    m_index.clear();
    m_indexed = false;
    // A key line carries its header's name to the first ']'; a reader also
    // takes a name running to the last ']', and the keys before any header:
    // such names are left to the file's own search.
    if (section.empty() || section.find(']') != std::string_view::npos) {
        m_fileSearch = true;
        return;
    }
    std::size_t run = 0;
    while (run + 1 < m_runs.size() && !EqualFoldedAscii(m_lines[m_runs[run]].section, section))
        ++run;
    if (run + 1 == m_runs.size())
        return;  // no key line in any section of the name: every key is absent
    const std::size_t first = m_runs[run];
    const std::size_t end = m_runs[run + 1];
    // A header of the name without key lines may stand before it, and it is
    // the one a reader searches: the file's search for the first line's key
    // must find that very line.
    const std::optional<std::string_view> key = ini::NormalKeyName(m_lines[first].key);
    const std::optional<std::string_view> found =
        key ? m_file.RawValue(section, *key) : std::nullopt;
    if (!found || found->data() != m_lines[first].value.data()) {
        m_fileSearch = true;
        return;
    }
    m_begin = m_cursor = first;
    m_end = end;
}

std::optional<std::string_view> KeyLookup::Find(std::string_view key) {
    if (m_fileSearch)
        return m_file.RawValue(m_section, key);
    if (m_begin == m_end)
        return std::nullopt;
    const std::uint32_t hash = FoldedHash(key);
    // A line already passed may hold the key: it comes first in the file.
    // Past a few thousand lines every bit is set: the index answers then, as
    // a walk over them all for each key would cost the square of a long
    // section's keys.
    if (m_passed.test(hash % m_passed.size())) {
        if (m_passedHashes.size() > kLookAhead * 16)
            return FindIndexed(key, hash);
        for (std::size_t i = 0; i < m_passedHashes.size(); ++i) {
            if (m_passedHashes[i] == hash && EqualFoldedAscii(m_lines[m_begin + i].key, key))
                return m_lines[m_begin + i].value;
        }
    }
    // Otherwise the next lines, where the keys asked in file order stand.
    const std::size_t last = std::min(m_end, m_cursor + kLookAhead);
    for (std::size_t line = m_cursor; line < last; ++line) {
        if (EqualFoldedAscii(m_lines[line].key, key)) {
            PassTo(line, hash);
            return m_lines[line].value;
        }
    }
    return FindIndexed(key, hash);
}

void KeyLookup::PassTo(std::size_t line, std::uint32_t hash) {
    for (; m_cursor <= line; ++m_cursor) {
        // The line found holds the key asked: its hash is the key's.
        const std::uint32_t passed = m_cursor == line ? hash : FoldedHash(m_lines[m_cursor].key);
        m_passed.set(passed % m_passed.size());
        m_passedHashes.push_back(passed);
    }
}

std::optional<std::string_view> KeyLookup::FindIndexed(std::string_view key, std::uint32_t hash) {
    if (!m_indexed) {
        m_index.reserve(m_end - m_begin);
        for (std::size_t line = m_begin; line < m_end; ++line)
            m_index.emplace_back(FoldedHash(m_lines[line].key), static_cast<std::uint32_t>(line));
        std::sort(m_index.begin(), m_index.end());
        m_indexed = true;
    }
    // Lines of equal hashes in file order: the first that holds the key.
    auto it = std::lower_bound(m_index.begin(), m_index.end(), std::pair{hash, std::uint32_t{0}});
    for (; it != m_index.end() && it->first == hash; ++it) {
        const std::size_t line = it->second;
        if (!EqualFoldedAscii(m_lines[line].key, key))
            continue;
        // Found ahead of the walk (after a run of other keys): the walk goes on
        // from there.
        if (line >= m_cursor)
            PassTo(line, hash);
        return m_lines[line].value;
    }
    return std::nullopt;
}

}  // namespace velkin
