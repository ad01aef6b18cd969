#pragma once
// The keys of one section of an opened profile file: for each, what the file
// holds (value and comment, as the editor shows them) and the value staged
// for it, if any. Memory only: StagedFile.h reads and writes the file.
//
// A section's keys are the catalogue's (their names and ranges are views
// into it), then keys named one by one and held by the section itself: the
// keys of the file outside the catalogue, and those staged for it (by an
// import, or added). The texts of all keys live in
// one buffer of the section: reading a section of 310 keys makes a handful of
// allocations, not one or more per key.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue/Catalogue.h"
#include "model/KeyEntry.h"

namespace velkin {
class KeyLookup;
namespace ini {
class Document;
}
}  // namespace velkin

class CZr_Section {
public:
    // The longest name a section takes: no file the editor reads holds a
    // longer header, and the editor never held one.
    static constexpr std::size_t kMaxNameLength = 127;

    // A section of the given keys, which must outlive it (the catalogue's
    // outlive everything), and whose names must be followed by a NUL, as the
    // catalogue's are: a save hands them on as C strings. Nothing is read
    // yet: every value is empty.
    CZr_Section(std::string_view name, std::span<const velkin::catalogue::KeyInfo> keys);
    // A section holding keys of its own, named later (AddKey). The name is
    // cut to kMaxNameLength characters.
    explicit CZr_Section(std::string_view name);

    CZr_Section(const CZr_Section&) = delete;
    CZr_Section& operator=(const CZr_Section&) = delete;

    // The name, followed by a NUL.
    const char* SectionName() const { return m_name.c_str(); }
    std::string_view Name() const { return m_name; }
    // -1 for a section without keys.
    std::int32_t HighestKeyIndex() const { return static_cast<std::int32_t>(m_entries.size()) - 1; }
    // A section outside the catalogue: every key of it is held.
    bool HoldsItsKeys() const { return m_holdsKeys; }
    // The keys given at construction (the catalogue's) come first: indices
    // below this; the held keys follow.
    std::int32_t GivenKeyCount() const { return static_cast<std::int32_t>(m_given); }
    // The file holds the key (as last read).
    bool InFile(std::int32_t index) const;
    // The key is one of those given at construction.
    bool Gives(const velkin::catalogue::KeyInfo& key) const {
        return key.keyIndex >= 0 && static_cast<std::size_t>(key.keyIndex) < m_given &&
               m_entries[static_cast<std::size_t>(key.keyIndex)].key == &key;
    }

    // A copy of the key; false, and the target left as it was, outside the
    // keys. The target's m_modified is left as it was too.
    [[nodiscard]] bool CopyEntry(std::int32_t index, CZr_KeyEntry& target) const;
    // The key's name (a view that lives as long as the key); empty outside.
    std::string_view KeyName(std::int32_t index) const;

    // Stages a value; the file is not touched. Outside the keys, the
    // invalid-argument error before anything changes.
    void StageValue(std::int32_t index, std::string_view value);
    // Stages the removal of the key's line (its value stays as the file's
    // until saved); false, nothing staged, for a key the file lacks.
    // Outside the keys, the invalid-argument error.
    bool StageRemoval(std::int32_t index);
    bool RemovalStaged(std::int32_t index) const;
    // Forgets a staged value or removal: the key shows the file's value again.
    void Unstage(std::int32_t index);
    bool IsStaged(std::int32_t index) const;
    // The value staged for the key; null when none is.
    const std::string* StagedValue(std::int32_t index) const;
    std::size_t StagedCount() const;
    // The invalid-argument error, before anything changes, for an index
    // outside the keys.
    void CheckIndex(std::int32_t index) const;

    // Reads every key from the file's image (null: the file has no keys to
    // read): the value and the comment as the editor shows them. A key the
    // file lacks gets an empty value and keeps its comment, as does a key
    // whose line has no comment. Staged values stay staged.
    void Read(velkin::KeyLookup* file);
    // The same for one key; false when the file lacks it.
    bool ReadKey(std::int32_t index, const velkin::ini::Document* file);

    // The key so named, names compared as a reader compares them; none
    // when the section has none.
    std::optional<std::int32_t> FindKey(std::string_view name) const;
    // Adds a held key of that name after the others and reads it from the
    // file (null: reads nothing, the key starts empty, for a caller that
    // reads the whole section next). Its type and range are a `*.keys`
    // line's, or else inferred from its value. The key already there when
    // the section has one so named; none, nothing added, for a name no line
    // can hold.
    [[nodiscard]] std::optional<std::int32_t> AddKey(std::string_view name, const velkin::ini::Document* file);
    // Forgets the held keys that are neither staged nor in the file.
    void DropUnstaged();

    // Key names one by one, from the first; after the last, false, and the
    // next call starts over. A short buffer gets what fits, NUL-terminated.
    void ResetKeyCursor() { m_keyCursor = 0; }
    bool NextKeyName(char* buffer, std::size_t bufferSize);

    void SetConfirmEachWrite(bool confirm) { m_confirmEachWrite = confirm; }
    bool ConfirmEachWrite() const { return m_confirmEachWrite; }

private:
    // Where a text stands in m_texts.
    struct Text {
        std::uint32_t at = 0;
        std::uint32_t length = 0;
    };
    struct Entry {
        const velkin::catalogue::KeyInfo* key;
        Text value;    // the file's value
        Text comment;  // the last comment the file gave
        std::optional<std::string> staged;  // a removal stages the file's value
        bool inFile = false;
        bool removal = false;
    };
    // A key held by the section: its name and description, at a fixed place.
    struct HeldKey {
        std::string name;
        std::string description;
        velkin::catalogue::KeyInfo info;
    };

    std::string_view TextOf(Text text) const {
        return std::string_view(m_texts).substr(text.at, text.length);
    }
    // Gives the entry the key's texts as ShownText found them (none: the
    // file lacks the key), appended to `texts`; `oldComment` is the comment
    // it keeps when the file gives none.
    static bool ReadInto(Entry& entry, std::optional<std::string_view> text, std::string& texts,
                         std::string_view oldComment);
    // Rebuilds m_texts when most of it is texts no entry uses any more.
    void Compact();

    std::string m_name;
    std::vector<Entry> m_entries;
    std::string m_texts;
    // One per entry from m_given on, and where each stands by its folded name.
    std::vector<std::unique_ptr<HeldKey>> m_heldKeys;
    std::unordered_map<std::string, std::int32_t> m_heldIndex;
    std::size_t m_given = 0;
    // The given keys by the hash of their normal names (catalogue::NameHash),
    // sorted; made on the first FindKey, as a walk over 310 names for each of
    // a file's lines would cost more than the rest of an open.
    mutable std::vector<std::pair<std::uint64_t, std::int32_t>> m_givenIndex;
    bool m_holdsKeys = false;
    bool m_confirmEachWrite = false;
    std::int32_t m_keyCursor = 0;
};
