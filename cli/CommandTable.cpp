// The commands' rows: their options on CLI11 (slow to compile: only this
// unit, Main.cpp and PresetCommandLine.cpp include it) and their handlers.
#include "cli/CommandTable.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <optional>

#include "cli/KeyEdit.h"
#include "cli/LangCheck.h"
#include "cli/PresetCommandLine.h"
#include "cli/HelpWords.h"
#include "lang/Texts.h"
#include "profile/PathText.h"

namespace velkin::cli {

using lang::Format;
using lang::Text;

// Both are defined here, not in the header, because the header only forward-declares
// PresetCommandLine and the unique_ptr member needs the complete type to destroy it.
CommandArguments::CommandArguments() = default;
CommandArguments::~CommandArguments() = default;

path PathArgument(const std::string& text) {
#ifdef _WIN32
    // Text that is not valid UTF-8 gives an empty path instead of an exception; set, for one,
    // reports an empty path as a missing file.
    return PathFromUtf8(text).value_or(path());
#else
    return path(text);
#endif
}

namespace {

// The pointers lead into `a` itself, so writing through them changes what the handler later reads.
// Import uses this too: its --from is an option, not a positional argument.
std::vector<std::string*> FileOnly(CommandArguments& a) {
    return {&a.file};
}

// --- list ---------------------------------------------------------------------

void DeclareList(CLI::App& list, CommandArguments& a) {
    list.add_option("FILE", a.file, Describe("cli.arg.file"))->required();
    // The option is kept because the text alone cannot tell `--section ""` from no --section at
    // all.
    a.listSection = list.add_option("--section", a.section, Describe("cli.opt.section"));
    list.add_flag("--all", a.all, Describe("cli.opt.all"));
    list.add_flag("--types", a.types,
                  Describe("cli.opt.types"));
    list.add_flag("--json", a.json,
                  Describe("cli.opt.list.json"));
    list.add_flag("--force", a.force, Describe("cli.opt.force.read"));
}

// Needs DeclareList to have run on the same `a`, since listSection is null before. An absent
// --section becomes nullopt, which lists the keys of all sections; a given one is passed on even
// when empty.
int RunList(CommandArguments& a, Streams io) {
    const std::optional<std::string> only =
        a.listSection->count() ? std::optional<std::string>(a.section) : std::nullopt;
    return List(PathArgument(a.file), only, a.all, a.json, a.force, io, a.types);
}

// --- get ----------------------------------------------------------------------

void DeclareGet(CLI::App& get, CommandArguments& a) {
    // Positional arguments are filled in the order they are declared, so FILE, SECTION and KEY
    // must stay in this order, and GetArguments must name them in the same one.
    get.add_option("FILE", a.file, Describe("cli.arg.file"))->required();
    get.add_option("SECTION", a.section, Describe("cli.arg.section"))->required();
    get.add_option("KEY", a.key, Describe("cli.arg.key"))->required();
    get.add_flag("--force", a.force, Describe("cli.opt.force.read"));
}

int RunGet(CommandArguments& a, Streams io) {
    return Get(PathArgument(a.file), KeyRef::Named(a.section, a.key), a.force, io);
}

std::vector<std::string*> GetArguments(CommandArguments& a) {
    return {&a.file, &a.section, &a.key};
}

// --- set ----------------------------------------------------------------------

void DeclareSet(CLI::App& set, CommandArguments& a) {
    set.add_option("FILE", a.file, Describe("cli.arg.file"))->required();
    // A vector option takes as many words as are given, so EDITS collects section, key and value
    // words flat, in threes, behind FILE.
    set.add_option("EDITS", a.edits,
                   Describe("cli.arg.edits"))
        ->required();
    set.add_flag("--force", a.force, Describe("cli.opt.force.write"));
    // A vector option would otherwise take several words after one flag and swallow FILE or the
    // edits. So each --expect takes one value and is repeated for each edit: six EDITS words are
    // two edits and need two of them, which Set checks.
    set.add_option("--expect", a.expect,
                   Describe("cli.opt.expect"))
        ->allow_extra_args(false);
    set.add_flag("--expect-absent", a.expectAbsent,
                 Describe("cli.opt.expect-absent"));
    set.add_flag("--json", a.json,
                 Describe("cli.opt.set.json"));
    // Runs after parsing, so that a wrong count is a usage error. KeyEdits ignores an incomplete
    // last group: five words would give one edit and silently lose two. No words at all pass this
    // test, as 0 % 3 is 0, and are left to required(). The callback holds `a` by reference, so `a`
    // must outlive the parse.
    set.callback([&a] {
        if (a.edits.size() % 3 != 0)
            throw CLI::ValidationError(
                "EDITS", Format("cli.edits.count", {std::to_string(a.edits.size())}));
    });
}

int RunSet(CommandArguments& a, Streams io) {
    return Set(PathArgument(a.file), KeyEdits(a.edits), a.force,
               SetChecks{a.expect, a.expectAbsent, a.json}, io);
}

// FILE first, then each word of the edits. The loop takes references, so the pointers lead to the
// stored strings; they hold only until a.edits grows or is reassigned.
std::vector<std::string*> SetArguments(CommandArguments& a) {
    std::vector<std::string*> given = {&a.file};
    for (std::string& edit : a.edits)
        given.push_back(&edit);
    return given;
}

// --- diff ---------------------------------------------------------------------

void DeclareDiff(CLI::App& diff, CommandArguments& a) {
    diff.add_option("FILE_A", a.file, Describe("cli.arg.file-a"))->required();
    diff.add_option("FILE_B", a.fileB, Describe("cli.arg.file-b"))->required();
    diff.add_flag("--json", a.json, Describe("cli.opt.rows.json"));
    diff.add_flag("--force", a.force, Describe("cli.opt.force.read-all"));
}

int RunDiff(CommandArguments& a, Streams io) {
    return Diff(PathArgument(a.file), PathArgument(a.fileB), a.json, a.force, io);
}

std::vector<std::string*> DiffArguments(CommandArguments& a) {
    return {&a.file, &a.fileB};
}

// --- check --------------------------------------------------------------------

void DeclareCheck(CLI::App& check, CommandArguments& a) {
    check.add_option("FILE", a.file, Describe("cli.arg.file"))->required();
    check.add_flag("--json", a.json, Describe("cli.opt.rows.json"));
    check.add_flag("--force", a.force, Describe("cli.opt.force.read"));
}

int RunCheck(CommandArguments& a, Streams io) {
    return Check(PathArgument(a.file), a.json, a.force, io);
}

// --- catalogue ----------------------------------------------------------------

void DeclareCatalogue(CLI::App& catalogue, CommandArguments& a) {
    // Exactly one nested command must be named, so `catalogue` alone is a usage error. FILE is
    // therefore declared on the nested parser, not on this one.
    catalogue.require_subcommand(1);
    CLI::App* check = catalogue.add_subcommand(
        "check",
        Describe("cli.catalogue.check"));
    check->add_option("FILE", a.file, Describe("cli.arg.keys-file"))->required();
}

// Bad lines are printed as output and end with kExitUsage, the code of a usage error too; the
// row's answersAlone tells the two apart.
int RunCatalogue(CommandArguments& a, Streams io) {
    return CatalogueCheck(PathArgument(a.file), io);
}

// --- lang ---------------------------------------------------------------------

void DeclareLang(CLI::App& lang, CommandArguments& a) {
    lang.require_subcommand(1);
    CLI::App* check = lang.add_subcommand(
        "check",
        Describe("cli.lang.check"));
    check->add_option("FILE", a.file, Describe("cli.arg.table"))->required();
}

// Only the error stream is handed on, so the check has no access to standard output.
int RunLang(CommandArguments& a, Streams io) {
    return LangCheck(PathArgument(a.file), io.err);
}

// --- import -------------------------------------------------------------------

void DeclareImport(CLI::App& import, CommandArguments& a) {
    import.add_option("--from", a.other, Describe("cli.opt.from"))
        ->required();
    import.add_option("FILE", a.file, Describe("cli.arg.file-to-change"))->required();
    import.add_option("--section", a.sections, Describe("cli.opt.sections"))
        ->allow_extra_args(false);
    import.add_flag("--dry-run", a.dryRun, Describe("cli.opt.dry-run"));
    import.add_flag("--force", a.force, Describe("cli.opt.force.file"));
}

// The file read from comes first, the file changed second; swapping them would overwrite the
// source.
int RunImport(CommandArguments& a, Streams io) {
    return Import(PathArgument(a.other), PathArgument(a.file), a.sections, a.dryRun, a.force, io);
}

// A dry run also ends with kExitOk, so the code alone cannot tell that the file was left as it
// was.
bool ImportWrote(const CommandArguments& a, int code) {
    return !a.dryRun && code == kExitOk;
}

// --- preset -------------------------------------------------------------------

void DeclarePreset(CLI::App& preset, CommandArguments& a) {
    // Builds the nested commands on this parser and keeps the object that reads them. RunPreset,
    // PresetWrote and PresetUsage dereference it unchecked, so this must run before them on the
    // same `a`.
    a.presets = std::make_unique<PresetCommandLine>(preset, a.json);
}

int RunPreset(CommandArguments& a, Streams io) {
    return a.presets->Run(io);
}

bool PresetWrote(const CommandArguments& a, int code) {
    return a.presets->Wrote(code);
}

// The second parameter, the preset parser itself, is unused: the usage shown is that of the
// command the preset object reports.
const CLI::App* PresetUsage(const CommandArguments& a, const CLI::App*) {
    return a.presets->Command();
}

// The order of the program's help.
const CommandRow kCommands[] = {
    {.name = "list",
     .descriptionId = "cli.list",
     .declare = DeclareList,
     .run = RunList,
     .ownArguments = FileOnly,
     .wrote = nullptr,
     .usage = nullptr,
     .usesKeysFolder = true,
     .answersAlone = false},
    {.name = "get",
     .descriptionId = "cli.get",
     .declare = DeclareGet,
     .run = RunGet,
     .ownArguments = GetArguments,
     .wrote = nullptr,
     .usage = nullptr,
     .usesKeysFolder = true,
     .answersAlone = false},
    {.name = "set",
     .descriptionId = "cli.set",
     .declare = DeclareSet,
     .run = RunSet,
     .ownArguments = SetArguments,
     .wrote = nullptr,
     .usage = nullptr,
     .usesKeysFolder = true,
     .answersAlone = false},
    {.name = "diff",
     .descriptionId = "cli.diff",
     .declare = DeclareDiff,
     .run = RunDiff,
     .ownArguments = DiffArguments,
     .wrote = nullptr,
     .usage = nullptr,
     .usesKeysFolder = true,
     .answersAlone = false},
    {.name = "check",
     .descriptionId = "cli.check",
     .declare = DeclareCheck,
     .run = RunCheck,
     .ownArguments = FileOnly,
     .wrote = nullptr,
     .usage = nullptr,
     .usesKeysFolder = true,
     .answersAlone = false},
    {.name = "catalogue",
     .descriptionId = "cli.catalogue",
     .declare = DeclareCatalogue,
     .run = RunCatalogue,
     .ownArguments = FileOnly,
     .wrote = nullptr,
     .usage = nullptr,
     .usesKeysFolder = false,
     .answersAlone = true},
    {.name = "lang",
     .descriptionId = "cli.lang",
     .declare = DeclareLang,
     .run = RunLang,
     .ownArguments = FileOnly,
     .wrote = nullptr,
     .usage = nullptr,
     .usesKeysFolder = false,
     .answersAlone = true},
    {.name = "import",
     .descriptionId = "cli.import",
     .declare = DeclareImport,
     .run = RunImport,
     .ownArguments = FileOnly,
     .wrote = ImportWrote,
     .usage = nullptr,
     .usesKeysFolder = true,
     .answersAlone = false},
    {.name = "preset",
     .descriptionId = "cli.preset",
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

// The whole name must match, case included: "list" finds its row, "List" and "lis" give null. The
// pointer leads into the static table and stays valid for the whole run.
const CommandRow* FindCommand(std::string_view name) {
    for (const CommandRow& command : kCommands) {
        if (name == command.name)
            return &command;
    }
    return nullptr;
}

}  // namespace velkin::cli
