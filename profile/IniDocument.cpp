#include "profile/IniDocument.h"

#include <algorithm>
#include <cstring>

namespace velkin::ini {
namespace {

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualFold(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

std::uint64_t FoldHash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(FoldAscii(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

}  // namespace

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string_view NormalSectionName(std::string_view section) {
    return Trim(section);
}

std::optional<std::string_view> NormalKeyName(std::string_view key) {
    key = Trim(key);
    while (!key.empty() && key.back() == '=')
        key.remove_suffix(1);
    key = Trim(key);
    // A line holding such a name would split at the inner '=', be a comment
    // or (with a ']' in its value) a header: the key could not be found again.
    if (key.find('=') != std::string_view::npos)
        return std::nullopt;
    if (!key.empty() && key.front() == ';')
        return std::nullopt;
    if (!key.empty() && key.front() == '[')
        return std::nullopt;
    return key;
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back())
        return value.substr(1, value.size() - 2);
    return value;
}

Encoding DetectEncoding(std::string_view b) {
    if (b.size() >= 2 && ((b[0] == '\xFF' && b[1] == '\xFE') || (b[0] == '\xFE' && b[1] == '\xFF')))
        return Encoding::Utf16;
    if (b.starts_with("\xEF\xBB\xBF"))
        return Encoding::Utf8Bom;
    // ASCII text in UTF-16 has a NUL in every pair of bytes, on the same side.
    const std::size_t pairs = std::min<std::size_t>(b.size(), 128) / 2;
    std::size_t low = 0, high = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        const bool first = b[2 * i] == '\0', second = b[2 * i + 1] == '\0';
        low += !first && second;
        high += first && !second;
    }
    if (pairs >= 2 && std::max(low, high) * 4 >= pairs * 3)
        return Encoding::Utf16;
    return Encoding::Bytes;
}

Document::Document(std::string bytes) : m_bytes(std::move(bytes)) {
    Parse();
}

void Document::Parse() {
    const std::string& b = m_bytes;
    const auto size = static_cast<std::uint32_t>(b.size());
    std::uint32_t pos = 0;
    m_encoding = DetectEncoding(b);
    if (m_encoding == Encoding::Utf16) {
        AddSection(0, 0, 0, 0, 0, false);
        return;
    }
    if (m_encoding == Encoding::Utf8Bom)
        pos = 3;
    AddSection(pos, pos, pos, pos, pos, false);
    bool lineEndSeen = false;

    while (pos < size) {
        const std::uint32_t lineStart = pos;
        std::uint32_t contentEnd = pos;
        while (contentEnd < size && b[contentEnd] != '\r' && b[contentEnd] != '\n')
            ++contentEnd;
        const void* nulAt = std::memchr(b.data() + lineStart, '\0', contentEnd - lineStart);
        const std::uint32_t nul =
            nulAt ? static_cast<std::uint32_t>(static_cast<const char*>(nulAt) - b.data()) : size;
        bool blank = true;
        for (std::uint32_t i = lineStart; i < contentEnd && blank; ++i)
            blank = IsBlank(b[i]);
        std::uint32_t lineEnd = contentEnd;
        if (lineEnd < size) {
            lineEnd += (b[lineEnd] == '\r' && lineEnd + 1 < size && b[lineEnd + 1] == '\n') ? 2 : 1;
            if (!lineEndSeen) {
                m_lineEnd.assign(b, contentEnd, lineEnd - contentEnd);
                lineEndSeen = true;
            }
        }
        pos = lineEnd;

        // A NUL ends what the line says; the bytes after it are kept, unread.
        std::uint32_t textBegin = lineStart;
        std::uint32_t textEnd = std::min(contentEnd, nul);
        while (textBegin < textEnd && IsBlank(b[textBegin]))
            ++textBegin;
        while (textEnd > textBegin && IsBlank(b[textEnd - 1]))
            --textEnd;

        bool header = false;
        if (textBegin < textEnd && b[textBegin] == '[') {
            const std::string_view text = Slice(textBegin, textEnd);
            const std::size_t first = text.find(']');
            if (first != std::string_view::npos) {
                header = true;
                const std::size_t last = text.rfind(']');
                const auto trimmedRange = [&](std::size_t end) {
                    const std::string_view name = Trim(text.substr(1, end - 1));
                    const auto begin =
                        static_cast<std::uint32_t>(textBegin + (name.data() - text.data()));
                    return std::pair{begin, static_cast<std::uint32_t>(begin + name.size())};
                };
                const auto [nameBegin, nameEnd] = trimmedRange(first);
                const auto [altBegin, altEnd] = trimmedRange(last);
                m_sections.back().endKey = static_cast<std::uint32_t>(m_keys.size());
                AddSection(nameBegin, nameEnd, altBegin, altEnd, lineEnd, lineEnd == contentEnd);
            }
        }
        if (!header && textBegin < textEnd && b[textBegin] != ';') {
            const std::string_view text = Slice(textBegin, textEnd);
            const std::size_t eq = text.find('=');
            if (eq != std::string_view::npos) {
                const std::string_view key = Trim(text.substr(0, eq));
                const std::string_view value = Trim(text.substr(eq + 1));
                const auto offset = [&](std::string_view part) {
                    return static_cast<std::uint32_t>(part.data() - b.data());
                };
                m_keys.push_back(KeyLine{lineStart, contentEnd, offset(key),
                                         static_cast<std::uint32_t>(offset(key) + key.size()),
                                         offset(value),
                                         static_cast<std::uint32_t>(offset(value) + value.size())});
            }
        }
        if (!blank) {
            m_sections.back().insertAt = lineEnd;
            m_sections.back().insertNeedsLineEnd = lineEnd == contentEnd;
        }
    }
    m_sections.back().endKey = static_cast<std::uint32_t>(m_keys.size());
}

void Document::AddSection(std::uint32_t nameBegin, std::uint32_t nameEnd, std::uint32_t altBegin,
                          std::uint32_t altEnd, std::uint32_t insertAt, bool insertNeedsLineEnd) {
    Section section;
    section.nameBegin = nameBegin;
    section.nameEnd = nameEnd;
    section.altBegin = altBegin;
    section.altEnd = altEnd;
    section.firstKey = section.endKey = static_cast<std::uint32_t>(m_keys.size());
    section.insertAt = insertAt;
    section.insertNeedsLineEnd = insertNeedsLineEnd;
    m_sections.push_back(std::move(section));
}

const Document::Section* Document::FindSection(std::string_view section) const {
    for (const Section& s : m_sections) {
        if (EqualFold(Slice(s.nameBegin, s.nameEnd), section) ||
            EqualFold(Slice(s.altBegin, s.altEnd), section))
            return &s;
    }
    return nullptr;
}

const Document::KeyLine* Document::FindKey(const Section& section, std::string_view key) const {
    if (!section.indexed) {
        section.index.reserve(section.endKey - section.firstKey);
        for (std::uint32_t i = section.firstKey; i < section.endKey; ++i)
            section.index.emplace_back(FoldHash(Slice(m_keys[i].keyBegin, m_keys[i].keyEnd)), i);
        std::sort(section.index.begin(), section.index.end());
        section.indexed = true;
    }
    const std::uint64_t hash = FoldHash(key);
    auto it = std::lower_bound(section.index.begin(), section.index.end(),
                               std::pair<std::uint64_t, std::uint32_t>{hash, 0});
    for (; it != section.index.end() && it->first == hash; ++it) {
        const KeyLine& line = m_keys[it->second];
        if (EqualFold(Slice(line.keyBegin, line.keyEnd), key))
            return &line;
    }
    return nullptr;
}

std::optional<std::string_view> Document::RawValue(std::string_view section,
                                                   std::string_view key) const {
    if (m_encoding == Encoding::Utf16)
        return std::nullopt;
    const Section* s = FindSection(section);
    if (!s)
        return std::nullopt;
    const KeyLine* line = FindKey(*s, key);
    if (!line)
        return std::nullopt;
    return Slice(line->valueBegin, line->valueEnd);
}

std::optional<std::string> Document::WithEdits(const std::vector<Edit>& edits) const {
    // Where each edit lands, worked out against this parse: a new value for
    // an existing line, or a key added to an existing or a new section.
    struct Added {
        std::string_view key;  // as first given
        std::string_view value;
    };
    struct AddedSection {
        std::string_view name;  // as first given
        std::vector<Added> keys;
    };
    std::vector<std::pair<const KeyLine*, std::string_view>> replaced;
    std::vector<std::pair<const Section*, std::vector<Added>>> addedTo;
    std::vector<AddedSection> newSections;
    const auto add = [](std::vector<Added>& keys, const Edit& edit) {
        for (Added& added : keys) {
            if (EqualFold(added.key, edit.key)) {
                added.value = edit.value;
                return;
            }
        }
        keys.push_back({edit.key, edit.value});
    };
    for (const Edit& edit : edits) {
        const Section* s = FindSection(edit.section);
        if (!s) {
            auto it = std::find_if(newSections.begin(), newSections.end(),
                                   [&](const AddedSection& n) { return EqualFold(n.name, edit.section); });
            if (it == newSections.end())
                it = newSections.insert(newSections.end(), AddedSection{edit.section, {}});
            add(it->keys, edit);
        } else if (const KeyLine* line = FindKey(*s, edit.key)) {
            auto it = std::find_if(replaced.begin(), replaced.end(),
                                   [&](const auto& r) { return r.first == line; });
            if (it == replaced.end())
                replaced.emplace_back(line, edit.value);
            else
                it->second = edit.value;
        } else {
            auto it = std::find_if(addedTo.begin(), addedTo.end(),
                                   [&](const auto& a) { return a.first == s; });
            if (it == addedTo.end())
                it = addedTo.insert(addedTo.end(), {s, {}});
            add(it->second, edit);
        }
    }

    // The changes in file order: a replaced line by its start, keys added to a
    // section at its insertion point (before a line that starts there).
    struct Change {
        std::uint32_t at;
        std::uint32_t end;  // bytes [at, end) are replaced
        int order;
        std::string text;
    };
    std::vector<Change> changes;
    std::size_t addedBytes = 0;
    for (const auto& [line, value] : replaced) {
        if (Slice(line->valueBegin, line->valueEnd) == value)
            continue;
        std::string text;
        text.reserve(line->keyEnd - line->keyBegin + 1 + value.size());
        text += Slice(line->keyBegin, line->keyEnd);
        text += '=';
        text += value;
        // A value that differs only in blanks the line already holds.
        if (text == Slice(line->lineStart, line->contentEnd))
            continue;
        addedBytes += text.size();
        changes.push_back({line->lineStart, line->contentEnd, 1, std::move(text)});
    }
    for (const auto& [section, keys] : addedTo) {
        std::string text;
        if (section->insertNeedsLineEnd)
            text += m_lineEnd;
        for (const Added& added : keys) {
            text += added.key;
            text += '=';
            text += added.value;
            text += m_lineEnd;
        }
        addedBytes += text.size();
        changes.push_back({section->insertAt, section->insertAt, 0, std::move(text)});
    }
    if (changes.empty() && newSections.empty())
        return std::nullopt;
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });

    std::string out;
    out.reserve(m_bytes.size() + addedBytes + 64 * newSections.size());
    std::uint32_t copied = 0;
    for (const Change& change : changes) {
        out.append(m_bytes, copied, change.at - copied);
        out += change.text;
        copied = change.end;
    }
    out.append(m_bytes, copied);
    const std::size_t textStart = m_encoding == Encoding::Utf8Bom ? 3 : 0;
    for (const AddedSection& section : newSections) {
        if (out.size() > textStart && out.back() != '\r' && out.back() != '\n')
            out += m_lineEnd;
        out += '[';
        out += section.name;
        out += ']';
        out += m_lineEnd;
        for (const Added& added : section.keys) {
            out += added.key;
            out += '=';
            out += added.value;
            out += m_lineEnd;
        }
    }
    if (out == m_bytes)
        return std::nullopt;
    return out;
}

}  // namespace velkin::ini
