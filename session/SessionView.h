#pragma once
// What the main window shows of an editor session, asked as questions: the
// sections with their marks and counts of unsaved edits, a section's keys
// with the value each shows, its mark and whether it fits, one key's fields,
// what the validity line says, and whether a file can be opened at all. The
// window draws the answers and never reads the player file itself.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/KeyRef.h"

namespace velkin {

class EditorSession;

struct SectionItem {
    std::string name;        // as the file names it; "" for the keys before its first header
    std::size_t unsaved = 0;  // unsaved edits of its keys
    bool marked = false;      // something of it is staged
    bool operator==(const SectionItem&) const = default;
};

// A row of the Keys list.
struct KeyItem {
    std::string name;
    std::string value;     // typed, else staged, else the file's; "(not in the file)"
    bool warning = false;  // the value does not fit its key's type or range
    bool absent = false;   // the file lacks the key and nothing is typed or staged
    bool marked = false;   // staged, or typed other than the file's value
    bool outside = false;  // the catalogue lacks the key: drawn in italics
    bool removed = false;  // the removal of its line is staged: struck out
    bool operator==(const KeyItem&) const = default;
};

// The key fields of one key.
struct KeyFields {
    std::string name;
    std::string value;        // held: the staged value, else the file's
    std::string stored;       // "Key Value from file": never a staged one
    std::string type;         // the type's name
    std::string notice;       // the program's word on a key the file lacks (UTF-8), else empty
    std::string information;  // its comment: the profile's own text, in its bytes
    std::string validValues;
    bool path = false;      // a file or folder path: Browse for Path is offered
    bool filePath = false;  // a file's (else a folder's) path
    bool inFile = true;
    bool staged = false;
    bool operator==(const KeyFields&) const = default;
};

// A key the search found, with the label its list shows.
struct SearchHit {
    KeyRef key;
    std::string label;  // "<key name> [<section name>]"
    bool operator==(const SearchHit&) const = default;
};

class SessionView {
public:
    explicit SessionView(const EditorSession& session) : m_session(session) {}

    bool FileOpen() const;
    // Empty with no file open.
    std::vector<SectionItem> Sections() const;
    std::vector<std::string> SectionNames() const;
    std::size_t UnsavedIn(std::int32_t section) const;

    std::vector<std::string> KeyNames(std::int32_t section) const;
    // Every row of the section, worked out now.
    std::vector<KeyItem> Keys(std::int32_t section) const;
    // One row; `typed` is the field's text when that key is shown and typed into.
    KeyItem Key(KeyRef key, const std::optional<std::string>& typed = std::nullopt) const;
    // Whether the key is staged: cheaper than its row.
    bool Staged(KeyRef key) const;

    // Nothing for a place the file has no key at, or with no file open.
    std::optional<KeyFields> Fields(KeyRef key) const;
    // The validity line for the text in the new-value field: what a save
    // would refuse, else a hint. Nothing is said of a key the file lacks
    // until something is staged or typed (`typedSince`).
    std::string Validity(KeyRef key, const std::string& text, bool typedSince) const;

    // Where the key stands now: the place of a key given by its names; a
    // place as it is, while the file has a key there.
    std::optional<KeyRef> Find(const KeyRef& key) const;

    // The keys that hold every word, best first, at most `limit`: names,
    // sections, values (as held now) and comments.
    static constexpr std::size_t kMaxHits = 100;
    std::vector<SearchHit> Search(std::string_view words, std::size_t limit = kMaxHits) const;

    // Why the file cannot be opened at all (not there, a folder, not
    // readable); empty when it can.
    static std::string WhyCannotOpen(const std::filesystem::path& path);

private:
    const EditorSession& m_session;
};

}  // namespace velkin
