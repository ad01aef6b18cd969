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
#include "profile/IniDocument.h"
#include "profile/ProfileAccess.h"
#include "profile/ProfileImage.h"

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

// A stack of presets applied: what the version that merged the presets'
// values into a list first printed, out and err.
TEST_F(CommandFiles, AStackOfPresetsPrintsWhatAnEarlierVersionPrinted) {
    struct StackCase {
        const char* what;
        std::vector<std::string> names;
        bool ontoOutside;  // else onto the sample
        bool json;
        const char* out;  // under data/expected/, or none
        const char* err;
        int code;
    };
    const StackCase cases[] = {
        {"two presets, --json",
         {"outside", "Player"},
         false,
         true,
         "preset-apply-stack.json",
         nullptr,
         cli::kExitOk},
        {"two presets, keys left out",
         {"Player", "outside"},
         true,
         false,
         "preset-apply-stack.txt",
         "preset-apply-stack.err",
         cli::kExitOk},
        {"a preset that uses presets the folder lacks",
         {"uses"},
         false,
         false,
         nullptr,
         "preset-apply-uses-missing.err",
         cli::kExitFile},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string sample = Sample(), outside = Outside();
        Uses();
        cli::PresetOptions options = PresetsBeside(sample, c.json);
        options.dryRun = true;
        std::ostringstream out, err;
        EXPECT_EQ(cli::PresetApply(c.names, c.ontoOutside ? outside : sample, options, {out, err}),
                  c.code);
        const auto expected = [](const char* name) {
            return name ? Data(std::string("expected/").append(name)) : std::string();
        };
        EXPECT_EQ(out.str(), expected(c.out));
        EXPECT_EQ(err.str(), expected(c.err));
    }
}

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

// The whole literal, NUL bytes included.
template <std::size_t N>
std::string Literal(const char (&text)[N]) {
    return std::string(text, N - 1);
}

// What a set printed and left, its file's path told as FILE.
struct SetResult {
    int code;
    std::string out, err, bytes;
    bool parsed;  // the image it left had parsed the file
    bool operator==(const SetResult& other) const {
        return code == other.code && out == other.out && err == other.err && bytes == other.bytes;
    }
};

void PrintTo(const SetResult& r, std::ostream* os) {
    *os << "code " << r.code << ", out " << testing::PrintToString(r.out) << ", err "
        << testing::PrintToString(r.err) << ", bytes " << testing::PrintToString(r.bytes);
}

// The name of the scratch file `number` of a kind ('l', 'p'). Built piece
// by piece: GCC 12 misreports the operator+ form (-Wrestrict).
std::string FileName(char kind, int number) {
    std::string name(1, kind);
    return name.append(std::to_string(number)).append(".plr");
}

std::string Told(std::string text, const std::string& file) {
    for (std::size_t at; (at = text.find(file)) != std::string::npos;)
        text.replace(at, file.size(), "FILE");
    return text;
}

// A set builds on the file as a write reads it, lazily (the section's and
// the key's lines found by a walk, the rest copied through), or on the
// image a read parsed whole before: the same exit, output and bytes, for a
// table of files and edits.
TEST(SetLazily, PrintsAndWritesWhatASetOnAParsedImageDoes) {
    velkin::SetProfileCodePage(*velkin::CodePage::Named("windows-1252"));
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> edits;
        cli::SetChecks checks;
        bool parses;  // the lazy write needs the parse (a key or a section added)
    };
    const std::string dup = "[A]\r\nk=1\r\nK=2\r\n[a]\r\nk=3\r\n";
    const Case cases[] = {
        {"a key twice, a section twice: the first of each",
         dup,
         {"a", "K", "9"},
         {{}, false, true},
         false},
        {"case and blanks around names, quotes and a comment kept",
         "  [ Sec One ]  \r\n  Key One  =  \"v1\" // c \r\n",
         {"sec one", "KEY ONE", "w"},
         {},
         false},
        {"a key before the first section, and the section's own",
         "Loose=1\r\n[S]\r\nLoose=2\r\n",
         {"S", "loose", "3"},
         {{"2"}, false, true},
         false},
        {"a missing section is added", dup, {"Nope", "a", "1"}, {{}, false, true}, true},
        {"a missing key is added to its section", dup, {"A", "b", "2"}, {}, true},
        {"several keys at once",
         "[S]\r\na=1\r\nb=2\r\n",
         {"S", "b", "5", "s", "A", "6"},
         {},
         false},
        {"--expect unmet: nothing written", dup, {"A", "k", "5"}, {{"7"}, false, false}, false},
        {"--expect-absent of a key that is there", dup, {"A", "k", "5"}, {{}, true, false}, false},
        {"the value already stored", dup, {"A", "k", "1"}, {{}, false, true}, false},
        {"a NUL inside a value's line",
         Literal("[S]\r\na=1\0junk\r\nb=2\r\n"),
         {"S", "a", "5"},
         {},
         false},
        {"brackets inside names, a '[' line that is no header",
         "[S]\r\nx[1]=2\r\n[Open\r\n  [T]\r\nk=3\r\n",
         {"S", "x[1]", "4", "T", "k", "5"},
         {},
         false},
        {"lines ended by LF, a last line unended",
         "[S]\na=1\n[T]\nb=2",
         {"T", "b", "3"},
         {},
         false},
        {"no section header: not a profile", "a=1\nb=2\n", {"S", "a", "5"}, {}, false},
    };
    testsupport::ScratchFolder folder("velkin-cli-lazy");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two files of one name's length: their paths are told alike.
        const std::string lazyFile = (folder / FileName('l', n)).string();
        const std::string parsedFile = (folder / FileName('p', n)).string();
        ++n;
        const auto run = [&](const std::string& file, bool parseFirst) {
            testsupport::WriteBytes(fs::path(file), c.bytes);
            if (parseFirst) {
                std::string value;
                (void)velkin::ProfileReadRawValue("S", "a", fs::path(file), value);
            }
            std::ostringstream out, err;
            const int code = cli::Set(file, cli::KeyEdits(c.edits), false, c.checks, {out, err});
            const auto image = velkin::ShareProfileImage(fs::path(file));
            return SetResult{code, Told(out.str(), file), Told(err.str(), file),
                             testsupport::ReadBytes(fs::path(file)), image && image->Parsed()};
        };
        const SetResult lazy = run(lazyFile, false);
        const SetResult parsed = run(parsedFile, true);
        EXPECT_EQ(lazy, parsed);
        EXPECT_TRUE(parsed.parsed);
        EXPECT_EQ(lazy.parsed, c.parses);
    }
}

// A get finds its key lazily (no parse of the file) and prints what a get
// on an image parsed whole prints, found or not, for a table of files.
TEST(GetLazily, PrintsWhatAGetOnAParsedImageDoes) {
    velkin::SetProfileCodePage(*velkin::CodePage::Named("windows-1252"));
    struct Query {
        const char* section;
        const char* key;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Query> queries;
    };
    const Case cases[] = {
        {"a key twice, a section twice",
         "[A]\r\nk=1\r\nK=2\r\n[a]\r\nk=3\r\nx=4\r\n",
         {{"a", "K"}, {"A", "x"}}},
        {"case, blanks, quotes and a comment",
         "  [ Sec One ]  \r\n  Key One  =  \"v1\" // c \r\n",
         {{"SEC ONE", "key one"}, {"Sec", "Key One"}}},
        {"a key before the first section",
         "Loose=1\r\n[S]\r\nLoose=2\r\n",
         {{"S", "loose"}, {"T", "Loose"}}},
        {"a catalogue key, spelled otherwise",
         "[driver]\r\n driver name = Al \r\n",
         {{"Driver", "Driver Name"}, {"DRIVER", "driver name"}, {"Driver", "Nationality"}}},
        {"a NUL ends a line's text",
         Literal("[S]\r\na=1\0junk\r\nb\0=2\r\n"),
         {{"S", "a"}, {"S", "b"}}},
        {"no section header: not a profile", "a=1\nb=2\n", {{"", "a"}}},
    };
    testsupport::ScratchFolder folder("velkin-cli-get");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Query& q : c.queries) {
            SCOPED_TRACE(std::string(q.section).append(" / ").append(q.key));
            const std::string lazyFile = (folder / FileName('l', n)).string();
            const std::string parsedFile = (folder / FileName('p', n)).string();
            ++n;
            const auto run = [&](const std::string& file, bool parseFirst) {
                testsupport::WriteBytes(fs::path(file), c.bytes);
                if (parseFirst) {
                    std::string value;
                    (void)velkin::ProfileReadRawValue("S", "a", fs::path(file), value);
                }
                std::ostringstream out, err;
                const int code =
                    cli::Get(file, velkin::KeyRef::Named(q.section, q.key), false, {out, err});
                const auto image = velkin::ShareProfileImage(fs::path(file));
                return SetResult{code, Told(out.str(), file), Told(err.str(), file),
                                 testsupport::ReadBytes(fs::path(file)), image && image->Parsed()};
            };
            const SetResult lazy = run(lazyFile, false);
            const SetResult parsed = run(parsedFile, true);
            EXPECT_EQ(lazy, parsed);
            EXPECT_FALSE(lazy.parsed);
            EXPECT_TRUE(parsed.parsed);
        }
    }
}

}  // namespace
