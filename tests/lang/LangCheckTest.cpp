// velkin-cli lang check FILE's work: every fault printed with its file and
// line, exit code 0 for a good table and 2 for any fault.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/LangCheck.h"
#include "TestFiles.h"

namespace {

struct CheckCase {
    const char* file;
    const char* bytes;
    int code;
    const char* printed;  // with the folder's path taken off
};

TEST(LangCheck, PrintsEveryFaultAndGivesTheExitCode) {
    const CheckCase cases[] = {
        // A part of a built-in language: its other texts come from the built-in table.
        {"de.txt", "menu.file\t&Datei\n", 0, ""},
        {"de.txt", "menu.file\t&Datei\nmsg.save-changes\tSpeichern?\nmenu.fiel\tx\n", 2,
         "de.txt:2: msg.save-changes holds the placeholders none, English {1}\n"
         "de.txt:3: menu.fiel is not an identifier of en.txt\n"},
        {"de.txt", "menu.file &Datei\nmenu.file\t&Datei\nmenu.file\t&D\n", 2,
         "de.txt:1: the line has no tab between an identifier and its text\n"
         "de.txt:3: the identifier menu.file is already on line 2\n"},
        {"en.txt", "menu.file\t&File\n", 0, ""},
    };
    for (const CheckCase& row : cases) {
        testsupport::ScratchFolder folder("velkin-lang-check");
        testsupport::WriteBytes(folder / row.file, row.bytes);
        std::ostringstream err;
        EXPECT_EQ(velkin::cli::LangCheck(folder / row.file, err), row.code) << row.bytes;
        std::string printed = err.str();
        const std::u8string base = (folder.Path() / "").u8string();
        const std::string prefix(base.begin(), base.end());
        for (std::size_t at; (at = printed.find(prefix)) != std::string::npos;)
            printed.erase(at, prefix.size());
        EXPECT_EQ(printed, row.printed) << row.bytes;
    }
}

TEST(LangCheck, ANewLanguageMustHoldEveryText) {
    testsupport::ScratchFolder folder("velkin-lang-check");
    testsupport::WriteBytes(folder / "nl.txt", "lang.name\tNederlands\n");
    std::ostringstream err;
    EXPECT_EQ(velkin::cli::LangCheck(folder / "nl.txt", err), 2);
    EXPECT_NE(err.str().find("nl.txt: lacks menu.file.open (en.txt:"), std::string::npos)
        << err.str();
    EXPECT_EQ(err.str().find("lang.name"), std::string::npos);
}

TEST(LangCheck, AFileThatCannotBeReadIsOneFault) {
    testsupport::ScratchFolder folder("velkin-lang-check");
    std::ostringstream err;
    EXPECT_EQ(velkin::cli::LangCheck(folder / "fr.txt", err), 2);
    EXPECT_NE(err.str().find("fr.txt: the file cannot be read"), std::string::npos) << err.str();
}

TEST(LangCheck, AFileNotNamedByATagIsAFault) {
    testsupport::ScratchFolder folder("velkin-lang-check");
    testsupport::WriteBytes(folder / "german.txt", "menu.file\t&Datei\n");
    std::ostringstream err;
    EXPECT_EQ(velkin::cli::LangCheck(folder / "german.txt", err), 2);
    EXPECT_NE(err.str().find("\"german\" is no language tag"), std::string::npos) << err.str();
}

}  // namespace
