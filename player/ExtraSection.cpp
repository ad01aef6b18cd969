/*
 * Holds keys by name in one section, each as a text entry made when it is first asked for with
 * add. KeyIndex looks for the key, then appends it; DropUnstaged removes the entries that are not
 * modified. Both keep m_highestKeyIndex one below the number of entries.
 */
#include "player/ExtraSection.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "player/ProfileKeys.h"
#include "profile/IniDocument.h"

bool CZr_ExtraSection::CanHold(std::string_view sectionName) {
    return sectionName.size() < sizeof m_sectionName;
}

CZr_ExtraSection::CZr_ExtraSection(const char* filePath, std::string_view sectionName)
    : CZr_Section(filePath) {
    // CanHold tells beforehand whether the name fits: a longer one is cut here to leave room for
    // the terminator.
    const std::size_t length = std::min(sectionName.size(), sizeof m_sectionName - 1);
    sectionName.copy(m_sectionName, length);
    m_sectionName[length] = '\0';
    m_highestKeyIndex = -1;
}

std::int32_t CZr_ExtraSection::KeyIndex(std::string_view key, bool add) {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (velkin::SameKeyName(m_entries[i]->m_name, key))
            return static_cast<std::int32_t>(i);
    }
    const std::optional<std::string_view> name = velkin::ini::NormalKeyName(key);
    if (!add || !name || name->empty())
        return kNone;
    m_entries.push_back(
        std::make_unique<CZr_KeyEntry>(m_sectionName, nullptr, KeyType::TextString));
    m_highestKeyIndex = static_cast<std::int32_t>(m_entries.size()) - 1;
    // Reads the file's value and comment; a key the file lacks starts empty.
    DefineKey(std::string(key).c_str(), m_highestKeyIndex, KeyType::TextString);
    return m_highestKeyIndex;
}

void CZr_ExtraSection::DropUnstaged() {
    // Removing entries shifts the later ones down, so an index from KeyIndex does not outlast this
    // call.
    std::erase_if(m_entries, [](const auto& entry) { return !entry->m_modified; });
    m_highestKeyIndex = static_cast<std::int32_t>(m_entries.size()) - 1;
}
