// velkin-cli as a user runs it: the built program is started with arguments,
// and its standard output, standard error, exit code and the bytes of the
// files it was given are checked.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "PipeRescue.h"
#include "RunProgram.h"
#include "TestFiles.h"
#include "version/Version.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using testsupport::ReadBytes;

// Read from the source tree on the first call and kept for the rest of the run; the tests work on
// copies written by Sample(). What a command does to a copy therefore can't reach these bytes, and
// they serve as the reference for "unchanged" in the comparisons below.
const std::string& SampleBytes() {
    static const std::string bytes = ReadBytes(testsupport::SourcePath("samples/Player.plr"));
    return bytes;
}

// Kept like SampleBytes(). Against the sample, the keys that both files hold with different values
// are Net Data Rate (16000 here) and Net Data Rate Max= (128000). The diff and import tests below
// expect exactly those two rows, so an edit to this preset file changes what they must expect.
const std::string& PresetBytes() {
    static const std::string bytes =
        ReadBytes(testsupport::SourcePath("samples/presets/league-data-rates.plr"));
    return bytes;
}

// Splits at '\n' and drops it; a '\r' would stay. "a\nb\n" gives {"a", "b"}, because start then
// equals the size and the loop ends without an empty last entry. An empty line in the middle is
// kept, and an empty text gives no lines, so callers check the size before they index.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // For a last line without '\n', end is npos and the count is a huge number, which substr
        // cuts to what is left of the text.
        lines.push_back(text.substr(start, end - start));
        // Without this break, npos + 1 would wrap to 0 and the loop would begin again at the start
        // of the text and never end.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// The text with its one occurrence of `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The search takes the first match, so a caller must pass enough of the line to name one
    // place: the value with its key and, mostly, the comment behind it.
    const std::size_t at = text.find(from);
    // An ASSERT can't be used in a function that returns a value, so the failure is recorded here
    // and the run goes on.
    EXPECT_NE(at, std::string::npos) << from;
    // replace throws std::out_of_range for a position of npos. With the guard, the text comes back
    // as it was and the caller's comparison still runs.
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Each test works in a folder of its own, removed afterwards.
class CliProgram : public ::testing::Test {
protected:
    // The same name gives the same path again, so a second call puts fresh bytes in place of
    // whatever a command left there. Loops that reuse one name for their cases build on this. The
    // path is returned as text because it is passed on as a program argument.
    std::string Make(const std::string& name, const std::string& bytes) const {
        const fs::path path = m_folder / name;
        testsupport::WriteBytes(path, bytes);
        return path.string();
    }
    std::string Sample() const { return Make("Player.plr", SampleBytes()); }
    std::string Preset() const { return Make("league-data-rates.plr", PresetBytes()); }
    // Builds the path and creates nothing, so a test can check afterwards that no command made the
    // file.
    std::string Missing() const { return (m_folder / "missing.plr").string(); }

    // Each call starts the program as a new process, so nothing but the files in the folder
    // carries over from one call to the next. A get after a set therefore shows what really
    // reached the disk.
    ProgramResult Cli(const std::vector<std::string>& args) const {
        return RunProgram(VelkinCliPath(), args, m_folder.Path());
    }

private:
    testsupport::ScratchFolder m_folder{"velkin-cli"};
};

// Unknown keys in three places, one value in Windows-1252 beyond ASCII, a
// Boolean, whole and decimal numbers, and keys absent.
const std::string kFixture =
    "Loose=0\r\n"
    "[Driver]\r\n"
    "Driver Name=\"Ren\xE9"
    "e \x80\" // caf\xE9\r\n"
    "Zeta=\"1\"\r\n"
    "\r\n"
    "[Mods]\r\n"
    "Pack = On // needs the pack\r\n"
    "[Multiplayer Options]\r\n"
    "Net Data Rate Max=\"64000\" // upper bound\r\n"
    "Net Join Timeout=0.5\r\n"
    "[Sound Options]\r\n"
    "Music=1\r\n";

TEST_F(CliProgram, ListPrintsEveryCatalogueKeyInCatalogueOrder) {
    // Without --all there is one line for each catalogue key, whether the file holds the key or
    // not. The count of 816 is thus the size of the catalogue, and the tests below that use 816 or
    // 819 move with it.
    const ProgramResult r = Cli({"list", Sample()});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Lines(r.out);
    // Has to stop the test: front(), back() and lines[12] below would be undefined on a shorter
    // vector.
    ASSERT_EQ(lines.size(), 816u);
    EXPECT_EQ(lines.front(), "TRACK\tTrack File\tTracks\\Lakeside\\Lakeside Loop.trk");
    EXPECT_EQ(lines[12], "Chat\tQuick Chat #3\tPassing on the left");
    EXPECT_EQ(lines.back(), "Controls\tFFB Joy[02] Axis[07] Spring Coefficient Neg\t0.22000");
    // The '=' belongs to the key's name in the catalogue, which is why it stands before the tab.
    // The newlines at both ends make this match a whole line, not a part of one.
    EXPECT_NE(r.out.find("\nMultiplayer Options\tNet Data Rate Max=\t64000\n"), std::string::npos);
    // A key with nothing to show still gets its line, and the tab after its name stays, so a
    // reader can count on three fields.
    EXPECT_NE(r.out.find("\nDriver\tReserved Vehicle File\t\n"), std::string::npos);
}

TEST_F(CliProgram, ListKeepsOneSectionAndAddsTheFilesOtherKeysWithAll) {
    const std::string file = Make("fixture.plr", kFixture);
    // The section is found in spite of the blanks around its name and the different case, and the
    // lines show it in the catalogue's spelling.
    ProgramResult r = Cli({"list", file, "--section", " multiplayer OPTIONS "});
    EXPECT_EQ(r.code, 0);
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 54u);
    // rfind with position 0 looks at the start of the line alone, so it is a test for the prefix
    // that doesn't search the rest.
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("Multiplayer Options\t", 0), 0u) << line;
    EXPECT_EQ(lines[6], "Multiplayer Options\tNet Data Rate Max=\t64000");
    EXPECT_EQ(lines[7], "Multiplayer Options\tNet Flush Threshold\t");  // absent

    r = Cli({"list", file, "--all"});
    EXPECT_EQ(r.code, 0);
    lines = Lines(r.out);
    // 816 catalogue keys plus the three of the fixture that the catalogue lacks: Loose, Zeta and
    // Pack.
    ASSERT_EQ(lines.size(), 819u);
    // The extra keys follow the whole catalogue, in the order of the file. Loose stands before any
    // header, so its section is empty and its line begins with the tab. Values come without quotes
    // and comment: Zeta="1" is shown as 1, and "Pack = On // needs the pack" as On.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 816, lines.end()),
              (std::vector<std::string>{"\tLoose\t0", "Driver\tZeta\t1", "Mods\tPack\tOn"}));
    // The plain list must equal the --all output cut off at its first extra key, so --all appends
    // lines and alters none before them.
    EXPECT_EQ(Cli({"list", file}).out, r.out.substr(0, r.out.find("\tLoose\t")));

    // With --all, a section that the catalogue doesn't have can be named too, and it is printed as
    // the file spells it.
    r = Cli({"list", file, "--all", "--section", "MODS"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "Mods\tPack\tOn\n");
}

// JSON decodes the Windows code page; plain text passes the bytes through.
TEST_F(CliProgram, ListJsonHoldsTypesRangesCommentsAndDecodedText) {
    const std::string file = Make("fixture.plr", kFixture);
    const ProgramResult r = Cli({"list", file, "--all", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Json keys = Json::parse(r.out);
    ASSERT_EQ(keys.size(), 819u);
    // Returns a copy of the object for the section and key, compared exactly. When there is none,
    // the failure is recorded and a null value is returned, so the caller's comparison doesn't
    // have to stop the test.
    const auto find = [&](const std::string& section, const std::string& key) {
        for (const Json& object : keys) {
            if (object["section"] == section && object["key"] == key)
                return object;
        }
        ADD_FAILURE() << section << "/" << key;
        return Json();
    };
    // No --encoding is given, and the bytes E9 and 80 come out as U+00E9 and U+20AC, as
    // windows-1252 maps them. Whole objects are compared here, so a field too many fails as well
    // as a missing one, while the order of the fields doesn't matter.
    EXPECT_EQ(find("Driver", "Driver Name"),
              Json::parse(R"({"section": "Driver", "key": "Driver Name", "type": "Text String",
                              "value": "Ren\u00e9e \u20ac", "comment": "caf\u00e9",
                              "inCatalogue": true})"));
    // min and max are reported although 64000 lies far above 1. The check test below passes the
    // sample, which holds the same value, so these two fields alone don't tell whether a range is
    // enforced.
    EXPECT_EQ(find("Multiplayer Options", "Net Data Rate Max="),
              Json::parse(R"({"section": "Multiplayer Options", "key": "Net Data Rate Max=",
                              "type": "Whole Number", "value": "64000", "comment": "upper bound",
                              "inCatalogue": true, "min": 0, "max": 1})"));
    // Decimal keys carry "decimals" on top of the range. The JSON library compares numbers by
    // value across integer and floating types, so this doesn't tell 0.0 from 0 in the output.
    EXPECT_EQ(find("Multiplayer Options", "Net Join Timeout"),
              Json::parse(R"({"section": "Multiplayer Options", "key": "Net Join Timeout",
                              "type": "Decimal Number", "value": "0.5", "comment": "",
                              "inCatalogue": true, "min": 0.0, "max": 1.0, "decimals": 5})"));
    EXPECT_EQ(find("Sound Options", "Music"),
              Json::parse(R"({"section": "Sound Options", "key": "Music", "type": "Boolean",
                              "value": "1", "comment": "", "inCatalogue": true})"));
    // A catalogue key that the file lacks is listed with a null value, not with an empty string.
    EXPECT_EQ(find("Driver", "Nationality")["value"], nullptr);
    // The catalogue has no type for this key, so one is taken from the value, and typeFrom says
    // so. Catalogue keys have no such field, as the comparisons above show.
    EXPECT_EQ(find("Mods", "Pack"),
              Json::parse(R"({"section": "Mods", "key": "Pack", "type": "Text String",
                              "value": "On", "comment": "needs the pack", "inCatalogue": false,
                              "typeFrom": "value"})"));

    EXPECT_EQ(Cli({"get", file, "Driver", "Driver Name"}).out,
              "Ren\xE9"
              "e \x80\n");
}

TEST_F(CliProgram, GetPrintsTheValueOrSaysTheKeyIsMissing) {
    const std::string file = Make("fixture.plr", kFixture);
    // Section and key match without regard to case or outer blanks, and the '=' at the end of a
    // catalogue name may be left out. An empty section name means the lines before the first
    // header. Pack exists under Mods but is asked for under Driver, so a match in another section
    // must not count.
    const struct {
        const char* section;
        const char* key;
        int code;
        const char* out;
    } cases[] = {
        {"Multiplayer Options", "Net Data Rate Max=", 0, "64000\n"},
        {" multiplayer options ", "NET DATA RATE MAX", 0, "64000\n"},
        {"Mods", "pack", 0, "On\n"},
        {"", "Loose", 0, "0\n"},
        {"Driver", "Nationality", 1, ""},
        {"Driver", "Pack", 1, ""},
        {"No Such Section", "Driver Name", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        const ProgramResult r = Cli({"get", file, c.section, c.key});
        // A missing key or section is exit 1 with nothing on standard output. That keeps it apart
        // from a file that can't be read (3) and from wrong arguments (2).
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out, c.out);
        if (c.code == 0)
            EXPECT_EQ(r.err, "");
        else
            EXPECT_NE(r.err.find(c.key), std::string::npos) << r.err;
    }
    EXPECT_EQ(ReadBytes(file), kFixture);
}

TEST_F(CliProgram, SetChangesExactlyTheLinesOfItsKeysInOneWrite) {
    const std::string file = Sample();
    // Three section, key and value triples go in one command, in another order than the file's,
    // and one is spelled in lower case. Music Volume gets -0.5 although its range is 0 to 1: set
    // stores it, and judging values is left to check.
    const ProgramResult r =
        Cli({"set", file, "Multiplayer Options", "Net Data Rate Max=", "128000", "driver",
             "driver name", "Sam Q", "Sound Options", "Music Volume", "-0.5"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // Only the values change: quotes and comments stay (they did not).
    std::string expected = SampleBytes();
    // The expected file is the sample with three pieces exchanged, and the comparison covers all
    // its bytes. A quote, comment or line end touched anywhere else would show up.
    expected = Replaced(expected, "Net Data Rate Max=\"64000\" // upper bound, bytes per second",
                        "Net Data Rate Max=\"128000\" // upper bound, bytes per second");
    expected = Replaced(expected, "Driver Name=\"Alex Marlowe\" // shown on the timing screens",
                        "Driver Name=\"Sam Q\" // shown on the timing screens");
    expected = Replaced(expected,
                        "Music Volume=\"0.74000\" // decimal, 0 to 1 with 5 places, \"0\" = "
                        "lowest; more places are cut",
                        "Music Volume=\"-0.5\" // decimal, 0 to 1 with 5 places, \"0\" = "
                        "lowest; more places are cut");
    EXPECT_EQ(ReadBytes(file), expected);
    EXPECT_EQ(Cli({"get", file, "Driver", "Driver Name"}).out, "Sam Q\n");
    EXPECT_EQ(Cli({"get", file, "Sound Options", "Music Volume"}).out, "-0.5\n");
    const Json keys = Json::parse(Cli({"list", file, "--json", "--section", "Driver"}).out);
    for (const Json& key : keys) {
        if (key["key"] == "Driver Name") {
            EXPECT_EQ(key["comment"], "shown on the timing screens");
        }
    }
}

// A read stops at a NUL; the write replaces the whole old value, to its
// comment: it wrote `Driver Name=Probe Value<NUL>se Close"`, the opening
// quote gone and the rest of the old value kept, and exited 0.
TEST_F(CliProgram, SetReplacesTheWholeValueOfALineHoldingANul) {
    // The length is given because a constructor from a bare literal would stop at the NUL. It is
    // 10 bytes for the header line, 32 for the name's line with the NUL counted as one, and 15 for
    // the last line: 57. Change the number along with the text.
    const std::string before("[Driver]\r\nDriver Name=\"Jo\0se Close\" // c\r\nNationality=X\r\n",
                             57);
    const std::string file = Make("zero byte.plr", before);
    // The value ends at the NUL, and the opening quote is still removed although its partner
    // stands beyond that point.
    EXPECT_EQ(Cli({"get", file, "Driver", "Driver Name"}).out, "Jo\n");
    const ProgramResult r = Cli({"set", file, "Driver", "Driver Name", "Probe Value"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadBytes(file),
              "[Driver]\r\nDriver Name=\"Probe Value\" // c\r\nNationality=X\r\n");
    EXPECT_EQ(Cli({"get", file, "Driver", "Driver Name"}).out, "Probe Value\n");
}

// A catalogue key is added spelled as the catalogue spells it, after its
// section's last line; a missing section at the end.
TEST_F(CliProgram, SetAddsMissingKeysAndSectionsAsTheEditorDoes) {
    const std::string file = Make("small.plr", "[Driver]\r\nDriver Name=Alex\r\n\r\n[Chat]\r\n");
    // The edits cover three cases: a catalogue key missing from a section that is there, a
    // catalogue section that is missing, and a section and key unknown to the catalogue, which are
    // written as typed.
    const ProgramResult r =
        Cli({"set", file, "driver", "NATIONALITY", "Neutral", "multiplayer options",
             "net data rate max=", "9", "Mods", "Pack", "On"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Nationality goes directly below Driver Name, before the blank line that ends the section.
    // The new sections follow the empty [Chat] in the order of the arguments. The key typed as
    // "net data rate max=" is written with a single '=', which serves as the separator too.
    EXPECT_EQ(ReadBytes(file),
              "[Driver]\r\nDriver Name=Alex\r\nNationality=Neutral\r\n\r\n[Chat]\r\n"
              "[Multiplayer Options]\r\nNet Data Rate Max=9\r\n[Mods]\r\nPack=On\r\n");
    EXPECT_EQ(Cli({"get", file, "Multiplayer Options", "Net Data Rate Max="}).out, "9\n");
}

// What can never be stored is a usage error (exit 2), found before anything
// is written: the other edits are not written either. A value holding "//"
// was written and read back cut; a name that could not be found again exited
// 3, as a file that cannot be written does.
TEST_F(CliProgram, SetWritesNothingWhenOneEditCannotBeStored) {
    const std::string file = Sample();
    // Each row is one edit that has to be refused, with a piece of the message expected for it.
    // The row with an empty section differs from get, which does accept "" to read a key that
    // stands before the first header.
    const struct {
        const char* section;
        const char* key;
        const char* value;
        const char* reason;
    } refused[] = {
        {"Driver", "a=b", "1", "cannot be stored"},
        {"Driver", "Nationality", "two\nlines", "line break"},
        {"Driver", " ", "1", "empty"},
        {"Driver", "Nationality", "Sam // x", "\"//\""},
        {"Driver]", "Nationality", "x", "holds ']'"},
        {"", "Loose", "1", "section name is empty"},
        {"Driver", ";Nationality", "x", "cannot be stored"},
        {"Driver", "[Nationality", "x", "cannot be stored"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.section) + "|" + c.key + "|" + c.value);
        // A valid edit of Driver Name comes first on purpose. If edits were written one by one,
        // "Sam" would be in the file before the bad one was met, and the byte comparison below
        // would fail.
        const ProgramResult r =
            Cli({"set", file, "Driver", "Driver Name", "Sam", c.section, c.key, c.value});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Usage: velkin-cli set"), std::string::npos) << r.err;
        EXPECT_EQ(ReadBytes(file), SampleBytes());
    }
    // Even for a file that is not there: the arguments are wrong first.
    EXPECT_EQ(Cli({"set", Missing(), "Driver", "Driver Name", "a // b"}).code, 2);
}

TEST_F(CliProgram, DiffPrintsTheRowsThatDifferAndExitsOneWhenAny) {
    const std::string sample = Sample();
    // Exit codes follow the diff habit: 0 with no output when nothing differs, 1 when at least one
    // row does. A difference is thus no error, and standard error stays empty.
    ProgramResult r = Cli({"diff", sample, Make("copy.plr", SampleBytes())});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");

    r = Cli({"diff",
             Make("a.plr", "[Mods]\r\nPack=On\r\n[Driver]\r\nDriver Name=\"Alex\" // me\r\n"),
             Make("b.plr", "[Driver]\r\nDriver Name=Sam\r\n[mods]\r\nPACK=Off\r\nNew=1\r\n")});
    EXPECT_EQ(r.code, 1);
    // The catalogue key comes first although a.plr starts with [Mods]. Quotes, the comment, the
    // order of sections and the case of names make no difference. Pack is in both files and is
    // shown in the first file's spelling; New is in the second alone, so it carries that file's
    // "mods".
    EXPECT_EQ(r.out,
              "Driver\tDriver Name\tAlex\tSam\nMods\tPack\tOn\tOff\nmods\tNew\t(absent)\t1\n");
    EXPECT_EQ(r.err, "");

    const std::string preset = Preset();
    r = Cli({"diff", sample, preset});
    EXPECT_EQ(r.code, 1);
    const std::vector<std::string> lines = Lines(r.out);
    // All catalogue rows but one differ, mostly because the preset holds few keys, and those rows
    // show "(absent)" on its side.
    EXPECT_EQ(lines.size(), 816u - 1u);
    std::vector<std::string> set;
    // Keeps the rows where both files hold the key. What remains is the preset's real effect on
    // the sample.
    for (const std::string& line : lines) {
        if (line.find("\t(absent)") == std::string::npos)
            set.push_back(line);
    }
    EXPECT_EQ(set,
              (std::vector<std::string>{"Multiplayer Options\tNet Data Rate\t8000\t16000",
                                        "Multiplayer Options\tNet Data Rate Max=\t64000\t128000"}));

    // The files are given the other way round, so valueA is now the preset's side and is null
    // where the plain output would say "(absent)".
    r = Cli({"diff", preset, sample, "--json"});
    EXPECT_EQ(r.code, 1);
    const Json rows = Json::parse(r.out);
    ASSERT_EQ(rows.size(), 815u);
    EXPECT_EQ(rows[0], Json::parse(R"({"section": "TRACK", "key": "Track File",
                                        "type": "File Path", "valueA": null,
                                        "valueB": "Tracks\\Lakeside\\Lakeside Loop.trk",
                                        "inCatalogue": true})"));
    // Without this flag the loop would pass when the row is missing altogether, since its
    // comparison would never run.
    bool found = false;
    for (const Json& row : rows) {
        if (row["key"] == "Net Data Rate Max=") {
            found = true;
            EXPECT_EQ(row, Json::parse(R"({"section": "Multiplayer Options",
                                           "key": "Net Data Rate Max=", "type": "Whole Number",
                                           "valueA": "128000", "valueB": "64000",
                                           "inCatalogue": true, "min": 0, "max": 1})"));
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(CliProgram, CheckReportsValuesThatDoNotFitTheirTypeAndRange) {
    // The sample as the game writes it: its port numbers, hours and rates
    // are beyond no range the catalogue declares.
    ProgramResult r = Cli({"check", Sample()});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");

    // Only declared limits are limits; the type's form always counts.
    r = Cli({"check", Make("ranges.plr",
                           "[Driving Aids]\r\nSteering Help Functionality=9\r\n"
                           "Antilock Brake=3\r\nMoTeC Minimum Time=20\r\n"
                           "[Multiplayer Options]\r\nClient Port Start=34297\r\n"
                           "[Race Conditions]\r\nRace Start Hour=15\r\n")});
    EXPECT_EQ(r.code, 1);
    // 9 is over the declared limit of 5, and 3 breaks the Boolean form. The minimum time of 20,
    // the port 34297 and the hour 15 go unreported because no limit is declared for them.
    EXPECT_EQ(r.out,
              "Driving Aids\tSteering Help Functionality\t9\tOutside the range 0 to 5\n"
              "Driving Aids\tAntilock Brake\t3\tNot 0 or 1\n");

    // Unknown keys are not checked, absent ones have nothing to check.
    const std::string odd = Make("odd.plr",
                                 "[Sound Options]\r\nMusic=\"2\"\r\nMusic Volume=0.123456\r\n"
                                 "[Multiplayer Options]\r\nNet Data Rate= \"abc\" // x\r\n"
                                 "Online UserName=anything at all\r\n[Mods]\r\nPack=xyz\r\n");
    // Quotes and the comment are removed before a value is judged, so "abc" // x is reported as
    // abc. 0.123456 lies within 0 to 1 and fails for its six places alone. A text key takes any
    // value.
    r = Cli({"check", odd});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              "Sound Options\tMusic\t2\tNot 0 or 1\n"
              "Sound Options\tMusic Volume\t0.123456\tMore than 5 decimal places\n"
              "Multiplayer Options\tNet Data Rate\tabc\tNot a whole number\n");

    r = Cli({"check", odd, "--json"});
    EXPECT_EQ(r.code, 1);
    // Index 1 is the second problem of the plain output above. A row here has a "problem" field
    // and no "comment", unlike the rows of list --json.
    EXPECT_EQ(Json::parse(r.out)[1],
              Json::parse(R"({"section": "Sound Options", "key": "Music Volume",
                              "type": "Decimal Number", "value": "0.123456",
                              "problem": "More than 5 decimal places",
                              "min": 0.0, "max": 1.0, "decimals": 5})"));

    r = Cli(
        {"check", Make("fits.plr", "[Sound Options]\r\nMusic=\"1\" // on\r\n[Mods]\r\nX=y\r\n")});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    // An empty file is accepted and gives an empty array, not an empty output, so a JSON reader
    // can parse the answer in any case. A file with text but no section header is treated
    // differently: it is refused further below.
    EXPECT_EQ(Cli({"check", Make("empty.plr", ""), "--json"}).out, "[]\n");
}

TEST_F(CliProgram, ImportDryRunPrintsTheRowsAndWritesNothing) {
    const std::string file = Sample();
    // Taken after Sample() has written the copy and before the command runs. It can show a write
    // that puts the same bytes back, which the comparison of content can't.
    const auto stamp = fs::last_write_time(file);
    const ProgramResult r = Cli({"import", "--from", Preset(), file, "--dry-run"});
    EXPECT_EQ(r.code, 0) << r.err;
    // The columns are section, key, the value now in the file and the value that would replace it.
    EXPECT_EQ(r.out,
              "Multiplayer Options\tNet Data Rate\t8000\t16000\n"
              "Multiplayer Options\tNet Data Rate Max=\t64000\t128000\n");
    EXPECT_EQ(ReadBytes(file), SampleBytes());
    EXPECT_EQ(fs::last_write_time(file), stamp);
}

// Only the keys the other file holds and that differ are written; a key it
// lacks is never blanked, and the other file is only read.
TEST_F(CliProgram, ImportWritesTheOtherFilesDifferingValues) {
    const std::string file = Sample(), preset = Preset();
    ProgramResult r = Cli({"import", "--from", preset, file});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 2u);
    // The '=' in the search text keeps this from matching the line of Net Data Rate Max, which
    // begins with the same words.
    std::string expected = Replaced(SampleBytes(), "Net Data Rate=\"8000\" // bytes per second",
                                    "Net Data Rate=\"16000\" // bytes per second");
    expected = Replaced(expected, "Net Data Rate Max=\"64000\" // upper bound, bytes per second",
                        "Net Data Rate Max=\"128000\" // upper bound, bytes per second");
    EXPECT_EQ(ReadBytes(file), expected);
    EXPECT_EQ(ReadBytes(preset), PresetBytes());

    // The values are equal now, so a repeated import prints no row. It exits 0: unlike diff,
    // import doesn't use its exit code to tell whether there were differences.
    r = Cli({"import", "--from", preset, file});  // nothing left to do
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadBytes(file), expected);
}

TEST_F(CliProgram, ImportTakesOnlyTheSectionsNamed) {
    const std::string file = Make("mine.plr",
                                  "[Driver]\r\nDriver Name=Alex\r\n[Sound Options]\r\n"
                                  "Music=0\r\nMusic Volume=0.5\r\n");
    const std::string other = Make("other.plr",
                                   "[Driver]\r\nDriver Name=Sam\r\n[Sound Options]\r\n"
                                   "Music=1\r\n[Mods]\r\nPack=On\r\n");
    // --section may be repeated, may stand on either side of the file, and matches without regard
    // to case. Music goes from 0 to 1. Driver Name differs too but its section isn't named, so it
    // stays Alex. Music Volume stays because the other file lacks it, and [Mods] is added at the
    // end.
    const ProgramResult r =
        Cli({"import", "--section", "sound options", "--from", other, file, "--section", "MODS"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Sound Options\tMusic\t0\t1\nMods\tPack\t(absent)\tOn\n");
    EXPECT_EQ(ReadBytes(file),
              "[Driver]\r\nDriver Name=Alex\r\n[Sound Options]\r\nMusic=1\r\n"
              "Music Volume=0.5\r\n[Mods]\r\nPack=On\r\n");
}

TEST_F(CliProgram, ReadOnlyFileIsReadButNotWritten) {
    const std::string file = Sample();
    // Must come after Sample() has written the file. Calling Sample() again further down would try
    // to write to a read-only file, so the loop uses the path kept in `file`.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(Cli({"get", file, "Driver", "Driver Name"}).out, "Alex Marlowe\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"set", file, "Driver", "Driver Name", "Sam"},
          std::vector<std::string>{"import", "--from", Preset(), file}}) {
        SCOPED_TRACE(args[0]);
        const ProgramResult r = Cli(args);
        // A refused write is a file error (3), and no rows are printed, so an import can't seem to
        // have changed something.
        EXPECT_EQ(r.code, 3);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("read-only"), std::string::npos) << r.err;
        EXPECT_EQ(ReadBytes(file), SampleBytes());
    }
}

TEST_F(CliProgram, MissingFileIsAnErrorOfEveryCommandAndIsNotCreated) {
    const std::string missing = Missing(), sample = Sample();
    // The missing path takes each place a file can have, including both sides of diff and of
    // import. For set and for the target of import, a mistyped path must not create a new profile.
    const std::vector<std::vector<std::string>> commands = {
        {"list", missing},
        {"get", missing, "Driver", "Driver Name"},
        {"set", missing, "Driver", "Driver Name", "Sam"},
        {"diff", sample, missing},
        {"diff", missing, sample},
        {"check", missing, "--json"},
        {"import", "--from", missing, sample},
        {"import", "--from", sample, missing},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const ProgramResult r = Cli(args);
        EXPECT_EQ(r.code, 3);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(missing));
    }
    EXPECT_EQ(ReadBytes(sample), SampleBytes());
}

// No reader finds keys in UTF-16 text, and a write would damage it.
TEST_F(CliProgram, Utf16FileIsRefusedAndKeptAsItIs) {
    // FF FE is the byte order mark of little-endian UTF-16. The loop then adds a zero byte after
    // each ASCII character, which is its two-byte form in that encoding.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("[Driver]\r\nDriver Name=Alex\r\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    const std::string file = Make("utf16.plr", utf16);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list", file}, std::vector<std::string>{"check", file},
          std::vector<std::string>{"get", file, "Driver", "Driver Name"},
          std::vector<std::string>{"set", file, "Driver", "Driver Name", "Sam"}}) {
        SCOPED_TRACE(args[0]);
        const ProgramResult r = Cli(args);
        EXPECT_EQ(r.code, 3);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("UTF-16"), std::string::npos) << r.err;
    }
    EXPECT_EQ(ReadBytes(file), utf16);
}

TEST_F(CliProgram, BadArgumentsAreUsageErrorsThatChangeNothing) {
    const std::string file = Sample();
    const struct {
        std::vector<std::string> args;
        // A mistake after a valid command name is answered with that command's own usage line.
        // With no command or an unknown one, the program's general usage is shown.
        const char* usage;  // the usage line that must follow the message
    } cases[] = {
        {{}, "Usage: velkin-cli [OPTIONS] SUBCOMMAND"},
        {{"frobnicate", file}, "Usage: velkin-cli [OPTIONS] SUBCOMMAND"},
        {{"list"}, "Usage: velkin-cli list"},
        {{"list", file, "--bogus"}, "Usage: velkin-cli list"},
        {{"list", file, "--section"}, "Usage: velkin-cli list"},
        {{"list", file, "--section", "No Such Section"}, "Usage: velkin-cli list"},
        {{"get", file, "Driver"}, "Usage: velkin-cli get"},
        {{"get", file, "Driver", "Driver Name", "extra"}, "Usage: velkin-cli get"},
        {{"set", file, "Driver", "Driver Name"}, "Usage: velkin-cli set"},
        {{"set", file, "Driver", "Driver Name", "Sam", "Driver"}, "Usage: velkin-cli set"},
        {{"diff", file}, "Usage: velkin-cli diff"},
        {{"check", file, file}, "Usage: velkin-cli check"},
        {{"import", file}, "Usage: velkin-cli import"},
        {{"import", "--from", file, file, "--section", "No Such Section"},
         "Usage: velkin-cli import"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& arg : c.args)
            shown += arg + " ";
        SCOPED_TRACE(shown);
        const ProgramResult r = Cli(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        // The message goes to standard error and opens with the program's name, and the usage
        // follows it. Standard output stays empty, so a script that reads it never takes an error
        // for a result.
        EXPECT_EQ(r.err.rfind("velkin-cli", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.usage), std::string::npos) << r.err;
        EXPECT_EQ(ReadBytes(file), SampleBytes());
    }
}

// After "--" every argument is the command's own text, wherever "--" stands
// among them. Once the command had all the arguments it needs, the ones
// after "--" were read as options: "-- --version" printed the version and
// exited 0 with nothing written, "-- -5" was a usage error.
TEST_F(CliProgram, ArgumentsAfterDoubleDashAreTheCommandsOwnText) {
    // Written once and shared by the cases, so each set works on what the one before it left. A
    // case with a null nationality doesn't look at that key, which may still hold the value of an
    // earlier case.
    const std::string file = Make("small.plr", "[Driver]\r\nDriver Name=Alex\r\n");
    const struct {
        std::vector<std::string> args;
        const char* name;
        const char* nationality;
    } cases[] = {
        {{"Driver", "Driver Name", "--", "--version"}, "--version", nullptr},
        {{"Driver", "Driver Name", "--", "-5"}, "-5", nullptr},
        {{"Driver", "Driver Name", "--", "--help"}, "--help", nullptr},
        {{"Driver", "Driver Name", "Sam", "Driver", "Nationality", "--", "--encoding=utf-8"},
         "Sam",
         "--encoding=utf-8"},
        {{"Driver", "--", "Driver Name", "-", "Driver", "Nationality", "--"}, "-", "--"},
        {{"--", "Driver", "Driver Name", "-x"}, "-x", nullptr},
    };
    // The first "--" ends the options and is dropped; a later one is ordinary text. In the fifth
    // case the second "--" is therefore stored as the nationality, and the single "-" before it is
    // an ordinary value.
    for (const auto& c : cases) {
        std::vector<std::string> args = {"set", file};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.name);
        const ProgramResult r = Cli(args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Cli({"get", file, "Driver", "Driver Name"}).out, std::string(c.name) + "\n");
        if (c.nationality) {
            EXPECT_EQ(Cli({"get", file, "Driver", "Nationality"}).out,
                      std::string(c.nationality) + "\n");
        }
    }
    // The same rule holds for get: "--version" is looked up as a key's name, so the answer is exit
    // 1 for a key that isn't there and no version is printed.
    const ProgramResult r = Cli({"get", file, "Driver", "--", "--version"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no key \"--version\""), std::string::npos) << r.err;
    // "--" where an option's value stands is no value.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list", "--section", "--", "Driver", file},
          std::vector<std::string>{"import", "--from", "--", file, file}}) {
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(Cli(args).code, 2);
    }
}

// It said only that a command is required.
TEST_F(CliProgram, UnknownCommandIsNamed) {
    // "LIST" is among the unknown names: commands are matched by exact case, unlike the sections
    // and keys in their arguments. With or without a file behind it, the name is what the message
    // complains about.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"bogus"}, std::vector<std::string>{"bogus", Sample()},
          std::vector<std::string>{"LIST", Sample()}}) {
        SCOPED_TRACE(args[0]);
        const ProgramResult r = Cli(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        // The message is compared in full and must open standard error. Its list of commands is
        // spelled out here, so a new or renamed command needs a change in this text too.
        std::string said = "velkin-cli: \"";
        said.append(args[0]).append(
            "\" is not a command; the commands are list, get, set, diff, check, import, "
            "catalogue, lang and preset.\n");
        EXPECT_EQ(r.err.rfind(said, 0), 0u) << r.err;
        EXPECT_NE(r.err.find("Usage: velkin-cli [OPTIONS] SUBCOMMAND"), std::string::npos);
    }
    EXPECT_EQ(ReadBytes(Sample()), SampleBytes());
}

// The eight bytes of the PNG signature and then 800 computed ones, the same in each run. The
// factor 131 is odd, so any 256 steps in a row pass through all byte values, line ends included.
// The first condition holds for i = 0, 251, 502 and 753, which puts an '=' there.
std::string ImageBytes() {
    std::string image("\x89PNG\r\n\x1A\n", 8);
    for (int i = 0; i < 800; ++i)
        image += static_cast<char>((i * 7919) % 251 == 0 ? '=' : (i * 131) % 256);
    return image;
}

// A file that is not a profile (here bytes of an image) is listed as far as
// it can be read with --force, but neither written nor imported from, unless
// --force: a set used to append a section to it, and an import listed what
// it seemed to hold.
TEST_F(CliProgram, FileThatIsNotAProfileIsReadButWrittenOnlyWithForce) {
    const std::string image = ImageBytes();
    const std::string file = Make("image.plr", image);
    EXPECT_EQ(Cli({"list", file, "--force"}).code, 0);
    EXPECT_EQ(Cli({"check", file, "--force"}).code, 0);

    // The three commands below cover both writing to such a file and taking values from it. Each
    // has to fail before the target is touched.
    ProgramResult r = Cli({"set", file, "Driver", "Driver Name", "Sam"});
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("is not a profile"), std::string::npos) << r.err;
    // EXPECT_TRUE on the comparison instead of EXPECT_EQ keeps a failure from printing the binary
    // bytes of both sides.
    EXPECT_TRUE(ReadBytes(file) == image);
    r = Cli({"import", "--from", Sample(), file});
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("is not a profile"), std::string::npos) << r.err;
    EXPECT_TRUE(ReadBytes(file) == image);
    r = Cli({"import", "--from", file, Sample()});
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("is not a profile"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(Sample()), SampleBytes());

    r = Cli({"set", file, "Driver", "Driver Name", "Sam", "--force"});
    EXPECT_EQ(r.code, 0) << r.err;
    // The forced set adds the key behind the old content: the image's bytes are still there,
    // unchanged, as the start of the file.
    EXPECT_EQ(ReadBytes(file).substr(0, image.size()), image);
    // The added section doesn't turn the image into a profile, so reading the value back needs
    // --force as well.
    EXPECT_EQ(Cli({"get", file, "Driver", "Driver Name", "--force"}).out, "Sam\n");
}

// The readers say at once that a file is no profile: `check` on an image
// exited 0 and `diff` printed a row of "(absent)" per catalogue key. Each
// exits 3 with the reason a write gives; --force reads what can be read.
// UTF-16 text and a file too large to be a profile hold nothing any reader
// finds, forced or not.
TEST_F(CliProgram, ReadersRefuseAFileThatIsNotAProfileUnlessForced) {
    // Scattered bytes that are the same in each run: the product wraps at 32 bits, which is
    // defined for unsigned numbers, and the cast keeps the low eight bits after the shift.
    std::string binary;
    for (int i = 0; i < 4000; ++i)
        binary += static_cast<char>((i * 2654435761u) >> 13);
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("[Driver]\r\nDriver Name=Alex\r\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    const std::string sample = Sample();
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
        bool forceReads;
    };
    // The cases differ in what --force can do. The first three hold bytes that can be searched for
    // lines. The last has a proper header but 17 << 20, or 17825792, bytes of ';' behind it, and
    // is refused for its size even when forced.
    const Case cases[] = {
        {"an image", ImageBytes(), "is not a profile: most of its lines", true},
        {"binary", binary, "is not a profile: most of its lines", true},
        {"no section", "Driver Name=Alex\r\nNationality=X\r\n",
         "is not a profile: none of its lines is a section header", true},
        {"UTF-16", utf16, "UTF-16", false},
        {"too large", "[Driver]\r\n" + std::string(17 << 20, ';') + "\r\n",
         "too large to be a profile", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Make("odd.plr", c.bytes);
        // diff is run with the odd file on either side, because both of its inputs have to be
        // checked.
        const std::vector<std::vector<std::string>> commands = {
            {"list", file},  {"list", file, "--json"},          {"get", file, "Driver", "Driver Name"},
            {"check", file}, {"diff", file, sample},            {"diff", sample, file},
        };
        for (const std::vector<std::string>& args : commands) {
            SCOPED_TRACE(args[0] + " " + args[1]);
            ProgramResult r = Cli(args);
            EXPECT_EQ(r.code, 3);
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
            std::vector<std::string> forced = args;
            forced.push_back("--force");
            r = Cli(forced);
            if (c.forceReads) {
                // Not 3 is as much as can be asked here: a forced get may find no such key and a
                // forced diff will find differences, and both of those exit 1.
                EXPECT_NE(r.code, 3) << r.err;
                EXPECT_EQ(r.err.find("not a profile"), std::string::npos) << r.err;
            } else {
                EXPECT_EQ(r.code, 3);
            }
        }
        // Compared after all the commands, forced ones included, since none of them is meant to
        // write.
        EXPECT_TRUE(ReadBytes(file) == c.bytes);
    }
    // A profile reads as before (every value of the sample fits its type and known range).
    EXPECT_EQ(Cli({"check", sample}).code, 0);
    EXPECT_EQ(Cli({"diff", sample, sample}).code, 0);
    EXPECT_EQ(Cli({"get", sample, "Driver", "Driver Name"}).out, "Alex Marlowe\n");
}

#ifndef _WIN32
// `velkin-cli list` on a pipe waited for a writer for good.
TEST_F(CliProgram, PipeIsRefusedAtOnce) {
    const std::string fifo = Make("fifo.plr", "");
    // Make() puts an ordinary file there to get the path. It has to go first, because mkfifo fails
    // when the name is taken.
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const testsupport::PipeRescue rescue(fifo);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list", fifo}, std::vector<std::string>{"get", fifo, "S", "K"},
          std::vector<std::string>{"set", fifo, "S", "K", "v"},
          std::vector<std::string>{"diff", fifo, Sample()}}) {
        SCOPED_TRACE(args[0]);
        const auto start = std::chrono::steady_clock::now();
        const ProgramResult r = Cli(args);
        // Opening a pipe for reading normally blocks until something opens it for writing, so a
        // command that just opened its file would hang here. The limit shows that the kind of file
        // is looked at in time.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_EQ(r.code, 3);
        EXPECT_NE(r.err.find("is not an ordinary file"), std::string::npos) << r.err;
    }
}

// Output the system refuses (here a full disk) is no result: each command
// that only reads said it was done (exit 0, or 1 for its finding) with
// nothing delivered. An import that wrote its file says so.
TEST_F(CliProgram, OutputThatCannotBeWrittenIsNoResult) {
    // Linux provides this device; a write to it fails as on a full disk. Other systems may lack
    // it, so the test is skipped there.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const std::string file = Sample(), preset = Preset();
    const auto toFullDisk = [&](const std::vector<std::string>& args) {
        // The shell takes the program's path as $0 and its arguments as "$@", so they need no
        // quoting of their own. exec puts the program in the shell's place, which makes the exit
        // code the program's. Standard error isn't redirected and can still be checked.
        std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" >/dev/full", VelkinCliPath()};
        shell.insert(shell.end(), args.begin(), args.end());
        return RunProgram("/bin/sh", shell, fs::path(file).parent_path());
    };
    // Each command has something to print on these files, or there would be no write to fail. That
    // is why check is given --json: the sample has no problems, so its plain output would be
    // empty.
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"list", file},
             std::vector<std::string>{"list", file, "--json"},
             std::vector<std::string>{"get", file, "Driver", "Driver Name"},
             std::vector<std::string>{"diff", file, preset},
             std::vector<std::string>{"check", file, "--json"},
             std::vector<std::string>{"import", "--from", preset, file, "--dry-run"},
         }) {
        SCOPED_TRACE(args[0] + " " + args.back());
        const ProgramResult r = toFullDisk(args);
        EXPECT_EQ(r.code, 3);
        EXPECT_NE(r.err.find("the output could not be written"), std::string::npos) << r.err;
        EXPECT_EQ(ReadBytes(file), SampleBytes());
    }
    // The same import without --dry-run. Its work is the change to the file, and that succeeded,
    // so the exit is 0 and the lost list of rows is mentioned on standard error. An exit of 3
    // would suggest that the file was left alone.
    const ProgramResult r = toFullDisk({"import", "--from", preset, file});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("the output could not be written"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("was changed"), std::string::npos) << r.err;
    EXPECT_NE(ReadBytes(file), SampleBytes());
}
#endif

TEST_F(CliProgram, HelpOnEveryCommandAndVersionOnTheProgram) {
    // Help that was asked for goes to standard output with exit 0, while the same usage line after
    // a mistake goes to standard error with exit 2. No file is given, so --help must win over the
    // missing arguments.
    for (const char* command : {"list", "get", "set", "diff", "check", "import"}) {
        SCOPED_TRACE(command);
        const ProgramResult r = Cli({command, "--help"});
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.out.find(std::string("Usage: velkin-cli ") + command), std::string::npos)
            << r.out;
        EXPECT_EQ(r.err, "");
    }
    const ProgramResult help = Cli({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* command : {"list", "get", "set", "diff", "check", "import"})
        EXPECT_NE(help.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;

    const ProgramResult version = Cli({"--version"});
    EXPECT_EQ(version.code, 0);
    // Compared with the constant the test is built with, so a new version number needs no change
    // here.
    EXPECT_EQ(version.out, std::string("velkin-cli ") + velkin::kVersion + "\n");
}

}  // namespace

// `catalogue check`: silent and 0 for a file whose every line reads, else 2
// and every bad line by its number; 3 for a file that cannot be read.
TEST_F(CliProgram, CatalogueCheckListsEveryBadLine) {
    ProgramResult r = Cli({"catalogue", "check",
                           testsupport::SourcePath("samples/catalogues/example.keys").string()});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");

    const std::string file = Make("bad.keys",
                                  "# two bad lines\r\nMods\tPack\tW\t..9\tgood\r\n"
                                  "Mods\tPack\tZ\t-\tbad type\r\nMods\tOnly four\tB\t-\r\n");
    r = Cli({"catalogue", "check", file});
    EXPECT_EQ(r.code, 2);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_NE(lines[0].find("bad.keys:3: the type \"Z\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("bad.keys:4: a line has five fields"), std::string::npos) << lines[1];
    // The bad lines are this command's result and go to standard output. lang check, tested next,
    // does the reverse and leaves standard output empty.
    EXPECT_EQ(r.err, "");

    EXPECT_EQ(Cli({"catalogue", "check", Missing()}).code, 3);
    EXPECT_EQ(Cli({"catalogue", "bogus"}).code, 2);
}

// `lang check`: silent and 0 for a complete table, else 2 and every fault
// on stderr, each with its file and line where it has one.
TEST_F(CliProgram, LangCheckListsEveryFault) {
    ProgramResult r = Cli({"lang", "check", testsupport::SourcePath("lang/de.txt").string()});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.out + r.err, "");

    const std::string file = Make("de.txt", "no tab here\nmain.caption\tVelkin {9}\n");
    r = Cli({"lang", "check", file});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("de.txt:1: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("de.txt:2: "), std::string::npos) << r.err;

    EXPECT_EQ(Cli({"lang", "bogus"}).code, 2);
}

// The `*.keys` files of the folder named: a described key takes its type
// and range in list and check, one replaces a catalogue key's, a bad line
// is reported once on stderr and skipped; --types shows the type each key
// takes, the plain list stays three fields.
TEST_F(CliProgram, KeysFilesGiveTypesAndRangesToListAndCheck) {
    const std::string profile =
        Make("p.plr",
             "[Multiplayer Options]\r\nClient Port Start=80\r\nHost Port Start=54397\r\n"
             "[Mods]\r\nPack Size=65 // how many\r\nLabel=blue\r\nRoot=C:\\Games\\\r\n");
    // Missing() is used here just to get at the scratch folder's path. The subfolder is made
    // before Make() writes into it.
    fs::create_directory(fs::path(Missing()).parent_path() / "keys");
    const std::string folder = (fs::path(Make("keys/ports.keys",
                                              "Multiplayer Options\tClient Port Start\tW\t1025..\t"
                                              "range is 1025 - 65535\n"
                                              "Mods\tPack Size\tW\t..64\tmod packs\nbroken line\n"))
                                    .parent_path())
                                   .string();
    // --catalogues stands before the command, as an option of the program. It names the folder,
    // not the file in it.
    ProgramResult r = Cli({"--catalogues", folder, "check", profile});
    EXPECT_EQ(r.code, 1);
    // 80 is below the open range "1025.." and 65 is above "..64". Host Port Start has no row in
    // the keys file and isn't reported. The words in the last field of a row are a description;
    // the limits come from the fourth.
    EXPECT_EQ(r.out,
              "Multiplayer Options\tClient Port Start\t80\tLess than 1025\n"
              "Mods\tPack Size\t65\tMore than 64\n");
    EXPECT_NE(r.err.find("ports.keys:3: "), std::string::npos) << r.err;
    EXPECT_EQ(Cli({"check", profile}).code, 0);  // without the descriptions: no range known

    r = Cli({"--catalogues", folder, "list", profile, "--all", "--section", "Mods", "--types"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              "Mods\tPack Size\t65\tWhole Number\nMods\tLabel\tblue\tText String\n"
              "Mods\tRoot\tC:\\Games\\\tDirectory Path\n");
    r = Cli({"--catalogues", folder, "list", profile, "--all", "--section", "Mods"});
    EXPECT_EQ(r.out, "Mods\tPack Size\t65\nMods\tLabel\tblue\nMods\tRoot\tC:\\Games\\\n");

    r = Cli({"--catalogues", folder, "list", profile, "--all", "--json", "--section", "Mods"});
    const Json keys = Json::parse(r.out);
    ASSERT_EQ(keys.size(), 3u);
    // The row "..64" gives an upper limit alone, and the JSON shows 0 for the lower one. typeFrom
    // tells a type described in a keys file from one taken from the value, as for Label below.
    EXPECT_EQ(keys[0], Json::parse(R"({"section": "Mods", "key": "Pack Size", "type": "Whole Number",
                                       "value": "65", "comment": "how many", "inCatalogue": false,
                                       "min": 0, "max": 64, "typeFrom": "keys file"})"));
    EXPECT_EQ(keys[1]["typeFrom"], "value");
}

namespace {

// set --expect: a compare-and-set against the file the write replaces, on
// the value as get shows it (comment and quotes removed).
struct ExpectCase {
    const char* name;
    std::vector<std::string> args;  // after "set FILE"
    int code;
    std::string err;  // the first line of standard error; "" for none
    // Whether the file's bytes differ after the command, which is checked apart from the exit
    // code.
    bool written;
};

// The cases rely on three states: Driver Name has a value in quotes with a comment, Nationality is
// there but empty, and Vehicle File isn't there at all.
const std::string kExpectFile =
    "[Driver]\r\nDriver Name=\"Alex\" // shown on the timing screens\r\nNationality=\"\"\r\n";

TEST_F(CliProgram, SetWithExpectWritesOnlyOverTheValueExpected) {
    // Exit 4 means an expectation wasn't met; 2 still means wrong arguments, such as one --expect
    // for two keys. With two keys, the first --expect belongs to the first. In that case
    // Nationality matches "", Driver Name is Alex and not Bob, and so neither is written.
    const std::vector<ExpectCase> cases = {
        {"match", {"Driver", "Driver Name", "Sam", "--expect", "Alex"}, 0, "", true},
        {"mismatch",
         {"Driver", "Driver Name", "Sam", "--expect", "Bob"},
         4,
         "velkin-cli set: Driver / Driver Name is now \"Alex\", not \"Bob\"; nothing was changed",
         false},
        {"the stored quotes are not the value",
         {"Driver", "Driver Name", "Sam", "--expect", "\"Alex\""},
         4,
         "velkin-cli set: Driver / Driver Name is now \"Alex\", not \"\"Alex\"\"; nothing was "
         "changed",
         false},
        {"an empty value is not an absent key",
         {"Driver", "Nationality", "Elbonia", "--expect", ""},
         0,
         "",
         true},
        {"absent, without --expect-absent",
         {"Driver", "Vehicle File", "Car.veh", "--expect", ""},
         4,
         "velkin-cli set: Driver / Vehicle File is now absent, not \"\"; nothing was changed",
         false},
        {"absent, with --expect-absent",
         {"Driver", "Vehicle File", "Car.veh", "--expect", "", "--expect-absent"},
         0,
         "",
         true},
        {"absent expected alone, the key present",
         {"Driver", "Driver Name", "Sam", "--expect-absent"},
         4,
         "velkin-cli set: Driver / Driver Name is now \"Alex\", not \"\"; nothing was changed",
         false},
        {"the second of two keys differs: neither is written",
         {"Driver", "Nationality", "X", "Driver", "Driver Name", "Sam", "--expect", "",
          "--expect", "Bob"},
         4,
         "velkin-cli set: Driver / Driver Name is now \"Alex\", not \"Bob\"; nothing was changed",
         false},
        {"one --expect for two keys",
         {"Driver", "Nationality", "X", "Driver", "Driver Name", "Sam", "--expect", ""},
         2,
         "velkin-cli set: --expect is given 1 times for 2 keys: once for each key, in their "
         "order, or not at all. Nothing was written.",
         false},
    };
    for (const ExpectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since several of them change the file and the next must
        // start from the same bytes.
        const std::string file = Make("expect.plr", kExpectFile);
        std::vector<std::string> args = {"set", file};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramResult r = Cli(args);
        EXPECT_EQ(r.code, c.code) << r.err;
        // Just the first line is compared, because a usage error prints more behind its message.
        // An empty text gives no lines at all, so it is tested before the index is used.
        EXPECT_EQ(Lines(r.err).empty() ? "" : Lines(r.err)[0], c.err);
        EXPECT_EQ(ReadBytes(file) != kExpectFile, c.written);
    }
}

TEST_F(CliProgram, SetJsonPrintsEachKeysValueBeforeAndAfter) {
    const std::string file = Make("json.plr", kExpectFile);
    // The keys are typed in lower case and in full spelling; the rows show the catalogue's
    // spelling. They come in the order of the edits. "before" is null for Vehicle File because the
    // key wasn't in the file, where an empty value would be a string.
    const ProgramResult r =
        Cli({"set", file, "--json", "driver", "driver name", "Sam", "Driver", "Vehicle File",
             "Car.veh"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Json::parse(r.out), Json::parse(R"([
        {"section": "Driver", "key": "Driver Name", "before": "Alex", "after": "Sam"},
        {"section": "Driver", "key": "Vehicle File", "before": null, "after": "Car.veh"}])"));
}

}  // namespace
