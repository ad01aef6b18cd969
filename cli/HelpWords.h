#pragma once
// CLI11's own words, in the language chosen: the help's headings and labels
// (through a formatter of ours) and its usage errors (its English messages
// read back into texts of the tables).
#include <string>

namespace CLI {
class App;
class Error;
}  // namespace CLI

namespace velkin::cli {

// Gives the program's parser our formatter and the help and version flags'
// texts. Before any command is added: the commands take them from it.
void UseOurWords(CLI::App& app, const std::string& version);

// The usage error's message in the language chosen. A message of CLI11 that
// none of the tables' forms matches stays CLI11's; a validation error is
// ours already.
[[nodiscard]] std::string ParseErrorText(const CLI::Error& error);

}  // namespace velkin::cli
