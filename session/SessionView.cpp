#include "session/SessionView.h"

#include "catalogue/KeyTypes.h"
#include "lang/Texts.h"
#include "model/KeyEntry.h"
#include "model/ValueCheck.h"
#include "player/KeySearch.h"
#include "player/PlrFile.h"
#include "player/ProfileKeys.h"
#include "profile/OpenCheck.h"
#include "profile/ProfileAccess.h"
#include "session/EditorSession.h"

namespace velkin {
namespace {

// The file's iteration of names is not const; asking it changes nothing held.
CZr_PlrFile* FileOf(const EditorSession& session) { return session.PlrFile(); }

bool EntryAt(const CZr_PlrFile& file, KeyRef key, CZr_KeyEntry& entry) {
    return file.GetEntryCopy(key.Section(), key.Key(), entry);
}

}  // namespace

bool SessionView::FileOpen() const { return m_session.FileOpen(); }

std::vector<std::string> SessionView::SectionNames() const {
    std::vector<std::string> names;
    if (CZr_PlrFile* file = FileOf(m_session)) {
        for (const char* name = file->FirstSectionName(); name; name = file->NextSectionName())
            names.emplace_back(name);
    }
    return names;
}

std::vector<SectionItem> SessionView::Sections() const {
    const CZr_PlrFile* file = FileOf(m_session);
    std::vector<SectionItem> items;
    for (std::string& name : SectionNames())
        items.push_back({std::move(name), 0, false});
    // A key outside the catalogue counts in the section of its name.
    for (const UnsavedChange& change : m_session.UnsavedChanges()) {
        const bool byName = change.key.ByName();
        std::size_t section =
            byName ? items.size() : static_cast<std::size_t>(change.key.Section());
        for (std::size_t i = 0; byName && i < items.size(); ++i) {
            if (SameSection(items[i].name, change.key.SectionName())) {
                section = i;
                break;
            }
        }
        if (section < items.size())
            ++items[section].unsaved;
    }
    for (std::size_t i = 0; file && i < items.size(); ++i)
        items[i].marked = file->SectionHasStaged(static_cast<std::int32_t>(i));
    return items;
}

std::size_t SessionView::UnsavedIn(std::int32_t section) const {
    const std::vector<SectionItem> items = Sections();
    return section >= 0 && static_cast<std::size_t>(section) < items.size()
               ? items[static_cast<std::size_t>(section)].unsaved
               : 0;
}

std::vector<std::string> SessionView::KeyNames(std::int32_t section) const {
    std::vector<std::string> names;
    CZr_PlrFile* file = FileOf(m_session);
    if (!file || section < 0)
        return names;
    const std::int32_t highest = file->HighestKeyIndex(section);
    names.reserve(static_cast<std::size_t>(highest + 1));
    // Every name comes in the same buffer: kept before fetching the next.
    const char* name = file->FirstKeyName(section);
    for (std::int32_t i = 0; i <= highest; ++i, name = file->NextKeyName(section))
        names.emplace_back(name ? name : "");
    return names;
}

std::vector<KeyItem> SessionView::Keys(std::int32_t section) const {
    std::vector<KeyItem> rows;
    const std::size_t count = KeyNames(section).size();
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back(Key({section, static_cast<std::int32_t>(i)}));
    return rows;
}

bool SessionView::Staged(KeyRef key) const {
    const CZr_PlrFile* file = FileOf(m_session);
    return file && file->IsStaged(key.Section(), key.Key());
}

KeyItem SessionView::Key(KeyRef key, const std::optional<std::string>& typed) const {
    KeyItem row;
    const CZr_PlrFile* file = FileOf(m_session);
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    if (!file)
        return row;
    row.marked = file->IsStaged(key.Section(), key.Key());
    if (!EntryAt(*file, key, entry))
        return row;
    row.outside = !file->IsCatalogueKey(key.Section(), key.Key());
    row.removed = file->IsRemovalStaged(key.Section(), key.Key());
    row.name = entry.m_name;
    // The value held: the typed one, else the staged one, else the file's;
    // checked as the validity line checks typed text.
    std::string value = typed ? *typed : entry.m_value;
    if (typed)
        row.marked = row.marked || *typed != entry.m_fileValue;
    row.absent = !entry.m_inFile && !row.marked;
    row.warning = !row.absent && !ValueFits(entry.m_type, entry.m_range, value);
    row.value = row.absent ? lang::Text("main.not-in-file") : std::move(value);
    return row;
}

std::optional<KeyFields> SessionView::Fields(KeyRef key) const {
    const CZr_PlrFile* file = FileOf(m_session);
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    if (!file || !EntryAt(*file, key, entry))
        return std::nullopt;
    KeyFields fields;
    fields.name = entry.m_name;
    fields.value = entry.m_value;
    fields.stored = StoredValueText(entry);
    fields.type = KeyTypeText(entry.m_type);
    fields.information = KeyInformation(entry);
    // Apart from the comment: the program's words and the profile's text
    // reach the window each in its own encoding.
    if (!entry.m_inFile)
        fields.notice = lang::Text("main.not-in-file-info");
    fields.validValues = ValidValuesText(entry);
    fields.filePath = entry.m_type == KeyType::FilePath;
    fields.path = fields.filePath || entry.m_type == KeyType::DirectoryPath;
    fields.inFile = entry.m_inFile;
    fields.staged = file->IsStaged(key.Section(), key.Key());
    return fields;
}

std::string SessionView::Validity(KeyRef key, const std::string& text, bool typedSince) const {
    // What a save would refuse, in the words it would refuse it with; else a
    // hint only, as games clamp values and a user may mean an odd one.
    const CZr_PlrFile* file = FileOf(m_session);
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    // A key the file lacks shows an empty value the game never reads: no
    // word on it until something is typed.
    if (!file || !EntryAt(*file, key, entry) ||
        !(entry.m_inFile || file->IsStaged(key.Section(), key.Key()) || typedSince))
        return "";
    std::string words = WhyValueCannotBeStored(text);
    return words.empty() ? CheckValue(entry, text) : words;
}

std::optional<KeyRef> SessionView::Find(const KeyRef& key) const {
    const CZr_PlrFile* file = FileOf(m_session);
    if (!file)
        return std::nullopt;
    if (!key.ByName()) {
        CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
        return EntryAt(*file, key, entry) ? std::optional(key) : std::nullopt;
    }
    return file->FindKey(key);
}

std::vector<SearchHit> SessionView::Search(std::string_view words, std::size_t limit) const {
    std::vector<SearchHit> hits;
    CZr_PlrFile* file = FileOf(m_session);
    if (!file)
        return hits;
    // Values change as the user edits: indexed as they are now.
    KeySearch search;
    search.Index(*file);
    for (KeySearch::Hit& hit : search.Find(words, limit))
        hits.push_back({hit.key, std::move(hit.label)});
    return hits;
}

std::string SessionView::WhyCannotOpen(const std::filesystem::path& path) {
    return velkin::WhyCannotOpen(path);
}

}  // namespace velkin
