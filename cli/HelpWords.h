#pragma once
// CLI11's own words, in the language chosen: the help's headings and labels
// (through a formatter of ours) and its usage errors (its English messages
// read back into texts of the tables).
#include <initializer_list>
#include <string>
#include <string_view>

namespace CLI {
class App;
class Error;
}  // namespace CLI

namespace velkin::cli {

// The help's words are read from the tables only for a parser that shows
// them: a run that parses its command and does its work needs none, and
// reading a table costs more than the rest of a small command's start.
// While a Describing lives, parsers built get their descriptions; else
// every description is empty.
class Describing {
public:
    Describing();
    ~Describing();
    Describing(const Describing&) = delete;
    Describing& operator=(const Describing&) = delete;

private:
    bool m_before;
};
// A description for a parser being built: the text, or empty (see above).
[[nodiscard]] std::string Describe(std::string_view id);
[[nodiscard]] std::string Describe(std::string_view id,
                                   std::initializer_list<std::string_view> values);

// Gives the program's parser our formatter and the help and version flags'
// texts. Before any command is added: the commands take them from it.
void UseOurWords(CLI::App& app, const std::string& version);

// The usage error's message in the language chosen. A message of CLI11 that
// none of the tables' forms matches stays CLI11's; a validation error is
// ours already.
[[nodiscard]] std::string ParseErrorText(const CLI::Error& error);

}  // namespace velkin::cli
