/*
 * Reads a profile's keys and finds them by name, value and comment held apart. Names go through
 * Normal and texts through Fill, so that listing and lookup judge them alike. ReadProfileKeys
 * builds one list, the whole catalogue first and the file's other keys after it, with a sorted
 * index of hashes over those others for Find. ProfileKeyReader answers from an open document
 * instead and keeps only the catalogue's part, built on first need; until Open succeeds it finds
 * nothing. The functions at the end compare names and settle a key's type and origin.
 */
#include "player/ProfileKeys.h"

#include <algorithm>

#include "lang/Texts.h"
#include "model/KeyText.h"
#include "model/ValueCheck.h"
#include "profile/AsciiCase.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"
#include "profile/ProfileImage.h"

namespace velkin {
namespace {

using IndexEntry = std::pair<std::uint64_t, std::uint32_t>;

// Section and key as a reader compares them: blanks around them and a key's
// trailing '=' run do not count (nor ASCII case, in NameHash and Matches).
struct Names {
    std::string_view section;
    std::string_view key;

    bool Matches(const Names& other) const {
        return EqualFoldedAscii(section, other.section) && EqualFoldedAscii(key, other.key);
    }
    std::uint64_t Hash() const { return catalogue::NameHash(section, key); }
};

// None for a key name no read can find.
std::optional<Names> Normal(std::string_view section, std::string_view key) {
    const std::optional<std::string_view> keyName = ini::NormalKeyName(key);
    if (!keyName)
        return std::nullopt;
    return Names{ini::NormalSectionName(section), *keyName};
}

// Value and comment of the key from the text a read of it returns.
void Fill(ProfileKey& key, std::string_view raw) {
    // When the text cannot be read as a value the key stays untouched, so its value remains none,
    // which callers take as absent. A text such as 12 // metres gives the value 12 and the comment
    // metres; blanks alone before a comment give an empty value, not none.
    const std::optional<std::string_view> text = ReadKeyText(raw);
    if (!text)
        return;
    const KeyText split = SplitKeyText(*text);
    key.value = std::string(ini::Trim(split.value));
    if (split.comment)
        key.comment = ini::Trim(*split.comment);
}

// The key of the list with these names, found through its index.
const ProfileKey* FindIn(const std::vector<ProfileKey>& keys, std::span<const IndexEntry> index,
                         const Names& wanted) {
    const std::uint64_t hash = wanted.Hash();
    // Entries sort by hash and then by position, so position 0 makes the search land on the first
    // entry with this hash.
    auto it = std::lower_bound(index.begin(), index.end(), IndexEntry{hash, 0});
    for (; it != index.end() && it->first == hash; ++it) {
        const ProfileKey& candidate = keys[it->second];
        // Different names can share a hash, so the names themselves decide. The list keeps the
        // file's spelling, which has to be normalised again before it is compared.
        const std::optional<Names> names = Normal(candidate.section, candidate.key);
        if (names && names->Matches(wanted))
            return &candidate;
    }
    return nullptr;
}

// The catalogue's key so named, in a list that begins with the catalogue.
const ProfileKey* FindInCatalogue(const std::vector<ProfileKey>& keys, const Names& wanted) {
    const CatalogueInfo* known = catalogue::FindKey(wanted.section, wanted.key);
    if (!known)
        return nullptr;
    // The place in the catalogue is the place in the list: the catalogue's third key is at
    // distance 2 and so is keys[2]. Anything that leaves out or reorders a catalogue key while the
    // list is built breaks this.
    return &keys[static_cast<std::size_t>(known - catalogue::AllKeys().data())];
}

}  // namespace

const ProfileKey* ProfileKeys::Find(std::string_view section, std::string_view key) const {
    const std::optional<Names> wanted = Normal(section, key);
    if (!wanted)
        return nullptr;
    // Catalogue keys are not in m_index, so they must be tried here. One is returned even when the
    // file lacks it, its value then being none; a caller has to look at the value, not just the
    // pointer.
    if (const ProfileKey* known = FindInCatalogue(m_keys, *wanted))
        return known;
    return FindIn(m_keys, m_index, *wanted);
}

bool ReadProfileKeys(const std::filesystem::path& path, ProfileKeys& keys, std::string* reason) {
    std::string bytes;
    if (!ProfileReadFile(path, bytes, reason))
        return false;
    auto file = std::make_shared<const ini::Document>(std::move(bytes));
    if (file->TextEncoding() == ini::Encoding::Utf16) {
        if (reason)
            *reason = lang::Format("profile.utf16.keys", {PathForMessage(path)});
        return false;
    }
    if (!file->Usable()) {  // no read finds a key in it either
        if (reason)
            *reason = lang::Format("profile.too-large.quoted", {PathForMessage(path)});
        return false;
    }

    // Everything that can fail is done before keys is touched, so a false return leaves the
    // caller's list as it was. A file that is not a profile is no failure here: the reason is
    // stored and the keys are read all the same.
    const std::span<const CatalogueInfo> declared = catalogue::AllKeys();
    const std::vector<ini::Document::KeyLine> lines = file->KeyLines();
    keys.m_notAProfile = WhyNotAProfile(file->Bytes(), path);
    keys.m_file = file;
    keys.m_keys.clear();
    keys.m_index.clear();
    // Room for the most the list can hold, as each line adds at most one key.
    keys.m_keys.reserve(declared.size() + lines.size());
    for (const CatalogueInfo& info : declared) {
        ProfileKey& key = keys.m_keys.emplace_back();
        key.section = info.section;
        key.key = info.name;
        key.catalogue = &info;
        const Names names = *Normal(info.section, info.name);
        // A key the file lacks stays in the list without a value, which keeps positions equal to
        // the catalogue's.
        if (const std::optional<std::string_view> raw = file->RawValue(names.section, names.key))
            Fill(key, *raw);
    }
    keys.m_catalogueCount = keys.m_keys.size();

    // A line is listed when it is the one a read of its key finds: not a
    // later line of the same key, nor one of a repeated section.
    for (const ini::Document::KeyLine& line : lines) {
        const std::optional<Names> names = Normal(line.section, line.key);
        if (!names || names->key.empty())
            continue;
        if (catalogue::FindKey(names->section, names->key))
            continue;  // listed with the catalogue
        const std::optional<std::string_view> raw = file->RawValue(names->section, names->key);
        // The addresses are compared, not the texts: when a key stands on two lines with the same
        // value, only the line that the read returned matches, and the other is passed over.
        if (!raw || raw->data() != line.value.data())
            continue;
        ProfileKey key{line.section, line.key, std::nullopt, {}, nullptr,
                       catalogue::FindDescribed(names->section, names->key)};
        Fill(key, *raw);
        if (key.value) {
            // The size before the push is the position the key is about to get: after a catalogue
            // of 500 keys the first other key is entered as 500. Swapping the two steps would make
            // each entry point one too far.
            keys.m_index.emplace_back(names->Hash(),
                                      static_cast<std::uint32_t>(keys.m_keys.size()));
            keys.m_keys.push_back(std::move(key));
        }
    }
    // FindIn searches by halves, which needs the index in order.
    std::sort(keys.m_index.begin(), keys.m_index.end());
    return true;
}

bool ProfileKeyReader::Open(const std::filesystem::path& path, std::string* reason, bool lazily) {
    // Closing first means that a failed Open leaves the reader closed rather than still on the
    // earlier file.
    Close();
    std::shared_ptr<const ini::Document> file =
        lazily ? ShareProfileImageLazily(path, reason) : ShareProfileImage(path, reason);
    if (!file)
        return false;
    if (file->TextEncoding() == ini::Encoding::Utf16) {
        if (reason)
            *reason = lang::Format("profile.utf16.keys", {PathForMessage(path)});
        return false;
    }
    m_path = path;
    m_file = std::move(file);
    return true;
}

void ProfileKeyReader::Close() {
    m_file.reset();
    // Assigning a new vector gives the memory back, where clear() would keep it. Spans from
    // Catalogue() end here, and the empty list makes the next call build it afresh for the file
    // then open.
    m_catalogue = std::vector<ProfileKey>();
}

std::span<const ProfileKey> ProfileKeyReader::Catalogue() {
    // An empty list stands for one not built yet, so the file is read for it once and later calls
    // return the same keys.
    if (m_catalogue.empty() && m_file) {
        const std::span<const CatalogueInfo> declared = catalogue::AllKeys();
        m_catalogue.reserve(declared.size());
        for (const CatalogueInfo& info : declared) {
            ProfileKey& key = m_catalogue.emplace_back();
            key.section = info.section;
            key.key = info.name;
            key.catalogue = &info;
            const Names names = *Normal(info.section, info.name);
            if (const std::optional<std::string_view> raw =
                    m_file->RawValue(names.section, names.key))
                Fill(key, *raw);
        }
    }
    return m_catalogue;
}

void ProfileKeyReader::ForEachOther(void (*visit)(void*, const ProfileKey&), void* context) const {
    if (!m_file)
        return;
    // The lines a read finds, as ReadProfileKeys takes them.
    m_file->ForEachFoundKey([&](const ini::Document::KeyLine& line) {
        const std::optional<Names> names = Normal(line.section, line.key);
        if (!names || names->key.empty() || catalogue::FindKey(names->section, names->key))
            return;
        ProfileKey key{line.section, line.key, std::nullopt, {}, nullptr,
                       catalogue::FindDescribed(names->section, names->key)};
        Fill(key, line.value);
        // The key exists only during this call; a visitor that wants to keep it has to copy it.
        if (key.value)
            visit(context, key);
    });
}

namespace {

// The line of a key outside the catalogue: listed under its section's name
// to the first ']', and found by that name.
std::optional<ini::Document::KeyLine> OtherKeyLine(const ini::Document& file, const Names& wanted) {
    if (wanted.key.empty())
        return std::nullopt;
    std::optional<ini::Document::KeyLine> line = file.FindLine(wanted.section, wanted.key);
    // A line listed under another section name counts as not found, so that a lookup does not give
    // a key which the listing shows elsewhere.
    if (!line || !EqualFoldedAscii(line->section, wanted.section))
        return std::nullopt;
    return line;
}

}  // namespace

std::optional<std::string> ProfileKeyReader::Value(std::string_view section,
                                                   std::string_view key) const {
    const std::optional<Names> wanted = Normal(section, key);
    if (!wanted || !m_file)
        return std::nullopt;
    ProfileKey found;
    if (const CatalogueInfo* info = catalogue::FindKey(wanted->section, wanted->key)) {
        // Read by the catalogue's spelling, as Catalogue() does, so both give the same value. Only
        // this one key is read; the whole list is not built for it.
        const Names names = *Normal(info->section, info->name);
        if (const std::optional<std::string_view> raw = m_file->RawValue(names.section, names.key))
            Fill(found, *raw);
        return found.value;
    }
    const std::optional<ini::Document::KeyLine> line = OtherKeyLine(*m_file, *wanted);
    if (!line)
        return std::nullopt;
    Fill(found, line->value);
    return found.value;
}

std::optional<ProfileKey> ProfileKeyReader::Find(std::string_view section, std::string_view key) {
    const std::optional<Names> wanted = Normal(section, key);
    if (!wanted || !m_file)
        return std::nullopt;
    // This builds the catalogue's list if need be and returns a copy of its entry, which may have
    // no value. A key outside the catalogue is returned only with one.
    if (const CatalogueInfo* info = catalogue::FindKey(wanted->section, wanted->key))
        return Catalogue()[static_cast<std::size_t>(info - catalogue::AllKeys().data())];
    // Listed only when a read gives a value.
    const std::optional<ini::Document::KeyLine> line = OtherKeyLine(*m_file, *wanted);
    if (!line)
        return std::nullopt;
    ProfileKey found{line->section, line->key, std::nullopt, {}, nullptr,
                     catalogue::FindDescribed(wanted->section, wanted->key)};
    Fill(found, line->value);
    if (!found.value)
        return std::nullopt;
    return found;
}

std::string_view ProfileKeyReader::Bytes() const {
    return m_file ? std::string_view(m_file->Bytes()) : std::string_view();
}

std::string ProfileKeyReader::NotAProfile() const {
    return m_file ? WhyImageIsNotAProfile(*m_file, m_path) : std::string();
}

std::optional<std::pair<std::string_view, std::string_view>> CatalogueNames(
    std::string_view section, std::string_view key) {
    const std::optional<Names> wanted = Normal(section, key);
    if (!wanted)
        return std::nullopt;
    // No file is read: the catalogue's keys are the same for every file.
    if (const CatalogueInfo* info = catalogue::FindKey(wanted->section, wanted->key))
        return std::pair<std::string_view, std::string_view>(info->section, info->name);
    return std::nullopt;
}

bool SameSection(std::string_view a, std::string_view b) {
    return EqualFoldedAscii(ini::NormalSectionName(a), ini::NormalSectionName(b));
}

bool SameKeyName(std::string_view a, std::string_view b) {
    const std::optional<std::string_view> keyA = ini::NormalKeyName(a),
                                          keyB = ini::NormalKeyName(b);
    // Two empty names are not the same key. Testing keyA is enough, since an empty keyB cannot
    // equal a name that is not empty.
    return keyA && keyB && !keyA->empty() && EqualFoldedAscii(*keyA, *keyB);
}

std::optional<std::string> ShownValue(std::string_view stored) {
    ProfileKey key;
    // The same path as a value read from a file, so a staged 5 // fast compares equal to a plain 5
    // in a profile.
    Fill(key, ini::Trim(stored));
    return key.value;
}

KeyType TypeOf(const ProfileKey& key) {
    // The catalogue's own entry goes before a described one; without either, the type is guessed
    // from the value, an absent value counting as empty text.
    if (const CatalogueInfo* info = key.catalogue ? key.catalogue : key.described)
        return info->type;
    return InferKeyType(key.value.value_or(""));
}

KeyOrigin OriginOf(const ProfileKey& key) {
    if (const CatalogueInfo* info = key.catalogue ? key.catalogue : key.described)
        return info->origin;
    return KeyOrigin::Inferred;
}

CZr_KeyEntry EntryOf(const ProfileKey& key) {
    const CatalogueInfo* info = key.catalogue ? key.catalogue : key.described;
    CZr_KeyEntry entry(key.section, key.key, TypeOf(key), info ? info->range : catalogue::Range{});
    // An absent value becomes empty text, so the entry no longer tells a missing key from an empty
    // one; that has to be asked of the ProfileKey.
    entry.m_value = key.value.value_or("");
    entry.m_comment = key.comment;
    entry.m_origin = OriginOf(key);
    if (info)
        entry.m_description = info->description;
    return entry;
}

}  // namespace velkin
