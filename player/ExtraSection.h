#pragma once
// Keys of one section that the catalogue does not know, staged to be written
// as text when saved (an import carries them over from another profile). A
// section of its own beside the twelve, so that saving, confirming, failing
// and reverting work for them as for the catalogue's keys; it holds only the
// keys staged in it.
#include <cstdint>
#include <string>
#include <string_view>

#include "profile/Section.h"

class CZr_ExtraSection : public CZr_Section {
public:
    // Whether a section of that name can be held (the name fits the base's buffer).
    static bool CanHold(std::string_view sectionName);

    CZr_ExtraSection(const char* filePath, std::string_view sectionName);

    // The key so named, names compared as a reader compares them; with add,
    // a key not held yet is added with what the file holds for it.
    // kNone when it is not held (or cannot be: an empty name).
    static constexpr std::int32_t kNone = -1;
    std::int32_t KeyIndex(std::string_view key, bool add);

    // Forgets the keys that are no longer staged (saved or unstaged).
    void DropUnstaged();
    bool Empty() const { return m_entries.empty(); }
};
