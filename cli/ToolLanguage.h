#pragma once
// The language velkin-cli speaks: --lang TAG, wherever it stands among the
// arguments, else the system's (natively the first of LC_ALL, LC_MESSAGES
// and LANG that is set, read as gettext reads them; on Windows the display
// language), else English. Choosing reads no table: --version stays free.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velkin::cli {

// The value of the last --lang TAG (or --lang=TAG) before a lone "--"; none
// when not given (or given no value: the parser says so).
[[nodiscard]] std::optional<std::string> LangArgument(const std::vector<std::string>& arguments);

// The system's languages, best first.
[[nodiscard]] std::vector<std::string> SystemLanguageTags();

// Makes the language of requested (else the system's, else English) the one
// every text of the tool comes in. The tables of a folder "lang" beside the
// program come first (a community's language, or its fixes of a built-in
// one): each bad line of them is reported on err, once, and left out.
void UseLanguage(const std::optional<std::string>& requested, std::ostream& err);

// Whether a table serves the tag; the --lang option refuses one that none
// serves.
[[nodiscard]] bool KnownLanguage(const std::string& tag);
// The tags there are, as a usage error lists them: "de, en, es, ...".
[[nodiscard]] std::string LanguageList();

}  // namespace velkin::cli
