#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "profile/KeyEntry.h"

// A write that did not reach the file although nobody refused it.
struct WriteFailure {
    std::string section;
    std::string key;
    std::string path;
    std::string reason;
};

// The keys of one section of an opened .plr file; base of the twelve
// catalogue classes.
class CZr_Section {
public:
    explicit CZr_Section(const char* filePath);
    virtual ~CZr_Section();
    virtual bool ClearEntries();

    CZr_Section(const CZr_Section&) = delete;
    CZr_Section& operator=(const CZr_Section&) = delete;

    bool CreateEntries();
    bool DefineKey(const char* keyName, std::int32_t index, KeyType type);
    CZr_KeyEntry* EntryAt(std::int32_t index);
    const CZr_KeyEntry* EntryAt(std::int32_t index) const;

    // Stages the value and writes it (after the confirmation, when that is
    // on). Written, the key is saved; refused or failed, it stays staged.
    bool WriteKey(std::int32_t index, const char* value);
    void StageValue(std::int32_t index, const char* value);
    // Unstages the key: its value and comment are read again from the file.
    // False when the file does not hold the key (its value is then empty).
    bool RevertKey(std::int32_t index);
    // Asks as a save of the modified keys asks, then writes every accepted
    // key in one replacement of the file.
    bool SaveModified();

    // Reads every key's value and comment again from the file; staged values
    // stay staged, the others take the file's value.
    void ReloadFromFile();
    bool IsStaged(std::int32_t index) const;
    std::size_t StagedCount() const;

    // The modified keys a save is to write, after the questions the
    // confirmation option asks (the section's question, then one per key).
    // Nothing is written.
    std::vector<CZr_KeyEntry*> ChooseModified();

    // A key to be written by WriteTogether.
    struct PendingWrite {
        CZr_Section* section;
        CZr_KeyEntry* entry;
    };
    // Writes the keys, all of one file, in one replacement of it; the keys
    // written are saved. A key that could never be stored is recorded as
    // failed in its section; when the replacement fails, every key is, with
    // the reason. Failed keys stay staged.
    static void WriteTogether(const std::string& path, const std::vector<PendingWrite>& writes);

    void ResetKeyCursor();
    bool NextKeyName(char* buffer, std::size_t bufferSize);
    void SetConfirmEachWrite(bool confirm);

    const char* SectionName() const { return m_sectionName; }
    std::int32_t HighestKeyIndex() const { return m_highestKeyIndex; }
    bool ConfirmEachWrite() const { return m_confirmEachWrite; }

    // Failed writes since the last call, oldest first; the list is emptied.
    std::vector<WriteFailure> TakeWriteFailures();

protected:
    std::int32_t m_highestKeyIndex = 0;
    char m_sectionName[128];
    std::vector<std::unique_ptr<CZr_KeyEntry>> m_entries;
    std::int32_t m_keyCursor = 0;
    std::string m_filePath;  // held in full: a cut path would name another file
    bool m_confirmEachWrite = false;

private:
    // The entry at index, or the invalid-argument error before anything changes.
    CZr_KeyEntry& CheckedEntry(std::int32_t index);
    bool Confirm(const CZr_KeyEntry& entry) const;
    // Writes the entry's value; a failure is recorded with its reason.
    bool WriteEntry(const CZr_KeyEntry& entry);
    // Reads the entry's line as the file holds it now into m_fileValue (and
    // m_comment, when the line has one). False when the file lacks the key.
    bool ReadFileValue(CZr_KeyEntry& entry) const;
    void RecordFailure(const CZr_KeyEntry& entry, std::string reason);

    std::vector<WriteFailure> m_writeFailures;
};
