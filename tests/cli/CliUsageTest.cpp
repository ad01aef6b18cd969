// What velkin-cli prints for help and for arguments it refuses, byte for
// byte as the version that built every command's options at each start
// printed it (data/usage/: cases.txt names each case and its arguments, one
// file per case holds its exit code and both outputs). The program now
// builds only the options of the command named, so every help and every
// usage error, of each command and of the program, is held here whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunProgram.h"
#include "TestFiles.h"
#include "UsageCases.h"
#include "profile/CodePage.h"

namespace {

namespace fs = std::filesystem;

using testsupport::UsageCase;

std::vector<UsageCase> Cases() { return testsupport::RecordedUsageCases(); }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(CliUsage, HelpAndUsageErrorsStayByteForByte) {
    testsupport::ScratchFolder folder("velkin-cli-usage");
    const fs::path sample = folder.Path() / "Player.plr";
    const std::string sampleBytes =
        testsupport::ReadBytes(testsupport::SourcePath("samples/Player.plr"));
    testsupport::WriteBytes(sample, sampleBytes);
    // The help names the system's code page, whichever the machine has.
    const std::string ansi = velkin::CodePage::SystemAnsi().Name();
    const std::vector<UsageCase> cases = Cases();
    ASSERT_FALSE(cases.empty());
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args;
        for (const std::string& arg : c.args)
            args.push_back(arg == "@FILE@" ? sample.string() : arg);
        const ProgramResult r = RunProgram(VelkinCliPath(), args, folder.Path());
        // A message that names the file names it as given.
        const std::string got = Replaced("exit " + std::to_string(r.code) + "\n[stdout]\n" +
                                             r.out + "[stderr]\n" + r.err,
                                         sample.string(), "@FILE@");
        const std::string expected = Replaced(
            testsupport::ReadBytes(fs::path(VELKIN_TEST_DATA) / "data" / "usage" / (c.name + ".txt")),
            "code page, @ANSI@)", "code page, " + ansi + ")");
        EXPECT_EQ(got, expected);
    }
    // None of them touches the file.
    EXPECT_EQ(testsupport::ReadBytes(sample), sampleBytes);
}

}  // namespace

// The same helps and usage errors with --lang de: the exit code of each is
// the English one, and none of the English words of the help, of CLI11 or
// of the tool's own usage errors is left.
TEST(CliUsage, HelpAndUsageErrorsInGermanKeepTheirExitCodes) {
    testsupport::ScratchFolder folder("velkin-cli-usage-de");
    const fs::path sample = folder.Path() / "Player.plr";
    testsupport::WriteBytes(sample,
                            testsupport::ReadBytes(testsupport::SourcePath("samples/Player.plr")));
    const char* english[] = {
        "Usage:", "Options:", "Positionals:", "Subcommands:", "REQUIRED", "OPTIONS",
        "SUBCOMMAND", "is required", "was not expected", "were not expected",
        "Print this help", "Display program version", "missing", "At least", "is not a command",
        "only the command's own arguments", "expected SECTION KEY VALUE", "One line per",
        "The profile.", "Nothing was", "no section", "no code page", "name at least one",
        "The key's value", "Checks one"};
    const std::vector<UsageCase> cases = Cases();
    ASSERT_FALSE(cases.empty());
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--lang", "de"};
        for (const std::string& arg : c.args)
            args.push_back(arg == "@FILE@" ? sample.string() : arg);
        const ProgramResult r = RunProgram(VelkinCliPath(), args, folder.Path());
        const std::string recorded =
            testsupport::ReadBytes(fs::path(VELKIN_TEST_DATA) / "data" / "usage" / (c.name + ".txt"));
        EXPECT_EQ("exit " + std::to_string(r.code), recorded.substr(0, recorded.find('\n')));
        const std::string said = r.out + r.err;
        EXPECT_FALSE(said.empty());
        for (const char* word : english)
            EXPECT_EQ(said.find(word), std::string::npos) << word << "\n" << said;
    }
}
