#pragma once
// One language's table of texts as it is written: a UTF-8 text file of
// lines "identifier<TAB>text". Lines starting with '#' and blank lines are
// comments. In a text, \t stands for a tab, \n for a line break, \r for a
// carriage return and \\ for a backslash; {1}, {2}... mark what is put in.
// A byte-order mark at the start and a carriage return at a line's end are
// dropped.
//
// Parsing never stops at a bad line: the line is left out and reported with
// its file and line number, so a table with one typo still gives the rest.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkin::lang {

struct Fault {
    std::string file;
    std::size_t line = 0;  // 0: the file as a whole
    // What is wrong: the text of id with the values put in, worded when it
    // is shown, in the language chosen by then (faults are found at start,
    // before a table read may name the language to choose).
    std::string id;
    std::vector<std::string> values;
    [[nodiscard]] std::string What() const;
    // "file:line: what", or "file: what" for the file as a whole.
    [[nodiscard]] std::string Text() const;
};

struct Entry {
    std::string id;
    std::string text;  // escapes already replaced
    std::size_t line = 0;
};

struct ParsedTable {
    std::vector<Entry> entries;  // in the file's order, without the bad lines
    std::vector<Fault> faults;
};

[[nodiscard]] ParsedTable ParseTable(std::string_view bytes, const std::string& fileName);

// A table file's bytes; nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> ReadTableFile(const std::filesystem::path& file);
// A path as UTF-8 text, as faults name their files.
[[nodiscard]] std::string PathText(const std::filesystem::path& path);

// The numbers of the placeholders a text holds, sorted, each once.
[[nodiscard]] std::vector<int> Placeholders(std::string_view text);

// A translation held against the English table: an identifier English lacks,
// placeholders other than English's, and, when complete is asked, every
// identifier of English the translation lacks. Plural forms (identifiers
// ending in .one, .few, .many, .other) are held against the forms the
// language's plural rule needs, not against English's.
[[nodiscard]] std::vector<Fault> CheckTranslation(const ParsedTable& english,
                                                  const std::string& englishFile,
                                                  const ParsedTable& translation,
                                                  const std::string& translationFile,
                                                  bool complete);

}  // namespace velkin::lang
