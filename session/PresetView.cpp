/*
 * Hands the dialogs' questions to the player layer's functions and returns their answers, keeping
 * no state between calls.
 */
#include "session/PresetView.h"

#include "player/ProfileKeys.h"

namespace velkin {

PresetValueKind KindOf(const PresetValue& value) {
    // Asked first, so a value naming a program counts as Program even when its key is also a
    // machine key.
    if (NamesProgram(value.catalogue, value.value))
        return PresetValueKind::Program;
    return IsMachineKey(value.catalogue) ? PresetValueKind::Machine : PresetValueKind::Plain;
}

PresetFile ReadPresetFile(const std::filesystem::path& file) {
    PresetFile read;
    Preset preset;
    if (ReadPreset(file, preset, &read.reason))
        read.preset = std::move(preset);
    return read;
}

std::string PresetNameProblem(std::string_view name) { return WhyNotAPresetName(name); }

bool SameSectionName(std::string_view a, std::string_view b) { return SameSection(a, b); }

}  // namespace velkin
