#include "player/ProfileKeys.h"

#include <unordered_set>
#include <utility>

#include "player/PlrFile.h"
#include "profile/IniDocument.h"
#include "profile/KeyLines.h"
#include "profile/KeyText.h"
#include "profile/ProfileAccess.h"

namespace velkin {
namespace {

// What a reader answers for a key it does not find.
constexpr std::string_view kAbsent = "***";

std::string Folded(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

// One text per key name as a reader compares it: blanks, ASCII case and a
// key's trailing '=' run do not count. Empty for a key no read can find.
std::string NameId(std::string_view section, std::string_view key) {
    const std::optional<std::string_view> keyName = ini::NormalKeyName(key);
    if (!keyName)
        return {};
    return Folded(ini::NormalSectionName(section)) + '\n' + Folded(*keyName);
}

// Value and comment of the key from what a read of it returns.
void Fill(ProfileKey& key, const ini::Document& doc) {
    const std::optional<std::string_view> keyName = ini::NormalKeyName(key.key);
    if (!keyName)
        return;
    const std::optional<std::string_view> raw =
        doc.RawValue(ini::NormalSectionName(key.section), *keyName);
    if (!raw)
        return;
    const std::string_view text = UnquoteKeyText(*raw);
    if (text == kAbsent)
        return;
    KeyText split = SplitKeyText(text);
    key.value = std::string(ini::Trim(split.value));
    if (split.comment)
        key.comment = std::string(ini::Trim(*split.comment));
}

}  // namespace

const ProfileKey* ProfileKeys::Find(std::string_view section, std::string_view key) const {
    const auto found = m_index.find(NameId(section, key));
    return found == m_index.end() ? nullptr : &m_keys[found->second];
}

bool ReadProfileKeys(const std::string& path, ProfileKeys& keys, std::string* reason) {
    std::string bytes;
    if (!ProfileReadFile(path.c_str(), bytes, reason))
        return false;
    const ini::Document doc(std::move(bytes));
    if (doc.TextEncoding() == ini::Encoding::Utf16) {
        if (reason)
            *reason = "The file \"" + path +
                      "\" is stored as UTF-16 text, in which no reader of profiles finds keys.";
        return false;
    }

    keys = {};
    const auto add = [&keys](ProfileKey key) {
        keys.m_index.emplace(NameId(key.section, key.key), keys.m_keys.size());
        keys.m_keys.push_back(std::move(key));
    };
    // The catalogue, as the player file declares it; the values come from
    // the bytes just read, so that presence and full values are known.
    CZr_PlrFile model(path.c_str());
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    for (std::int32_t s = 0; s < CZr_PlrFile::kSectionCount; ++s) {
        for (std::int32_t k = 0; k <= model.HighestKeyIndex(s); ++k) {
            model.GetEntryCopy(s, k, entry);
            ProfileKey key;
            key.section = entry.m_section;
            key.key = entry.m_name;
            key.catalogue = CatalogueInfo{
                s, k, entry.m_type,
                {entry.m_intMin, entry.m_intMax, entry.m_dblMin, entry.m_dblMax, entry.m_decimals}};
            Fill(key, doc);
            add(std::move(key));
        }
    }
    keys.m_catalogueCount = keys.m_keys.size();

    std::unordered_set<std::string> seen;
    for (const KeyLine& line : KeyLines(doc.Bytes())) {
        const std::string id = NameId(line.section, line.key);
        if (id.empty() || line.key.empty() || keys.m_index.count(id) || !seen.insert(id).second)
            continue;
        ProfileKey key;
        key.section = line.section;
        key.key = line.key;
        Fill(key, doc);
        if (key.value)  // a key of a repeated section: no read finds it
            add(std::move(key));
    }
    return true;
}

CZr_KeyEntry EntryOf(const ProfileKey& key) {
    CZr_KeyEntry entry(key.section.c_str(), key.key.c_str(),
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
