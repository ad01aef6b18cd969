// What the commands print, byte for byte as an earlier version printed it
// (data/expected/, recorded from that version's velkin-cli with
// --encoding windows-1252; since then only as keys outside the catalogue
// took a type and ranges no row declares stopped being limits), and how
// often each command reads the files it is given: once each, a write
// included.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "cli/Commands.h"
#include "cli/KeyEdit.h"
#include "cli/PresetCommands.h"
#include "profile/CodePage.h"
#include "profile/FileRead.h"

namespace {

namespace cli = velkin::cli;
namespace fs = std::filesystem;

std::string Data(const std::string& name) {
    return testsupport::ReadBytes(fs::path(VELKIN_TEST_DATA) / "data" / name);
}

// The profiles the commands work on, each test in a folder of its own:
// the sample, and a small file of keys the catalogue does not know
// (before any section, repeated, in a repeated section, quoted, "***") and
// catalogue values that break their type's form.
class CommandFiles : public ::testing::Test {
protected:
    void SetUp() override { velkin::SetProfileCodePage(*velkin::CodePage::Named("windows-1252")); }
    std::string Sample() const { return Copy("Player.plr", SampleBytes()); }
    std::string Outside() const { return Copy("outside.plr", Data("outside.plr")); }
    // A preset that uses others, with a description and a key naming a program.
    std::string Uses() const { return Copy("uses.plr", Data("uses.plr")); }

private:
    static const std::string& SampleBytes() {
        static const std::string bytes =
            testsupport::ReadBytes(testsupport::SourcePath("samples/Player.plr"));
        return bytes;
    }
    std::string Copy(const std::string& name, const std::string& bytes) const {
        const fs::path path = m_folder / name;
        testsupport::WriteBytes(path, bytes);
        return path.string();
    }
    testsupport::ScratchFolder m_folder{"velkin-cli-output"};
};

using Command =
    std::function<int(const std::string& sample, const std::string& outside, cli::Streams io)>;

// The folder of the file as the presets' folder.
cli::PresetOptions PresetsBeside(const std::string& file, bool json) {
    cli::PresetOptions options;
    options.folders = {fs::path(file).parent_path()};
    options.json = json;
    return options;
}

struct OutputCase {
    const char* what;
    Command run;
    const char* expected;  // under data/expected/
    int code;
};

TEST_F(CommandFiles, OutputIsTheBytesAnEarlierVersionPrinted) {
    const std::vector<OutputCase> cases = {
        {"list --all --json, sample",
         [](auto& s, auto&, cli::Streams io) {
             return cli::List(s, std::nullopt, true, true, false, io);
         },
         "sample-list-all.json", cli::kExitOk},
        {"list --section, sample",
         [](auto& s, auto&, cli::Streams io) {
             return cli::List(s, std::string("sound options"), false, false, false, io);
         },
         "sample-list-sound.txt", cli::kExitOk},
        {"check --json, sample",
         [](auto& s, auto&, cli::Streams io) { return cli::Check(s, true, false, io); },
         "sample-check.json", cli::kExitOk},
        {"list --all --json, keys outside the catalogue",
         [](auto&, auto& o, cli::Streams io) {
             return cli::List(o, std::nullopt, true, true, false, io);
         },
         "outside-list-all.json", cli::kExitOk},
        {"list --all, keys outside the catalogue",
         [](auto&, auto& o, cli::Streams io) {
             return cli::List(o, std::nullopt, true, false, false, io);
         },
         "outside-list-all.txt", cli::kExitOk},
        {"check --json, keys outside the catalogue",
         [](auto&, auto& o, cli::Streams io) { return cli::Check(o, true, false, io); },
         "outside-check.json", cli::kExitNo},
        {"check, keys outside the catalogue",
         [](auto&, auto& o, cli::Streams io) { return cli::Check(o, false, false, io); },
         "outside-check.txt", cli::kExitNo},
        {"diff --json",
         [](auto& s, auto& o, cli::Streams io) { return cli::Diff(s, o, true, false, io); },
         "diff.json", cli::kExitNo},
        {"import --dry-run",
         [](auto& s, auto& o, cli::Streams io) { return cli::Import(o, s, {}, true, false, io); },
         "import-dry-run.txt", cli::kExitOk},
        // The files' folder as the presets' folder: the sample, the file of
        // keys outside the catalogue and uses.plr are presets there.
        {"preset show --json, the sample",
         [](auto& s, auto&, cli::Streams io) {
             return cli::PresetShow("Player", PresetsBeside(s, true), io);
         },
         "preset-show-sample.json", cli::kExitOk},
        {"preset show --json, keys outside the catalogue",
         [](auto&, auto& o, cli::Streams io) {
             return cli::PresetShow("outside", PresetsBeside(o, true), io);
         },
         "preset-show-outside.json", cli::kExitOk},
        {"preset show, keys outside the catalogue",
         [](auto&, auto& o, cli::Streams io) {
             return cli::PresetShow("outside", PresetsBeside(o, false), io);
         },
         "preset-show-outside.txt", cli::kExitOk},
        {"preset show --json, a preset that uses others",
         [](auto& s, auto&, cli::Streams io) {
             return cli::PresetShow("uses", PresetsBeside(s, true), io);
         },
         "preset-show-uses.json", cli::kExitOk},
        {"preset list",
         [](auto& s, auto&, cli::Streams io) {
             return cli::PresetList(PresetsBeside(s, false), io);
         },
         "preset-list.txt", cli::kExitOk},
    };
    Uses();
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out, err;
        EXPECT_EQ(c.run(Sample(), Outside(), {out, err}), c.code) << err.str();
        const std::string expected = Data(std::string("expected/").append(c.expected));
        const std::string got = out.str();
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(got == expected)
            << "first difference at byte "
            << std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first -
                   got.begin();
        EXPECT_EQ(err.str(), "");
    }
}

// Counts the whole reads of each file (a comparison of its bytes, made only
// when its stamp cannot tell a change, is no read of its content).
class ReadCounter : public velkin::FileReadObserver {
public:
    ReadCounter() { m_before = velkin::ObserveFileReads(this); }
    ~ReadCounter() { velkin::ObserveFileReads(m_before); }
    void Read(const fs::path& path, bool whole) override {
        if (whole)
            ++m_reads[path.native()];
    }
    std::map<fs::path::string_type, int> Reads() const { return m_reads; }

private:
    velkin::FileReadObserver* m_before = nullptr;
    std::map<fs::path::string_type, int> m_reads;
};

enum class Reads { Sample, Outside, Both };

struct ReadCase {
    const char* what;
    Command run;
    Reads reads;
    bool changes;  // writes the sample
};

TEST_F(CommandFiles, EveryCommandReadsEachOfItsFilesOnce) {
    const std::vector<ReadCase> cases = {
        {"get",
         [](auto& s, auto&, cli::Streams io) {
             return cli::Get(s, velkin::KeyRef::Named("Driver", "Driver Name"), false, io);
         },
         Reads::Sample, false},
        {"get of a key the catalogue lacks",
         [](auto&, auto& o, cli::Streams io) {
             return cli::Get(o, velkin::KeyRef::Named("Custom Mod Settings", "Tag"), false, io);
         },
         Reads::Outside, false},
        {"list --all --json",
         [](auto& s, auto&, cli::Streams io) {
             return cli::List(s, std::nullopt, true, true, false, io);
         },
         Reads::Sample, false},
        {"check", [](auto& s, auto&, cli::Streams io) { return cli::Check(s, false, false, io); },
         Reads::Sample, false},
        {"set",
         [](auto& s, auto&, cli::Streams io) {
             return cli::Set(
                 s, cli::KeyEdits({"Driver", "Driver Name", "Sam Q", "New Section", "K", "1"}),
                 false, io);
         },
         Reads::Sample, true},
        {"diff",
         [](auto& s, auto& o, cli::Streams io) { return cli::Diff(s, o, false, false, io); },
         Reads::Both, false},
        {"import --dry-run",
         [](auto& s, auto& o, cli::Streams io) { return cli::Import(o, s, {}, true, false, io); },
         Reads::Both, false},
        {"import",
         [](auto& s, auto& o, cli::Streams io) {
             return cli::Import(o, s, {"Driver"}, false, false, io);
         },
         Reads::Both, true},
        {"preset show",
         [](auto&, auto& o, cli::Streams io) {
             return cli::PresetShow("outside", PresetsBeside(o, true), io);
         },
         Reads::Outside, false},
        {"preset apply --dry-run",
         [](auto& s, auto& o, cli::Streams io) {
             cli::PresetOptions options = PresetsBeside(o, true);
             options.dryRun = true;
             return cli::PresetApply({"outside"}, s, options, io);
         },
         Reads::Both, false},
        {"preset save --json",
         [](auto&, auto& o, cli::Streams io) {
             return cli::PresetSave("saved", o, {{"Custom Mod Settings", std::nullopt}}, "",
                                    PresetsBeside(o, true), io);
         },
         Reads::Outside, false},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string sample = Sample(), outside = Outside();
        const std::string before = testsupport::ReadBytes(fs::path(sample));
        std::ostringstream out, err;
        std::map<fs::path::string_type, int> reads;
        {
            ReadCounter counter;
            const int code = c.run(sample, outside, {out, err});
            EXPECT_TRUE(code == cli::kExitOk || code == cli::kExitNo) << err.str();
            reads = counter.Reads();
        }
        std::map<fs::path::string_type, int> expected;
        if (c.reads != Reads::Outside)
            expected[fs::path(sample).native()] = 1;
        if (c.reads != Reads::Sample)
            expected[fs::path(outside).native()] = 1;
        EXPECT_EQ(reads, expected);
        EXPECT_EQ(testsupport::ReadBytes(fs::path(sample)) != before, c.changes);
    }
}

}  // namespace
