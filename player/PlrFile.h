#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "profile/KeyEntry.h"
#include "profile/ProfileAccess.h"
#include "profile/Section.h"

// One key whose value is staged and not yet saved, as the editor lists it.
// section and key address it in the catalogue; a key outside the catalogue
// would carry kNoIndex and be known by its names alone.
struct UnsavedChange {
    static constexpr std::int32_t kNoIndex = -1;
    std::int32_t section = kNoIndex;
    std::int32_t key = kNoIndex;
    std::string sectionName;
    std::string keyName;
    std::string fileValue;
    std::string newValue;
};

// One opened .plr file: the twelve catalogue sections in fixed order, and the
// editor's only way to reach them.
class CZr_PlrFile {
public:
    explicit CZr_PlrFile(const char* filePath);
    ~CZr_PlrFile();

    CZr_PlrFile(const CZr_PlrFile&) = delete;
    CZr_PlrFile& operator=(const CZr_PlrFile&) = delete;

    const char* FirstSectionName();
    const char* NextSectionName();

    std::int32_t HighestKeyIndex(std::int32_t section);
    const char* FirstKeyName(std::int32_t section);
    const char* NextKeyName(std::int32_t section);

    bool GetEntryCopy(std::int32_t section, std::int32_t key, CZr_KeyEntry& target);
    bool WriteKey(std::int32_t section, std::int32_t key, const char* value);
    void StageValue(std::int32_t section, std::int32_t key, const char* value);
    bool RevertKey(std::int32_t section, std::int32_t key);
    void SetConfirmEachWrite(bool confirm);
    void SaveAllModified();

    // Unsaved changes: staged values that no successful write has saved yet.
    // A successful write saves a key; a revert unstages it; a refused or
    // failed write leaves it staged.
    std::vector<UnsavedChange> UnsavedChanges() const;
    std::size_t UnsavedCount() const;
    bool IsStaged(std::int32_t section, std::int32_t key) const;
    bool SectionHasStaged(std::int32_t section) const;
    // Unstages one change (as RevertKey), or every change.
    void Unstage(const UnsavedChange& change);
    void UnstageAll();

    // Reads every key again from one look at the file (another program may
    // have changed it): file values and comments are renewed, staged values
    // stay staged.
    void ReloadFromFile();

    // Writes that failed (not refused) since the last call, in order.
    std::vector<WriteFailure> TakeWriteFailures();

    const std::string& FilePath() const { return m_filePath; }

    static constexpr std::int32_t kSectionCount = 12;

private:
    // The section at index, or the invalid-argument error before anything changes.
    CZr_Section& CheckedSection(std::int32_t section);
    // Moves the section's failed writes to the file's list, keeping their order.
    void CollectWriteFailures(CZr_Section& section);

    std::array<std::unique_ptr<CZr_Section>, kSectionCount> m_sections;
    std::int32_t m_highestSectionIndex = kSectionCount - 1;
    std::int32_t m_sectionCursor = 0;
    char m_keyNameBuffer[velkin::kProfileBufferSize] = {};
    std::string m_filePath;
    std::vector<WriteFailure> m_writeFailures;
};
