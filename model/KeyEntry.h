#pragma once
// One key of an opened file as callers see it: what the file holds for it,
// what is staged, and what the catalogue says of it. A copy, owned by the
// caller; the model keeps its keys in a compact form of its own (Section.h).
#include <string>
#include <string_view>

#include "catalogue/KeyTypes.h"

class CZr_KeyEntry {
public:
    CZr_KeyEntry(const char* section, const char* name, KeyType type);
    CZr_KeyEntry(std::string_view section, std::string_view name, KeyType type,
                 const velkin::catalogue::Range& range = {});

    std::string m_name;
    // The value in memory: the staged value while m_modified, else the file's.
    std::string m_value;
    // The value the file held when it was last read or written: kept apart so
    // that a staged value, or one whose write failed, never passes for it.
    std::string m_fileValue;
    std::string m_comment;
    std::string m_section;
    velkin::catalogue::Range m_range;
    KeyType m_type;
    velkin::KeyOrigin m_origin = velkin::KeyOrigin::Catalogue;
    // What a `*.keys` line says of the key; empty for the others.
    std::string m_description;
    // The file held the key when it was last read; when not, the game uses
    // its own value and m_fileValue is empty.
    bool m_inFile = true;
    // A value is staged and not yet saved. Copies made by the model leave
    // the target's own mark as it was.
    bool m_modified = false;
};
