#pragma once
// velkin-cli's commands as one table: each command's name, description, the
// declaration of its options and arguments, and its handler. The program
// declares on its parser only the options of the command named (each
// command's CLI11 options cost its start more than the rest of a short
// command), so a new command is a row here and a handler, nothing else.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Commands.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace velkin::cli {

class PresetCommandLine;

// Where the parser puts every command's arguments (one command runs).
struct CommandArguments {
    CommandArguments();
    ~CommandArguments();
    CommandArguments(const CommandArguments&) = delete;
    CommandArguments& operator=(const CommandArguments&) = delete;

    std::string file, fileB, section, key, other;
    std::vector<std::string> edits, sections, expect;
    bool all = false, json = false, dryRun = false, force = false, types = false,
         expectAbsent = false;
    CLI::Option* listSection = nullptr;  // list --section, to tell it was given
    std::unique_ptr<PresetCommandLine> presets;
};

struct CommandRow {
    const char* name;
    const char* descriptionId;  // its text in the tables
    // Declares the command's options and arguments on its own parser.
    void (*declare)(CLI::App& command, CommandArguments& arguments);
    int (*run)(CommandArguments& arguments, Streams io);
    // The command's own arguments in the order given: those after "--" take
    // the last places.
    std::vector<std::string*> (*ownArguments)(CommandArguments& arguments);
    // Whether a run that ended with this code changed a file (its output
    // lost is then no failure of it). Null: it never writes.
    bool (*wrote)(const CommandArguments& arguments, int code);
    // The parser whose usage follows a usage error the command found (a
    // nested command's). Null: the command's own.
    const CLI::App* (*usage)(const CommandArguments& arguments, const CLI::App* command);
    // It reads the `*.keys` files of --catalogues first.
    bool usesKeysFolder;
    // Its exit code is its whole answer: bad lines are its output, not a
    // usage error, and nothing is added to it.
    bool answersAlone;
};

// In the order the program's help lists them.
std::span<const CommandRow> CommandTable();

// The command so named; null for none.
const CommandRow* FindCommand(std::string_view name);

// A file argument as a path: its characters on Windows, its bytes natively.
path PathArgument(const std::string& text);

}  // namespace velkin::cli
