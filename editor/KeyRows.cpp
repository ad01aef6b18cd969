#include "editor/KeyRows.h"

#include "model/KeyEntry.h"
#include "model/ValueCheck.h"

namespace {

// A key's row when the file lacks it.
constexpr const char* kNotInFile = "(not in the file)";

}  // namespace

KeyRow WorkOutRow(const CZr_PlrFile& file, std::int32_t section, std::int32_t key,
                  const std::optional<std::string>& typed) {
    KeyRow row;
    row.known = true;
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    row.marked = file.IsStaged(section, key);
    if (!file.GetEntryCopy(section, key, entry))
        return row;
    row.outside = !file.IsCatalogueKey(section, key);
    row.removed = file.IsRemovalStaged(section, key);
    row.name = entry.m_name;
    // The value held: the typed one, else the staged one, else the file's;
    // checked as the validity line checks typed text.
    std::string value = typed ? *typed : entry.m_value;
    if (typed)
        row.marked = row.marked || *typed != entry.m_fileValue;
    row.absent = !entry.m_inFile && !row.marked;
    row.warning = !row.absent && !velkin::CheckValue(entry, value).empty();
    row.value = row.absent ? kNotInFile : std::move(value);
    return row;
}

void KeyRows::Start(const CZr_PlrFile* file, std::int32_t section, std::size_t count) {
    m_section = section;
    m_rows.assign(count, KeyRow{});
    for (std::size_t i = 0; file && i < count; ++i)
        m_rows[i].marked = file->IsStaged(section, static_cast<std::int32_t>(i));
}

const KeyRow& KeyRows::Row(const CZr_PlrFile* file, std::size_t index) {
    KeyRow& row = m_rows[index];
    if (!row.known && file)
        row = WorkOutRow(*file, m_section, static_cast<std::int32_t>(index), std::nullopt);
    return row;
}
