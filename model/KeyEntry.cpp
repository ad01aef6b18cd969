/*
 * Both constructors leave the values and comment empty and unmodified; null C strings become empty
 * text, as std::string cannot take null.
 */
#include "model/KeyEntry.h"

CZr_KeyEntry::CZr_KeyEntry(const char* section, const char* name, KeyType type)
    : m_name(name ? name : ""), m_section(section ? section : ""), m_type(type) {}

CZr_KeyEntry::CZr_KeyEntry(std::string_view section, std::string_view name, KeyType type,
                           const velkin::catalogue::Range& range)
    : m_name(name), m_section(section), m_range(range), m_type(type) {}
