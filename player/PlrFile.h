#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/KeyEntry.h"
#include "model/KeyRef.h"
#include "model/Save.h"
#include "model/StagedFile.h"
#include "profile/ProfileAccess.h"

namespace velkin {

// One key whose value is staged and not yet saved, as the editor lists it.
// key is its place for a catalogue key; a key outside the catalogue, whose
// place moves as keys come and go, is known by its names.
struct UnsavedChange {
    velkin::KeyRef key;
    // As the file spells them, for the list.
    std::string sectionName;
    std::string keyName;
    std::string fileValue;
    std::string newValue;
    // The key's line is to go (newValue is then the file's value).
    bool remove = false;
};

}  // namespace velkin

// One opened .plr file: the twelve catalogue sections in fixed order, then
// the file's other sections in file order (named as the file names them),
// and the editor's only way to reach them. A section's keys are the
// catalogue's, in catalogue order, then the file's other keys of it in file
// order; keys staged for the file alone (an import, an added key) follow.
// A key outside the catalogue takes its type from a `*.keys` line, or else
// from its value; it is edited, staged, reverted and saved as any other.
class CZr_PlrFile {
public:
    explicit CZr_PlrFile(std::filesystem::path filePath);
    // The path as 8-bit ANSI text (profile/PathText.h); text that names no
    // file opens as a missing file would.
    explicit CZr_PlrFile(const char* filePath);
    ~CZr_PlrFile();

    CZr_PlrFile(const CZr_PlrFile&) = delete;
    CZr_PlrFile& operator=(const CZr_PlrFile&) = delete;

    const char* FirstSectionName();
    const char* NextSectionName();
    // The twelve, then the file's others.
    std::int32_t SectionCount() const;
    // A key of the catalogue (not one outside it held beside them).
    bool IsCatalogueKey(std::int32_t section, std::int32_t key) const;
    // The file held the key when it was last read.
    bool InFile(std::int32_t section, std::int32_t key) const;
    // Where the key named stands (a by-name KeyRef: names matched as a
    // reader matches them); none when no section holds it.
    std::optional<velkin::KeyRef> FindKey(const velkin::KeyRef& named) const;

    std::int32_t HighestKeyIndex(std::int32_t section);
    const char* FirstKeyName(std::int32_t section);
    const char* NextKeyName(std::int32_t section);

    // Copies the key into target (its m_modified left as it was); false, and
    // the target unchanged, outside the catalogue.
    [[nodiscard]] bool GetEntryCopy(std::int32_t section, std::int32_t key,
                                    CZr_KeyEntry& target) const;
    void StageValue(std::int32_t section, std::int32_t key, const char* value);
    bool RevertKey(std::int32_t section, std::int32_t key);
    // Stages a value for a key the catalogue does not know, to be written as
    // text into the section so named (the file gains the key, and the section
    // when it lacks it, only when saved). A key the catalogue knows is staged
    // through its entry. False, nothing staged, for a name no file can hold.
    [[nodiscard]] bool StageExtraValue(std::string_view section, std::string_view key,
                                       const std::string& value);
    // Stages the removal of the key's line: saved, that line goes and
    // nothing else (a catalogue key then shows absent, another is no longer
    // listed). False, nothing staged, for a key the file does not hold.
    [[nodiscard]] bool StageRemoval(std::int32_t section, std::int32_t key);
    bool IsRemovalStaged(std::int32_t section, std::int32_t key) const;
    // The same by names (a by-name KeyRef), for a key staged once under them.
    [[nodiscard]] bool StageRemovalNamed(const velkin::KeyRef& named);
    void SetConfirmEachWrite(bool confirm);

    // Saving, in two steps (model/Save.h): the plan says what to ask, the
    // caller answers, Save writes what the answers accepted.
    // Save All Modified: every staged key, the catalogue's and the others,
    // after the questions the confirmation option asks: the twelve
    // sections', then as many for the sections of the other keys.
    velkin::SavePlan PlanSaveAll();
    // Save Current Key: stages the value, then plans its write (with its
    // confirmation when the option is on).
    velkin::SavePlan PlanWriteKey(std::int32_t section, std::int32_t key, const char* value);
    // Writes what the plan's answers accepted in one replacement of the file.
    [[nodiscard]] velkin::SaveReport Save(velkin::SavePlan& plan);
    // Stages the value and writes it alone, asking nothing: with the
    // confirmation option on, `confirmed` is the user's answer to the key's
    // confirmation, and without it nothing is written (the key stays staged).
    [[nodiscard]] velkin::WriteResult WriteKey(std::int32_t section, std::int32_t key,
                                               const char* value, bool confirmed = false);

    // Unsaved changes: staged values that no successful write has saved yet,
    // the catalogue's keys in section and key order, then the other keys in
    // the order their sections were first staged. A successful write saves a
    // key; a revert unstages it; a refused or failed write leaves it staged.
    std::vector<velkin::UnsavedChange> UnsavedChanges() const;
    std::size_t UnsavedCount() const;
    bool IsStaged(std::int32_t section, std::int32_t key) const;
    // Also true when a key outside the catalogue is staged in a section of
    // the same name.
    bool SectionHasStaged(std::int32_t section) const;
    // Unstages one change (as RevertKey), or every change.
    void Unstage(const velkin::UnsavedChange& change);
    void UnstageAll();

    // Every key as the file holds it now (another program may have changed
    // it): file values and comments are renewed, staged values stay staged.
    // Reads nothing when the file holds what was last read or saved.
    void ReloadFromFile();

    const std::filesystem::path& FilePath() const { return m_file.Path(); }

    static constexpr std::int32_t kSectionCount = 12;

private:
    // The section at index, or the invalid-argument error before anything changes.
    CZr_Section& CheckedSection(std::int32_t section);
    const CZr_Section* SectionAt(std::int32_t section) const;
    // The section of keys outside the catalogue so named, or null.
    CZr_Section* FindExtraSection(std::string_view name) const;
    // Forgets the keys outside the catalogue that are no longer staged.
    void DropUnstagedExtras();

    // The twelve catalogue sections first, then those of other keys.
    velkin::StagedFile m_file;
    bool m_confirmEachWrite = false;
    std::int32_t m_sectionCursor = 0;
    char m_keyNameBuffer[velkin::kProfileBufferSize] = {};
};
