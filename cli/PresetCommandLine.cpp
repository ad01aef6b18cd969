// The preset commands' arguments on CLI11 (slow to compile: only this unit,
// CommandTable.cpp and Main.cpp include it).
#include "cli/PresetCommandLine.h"

#include <CLI/CLI.hpp>

#include "cli/CommandTable.h"
#include "cli/PresetCommands.h"

namespace velkin::cli {

PresetCommandLine::PresetCommandLine(CLI::App& preset, bool& json)
    : m_preset(&preset), m_json(json) {
    m_preset->require_subcommand(1);
    m_preset->fallthrough();
    m_preset->add_option("--presets", m_folder, "The folder of presets.");

    m_list =
        m_preset->add_subcommand("list", "One line per preset, by name: <name> TAB <description>.");
    m_list->add_flag("--json", m_json,
                     "One JSON array: name, file, description, uses and the counts of keys.");

    m_show = m_preset->add_subcommand(
        "show",
        "The preset's keys: <section> TAB <key> TAB <value>, then TAB machine or TAB program "
        "for a key of its author's machine or one naming a program.");
    m_show->add_option("NAME", m_name, "The preset.")->required();
    m_show->add_flag("--json", m_json, "One JSON object: name, description, uses and the keys.");

    m_save = m_preset->add_subcommand(
        "save",
        "Writes the preset NAME from the values PROFILE holds for the sections and keys named; "
        "prints the file written. A section's keys of this machine are left out unless "
        "--with-machine-keys.");
    m_save->add_option("NAME", m_name, "The preset's name (its file's name).")->required();
    m_save->add_option("PROFILE", m_profile, "The profile to take the values from.")->required();
    m_save->add_option("--section", m_sections, "Every key of this section; may be repeated.")
        ->allow_extra_args(false);
    m_save->add_option("--key", m_keys, "SECTION KEY: this key; may be repeated.")
        ->allow_extra_args(false);
    m_save->add_option("--description", m_description, "The preset's second line.");
    m_save->add_flag("--with-machine-keys", m_withMachineKeys,
                     "Also the keys of this machine (controllers, screen, paths).");
    m_save->add_flag("--replace", m_replace, "Write over a preset of that name.");
    m_save->add_flag("--json", m_json, "One JSON object: name, file and the keys.");
    m_save->callback([this] {
        if (m_sections.empty() && m_keys.empty())
            throw CLI::ValidationError("--section", "name at least one --section or --key");
    });

    m_apply = m_preset->add_subcommand(
        "apply",
        "Writes the presets' values into PROFILE in one atomic replacement: each preset after "
        "the ones it uses, later values winning. Prints the rows changed, as diff does.");
    m_apply
        ->add_option("NAMES_THEN_PROFILE", m_namesAndProfile,
                     "NAME... PROFILE: the presets, in order, then the profile to change.")
        ->expected(2, -1)
        ->required();
    m_apply->add_flag("--dry-run", m_dryRun, "Print the rows and write nothing.");
    m_apply->add_flag("--with-machine-keys", m_withMachineKeys,
                      "Also the keys of the author's machine (controllers, screen, paths).");
    m_apply->add_flag("--with-programs", m_withPrograms,
                      "Also keys naming a program the game may start.");
    m_apply->add_flag("--json", m_json,
                      "One JSON object: presets, changed, already, skipped and written.");

    m_delete = m_preset->add_subcommand("delete", "Removes the preset's file.");
    m_delete->add_option("NAME", m_name, "The preset.")->required();
    m_delete->add_flag("--json", m_json, "One JSON object naming the file removed.");
}

const CLI::App* PresetCommandLine::Command() const {
    const std::vector<CLI::App*> chosen = m_preset->get_subcommands();
    return chosen.empty() ? m_preset : chosen.front();
}

int PresetCommandLine::Run(Streams io) const {
    PresetOptions options;
    options.folders = PresetFolders(
        m_preset->count("--presets") ? std::optional<path>(PathArgument(m_folder)) : std::nullopt);
    options.json = m_json;
    options.dryRun = m_dryRun;
    options.withMachineKeys = m_withMachineKeys;
    options.withPrograms = m_withPrograms;
    options.replace = m_replace;
    const CLI::App* command = Command();
    if (command == m_list)
        return PresetList(options, io);
    if (command == m_show)
        return PresetShow(m_name, options, io);
    if (command == m_save) {
        std::vector<PresetPart> parts;
        for (const std::string& section : m_sections)
            parts.push_back({section, std::nullopt});
        for (const auto& [section, key] : m_keys)
            parts.push_back({section, key});
        return PresetSave(m_name, PathArgument(m_profile), parts, m_description, options, io);
    }
    if (command == m_apply) {
        std::vector<std::string> names(m_namesAndProfile.begin(), m_namesAndProfile.end() - 1);
        return PresetApply(names, PathArgument(m_namesAndProfile.back()), options, io);
    }
    return PresetDelete(m_name, options, io);
}

bool PresetCommandLine::Wrote(int code) const {
    const CLI::App* command = Command();
    return code == kExitOk &&
           (command == m_save || command == m_delete || (command == m_apply && !m_dryRun));
}

}  // namespace velkin::cli
