#include "player/PlrFile.h"

#include <string>
#include <utility>

#include "catalogue/Sections.h"
#include "profile/InvalidArgument.h"

CZr_PlrFile::CZr_PlrFile(const char* filePath) : m_filePath(filePath ? filePath : "") {
    const char* path = m_filePath.c_str();
    // The sections read 816 keys one by one: read them from one look at the file.
    const velkin::ProfileSnapshot snapshot(path);
    m_sections = {
        std::make_unique<CZr_Track>(path),    std::make_unique<CZr_Driver>(path),
        std::make_unique<CZr_Chat>(path),     std::make_unique<CZr_DrivingAids>(path),
        std::make_unique<CZr_MechFail>(path), std::make_unique<CZr_RaceCond>(path),
        std::make_unique<CZr_Sound>(path),    std::make_unique<CZr_Gfx>(path),
        std::make_unique<CZr_GameOpt>(path),  std::make_unique<CZr_Multi>(path),
        std::make_unique<CZr_Options>(path),  std::make_unique<CZr_Cont>(path),
    };
}

CZr_PlrFile::~CZr_PlrFile() = default;

const char* CZr_PlrFile::FirstSectionName() {
    m_sectionCursor = 1;
    return m_sections[0]->SectionName();
}

const char* CZr_PlrFile::NextSectionName() {
    if (m_sectionCursor > m_highestSectionIndex)
        return nullptr;
    return m_sections[static_cast<std::size_t>(m_sectionCursor++)]->SectionName();
}

std::int32_t CZr_PlrFile::HighestKeyIndex(std::int32_t section) {
    if (section < 0)
        return -1;
    return CheckedSection(section).HighestKeyIndex();
}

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

bool CZr_PlrFile::GetEntryCopy(std::int32_t section, std::int32_t key, CZr_KeyEntry& target) {
    if (section < 0 || section > m_highestSectionIndex)
        return false;
    const CZr_KeyEntry* entry = m_sections[static_cast<std::size_t>(section)]->EntryAt(key);
    if (!entry)
        return false;
    entry->CopyTo(target);
    return true;
}

bool CZr_PlrFile::WriteKey(std::int32_t section, std::int32_t key, const char* value) {
    CZr_Section& target = CheckedSection(section);
    const bool written = target.WriteKey(key, value);
    CollectWriteFailures(target);
    return written;
}

void CZr_PlrFile::StageValue(std::int32_t section, std::int32_t key, const char* value) {
    CheckedSection(section).StageValue(key, value);
}

bool CZr_PlrFile::RevertKey(std::int32_t section, std::int32_t key) {
    return CheckedSection(section).RevertKey(key);
}

void CZr_PlrFile::SetConfirmEachWrite(bool confirm) {
    for (auto& section : m_sections)
        section->SetConfirmEachWrite(confirm);
}

void CZr_PlrFile::SaveAllModified() {
    // Every question first, section by section; then one replacement of the
    // file carries every accepted key.
    std::vector<CZr_Section::PendingWrite> writes;
    for (auto& section : m_sections) {
        for (CZr_KeyEntry* entry : section->ChooseModified())
            writes.push_back({section.get(), entry});
    }
    CZr_Section::WriteTogether(m_filePath, writes);
    for (auto& section : m_sections)
        CollectWriteFailures(*section);
}

std::vector<UnsavedChange> CZr_PlrFile::UnsavedChanges() const {
    std::vector<UnsavedChange> changes;
    for (std::int32_t s = 0; s < kSectionCount; ++s) {
        const CZr_Section& section = *m_sections[static_cast<std::size_t>(s)];
        for (std::int32_t k = 0; k <= section.HighestKeyIndex(); ++k) {
            const CZr_KeyEntry* entry = section.EntryAt(k);
            if (entry && entry->m_modified)
                changes.push_back({s, k, section.SectionName(), entry->m_name, entry->m_fileValue,
                                   entry->m_value});
        }
    }
    return changes;
}

std::size_t CZr_PlrFile::UnsavedCount() const {
    std::size_t count = 0;
    for (const auto& section : m_sections)
        count += section->StagedCount();
    return count;
}

bool CZr_PlrFile::IsStaged(std::int32_t section, std::int32_t key) const {
    if (section < 0 || section > m_highestSectionIndex)
        return false;
    return m_sections[static_cast<std::size_t>(section)]->IsStaged(key);
}

bool CZr_PlrFile::SectionHasStaged(std::int32_t section) const {
    if (section < 0 || section > m_highestSectionIndex)
        return false;
    return m_sections[static_cast<std::size_t>(section)]->StagedCount() > 0;
}

void CZr_PlrFile::Unstage(const UnsavedChange& change) {
    if (IsStaged(change.section, change.key))
        RevertKey(change.section, change.key);
}

void CZr_PlrFile::UnstageAll() {
    const velkin::ProfileSnapshot snapshot(m_filePath.c_str());
    for (const UnsavedChange& change : UnsavedChanges())
        Unstage(change);
}

void CZr_PlrFile::ReloadFromFile() {
    const velkin::ProfileSnapshot snapshot(m_filePath.c_str());
    for (auto& section : m_sections)
        section->ReloadFromFile();
}

std::vector<WriteFailure> CZr_PlrFile::TakeWriteFailures() {
    return std::exchange(m_writeFailures, {});
}

CZr_Section& CZr_PlrFile::CheckedSection(std::int32_t section) {
    if (section < 0 || section > m_highestSectionIndex) {
        const std::string what = "section index " + std::to_string(section) + " outside 0 to " +
                                 std::to_string(m_highestSectionIndex);
        throw CZr_InvalidArgument(what.c_str());
    }
    return *m_sections[static_cast<std::size_t>(section)];
}

void CZr_PlrFile::CollectWriteFailures(CZr_Section& section) {
    for (auto& failure : section.TakeWriteFailures())
        m_writeFailures.push_back(std::move(failure));
}
