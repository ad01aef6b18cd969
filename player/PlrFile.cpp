/*
 * Gives callers one view of a player file's sections and keys by index, and passes their edits on
 * to the StagedFile that holds them. Edits are staged in a section first; a plan from PlanSaveAll
 * or PlanWriteKey then gathers the questions, and Save writes what the answers accept. Saving,
 * reverting and unstaging can drop keys held only because they were staged, which moves the places
 * of later ones, so keep such keys by name.
 */
#include "player/PlrFile.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/Catalogue.h"
#include "model/InvalidArgument.h"
#include "player/ProfileKeys.h"
#include "profile/PathText.h"

// A null pointer and text that gives no path both become the empty path, so the other constructor
// does all the building.
CZr_PlrFile::CZr_PlrFile(const char* filePath)
    : CZr_PlrFile(filePath ? velkin::NativePath(filePath).value_or(std::filesystem::path())
                           : std::filesystem::path()) {}

CZr_PlrFile::CZr_PlrFile(std::filesystem::path filePath) : m_file(std::move(filePath)) {
    std::vector<std::unique_ptr<CZr_Section>> sections;
    sections.reserve(kSectionCount);
    // Sections must go in catalogue order: FindKey and StageExtraValue use the catalogue's
    // sectionIndex and keyIndex directly as places in m_file.
    for (const velkin::catalogue::SectionInfo& section : velkin::catalogue::Sections())
        sections.push_back(std::make_unique<CZr_Section>(section.name, section.keys));
    // 816 keys read from one look at the file.
    m_file.AddSections(std::move(sections));
}

CZr_PlrFile::~CZr_PlrFile() = default;

const char* CZr_PlrFile::FirstSectionName() {
    m_sectionCursor = 1;
    return m_file.Section(0).SectionName();
}

const char* CZr_PlrFile::NextSectionName() {
    // At or past the end, not just at it: sections can be dropped between two calls.
    if (m_sectionCursor >= SectionCount())
        return nullptr;
    return m_file.Section(static_cast<std::size_t>(m_sectionCursor++)).SectionName();
}

std::int32_t CZr_PlrFile::HighestKeyIndex(std::int32_t section) {
    // A negative index gives -1, so a loop from 0 up to it does not run; one past the last section
    // throws.
    if (section < 0)
        return -1;
    return CheckedSection(section).HighestKeyIndex();
}

// The returned name sits in one buffer shared with NextKeyName for every section, so copy it
// before the next call. The position is kept by the section itself.
const char* CZr_PlrFile::FirstKeyName(std::int32_t section) {
    CZr_Section& target = CheckedSection(section);
    target.ResetKeyCursor();
    return target.NextKeyName(m_keyNameBuffer, sizeof m_keyNameBuffer) ? m_keyNameBuffer : nullptr;
}

const char* CZr_PlrFile::NextKeyName(std::int32_t section) {
    return CheckedSection(section).NextKeyName(m_keyNameBuffer, sizeof m_keyNameBuffer)
               ? m_keyNameBuffer
               : nullptr;
}

bool CZr_PlrFile::GetEntryCopy(std::int32_t section, std::int32_t key, CZr_KeyEntry& target) const {
    const CZr_Section* known = SectionAt(section);
    return known && known->CopyEntry(key, target);
}

void CZr_PlrFile::StageValue(std::int32_t section, std::int32_t key, const char* value) {
    CheckedSection(section).StageValue(key, value ? value : "");
}

bool CZr_PlrFile::RevertKey(std::int32_t section, std::int32_t key) {
    const bool present = m_file.RevertKey(CheckedSection(section), key);
    if (!present)
        DropUnstagedExtras();  // a key staged for the file alone goes with its value
    return present;
}

std::int32_t CZr_PlrFile::SectionCount() const {
    return static_cast<std::int32_t>(m_file.SectionCount());
}

bool CZr_PlrFile::IsCatalogueKey(std::int32_t section, std::int32_t key) const {
    const CZr_Section* known = SectionAt(section);
    // Keys outside the catalogue follow the given ones in the same section, so the section's index
    // alone does not settle it.
    return known && section < kSectionCount && key >= 0 && key < known->GivenKeyCount();
}

bool CZr_PlrFile::InFile(std::int32_t section, std::int32_t key) const {
    const CZr_Section* known = SectionAt(section);
    return known && known->InFile(key);
}

std::optional<velkin::KeyRef> CZr_PlrFile::FindKey(const velkin::KeyRef& named) const {
    const std::string_view section = named.SectionName();
    const std::string_view key = named.KeyName();
    if (const velkin::catalogue::KeyInfo* known = velkin::catalogue::FindKey(section, key))
        return velkin::KeyRef{known->sectionIndex, known->keyIndex};
    for (std::size_t s = 0; s < m_file.SectionCount(); ++s) {
        if (!velkin::SameSection(m_file.Section(s).Name(), section))
            continue;
        const std::optional<std::int32_t> index = m_file.Section(s).FindKey(key);
        if (!index)
            return std::nullopt;
        return velkin::KeyRef{static_cast<std::int32_t>(s), *index};
    }
    return std::nullopt;
}

bool CZr_PlrFile::StageExtraValue(std::string_view section, std::string_view key,
                                  const std::string& value) {
    // A name the catalogue knows has its entry: one key, one staged value.
    if (const velkin::catalogue::KeyInfo* known = velkin::catalogue::FindKey(section, key)) {
        StageValue(known->sectionIndex, known->keyIndex, value.c_str());
        return true;
    }
    // Tested before a section is made, so that a refusal leaves nothing behind.
    if (section.size() > CZr_Section::kMaxNameLength)
        return false;
    // This may be one of the twelve: a key the catalogue lacks joins a section it knows.
    CZr_Section* extra = FindExtraSection(section);
    if (!extra) {
        auto added = std::make_unique<CZr_Section>(section);
        // SetConfirmEachWrite reaches only the sections held when it is called, so a new one has
        // to be given the option here.
        added->SetConfirmEachWrite(m_confirmEachWrite);
        std::vector<std::unique_ptr<CZr_Section>> one;
        one.push_back(std::move(added));
        m_file.AddSections(std::move(one));
        extra = &m_file.Section(m_file.SectionCount() - 1);
    }
    std::optional<std::int32_t> index = extra->FindKey(key);
    if (!index)
        index = m_file.AddKey(*extra, key);
    if (!index) {
        // A section made just above has no key yet and would otherwise stay in the list.
        m_file.DropEmptySections();
        return false;
    }
    extra->StageValue(*index, value);
    return true;
}

bool CZr_PlrFile::StageRemoval(std::int32_t section, std::int32_t key) {
    return CheckedSection(section).StageRemoval(key);
}

bool CZr_PlrFile::IsRemovalStaged(std::int32_t section, std::int32_t key) const {
    const CZr_Section* known = SectionAt(section);
    return known && known->RemovalStaged(key);
}

bool CZr_PlrFile::StageRemovalNamed(const velkin::KeyRef& named) {
    const auto found = FindKey(named);
    return found && StageRemoval(found->Section(), found->Key());
}

void CZr_PlrFile::SetConfirmEachWrite(bool confirm) {
    m_confirmEachWrite = confirm;
    for (std::size_t s = 0; s < m_file.SectionCount(); ++s)
        m_file.Section(s).SetConfirmEachWrite(confirm);
}

velkin::SavePlan CZr_PlrFile::PlanSaveAll() {
    // Every question first, section by section; then one replacement of the
    // file carries every accepted key. The sections of keys outside the
    // catalogue ask as the twelve do, after them: each holds staged keys.
    return m_file.PlanSave();
}

velkin::SavePlan CZr_PlrFile::PlanWriteKey(std::int32_t section, std::int32_t key,
                                           const char* value) {
    return m_file.PlanWriteKey(CheckedSection(section), key, value ? value : "");
}

velkin::SaveReport CZr_PlrFile::Save(velkin::SavePlan& plan) {
    velkin::SaveReport report = m_file.Save(plan);
    DropUnstagedExtras();
    return report;
}

velkin::WriteResult CZr_PlrFile::WriteKey(std::int32_t section, std::int32_t key, const char* value,
                                          bool confirmed) {
    velkin::SavePlan plan = PlanWriteKey(section, key, value);
    while (plan.NextQuestion())
        plan.Answer(confirmed);
    velkin::SaveReport report = Save(plan);
    // Relies on the report holding a result for the key even when the write was refused.
    return std::move(report.results.front());
}

std::vector<velkin::UnsavedChange> CZr_PlrFile::UnsavedChanges() const {
    std::vector<velkin::UnsavedChange> changes;
    // The catalogue's keys first, then the others.
    for (const bool catalogueKeys : {true, false})
    for (std::size_t s = 0; s < m_file.SectionCount(); ++s) {
        const CZr_Section& section = m_file.Section(s);
        // No key counts as given in an extra section, so the first pass skips it and the second
        // starts at 0.
        const std::int32_t given = s < kSectionCount ? section.GivenKeyCount() : 0;
        // With 10 given keys and 12 in all, the first pass covers 0 to 9 and the second 10 and 11.
        for (std::int32_t k = catalogueKeys ? 0 : given;
             k <= section.HighestKeyIndex() && (!catalogueKeys || k < given); ++k) {
            const bool known = catalogueKeys;
            const std::string* staged = section.StagedValue(k);
            if (!staged)
                continue;
            CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
            if (!section.CopyEntry(k, entry))
                continue;
            // Members in braces are set in order, so entry.m_name is read for the KeyRef before it
            // is moved into keyName. A key outside the catalogue is named because its index may
            // change before the caller uses it.
            changes.push_back({known ? velkin::KeyRef{static_cast<std::int32_t>(s), k}
                                     : velkin::KeyRef::Named(section.SectionName(), entry.m_name),
                               section.SectionName(), std::move(entry.m_name),
                               std::move(entry.m_fileValue), *staged, section.RemovalStaged(k)});
        }
    }
    return changes;
}

std::size_t CZr_PlrFile::UnsavedCount() const {
    std::size_t count = 0;
    for (std::size_t s = 0; s < m_file.SectionCount(); ++s)
        count += m_file.Section(s).StagedCount();
    return count;
}

bool CZr_PlrFile::IsStaged(std::int32_t section, std::int32_t key) const {
    const CZr_Section* known = SectionAt(section);
    return known && known->IsStaged(key);
}

bool CZr_PlrFile::SectionHasStaged(std::int32_t section) const {
    const CZr_Section* known = SectionAt(section);
    return known && known->StagedCount() > 0;
}

void CZr_PlrFile::Unstage(const velkin::UnsavedChange& change) {
    if (change.key.ByName()) {
        // Unstaged, a key outside the catalogue is simply no longer held.
        if (CZr_Section* extra = FindExtraSection(change.key.SectionName())) {
            if (const std::optional<std::int32_t> key = extra->FindKey(change.key.KeyName()))
                extra->Unstage(*key);
            DropUnstagedExtras();
        }
        return;
    }
    // Skips a change that was already saved or reverted, and keeps a stale section index from
    // reaching the throw in CheckedSection.
    if (IsStaged(change.key.Section(), change.key.Key()))
        RevertKey(change.key.Section(), change.key.Key());
}

void CZr_PlrFile::UnstageAll() {
    const velkin::ProfileSnapshot snapshot(FilePath());
    // UnsavedChanges returns a list of its own, so unstaging may drop keys and sections while the
    // loop runs.
    for (const velkin::UnsavedChange& change : UnsavedChanges())
        Unstage(change);
}

void CZr_PlrFile::ReloadFromFile() {
    m_file.Reload();
}

CZr_Section& CZr_PlrFile::CheckedSection(std::int32_t section) {
    // The gate for calls that change a section by index: it throws before anything is touched.
    // With 13 sections, index 13 gives "section index 13 outside 0 to 12".
    if (section < 0 || section >= SectionCount()) {
        const std::string what = "section index " + std::to_string(section) + " outside 0 to " +
                                 std::to_string(SectionCount() - 1);
        throw velkin::InvalidArgument(what.c_str());
    }
    return m_file.Section(static_cast<std::size_t>(section));
}

const CZr_Section* CZr_PlrFile::SectionAt(std::int32_t section) const {
    if (section < 0 || section >= SectionCount())
        return nullptr;
    return &m_file.Section(static_cast<std::size_t>(section));
}

// Searches all sections, the twelve included, whatever the name says. The const_cast serves
// StageExtraValue and Unstage, which are not const themselves and change the section found.
CZr_Section* CZr_PlrFile::FindExtraSection(std::string_view name) const {
    for (std::size_t s = 0; s < m_file.SectionCount(); ++s) {
        const CZr_Section& section = m_file.Section(s);
        if (velkin::SameSection(section.Name(), name))
            return const_cast<CZr_Section*>(&section);
    }
    return nullptr;
}

void CZr_PlrFile::DropUnstagedExtras() {
    // Keys go first, because a section counts as empty only once its last unstaged key is gone.
    for (std::size_t s = 0; s < m_file.SectionCount(); ++s)
        m_file.Section(s).DropUnstaged();
    m_file.DropEmptySections();
}
