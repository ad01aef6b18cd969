// velkin-cli: the editor's knowledge of profile files on the command line.
// The only unit that includes CLI11 (slow to compile); the commands are in
// Commands.cpp.
#include <CLI/CLI.hpp>

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/PresetCommandLine.h"
#include "profile/CodePage.h"
#include "profile/PathText.h"
#include "version/Version.h"

namespace {

using namespace velkin::cli;

// A usage error: CLI11's message, then the usage of the command it concerns.
std::string UsageMessage(const CLI::App* app, const CLI::Error& error) {
    if (app->get_subcommands().empty())
        return "velkin-cli: " + std::string(error.what()) + "\n\n" + app->help();
    const CLI::App* command = app->get_subcommands().front();
    return "velkin-cli " + command->get_name() + ": " + error.what() + "\n\n" +
           command->help("velkin-cli");
}

// The arguments as UTF-8 text (natively the bytes given, the terminal's
// UTF-8): on Windows from the wide command line, so that a path, a name or a
// value holds any character.
#ifdef _WIN32
std::vector<std::string> Arguments(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(velkin::Utf8(argv[i]));
    return arguments;
}
#else
std::vector<std::string> Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}
#endif

// A file argument as a path: its characters on Windows, its bytes natively.
path PathArgument(const std::string& text) {
#ifdef _WIN32
    return velkin::PathFromUtf8(text).value_or(path());
#else
    return path(text);
#endif
}

// What CLI11 sees in place of an argument after "--" (see Run).
constexpr const char* kStandIn = "\x1F";

int Run(std::vector<std::string> arguments) {
    // The version alone needs none of the commands' parser: it is not built.
    if (arguments.size() == 2 && arguments[1] == "--version") {
        ConsoleStream output(stdout, ConsoleStream::Text::Utf8);
        output.Stream() << "velkin-cli " << velkin::kVersion << '\n';
        return output.Delivered() ? kExitOk : kExitFile;
    }
    // After "--" every argument is the command's own text, even one that
    // starts with '-' (a value "-5" or "--version"). CLI11 reads "--" so only
    // while the command still lacks an argument, and reads options again
    // after it: so the arguments after the first "--" past the command's
    // place are held back here, CLI11 sees a stand-in for each, and they
    // take the stand-ins' places once it has parsed.
    std::vector<std::string> literal;
    if (arguments.size() > 2) {
        const auto mark = std::find(arguments.begin() + 2, arguments.end(), "--");
        if (mark != arguments.end()) {
            literal.assign(mark + 1, arguments.end());
            arguments.erase(mark, arguments.end());
            arguments.insert(arguments.end(), literal.size(), kStandIn);
        }
    }
    const int argc = static_cast<int>(arguments.size());
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    char** argv = pointers.data();

    ConsoleStream messages(stderr, ConsoleStream::Text::Utf8);
    std::ostream& err = messages.Stream();
    CLI::App app(
        "Lists, reads, changes, compares and checks player-profile (.plr) files "
        "with the key catalogue of the Velkin editor.",
        "velkin-cli");
    app.set_version_flag("--version", std::string("velkin-cli ") + velkin::kVersion);
    app.require_subcommand(1);
    app.failure_message(UsageMessage);
    // Given before the command or after it.
    app.fallthrough();
    std::string encoding = velkin::CodePage::SystemAnsi().Name();
    CLI::Option* encodingOption = app.add_option("--encoding", encoding,
                   "The profile's code page: windows-1250 to windows-1258, or utf-8 (by default "
                   "the system's ANSI code page, " +
                       encoding +
                       "). Values are read in it for JSON; names and values given are converted "
                       "to it.")
        ->check([](const std::string& name) {
            return velkin::CodePage::Named(name)
                       ? std::string()
                       : "\"" + name +
                             "\" is no code page this program knows: windows-1250 to "
                             "windows-1258, or utf-8";
        });

    std::string catalogues = "catalogues";
    app.add_option("--catalogues", catalogues,
                   "The folder of *.keys files that describe keys the catalogue lacks (by "
                   "default \"catalogues\" in the current folder, where the editor keeps its "
                   "settings file).");

    std::string file, fileB, section, key, other;
    std::vector<std::string> edits, sections;
    bool all = false, json = false, dryRun = false, force = false, types = false;

    CLI::App* list = app.add_subcommand(
        "list", "One line per catalogue key, in catalogue order: <section> TAB <key> TAB <value>.");
    list->add_option("FILE", file, "The profile.")->required();
    CLI::Option* listSection =
        list->add_option("--section", section, "Only the keys of this section.");
    list->add_flag("--all", all, "Then the keys of the file that are not in the catalogue.");
    list->add_flag("--types", types,
                   "End each line with a fourth field: the type the key takes (the "
                   "catalogue's, a *.keys file's, or the one its value suggests).");
    list->add_flag("--json", json,
                   "One JSON array of objects: section, key, type, value, comment, inCatalogue "
                   "and the range.");
    list->add_flag("--force", force, "Read the file even when it is not a profile.");

    CLI::App* get = app.add_subcommand(
        "get", "The key's value and a newline; exit code 1 when the file lacks the key.");
    get->add_option("FILE", file, "The profile.")->required();
    get->add_option("SECTION", section, "The section's name.")->required();
    get->add_option("KEY", key, "The key's name.")->required();
    get->add_flag("--force", force, "Read the file even when it is not a profile.");

    CLI::App* set = app.add_subcommand(
        "set",
        "Sets every key given in one atomic replacement of the file; only their lines "
        "change, a missing key or section is added.");
    set->add_option("FILE", file, "The profile.")->required();
    set->add_option("EDITS", edits,
                    "SECTION KEY VALUE, once or more. Put -- before them when a value starts "
                    "with '-'.")
        ->required();
    set->add_flag("--force", force, "Write the file even when it is not a profile.");
    std::vector<std::string> expect;
    bool expectAbsent = false;
    set->add_option("--expect", expect,
                    "Write only if the key's value is now VALUE (otherwise exit code 4 and "
                    "nothing is changed); once for each key, in their order.")
        ->allow_extra_args(false);
    set->add_flag("--expect-absent", expectAbsent,
                  "A key the file lacks matches the value \"\" expected (alone: expect "
                  "every key to be absent or empty).");
    set->add_flag("--json", json,
                  "One JSON array of the keys set: section, key, and the values before and "
                  "after (null: absent).");
    set->callback([&] {
        if (edits.size() % 3 != 0)
            throw CLI::ValidationError("EDITS", "expected SECTION KEY VALUE, once or more; got " +
                                                    std::to_string(edits.size()) + " arguments");
    });

    CLI::App* diff = app.add_subcommand(
        "diff",
        "The keys whose values differ: <section> TAB <key> TAB <value in A> TAB <value in "
        "B>, (absent) for a missing key; exit code 1 when any differs.");
    diff->add_option("FILE_A", file, "The first profile.")->required();
    diff->add_option("FILE_B", fileB, "The second profile.")->required();
    diff->add_flag("--json", json, "One JSON array of the rows as objects.");
    diff->add_flag("--force", force, "Read the files even when they are not profiles.");

    CLI::App* check = app.add_subcommand(
        "check",
        "The catalogue keys whose value does not fit their type and range: <section> "
        "TAB <key> TAB <value> TAB <what is wrong>; exit code 1 when any.");
    check->add_option("FILE", file, "The profile.")->required();
    check->add_flag("--json", json, "One JSON array of the rows as objects.");
    check->add_flag("--force", force, "Read the file even when it is not a profile.");

    CLI::App* catalogueCommand =
        app.add_subcommand("catalogue", "Works with *.keys files, which describe keys.");
    catalogueCommand->require_subcommand(1);
    CLI::App* catalogueCheck = catalogueCommand->add_subcommand(
        "check",
        "Checks one *.keys file: exit code 0 when every line reads, else 2 and one "
        "<file>:<line>: <reason> line per line that does not.");
    catalogueCheck->add_option("FILE", file, "The *.keys file.")->required();

    CLI::App* import = app.add_subcommand(
        "import",
        "Writes into FILE, in one atomic replacement, OTHER's values of the keys that "
        "differ and that OTHER holds; prints the rows it changed, as diff does.");
    import->add_option("--from", other, "The profile (or preset) to take values from.")->required();
    import->add_option("FILE", file, "The profile to change.")->required();
    import->add_option("--section", sections, "Only the keys of this section; may be repeated.")
        ->allow_extra_args(false);
    import->add_flag("--dry-run", dryRun, "Print the rows and write nothing.");
    import->add_flag("--force", force, "Write FILE even when it is not a profile.");

    const PresetCommandLine presets(app, json);

    // A word where the command stands that names none: said in those words,
    // where CLI11 would only say that a command is required.
    if (argc > 1 && argv[1][0] != '-') {
        const std::vector<CLI::App*> commands =
            app.get_subcommands([](const CLI::App*) { return true; });
        if (std::none_of(commands.begin(), commands.end(),
                         [&](const CLI::App* c) { return c->get_name() == argv[1]; })) {
            err << "velkin-cli: \"" << argv[1]
                << "\" is not a command; the commands are list, get, set, diff, check, import, "
                   "catalogue and preset.\n\n"
                << app.help();
            return kExitUsage;
        }
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        ConsoleStream help(stdout, ConsoleStream::Text::Utf8);
        const int code = app.exit(error, help.Stream(), err);
        return code == 0 ? kExitOk : kExitUsage;
    }
    const CLI::App* command = app.get_subcommands().front();
    if (!literal.empty()) {
        // The command's arguments in the order they are given: the last ones
        // must be the stand-ins, or one went where an option's value stands.
        std::vector<std::string*> given = {&file};
        if (command == get) {
            given.push_back(&section);
            given.push_back(&key);
        } else if (command == diff) {
            given.push_back(&fileB);
        } else if (command == set) {
            for (std::string& edit : edits)
                given.push_back(&edit);
        }
        if (given.size() < literal.size() ||
            !std::all_of(given.end() - static_cast<std::ptrdiff_t>(literal.size()), given.end(),
                         [](const std::string* text) { return *text == kStandIn; })) {
            err << "velkin-cli " << command->get_name()
                << ": after \"--\" only the command's own arguments may come, not an option's "
                   "value\n\n"
                << command->help("velkin-cli");
            return kExitUsage;
        }
        const std::size_t first = given.size() - literal.size();
        for (std::size_t i = 0; i < literal.size(); ++i)
            *given[first + i] = std::move(literal[i]);
    }
    // Not given: the system's own, whichever it is (also one no name here gives).
    if (encodingOption->count())
        velkin::SetProfileCodePage(*velkin::CodePage::Named(encoding));

    // JSON is UTF-8; plain text is the file's bytes.
    ConsoleStream output(stdout, json ? ConsoleStream::Text::Utf8 : ConsoleStream::Text::Profile);
    const Streams io{output.Stream(), err};
    int code = kExitOk;
    if (command == catalogueCommand) {
        // Its bad lines are its output, not a usage error.
        return CatalogueCheck(PathArgument(file), io);
    }
    UseKeysFolder(PathArgument(catalogues), io);
    if (command == list) {
        const std::optional<std::string> only =
            listSection->count() ? std::optional<std::string>(section) : std::nullopt;
        code = List(PathArgument(file), only, all, json, force, io, types);
    } else if (command == get) {
        code = Get(PathArgument(file), section, key, force, io);
    } else if (command == set) {
        code = Set(PathArgument(file), edits, force, SetChecks{expect, expectAbsent, json}, io);
    } else if (command == diff) {
        code = Diff(PathArgument(file), PathArgument(fileB), json, force, io);
    } else if (command == check) {
        code = Check(PathArgument(file), json, force, io);
    } else if (presets.Chosen(command)) {
        code = presets.Run(io);
    } else {
        code = Import(PathArgument(other), PathArgument(file), sections, dryRun, force, io);
    }
    // A usage error found by the command: its message, then its usage.
    if (code == kExitUsage)
        err << "\n" << (presets.Chosen(command) ? presets.Command() : command)->help("velkin-cli");
    // Output the system refused is no result; only an import that wrote its
    // file has done something all the same.
    if (!output.Delivered()) {
        const bool wrote = (command == import && !dryRun && code == kExitOk) ||
                           (presets.Chosen(command) && presets.Wrote(code));
        err << "velkin-cli " << command->get_name() << ": the output could not be written"
            << (wrote ? "; the file was changed all the same.\n" : ".\n");
        if (!wrote && code != kExitUsage)
            code = kExitFile;
    }
    return code;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    return Run(Arguments(argc, argv));
}
#else
int main(int argc, char** argv) {
    return Run(Arguments(argc, argv));
}
#endif
