#pragma once
// The key catalogue as the program uses it: the twelve sections in the order
// the player file lists them, and every key with its position, names, type
// and range. Built once from the tables (Tables.h) on first use; nothing in
// it depends on a file.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/KeyTypes.h"
#include "catalogue/KeysFile.h"

namespace velkin::catalogue {

inline constexpr std::int32_t kSectionCount = 12;

// One catalogue key. The names are views into the catalogue's own data,
// valid for the life of the program, and each is followed by a NUL, so that
// name.data() and section.data() are C strings.
struct KeyInfo {
    std::int32_t sectionIndex = 0;
    std::int32_t keyIndex = 0;
    std::string_view section;  // as the catalogue spells it ("TRACK", "Driver", ...)
    std::string_view name;
    KeyType type = KeyType::TextString;
    Range range;
    // The catalogue's own, or a `*.keys` line's (UseDescriptions) with its
    // description.
    KeyOrigin origin = KeyOrigin::Catalogue;
    std::string_view description;
    // This machine's own (its hardware, screen, paths): a preset leaves it
    // out unless asked. A program key is one too, and always asked about.
    bool machine = false;
    bool program = false;
};

struct SectionInfo {
    std::string_view name;  // followed by a NUL, as the key names
    std::span<const KeyInfo> keys;
};

// The twelve sections, in player-file order.
std::span<const SectionInfo> Sections();

// Every key, section by section, each section's in index order (816 of them).
std::span<const KeyInfo> AllKeys();

// The key at that position; null outside the catalogue.
const KeyInfo* KeyAt(std::int32_t section, std::int32_t key);

// The key so named, names compared as a reader of profiles compares them
// (blanks around them and ASCII case ignored, a key's trailing '=' run too);
// null when the catalogue has none.
const KeyInfo* FindKey(std::string_view section, std::string_view key);

// How the catalogue spells the key so named (names compared as FindKey
// compares them): its section's name and its own; none when the catalogue
// lacks it. Only that section's rows are expanded, and nothing is built:
// a command that writes a key or two pays for no more.
struct Spelling {
    std::string_view section;  // the catalogue's own text, valid for the program's life
    std::string key;
};
std::optional<Spelling> SpellingOf(std::string_view section, std::string_view key);

// What `*.keys` files say of keys (KeysFile.h) takes effect: a line on a key
// of the catalogue replaces its type and range and gives its description; a
// line on another key makes it known to FindDescribed. Each call replaces
// what an earlier one gave (an empty list brings the catalogue back as
// built). Called before files are opened: the keys FindDescribed gave
// before are no longer valid after it.
void UseDescriptions(std::span<const KeyDescription> keys);

// The `*.keys` line's key so named (names compared as FindKey compares
// them) when the catalogue lacks it; null otherwise. sectionIndex and
// keyIndex are -1.
const KeyInfo* FindDescribed(std::string_view section, std::string_view key);

// A hash of a section and key name already normalised (ini::NormalSectionName,
// ini::NormalKeyName) that ignores ASCII case: equal names hash equal.
std::uint64_t NameHash(std::string_view section, std::string_view key);

}  // namespace velkin::catalogue
