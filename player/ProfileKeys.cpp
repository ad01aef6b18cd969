#include "player/ProfileKeys.h"

#include <algorithm>

#include "player/PlrFile.h"
#include "profile/KeyText.h"
#include "profile/ProfileAccess.h"

namespace velkin {
namespace {

using IndexEntry = std::pair<std::uint64_t, std::uint32_t>;

// What a reader answers for a key it does not find.
constexpr std::string_view kAbsent = "***";

char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualFold(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Fold(x) == Fold(y); });
}

// Section and key as a reader compares them: blanks around them and a key's
// trailing '=' run do not count (nor ASCII case, in HashOf and EqualFold).
struct Names {
    std::string_view section;
    std::string_view key;

    bool Matches(const Names& other) const {
        return EqualFold(section, other.section) && EqualFold(key, other.key);
    }
};

// None for a key name no read can find.
std::optional<Names> Normal(std::string_view section, std::string_view key) {
    const std::optional<std::string_view> keyName = ini::NormalKeyName(key);
    if (!keyName)
        return std::nullopt;
    return Names{ini::NormalSectionName(section), *keyName};
}

std::uint64_t HashOf(const Names& names) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](char c) {
        hash ^= static_cast<unsigned char>(Fold(c));
        hash *= 1099511628211ull;
    };
    for (char c : names.section)
        add(c);
    add('\n');  // no name holds a line break
    for (char c : names.key)
        add(c);
    return hash;
}

// Value and comment of the key from the text a read of it returns.
void Fill(ProfileKey& key, std::string_view raw) {
    const std::string_view text = UnquoteKeyText(raw);
    if (text == kAbsent)
        return;
    const KeyText split = SplitKeyText(text);
    key.value = std::string(ini::Trim(split.value));
    if (split.comment)
        key.comment = ini::Trim(*split.comment);
}

// Every catalogue key without a value, in catalogue order, and their index.
// What the catalogue declares does not depend on the file a player file is
// opened on: the first file read serves once for all.
struct Catalogue {
    struct Key {
        std::string section;
        std::string name;
        CatalogueInfo info;
    };
    std::vector<Key> keys;
    std::vector<IndexEntry> index;
};

const Catalogue& TheCatalogue(const std::string& anyPath) {
    static const Catalogue catalogue = [&anyPath] {
        Catalogue built;
        CZr_PlrFile model(anyPath.c_str());
        CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
        for (std::int32_t s = 0; s < CZr_PlrFile::kSectionCount; ++s) {
            for (std::int32_t k = 0; k <= model.HighestKeyIndex(s); ++k) {
                model.GetEntryCopy(s, k, entry);
                const catalogue::Range range{entry.m_intMin, entry.m_intMax, entry.m_dblMin,
                                             entry.m_dblMax, entry.m_decimals};
                built.keys.push_back({entry.m_section, entry.m_name, {s, k, entry.m_type, range}});
            }
        }
        for (std::size_t i = 0; i < built.keys.size(); ++i) {
            const Names names = *Normal(built.keys[i].section, built.keys[i].name);
            built.index.emplace_back(HashOf(names), static_cast<std::uint32_t>(i));
        }
        std::sort(built.index.begin(), built.index.end());
        return built;
    }();
    return catalogue;
}

// The key of the list with these names, found through its index.
const ProfileKey* FindIn(const std::vector<ProfileKey>& keys, std::span<const IndexEntry> index,
                         const Names& wanted) {
    const std::uint64_t hash = HashOf(wanted);
    auto it = std::lower_bound(index.begin(), index.end(), IndexEntry{hash, 0});
    for (; it != index.end() && it->first == hash; ++it) {
        const ProfileKey& candidate = keys[it->second];
        const std::optional<Names> names = Normal(candidate.section, candidate.key);
        if (names && names->Matches(wanted))
            return &candidate;
    }
    return nullptr;
}

}  // namespace

const ProfileKey* ProfileKeys::Find(std::string_view section, std::string_view key) const {
    const std::optional<Names> wanted = Normal(section, key);
    return wanted ? FindIn(m_keys, m_index, *wanted) : nullptr;
}

bool ReadProfileKeys(const std::string& path, ProfileKeys& keys, std::string* reason) {
    std::string bytes;
    if (!ProfileReadFile(path.c_str(), bytes, reason))
        return false;
    auto file = std::make_shared<const ini::Document>(std::move(bytes));
    if (file->TextEncoding() == ini::Encoding::Utf16) {
        if (reason)
            *reason = "The file \"" + path +
                      "\" is stored as UTF-16 text, in which no reader of profiles finds keys.";
        return false;
    }
    if (!file->Usable()) {  // no read finds a key in it either
        if (reason)
            *reason = "The file \"" + path + "\" is too large to be a profile.";
        return false;
    }

    const Catalogue& catalogue = TheCatalogue(path);
    const std::vector<ini::Document::KeyLine> lines = file->KeyLines();
    keys.m_notAProfile = WhyNotAProfile(file->Bytes(), path.c_str());
    keys.m_file = file;
    keys.m_keys.clear();
    keys.m_keys.reserve(catalogue.keys.size() + lines.size());
    for (const Catalogue::Key& declared : catalogue.keys) {
        ProfileKey& key = keys.m_keys.emplace_back();
        key.section = declared.section;
        key.key = declared.name;
        key.catalogue = &declared.info;
        const Names names = *Normal(declared.section, declared.name);
        if (const std::optional<std::string_view> raw = file->RawValue(names.section, names.key))
            Fill(key, *raw);
    }
    keys.m_catalogueCount = keys.m_keys.size();
    keys.m_index = catalogue.index;

    // A line is listed when it is the one a read of its key finds: not a
    // later line of the same key, nor one of a repeated section.
    for (const ini::Document::KeyLine& line : lines) {
        const std::optional<Names> names = Normal(line.section, line.key);
        if (!names || names->key.empty())
            continue;
        if (FindIn(keys.m_keys, std::span(keys.m_index).first(keys.m_catalogueCount), *names))
            continue;  // listed with the catalogue
        const std::optional<std::string_view> raw = file->RawValue(names->section, names->key);
        if (!raw || raw->data() != line.value.data())
            continue;
        ProfileKey key{line.section, line.key, std::nullopt, {}, nullptr};
        Fill(key, *raw);
        if (key.value) {
            keys.m_index.emplace_back(HashOf(*names),
                                      static_cast<std::uint32_t>(keys.m_keys.size()));
            keys.m_keys.push_back(std::move(key));
        }
    }
    std::sort(keys.m_index.begin() + static_cast<std::ptrdiff_t>(keys.m_catalogueCount),
              keys.m_index.end());
    std::inplace_merge(keys.m_index.begin(),
                       keys.m_index.begin() + static_cast<std::ptrdiff_t>(keys.m_catalogueCount),
                       keys.m_index.end());
    return true;
}

std::optional<std::pair<std::string_view, std::string_view>> CatalogueNames(
    std::string_view section, std::string_view key) {
    const std::optional<Names> wanted = Normal(section, key);
    if (!wanted)
        return std::nullopt;
    // No file is read: the catalogue's keys are the same for every file.
    const Catalogue& catalogue = TheCatalogue("");
    const std::uint64_t hash = HashOf(*wanted);
    for (auto it =
             std::lower_bound(catalogue.index.begin(), catalogue.index.end(), IndexEntry{hash, 0});
         it != catalogue.index.end() && it->first == hash; ++it) {
        const Catalogue::Key& candidate = catalogue.keys[it->second];
        if (Normal(candidate.section, candidate.name)->Matches(*wanted))
            return std::pair<std::string_view, std::string_view>(candidate.section, candidate.name);
    }
    return std::nullopt;
}

bool SameSection(std::string_view a, std::string_view b) {
    return EqualFold(ini::NormalSectionName(a), ini::NormalSectionName(b));
}

bool SameKeyName(std::string_view a, std::string_view b) {
    const std::optional<std::string_view> keyA = ini::NormalKeyName(a),
                                          keyB = ini::NormalKeyName(b);
    return keyA && keyB && !keyA->empty() && EqualFold(*keyA, *keyB);
}

std::optional<std::string> ShownValue(std::string_view stored) {
    ProfileKey key;
    Fill(key, ini::Trim(stored));
    return key.value;
}

CZr_KeyEntry EntryOf(const ProfileKey& key) {
    const std::string section(key.section), name(key.key);
    CZr_KeyEntry entry(section.c_str(), name.c_str(),
                       key.catalogue ? key.catalogue->type : KeyType::TextString);
    if (key.catalogue) {
        const catalogue::Range& range = key.catalogue->range;
        entry.m_intMin = range.intMin;
        entry.m_intMax = range.intMax;
        entry.m_dblMin = range.dblMin;
        entry.m_dblMax = range.dblMax;
        entry.m_decimals = range.decimals;
    }
    entry.m_value = key.value.value_or("");
    entry.m_comment = key.comment;
    return entry;
}

}  // namespace velkin
