/*
 * Turns a key type's code into its display name, and builds and copies catalogue keys as plain
 * field-by-field data.
 */
#include "profile/KeyEntry.h"

namespace {

// Indexed by the type's code.
constexpr const char* kKeyTypeNames[kKeyTypeCount] = {
    "Boolean",        "Whole Number",        "Text String",    "File Path",
    "Decimal Number", "Fixed Value Integer", "Directory Path",
};

}  // namespace

const char* KeyTypeName(KeyType type) {
    // The enum can carry a number outside its named values, so the code is checked as a signed
    // integer: -1 and 7 both give nullptr instead of reading past the table.
    const auto code = static_cast<std::int32_t>(type);
    if (code < 0 || code >= kKeyTypeCount)
        return nullptr;
    return kKeyTypeNames[code];
}

// A null name or section becomes an empty string, since std::string must not be built from a null
// pointer.
CZr_KeyEntry::CZr_KeyEntry(const char* section, const char* name, KeyType type)
    : m_name(name ? name : ""), m_section(section ? section : ""), m_type(type) {}

void CZr_KeyEntry::CopyTo(CZr_KeyEntry& target) const {
    if (&target == this)
        return;
    target.m_name = m_name;
    target.m_comment = m_comment;
    target.m_section = m_section;
    target.m_value = m_value;
    target.m_fileValue = m_fileValue;
    target.m_dblMin = m_dblMin;
    target.m_dblMax = m_dblMax;
    target.m_decimals = m_decimals;
    target.m_intMin = m_intMin;
    target.m_intMax = m_intMax;
    target.m_type = m_type;
}
