#pragma once
// A test-only language whose every text is its identifier in marks
// ("«main.open» {1}"), with what a reader needs to find a text that never
// went through the tables: the English table's words, and what is left of
// a text once its data and its marked texts are taken out.
#include <set>
#include <string>
#include <vector>

namespace testsupport {

// The tag the marked table is added under.
inline constexpr const char* kMarkedTag = "qm";

// The table's bytes: for every English text "«id»", its placeholders after
// it, the access key's & before it where English has one, and a menu item's
// shortcut hint (after a tab) kept; the language's own rules as English's.
std::string MarkedTable();

// Adds the table (once per process) to the texts of the process; false
// when the table had a fault.
bool AddMarkedTable();

// The words (two letters or more, lower case) of a text.
std::vector<std::string> Words(const std::string& text);

// Every word of the English table's texts but the shortcut hints'.
const std::set<std::string>& EnglishWords();

// The text with every piece of data (longest first) and every marked text
// taken out.
std::string Unmarked(std::string text, const std::vector<std::string>& data);

// The English words left in text once data and marked texts are out.
std::vector<std::string> EnglishLeft(const std::string& text, const std::vector<std::string>& data);

// Whether the text holds the marked text of id.
bool HoldsMark(const std::string& text, const std::string& id);

}  // namespace testsupport
