#pragma once
// The presets folder: listing its presets by name, finding one, writing,
// renaming, deleting and importing one, and stacking presets (each after
// the presets it uses) into the values to apply. Reads the folder as it is
// at each call: nothing is cached.
//
// A store may have several folders, the usual one first (the editor's:
// "presets" beside its settings file, then Velkin\presets in the local
// application data folder, for when the first cannot be written). A name
// found in an earlier folder hides the same name in a later one; a new
// preset goes to the first folder that takes it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "player/Presets.h"
#include "player/ProfileKeys.h"

namespace velkin {

struct PresetEntry {
    std::string name;  // UTF-8, the file's name without ".plr"
    std::filesystem::path file;
};

// The outcome of a stacking of presets.
struct PresetStack {
    enum class Problem { None, Missing, Loop, Unreadable };
    Problem problem = Problem::None;
    std::string reason;                // a sentence naming the preset at fault
    std::string missing;               // for Missing: the name not found
    std::string missingUsedBy;         // and the preset naming it (empty: named by the caller)
    std::vector<PresetValue> values;   // each key once, its last preset's value
    std::vector<std::string> applied;  // the presets in the order they were applied
};

class PresetStore {
public:
    explicit PresetStore(std::vector<std::filesystem::path> folders);

    // The folders, empty ones left out.
    const std::vector<std::filesystem::path>& Folders() const { return m_folders; }
    // The first folder that exists (to be opened for the user); none when none does.
    std::optional<std::filesystem::path> ExistingFolder() const;

    // Every ".plr" file of the folders, by name (ASCII case aside).
    std::vector<PresetEntry> List() const;
    // The preset so named (ASCII case aside).
    std::optional<PresetEntry> Find(std::string_view name) const;

    enum class Saved { Written, Exists, BadName, Failed };
    // Writes the preset under its name: over the file of that name when
    // replace is set (in its folder), else Exists when there is one. reason:
    // why not, a user can read it.
    [[nodiscard]] Saved Save(const Preset& preset, bool replace, std::filesystem::path* written,
                             std::string* reason) const;
    // The same with the bytes of its file made already (PresetText's).
    [[nodiscard]] Saved SaveText(const std::string& name, const std::string& bytes, bool replace,
                                 std::filesystem::path* written, std::string* reason) const;
    // Gives a preset another name: its file is renamed and its header line
    // names it. Exists when another preset has the new name.
    [[nodiscard]] Saved Rename(std::string_view from, std::string_view to,
                               std::string* reason) const;
    // Removes the preset's file. False, with a reason, when there is none or
    // it cannot be removed.
    [[nodiscard]] bool Delete(std::string_view name, std::string* reason) const;
    // Copies a file into the folder under its own name, after it was checked
    // to be a profile (ReadPreset). Exists when that name is taken and
    // replace is not set.
    [[nodiscard]] Saved Import(const std::filesystem::path& file, bool replace,
                               std::string* reason) const;

    // Applies the named presets one after the other, each after the presets
    // it uses (and those after theirs): a later value wins. A name not found
    // or a preset that uses itself (through others too) gives a problem and
    // no values.
    PresetStack Stack(const std::vector<std::string>& names) const;

private:
    // The bytes kept as the preset `name` (Save and Import alike).
    [[nodiscard]] Saved Keep(const std::string& name, const std::string& bytes, bool replace,
                             std::filesystem::path* written, std::string* reason) const;
    std::vector<std::filesystem::path> m_folders;
};

// The stacking of PresetStore::Stack for a caller that goes through its
// values once (velkin-cli preset apply): each preset is read once and its
// image kept while the stack lives; per key only its names (views into the
// image of the preset that named it first) and its last value, and no list
// of any preset's values is made. Outcome and values are Stack's.
class StreamedPresetStack {
public:
    StreamedPresetStack(const PresetStore& store, const std::vector<std::string>& names);

    // As Stack gives it, without the values.
    const PresetStack& Outcome() const { return m_outcome; }
    // Calls visit(value) for each of Stack's values, in their order; none
    // when the outcome has a problem. The value lasts for the call.
    void ForEach(const std::function<void(const PresetValue&)>& visit) const;

private:
    bool Apply(const std::string& name, const std::string& usedBy);
    bool Fail(PresetStack::Problem problem, std::string reason);

    // A key outside the catalogue: its names as first named, its last value,
    // and the next key of the same hash of its names.
    struct Other {
        std::string_view section, key;
        std::string value;
        std::uint32_t next;
    };

    const PresetStore& m_store;
    PresetStack m_outcome;
    std::vector<std::string> m_chain;  // the presets being applied, outermost first
    std::vector<std::unique_ptr<ProfileKeyReader>> m_presets;
    std::vector<std::optional<std::string>> m_catalogue;  // by place in the catalogue
    std::vector<Other> m_others;
    std::unordered_map<std::uint64_t, std::uint32_t> m_byName;  // the first key of each hash
};

}  // namespace velkin
