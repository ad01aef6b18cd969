/*
 * Keeps presets as files in an ordered list of folders and merges several of them into one set of
 * values. List is the base: Find searches its result, and Rename and Delete act on the file Find
 * gives them. Save, SaveText and Import meet in Keep, which checks the name and then tries one
 * target after another. The merging is done by two classes with the same rules: Stacker collects
 * the values in a list, StreamedPresetStack keeps the opened files and hands the values out one at
 * a time. Both apply the presets a preset uses before its own values, and stop at the first
 * problem.
 */
#include "player/PresetStore.h"

#include <algorithm>
#include <map>
#include <span>
#include <utility>

#include "lang/Texts.h"
#include "profile/AsciiCase.h"
#include "profile/CodePage.h"
#include "profile/FileRead.h"
#include "profile/Folders.h"
#include "profile/IniDocument.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"

namespace velkin {
namespace {

namespace fs = std::filesystem;

bool SameName(std::string_view a, std::string_view b) {
    return EqualFoldedAscii(a, b);
}

// Where one name is the start of the other, the shorter comes first: "Bass" is before "bass2", as
// four bytes fold alike and then 4 < 5. The bytes are compared unsigned, since a signed char would
// put the bytes of non-ASCII letters (0x80 and up) before the ASCII ones.
bool LessName(const std::string& a, const std::string& b) {
    const std::size_t size = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < size; ++i) {
        const char x = FoldAscii(a[i]), y = FoldAscii(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    return a.size() < b.size();
}

// The name must be longer than the extension, so a file called just ".plr" is no preset; the same
// test keeps the subtraction below from wrapping. A name that gives no UTF-8 text is passed over.
bool IsPresetFile(const fs::path& name) {
    const std::optional<std::string> text = PathUtf8(name);
    return text && text->size() > kPresetExtension.size() &&
           EqualFoldedAscii(std::string_view(*text).substr(text->size() - kPresetExtension.size()),
                            kPresetExtension);
}

// Where a key is kept in a stack: by its catalogue address, or its names.
std::string StackKey(const PresetValue& value) {
    if (value.catalogue)
        return std::to_string(value.catalogue->sectionIndex) + ":" +
               std::to_string(value.catalogue->keyIndex);
    // The "*" keeps these keys apart from those of the catalogue, which are two indexes such as
    // "3:12".
    std::string key = "*";
    for (const char c : ini::NormalSectionName(value.section))
        key += FoldAscii(c);
    // Marks where the section ends: without it section "ab" with key "c" and section "a" with key
    // "bc" would share one entry.
    key += ']';
    for (const char c : ini::NormalKeyName(value.key).value_or(value.key))
        key += FoldAscii(c);
    return key;
}

// One run of stacking: Apply for each name until one returns false, then Result once. After a
// failure m_chain still holds the presets that were being applied, so a further Apply could report
// a loop that is not there.
class Stacker {
public:
    explicit Stacker(const PresetStore& store) : m_store(store) {}

    // Goes depth first: the presets used, with theirs, are applied before this one's values, so
    // its own values win over theirs. A preset reached by two ways is applied both times and
    // stands twice in applied.
    bool Apply(const std::string& name, const std::string& usedBy) {
        for (std::size_t i = 0; i < m_chain.size(); ++i) {
            if (!SameName(m_chain[i], name))
                continue;
            // Only the links from the repeated preset on belong to the loop: with A, B, C in the
            // chain and B asked for again, i is 1 and the text names B, C and then B.
            std::string loop;
            for (std::size_t j = i; j < m_chain.size(); ++j)
                loop += lang::Format("preset.loop.link", {m_chain[j]});
            return Fail(PresetStack::Problem::Loop, lang::Format("preset.loop", {loop, name}));
        }
        const std::optional<PresetEntry> entry = m_store.Find(name);
        if (!entry) {
            m_stack.missing = name;
            m_stack.missingUsedBy = usedBy;
            return Fail(PresetStack::Problem::Missing,
                        usedBy.empty() ? lang::Format("preset.missing", {name})
                                       : lang::Format("preset.missing.used-by", {name, usedBy}));
        }
        Preset preset;
        std::string why;
        if (!ReadPreset(entry->file, preset, &why))
            return Fail(PresetStack::Problem::Unreadable,
                        lang::Format("preset.unusable", {entry->name, why}));
        // The entry has to stay while the used presets are applied, since the loop test looks at
        // nothing but the chain. It is popped afterwards, so two presets may use the same third
        // one without that counting as a loop.
        m_chain.push_back(entry->name);
        for (const std::string& used : preset.uses) {
            if (!Apply(used, entry->name))
                return false;
        }
        m_chain.pop_back();
        for (PresetValue& value : preset.values) {
            // m_where holds places in m_stack.values and not pointers, because the vector moves
            // its elements as it grows; size() is the place a new value is about to get. For a
            // known key only the value is replaced, so its spelling and place stay those of the
            // preset that named it first.
            const auto [at, added] = m_where.try_emplace(StackKey(value), m_stack.values.size());
            if (added)
                m_stack.values.push_back(std::move(value));
            else
                m_stack.values[at->second].value = std::move(value.value);
        }
        m_stack.applied.push_back(entry->name);
        return true;
    }

    // Moves the stack out, hence callable on an rvalue only. After a problem the reason stays but
    // the half-made values go. The sort changes the places, so m_where no longer fits once this
    // has run.
    PresetStack Result() && {
        if (m_stack.problem != PresetStack::Problem::None) {
            m_stack.values.clear();
            m_stack.applied.clear();
        }
        // Catalogue order, then the other keys as the presets first named them.
        std::stable_sort(m_stack.values.begin(), m_stack.values.end(),
                         [](const PresetValue& a, const PresetValue& b) {
                             // Reached when at least one key is outside the catalogue. Two such
                             // keys count as equal, and the stable sort then leaves them in their
                             // order.
                             if (!a.catalogue || !b.catalogue)
                                 return a.catalogue && !b.catalogue;
                             return std::pair(a.catalogue->sectionIndex, a.catalogue->keyIndex) <
                                    std::pair(b.catalogue->sectionIndex, b.catalogue->keyIndex);
                         });
        return std::move(m_stack);
    }

private:
    bool Fail(PresetStack::Problem problem, std::string reason) {
        m_stack.problem = problem;
        m_stack.reason = std::move(reason);
        return false;
    }

    const PresetStore& m_store;
    PresetStack m_stack;
    std::vector<std::string> m_chain;  // the presets being applied, outermost first
    std::map<std::string, std::size_t> m_where;
};

}  // namespace

// An empty folder is dropped because an empty path joined with a file name is just that name,
// which would be looked for in the current directory.
PresetStore::PresetStore(std::vector<fs::path> folders) {
    for (fs::path& folder : folders) {
        if (!folder.empty())
            m_folders.push_back(std::move(folder));
    }
}

std::optional<fs::path> PresetStore::ExistingFolder() const {
    for (const fs::path& folder : m_folders) {
        if (Examine(folder).kind == FileKind::Folder)
            return folder;
    }
    return std::nullopt;
}

// With "Bass.plr" in the first folder and "bass.plr" in the second, only the first is listed: the
// folders are walked in order and a name already taken is skipped.
std::vector<PresetEntry> PresetStore::List() const {
    std::vector<PresetEntry> entries;
    for (const fs::path& folder : m_folders) {
        for (const FolderEntry& item : ListFolder(folder)) {
            if (item.folder || !IsPresetFile(item.name))
                continue;
            // stem() takes off the last extension only, so "v1.5.plr" is listed as "v1.5".
            std::string name = PathUtf8(item.name.stem()).value_or("");
            if (name.empty() || std::any_of(entries.begin(), entries.end(),
                                            [&](const auto& e) { return SameName(e.name, name); }))
                continue;
            entries.push_back({std::move(name), folder / item.name});
        }
    }
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const PresetEntry& a, const PresetEntry& b) { return LessName(a.name, b.name); });
    return entries;
}

// Lists the folders again at each call. The wanted name is trimmed, while the files' names are
// compared with their blanks.
std::optional<PresetEntry> PresetStore::Find(std::string_view name) const {
    const std::string wanted(ini::Trim(name));
    for (PresetEntry& entry : List()) {
        if (SameName(entry.name, wanted))
            return std::move(entry);
    }
    return std::nullopt;
}

PresetStore::Saved PresetStore::Save(const Preset& preset, bool replace, fs::path* written,
                                     std::string* reason) const {
    return Keep(preset.name, PresetText(preset), replace, written, reason);
}

PresetStore::Saved PresetStore::SaveText(const std::string& name, const std::string& bytes,
                                         bool replace, fs::path* written,
                                         std::string* reason) const {
    return Keep(name, bytes, replace, written, reason);
}

// written and reason may be null. written is set on success only, and then tells which of the
// targets took the bytes.
PresetStore::Saved PresetStore::Keep(const std::string& name, const std::string& bytes,
                                     bool replace, fs::path* written, std::string* reason) const {
    const std::string why = WhyNotAPresetName(name);
    if (!why.empty()) {
        if (reason)
            *reason = why;
        return Saved::BadName;
    }
    const std::optional<PresetEntry> existing = Find(name);
    if (existing && !replace) {
        if (reason)
            *reason = lang::Format("preset.exists", {existing->name});
        return Saved::Exists;
    }
    // Over the preset of that name where it is, else in the first folder
    // that takes it.
    std::vector<fs::path> targets;
    // Tried first, so a preset found in a later folder is replaced there and not doubled in an
    // earlier one while its own file can be written.
    if (existing)
        targets.push_back(existing->file);
    for (const fs::path& folder : m_folders)
        targets.push_back(PresetFileIn(folder, name));
    std::string failures;
    for (const fs::path& target : targets) {
        std::string failure;
        // A target that fails does not end the search: its reason is kept as one more line and the
        // next folder gets its turn.
        if (!MakeFolders(target.parent_path())) {
            failures +=
                lang::Format("preset.folder.create", {PathForMessage(target.parent_path())});
            failures += '\n';
            continue;
        }
        if (!ProfileReplaceFile(target, bytes, &failure)) {
            failures += failure + "\n";
            continue;
        }
        if (written)
            *written = target;
        return Saved::Written;
    }
    // With no target at all there is no failure to report yet. By now the text ends in a line
    // break in each case, so pop_back has a character to remove.
    if (failures.empty())
        failures = lang::Text("preset.no-folder") + '\n';
    failures.pop_back();
    if (reason)
        *reason = failures;
    return Saved::Failed;
}

// The refusals come before the first write, so a bad or taken name or an unreadable file leaves
// the folder as it was.
PresetStore::Saved PresetStore::Rename(std::string_view from, std::string_view to,
                                       std::string* reason) const {
    const std::optional<PresetEntry> entry = Find(from);
    if (!entry) {
        if (reason)
            *reason = lang::Format("preset.missing", {from});
        return Saved::Failed;
    }
    const std::string why = WhyNotAPresetName(to);
    if (!why.empty()) {
        if (reason)
            *reason = why;
        return Saved::BadName;
    }
    const std::optional<PresetEntry> other = Find(to);
    // Find ignores ASCII case, so renaming "bass" to "Bass" finds the preset itself; comparing the
    // files lets that through.
    if (other && other->file != entry->file) {
        if (reason)
            *reason = lang::Format("preset.exists", {other->name});
        return Saved::Exists;
    }
    Preset preset;
    if (!ReadPreset(entry->file, preset, reason))
        return Saved::Failed;
    std::string bytes;
    if (!ProfileReadFile(entry->file, bytes, reason))
        return Saved::Failed;
    // The header names the preset: it follows the new name; a file without
    // one keeps its bytes.
    const PresetHeader header = ReadPresetHeader(bytes);
    if (header.name) {
        // ReadPresetHeader takes a name from the very first line only, so the text up to the first
        // line break is what gets replaced, and the rest is carried over byte for byte. The new
        // name needs no flattening, as WhyNotAPresetName has refused control characters.
        const std::size_t end = bytes.find('\n');
        bytes = std::string(kPresetHeader) +
                ProfileCodePage().FromUtf8(to).value_or(std::string(to)) + "\r\n" +
                (end == std::string::npos ? "" : bytes.substr(end + 1));
    }
    const fs::path target = PresetFileIn(entry->file.parent_path(), to);
    // This case needs its own way: where the file system ignores case, target and the old path are
    // one file, and the write and removal further down would delete the preset just written.
    if (SameName(entry->name, to)) {
        // Another case of the same name: the same file, renamed in place.
        if (!ProfileReplaceFile(entry->file, bytes, reason))
            return Saved::Failed;
        std::error_code error;
        fs::rename(entry->file, target, error);
        return Saved::Written;
    }
    // The new file is written before the old one is removed, so a failed write loses nothing. If
    // the removal fails both files remain, and the reason names the two.
    if (!ProfileReplaceFile(target, bytes, reason))
        return Saved::Failed;
    if (!RemoveFile(entry->file)) {
        if (reason)
            *reason = lang::Format("preset.moved.not-removed",
                                   {PathForMessage(target), PathForMessage(entry->file)});
        return Saved::Failed;
    }
    return Saved::Written;
}

// Removes only the file that Find sees. A preset of the same name in a later folder, hidden until
// now, is listed from then on.
bool PresetStore::Delete(std::string_view name, std::string* reason) const {
    const std::optional<PresetEntry> entry = Find(name);
    if (!entry) {
        if (reason)
            *reason = lang::Format("preset.missing", {name});
        return false;
    }
    if (!RemoveFile(entry->file)) {
        if (reason)
            *reason = lang::Format("preset.file.not-removed", {PathForMessage(entry->file)});
        return false;
    }
    return true;
}

// ReadPreset serves as the check and gives the name, which is the file's own. What is kept are the
// raw bytes, so comments and layout survive that PresetText would not write.
PresetStore::Saved PresetStore::Import(const fs::path& file, bool replace,
                                       std::string* reason) const {
    Preset preset;
    if (!ReadPreset(file, preset, reason))
        return Saved::Failed;
    std::string bytes;
    if (!ProfileReadFile(file, bytes, reason))
        return Saved::Failed;
    return Keep(preset.name, bytes, replace, nullptr, reason);
}

namespace {

// A key outside the catalogue as a stack tells it from another: by its
// names, blanks around them and ASCII case aside (StackKey's).
std::uint64_t OtherHash(std::string_view section, std::string_view key) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&](std::string_view text) {
        for (const char c : text) {
            hash ^= static_cast<unsigned char>(FoldAscii(c));
            hash *= 1099511628211ull;
        }
    };
    add(ini::NormalSectionName(section));
    add("]");
    add(ini::NormalKeyName(key).value_or(key));
    return hash;
}

// Settles whether two keys with one hash are really the same key.
bool SameOther(std::string_view sectionA, std::string_view keyA, std::string_view sectionB,
               std::string_view keyB) {
    return EqualFoldedAscii(ini::NormalSectionName(sectionA), ini::NormalSectionName(sectionB)) &&
           EqualFoldedAscii(ini::NormalKeyName(keyA).value_or(keyA),
                            ini::NormalKeyName(keyB).value_or(keyB));
}

}  // namespace

// m_catalogue gets one slot for each catalogue key, empty until a preset gives it a value. After a
// problem the slots may be partly filled; ForEach then visits nothing.
StreamedPresetStack::StreamedPresetStack(const PresetStore& store,
                                         const std::vector<std::string>& names)
    : m_store(store), m_catalogue(catalogue::AllKeys().size()) {
    for (const std::string& name : names) {
        if (!Apply(name, ""))
            break;
    }
    if (m_outcome.problem != PresetStack::Problem::None)
        m_outcome.applied.clear();
}

bool StreamedPresetStack::Fail(PresetStack::Problem problem, std::string reason) {
    m_outcome.problem = problem;
    m_outcome.reason = std::move(reason);
    return false;
}

bool StreamedPresetStack::Apply(const std::string& name, const std::string& usedBy) {
    // The checks and their order as the Stacker's, which Stack uses.
    for (std::size_t i = 0; i < m_chain.size(); ++i) {
        if (!SameName(m_chain[i], name))
            continue;
        std::string loop;
        for (std::size_t j = i; j < m_chain.size(); ++j)
            loop += "\"" + m_chain[j] + "\" uses ";
        return Fail(PresetStack::Problem::Loop,
                    "The presets use one another in a loop: " + loop + "\"" + name + "\".");
    }
    const std::optional<PresetEntry> entry = m_store.Find(name);
    if (!entry) {
        m_outcome.missing = name;
        m_outcome.missingUsedBy = usedBy;
        return Fail(PresetStack::Problem::Missing,
                    "There is no preset \"" + name + "\"" +
                        (usedBy.empty() ? "" : " (\"" + usedBy + "\" uses it)") + ".");
    }
    // Read as ReadPreset reads it, with its reasons.
    auto preset = std::make_unique<ProfileKeyReader>();
    std::string why;
    const bool open = preset->Open(entry->file, &why);
    // A file can open and still be no profile, so an empty reason is needed as well as a
    // successful Open.
    if (open && !preset->NotAProfile().empty())
        why = preset->NotAProfile() + " It is no preset.";
    if (!open || !why.empty())
        return Fail(PresetStack::Problem::Unreadable,
                    "The preset \"" + entry->name + "\" cannot be used: " + why);
    const PresetHeader header = ReadPresetHeader(preset->Bytes());
    m_chain.push_back(entry->name);
    for (const std::string& used : header.uses) {
        if (!Apply(used, entry->name))
            return false;
    }
    m_chain.pop_back();
    // Place i here must be place i of catalogue::AllKeys(), as ForEach looks the names up by it. A
    // key this preset does not set keeps the value of an earlier one.
    const std::span<const ProfileKey> known = preset->Catalogue();
    for (std::size_t i = 0; i < known.size(); ++i) {
        if (known[i].value)
            m_catalogue[i] = *known[i].value;
    }
    preset->ForEachOther([&](const ProfileKey& key) {
        if (!key.value)
            return;
        const std::uint64_t hash = OtherHash(key.section, key.key);
        // The stored number is the place the key gets from the push_back below, so nothing may be
        // added to m_others in between.
        const auto [first, added] =
            m_byName.try_emplace(hash, static_cast<std::uint32_t>(m_others.size()));
        if (!added) {
            // Follows the keys of one hash. If the hash leads to place 1, whose names differ and
            // whose next is UINT32_MAX, and m_others holds 3 keys, then next becomes 3 and the new
            // key is pushed to place 3.
            for (std::uint32_t at = first->second;; at = m_others[at].next) {
                Other& other = m_others[at];
                if (SameOther(other.section, other.key, key.section, key.key)) {
                    other.value = *key.value;
                    return;
                }
                if (other.next == UINT32_MAX) {
                    other.next = static_cast<std::uint32_t>(m_others.size());
                    break;
                }
            }
        }
        m_others.push_back({key.section, key.key, *key.value, UINT32_MAX});
    });
    // The reader must live as long as m_others, whose names are views into its image. Moving the
    // unique_ptr leaves the reader itself where it is.
    m_presets.push_back(std::move(preset));
    m_outcome.applied.push_back(entry->name);
    return true;
}

void StreamedPresetStack::ForEach(const std::function<void(const PresetValue&)>& visit) const {
    if (m_outcome.problem != PresetStack::Problem::None)
        return;
    // Catalogue order, then the other keys as the presets first named them.
    const std::span<const CatalogueInfo> all = catalogue::AllKeys();
    // Sorts places and not values, so no value is copied before its visit.
    std::vector<std::uint32_t> order;
    for (std::uint32_t i = 0; i < m_catalogue.size(); ++i) {
        if (m_catalogue[i])
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::pair(all[a].sectionIndex, all[a].keyIndex) <
               std::pair(all[b].sectionIndex, all[b].keyIndex);
    });
    // One value is filled again for each visit, so a visitor that wants to keep it has to copy it.
    PresetValue value;
    for (const std::uint32_t i : order) {
        value.section = all[i].section;
        value.key = all[i].name;
        value.value = *m_catalogue[i];
        value.catalogue = &all[i];
        visit(value);
    }
    // Cleared once for the whole loop, or the other keys would carry the last catalogue key's
    // entry.
    value.catalogue = nullptr;
    for (const Other& other : m_others) {
        value.section = other.section;
        value.key = other.key;
        value.value = other.value;
        visit(value);
    }
}

// Stops at the first name that fails; Result then gives the problem without values.
PresetStack PresetStore::Stack(const std::vector<std::string>& names) const {
    Stacker stacker(*this);
    for (const std::string& name : names) {
        if (!stacker.Apply(name, ""))
            break;
    }
    return std::move(stacker).Result();
}

}  // namespace velkin
