/*
 * Builds a language table from the built-in English entries and looks for English that stays in a
 * text shown under it. MarkedTable writes the rows and AddMarkedTable hands them to the
 * process-wide texts. For checking, Unmarked cuts out data and marked pieces, Words splits the
 * rest, and EnglishLeft keeps what EnglishWords holds. Writing and searching share kOpen and
 * kClose, so the two stay in step.
 */
#include "MarkedLanguage.h"

#include <algorithm>
#include <cctype>

#include "lang/BuiltIn.h"
#include "lang/Table.h"
#include "lang/Texts.h"

namespace testsupport {

namespace {

const std::string kOpen = "\xC2\xAB";
const std::string kClose = "\xC2\xBB";

bool OfTheLanguageItself(const std::string& id) {
    return id == "lang.name" || id.rfind("fmt.", 0) == 0;
}

// A text as a table line writes it.
std::string Escaped(const std::string& text) {
    // A raw tab or line break would be taken for the table's own separators between id and text
    // and between rows.
    std::string out;
    for (const char c : text) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

// With id main.open, "&Open {1}\tCtrl+O" becomes "&«main.open» {1}\tCtrl+O".
std::string MarkedText(const velkin::lang::Entry& entry) {
    const std::string& english = entry.text;
    std::string text;
    // Stepping by two passes over "&&", a literal ampersand: in "Save && E&xit" only the & before
    // x counts. An & at the very end marks nothing.
    for (std::size_t at = english.find('&'); at != std::string::npos; at = english.find('&', at + 2)) {
        if (at + 1 < english.size() && english[at + 1] != '&') {
            text = "&";
            break;
        }
    }
    text += kOpen + entry.id + kClose;
    for (const int number : velkin::lang::Placeholders(english))
        text += " {" + std::to_string(number) + "}";
    const std::size_t tab = english.find('\t');
    if (tab != std::string::npos)
        text += english.substr(tab);
    return text;
}

}  // namespace

std::string MarkedTable() {
    std::string table;
    for (const velkin::lang::Entry& entry : velkin::lang::ParsedBuiltIn("en").entries) {
        table += entry.id + "\t";
        if (entry.id == "lang.name")
            table += "Marked";
        else if (OfTheLanguageItself(entry.id))
            table += Escaped(entry.text);
        else
            table += Escaped(MarkedText(entry));
        table += "\n";
    }
    return table;
}

bool AddMarkedTable() {
    // The static runs AddTable on the first call only; later calls return that first result.
    static const bool added =
        velkin::lang::Current().AddTable(kMarkedTag, MarkedTable(), "qm.txt").empty();
    return added;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // The added blank ends the last word, which would otherwise never be pushed.
    for (const char c : text + " ") {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (word.size() > 1)
            words.push_back(word);
        word.clear();
    }
    return words;
}

const std::set<std::string>& EnglishWords() {
    static const std::set<std::string> words = [] {
        std::set<std::string> all;
        for (const velkin::lang::Entry& entry : velkin::lang::ParsedBuiltIn("en").entries) {
            if (OfTheLanguageItself(entry.id) || entry.id.rfind("menu.shortcut.", 0) == 0)
                continue;
            for (const std::string& word : Words(entry.text.substr(0, entry.text.find('\t'))))
                all.insert(word);
        }
        return all;
    }();
    return words;
}

std::string Unmarked(std::string text, const std::vector<std::string>& data) {
    std::vector<std::string> longestFirst = data;
    // With "Bob" and "Bob Smith" as data, cutting "Bob" first would leave "Smith" behind.
    std::sort(longestFirst.begin(), longestFirst.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& value : longestFirst) {
        // An empty value is passed over, since find would match it at every position.
        for (std::size_t at = text.find(value); !value.empty() && at != std::string::npos;
             at = text.find(value, at))
            text.replace(at, value.size(), " ");
    }
    for (std::size_t at = text.find(kOpen); at != std::string::npos; at = text.find(kOpen, at)) {
        const std::size_t end = text.find(kClose, at);
        // An opening mark without a closing one takes the rest of the text with it.
        text.replace(at, end == std::string::npos ? std::string::npos : end + kClose.size() - at,
                     " ");
    }
    return text;
}

std::vector<std::string> EnglishLeft(const std::string& text, const std::vector<std::string>& data) {
    std::vector<std::string> left;
    for (const std::string& word : Words(Unmarked(text, data)))
        if (EnglishWords().count(word))
            left.push_back(word);
    return left;
}

bool HoldsMark(const std::string& text, const std::string& id) {
    // Searching with both marks keeps an id from matching a longer one that begins with it.
    return text.find(kOpen + id + kClose) != std::string::npos;
}

}  // namespace testsupport
