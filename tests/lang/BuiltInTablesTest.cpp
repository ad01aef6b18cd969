// The translation-table check: every built-in language holds exactly
// English's identifiers (the forms of counted phrases by its own plural
// rule), the same placeholders, an access key wherever English has one,
// unique within its menu or dialog, and the shortcut hints of its menus.
// A table that fails here fails the build's tests.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <filesystem>
#include <sstream>

#include "TestFiles.h"
#include "lang/BuiltIn.h"
#include "lang/Plural.h"
#include "lang/Table.h"

namespace {

using velkin::lang::BuiltInTable;
using velkin::lang::BuiltInTables;
using velkin::lang::Entry;
using velkin::lang::Fault;
using velkin::lang::ParsedTable;
using velkin::lang::ParseTable;

ParsedTable Parsed(const BuiltInTable& table) {
    return ParseTable({table.bytes, table.size}, std::string(table.tag) + ".txt");
}

const BuiltInTable& Named(std::string_view tag) {
    if (const BuiltInTable* table = velkin::lang::BuiltInNamed(tag))
        return *table;
    throw std::runtime_error("no built-in table " + std::string(tag));
}

std::string Joined(const std::vector<Fault>& faults) {
    std::string text;
    for (const Fault& fault : faults)
        text += fault.Text() + "\n";
    return text;
}

std::map<std::string, std::string> ById(const ParsedTable& table) {
    std::map<std::string, std::string> texts;
    for (const Entry& entry : table.entries)
        texts[entry.id] = entry.text;
    return texts;
}

// The access keys of a text: the character after each single '&' (UTF-8,
// folded to lower case for ASCII, Latin-1 and Cyrillic capitals).
std::vector<std::string> AccessKeys(const std::string& text) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[i + 1]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::string key = text.substr(i + 1, length);
        if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z')
            key[0] = static_cast<char>(key[0] - 'A' + 'a');
        if (key.size() == 2) {
            unsigned code = ((static_cast<unsigned char>(key[0]) & 0x1Fu) << 6) |
                            (static_cast<unsigned char>(key[1]) & 0x3Fu);
            if ((code >= 0xC0 && code <= 0xDE && code != 0xD7) || (code >= 0x410 && code <= 0x42F))
                code += 0x20;
            else if (code >= 0x400 && code <= 0x40F)
                code += 0x50;
            key = {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
        }
        keys.push_back(key);
    }
    return keys;
}

// The menu or dialog a text is shown in, for the uniqueness of its access key.
std::string Group(const std::string& id) {
    const std::size_t first = id.find('.');
    const std::size_t second = id.find('.', first + 1);
    if (id.starts_with("menu.") && second == std::string::npos)
        return "menu";
    if (id.starts_with("main."))
        return "main";
    return id.substr(0, second);
}

std::string Shortcut(const std::string& text) {
    const std::size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// The key a shortcut ends in: the same in every language but Del, which
// some keyboards' languages name their own way.
std::string LastKey(const std::string& shortcut) {
    const std::string key = shortcut.substr(shortcut.rfind('+') + 1);
    for (const char* del : {"Entf", "Suppr", "Supr", "Canc"})
        if (key == del)
            return "Del";
    return key;
}

const std::vector<std::string> kTags = {"de", "en", "es",    "fr", "it",
                                        "ja", "pl", "pt-BR", "ru", "zh-CN"};

TEST(BuiltInTables, TheTenLanguagesAreBuiltIn) {
    std::vector<std::string> tags;
    for (const BuiltInTable& table : BuiltInTables())
        tags.push_back(table.tag);
    EXPECT_EQ(tags, kTags);
}

TEST(BuiltInTables, EachReadsWithoutAFault) {
    for (const BuiltInTable& table : BuiltInTables()) {
        const ParsedTable parsed = Parsed(table);
        EXPECT_TRUE(parsed.faults.empty()) << Joined(parsed.faults);
        EXPECT_GT(parsed.entries.size(), 400u) << table.tag;
    }
}

TEST(BuiltInTables, EachLanguageIsCompleteByTheCheck) {
    const ParsedTable english = Parsed(Named("en"));
    for (const BuiltInTable& table : BuiltInTables()) {
        const std::vector<Fault> faults = velkin::lang::CheckTranslation(
            english, "en.txt", Parsed(table), std::string(table.tag) + ".txt", true);
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << Joined(faults);
    }
}

TEST(BuiltInTables, AccessKeysAndShortcutsAreKept) {
    const std::map<std::string, std::string> english = ById(Parsed(Named("en")));
    for (const BuiltInTable& table : BuiltInTables()) {
        const std::map<std::string, std::string> texts = ById(Parsed(table));
        std::map<std::string, std::map<std::string, std::string>> used;  // group -> key -> id
        for (const auto& [id, source] : english) {
            const auto found = texts.find(id);
            if (found == texts.end())
                continue;
            const std::string& text = found->second;
            const std::vector<std::string> keys = AccessKeys(text);
            if (AccessKeys(source).empty()) {
                EXPECT_TRUE(keys.empty()) << table.tag << " " << id << ": " << text;
            } else {
                EXPECT_EQ(keys.size(), 1u) << table.tag << " " << id << ": " << text;
            }
            if (!AccessKeys(source).empty() && keys.size() == 1) {
                EXPECT_NE(keys[0], " ") << table.tag << " " << id;
                auto [at, fresh] = used[Group(id)].emplace(keys[0], id);
                EXPECT_TRUE(fresh) << table.tag << " " << id << " and " << at->second
                                   << " share the access key " << keys[0];
            }
            const std::string shortcut = Shortcut(source);
            EXPECT_EQ(Shortcut(text).empty(), shortcut.empty()) << table.tag << " " << id;
            if (!shortcut.empty() && !Shortcut(text).empty()) {
                EXPECT_EQ(LastKey(Shortcut(text)), LastKey(shortcut)) << table.tag << " " << id;
            }
        }
    }
}

// Texts the program joins to others keep the blanks and line breaks at
// their ends ("\n... and 3 more.", "  |  ", "\"a\" uses "): a translation
// that drops one runs two texts together.
TEST(BuiltInTables, TheBlanksAtTheEndsOfATextAreKept) {
    const auto ends = [](const std::string& text) {
        const std::size_t first = text.find_first_not_of(" \n\t");
        const std::size_t last = text.find_last_not_of(" \n\t");
        if (first == std::string::npos)
            return std::make_pair(text, std::string());
        return std::make_pair(text.substr(0, first), text.substr(last + 1));
    };
    const std::map<std::string, std::string> english = ById(Parsed(Named("en")));
    std::size_t withBlanks = 0;
    for (const auto& [id, source] : english)
        withBlanks += ends(source) != std::make_pair(std::string(), std::string());
    EXPECT_GE(withBlanks, 10u);
    for (const BuiltInTable& table : BuiltInTables())
        for (const auto& [id, text] : ById(Parsed(table))) {
            const std::string base(velkin::lang::PluralBase(id));
            const auto source = english.find(english.count(id) ? id : base + ".other");
            if (source != english.end()) {
                EXPECT_EQ(ends(text), ends(source->second)) << table.tag << " " << id;
            }
        }
}

TEST(BuiltInTables, TheGivenCaptionsStayInEveryLanguage) {
    // Names, not words: the program's own and the settings' sections.
    for (const BuiltInTable& table : BuiltInTables()) {
        const std::map<std::string, std::string> texts = ById(Parsed(table));
        EXPECT_EQ(texts.at("main.caption"), "TVX - Torvex Editor") << table.tag;
        EXPECT_EQ(texts.at("dlg.about.mail").find("tvx@example.org") != std::string::npos, true)
            << table.tag;
    }
}

// The English table's comments say which source file each group of texts
// comes from, for the step that puts them through the table: each file they
// name is in the tree.
TEST(BuiltInTables, TheSourcesEnglishNamesExist) {
    std::istringstream lines(testsupport::ReadBytes(testsupport::SourcePath("lang/en.txt")));
    std::size_t named = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("#"))
            continue;
        std::string word;
        for (char c : line + " ") {
            if (c != ' ' && c != ',' && c != ':') {
                word += c;
                continue;
            }
            const bool source = word.ends_with(".cpp") || word.ends_with(".h") || word.ends_with(".rc");
            if (source && word.find('/') != std::string::npos && word.find('*') == std::string::npos) {
                ++named;
                EXPECT_TRUE(std::filesystem::is_regular_file(testsupport::SourcePath(word)))
                    << word << " in: " << line;
            }
            word.clear();
        }
    }
    EXPECT_GT(named, 40u);
}

}  // namespace
