#pragma once
// What the preset and import dialogs ask of the layers below the session:
// what a preset's value is (a program the game may start, a key of this
// machine), a preset's file read, whether a name can be a preset's, and
// whether two section names are the same section.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "player/PresetStore.h"
#include "player/Presets.h"

namespace velkin {

enum class PresetValueKind {
    Plain,
    Program,  // names a program the game may start
    Machine,  // belongs to this machine (its hardware, screen, paths)
};
PresetValueKind KindOf(const PresetValue& value);

struct PresetFile {
    std::optional<Preset> preset;  // nothing when it cannot be read
    std::string reason;            // why not
};
PresetFile ReadPresetFile(const std::filesystem::path& file);

// "" when the name can be a preset's; otherwise why not.
std::string PresetNameProblem(std::string_view name);

// Section names are matched as the game matches them.
bool SameSectionName(std::string_view a, std::string_view b);

}  // namespace velkin
