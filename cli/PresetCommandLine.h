#pragma once
// The arguments of velkin-cli preset and its five commands, declared on the
// preset command's parser; the command table (CommandTable.cpp) makes it and
// hands the command over.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/Commands.h"

namespace CLI {
class App;
}

namespace velkin::cli {

class PresetCommandLine {
public:
    // preset: the parser of "preset"; json: the program's own --json flag,
    // so that the output is UTF-8.
    PresetCommandLine(CLI::App& preset, bool& json);

    // Runs the command chosen after "preset"; the exit code.
    int Run(Streams io) const;
    // Whether a command that ended with this code changed a file (its output
    // lost is then no failure of it).
    bool Wrote(int code) const;
    // The command after "preset", for its usage.
    const CLI::App* Command() const;

private:
    CLI::App* m_preset = nullptr;
    CLI::App* m_list = nullptr;
    CLI::App* m_show = nullptr;
    CLI::App* m_save = nullptr;
    CLI::App* m_apply = nullptr;
    CLI::App* m_delete = nullptr;
    bool& m_json;
    std::string m_folder;
    std::string m_name;
    std::string m_profile;
    std::string m_description;
    std::vector<std::string> m_sections;
    std::vector<std::pair<std::string, std::string>> m_keys;
    std::vector<std::string> m_namesAndProfile;
    bool m_dryRun = false;
    bool m_withMachineKeys = false;
    bool m_withPrograms = false;
    bool m_replace = false;
};

}  // namespace velkin::cli
