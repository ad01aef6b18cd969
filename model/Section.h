#pragma once
// The keys of one section of an opened profile file: for each, what the file
// holds (value and comment, as the editor shows them) and the value staged
// for it, if any. Memory only: StagedFile.h reads and writes the file.
//
// A section's keys are the catalogue's (their names and ranges are views
// into it), or keys named one by one and held by the section itself (keys
// outside the catalogue, staged by an import). The texts of all keys live in
// one buffer of the section: reading a section of 310 keys makes a handful of
// allocations, not one or more per key.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
    static constexpr std::int32_t kNone = -1;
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
    bool HoldsItsKeys() const { return m_holdsKeys; }

    // A copy of the key; false, and the target left as it was, outside the
    // keys. The target's m_modified is left as it was too.
    [[nodiscard]] bool CopyEntry(std::int32_t index, CZr_KeyEntry& target) const;
    // The key's name (a view that lives as long as the key); empty outside.
    std::string_view KeyName(std::int32_t index) const;

    // Stages a value; the file is not touched. Outside the keys, the
    // invalid-argument error before anything changes.
    void StageValue(std::int32_t index, std::string_view value);
    // Forgets a staged value: the key shows the file's value again.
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

    // The key so named, names compared as a reader compares them; kNone
    // when the section has none.
    std::int32_t FindKey(std::string_view name) const;
    // For a section holding its keys: adds a key of that name (as a text
    // key) and reads it from the file. kNone, nothing added, for a name no
    // line can hold or a section holding catalogue keys.
    [[nodiscard]] std::int32_t AddKey(std::string_view name, const velkin::ini::Document* file);
    // For a section holding its keys: forgets the keys that are not staged.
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
        std::optional<std::string> staged;
        bool inFile = false;  // the file held the key at its last read
    };
    // A key held by the section: its name and description, at a fixed place.
    struct HeldKey {
        std::string name;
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
    std::vector<std::unique_ptr<HeldKey>> m_heldKeys;  // a section holding its keys: one per entry
    bool m_holdsKeys = false;
    bool m_confirmEachWrite = false;
    std::int32_t m_keyCursor = 0;
};
