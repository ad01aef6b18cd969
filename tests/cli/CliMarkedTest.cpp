// velkin-cli in a language whose every text is marked, read from a lang
// folder beside a copy of the program: every command's help and every
// usage error of data/usage/cases.txt, and a table of failures met while
// working, must be made of marked texts and data (command and option
// names, argument names, the file's path, names and values, exit codes).
// An English word of the English table left is a text that never went
// through the tables.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "MarkedLanguage.h"
#include "RunProgram.h"
#include "TestFiles.h"
#include "UsageCases.h"
#include "lang/BuiltIn.h"

namespace {

namespace fs = std::filesystem;

// "@DIR@" stands for the folder of the copy, in the failures of the table below.
using Invocation = testsupport::UsageCase;

std::vector<Invocation> UsageCases() { return testsupport::RecordedUsageCases(); }

// Options ("--section", "-h") are names, not words: taken out before the
// words are read.
std::string WithoutOptions(std::string text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '-' || (at > 0 && std::isalnum(static_cast<unsigned char>(text[at - 1]))))
            continue;
        std::size_t end = at;
        while (end < text.size() && text[end] == '-')
            ++end;
        if (end == at || end >= text.size() || !std::isalpha(static_cast<unsigned char>(text[end])))
            continue;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                                     text[end] == '-' || text[end] == '_'))
            ++end;
        text.replace(at, end - at, " ");
    }
    return text;
}

class CliMarked : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path built = VelkinCliPath();
        fs::create_directories(m_bin / "lang");
        fs::copy_file(built, m_bin / built.filename());
        m_program = (m_bin / built.filename()).string();
        testsupport::WriteBytes(m_bin / "lang" / "qm.txt", testsupport::MarkedTable());
        testsupport::WriteBytes(m_file, testsupport::ReadBytes(
                                            testsupport::SourcePath("samples/Player.plr")));
        testsupport::WriteBytes(m_badTable, "not a line of a table\n");
        m_data = {m_file.string(), m_folder.Path().string(), m_badTable.string(), "velkin-cli",
                  // the commands and their argument names
                  "list", "get", "set", "diff", "check", "catalogue", "lang", "import", "preset",
                  "show", "save", "apply", "delete", "FILE_A", "FILE_B", "FILE", "SECTION", "KEY",
                  "EDITS", "NAMES_THEN_PROFILE", "NAME", "PROFILE", "frobnicate", "bogus",
                  "folder", "No Such Section", "No Such Key", "Driver Name", "Driver", "Sam",
                  "extra", "name", "qm", "windows-1252", "en.txt",
                  (m_folder.Path() / "missing.plr").string()};
        // A table's faults name the identifiers they are about.
        for (const velkin::lang::Entry& entry : velkin::lang::ParsedBuiltIn("en").entries)
            m_data.push_back(entry.id);
    }

    ProgramResult Run(std::vector<std::string> args) {
        for (std::string& arg : args) {
            if (arg == "@FILE@")
                arg = m_file.string();
            else if (arg == "@TABLE@")
                arg = m_badTable.string();
            else if (arg == "@MISSING@")
                arg = (m_folder.Path() / "missing.plr").string();
        }
        args.insert(args.begin(), {"--lang", "qm"});
        return RunProgram(m_program, args, m_folder.Path());
    }

    // Both outputs hold a marked text and no English word outside data.
    void Check(const Invocation& c, const ProgramResult& result) {
        const std::string both = result.out + result.err;
        SCOPED_TRACE(c.name + " (exit " + std::to_string(result.code) + "):\n" + both);
        EXPECT_NE(both.find("\xC2\xAB"), std::string::npos) << "no marked text";
        for (const std::string& word : testsupport::EnglishLeft(WithoutOptions(both), m_data))
            ADD_FAILURE() << c.name << ": the English word " << word;
    }

    testsupport::ScratchFolder m_folder{"velkin-cli-marked"};
    fs::path m_bin = m_folder.Path() / "bin";
    std::string m_program;
    fs::path m_file = m_folder.Path() / "Player.plr";
    fs::path m_badTable = m_folder.Path() / "bad.txt";
    std::vector<std::string> m_data;
};

TEST_F(CliMarked, EveryHelpAndUsageErrorIsMarked) {
    for (const Invocation& c : UsageCases()) {
        const ProgramResult result = Run(c.args);
        Check(c, result);
    }
}

TEST_F(CliMarked, EveryFailureWhileWorkingIsMarked) {
    const Invocation cases[] = {
        {"no such key", {"get", "@FILE@", "Driver", "No Such Key"}},
        {"no such section", {"list", "@FILE@", "--section", "No Such Section"}},
        {"no such file", {"get", "@MISSING@", "Driver", "Driver Name"}},
        {"an edit without its value", {"set", "@FILE@", "Driver", "Driver Name"}},
        {"a file that is no profile", {"check", "@TABLE@"}},
        {"import from a missing file", {"import", "@FILE@", "--from", "@MISSING@"}},
        {"a catalogue that is none", {"catalogue", "check", "@TABLE@"}},
        {"apply a preset that is not there", {"preset", "apply", "bogus", "@FILE@", "--presets", "@DIR@"}},
        {"an expected value that is not there",
         {"set", "@FILE@", "Driver", "Driver Name", "Sam", "--expect", "bogus"}},
        {"diff with a missing file", {"diff", "@FILE@", "@MISSING@"}},
        {"check a missing file", {"check", "@MISSING@"}},
        {"a preset that is not there", {"preset", "show", "bogus", "--presets", "@DIR@"}},
        {"a bad table", {"lang", "check", "@TABLE@"}},
    };
    for (Invocation c : cases) {
        for (std::string& arg : c.args)
            if (arg == "@DIR@")
                arg = m_folder.Path().string();
        const ProgramResult result = Run(c.args);
        EXPECT_NE(result.code, 0) << c.name;
        Check(c, result);
    }
}

}  // namespace
