#pragma once
// A table of texts checked as the program checks the built-in ones: what
// "velkin-cli lang check FILE" reports.
#include <filesystem>
#include <string>
#include <vector>

#include "lang/Table.h"

namespace velkin::lang {

// The file's faults against the built-in English: bad lines, identifiers
// English lacks, changed placeholders and, unless the file's name is that
// of a built-in language (whose texts fill what it lacks), every identifier
// it lacks. A file that cannot be read is one fault; an empty list: good.
[[nodiscard]] std::vector<Fault> CheckFile(const std::filesystem::path& file);
// The same for bytes already read, named fileName ("<tag>.txt").
[[nodiscard]] std::vector<Fault> CheckBytes(std::string_view bytes, const std::string& fileName);
// A table already parsed, of the language tag: a tag that is none, and its
// faults against the built-in English (complete: also every identifier it
// lacks). Its parse faults are not repeated.
[[nodiscard]] std::vector<Fault> CheckParsed(const ParsedTable& table, std::string_view tag,
                                             const std::string& fileName, bool complete);

}  // namespace velkin::lang
