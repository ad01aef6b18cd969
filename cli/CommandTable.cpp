// The commands' rows: their options on CLI11 (slow to compile: only this
// unit, Main.cpp and PresetCommandLine.cpp include it) and their handlers.
#include "cli/CommandTable.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <optional>

#include "cli/KeyEdit.h"
#include "cli/LangCheck.h"
#include "cli/PresetCommandLine.h"
#include "profile/PathText.h"

namespace velkin::cli {

CommandArguments::CommandArguments() = default;
CommandArguments::~CommandArguments() = default;

path PathArgument(const std::string& text) {
#ifdef _WIN32
    return PathFromUtf8(text).value_or(path());
#else
    return path(text);
#endif
}

namespace {

std::vector<std::string*> FileOnly(CommandArguments& a) {
    return {&a.file};
}

// --- list ---------------------------------------------------------------------

void DeclareList(CLI::App& list, CommandArguments& a) {
    list.add_option("FILE", a.file, "The profile.")->required();
    a.listSection = list.add_option("--section", a.section, "Only the keys of this section.");
    list.add_flag("--all", a.all, "Then the keys of the file that are not in the catalogue.");
    list.add_flag("--types", a.types,
                  "End each line with a fourth field: the type the key takes (the "
                  "catalogue's, a *.keys file's, or the one its value suggests).");
    list.add_flag("--json", a.json,
                  "One JSON array of objects: section, key, type, value, comment, inCatalogue "
                  "and the range.");
    list.add_flag("--force", a.force, "Read the file even when it is not a profile.");
}

int RunList(CommandArguments& a, Streams io) {
    const std::optional<std::string> only =
        a.listSection->count() ? std::optional<std::string>(a.section) : std::nullopt;
    return List(PathArgument(a.file), only, a.all, a.json, a.force, io, a.types);
}

// --- get ----------------------------------------------------------------------

void DeclareGet(CLI::App& get, CommandArguments& a) {
    get.add_option("FILE", a.file, "The profile.")->required();
    get.add_option("SECTION", a.section, "The section's name.")->required();
    get.add_option("KEY", a.key, "The key's name.")->required();
    get.add_flag("--force", a.force, "Read the file even when it is not a profile.");
}

int RunGet(CommandArguments& a, Streams io) {
    return Get(PathArgument(a.file), KeyRef::Named(a.section, a.key), a.force, io);
}

std::vector<std::string*> GetArguments(CommandArguments& a) {
    return {&a.file, &a.section, &a.key};
}

// --- set ----------------------------------------------------------------------

void DeclareSet(CLI::App& set, CommandArguments& a) {
    set.add_option("FILE", a.file, "The profile.")->required();
    set.add_option("EDITS", a.edits,
                   "SECTION KEY VALUE, once or more. Put -- before them when a value starts "
                   "with '-'.")
        ->required();
    set.add_flag("--force", a.force, "Write the file even when it is not a profile.");
    set.add_option("--expect", a.expect,
                   "Write only if the key's value is now VALUE (otherwise exit code 4 and "
                   "nothing is changed); once for each key, in their order.")
        ->allow_extra_args(false);
    set.add_flag("--expect-absent", a.expectAbsent,
                 "A key the file lacks matches the value \"\" expected (alone: expect "
                 "every key to be absent or empty).");
    set.add_flag("--json", a.json,
                 "One JSON array of the keys set: section, key, and the values before and "
                 "after (null: absent).");
    set.callback([&a] {
        if (a.edits.size() % 3 != 0)
            throw CLI::ValidationError("EDITS", "expected SECTION KEY VALUE, once or more; got " +
                                                    std::to_string(a.edits.size()) + " arguments");
    });
}

int RunSet(CommandArguments& a, Streams io) {
    return Set(PathArgument(a.file), KeyEdits(a.edits), a.force,
               SetChecks{a.expect, a.expectAbsent, a.json}, io);
}

std::vector<std::string*> SetArguments(CommandArguments& a) {
    std::vector<std::string*> given = {&a.file};
    for (std::string& edit : a.edits)
        given.push_back(&edit);
    return given;
}

// --- diff ---------------------------------------------------------------------

void DeclareDiff(CLI::App& diff, CommandArguments& a) {
    diff.add_option("FILE_A", a.file, "The first profile.")->required();
    diff.add_option("FILE_B", a.fileB, "The second profile.")->required();
    diff.add_flag("--json", a.json, "One JSON array of the rows as objects.");
    diff.add_flag("--force", a.force, "Read the files even when they are not profiles.");
}

int RunDiff(CommandArguments& a, Streams io) {
    return Diff(PathArgument(a.file), PathArgument(a.fileB), a.json, a.force, io);
}

std::vector<std::string*> DiffArguments(CommandArguments& a) {
    return {&a.file, &a.fileB};
}

// --- check --------------------------------------------------------------------

void DeclareCheck(CLI::App& check, CommandArguments& a) {
    check.add_option("FILE", a.file, "The profile.")->required();
    check.add_flag("--json", a.json, "One JSON array of the rows as objects.");
    check.add_flag("--force", a.force, "Read the file even when it is not a profile.");
}

int RunCheck(CommandArguments& a, Streams io) {
    return Check(PathArgument(a.file), a.json, a.force, io);
}

// --- catalogue ----------------------------------------------------------------

void DeclareCatalogue(CLI::App& catalogue, CommandArguments& a) {
    catalogue.require_subcommand(1);
    CLI::App* check = catalogue.add_subcommand(
        "check",
        "Checks one *.keys file: exit code 0 when every line reads, else 2 and one "
        "<file>:<line>: <reason> line per line that does not.");
    check->add_option("FILE", a.file, "The *.keys file.")->required();
}

int RunCatalogue(CommandArguments& a, Streams io) {
    return CatalogueCheck(PathArgument(a.file), io);
}

// --- lang ---------------------------------------------------------------------

void DeclareLang(CLI::App& lang, CommandArguments& a) {
    lang.require_subcommand(1);
    CLI::App* check = lang.add_subcommand(
        "check",
        "Checks one table of texts (<tag>.txt, as a lang folder holds) against the English one: "
        "exit code 0 when it is good, else 2 and one <file>:<line>: <fault> line per fault.");
    check->add_option("FILE", a.file, "The table of texts.")->required();
}

int RunLang(CommandArguments& a, Streams io) {
    return LangCheck(PathArgument(a.file), io.err);
}

// --- import -------------------------------------------------------------------

void DeclareImport(CLI::App& import, CommandArguments& a) {
    import.add_option("--from", a.other, "The profile (or preset) to take values from.")
        ->required();
    import.add_option("FILE", a.file, "The profile to change.")->required();
    import.add_option("--section", a.sections, "Only the keys of this section; may be repeated.")
        ->allow_extra_args(false);
    import.add_flag("--dry-run", a.dryRun, "Print the rows and write nothing.");
    import.add_flag("--force", a.force, "Write FILE even when it is not a profile.");
}

int RunImport(CommandArguments& a, Streams io) {
    return Import(PathArgument(a.other), PathArgument(a.file), a.sections, a.dryRun, a.force, io);
}

bool ImportWrote(const CommandArguments& a, int code) {
    return !a.dryRun && code == kExitOk;
}

// --- preset -------------------------------------------------------------------

void DeclarePreset(CLI::App& preset, CommandArguments& a) {
    a.presets = std::make_unique<PresetCommandLine>(preset, a.json);
}

int RunPreset(CommandArguments& a, Streams io) {
    return a.presets->Run(io);
}

bool PresetWrote(const CommandArguments& a, int code) {
    return a.presets->Wrote(code);
}

const CLI::App* PresetUsage(const CommandArguments& a, const CLI::App*) {
    return a.presets->Command();
}

// The order of the program's help.
const CommandRow kCommands[] = {
    {.name = "list",
     .description =
         "One line per catalogue key, in catalogue order: <section> TAB <key> TAB <value>.",
     .declare = DeclareList,
     .run = RunList,
     .ownArguments = FileOnly,
     .wrote = nullptr,
     .usage = nullptr,
     .usesKeysFolder = true,
     .answersAlone = false},
    {.name = "get",
     .description = "The key's value and a newline; exit code 1 when the file lacks the key.",
     .declare = DeclareGet,
     .run = RunGet,
     .ownArguments = GetArguments,
     .wrote = nullptr,
     .usage = nullptr,
     .usesKeysFolder = true,
     .answersAlone = false},
    {.name = "set",
     .description = "Sets every key given in one atomic replacement of the file; only their "
                    "lines change, a missing key or section is added.",
     .declare = DeclareSet,
     .run = RunSet,
     .ownArguments = SetArguments,
     .wrote = nullptr,
     .usage = nullptr,
     .usesKeysFolder = true,
     .answersAlone = false},
    {.name = "diff",
     .description = "The keys whose values differ: <section> TAB <key> TAB <value in A> TAB "
                    "<value in B>, (absent) for a missing key; exit code 1 when any differs.",
     .declare = DeclareDiff,
     .run = RunDiff,
     .ownArguments = DiffArguments,
     .wrote = nullptr,
     .usage = nullptr,
     .usesKeysFolder = true,
     .answersAlone = false},
    {.name = "check",
     .description = "The catalogue keys whose value does not fit their type and range: "
                    "<section> TAB <key> TAB <value> TAB <what is wrong>; exit code 1 when any.",
     .declare = DeclareCheck,
     .run = RunCheck,
     .ownArguments = FileOnly,
     .wrote = nullptr,
     .usage = nullptr,
     .usesKeysFolder = true,
     .answersAlone = false},
    {.name = "catalogue",
     .description = "Works with *.keys files, which describe keys.",
     .declare = DeclareCatalogue,
     .run = RunCatalogue,
     .ownArguments = FileOnly,
     .wrote = nullptr,
     .usage = nullptr,
     .usesKeysFolder = false,
     .answersAlone = true},
    {.name = "lang",
     .description = "Works with tables of texts in other languages.",
     .declare = DeclareLang,
     .run = RunLang,
     .ownArguments = FileOnly,
     .wrote = nullptr,
     .usage = nullptr,
     .usesKeysFolder = false,
     .answersAlone = true},
    {.name = "import",
     .description = "Writes into FILE, in one atomic replacement, OTHER's values of the keys "
                    "that differ and that OTHER holds; prints the rows it changed, as diff does.",
     .declare = DeclareImport,
     .run = RunImport,
     .ownArguments = FileOnly,
     .wrote = ImportWrote,
     .usage = nullptr,
     .usesKeysFolder = true,
     .answersAlone = false},
    {.name = "preset",
     .description =
         "Presets: small profiles of a few keys, kept in a folder, applied to a profile in one "
         "step. The folder: --presets DIR, else the VELKIN_PRESETS environment variable, else "
         "the editor's (presets in the current folder, then %LOCALAPPDATA%\\Velkin\\presets).",
     .declare = DeclarePreset,
     .run = RunPreset,
     .ownArguments = FileOnly,
     .wrote = PresetWrote,
     .usage = PresetUsage,
     .usesKeysFolder = true,
     .answersAlone = false},
};

}  // namespace

std::span<const CommandRow> CommandTable() {
    return kCommands;
}

const CommandRow* FindCommand(std::string_view name) {
    for (const CommandRow& command : kCommands) {
        if (name == command.name)
            return &command;
    }
    return nullptr;
}

}  // namespace velkin::cli
