/*
 * Turns the section tables into one flat list of keys and answers lookups by position or by name.
 * The first lookup that needs the list expands the tables into shared state, where names, keys and
 * section spans point into each other's buffers. Name lookups normalise both names, binary-search
 * a sorted index of case-folded hashes, then compare the names themselves to rule out collisions.
 * Loaded descriptions overwrite the type and range of known keys in place, while keys unknown to
 * the tables go to a second list with its own index. Each load starts again from the tables' own
 * values.
 */
#include "catalogue/Catalogue.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/Tables.h"
#include "profile/AsciiCase.h"
#include "profile/IniDocument.h"

namespace velkin::catalogue {
namespace {

// The tables in player-file order.
const std::array<const SectionTable*, kSectionCount> kTables = {
    &kTrackSection,    &kDriverSection,   &kChatSection,    &kDrivingAidsSection,
    &kMechFailSection, &kRaceCondSection, &kSoundSection,   &kGfxSection,
    &kGameOptSection,  &kMultiSection,    &kOptionsSection, &kContSection,
};

using IndexEntry = std::pair<std::uint64_t, std::uint32_t>;

// Holds views into itself: the keys and sections view names, and each section spans part of keys.
// A move hands over the heap buffers and keeps them valid; a copy would still point into its
// source.
struct Built {
    std::string names;  // every section and key name, each followed by a NUL
    std::vector<KeyInfo> keys;
    std::vector<std::pair<KeyType, Range>> asBuilt;  // each key's type and range from its row
    std::array<SectionInfo, kSectionCount> sections;
    std::vector<IndexEntry> index;  // (NameHash, position in keys), sorted
};

// Names go into one text sized beforehand, so that the views into it stay
// valid: a first expansion measures, the second copies.
Built Build() {
    Built built;
    std::size_t length = 0;
    std::size_t count = 0;
    for (const SectionTable* table : kTables) {
        length += std::char_traits<char>::length(table->name) + 1;
        ExpandRows(table->rows, [&](const KeyDecl& key) {
            length += key.name.size() + 1;
            ++count;
        });
    }
    // Both sizes must match what the second pass appends: a reallocation of names would leave the
    // views already handed out dangling.
    built.names.reserve(length);
    built.keys.reserve(count);
    const auto keep = [&built](std::string_view text) {
        const std::size_t at = built.names.size();
        // The NUL stays outside the returned view, yet lets its data() be read as a C string.
        built.names.append(text).push_back('\0');
        return std::string_view(built.names).substr(at, text.size());
    };

    // Position in keys where each section starts; its end is known only once the next section has
    // begun.
    std::array<std::size_t, kSectionCount> first{};
    for (std::int32_t s = 0; s < kSectionCount; ++s) {
        const SectionTable& table = *kTables[static_cast<std::size_t>(s)];
        const std::string_view section = keep(table.name);
        first[static_cast<std::size_t>(s)] = built.keys.size();
        built.sections[static_cast<std::size_t>(s)].name = section;
        ExpandRows(table.rows, [&](const KeyDecl& key) {
            built.keys.push_back({s, key.index, section, keep(key.name), key.type, key.range,
                                  KeyOrigin::Catalogue, {}, key.belongs != Belongs::Anyone,
                                  key.belongs == Belongs::Program});
        });
    }
    for (std::size_t s = 0; s < kSectionCount; ++s) {
        // With 3 keys in section 0 and 2 in section 1, first holds 0, 3, 5: section 1 takes 5 - 3
        // = 2 keys from position 3. The last section runs to the end of keys.
        const std::size_t end = s + 1 < kSectionCount ? first[s + 1] : built.keys.size();
        built.sections[s].keys =
            std::span<const KeyInfo>(built.keys).subspan(first[s], end - first[s]);
    }

    // Runs parallel to keys, so UseDescriptions can restore each key by the same position.
    built.asBuilt.reserve(built.keys.size());
    for (const KeyInfo& key : built.keys)
        built.asBuilt.emplace_back(key.type, key.range);
    built.index.reserve(built.keys.size());
    for (std::size_t i = 0; i < built.keys.size(); ++i) {
        const KeyInfo& key = built.keys[i];
        built.index.emplace_back(NameHash(ini::NormalSectionName(key.section),
                                          ini::NormalKeyName(key.name).value_or(key.name)),
                                 static_cast<std::uint32_t>(i));
    }
    // The lookups use lower_bound, which needs this order; entries of equal hash end up side by
    // side.
    std::sort(built.index.begin(), built.index.end());
    return built;
}

// Built once; only UseDescriptions changes it afterwards.
Built& Mutable() {
    static Built built = Build();
    return built;
}

const Built& TheCatalogue() {
    return Mutable();
}

// The `*.keys` lines' keys the catalogue lacks, with their own texts.
struct Described {
    std::vector<KeyDescription> texts;  // names and descriptions the views point into
    std::vector<KeyInfo> keys;
    std::vector<IndexEntry> index;
};

Described& TheDescribed() {
    static Described described;
    return described;
}

std::uint64_t HashOf(std::string_view section, std::string_view key) {
    return NameHash(ini::NormalSectionName(section), ini::NormalKeyName(key).value_or(key));
}

}  // namespace

std::span<const SectionInfo> Sections() {
    return TheCatalogue().sections;
}

std::span<const KeyInfo> AllKeys() {
    return TheCatalogue().keys;
}

// The key number counts within its section: in a section of 5 keys, 4 is the last and 5 gives
// null, as does any negative number.
const KeyInfo* KeyAt(std::int32_t section, std::int32_t key) {
    if (section < 0 || section >= kSectionCount)
        return nullptr;
    const std::span<const KeyInfo> keys = Sections()[static_cast<std::size_t>(section)].keys;
    if (key < 0 || static_cast<std::size_t>(key) >= keys.size())
        return nullptr;
    return &keys[static_cast<std::size_t>(key)];
}

const KeyInfo* FindKey(std::string_view section, std::string_view key) {
    const std::optional<std::string_view> keyName = ini::NormalKeyName(key);
    if (!keyName || keyName->empty())
        return nullptr;
    const std::string_view sectionName = ini::NormalSectionName(section);
    const Built& built = TheCatalogue();
    const std::uint64_t hash = NameHash(sectionName, *keyName);
    // Position 0 makes this the smallest possible pair for the hash, so the search lands on the
    // first entry that shares it.
    auto it = std::lower_bound(built.index.begin(), built.index.end(), IndexEntry{hash, 0});
    for (; it != built.index.end() && it->first == hash; ++it) {
        const KeyInfo& candidate = built.keys[it->second];
        if (EqualFoldedAscii(ini::NormalSectionName(candidate.section), sectionName) &&
            EqualFoldedAscii(*ini::NormalKeyName(candidate.name), *keyName))
            return &candidate;
    }
    return nullptr;
}

// Walks the tables directly, so neither the built list nor loaded descriptions play a part. The
// key name is returned as a copy in the table's own letter case.
std::optional<Spelling> SpellingOf(std::string_view section, std::string_view key) {
    const std::optional<std::string_view> keyName = ini::NormalKeyName(key);
    if (!keyName || keyName->empty())
        return std::nullopt;
    const std::string_view sectionName = ini::NormalSectionName(section);
    for (const SectionTable* table : kTables) {
        if (!EqualFoldedAscii(ini::NormalSectionName(table->name), sectionName))
            continue;
        std::optional<Spelling> found;
        ExpandRows(table->rows, [&](const KeyDecl& candidate) {
            // The walk goes on after a match, so the test on found keeps the first one.
            if (!found && EqualFoldedAscii(*ini::NormalKeyName(candidate.name), *keyName))
                found = Spelling{table->name, std::string(candidate.name)};
        });
        // Empty when the section matched but the key did not; later tables are not tried.
        return found;
    }
    return std::nullopt;
}

// Replaces whatever an earlier call loaded. Pointers from FindKey stay valid, though their
// contents may change; those from FindDescribed do not outlive the call.
void UseDescriptions(std::span<const KeyDescription> keys) {
    Built& built = Mutable();
    for (std::size_t i = 0; i < built.keys.size(); ++i) {
        built.keys[i].type = built.asBuilt[i].first;
        built.keys[i].range = built.asBuilt[i].second;
        built.keys[i].origin = KeyOrigin::Catalogue;
        // Cleared before the old texts go, since it may view one of them.
        built.keys[i].description = {};
    }
    Described& described = TheDescribed();
    described = Described{};
    // The loop below reads this copy and not the argument, because the keys keep views into it.
    described.texts.assign(keys.begin(), keys.end());
    // A later line on the same key stands: its texts are the ones kept.
    for (const KeyDescription& text : described.texts) {
        if (const KeyInfo* known = FindKey(text.section, text.key)) {
            // FindKey gives a const pointer into built.keys; its distance from the start is the
            // position of the writable entry.
            KeyInfo& key = built.keys[static_cast<std::size_t>(known - built.keys.data())];
            key.type = text.type;
            key.range = text.range;
            key.origin = KeyOrigin::KeysFile;
            key.description = text.text;
            continue;
        }
        const std::uint64_t hash = HashOf(text.section, text.key);
        // Section and key number -1 mark a key with no place in the tables; KeyAt answers null for
        // them.
        const KeyInfo info{-1, -1, text.section, text.key, text.type, text.range,
                           KeyOrigin::KeysFile, text.text};
        bool replaced = false;
        // A linear scan, as the index stays unsorted until the loop is over.
        for (const auto& [h, at] : described.index) {
            KeyInfo& other = described.keys[at];
            if (h == hash && EqualFoldedAscii(ini::NormalSectionName(other.section),
                                              ini::NormalSectionName(text.section)) &&
                EqualFoldedAscii(ini::NormalKeyName(other.name).value_or(other.name),
                                 ini::NormalKeyName(text.key).value_or(text.key))) {
                // The names are equal once folded, so the hash already in the index still fits.
                other = info;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            described.index.emplace_back(hash, static_cast<std::uint32_t>(described.keys.size()));
            described.keys.push_back(info);
        }
    }
    // FindDescribed may search only after this sort.
    std::sort(described.index.begin(), described.index.end());
}

// Answers only for keys outside the tables. A described key that the tables hold gives null here,
// and FindKey returns it with its description.
const KeyInfo* FindDescribed(std::string_view section, std::string_view key) {
    const Described& described = TheDescribed();
    if (described.keys.empty())
        return nullptr;
    const std::optional<std::string_view> keyName = ini::NormalKeyName(key);
    if (!keyName || keyName->empty() || FindKey(section, key))
        return nullptr;
    const std::string_view sectionName = ini::NormalSectionName(section);
    const std::uint64_t hash = NameHash(sectionName, *keyName);
    auto it = std::lower_bound(described.index.begin(), described.index.end(), IndexEntry{hash, 0});
    for (; it != described.index.end() && it->first == hash; ++it) {
        const KeyInfo& candidate = described.keys[it->second];
        if (EqualFoldedAscii(ini::NormalSectionName(candidate.section), sectionName) &&
            EqualFoldedAscii(ini::NormalKeyName(candidate.name).value_or(candidate.name), *keyName))
            return &candidate;
    }
    return nullptr;
}

// 64-bit FNV-1a over the case-folded bytes. Callers normalise the names first, as only letter case
// is evened out here.
std::uint64_t NameHash(std::string_view section, std::string_view key) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](char c) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed and flip
        // the upper bits too.
        hash ^= static_cast<unsigned char>(FoldAscii(c));
        hash *= 1099511628211ull;
    };
    for (char c : section)
        add(c);
    // Keeps the boundary in the hash: otherwise "ab" with "c" and "a" with "bc" would collide.
    add('\n');  // no name holds a line break
    for (char c : key)
        add(c);
    return hash;
}

}  // namespace velkin::catalogue
