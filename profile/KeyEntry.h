#pragma once
#include <cstdint>
#include <string>

// The seven kinds of value a catalogue key holds; the code is stored as is.
enum class KeyType : std::int32_t {
    Boolean = 0,
    WholeNumber = 1,
    TextString = 2,
    FilePath = 3,
    DecimalNumber = 4,
    FixedValueInteger = 5,
    DirectoryPath = 6,
};

inline constexpr std::int32_t kKeyTypeCount = 7;

// Display name of a type ("Boolean" ... "Directory Path"); nullptr for a code
// outside the seven.
const char* KeyTypeName(KeyType type);

// One catalogue key of one section: what the file holds for it and what the
// catalogue says of it. Plain data; the section owns one per key.
class CZr_KeyEntry {
public:
    CZr_KeyEntry(const char* section, const char* name, KeyType type);

    // Copies every field but m_modified into target (the target keeps its own mark).
    void CopyTo(CZr_KeyEntry& target) const;

    std::string m_name;
    // The value in memory: the staged value while m_modified, else the file's.
    std::string m_value;
    // The value the file held when it was last read or written: kept apart so
    // that a staged value, or one whose write failed, never passes for it.
    std::string m_fileValue;
    std::string m_comment;
    std::string m_section;
    std::int32_t m_intMin = 0;
    std::int32_t m_intMax = 1;
    double m_dblMax = 1.0;
    double m_dblMin = 0.0;
    std::int32_t m_decimals = 5;
    KeyType m_type;
    // A value is staged and not yet saved (written by a successful write).
    bool m_modified = false;
};
