#include "cli/HelpWords.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "lang/Texts.h"

namespace velkin::cli {
namespace {

using lang::Text;

// See Describing.
bool g_describing = false;

// CLI11 names the groups of the help by these; they are no labels of its
// formatter, so the formatter puts ours in their place.
constexpr std::string_view kOptionsGroup = "Options";
constexpr std::string_view kSubcommandsGroup = "Subcommands";

std::string GroupName(const std::string& group) {
    if (group == kOptionsGroup)
        return Text("cli.help.options");
    if (group == kSubcommandsGroup)
        return Text("cli.help.subcommands");
    return group;
}

// How many columns a terminal gives the UTF-8 text: one a character, two
// for the wide ones of Chinese and Japanese.
std::size_t Columns(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t i = 1; i < length && at + i < text.size(); ++i)
            c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                          (c >= 0xFFE0 && c <= 0xFFE6);
        columns += wide ? 2 : 1;
        at += length;
    }
    return columns;
}

// CLI11's line of the help (name, then the description at the column),
// padded by the columns the name takes rather than by its bytes: the
// labels in Cyrillic or Japanese are longer in bytes than on the screen.
void HelpLine(std::ostream& out, const std::string& name, const std::string& description,
              std::size_t column) {
    const std::string shown = "  " + name;
    const std::size_t columns = Columns(shown);
    out << shown;
    if (columns < column)
        out << std::string(column - columns, ' ');
    if (!description.empty()) {
        if (columns >= column)
            out << "\n" << std::string(column, ' ');
        for (const char c : description) {
            out.put(c);
            if (c == '\n')
                out << std::string(column, ' ');
        }
    }
    out << "\n";
}

class Formatter : public CLI::Formatter {
public:
    Formatter() {
        // Its labels are shown by the help alone.
        if (!g_describing)
            return;
        label("Usage", Text("cli.help.usage"));
        label("OPTIONS", Text("cli.help.options-badge"));
        label("SUBCOMMAND", Text("cli.help.subcommand-badge"));
        label("Positionals", Text("cli.help.positionals"));
        label("REQUIRED", Text("cli.help.required"));
        const std::string& text = Text("cli.help.text");
        label("TEXT", text);
        label("[TEXT,TEXT]", "[" + text + "," + text + "]");
    }

    std::string make_option(const CLI::Option* opt, bool is_positional) const override {
        std::ostringstream out;
        HelpLine(out, make_option_name(opt, is_positional) + make_option_opts(opt),
                 make_option_desc(opt), get_column_width());
        return out.str();
    }

    std::string make_subcommand(const CLI::App* sub) const override {
        std::ostringstream out;
        HelpLine(out, sub->get_display_name(true), sub->get_description(), get_column_width());
        return out.str();
    }

    std::string make_group(std::string group, bool is_positional,
                           std::vector<const CLI::Option*> opts) const override {
        return CLI::Formatter::make_group(GroupName(group), is_positional, std::move(opts));
    }

    // CLI11's own, with the group's name in the language chosen: it prints
    // the names itself. This program's commands are all named and listed
    // one line each.
    std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override {
        std::ostringstream out;
        std::vector<std::string> groups;
        for (const CLI::App* command : app->get_subcommands({})) {
            const std::string& group = command->get_group();
            if (command->get_name().empty() || group.empty())
                continue;
            if (std::none_of(groups.begin(), groups.end(), [&](const std::string& seen) {
                    return CLI::detail::to_lower(seen) == CLI::detail::to_lower(group);
                }))
                groups.push_back(group);
        }
        for (const std::string& group : groups) {
            out << "\n" << GroupName(group) << ":\n";
            for (const CLI::App* command : app->get_subcommands([&](const CLI::App* c) {
                     return CLI::detail::to_lower(c->get_group()) == CLI::detail::to_lower(group);
                 })) {
                if (command->get_name().empty())
                    continue;
                if (mode != CLI::AppFormatMode::All)
                    out << make_subcommand(command);
                else
                    out << command->help(command->get_name(), CLI::AppFormatMode::Sub) << "\n";
            }
        }
        return out.str();
    }
};

// One of CLI11's messages as it writes it ({1}, {2}... what it puts in) and
// the text that says it in the tables.
struct ErrorForm {
    std::string_view english;
    std::string_view id;
};

// The messages this program's parser can give. Whole ones first: the
// general forms would also match them.
constexpr ErrorForm kErrorForms[] = {
    {"A subcommand is required", "cli.parse.subcommand-required"},
    {"The following argument was not expected: {1}", "cli.parse.extra"},
    {"The following arguments were not expected: {1}", "cli.parse.extras"},
    {"{1}: {2} required {3} missing", "cli.parse.missing"},
    {"{1}: At least {2} required but received {3}", "cli.parse.at-least"},
    {"{1}: At Most {2} required but received {3}", "cli.parse.at-most"},
    {"Could not convert: {1} = {2}", "cli.parse.convert"},
    {"{1} is required", "cli.parse.required"},
};

// What the message puts in the form's places, when it has the form: its
// literal pieces in their order around the places, each place at least one
// character (a piece between two places is found at its first).
std::optional<std::vector<std::string>> Match(std::string_view form, std::string_view message) {
    std::vector<std::string_view> pieces;
    for (std::size_t place = form.find('{'); place != std::string_view::npos;
         place = form.find('{')) {
        pieces.push_back(form.substr(0, place));
        form.remove_prefix(form.find('}', place) + 1);
    }
    pieces.push_back(form);
    if (message.substr(0, pieces.front().size()) != pieces.front())
        return std::nullopt;
    std::size_t at = pieces.front().size();
    if (pieces.size() == 1)
        return at == message.size() ? std::optional(std::vector<std::string>()) : std::nullopt;
    std::vector<std::string> values;
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        const std::size_t found = message.find(pieces[i], at + 1);
        if (found == std::string_view::npos)
            return std::nullopt;
        values.emplace_back(message.substr(at, found - at));
        at = found + pieces[i].size();
    }
    const std::string_view last = pieces.back();
    if (message.size() < at + 1 + last.size() ||
        message.substr(message.size() - last.size()) != last)
        return std::nullopt;
    values.emplace_back(message.substr(at, message.size() - last.size() - at));
    return values;
}

}  // namespace

Describing::Describing() : m_before(g_describing) {
    g_describing = true;
}

Describing::~Describing() {
    g_describing = m_before;
}

std::string Describe(std::string_view id) {
    return g_describing ? Text(id) : std::string();
}

std::string Describe(std::string_view id, std::initializer_list<std::string_view> values) {
    return g_describing ? lang::Format(id, values) : std::string();
}

void UseOurWords(CLI::App& app, const std::string& version) {
    app.formatter(std::make_shared<Formatter>());
    app.set_help_flag("-h,--help", Describe("cli.help.help"));
    app.set_version_flag("--version", version, Describe("cli.help.version"));
}

std::string ParseErrorText(const CLI::Error& error) {
    const std::string message = error.what();
    if (error.get_name() == "ValidationError")
        return message;
    for (const ErrorForm& form : kErrorForms) {
        if (std::optional<std::vector<std::string>> values = Match(form.english, message)) {
            // A type CLI11 names is a label of the help, also in a message.
            const std::string& text = Text("cli.help.text");
            for (std::string& value : *values) {
                if (value == "TEXT")
                    value = text;
                else if (value == "[TEXT,TEXT]")
                    value = "[" + text + "," + text + "]";
            }
            switch (values->size()) {
            case 0:
                return Text(form.id);
            case 1:
                return lang::Format(form.id, {(*values)[0]});
            case 2:
                return lang::Format(form.id, {(*values)[0], (*values)[1]});
            default:
                return lang::Format(form.id, {(*values)[0], (*values)[1], (*values)[2]});
            }
        }
    }
    return message;
}

}  // namespace velkin::cli
