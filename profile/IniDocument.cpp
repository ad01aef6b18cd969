#include "profile/IniDocument.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "profile/AsciiCase.h"

namespace velkin::ini {
namespace {

std::uint32_t FoldHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(FoldAscii(c));
        hash *= 16777619u;
    }
    return hash;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// Where the value sits in a key's stored text (what stands after '=',
// blanks trimmed): between the quotes that a read drops, or before the "//"
// comment and the blanks ahead of it. A save replaces just that part.
struct ValueShape {
    std::uint32_t begin, end;  // in the stored text
    bool quoted;               // between quotes at begin - 1 and end
};

ValueShape ShapeOf(std::string_view stored) {
    // "..." closed by a quote that only blanks or a comment follow: the
    // editor's reader drops these quotes, comment or not.
    if (!stored.empty() && stored.front() == '"') {
        for (std::size_t close = stored.find('"', 1); close != std::string_view::npos;
             close = stored.find('"', close + 1)) {
            const std::string_view rest = Trim(stored.substr(close + 1));
            if (rest.empty() || rest.starts_with("//"))
                return {1, static_cast<std::uint32_t>(close), true};
        }
    }
    // '...' around the whole text, which a read drops only without a comment.
    if (stored.size() >= 2 && stored.front() == '\'' && stored.back() == '\'' &&
        stored.find("//") == std::string_view::npos)
        return {1, static_cast<std::uint32_t>(stored.size() - 1), true};
    std::size_t end = std::min(stored.find("//"), stored.size());
    while (end > 0 && IsBlank(stored[end - 1]))
        --end;
    return {0, static_cast<std::uint32_t>(end), false};
}

// Offsets of a parsed file fit in 30 bits (far above any profile).
constexpr std::size_t kMaxBytes = std::size_t{1} << 30;
// What the image may take beyond twice the file's size.
constexpr std::size_t kSlack = std::size_t{1} << 20;
// What a file's records would cost if every key line had one: the measure by
// which a file of tiny lines is taken for no profile.
constexpr std::size_t kKeyCost = 8 + 4;
constexpr std::size_t kSectionCost = 20;
// The key lines the sections' indexes hold together before the ones used
// longest ago go (about 3 MB).
constexpr std::size_t kIndexedKeys = std::size_t{1} << 18;
// A file of no more key lines than this (a profile: 816) gets every
// section's index from its parse, with no second pass over its lines.
constexpr std::size_t kIndexedAtParse = std::size_t{1} << 16;

// Scans of our own for the bytes that end and split lines: some C libraries
// (the one a Windows program gets under Wine among them) look at one byte
// per step in memchr, and make a call per byte in find_first_of. These look
// at eight bytes at a time.
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// The top bit of every byte of word that equals c. Exact in the lowest byte
// flagged (a borrow only runs upward), which is the only one used.
std::uint64_t Matches(std::uint64_t word, char c) {
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
    return (x - kOnes) & ~x & kHighs;
}

std::uint64_t Load(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// How many bytes from p to end equal c, counted up to just past `limit`:
// eight bytes a step, each flagged exactly (no borrow between bytes).
std::size_t CountUpTo(const char* p, const char* end, char c, std::size_t limit) {
    constexpr std::uint64_t kLows = ~kHighs;
    const std::uint64_t pattern = kOnes * static_cast<unsigned char>(c);
    std::size_t count = 0;
    while (end - p >= 8 && count <= limit) {
        for (const char* stop = p + std::min<std::ptrdiff_t>(end - p, 4096) - 7; p < stop; p += 8) {
            const std::uint64_t x = Load(p) ^ pattern;
            // One in the low bit of each byte that matched, summed by a multiply.
            const std::uint64_t found = (~(((x & kLows) + kLows) | x) & kHighs) >> 7;
            count += static_cast<std::size_t>((found * kOnes) >> 56);
        }
    }
    for (; p != end && count <= limit; ++p)
        count += *p == c;
    return count;
}

// The first c in [p, end), or end.
const char* FindByte(const char* p, const char* end, char c) {
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i wanted = _mm_set1_epi8(c);
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted)); mask != 0)
            return p + std::countr_zero(static_cast<unsigned>(mask));
    }
#endif
    if constexpr (kLittleEndian) {
        for (; end - p >= 8; p += 8) {
            if (const std::uint64_t found = Matches(Load(p), c))
                return p + std::countr_zero(found) / 8;
        }
    }
    while (p != end && *p != c)
        ++p;
    return p;
}

// The first CR or LF in [p, end), or end.
const char* FindLineBreak(const char* p, const char* end) {
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf));
        if (const int mask = _mm_movemask_epi8(hit); mask != 0)
            return p + std::countr_zero(static_cast<unsigned>(mask));
    }
#endif
    if constexpr (kLittleEndian) {
        for (; end - p >= 8; p += 8) {
            const std::uint64_t word = Load(p);
            if (const std::uint64_t found = Matches(word, '\r') | Matches(word, '\n'))
                return p + std::countr_zero(found) / 8;
        }
    }
    while (p != end && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

// The first CR, LF or NUL in [p, end), or end: where a line's text stops.
const char* FindTextEnd(const char* p, const char* end) {
#if defined(__SSE2__) || defined(_M_X64)
    // Sixteen at a time where the processor has the instructions for it
    // (every x86-64 one): the parse of a large file spends most of its time here.
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                         _mm_cmpeq_epi8(v, nul));
        if (const int mask = _mm_movemask_epi8(hit); mask != 0)
            return p + std::countr_zero(static_cast<unsigned>(mask));
    }
#endif
    if constexpr (kLittleEndian) {
        for (; end - p >= 8; p += 8) {
            const std::uint64_t word = Load(p);
            if (const std::uint64_t found =
                    Matches(word, '\r') | Matches(word, '\n') | Matches(word, '\0'))
                return p + std::countr_zero(found) / 8;
        }
    }
    while (p != end && *p != '\r' && *p != '\n' && *p != '\0')
        ++p;
    return p;
}

std::size_t Find(std::string_view text, char c) {
    const char* found = FindByte(text.data(), text.data() + text.size(), c);
    return found == text.data() + text.size() ? std::string_view::npos
                                              : static_cast<std::size_t>(found - text.data());
}

// What a text's line breaks are: how many LF bytes it holds, and how many
// of its CR and LF bytes are not in a CRLF pair (a CR alone, an LF alone).
struct LineBreaks {
    std::uint64_t lf = 0, single = 0;
};

LineBreaks CountLineBreaks(const char* p, const char* end) {
    LineBreaks breaks;
    if (p == end)
        return breaks;
    // An LF first has no CR before it, a CR last no LF after it.
    breaks.lf = *p == '\n';
    breaks.single = (*p == '\n') + (end[-1] == '\r');
    // From here each pair of bytes (p[i], p[i + 1]): a CR at i without an LF
    // at i + 1 is a CR alone, an LF at i + 1 without a CR at i an LF alone.
#if defined(__SSE2__) || defined(_M_X64)
    // Sixteen pairs a step, each count kept per byte lane (a match is -1,
    // subtracted) and summed before a lane can overflow.
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
    const auto sum = [&](__m128i lanes) {
        const __m128i halves = _mm_sad_epu8(lanes, zero);
        return static_cast<std::uint64_t>(_mm_cvtsi128_si32(halves)) +
               static_cast<std::uint64_t>(_mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
    };
    while (end - p >= 17) {
        __m128i nLf = zero, nSingle = zero;
        for (int step = 0; step < 255 && end - p >= 17; ++step, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
            const __m128i lfNext = _mm_cmpeq_epi8(next, lf);
            nLf = _mm_sub_epi8(nLf, lfNext);
            nSingle = _mm_sub_epi8(nSingle, _mm_xor_si128(_mm_cmpeq_epi8(v, cr), lfNext));
        }
        breaks.lf += sum(nLf);
        breaks.single += sum(nSingle);
    }
#endif
    for (; end - p >= 2; ++p) {
        breaks.lf += p[1] == '\n';
        breaks.single += (p[0] == '\r') != (p[1] == '\n');
    }
    return breaks;
}

// How many '=' (every key line holds one) and '[' (every header) a text holds.
std::pair<std::uint64_t, std::uint64_t> CountRecordBytes(const char* p, const char* end) {
    return {static_cast<std::uint64_t>(std::count(p, end, '=')),
            static_cast<std::uint64_t>(std::count(p, end, '['))};
}

// How many of an image's look-ups a lazy image answers by walking its
// lines before it parses them: a command's few keys, not an editor's 816.
constexpr std::size_t kLazyLookUps = 8;

// The line starting at `start`: where its content ends (before CR or LF)
// and where the next line starts.
std::pair<std::uint32_t, std::uint32_t> LineBounds(const std::string& b, std::uint32_t start) {
    const auto size = static_cast<std::uint32_t>(b.size());
    const auto end =
        static_cast<std::uint32_t>(FindLineBreak(b.data() + start, b.data() + size) - b.data());
    std::uint32_t next = end;
    if (next < size)
        next += (b[next] == '\r' && next + 1 < size && b[next + 1] == '\n') ? 2 : 1;
    return {end, next};
}

// A line as the parse sees it.
struct Line {
    std::uint32_t contentEnd;  // before its CR or LF
    std::uint32_t next;        // where the next line starts
    // What it says: its text up to a NUL (the bytes after it are kept,
    // unread), blanks trimmed.
    std::string_view text;
};

Line LineAt(const std::string& b, std::uint32_t start) {
    const char* begin = b.data() + start;
    const char* stop = FindTextEnd(begin, b.data() + b.size());
    const std::string_view text =
        Trim(std::string_view(begin, static_cast<std::size_t>(stop - begin)));
    // At a NUL the line goes on to its CR or LF; at either it ends there.
    const auto [contentEnd, next] = LineBounds(b, static_cast<std::uint32_t>(stop - b.data()));
    return {contentEnd, next, text};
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

bool LooksCut(std::string_view bytes) {
    if (bytes.empty())
        return true;
    const char last = bytes.back();
    if (last == '\n')
        return false;
    if (last != '\r')
        return true;
    // A CR ends a line unless the file's lines end in CRLF.
    const auto first = static_cast<std::size_t>(
        FindLineBreak(bytes.data(), bytes.data() + bytes.size()) - bytes.data());
    return first + 1 < bytes.size() && bytes[first] == '\r' && bytes[first + 1] == '\n';
}

namespace {

// A line as ProfileShape sees it, blanks trimmed.
enum class ShapeLine { Blank, Section, Comment, Key, Other };

// A key's name holds no control bytes (blanks aside); random data nearly
// always does. Eight bytes at a time while none is below 0x20 or DEL.
bool CleanName(std::string_view name) {
    std::size_t i = 0;
    if constexpr (kLittleEndian) {
        for (; name.size() - i >= 8; i += 8) {
            const std::uint64_t word = Load(name.data() + i);
            if (((word - kOnes * 0x20) & ~word & kHighs) != 0 || Matches(word, '\x7F') != 0)
                break;  // the bytes from here are looked at one by one
        }
    }
    return std::none_of(name.begin() + static_cast<std::ptrdiff_t>(i), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && !IsBlank(c)) || u == 0x7F;
    });
}

ShapeLine ShapeOfLine(std::string_view line) {
    if (line.empty())
        return ShapeLine::Blank;
    if (line.front() == '[' && Find(line, ']') != std::string_view::npos)
        return ShapeLine::Section;
    if (line.front() == ';' || line.front() == '#' || line.starts_with("//"))
        return ShapeLine::Comment;  // whatever bytes it holds
    const std::size_t eq = Find(line, '=');
    return eq != std::string_view::npos && CleanName(line.substr(0, eq)) ? ShapeLine::Key
                                                                         : ShapeLine::Other;
}

// What the counts of ProfileShape's lines make the bytes.
struct ShapeCounts {
    std::size_t lines = 0, blank = 0, sections = 0, other = 0;

    void Add(ShapeLine line) {
        ++lines;
        blank += line == ShapeLine::Blank;
        sections += line == ShapeLine::Section;
        other += line == ShapeLine::Other;
    }
    Shape Result() const {
        if (blank == lines)
            return Shape::Empty;
        if (other * 2 > lines)
            return Shape::NotText;
        return sections == 0 ? Shape::NoSection : Shape::Profile;
    }
};

}  // namespace

Shape ProfileShape(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    ShapeCounts counts;
    const char* const end = bytes.data() + bytes.size();
    for (const char* p = bytes.data(); p != end;) {
        // Every CR and every LF ends a line here.
        const char* lineEnd = FindLineBreak(p, end);
        counts.Add(ShapeOfLine(Trim(std::string_view(p, static_cast<std::size_t>(lineEnd - p)))));
        p = lineEnd == end ? end : lineEnd + 1;
    }
    return counts.Result();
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

Document::Document(std::string bytes, Reading reading) : m_bytes(std::move(bytes)) {
    if (reading == Reading::Lazy)
        ReadLazily();
    else
        Parse();
}

void Document::ReadLazily() {
    m_parsed = false;
    m_answers.clear();
    m_headerSeen = false;
    m_lastSection.reset();
    m_shape.reset();
    m_sections = std::vector<Section>();
    m_indexes = std::vector<KeyIndex>();
    m_indexedKeys = 0;
    m_byName = {};
    const std::string& b = m_bytes;
    m_encoding = DetectEncoding(b);
    if (m_encoding == Encoding::Utf16 || b.size() >= kMaxBytes)
        return Parse();  // nothing to find in either
    m_usable = true;
    m_textStart = m_encoding == Encoding::Utf8Bom ? 3 : 0;
    const char* const begin = b.data() + m_textStart;
    const char* const end = b.data() + b.size();
    const LineBreaks breaks = CountLineBreaks(begin, end);
    // Every line is a key, a header or neither: records of a section per
    // line within the budget, the parse would not refuse the file (nor with
    // a key line per '=' and a section per '['). Otherwise only the parse
    // can tell. (A CRLF is one line break: LF, plus the breaks alone.)
    const std::size_t budget = 2 * b.size() + kSlack;
    if ((breaks.lf + breaks.single + 2) * kSectionCost > budget) {
        const auto [equals, brackets] = CountRecordBytes(begin, end);
        if (equals * kKeyCost + (brackets + 1) * kSectionCost > budget)
            return Parse();
    }
    // As the parse finds it: the first line ending.
    m_lineEnd = "\r\n";
    if (const char* brk = FindLineBreak(begin, end); brk != end)
        m_lineEnd = brk[0] == '\r' && brk + 1 != end && brk[1] == '\n' ? "\r\n"
                    : brk[0] == '\r'                                   ? "\r"
                                                                       : "\n";
    // ProfileShape's lines beyond those of the CRLF pairs (each one a line
    // of text and the empty one between the CR and the LF): the breaks
    // alone, and a last line without its ending.
    m_oddLines = breaks.single + (begin != end && end[-1] != '\r' && end[-1] != '\n');
}

void Document::EnsureParsed() const {
    if (!m_parsed)
        Parse();
}

std::optional<std::uint32_t> Document::NextHeader(std::uint32_t from) const {
    const std::string& b = m_bytes;
    const char* const textStart = b.data() + m_textStart;
    const char* const end = b.data() + b.size();
    // A header's line starts with '[' after blanks: each '[' is looked at
    // where it stands, and the lines between are not walked.
    for (const char* p = b.data() + from; p != end;) {
        const char* open = FindByte(p, end, '[');
        if (open == end)
            return std::nullopt;
        p = open + 1;
        const char* lineStart = open;
        while (lineStart != textStart && IsBlank(lineStart[-1]))
            --lineStart;
        if (lineStart != textStart && lineStart[-1] != '\r' && lineStart[-1] != '\n')
            continue;
        // A ']' before the text ends (at a NUL or the line's end).
        const char* stop = FindTextEnd(open, end);
        if (FindByte(open, stop, ']') != stop) {
            m_headerSeen = true;
            return static_cast<std::uint32_t>(open - b.data());
        }
    }
    return std::nullopt;
}

std::optional<Document::KeyPlace> Document::Scan(std::string_view section,
                                                 std::string_view key) const {
    const std::string& b = m_bytes;
    const auto size = static_cast<std::uint32_t>(b.size());
    // The first section of the name: the keys before any header for the
    // empty name, else the first header whose name (to its first or its
    // last ']') is the one asked for.
    std::optional<std::uint32_t> header;
    std::uint32_t body = m_textStart;
    if (!section.empty()) {
        for (std::optional<std::uint32_t> at = NextHeader(m_textStart);; at = NextHeader(*at + 1)) {
            if (!at)
                return std::nullopt;
            const HeaderNames names = NamesOf(*at);
            if (EqualFoldedAscii(names.first, section) || EqualFoldedAscii(names.last, section)) {
                header = at;
                body = LineAt(b, *at).next;
                break;
            }
        }
    }
    // Its lines to the next header: the first whose text is the key's name,
    // blanks, then '='.
    const char* const end = b.data() + size;
    const char first = key.empty() ? '=' : FoldAscii(key.front());
    for (std::uint32_t lineStart = body; lineStart < size;) {
        const char* t = b.data() + lineStart;
        while (t != end && IsBlank(*t))
            ++t;
        if (t != end && *t == '[') {
            const char* stop = FindTextEnd(t, end);
            if (FindByte(t, stop, ']') != stop)
                return std::nullopt;  // the section ends without the key
        }
        // The byte after the name first: a blank or '=' where it can be the key.
        if (t != end && FoldAscii(*t) == first && static_cast<std::size_t>(end - t) > key.size() &&
            (t[key.size()] == '=' || IsBlank(t[key.size()])) &&
            EqualFoldedAscii(std::string_view(t, key.size()), key)) {
            const char* after = t + key.size();
            while (after != end && IsBlank(*after))
                ++after;
            if (after != end && *after == '=')
                return KeyPlace{header, lineStart};
        }
        const auto [contentEnd, next] = LineBounds(b, static_cast<std::uint32_t>(t - b.data()));
        if (next == contentEnd)
            break;  // the last line
        lineStart = next;
    }
    return std::nullopt;
}

std::optional<Document::KeyPlace> Document::LookUp(std::string_view section,
                                                   std::string_view key) const {
    if (!m_parsed) {
        for (const Answer& answer : m_answers) {
            if (answer.section == section && answer.key == key)
                return answer.found;
        }
        // A name a line could not hold whole, or more keys than a few: the parse.
        const bool plain =
            key.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
        if (plain && m_answers.size() < kLazyLookUps) {
            std::optional<KeyPlace> found = Scan(section, key);
            m_answers.push_back({std::string(section), std::string(key), found});
            return found;
        }
        Parse();
    }
    const std::optional<std::size_t> s = FindSection(section);
    if (!s)
        return std::nullopt;
    const std::optional<std::uint32_t> line = FindKey(*s, key);
    if (!line)
        return std::nullopt;
    return KeyPlace{*s == 0 ? std::nullopt : std::optional(m_sections[*s].headerStart), *line};
}

bool Document::ShapeProvedProfile() const {
    // Every CRLF ends a line and holds an empty one between its CR and its
    // LF, and a header is a section line: with two lines more at most, no
    // more than half the lines can be other data. The games' files end
    // their lines in CRLF.
    if (!m_headerSeen && !NextHeader(m_textStart))
        return false;
    return m_oddLines <= 2;
}

void Document::Parse() const {
    m_parsed = true;
    m_answers.clear();
    m_lastSection.reset();
    m_shape.reset();
    // Freed, not only emptied: a new parse never holds two sets of records.
    m_sections = std::vector<Section>();
    m_indexes = std::vector<KeyIndex>();
    m_indexedKeys = 0;
    m_byName = {};
    m_usable = m_bytes.size() < kMaxBytes;
    const std::string& b = m_bytes;
    m_encoding = DetectEncoding(b);
    std::uint32_t pos = m_encoding == Encoding::Utf8Bom ? 3 : 0;
    const std::uint32_t emptyHash = FoldHash("");
    m_sections.push_back({pos, emptyHash, emptyHash, pos, pos, kNoIndex, 0});
    if (m_encoding == Encoding::Utf16 || !m_usable)
        return;
    const std::size_t budget = 2 * b.size() + kSlack;
    // Every header holds a '[': counted first (a vectorised scan), the
    // sections get their room in one allocation, never past the budget.
    m_sections.reserve(std::min<std::size_t>(std::count(b.begin() + pos, b.end(), '[') + 1,
                                             budget / kSectionCost));
    const auto size = static_cast<std::uint32_t>(b.size());
    bool lineEndSeen = false;
    std::size_t keys = 0;
    // ProfileShape's counts in the same pass: its lines are these, the
    // empty one between the CR and the LF of a CRLF counted too, and each
    // seen whole, past a NUL.
    ShapeCounts shape;
    // The current section's key lines, while the file is small enough to be
    // indexed as it is parsed. Every key line holds a '=': a file with more
    // of them than an index at parse takes is not indexed from the start
    // (an index begun and dropped halfway costs a fifth of the parse).
    bool indexing =
        CountUpTo(b.data() + pos, b.data() + b.size(), '=', kIndexedAtParse) <= kIndexedAtParse;
    std::vector<KeyRecord> run;
    const auto closeSection = [&] {
        if (!indexing)
            return;
        KeyIndex index{static_cast<std::uint32_t>(m_sections.size() - 1), std::move(run), {}, 0};
        run = std::vector<KeyRecord>();
        SortIndex(index);
        m_indexedKeys += index.keys.size();
        m_sections.back().index = static_cast<std::uint32_t>(m_indexes.size());
        m_indexes.push_back(std::move(index));
    };
    const auto overBudget = [&](std::size_t keyCount, std::size_t sections) {
        return keyCount * kKeyCost + sections * kSectionCost > budget;
    };

    while (pos < size) {
        const std::uint32_t lineStart = pos;
        // The line's text to a NUL (the bytes after it are kept, unread),
        // blanks trimmed; the line goes on to its CR or LF.
        const char* stop = FindTextEnd(b.data() + lineStart, b.data() + b.size());
        const bool cutAtNul = stop != b.data() + b.size() && *stop == '\0';
        const std::string_view text = Trim(std::string_view(
            b.data() + lineStart, static_cast<std::size_t>(stop - b.data()) - lineStart));
        const auto [contentEnd, lineEnd] =
            LineBounds(b, static_cast<std::uint32_t>(stop - b.data()));
        if (!lineEndSeen && lineEnd > contentEnd) {
            // CRLF, CR or LF (built from the letters: GCC 12 misreports an
            // overlap in a copy from the file's own bytes, bug 105651).
            m_lineEnd = lineEnd - contentEnd == 2 ? "\r\n" : b[contentEnd] == '\r' ? "\r" : "\n";
            lineEndSeen = true;
        }
        pos = lineEnd;

        // What the line is, for the parse and for the shape at once: the
        // text ends at a NUL for the parse, at the line's end for the shape.
        const bool header =
            !text.empty() && text.front() == '[' && Find(text, ']') != std::string_view::npos;
        const std::size_t eq = header || text.empty() || text.front() == ';'
                                   ? std::string_view::npos
                                   : Find(text, '=');
        if (cutAtNul) {
            shape.Add(ShapeOfLine(Trim(Slice(lineStart, contentEnd))));
        } else {
            shape.Add(text.empty() ? ShapeLine::Blank
                      : header     ? ShapeLine::Section
                      : text.front() == ';' || text.front() == '#' || text.starts_with("//")
                          ? ShapeLine::Comment
                      : eq != std::string_view::npos && CleanName(text.substr(0, eq))
                          ? ShapeLine::Key
                          : ShapeLine::Other);
        }
        if (lineEnd - contentEnd == 2)
            shape.Add(ShapeLine::Blank);

        if (header) {
            const auto headerStart = static_cast<std::uint32_t>(text.data() - b.data());
            const HeaderNames names = NamesOf(headerStart);
            if (overBudget(keys, m_sections.size() + 1))
                return Refuse();
            closeSection();
            m_sections.push_back({headerStart, FoldHash(names.first), FoldHash(names.last), lineEnd,
                                  lineEnd, kNoIndex, 0});
        } else if (eq != std::string_view::npos) {
            if (overBudget(keys + 1, m_sections.size()))
                return Refuse();
            ++keys;
            if (indexing && keys > kIndexedAtParse) {
                // A large file: its sections are indexed as they are looked up.
                indexing = false;
                run = std::vector<KeyRecord>();
                m_indexes = std::vector<KeyIndex>();
                m_indexedKeys = 0;
                for (Section& section : m_sections)
                    section.index = kNoIndex;
            }
            if (indexing)
                run.push_back({lineStart, FoldHash(Trim(text.substr(0, eq)))});
        }
        bool blank = true;
        for (std::uint32_t i = lineStart; i < contentEnd && blank; ++i)
            blank = IsBlank(b[i]);
        if (!blank)
            m_sections.back().insertAt = lineEnd | (lineEnd == contentEnd ? kNeedsLineEnd : 0);
    }
    closeSection();
    m_shape = shape.Result();
}

Shape Document::BytesShape() const {
    if (!m_shape)
        m_shape = !m_parsed && ShapeProvedProfile() ? Shape::Profile : ProfileShape(m_bytes);
    return *m_shape;
}

void Document::Refuse() const {
    m_usable = false;
    m_byName = {};
    m_indexes = std::vector<KeyIndex>();
    m_indexedKeys = 0;
    m_sections.resize(1);
    m_sections.shrink_to_fit();
    m_sections[0].index = kNoIndex;
}

std::string_view Document::KeyAt(std::uint32_t lineStart) const {
    // The name before the '=': a line is recorded as a key line only when an
    // '=' stands before its end and before any NUL.
    const char* begin = m_bytes.data() + lineStart;
    const char* eq = FindByte(begin, m_bytes.data() + m_bytes.size(), '=');
    return Trim(std::string_view(begin, static_cast<std::size_t>(eq - begin)));
}

Document::KeyParts Document::PartsOf(std::uint32_t lineStart) const {
    const char* begin = m_bytes.data() + lineStart;
    const char* end = m_bytes.data() + m_bytes.size();
    // The name before the first '=' (see KeyAt), the value after it to the
    // line's end or a NUL.
    const char* eq = FindByte(begin, end, '=');
    const char* value = eq + 1;
    const char* valueEnd = FindTextEnd(value, end);
    return {Trim(std::string_view(begin, static_cast<std::size_t>(eq - begin))),
            Trim(std::string_view(value, static_cast<std::size_t>(valueEnd - value)))};
}

std::string_view Document::WholeValueAt(std::string_view value) const {
    // From where the value starts to the line's CR or LF, NULs included.
    const char* begin = value.data();
    const char* end = FindLineBreak(begin, m_bytes.data() + m_bytes.size());
    return Trim(std::string_view(begin, static_cast<std::size_t>(end - begin)));
}

Document::HeaderNames Document::NamesOf(std::uint32_t headerStart) const {
    const std::string_view text = LineAt(m_bytes, headerStart).text;
    // The name runs to the first ']'; a name running to the last ']' is
    // accepted too, so "[Driver] ; see [x]" is Driver and "[[X]]" is [X].
    const std::size_t first = Find(text, ']');
    const std::size_t last = text.rfind(']');
    return {Trim(text.substr(1, first - 1)), Trim(text.substr(1, last - 1))};
}

std::uint32_t Document::BodyEnd(std::size_t section) const {
    return section + 1 < m_sections.size() ? m_sections[section + 1].headerStart
                                           : static_cast<std::uint32_t>(m_bytes.size());
}

template <class Found>
void Document::WalkKeys(std::size_t section, Found&& found) const {
    // The lines as the parse classed them: between two headers, a line is a
    // key line when its text holds an '=' and does not start with ';'.
    const std::uint32_t end = BodyEnd(section);
    for (std::uint32_t pos = m_sections[section].bodyStart; pos < end;) {
        const Line line = LineAt(m_bytes, pos);
        const std::uint32_t lineStart = pos;
        pos = line.next;
        const std::string_view text = line.text;
        // The next header's line too, when blanks stand before its '['.
        if (text.empty() || text.front() == ';' ||
            (text.front() == '[' && Find(text, ']') != std::string_view::npos))
            continue;
        const std::size_t eq = Find(text, '=');
        if (eq != std::string_view::npos && found(lineStart, Trim(text.substr(0, eq))))
            return;
    }
}

void Document::SortIndex(KeyIndex& index) {
    index.order.resize(index.keys.size());
    for (std::uint32_t i = 0; i < index.order.size(); ++i)
        index.order[i] = i;
    std::sort(index.order.begin(), index.order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return index.keys[a].hash != index.keys[b].hash ? index.keys[a].hash < index.keys[b].hash
                                                        : a < b;
    });
}

const Document::KeyIndex& Document::IndexOf(std::size_t section) const {
    Section& s = m_sections[section];
    if (s.index != kNoIndex) {
        KeyIndex& index = m_indexes[s.index];
        index.lastUse = ++m_useClock;
        return index;
    }
    KeyIndex index{static_cast<std::uint32_t>(section), {}, {}, ++m_useClock};
    WalkKeys(section, [&](std::uint32_t lineStart, std::string_view name) {
        index.keys.push_back({lineStart, FoldHash(name)});
        return false;
    });
    SortIndex(index);
    // Past the budget the indexes used longest ago go: a walk over every
    // section of a large file keeps a few, not all.
    while (!m_indexes.empty() && m_indexedKeys + index.keys.size() > kIndexedKeys) {
        std::size_t oldest = 0;
        for (std::size_t i = 1; i < m_indexes.size(); ++i) {
            if (m_indexes[i].lastUse < m_indexes[oldest].lastUse)
                oldest = i;
        }
        m_indexedKeys -= m_indexes[oldest].keys.size();
        m_sections[m_indexes[oldest].section].index = kNoIndex;
        if (oldest + 1 != m_indexes.size()) {
            m_indexes[oldest] = std::move(m_indexes.back());
            m_sections[m_indexes[oldest].section].index = static_cast<std::uint32_t>(oldest);
        }
        m_indexes.pop_back();
    }
    m_indexedKeys += index.keys.size();
    s.index = static_cast<std::uint32_t>(m_indexes.size());
    m_indexes.push_back(std::move(index));
    return m_indexes.back();
}

std::optional<std::size_t> Document::FindSection(std::string_view section) const {
    // Readers ask section by section: 816 keys of an open name 12 sections.
    if (m_lastSection && EqualFoldedAscii(m_lastSection->first, section))
        return m_lastSection->second;
    const std::optional<std::size_t> found = SearchSection(section);
    if (found)
        m_lastSection.emplace(std::string(section), *found);
    return found;
}

std::optional<std::size_t> Document::SearchSection(std::string_view section) const {
    // The first section of the name: in a file of many sections, found
    // through the sections sorted by the hashes of their names.
    if (m_sections.size() > 16 && m_byName.empty()) {
        m_byName.reserve(2 * m_sections.size());
        for (std::uint32_t i = 0; i < m_sections.size(); ++i) {
            m_byName.emplace_back(m_sections[i].nameHash, i);
            if (m_sections[i].altHash != m_sections[i].nameHash)
                m_byName.emplace_back(m_sections[i].altHash, i);
        }
        std::sort(m_byName.begin(), m_byName.end());
    }
    const std::uint32_t hash = FoldHash(section);
    const auto matches = [&](std::size_t i) {
        const Section& s = m_sections[i];
        if (s.nameHash != hash && s.altHash != hash)
            return false;
        if (i == 0)
            return section.empty();
        const HeaderNames names = NamesOf(s.headerStart);
        return EqualFoldedAscii(names.first, section) || EqualFoldedAscii(names.last, section);
    };
    if (!m_byName.empty()) {
        for (auto it = std::lower_bound(m_byName.begin(), m_byName.end(), std::make_pair(hash, 0u));
             it != m_byName.end() && it->first == hash; ++it) {
            if (matches(it->second))
                return it->second;
        }
        return std::nullopt;
    }
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        if (matches(i))
            return i;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> Document::FindKey(std::size_t section, std::string_view key) const {
    // One look-up in a section (a command that reads a key or two) walks its
    // lines; the next ones use an index of them.
    if (m_sections[section].index == kNoIndex && m_sections[section].lookups++ == 0) {
        std::optional<std::uint32_t> found;
        WalkKeys(section, [&](std::uint32_t lineStart, std::string_view name) {
            if (EqualFoldedAscii(name, key))
                found = lineStart;
            return found.has_value();
        });
        return found;
    }
    const KeyIndex& index = IndexOf(section);
    const std::uint32_t hash = FoldHash(key);
    auto it =
        std::lower_bound(index.order.begin(), index.order.end(), hash,
                         [&](std::uint32_t i, std::uint32_t h) { return index.keys[i].hash < h; });
    for (; it != index.order.end() && index.keys[*it].hash == hash; ++it) {
        if (EqualFoldedAscii(KeyAt(index.keys[*it].lineStart), key))
            return index.keys[*it].lineStart;
    }
    return std::nullopt;
}

std::vector<Document::KeyLine> Document::KeyLines() const {
    EnsureParsed();
    std::vector<KeyLine> lines;
    if (m_encoding == Encoding::Utf16 || !m_usable)
        return lines;
    lines.reserve(m_indexedKeys);  // every key line of a profile's size
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const std::string_view name =
            s == 0 ? std::string_view{} : NamesOf(m_sections[s].headerStart).first;
        // The section's index where it has one (a profile's, from its parse):
        // its key lines without a pass over the others.
        if (m_sections[s].index != kNoIndex) {
            for (const KeyRecord& key : m_indexes[m_sections[s].index].keys) {
                const KeyParts parts = PartsOf(key.lineStart);
                lines.push_back({name, parts.key, parts.value});
            }
            continue;
        }
        WalkKeys(s, [&](std::uint32_t lineStart, std::string_view) {
            const KeyParts parts = PartsOf(lineStart);
            lines.push_back({name, parts.key, parts.value});
            return false;
        });
    }
    return lines;
}

void Document::ForEachFoundKey(void (*visit)(void*, const KeyLine&), void* context) const {
    EnsureParsed();
    if (m_encoding == Encoding::Utf16 || !m_usable)
        return;
    // One section's key lines at a time: (hash, line start), and which are
    // the first of their key.
    std::vector<KeyRecord> lines;
    std::vector<std::uint32_t> order, firsts;
    std::vector<char> first;
    for (std::uint32_t s = 0; s < m_sections.size(); ++s) {
        const std::string_view name =
            s == 0 ? std::string_view{} : NamesOf(m_sections[s].headerStart).first;
        if (SearchSection(name) != s)
            continue;  // a repeated section: no read finds its keys
        lines.clear();
        WalkKeys(s, [&](std::uint32_t lineStart, std::string_view key) {
            lines.push_back({lineStart, FoldHash(key)});
            return false;
        });
        order.resize(lines.size());
        for (std::uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return lines[a].hash != lines[b].hash ? lines[a].hash < lines[b].hash : a < b;
        });
        // Within a run of one hash, each line against the first lines of
        // the names seen in it: a key repeated a million times costs a
        // million comparisons, not a million squared.
        first.assign(lines.size(), 0);
        for (std::size_t run = 0; run < order.size();) {
            std::size_t end = run + 1;
            while (end < order.size() && lines[order[end]].hash == lines[order[run]].hash)
                ++end;
            firsts.clear();
            for (std::size_t i = run; i < end; ++i) {
                const std::string_view key = KeyAt(lines[order[i]].lineStart);
                if (std::none_of(firsts.begin(), firsts.end(), [&](std::uint32_t f) {
                        return EqualFoldedAscii(KeyAt(lines[f].lineStart), key);
                    })) {
                    firsts.push_back(order[i]);
                    first[order[i]] = 1;
                }
            }
            run = end;
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!first[i])
                continue;
            const KeyParts parts = PartsOf(lines[i].lineStart);
            visit(context, KeyLine{name, parts.key, parts.value});
        }
    }
}

std::optional<std::string_view> Document::RawValue(std::string_view section,
                                                   std::string_view key) const {
    if (m_encoding == Encoding::Utf16 || !m_usable)
        return std::nullopt;
    const std::optional<KeyPlace> found = LookUp(section, key);
    if (!found)
        return std::nullopt;
    return PartsOf(found->lineStart).value;
}

std::optional<Document::KeyLine> Document::FindLine(std::string_view section,
                                                    std::string_view key) const {
    if (m_encoding == Encoding::Utf16 || !m_usable)
        return std::nullopt;
    const std::optional<KeyPlace> found = LookUp(section, key);
    if (!found)
        return std::nullopt;
    const KeyParts parts = PartsOf(found->lineStart);
    const std::string_view name =
        found->headerStart ? NamesOf(*found->headerStart).first : std::string_view{};
    return KeyLine{name, parts.key, parts.value};
}

std::optional<std::string_view> Document::WholeValue(std::string_view section,
                                                     std::string_view key) const {
    if (m_encoding == Encoding::Utf16 || !m_usable)
        return std::nullopt;
    const std::optional<KeyPlace> found = LookUp(section, key);
    if (!found)
        return std::nullopt;
    const std::uint32_t line = found->lineStart;
    const std::string_view bytes = m_bytes;
    const std::size_t value = Find(bytes.substr(line), '=') + line + 1;
    const std::size_t end = std::min(bytes.find(m_lineEnd, value), bytes.size());
    return Trim(bytes.substr(value, end - value));
}

// Where the edits land, worked out against this image: a new value for an
// existing line, a key added to an existing or a new section, a key line
// that goes. Nothing is copied: the changes are views into the edits and
// the bytes.
struct Document::Added {
    std::string_view key;  // as first given
    std::string_view value;
};

struct Document::Placement {
    struct NewSection {
        std::string_view name;  // as first given
        std::vector<Added> keys;
    };
    // Key line and value, in the order given; later the last per line stays.
    std::vector<std::pair<std::uint32_t, std::string_view>> replaced;
    std::vector<std::pair<const Section*, std::vector<Added>>> addedTo;
    std::vector<NewSection> newSections;
    std::vector<std::uint32_t> removed;  // key lines that go
};

// One change of the bytes, in file order: a replaced value by its start, keys
// added to a section at its insertion point. Where both stand at one place
// (the empty value of a last line without its ending, keys added after it),
// the value comes first: it belongs to the line the keys follow.
struct Document::Change {
    std::uint32_t at;
    std::uint32_t end;                          // bytes [at, end) are replaced
    int order;                                  // 0: a value replaced; 1: keys added
    std::string_view value;                     // the new value
    const std::vector<Added>* added = nullptr;  // keys added
    bool lineEndFirst = false;                  // the section's last line lacks its ending
    bool blankAfter = false;                    // keeps a '/' at its end off the "//"
    char closeQuote = 0;                        // written after the value
    std::size_t Size(std::size_t lineEnd) const {
        if (!added)
            return value.size() + blankAfter + (closeQuote != 0);
        std::size_t size = lineEndFirst ? lineEnd : 0;
        for (const Added& a : *added)
            size += a.key.size() + 1 + a.value.size() + lineEnd;
        return size;
    }
};

Document::Placement Document::PlaceEdits(const std::vector<Edit>& edits) const {
    if (!m_parsed) {
        // Values of lines the file holds, and lines that go, are placed from
        // the lines found; a key or a section to add needs the parse.
        Placement placed;
        bool found = true;
        for (const Edit& edit : edits) {
            const std::optional<KeyPlace> line = LookUp(edit.section, edit.key);
            if (m_parsed || (!line && !edit.remove)) {
                found = false;
                break;
            }
            if (edit.remove && line)
                placed.removed.push_back(line->lineStart);
            else if (!edit.remove)
                placed.replaced.emplace_back(line->lineStart, edit.value);
        }
        if (found) {
            SettleEdits(placed);
            return placed;
        }
        EnsureParsed();
    }
    Placement placed;
    const auto add = [](std::vector<Added>& keys, const Edit& edit) {
        for (Added& added : keys) {
            if (EqualFoldedAscii(added.key, edit.key)) {
                added.value = edit.value;
                return;
            }
        }
        keys.push_back({edit.key, edit.value});
    };
    for (const Edit& edit : edits) {
        const std::optional<std::size_t> found = FindSection(edit.section);
        const Section* s = found ? &m_sections[*found] : nullptr;
        if (edit.remove) {
            if (s) {
                if (const std::optional<std::uint32_t> line = FindKey(*found, edit.key))
                    placed.removed.push_back(*line);
            }
            continue;
        }
        if (!s) {
            auto& fresh = placed.newSections;
            auto it = std::find_if(fresh.begin(), fresh.end(), [&](const auto& n) {
                return EqualFoldedAscii(n.name, edit.section);
            });
            if (it == fresh.end())
                it = fresh.insert(fresh.end(), Placement::NewSection{edit.section, {}});
            add(it->keys, edit);
        } else if (const std::optional<std::uint32_t> line = FindKey(*found, edit.key)) {
            placed.replaced.emplace_back(*line, edit.value);
        } else {
            auto& addedTo = placed.addedTo;
            auto it = std::find_if(addedTo.begin(), addedTo.end(),
                                   [&](const auto& a) { return a.first == s; });
            if (it == addedTo.end())
                it = addedTo.insert(addedTo.end(), {s, {}});
            add(it->second, edit);
        }
    }
    SettleEdits(placed);
    return placed;
}

void Document::SettleEdits(Placement& placed) {
    auto& replaced = placed.replaced;
    auto& removed = placed.removed;
    // Several edits of one line: the last given stays (a stable sort keeps
    // their order).
    std::stable_sort(replaced.begin(), replaced.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i + 1 < replaced.size(); ++i) {
        if (replaced[i].first == replaced[i + 1].first)
            replaced[i].first = UINT32_MAX;  // overtaken by the next
    }
    std::erase_if(replaced, [](const auto& r) { return r.first == UINT32_MAX; });
    std::sort(removed.begin(), removed.end());
    removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
    std::erase_if(replaced, [&](const auto& r) {
        return std::binary_search(removed.begin(), removed.end(), r.first);
    });
}

std::optional<Document::Change> Document::ValueChange(std::uint32_t lineStart,
                                                      std::string_view value) const {
    const KeyParts parts = PartsOf(lineStart);
    // Only the value changes: the blanks, the quotes and the comment around
    // it stay as they are. The old value is the whole of it, to its comment
    // or the line's end: a read stops at a NUL, a write replaces what lies
    // beyond it too, so no part of the old value is left behind the new one.
    const std::string_view whole = WholeValueAt(parts.value);
    ValueShape shape = ShapeOf(whole);
    std::uint32_t tail = 0;  // old bytes after the closing quote that go
    if (!shape.quoted && whole.size() != parts.value.size()) {
        // Quotes a read sees close before the NUL: they stay, and what
        // follows them up to the comment or the line's end goes.
        const ValueShape read = ShapeOf(parts.value);
        if (read.quoted && Trim(parts.value.substr(read.end + 1)).empty()) {
            std::size_t rest = std::min(whole.find("//", read.end + 1), whole.size());
            while (rest > read.end + 1 && IsBlank(whole[rest - 1]))
                --rest;
            shape = read;
            tail = static_cast<std::uint32_t>(rest - read.end);
        }
    }
    const auto at = static_cast<std::uint32_t>(whole.data() - m_bytes.data());
    Change change{at + shape.begin, at + shape.end, 0, value};
    const bool ownQuotes = shape.quoted && value.size() >= 2 && IsQuote(value.front()) &&
                           value.back() == value.front();
    if (ownQuotes) {
        // A value that brings its own quotes takes the place of the old ones.
        --change.at;
        ++change.end;
    }
    const std::string_view old = Slice(change.at, change.end);
    if (old == value || (!shape.quoted && old == Trim(value)))
        return std::nullopt;  // stored already (a bare value up to blanks a read trims)
    if (tail != 0) {
        change.end = at + shape.end + tail;
        if (!ownQuotes)
            change.closeQuote = whole[shape.end];
    }
    // "x/" right before "// c" would make "x/// c", read as "x".
    change.blankAfter =
        !shape.quoted && value.ends_with('/') && whole.substr(shape.end).starts_with("//");
    return change;
}

std::vector<Document::Change> Document::ChangesInOrder(const Placement& placed,
                                                       std::size_t& addedBytes) const {
    std::vector<Change> changes;
    changes.reserve(placed.replaced.size() + placed.addedTo.size());
    for (const auto& [lineStart, value] : placed.replaced) {
        if (const std::optional<Change> change = ValueChange(lineStart, value)) {
            addedBytes += change->Size(m_lineEnd.size());
            changes.push_back(*change);
        }
    }
    for (const std::uint32_t start : placed.removed) {
        // The whole line, its ending with it: the lines around stay as they are.
        std::size_t end = m_bytes.find('\n', start);
        end = end == std::string::npos ? m_bytes.size() : end + 1;
        changes.push_back({start, static_cast<std::uint32_t>(end), 0, {}});
    }
    for (const auto& [section, keys] : placed.addedTo) {
        const std::uint32_t at = section->insertAt & kOffsetMask;
        Change change{at, at, 1, {}, &keys, (section->insertAt & kNeedsLineEnd) != 0};
        addedBytes += change.Size(m_lineEnd.size());
        changes.push_back(change);
    }
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    return changes;
}

Document::Rewrite Document::Render(const std::vector<Change>& changes, const Placement& placed,
                                   std::size_t addedBytes) const {
    Rewrite rewrite;
    rewrite.linesOnly =
        placed.addedTo.empty() && placed.newSections.empty() && placed.removed.empty();
    std::string& out = rewrite.bytes;
    out.reserve(m_bytes.size() + addedBytes + 64 * placed.newSections.size());
    const auto keyLine = [&](std::string_view key, std::string_view value) {
        out.append(key).append(1, '=').append(value);
    };
    std::uint32_t copied = 0;
    for (const Change& change : changes) {
        out.append(m_bytes, copied, change.at - copied);
        const std::size_t before = out.size();
        if (change.added) {
            if (change.lineEndFirst)
                out += m_lineEnd;
            for (const Added& added : *change.added) {
                keyLine(added.key, added.value);
                out += m_lineEnd;
            }
        } else {
            out.append(change.value);
            if (change.closeQuote != 0)
                out.append(1, change.closeQuote);
            if (change.blankAfter)
                out.append(1, ' ');
        }
        copied = change.end;
        if (rewrite.linesOnly)
            rewrite.lines.push_back({change.at, change.end - change.at,
                                     static_cast<std::uint32_t>(out.size() - before)});
    }
    out.append(m_bytes, copied);
    const std::size_t textStart = m_encoding == Encoding::Utf8Bom ? 3 : 0;
    for (const Placement::NewSection& section : placed.newSections) {
        if (out.size() > textStart && out.back() != '\r' && out.back() != '\n')
            out += m_lineEnd;
        out.append(1, '[').append(section.name).append(1, ']');
        out += m_lineEnd;
        for (const Added& added : section.keys) {
            keyLine(added.key, added.value);
            out += m_lineEnd;
        }
    }
    return rewrite;
}

std::optional<Document::Rewrite> Document::WithEdits(const std::vector<Edit>& edits) const {
    const Placement placed = PlaceEdits(edits);
    std::size_t addedBytes = 0;
    const std::vector<Change> changes = ChangesInOrder(placed, addedBytes);
    if (changes.empty() && placed.newSections.empty())
        return std::nullopt;
    Rewrite rewrite = Render(changes, placed, addedBytes);
    if (rewrite.bytes == m_bytes)
        return std::nullopt;
    return rewrite;
}

void Document::Adopt(Rewrite rewrite) {
    m_bytes = std::move(rewrite.bytes);
    if (!m_parsed) {
        // Lazy still: the lines found are found again; a rewrite of lines
        // only keeps every count of the shape (a value holds no line break).
        if (rewrite.linesOnly)
            m_answers.clear();
        else
            ReadLazily();
        return;
    }
    if (!rewrite.linesOnly || !m_usable) {
        Parse();
        return;
    }
    // Every offset after a rewritten line moves by what that line grew; the
    // names, and so the hashes and the sorted order, stay. So does the
    // shape: a key line stays a key line whatever value it takes (values
    // hold no line break), and no other line changed.
    // A value that starts where keys are added (the empty value of a last
    // line without its ending) moves that place along: the keys follow it.
    const auto shifted = [&](std::uint32_t offset) {
        std::int64_t delta = 0;
        for (const Rewrite::Line& line : rewrite.lines) {
            if (line.at > offset)
                break;
            delta += static_cast<std::int64_t>(line.newLength) - line.oldLength;
        }
        return static_cast<std::uint32_t>(offset + delta);
    };
    for (KeyIndex& index : m_indexes) {
        // In file order: each moves at least as far as the one before.
        std::size_t next = 0;
        std::int64_t delta = 0;
        for (KeyRecord& key : index.keys) {
            while (next < rewrite.lines.size() && rewrite.lines[next].at < key.lineStart) {
                delta += static_cast<std::int64_t>(rewrite.lines[next].newLength) -
                         rewrite.lines[next].oldLength;
                ++next;
            }
            key.lineStart = static_cast<std::uint32_t>(key.lineStart + delta);
        }
    }
    for (Section& section : m_sections) {
        section.headerStart = shifted(section.headerStart);
        section.bodyStart = shifted(section.bodyStart);
        const std::uint32_t flags = section.insertAt & ~kOffsetMask;
        section.insertAt = shifted(section.insertAt & kOffsetMask) | flags;
    }
}

}  // namespace velkin::ini
