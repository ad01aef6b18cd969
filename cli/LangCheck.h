#pragma once
// velkin-cli lang check FILE: a table of texts checked as the program checks
// its own. Prints every fault on the error stream, "<file>:<line>: <what>"
// (no line for what concerns the file as a whole), and returns the exit
// code: 0 when the table is good, 2 when it has any fault.
#include <filesystem>
#include <ostream>

namespace velkin::cli {

int LangCheck(const std::filesystem::path& file, std::ostream& err);

}  // namespace velkin::cli
