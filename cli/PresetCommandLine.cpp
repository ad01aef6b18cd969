// The preset commands' arguments on CLI11 (slow to compile: only this unit,
// CommandTable.cpp and Main.cpp include it).
#include "cli/PresetCommandLine.h"

#include <CLI/CLI.hpp>

#include "cli/CommandTable.h"
#include "cli/PresetCommands.h"
#include "cli/HelpWords.h"
#include "lang/Texts.h"

namespace velkin::cli {

using lang::Text;

// The options are bound to this object's members by reference and save's callback keeps this, so
// the object must stay at its address until parsing and Run are over. One command runs per parse,
// so show, save and delete can share m_name, and every --json sets the same flag.
PresetCommandLine::PresetCommandLine(CLI::App& preset, bool& json)
    : m_preset(&preset), m_json(json) {
    m_preset->require_subcommand(1);
    // Set before the subcommands are made, as they inherit it: an option they do not know climbs
    // to the parent, so "preset list --presets DIR" works as well as "preset --presets DIR list".
    m_preset->fallthrough();
    m_preset->add_option("--presets", m_folder, Describe("cli.opt.presets"));

    m_list =
        m_preset->add_subcommand("list", Describe("cli.preset.list"));
    m_list->add_flag("--json", m_json,
                     Describe("cli.opt.preset.list.json"));

    m_show = m_preset->add_subcommand(
        "show",
        Describe("cli.preset.show"));
    m_show->add_option("NAME", m_name, Describe("cli.arg.preset"))->required();
    m_show->add_flag("--json", m_json, Describe("cli.opt.preset.show.json"));

    m_save = m_preset->add_subcommand(
        "save",
        Describe("cli.preset.save"));
    m_save->add_option("NAME", m_name, Describe("cli.arg.preset-name"))->required();
    m_save->add_option("PROFILE", m_profile, Describe("cli.arg.profile-source"))->required();
    // One value per --section; a list option would otherwise go on taking words, and "--section
    // Video mine game.ini" would swallow NAME and PROFILE.
    m_save->add_option("--section", m_sections, Describe("cli.opt.preset.section"))
        ->allow_extra_args(false);
    // Each --key takes exactly two words, section then key: "--key Video Width" adds the pair
    // Video, Width.
    m_save->add_option("--key", m_keys, Describe("cli.opt.preset.key"))
        ->allow_extra_args(false);
    m_save->add_option("--description", m_description, Describe("cli.opt.description"));
    m_save->add_flag("--with-machine-keys", m_withMachineKeys,
                     Describe("cli.opt.with-machine-keys"));
    m_save->add_flag("--replace", m_replace, Describe("cli.opt.replace"));
    m_save->add_flag("--json", m_json, Describe("cli.opt.preset.save.json"));
    // Neither option is required alone, so the pair is checked once save is parsed; the exception
    // is a parse error and ends as a usage message.
    m_save->callback([this] {
        if (m_sections.empty() && m_keys.empty())
            throw CLI::ValidationError("--section", Text("cli.preset.save.nothing-named"));
    });

    m_apply = m_preset->add_subcommand(
        "apply",
        Describe("cli.preset.apply"));
    // At least two words, since Run takes the last as the profile and the rest as preset names.
    m_apply
        ->add_option("NAMES_THEN_PROFILE", m_namesAndProfile,
                     Describe("cli.arg.names-then-profile"))
        ->expected(2, -1)
        ->required();
    m_apply->add_flag("--dry-run", m_dryRun, Describe("cli.opt.dry-run"));
    m_apply->add_flag("--with-machine-keys", m_withMachineKeys,
                      Describe("cli.opt.apply.with-machine-keys"));
    m_apply->add_flag("--with-programs", m_withPrograms,
                      Describe("cli.opt.with-programs"));
    m_apply->add_flag("--json", m_json,
                      Describe("cli.opt.apply.json"));

    m_delete = m_preset->add_subcommand("delete", Describe("cli.preset.delete"));
    m_delete->add_option("NAME", m_name, Describe("cli.arg.preset"))->required();
    m_delete->add_flag("--json", m_json, Describe("cli.opt.delete.json"));
}

// Falls back to the preset parser while no subcommand is parsed, so the result is never null.
const CLI::App* PresetCommandLine::Command() const {
    const std::vector<CLI::App*> chosen = m_preset->get_subcommands();
    return chosen.empty() ? m_preset : chosen.front();
}

// Needs a finished parse. Flags the chosen command does not declare keep their false default, so
// all are copied without asking which command it is.
int PresetCommandLine::Run(Streams io) const {
    PresetOptions options;
    // Asks whether the option was given, not whether its text is empty; without it PresetFolders
    // picks the folders itself.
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
        // Whole sections come before single keys, whatever their order on the command line.
        std::vector<PresetPart> parts;
        for (const std::string& section : m_sections)
            parts.push_back({section, std::nullopt});
        for (const auto& [section, key] : m_keys)
            parts.push_back({section, key});
        return PresetSave(m_name, PathArgument(m_profile), parts, m_description, options, io);
    }
    if (command == m_apply) {
        // "a b game.ini" gives the names a and b and the profile game.ini.
        std::vector<std::string> names(m_namesAndProfile.begin(), m_namesAndProfile.end() - 1);
        return PresetApply(names, PathArgument(m_namesAndProfile.back()), options, io);
    }
    return PresetDelete(m_name, options, io);
}

// List, show and a dry run never count as writing, nor does a command that failed.
bool PresetCommandLine::Wrote(int code) const {
    const CLI::App* command = Command();
    return code == kExitOk &&
           (command == m_save || command == m_delete || (command == m_apply && !m_dryRun));
}

}  // namespace velkin::cli
