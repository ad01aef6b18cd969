/*
 * Holds one section's keys in memory and carries changes between them and the profile file. An
 * entry keeps the current value, the value last known from the file and a modified flag; a
 * successful write copies the first into the second and clears the flag. CreateEntries has to run
 * before DefineKey, which only fills slots that exist. WriteKey stores one key at once, while
 * SaveModified picks staged keys through ChooseModified and hands them to WriteTogether, which can
 * take keys of several sections. Write failures gather in the section they belong to until
 * TakeWriteFailures empties the list.
 */
#include "profile/Section.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "profile/InvalidArgument.h"
#include "profile/KeyText.h"
#include "profile/ProfileAccess.h"
#include "profile/Prompt.h"

namespace {

// ReadKeyText gives this text when the raw read fails, and DefineKey and ReadFileValue compare
// with it to tell a missing key from an empty one.
constexpr const char* kAbsent = "***";
constexpr const char* kQuestionText = "Confirm Each changed item?";
constexpr const char* kQuestionCaption = "Qz Editor";
constexpr const char* kConfirmCaption = "Qz ED Confirmation";

// The value and comment of a text, split as velkin::SplitKeyText says; an
// entry keeps its comment when the text has none.
void SplitKeyText(const char* text, CZr_KeyEntry& entry) {
    velkin::KeyText split = velkin::SplitKeyText(text);
    entry.m_value = std::move(split.value);
    if (split.comment)
        entry.m_comment.assign(*split.comment);
}

// Reads a key's text as the platform's profile read returns it, except that a
// text holding a "//" comment keeps its outer quotes (velkin::UnquoteKeyText).
// Quotes go before the cut to the buffer, so a long quoted value gives its
// first characters inside them, as the platform gives them.
std::int32_t ReadKeyText(const char* section, const std::string& key, const std::string& path,
                         char (&text)[velkin::kProfileBufferSize]) {
    // Kept between calls: an open reads 816 keys, and most texts fit its
    // capacity after the first few.
    static thread_local std::string raw;
    if (!velkin::ProfileReadRawValue(section, key.c_str(), path.c_str(), raw))
        raw = kAbsent;
    // A view into raw, so it holds only until raw changes; the copy below is made before that can
    // happen.
    const std::string_view shown = velkin::UnquoteKeyText(raw);
    // One place is kept for the terminator: with a buffer of 8, a text of 10 characters gives its
    // first 7.
    const std::size_t length = std::min<std::size_t>(shown.size(), velkin::kProfileBufferSize - 1);
    std::memcpy(text, shown.data(), length);
    text[length] = '\0';
    return static_cast<std::int32_t>(length);
}

// Built in full from its four texts, however long they are.
std::string ConfirmationText(const std::string& value, const std::string& key, const char* section,
                             const std::string& path) {
    std::string text = "About to write value of:";
    text += value;
    text += " to Entry ";
    text += key;
    text += ", under key ";
    text += section;
    text += " to file ";
    text += path;
    text += ". \n\rClick OK to write value to file.  Cancel aborts";
    return text;
}

}  // namespace

CZr_Section::CZr_Section(const char* filePath) : m_filePath(filePath ? filePath : "") {
    std::strcpy(m_sectionName, kAbsent);
}

CZr_Section::~CZr_Section() = default;

bool CZr_Section::ClearEntries() {
    m_entries.clear();
    // Zero is itself a valid highest index, so CreateEntries called right after this makes one
    // entry. Until then EntryAt(0) gives null, because it also checks the size of the list.
    m_highestKeyIndex = 0;
    return true;
}

bool CZr_Section::CreateEntries() {
    if (m_highestKeyIndex < 0)
        return false;
    // The old entries are destroyed here, so pointers obtained earlier from EntryAt or
    // ChooseModified no longer hold.
    m_entries.clear();
    // The highest index is inclusive: 5 means six entries, 0 to 5.
    m_entries.reserve(static_cast<std::size_t>(m_highestKeyIndex) + 1);
    for (std::int32_t i = 0; i <= m_highestKeyIndex; ++i)
        m_entries.push_back(
            std::make_unique<CZr_KeyEntry>(m_sectionName, nullptr, KeyType::TextString));
    return true;
}

CZr_KeyEntry* CZr_Section::EntryAt(std::int32_t index) {
    // Both limits are needed: derived classes can set m_highestKeyIndex before CreateEntries has
    // made that many entries.
    if (index < 0 || index > m_highestKeyIndex ||
        static_cast<std::size_t>(index) >= m_entries.size())
        return nullptr;
    return m_entries[static_cast<std::size_t>(index)].get();
}

const CZr_KeyEntry* CZr_Section::EntryAt(std::int32_t index) const {
    // The cast only reaches the shared bounds check; the other overload changes nothing, and the
    // result is const again for the caller.
    return const_cast<CZr_Section*>(this)->EntryAt(index);
}

CZr_KeyEntry& CZr_Section::CheckedEntry(std::int32_t index) {
    CZr_KeyEntry* entry = EntryAt(index);
    if (!entry) {
        const std::string what = "key index " + std::to_string(index) + " outside 0 to " +
                                 std::to_string(m_highestKeyIndex) + " of section " + m_sectionName;
        throw CZr_InvalidArgument(what.c_str());
    }
    return *entry;
}

bool CZr_Section::DefineKey(const char* keyName, std::int32_t index, KeyType type) {
    CZr_KeyEntry* entry = EntryAt(index);
    if (!entry)
        return false;
    // Type, section and name are set before the read, so a key the file lacks still has an entry
    // that can be staged and written later, although the result is false.
    entry->m_type = type;
    entry->m_section = m_sectionName;
    entry->m_name = keyName ? keyName : "";

    char text[velkin::kProfileBufferSize] = {};
    ReadKeyText(m_sectionName, entry->m_name, m_filePath, text);
    if (std::strcmp(text, kAbsent) == 0)
        return false;
    SplitKeyText(text, *entry);
    entry->m_fileValue = entry->m_value;
    return true;
}

bool CZr_Section::WriteKey(std::int32_t index, const char* value) {
    CZr_KeyEntry& entry = CheckedEntry(index);
    // The value goes into the entry first because Confirm and WriteEntry both take it from there.
    // The flag set with it is what leaves the key staged on either early return.
    entry.m_value = value ? value : "";
    entry.m_modified = true;
    if (m_confirmEachWrite && !Confirm(entry))
        return false;
    if (!WriteEntry(entry))
        return false;
    entry.m_fileValue = entry.m_value;
    entry.m_modified = false;
    return true;
}

void CZr_Section::StageValue(std::int32_t index, const char* value) {
    CZr_KeyEntry& entry = CheckedEntry(index);
    entry.m_value = value ? value : "";
    entry.m_modified = true;
}

bool CZr_Section::RevertKey(std::int32_t index) {
    CZr_KeyEntry& entry = CheckedEntry(index);
    // The read comes first: it renews m_fileValue, or empties it for a missing key, and that is
    // then copied over the staged value. With "7" staged and "5" in the file, both end as "5".
    const bool present = ReadFileValue(entry);
    entry.m_value = entry.m_fileValue;
    entry.m_modified = false;
    return present;
}

void CZr_Section::ReloadFromFile() {
    for (auto& slot : m_entries) {
        if (!slot)
            continue;
        // The result is not needed: a missing key leaves m_fileValue empty, and an unstaged entry
        // then takes that empty value. A staged entry keeps its value but still learns what the
        // file holds now.
        ReadFileValue(*slot);
        if (!slot->m_modified)
            slot->m_value = slot->m_fileValue;
    }
}

bool CZr_Section::IsStaged(std::int32_t index) const {
    const CZr_KeyEntry* entry = EntryAt(index);
    return entry && entry->m_modified;
}

std::size_t CZr_Section::StagedCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(),
                      [](const auto& slot) { return slot && slot->m_modified; }));
}

bool CZr_Section::ReadFileValue(CZr_KeyEntry& entry) const {
    char text[velkin::kProfileBufferSize] = {};
    ReadKeyText(m_sectionName, entry.m_name, m_filePath, text);
    if (std::strcmp(text, kAbsent) == 0) {
        entry.m_fileValue.clear();
        return false;
    }
    // The split fills m_value: keep the value in memory aside meanwhile.
    std::string inMemory = std::move(entry.m_value);
    SplitKeyText(text, entry);
    // The exchange puts the value in memory back and moves the freshly split one to m_fileValue.
    // With "7" in memory and "5" in the file, m_value is "7" again and m_fileValue becomes "5".
    entry.m_fileValue = std::exchange(entry.m_value, std::move(inMemory));
    return true;
}

bool CZr_Section::SaveModified() {
    std::vector<PendingWrite> writes;
    for (CZr_KeyEntry* entry : ChooseModified())
        writes.push_back({this, entry});
    // Refusals and failures do not change the result, which is true in either case. Keys not
    // written stay modified, and the failed ones are found through TakeWriteFailures.
    WriteTogether(m_filePath, writes);
    return true;
}

std::vector<CZr_KeyEntry*> CZr_Section::ChooseModified() {
    // Answering no does not cancel the save: it turns the confirmation off, so every modified key
    // is chosen without a question. The option stays off for later writes too, until
    // SetConfirmEachWrite turns it on.
    if (m_confirmEachWrite && !ActivePrompt().AskYesNo(kQuestionText, kQuestionCaption))
        m_confirmEachWrite = false;
    std::vector<CZr_KeyEntry*> chosen;
    for (auto& slot : m_entries) {
        if (!slot || !slot->m_modified)
            continue;
        if (m_confirmEachWrite && !Confirm(*slot))
            continue;
        chosen.push_back(slot.get());
    }
    return chosen;
}

// The batch writes to path alone; a section's own m_filePath appears only in its failure records,
// so the caller must group the keys by file.
void CZr_Section::WriteTogether(const std::string& path, const std::vector<PendingWrite>& writes) {
    if (writes.empty())
        return;
    velkin::ProfileWriteBatch batch(path);
    std::vector<PendingWrite> accepted;
    for (const PendingWrite& write : writes) {
        std::string reason;
        // A key the batch does not take is recorded at once and left out, so it does not hold back
        // the others.
        if (batch.Set(write.section->m_sectionName, write.entry->m_name.c_str(),
                      write.entry->m_value.c_str(), &reason))
            accepted.push_back(write);
        else
            write.section->RecordFailure(*write.entry, std::move(reason));
    }
    std::string reason;
    if (accepted.empty())
        return;
    if (!batch.Commit(&reason)) {
        // The reason is copied here, not moved, because each accepted key gets its own record of
        // the same failure.
        for (const PendingWrite& write : accepted)
            write.section->RecordFailure(*write.entry, reason);
        return;
    }
    // Entries are marked as saved only after the commit; doing it in the loop above would lose the
    // staged state when the commit fails.
    for (const PendingWrite& write : accepted) {
        write.entry->m_fileValue = write.entry->m_value;
        write.entry->m_modified = false;
    }
}

void CZr_Section::ResetKeyCursor() {
    m_keyCursor = 0;
}

bool CZr_Section::NextKeyName(char* buffer, std::size_t bufferSize) {
    // The cursor is an index into the entries. Past the last one the call returns false, leaves
    // the buffer alone and goes back to 0, so the next call starts a new round.
    const CZr_KeyEntry* entry = EntryAt(m_keyCursor);
    if (!entry) {
        m_keyCursor = 0;
        return false;
    }
    // Without a buffer the cursor still moves on. A name that does not fit is cut and terminated:
    // "Color" in 4 bytes gives "Col".
    if (buffer && bufferSize > 0) {
        const std::size_t length = std::min(entry->m_name.size(), bufferSize - 1);
        std::memcpy(buffer, entry->m_name.data(), length);
        buffer[length] = '\0';
    }
    ++m_keyCursor;
    return true;
}

void CZr_Section::SetConfirmEachWrite(bool confirm) {
    m_confirmEachWrite = confirm;
}

std::vector<WriteFailure> CZr_Section::TakeWriteFailures() {
    return std::exchange(m_writeFailures, {});
}

bool CZr_Section::Confirm(const CZr_KeyEntry& entry) const {
    return ActivePrompt().AskOkCancel(
        ConfirmationText(entry.m_value, entry.m_name, m_sectionName, m_filePath), kConfirmCaption);
}

bool CZr_Section::WriteEntry(const CZr_KeyEntry& entry) {
    std::string reason;
    if (velkin::ProfileWriteString(m_sectionName, entry.m_name.c_str(), entry.m_value.c_str(),
                                   m_filePath.c_str(), &reason))
        return true;
    RecordFailure(entry, std::move(reason));
    return false;
}

void CZr_Section::RecordFailure(const CZr_KeyEntry& entry, std::string reason) {
    // Gives every record a text to show, even when the writer left no reason. The record holds
    // copies of the names, so it outlives the entry.
    if (reason.empty())
        reason = "The value could not be written to the file.";
    m_writeFailures.push_back({m_sectionName, entry.m_name, m_filePath, std::move(reason)});
}
