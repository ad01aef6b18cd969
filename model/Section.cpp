#include "model/Section.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "model/InvalidArgument.h"
#include "model/KeyLookup.h"
#include "model/KeyText.h"
#include "model/ValueCheck.h"
#include "profile/AsciiCase.h"
#include "profile/IniDocument.h"
#include "profile/ProfileAccess.h"

namespace {

using velkin::catalogue::KeyInfo;

// The key's text as the editor always read it from its stored value (blanks
// trimmed, quotes kept): without one pair of enclosing quotes unless it holds
// a "//" comment, cut to what the platform's read returns into its buffer.
// None when the file lacks the key.
std::optional<std::string_view> ShownText(std::optional<std::string_view> raw) {
    std::optional<std::string_view> text = velkin::ReadKeyText(raw);
    // The cut comes after the quotes are removed, and the one character less leaves room for the
    // terminating NUL.
    if (text)
        text = text->substr(0, velkin::kProfileBufferSize - 1);
    return text;
}

// The same for one key read alone.
std::optional<std::string_view> ShownText(const velkin::ini::Document* file,
                                          std::string_view section, std::string_view key) {
    const std::optional<std::string_view> name = velkin::ini::NormalKeyName(key);
    // A name that has no normal form is treated like a key the file lacks.
    if (!file || !name)
        return std::nullopt;
    return ShownText(file->RawValue(velkin::ini::NormalSectionName(section), *name));
}

}  // namespace

CZr_Section::CZr_Section(std::string_view name, std::span<const KeyInfo> keys) : m_name(name) {
    m_entries.reserve(keys.size());
    for (const KeyInfo& key : keys)
        m_entries.push_back({&key, {}, {}, std::nullopt});
    m_given = m_entries.size();
}

CZr_Section::CZr_Section(std::string_view name)
    : m_name(name.substr(0, kMaxNameLength)), m_holdsKeys(true) {}

void CZr_Section::CheckIndex(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size()) {
        const std::string what = "key index " + std::to_string(index) + " outside 0 to " +
                                 std::to_string(HighestKeyIndex()) + " of section " + m_name;
        throw velkin::InvalidArgument(what.c_str());
    }
}

bool CZr_Section::CopyEntry(std::int32_t index, CZr_KeyEntry& target) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size())
        return false;
    const Entry& entry = m_entries[static_cast<std::size_t>(index)];
    target.m_name.assign(entry.key->name);
    target.m_section.assign(m_name);
    target.m_fileValue.assign(TextOf(entry.value));
    target.m_value.assign(entry.staged ? std::string_view(*entry.staged) : TextOf(entry.value));
    target.m_comment.assign(TextOf(entry.comment));
    target.m_inFile = entry.inFile;
    target.m_range = entry.key->range;
    target.m_type = entry.key->type;
    target.m_origin = entry.key->origin;
    target.m_description.assign(entry.key->description);
    if (entry.key->origin == velkin::KeyOrigin::Inferred) {
        // From the value the file holds; a key the file lacks yet (added,
        // staged) from the value staged.
        target.m_type = velkin::InferKeyType(entry.value.length > 0 || !entry.staged
                                                 ? TextOf(entry.value)
                                                 : std::string_view(*entry.staged));
    }
    return true;
}

std::string_view CZr_Section::KeyName(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size())
        return {};
    return m_entries[static_cast<std::size_t>(index)].key->name;
}

void CZr_Section::StageValue(std::int32_t index, std::string_view value) {
    CheckIndex(index);
    Entry& entry = m_entries[static_cast<std::size_t>(index)];
    entry.staged.emplace(value);
    entry.removal = false;
}

bool CZr_Section::StageRemoval(std::int32_t index) {
    CheckIndex(index);
    Entry& entry = m_entries[static_cast<std::size_t>(index)];
    if (!entry.inFile)
        return false;
    entry.staged.emplace(TextOf(entry.value));
    entry.removal = true;
    return true;
}

bool CZr_Section::RemovalStaged(std::int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_entries.size() &&
           m_entries[static_cast<std::size_t>(index)].removal;
}

void CZr_Section::Unstage(std::int32_t index) {
    CheckIndex(index);
    m_entries[static_cast<std::size_t>(index)].staged.reset();
    m_entries[static_cast<std::size_t>(index)].removal = false;
}

bool CZr_Section::IsStaged(std::int32_t index) const {
    return StagedValue(index) != nullptr;
}

// The pointer leads into the entry itself: it holds until the value is staged again or unstaged,
// or until keys are added or dropped.
const std::string* CZr_Section::StagedValue(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size())
        return nullptr;
    const Entry& entry = m_entries[static_cast<std::size_t>(index)];
    return entry.staged ? &*entry.staged : nullptr;
}

std::size_t CZr_Section::StagedCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(),
                      [](const Entry& entry) { return entry.staged.has_value(); }));
}

bool CZr_Section::ReadInto(Entry& entry, std::optional<std::string_view> text, std::string& texts,
                           std::string_view oldComment) {
    const auto append = [&texts](std::string_view part) {
        const Text placed{static_cast<std::uint32_t>(texts.size()),
                          static_cast<std::uint32_t>(part.size())};
        texts.append(part);
        return placed;
    };
    entry.inFile = text.has_value();
    if (!text) {
        entry.value = {static_cast<std::uint32_t>(texts.size()), 0};
        entry.comment = append(oldComment);
        return false;
    }
    // The value: the part before the comment, every double quote removed.
    const velkin::KeyTextParts parts = velkin::SplitKeyTextParts(*text);
    const std::string_view valuePart = parts.value;
    entry.value.at = static_cast<std::uint32_t>(texts.size());
    for (std::size_t from = 0; from < valuePart.size();) {
        const std::size_t quote = std::min(valuePart.find('"', from), valuePart.size());
        texts.append(valuePart.substr(from, quote - from));
        from = quote + 1;
    }
    entry.value.length = static_cast<std::uint32_t>(texts.size() - entry.value.at);
    entry.comment = append(parts.comment.value_or(oldComment));
    return true;
}

bool CZr_Section::InFile(std::int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_entries.size() &&
           m_entries[static_cast<std::size_t>(index)].inFile;
}

void CZr_Section::Read(velkin::KeyLookup* file) {
    // Every key looked up once; the texts then placed in one allocation.
    static thread_local std::vector<std::optional<std::string_view>> shown;
    shown.clear();
    if (file)
        file->BeginSection(velkin::ini::NormalSectionName(m_name));
    std::size_t length = 0;
    for (const Entry& entry : m_entries) {
        const std::optional<std::string_view> key = velkin::ini::NormalKeyName(entry.key->name);
        shown.push_back(file && key ? ShownText(file->Find(*key)) : std::nullopt);
        length += (shown.back() ? shown.back()->size() : 0) + entry.comment.length;
    }
    std::string texts;
    texts.reserve(length);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i].inFile = ReadInto(m_entries[i], shown[i], texts, TextOf(m_entries[i].comment));
    m_texts = std::move(texts);
}

bool CZr_Section::ReadKey(std::int32_t index, const velkin::ini::Document* file) {
    CheckIndex(index);
    Entry& entry = m_entries[static_cast<std::size_t>(index)];
    // Appended, so that the other keys' texts stay where they are; the old
    // comment is copied first, as the buffer may move.
    const std::string oldComment(TextOf(entry.comment));
    const bool present =
        ReadInto(entry, ShownText(file, m_name, entry.key->name), m_texts, oldComment);
    entry.inFile = present;
    Compact();
    return present;
}

// Unused texts are tolerated up to the size of the used ones plus 4096, so that single reads
// seldom cause a rebuild. With 1000 characters in use, the buffer is rebuilt once it exceeds 6096.
void CZr_Section::Compact() {
    std::size_t used = 0;
    for (const Entry& entry : m_entries)
        used += entry.value.length + entry.comment.length;
    if (m_texts.size() <= 2 * used + 4096)
        return;
    std::string texts;
    texts.reserve(used);
    for (Entry& entry : m_entries) {
        for (Text* text : {&entry.value, &entry.comment}) {
            // The offset is noted before the append but stored after it, since TextOf still needs
            // the old one.
            const std::uint32_t at = static_cast<std::uint32_t>(texts.size());
            texts.append(TextOf(*text));
            text->at = at;
        }
    }
    m_texts = std::move(texts);
}

namespace {

// A held key's name as its index knows it: normal, ASCII letters folded.
std::string Folded(std::string_view normal) {
    std::string folded(normal);
    for (char& c : folded)
        c = velkin::FoldAscii(c);
    return folded;
}

}  // namespace

std::optional<std::int32_t> CZr_Section::FindKey(std::string_view name) const {
    const std::optional<std::string_view> wanted = velkin::ini::NormalKeyName(name);
    if (!wanted || wanted->empty())
        return std::nullopt;
    if (m_given > 0 && m_givenIndex.empty()) {
        m_givenIndex.reserve(m_given);
        for (std::size_t i = 0; i < m_given; ++i) {
            const std::string_view name = m_entries[i].key->name;
            m_givenIndex.emplace_back(
                velkin::catalogue::NameHash({}, velkin::ini::NormalKeyName(name).value_or(name)),
                static_cast<std::int32_t>(i));
        }
        std::sort(m_givenIndex.begin(), m_givenIndex.end());
    }
    const std::uint64_t hash = velkin::catalogue::NameHash({}, *wanted);
    for (auto it = std::lower_bound(m_givenIndex.begin(), m_givenIndex.end(),
                                    std::pair<std::uint64_t, std::int32_t>(hash, 0));
         it != m_givenIndex.end() && it->first == hash; ++it) {
        const std::optional<std::string_view> held =
            velkin::ini::NormalKeyName(m_entries[static_cast<std::size_t>(it->second)].key->name);
        if (held && velkin::EqualFoldedAscii(*held, *wanted))
            return it->second;
    }
    const auto held = m_heldIndex.find(Folded(*wanted));
    if (held == m_heldIndex.end())
        return std::nullopt;
    return held->second;
}

std::optional<std::int32_t> CZr_Section::AddKey(std::string_view name,
                                                const velkin::ini::Document* file) {
    const std::optional<std::string_view> normal = velkin::ini::NormalKeyName(name);
    if (!normal || normal->empty())
        return std::nullopt;
    if (const std::optional<std::int32_t> existing = FindKey(name))
        return existing;
    auto held = std::make_unique<HeldKey>();
    held->name.assign(name);
    held->info.sectionIndex = -1;
    held->info.keyIndex = static_cast<std::int32_t>(m_entries.size());
    held->info.section = m_name;
    held->info.name = held->name;
    // What a `*.keys` line says of it, else what its value says.
    if (const KeyInfo* described = velkin::catalogue::FindDescribed(m_name, name)) {
        held->info.type = described->type;
        held->info.range = described->range;
        held->info.origin = velkin::KeyOrigin::KeysFile;
        held->description.assign(described->description);
        held->info.description = held->description;
    } else {
        held->info.type = KeyType::TextString;
        held->info.origin = velkin::KeyOrigin::Inferred;
    }
    const std::uint32_t end = static_cast<std::uint32_t>(m_texts.size());
    m_entries.push_back({&held->info, {end, 0}, {end, 0}, std::nullopt});
    m_heldKeys.push_back(std::move(held));
    const std::int32_t index = HighestKeyIndex();
    m_heldIndex.emplace(Folded(*normal), index);
    if (file)
        ReadKey(index, file);  // a key the file lacks starts empty
    return index;
}

void CZr_Section::DropUnstaged() {
    std::size_t kept = m_given;
    bool dropped = false;
    for (std::size_t i = m_given; i < m_entries.size(); ++i) {
        if (!m_entries[i].staged && !m_entries[i].inFile) {
            dropped = true;
            continue;
        }
        if (kept != i) {
            m_entries[kept] = std::move(m_entries[i]);
            m_heldKeys[kept - m_given] = std::move(m_heldKeys[i - m_given]);
            m_heldKeys[kept - m_given]->info.keyIndex = static_cast<std::int32_t>(kept);
        }
        ++kept;
    }
    if (!dropped)
        return;
    m_entries.resize(kept);
    m_heldKeys.resize(kept - m_given);
    m_heldIndex.clear();
    for (std::size_t i = m_given; i < m_entries.size(); ++i)
        m_heldIndex.emplace(Folded(*velkin::ini::NormalKeyName(m_entries[i].key->name)),
                            static_cast<std::int32_t>(i));
    Compact();
}

// The cursor advances even without a buffer. A buffer of 4 gets "Wid" and the NUL for a key named
// Width. The call that returns false leaves the buffer as it was.
bool CZr_Section::NextKeyName(char* buffer, std::size_t bufferSize) {
    if (m_keyCursor < 0 || static_cast<std::size_t>(m_keyCursor) >= m_entries.size()) {
        m_keyCursor = 0;
        return false;
    }
    const std::string_view name = KeyName(m_keyCursor);
    if (buffer && bufferSize > 0) {
        const std::size_t length = std::min(name.size(), bufferSize - 1);
        std::memcpy(buffer, name.data(), length);
        buffer[length] = '\0';
    }
    ++m_keyCursor;
    return true;
}
