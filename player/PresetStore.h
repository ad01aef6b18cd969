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
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/Presets.h"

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

}  // namespace velkin
