#pragma once
// velkin-cli preset list|show|save|apply|delete, with their arguments
// already parsed. Each writes its output and messages to the streams given
// and returns the program's exit code (cli/Commands.h).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"

namespace velkin::cli {

// Where the presets are: --presets DIR, else the VELKIN_PRESETS environment
// variable, else the editor's folders ("presets" in the current folder, then
// Velkin\presets in %LOCALAPPDATA% where that is set).
std::vector<path> PresetFolders(const std::optional<path>& given);

struct PresetOptions {
    std::vector<path> folders;
    bool json = false;
    bool dryRun = false;
    bool withMachineKeys = false;
    bool withPrograms = false;
    bool replace = false;
};

// A part of a profile to save: a whole section, or one key of one.
struct PresetPart {
    std::string section;
    std::optional<std::string> key;
};

int PresetList(const PresetOptions& options, Streams io);
int PresetShow(const std::string& name, const PresetOptions& options, Streams io);
int PresetSave(const std::string& name, const path& profile, const std::vector<PresetPart>& parts,
               const std::string& description, const PresetOptions& options, Streams io);
// names: applied in that order, each after the presets it uses; one write.
int PresetApply(const std::vector<std::string>& names, const path& profile,
                const PresetOptions& options, Streams io);
int PresetDelete(const std::string& name, const PresetOptions& options, Streams io);

}  // namespace velkin::cli
