#pragma once
// The parsed image of one profile file, kept together with its exact bytes so
// that an edit can replace a single line and leave every other byte alone.
// Standard library only.
//
// Memory: the image keeps the bytes and, per section, 28 bytes; a file of a
// profile's size also an index of its key lines (12 bytes a line), made by
// its parse. In a larger file the key lines of a section are found by a
// plain walk over its lines the first time a key of it is looked up, and
// indexed from the second; the indexes of sections not looked up for a
// while go once they hold more than a few hundred thousand lines, so a walk
// over a large file costs no more than its bytes. A file whose lines are so short that records
// of 12 bytes a key line and 20 a section would pass twice its size (beyond
// a first megabyte) is refused as no profile (Usable() is false): no profile
// has millions of lines of a few bytes.
//
// An image read lazily (Reading::Lazy, for a command that reads or writes a
// key or a few) builds none of that at first: a look-up walks the lines to
// the section's header and on to the key, and every other byte is left
// unread; the first look-ups that it cannot answer so (a key added, a
// listing of every key, more than a few keys) parse the whole file. Every
// answer is the one the parse gives.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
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

// Whether bytes look like a file caught in the middle of being written: empty,
// or ending inside a line (after its last line ending, or between the CR and
// the LF of a file whose lines end in CRLF). Every profile a game writes ends
// with a line ending.
bool LooksCut(std::string_view bytes);

// What bytes are, read as a profile: lines are sections ("[name]"), keys (a
// name without control bytes, then '='), comments (";", "#" or "//" first:
// the games' own files start with a comment line holding NUL and other
// bytes), blank, or none of these.
enum class Shape {
    Profile,
    Empty,      // no line but blank ones
    NoSection,  // no line is a section header
    NotText,    // most lines are none of the four: other data
};
Shape ProfileShape(std::string_view bytes);

enum class Encoding { Bytes, Utf8Bom, Utf16 };

// How a file's first bytes present its text: a UTF-8 or UTF-16 byte-order
// mark, or UTF-16 without one (NUL bytes at alternate positions); otherwise
// plain bytes in the Windows code page.
Encoding DetectEncoding(std::string_view bytes);

// How a Document reads its bytes: parsed whole at once, or lazily (above).
enum class Reading { Whole, Lazy };

class Document {
public:
    explicit Document(std::string bytes, Reading reading = Reading::Whole);

    const std::string& Bytes() const { return m_bytes; }
    Encoding TextEncoding() const { return m_encoding; }
    // False for a file of so many tiny lines that it cannot be a profile.
    bool Usable() const { return m_usable; }
    // ProfileShape(Bytes()), worked out once per content: every write asks.
    Shape BytesShape() const;

    // The stored value of the key (trimmed, quotes kept), or none when the
    // file has no such key in the first section of that name.
    std::optional<std::string_view> RawValue(std::string_view section, std::string_view key) const;
    // The same key's value to the end of its line as the file ends its lines
    // (trimmed, quotes kept), with every NUL, and a CR or LF alone in a file
    // whose lines end otherwise, inside it: a value that must be taken whole
    // or refused (a path), never cut where a read stops.
    std::optional<std::string_view> WholeValue(std::string_view section,
                                               std::string_view key) const;

    // A key line as it stands: the section's name (trimmed, to the header's
    // first ']'; empty before any header), the key as spelled (trimmed) and
    // the value as a read returns it (trimmed, quotes kept). Views into Bytes().
    struct KeyLine {
        std::string_view section;
        std::string_view key;
        std::string_view value;
    };
    // The line RawValue reads the key from, its section named as KeyLines
    // names it (to the header's first ']').
    std::optional<KeyLine> FindLine(std::string_view section, std::string_view key) const;

    // Every key line in file order, later lines of a key and keys of repeated
    // sections included (no read finds those); none for UTF-16 text.
    std::vector<KeyLine> KeyLines() const;

    // Calls visit(line) for every key line a read finds (the first line of
    // its key in the first section of its name), in file order, keeping
    // nothing per line beyond the section at hand; none for UTF-16 text or
    // an unusable file.
    void ForEachFoundKey(void (*visit)(void* context, const KeyLine& line), void* context) const;
    template <class Visit>
    void ForEachFoundKey(Visit&& visit) const {
        using Callable = std::remove_reference_t<Visit>;
        ForEachFoundKey(
            [](void* context, const KeyLine& line) { (*static_cast<Callable*>(context))(line); },
            const_cast<void*>(static_cast<const void*>(&visit)));
    }

    // One key = value to set; names must be normal (see above). With
    // `remove`, the key's line goes instead (its value is not used).
    struct Edit {
        std::string_view section;
        std::string_view key;
        std::string_view value;
        bool remove = false;
    };

    // The file's bytes after edits, and how they came from these.
    struct Rewrite {
        std::string bytes;
        // Only existing key lines changed (no key or section added): the
        // image can follow without a new parse.
        bool linesOnly = false;
        struct Line {
            std::uint32_t at;  // start of the replaced value (quotes included) in the old bytes
            std::uint32_t oldLength;
            std::uint32_t newLength;
        };
        std::vector<Line> lines;  // in file order
    };

    // Every edit made, in order, as if each were made on the result of the
    // one before. An existing line keeps its shape and only its value
    // changes: the key as spelled, the blanks, a quote pair a read drops
    // (the new value is written inside it, unless it brings its own), and a
    // "//" comment with the blanks before it all stay; the old value runs to
    // that comment or the line's end, past any NUL. A missing key is added
    // as Key=value after its section's last non-blank line, a missing section
    // at the end. Several edits of one key leave the last. A removal takes
    // out the line a read of the key finds, its line ending with it, and
    // nothing else; it outweighs a value set for the same key, and one of a
    // key the file lacks changes nothing. None when the file already stores
    // those values (a bare one up to blanks a read trims).
    std::optional<Rewrite> WithEdits(const std::vector<Edit>& edits) const;

    // Becomes the image of the rewrite's bytes: offsets moved along for a
    // rewrite of lines only, a new parse otherwise (a lazy image stays lazy).
    void Adopt(Rewrite rewrite);

    // False while a lazy image has not parsed its lines (for tests).
    bool Parsed() const { return m_parsed; }

private:
    struct KeyRecord {
        std::uint32_t lineStart;
        std::uint32_t hash;  // of the folded key name
    };
    struct Section {
        std::uint32_t headerStart;  // the header's '['; for the keys before any header, unused
        std::uint32_t nameHash;     // of the folded name to the first ']'
        std::uint32_t altHash;      // of the folded name to the last ']'
        std::uint32_t bodyStart;    // its first line after the header; it runs to the next header
        std::uint32_t insertAt;     // just after the last non-blank line
        std::uint32_t index;        // its place in m_indexes, or kNoIndex
        std::uint32_t lookups;      // how often a key of it was looked up
    };
    // Flags kept in insertAt's top bits (offsets stay below 2^24).
    static constexpr std::uint32_t kNeedsLineEnd = 1u << 31;  // that line is the last and unended
    static constexpr std::uint32_t kOffsetMask = (1u << 30) - 1;
    static constexpr std::uint32_t kNoIndex = ~std::uint32_t{0};

    // A section's key lines, in file order, and their order by hash.
    struct KeyIndex {
        std::uint32_t section;
        std::vector<KeyRecord> keys;
        std::vector<std::uint32_t> order;
        std::uint64_t lastUse;
    };

    // The parts of a key line, found again from its start.
    struct KeyParts {
        std::string_view key, value;
    };
    // The name of a header, to the first and to the last ']'.
    struct HeaderNames {
        std::string_view first, last;
    };

    void Parse() const;
    // The lazy image's start: its encoding, the counts of bytes that bound
    // its records and its shape; a parse at once where they cannot tell.
    void ReadLazily();
    void EnsureParsed() const;
    // Where a key's line stands: its section's header (none for the keys
    // before the first header) and the line's start.
    struct KeyPlace {
        std::optional<std::uint32_t> headerStart;
        std::uint32_t lineStart;
    };
    // The line a read of the key finds, either way the image is read.
    std::optional<KeyPlace> LookUp(std::string_view section, std::string_view key) const;
    // The same by a walk over the lines, for a lazy image.
    std::optional<KeyPlace> Scan(std::string_view section, std::string_view key) const;
    // The next header line at or after `from`: where its '[' stands.
    std::optional<std::uint32_t> NextHeader(std::uint32_t from) const;
    // Whether the counts alone prove the bytes a profile's shape.
    bool ShapeProvedProfile() const;
    // The steps of WithEdits: where each edit lands (the last of several
    // for one line kept, none for a line that goes), the value's new bytes
    // on its line (none when it is stored already), the changes in file
    // order, and the new bytes.
    struct Added;
    struct Placement;
    struct Change;
    Placement PlaceEdits(const std::vector<Edit>& edits) const;
    static void SettleEdits(Placement& placed);
    std::optional<Change> ValueChange(std::uint32_t lineStart, std::string_view value) const;
    std::vector<Change> ChangesInOrder(const Placement& placed, std::size_t& addedBytes) const;
    Rewrite Render(const std::vector<Change>& changes, const Placement& placed,
                   std::size_t addedBytes) const;
    // Drops the records of a file that cannot be a profile.
    void Refuse() const;
    KeyParts PartsOf(std::uint32_t lineStart) const;
    // A value of PartsOf as a write replaces it: on to the line's end, past
    // any NUL (trimmed).
    std::string_view WholeValueAt(std::string_view value) const;
    std::string_view KeyAt(std::uint32_t lineStart) const;
    HeaderNames NamesOf(std::uint32_t headerStart) const;
    // Where the section's lines end: the next header, or the file's end.
    std::uint32_t BodyEnd(std::size_t section) const;
    // Calls found(lineStart, name) for each key line of the section, in file
    // order, until it returns true.
    template <class Found>
    void WalkKeys(std::size_t section, Found&& found) const;
    const KeyIndex& IndexOf(std::size_t section) const;
    // Orders the index's key lines by hash, equal hashes in file order.
    static void SortIndex(KeyIndex& index);
    std::optional<std::size_t> FindSection(std::string_view section) const;
    std::optional<std::size_t> SearchSection(std::string_view section) const;
    // The start of the section's first line of that key.
    std::optional<std::uint32_t> FindKey(std::size_t section, std::string_view key) const;
    std::string_view Slice(std::uint32_t begin, std::uint32_t end) const {
        return std::string_view(m_bytes).substr(begin, end - begin);
    }

    std::string m_bytes;
    // Set by the parse, which a lazy image makes when it must.
    mutable Encoding m_encoding = Encoding::Bytes;
    mutable bool m_usable = true;
    mutable std::string m_lineEnd = "\r\n";  // the file's first line ending
    mutable bool m_parsed = false;
    // A lazy image's facts: where its text starts, how many of the lines
    // ProfileShape sees are not those of a CRLF pair, whether a header was
    // seen, and the look-ups made so far.
    std::uint32_t m_textStart = 0;
    std::uint64_t m_oddLines = 0;
    mutable bool m_headerSeen = false;
    struct Answer {
        std::string section, key;
        std::optional<KeyPlace> found;
    };
    mutable std::vector<Answer> m_answers;
    mutable std::optional<Shape> m_shape;
    // [0] holds the keys before any header; look-ups count in it.
    mutable std::vector<Section> m_sections;
    // The indexes of the sections looked up more than once, and the key
    // lines they hold together.
    mutable std::vector<KeyIndex> m_indexes;
    mutable std::size_t m_indexedKeys = 0;
    mutable std::uint64_t m_useClock = 0;
    // (hash of a name, section) for both names of every section, sorted:
    // made at the first search of a file of many sections.
    mutable std::vector<std::pair<std::uint32_t, std::uint32_t>> m_byName;
    // The section found last, by the name it was asked by.
    mutable std::optional<std::pair<std::string, std::size_t>> m_lastSection;
};

}  // namespace velkin::ini
