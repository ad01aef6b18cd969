#pragma once
// What a `*.keys` file says of keys: one line per key,
//   Section<TAB>Key<TAB>type letter<TAB>range or -<TAB>description
// with the catalogue's type letters (B W T F D X P) and a range written as
// the limits it knows: "20..3600", "1025.." (a least value only), "..65535"
// (a greatest only), for decimal numbers also the decimal places after a
// '/' ("0..20/4", "/4" for the places alone). Blank lines and lines starting
// with '#' say nothing. A line that cannot be read is reported with its
// file and line number and skipped; the others stand.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/KeyTypes.h"

namespace velkin::catalogue {

struct KeyDescription {
    std::string section;
    std::string key;
    KeyType type = KeyType::TextString;
    Range range;
    std::string text;  // the description
};

struct KeysProblem {
    std::filesystem::path file;
    std::size_t line = 0;  // from 1
    std::string reason;
    // "<file>:<line>: <reason>", the path in UTF-8.
    std::string Text() const;
};

struct KeysRead {
    std::vector<KeyDescription> keys;
    std::vector<KeysProblem> problems;
};

// One line (without its line ending). None for a line that describes
// nothing: with `reason` empty for a blank or comment line, else why it
// cannot be read.
std::optional<KeyDescription> ParseKeysLine(std::string_view line, std::string& reason);

// Every line of a file's text, named `file` in its problems.
void ParseKeysText(std::string_view text, const std::filesystem::path& file, KeysRead& into);

// The same, each key and each problem handed on as its line is read and
// nothing kept: a check of a large file holds no more than its text.
void ForEachKeysLine(std::string_view text, const std::filesystem::path& file,
                     const std::function<void(KeyDescription&&)>& onKey,
                     const std::function<void(KeysProblem&&)>& onProblem);

// One file; false, with the reason, when it cannot be read at all.
[[nodiscard]] bool ReadKeysFile(const std::filesystem::path& file, KeysRead& into,
                                std::string* reason = nullptr);
// The same through ForEachKeysLine.
[[nodiscard]] bool ReadKeysFile(const std::filesystem::path& file,
                                const std::function<void(KeyDescription&&)>& onKey,
                                const std::function<void(KeysProblem&&)>& onProblem,
                                std::string* reason = nullptr);

// Every `*.keys` file of the folder, in the order of their names; nothing
// for a folder that is not there. A file that cannot be read is a problem
// of its own (line 0).
KeysRead ReadKeysFolder(const std::filesystem::path& folder);

// The folder of `*.keys` files beside the settings file.
std::filesystem::path KeysFolderBeside(const std::filesystem::path& settingsFile);

}  // namespace velkin::catalogue
