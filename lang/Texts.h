#pragma once
// Every text a person reads, in the language chosen. English is the source
// of truth: a text the chosen language lacks comes in English, never empty
// and never as its identifier. Built from the tables built into the program;
// a community's <tag>.txt files in a folder add a language or replace texts
// of a built-in one.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "lang/Numbers.h"
#include "lang/Table.h"

namespace velkin::lang {

struct Language {
    std::string tag;   // "de", "pt-BR"
    std::string name;  // in the language itself: "Deutsch"
};

class Texts {
public:
    // The built-in tables, English chosen.
    Texts();

    // Each <tag>.txt of the folder, in the order of their names; a missing
    // folder adds nothing. Called once per folder (beside the program, then
    // beside the settings file), a later folder's text replaces an earlier's. Every bad line is reported once, with its file and
    // line number, and left out: what was there before it (the built-in text,
    // else English) stays.
    std::vector<Fault> AddFolder(const std::filesystem::path& folder);
    std::vector<Fault> AddTable(std::string_view tag, std::string_view bytes,
                                const std::string& fileName);

    // The languages there are, each named in itself: the built-in ones in a
    // fixed order ending in English, then those added, by tag.
    [[nodiscard]] std::vector<Language> Languages() const;
    // The language that serves a requested tag ("de-AT" -> "de", "pt" ->
    // "pt-BR", "zh-Hans" -> "zh-CN", case aside); empty when none does.
    [[nodiscard]] std::string Match(std::string_view requested) const;

    // The language to use from now on: Match(tag), else English.
    void Choose(std::string_view tag);
    [[nodiscard]] const std::string& Chosen() const { return m_chosen; }

    // The chosen language's text; throws std::out_of_range for an identifier
    // English lacks (a fault of the program, not of a table).
    [[nodiscard]] const std::string& Text(std::string_view id) const;
    [[nodiscard]] std::string Format(std::string_view id,
                                     std::initializer_list<std::string_view> values) const;
    // A counted phrase: base ".one", ".few", ".many" or ".other" as the
    // language's plural rule picks for count; {1} is the count, written as
    // Number does, the values given are {2}, {3}...
    [[nodiscard]] std::string Count(std::string_view base, std::uint64_t count,
                                    std::initializer_list<std::string_view> values = {}) const;
    // A count with the language's digit grouping.
    [[nodiscard]] std::string Number(std::uint64_t value) const;
    // A backup's time ("YYYY-MM-DD HH:MM:SS") as the language writes dates
    // and times; text of any other form is given back unchanged.
    [[nodiscard]] std::string Time(std::string_view stamp) const;
    // Whether the built-in table of the tag has been read: a run that makes
    // no sentence reads none (tests hold the program to that).
    [[nodiscard]] bool TableRead(std::string_view tag) const;

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    // A built-in table is read the first time one of its texts is asked
    // for: a run of the tool that prints no message reads none.
    struct Loaded {
        std::string_view builtIn;  // its bytes; empty for a language a file added
        Table texts;
        std::once_flag read;      // builtIn read into texts
        std::atomic<bool> isRead{false};  // the once above has run
        bool added = false;       // a file added to or replaced texts
    };
    Table& TableOf(std::string_view tag) const;
    const Table& ChosenTable() const { return TableOf(m_chosen); }
    const Table& English() const { return TableOf("en"); }
    const std::string* Find(const Table& table, std::string_view id) const;

    // By tag; "en" always there. Mutable: reading a table on demand changes
    // no text the caller sees; it happens once, whichever thread asks first.
    mutable std::map<std::string, Loaded, std::less<>> m_languages;
    std::string m_chosen = "en";
};

// The texts the program shows, one for the whole process.
Texts& Current();
// Current()'s: the shorthand the windows and the tool use.
[[nodiscard]] const std::string& Text(std::string_view id);
[[nodiscard]] std::string Format(std::string_view id,
                                 std::initializer_list<std::string_view> values);

}  // namespace velkin::lang
