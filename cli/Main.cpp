// velkin-cli: the editor's knowledge of profile files on the command line.
// The arguments are parsed here; the commands are rows of CommandTable.cpp,
// their work in Commands.cpp.
#include <CLI/CLI.hpp>

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/HelpWords.h"
#include "cli/ToolLanguage.h"
#include "lang/Texts.h"
#include "profile/CodePage.h"
#include "profile/PathText.h"
#include "version/Version.h"

namespace {

using namespace velkin::cli;
using velkin::lang::Format;
using velkin::lang::Text;

// A usage error: CLI11's message, then the usage of the command it concerns.
std::string UsageMessage(const CLI::App* app, const CLI::Error& error) {
    const std::string message = ParseErrorText(error);
    if (app->get_subcommands().empty())
        return Format("cli.fail.program", {message}) + "\n\n" + app->help();
    const CLI::App* command = app->get_subcommands().front();
    return Format("cli.fail", {command->get_name(), message}) + "\n\n" +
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

// What CLI11 sees in place of an argument after "--" (see Run).
constexpr const char* kStandIn = "\x1F";

// The program's parser with the options of one command, or of every command
// (only: null). The program's own options are always there.
// described: with the help's words, for a parser whose help or usage error
// is shown (see Describing).
struct Parser {
    Parser(const CommandRow* only, bool described);
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // First: on while the members below and the commands are built.
    struct Words {
        explicit Words(bool on) {
            if (on)
                describing.emplace();
        }
        std::optional<Describing> describing;
    } words;
    CLI::App app{Describe("cli.about"), "velkin-cli"};
    std::string encoding = velkin::CodePage::SystemAnsi().Name();
    CLI::Option* encodingOption = nullptr;
    std::string catalogues = "catalogues";
    std::string language;  // chosen before the parse (see Run): only checked here
    CommandArguments arguments;
};

Parser::Parser(const CommandRow* only, bool described) : words(described) {
    UseOurWords(app, std::string("velkin-cli ") + velkin::kVersion);
    app.require_subcommand(1);
    app.failure_message(UsageMessage);
    // Given before the command or after it.
    app.fallthrough();
    encodingOption =
        app.add_option("--encoding", encoding, Describe("cli.opt.encoding", {encoding}))
            ->check([](const std::string& name) {
                return velkin::CodePage::Named(name) ? std::string()
                                                     : Format("cli.opt.encoding.bad", {name});
            });
    app.add_option("--catalogues", catalogues, Describe("cli.opt.catalogues"));
    // An explicit language that no table serves is refused as an unknown
    // code page is: a script that asks for one gets it or a clear failure.
    app.add_option("--lang", language, Describe("cli.opt.lang"))->check([](const std::string& tag) {
        return KnownLanguage(tag) ? std::string()
                                  : Format("cli.opt.lang.bad", {tag, LanguageList()});
    });
    // The other commands are left out, as the run uses none of them: the
    // program's help, which lists every command, and every usage error
    // come from a parser of them all (see Parse).
    for (const CommandRow& command : CommandTable()) {
        if (only == nullptr || only == &command)
            command.declare(*app.add_subcommand(command.name, Describe(command.descriptionId)),
                            arguments);
    }
    words.describing.reset();
}

// The command named in the arguments, past the program's own options before
// it; null when none is named there (the program's help, its version, or a
// mistake, which a parser of every command answers).
const CommandRow* NamedCommand(const std::vector<std::string>& arguments) {
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--encoding" || argument == "--catalogues" || argument == "--lang") {
            ++i;
            continue;
        }
        if (argument.rfind("--encoding=", 0) == 0 || argument.rfind("--catalogues=", 0) == 0 ||
            argument.rfind("--lang=", 0) == 0)
            continue;
        if (argument.empty() || argument[0] == '-')
            return nullptr;
        return FindCommand(argument);
    }
    return nullptr;
}

// Parses the arguments on a parser of the command named alone. Whatever
// that refuses (or answers, as --help) is parsed again on a parser of every
// command, so that its words and usage are the program's whole ones. Null,
// with the exit code, when the parse ended the run.
std::unique_ptr<Parser> Parse(const std::vector<std::string>& arguments,
                              std::vector<char*>& argv, std::ostream& err, int& code) {
    const int argc = static_cast<int>(argv.size()) - 1;
    if (const CommandRow* named = NamedCommand(arguments)) {
        auto parser = std::make_unique<Parser>(named, false);
        try {
            parser->app.parse(argc, argv.data());
            return parser;
        } catch (const CLI::ParseError&) {
        }
    }
    auto parser = std::make_unique<Parser>(nullptr, true);
    try {
        parser->app.parse(argc, argv.data());
        return parser;
    } catch (const CLI::ParseError& error) {
        ConsoleStream help(stdout, ConsoleStream::Text::Utf8);
        code = parser->app.exit(error, help.Stream(), err) == 0 ? kExitOk : kExitUsage;
        return nullptr;
    }
}

// The usage of the command the arguments name, with its words: the run's own
// parser was built without them, so the arguments, which it took, are parsed
// again on one that has them. chosen: the part of the command the usage
// error concerns (CommandRow::usage), else the command as a whole.
std::string DescribedUsage(const CommandRow& row, std::vector<char*>& argv, bool chosen) {
    Parser described(&row, true);
    described.app.parse(static_cast<int>(argv.size()) - 1, argv.data());
    const CLI::App* command = described.app.get_subcommands().front();
    if (chosen && row.usage)
        command = row.usage(described.arguments, command);
    return command->help("velkin-cli");
}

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
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    ConsoleStream messages(stderr, ConsoleStream::Text::Utf8);
    std::ostream& err = messages.Stream();
    // Every word from here on is in the language chosen.
    UseLanguage(LangArgument(arguments), err);

    // A word where the command stands that names none: said in those words,
    // where CLI11 would only say that a command is required. The language
    // may be named before it.
    std::size_t commandAt = 1;
    while (commandAt < arguments.size()) {
        if (arguments[commandAt] == "--lang")
            commandAt += 2;
        else if (arguments[commandAt].rfind("--lang=", 0) == 0)
            ++commandAt;
        else
            break;
    }
    if (commandAt < arguments.size() && arguments[commandAt][0] != '-' &&
        !FindCommand(arguments[commandAt])) {
        err << Format("cli.not-a-command", {arguments[commandAt]}) << Parser(nullptr, true).app.help();
        return kExitUsage;
    }

    int code = kExitOk;
    const std::unique_ptr<Parser> parser = Parse(arguments, argv, err, code);
    if (!parser)
        return code;
    const CLI::App* command = parser->app.get_subcommands().front();
    const CommandRow& row = *FindCommand(command->get_name());
    CommandArguments& given = parser->arguments;
    if (!literal.empty()) {
        // The command's arguments in the order they are given: the last ones
        // must be the stand-ins, or one went where an option's value stands.
        const std::vector<std::string*> own = row.ownArguments(given);
        if (own.size() < literal.size() ||
            !std::all_of(own.end() - static_cast<std::ptrdiff_t>(literal.size()), own.end(),
                         [](const std::string* text) { return *text == kStandIn; })) {
            err << Format("cli.after-dashes", {command->get_name()})
                << DescribedUsage(row, argv, false);
            return kExitUsage;
        }
        const std::size_t first = own.size() - literal.size();
        for (std::size_t i = 0; i < literal.size(); ++i)
            *own[first + i] = std::move(literal[i]);
    }
    // Not given: the system's own, whichever it is (also one no name here gives).
    if (parser->encodingOption->count())
        velkin::SetProfileCodePage(*velkin::CodePage::Named(parser->encoding));

    // JSON is UTF-8; plain text is the file's bytes.
    ConsoleStream output(stdout,
                         given.json ? ConsoleStream::Text::Utf8 : ConsoleStream::Text::Profile);
    const Streams io{output.Stream(), err};
    if (row.usesKeysFolder)
        UseKeysFolder(PathArgument(parser->catalogues), io);
    code = row.run(given, io);
    if (row.answersAlone)
        return code;
    // A usage error found by the command: its message, then its usage.
    if (code == kExitUsage)
        err << "\n" << DescribedUsage(row, argv, true);
    // Output the system refused is no result; only a command that changed
    // its file has done something all the same.
    if (!output.Delivered()) {
        const bool wrote = row.wrote && row.wrote(given, code);
        err << Format(wrote ? "cli.output.failed.changed" : "cli.output.failed",
                      {command->get_name()})
            << '\n';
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
