// The parser of a table and the check of a translation against English:
// every fault a translator can make is found, with its file and line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang/Table.h"

namespace {

using velkin::lang::CheckTranslation;
using velkin::lang::Fault;
using velkin::lang::ParsedTable;
using velkin::lang::ParseTable;
using velkin::lang::Placeholders;

std::string Joined(const std::vector<Fault>& faults) {
    std::string text;
    for (const Fault& fault : faults)
        text += fault.Text() + "\n";
    return text;
}

struct LineCase {
    const char* line;
    const char* text;   // the text read, or nullptr for a bad line
    const char* fault;  // a part of the fault's words
};

TEST(TableParse, EachLineReadsOrIsReportedWithItsLine) {
    const LineCase cases[] = {
        {"menu.file\t&File", "&File", nullptr},
        {"a.b-c_d\tx", "x", nullptr},
        {"menu.edit.undo\t&Undo\\tCtrl+Z", "&Undo\tCtrl+Z", nullptr},
        {"msg.two\tone\\ntwo", "one\ntwo", nullptr},
        {"msg.cr\ta \\n\\rb", "a \n\rb", nullptr},
        {"msg.slash\tC:\\\\dir", "C:\\dir", nullptr},
        {"msg.inner\ta\tb", "a\tb", nullptr},
        {"msg.crlf\ttext\r", "text", nullptr},
        {"status.sep\t  |  ", "  |  ", nullptr},
        {"lang.name\t\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", nullptr},
        {"no tab here", nullptr, "no tab"},
        {"menu.file &File", nullptr, "no tab"},
        {"\tno identifier", nullptr, "no identifier"},
        {"9lives\tx", nullptr, "no identifier"},
        {"has space\tx", nullptr, "no identifier"},
        {"msg.bad\tC:\\dir", nullptr, "backslash"},
        {"msg.end\tends in \\", nullptr, "backslash"},
        {"msg.empty\t", nullptr, "empty"},
        {"msg.latin1\tFran\xE7" "ais", nullptr, "not UTF-8"},
        {"msg.overlong\t\xC0\xAF", nullptr, "not UTF-8"},
        {"msg.surrogate\t\xED\xA0\x80", nullptr, "not UTF-8"},
        {"msg.cut\t\xE6\x97", nullptr, "not UTF-8"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const LineCase& row = cases[i];
        const std::string bytes = std::string("# comment\n\n") + row.line + "\n";
        const ParsedTable table = ParseTable(bytes, "xx.txt");
        if (row.text) {
            ASSERT_TRUE(table.faults.empty()) << "case " << i << ": " << Joined(table.faults);
            ASSERT_EQ(table.entries.size(), 1u) << "case " << i;
            EXPECT_EQ(table.entries[0].text, row.text) << "case " << i;
            EXPECT_EQ(table.entries[0].line, 3u) << "case " << i;
        } else {
            EXPECT_TRUE(table.entries.empty()) << "case " << i;
            ASSERT_EQ(table.faults.size(), 1u) << "case " << i << ": " << Joined(table.faults);
            EXPECT_EQ(table.faults[0].file, "xx.txt");
            EXPECT_EQ(table.faults[0].line, 3u) << "case " << i;
            EXPECT_NE(table.faults[0].What().find(row.fault), std::string::npos)
                << "case " << i << ": " << table.faults[0].What();
        }
    }
}

TEST(TableParse, ADuplicateIsReportedAndTheFirstKept) {
    const ParsedTable table = ParseTable("\xEF\xBB\xBF" "a.b\tone\r\nc.d\ttwo\r\na.b\tthree\r\n", "de.txt");
    ASSERT_EQ(table.entries.size(), 2u);
    EXPECT_EQ(table.entries[0].text, "one");
    ASSERT_EQ(table.faults.size(), 1u);
    EXPECT_EQ(table.faults[0].Text(), "de.txt:3: the identifier a.b is already on line 1");
}

TEST(TableParse, APlaceholderIsABracedNumber) {
    EXPECT_EQ(Placeholders("{2} of {1}, {1} again"), (std::vector<int>{1, 2}));
    EXPECT_EQ(Placeholders("{} {x} {0} {1"), std::vector<int>{});
    EXPECT_EQ(Placeholders("{12}"), std::vector<int>{12});
}

constexpr const char* kEnglish =
    "lang.name\tEnglish\n"
    "fmt.plural\tone-other\n"
    "msg.saved\tSaved {1} to {2}\n"
    "menu.file\t&File\n"
    "status.unsaved.one\t{1} unsaved change\n"
    "status.unsaved.other\t{1} unsaved changes\n";

struct TranslationCase {
    const char* name;
    const char* table;
    bool complete;
    std::vector<std::string> faults;  // each fault's full text, in order
};

TEST(TableCheck, ATranslationHoldsEnglishsIdentifiersAndPlaceholders) {
    const ParsedTable english = ParseTable(kEnglish, "en.txt");
    ASSERT_TRUE(english.faults.empty());
    const std::vector<TranslationCase> cases = {
        {"complete",
         "lang.name\tDeutsch\nfmt.plural\tone-other\nmsg.saved\t{1} in {2} gespeichert\n"
         "menu.file\t&Datei\nstatus.unsaved.one\t{1} ungespeicherte \xC3\x84nderung\n"
         "status.unsaved.other\t{1} ungespeicherte \xC3\x84nderungen\n",
         true,
         {}},
        {"lacks an identifier",
         "lang.name\tDeutsch\nmsg.saved\t{1} in {2}\nstatus.unsaved.one\t{1}\nstatus.unsaved.other\t{1}\n",
         true,
         {"xx.txt: lacks fmt.plural (en.txt:2)", "xx.txt: lacks menu.file (en.txt:4)"}},
        {"a part may lack identifiers",
         "menu.file\t&Datei\n", false, {}},
        {"an identifier English lacks",
         "menu.file\t&Datei\nmenu.fiel\t&Datei\n", false,
         {"xx.txt:2: menu.fiel is not an identifier of en.txt"}},
        {"a placeholder lost",
         "msg.saved\tGespeichert in {2}\n", false,
         {"xx.txt:1: msg.saved holds the placeholders {2}, English {1} {2}"}},
        {"a placeholder renumbered",
         "msg.saved\t{1} in {3}\n", false,
         {"xx.txt:1: msg.saved holds the placeholders {1} {3}, English {1} {2}"}},
        {"a placeholder added",
         "menu.file\t&Datei {1}\n", false,
         {"xx.txt:1: menu.file holds the placeholders {1}, English none"}},
        {"the forms of its own plural rule",
         "fmt.plural\teast-slavic\nstatus.unsaved.one\t{1} a\nstatus.unsaved.few\t{1} b\n"
         "status.unsaved.many\t{1} c\n",
         false,
         {}},
        {"a form its rule lacks",
         "fmt.plural\tnone\nstatus.unsaved.one\t{1} a\nstatus.unsaved.other\t{1} b\n", false,
         {"xx.txt:2: status.unsaved.one: this language's plural rule has no form \"one\""}},
        {"a form of its rule lacking",
         "lang.name\tX\nfmt.plural\tpolish\nmsg.saved\t{1} {2}\nmenu.file\t&P\n"
         "status.unsaved.one\t{1} a\nstatus.unsaved.many\t{1} c\n",
         true,
         {"xx.txt: lacks status.unsaved.few (en.txt:6)"}},
        {"the form for one without the count",
         "status.unsaved.one\teine\n", false, {}},
        {"a form for 1, 21, 31... without the count",
         "fmt.plural\teast-slavic\nstatus.unsaved.one\tone\n", false,
         {"xx.txt:2: status.unsaved.one holds the placeholders none, English {1}"}},
        {"a form without the count",
         "status.unsaved.other\tviele\n", false,
         {"xx.txt:1: status.unsaved.other holds the placeholders none, English {1}"}},
        {"an unknown plural rule",
         "fmt.plural\tslavic\n", false,
         {"xx.txt:1: \"slavic\" is no plural rule (one-other, zero-one-other, east-slavic, "
          "polish or none)"}},
    };
    for (const TranslationCase& row : cases) {
        const ParsedTable translation = ParseTable(row.table, "xx.txt");
        ASSERT_TRUE(translation.faults.empty()) << row.name;
        const std::vector<Fault> faults =
            CheckTranslation(english, "en.txt", translation, "xx.txt", row.complete);
        std::vector<std::string> texts;
        for (const Fault& fault : faults)
            texts.push_back(fault.Text());
        EXPECT_EQ(texts, row.faults) << row.name;
    }
}

}  // namespace
