// velkin-cli preset as a user runs it: the commands' exit codes, what they
// print, that a dry run writes nothing, that several presets stack into one
// write, and that keys of another machine and programs stay out unless asked.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "TestFiles.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testsupport::ReadBytes;

// The rows and messages below quote these values as they stand, such as the old 0.5 of both
// volumes or the empty Data Acquisition EXE, so a change here has to be followed in them.
constexpr const char* kProfile =
    "[Driver]\r\n"
    "Driver Name=\"Sam\"\r\n"
    "Vehicle File=\"Mine.veh\"\r\n"
    "[Driving Aids]\r\n"
    "Data Acquisition EXE=\"\"\r\n"
    "[Sound Options]\r\n"
    "Engine Volume=\"0.5\"\r\n"
    "Music Volume=\"0.5\"\r\n"
    "[Controls]\r\n"
    "Axis [00, 00] Dead Zone=\"0.1\"\r\n";

// Each test works in its own scratch folder holding one profile and a subfolder of four presets,
// and drives the real program through Cli.
class PresetCli : public ::testing::Test {
protected:
    // Besides the run before each test, the table tests call this again for every row. It must
    // therefore stand being repeated: create_directories accepts a folder that is there, and the
    // presets and the profile are written anew, which undoes an apply or a delete by the row
    // before.
    void SetUp() override {
        fs::create_directories(presets);
        // The first comment line carries the name, the second the description, which preset list
        // prints after a tab as "quiet\tsofter".
        Preset("quiet",
               "// Velkin preset: quiet\r\n// softer\r\n[Sound Options]\r\n"
               "Engine Volume=\"0.3\"\r\nMusic Volume=\"0.0\"\r\n");
        Preset("loud", "[Sound Options]\r\nMusic Volume=\"1.0\"\r\n");
        // This one pulls in quiet through its uses line and holds one key of each sort that apply
        // leaves out: Vehicle File and the dead zone as the machine's, Data Acquisition EXE as a
        // program.
        Preset("friend",
               "// Velkin preset: friend\r\n// Velkin preset uses: quiet\r\n"
               "[Driver]\r\nVehicle File=\"Theirs.veh\"\r\n"
               "[Driving Aids]\r\nData Acquisition EXE=\"C:\\T\\spy.exe\"\r\n"
               "[Controls]\r\nAxis [00, 00] Dead Zone=\"0.4\"\r\n");
        // It uses itself, so applying it has to end with an error, while preset list still shows
        // it.
        Preset("loop", "// Velkin preset uses: loop\r\n[Driver]\r\nDriver Name=\"L\"\r\n");
        testsupport::WriteBytes(profile, kProfile);
    }

    void Preset(const std::string& name, const std::string& bytes) const {
        testsupport::WriteBytes(presets / (name + ".plr"), bytes);
    }

    // The arguments must begin with the command, as the option goes in right after it: {"preset",
    // "list"} runs as preset --presets FOLDER list.
    ProgramResult Cli(std::vector<std::string> args) const {
        // Every command works on this test's folder unless it names another.
        if (std::find(args.begin(), args.end(), "--presets") == args.end()) {
            args.insert(args.begin() + 1, {"--presets", presets.string()});
        }
        return RunProgram(VelkinCliPath(), args, scratch.Path());
    }

    // The order of these three counts: presets and profile are built from scratch, and members are
    // initialised in the order they are declared.
    testsupport::ScratchFolder scratch{"velkin-preset-cli"};
    // The space makes each path to this folder need quoting on a Windows command line.
    fs::path presets = scratch / "my presets";
    std::string profile = (scratch / "Player.plr").string();
};

TEST_F(PresetCli, CommandsExitAsDocumentedAndAFailureWritesNothing) {
    // out and err are searched for as parts, and an empty one is found in any text, so "" means
    // that row doesn't check that stream.
    struct Case {
        std::vector<std::string> args;  // PROFILE stands for the profile's path
        int code;
        const char* out;  // a part of the standard output
        const char* err;  // a part of the standard error
        bool changes;     // the profile's bytes change
    };
    // The codes the rows expect: 0 for done, 1 for a save refused over an existing preset or a key
    // the profile lacks, 2 for arguments that make no sense, and 3 for a preset or profile that
    // isn't there or a preset using itself. The row deleting loud has to stay last, because the
    // check after the loop looks at what it left.
    const Case cases[] = {
        {{"preset", "list"}, 0, "friend\t\nloop\t\nloud\t\nquiet\tsofter\n", "", false},
        {{"preset", "show", "QUIET"}, 0, "Sound Options\tEngine Volume\t0.3\n", "", false},
        {{"preset", "show", "friend"}, 0, "Vehicle File\tTheirs.veh\tmachine\n", "", false},
        {{"preset", "show", "gone"}, 3, "", "no preset \"gone\"", false},
        {{"preset", "apply", "gone", "PROFILE"}, 3, "", "no preset \"gone\"", false},
        // The first preset exists: nothing of it is written either.
        {{"preset", "apply", "quiet", "gone", "PROFILE"}, 3, "", "\"gone\"", false},
        {{"preset", "apply", "loop", "PROFILE"}, 3, "", "loop", false},
        {{"preset", "apply", "quiet", "PROFILE", "--dry-run"},
         0,
         "Sound Options\tEngine Volume\t0.5\t0.3\n",
         "",
         false},
        {{"preset", "apply", "quiet", "PROFILE"}, 0, "Music Volume\t0.5\t0.0", "", true},
        {{"preset", "apply", "quiet", "missing.plr"}, 3, "", "missing.plr", false},
        {{"preset", "apply", "PROFILE"}, 2, "", "NAMES_THEN_PROFILE", false},
        {{"preset", "save", "new", "PROFILE"}, 2, "", "--section", false},
        {{"preset", "save", "a/b", "PROFILE", "--section", "Driver"}, 2, "", "cannot hold", false},
        {{"preset", "save", "quiet", "PROFILE", "--section", "Driver"}, 1, "", "--replace", false},
        {{"preset", "save", "new", "missing.plr", "--section", "Driver"},
         3,
         "",
         "missing.plr",
         false},
        {{"preset", "save", "new", "PROFILE", "--key", "Driver", "Nationality"},
         1,
         "",
         "no key \"Nationality\"",
         false},
        {{"preset", "frobnicate"}, 2, "", "subcommand", false},
        {{"preset", "delete", "gone"}, 3, "", "no preset \"gone\"", false},
        {{"preset", "delete", "loud"}, 0, "", "", false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SetUp();  // a fresh folder and profile for each row
        std::vector<std::string> args = cases[i].args;
        // The table can't hold the profile's path, so only an argument that is exactly PROFILE is
        // exchanged; missing.plr goes through as written.
        for (std::string& arg : args) {
            if (arg == "PROFILE")
                arg = profile;
        }
        const ProgramResult result = Cli(args);
        EXPECT_EQ(result.code, cases[i].code) << "row " << i << ": " << result.err;
        EXPECT_NE(result.out.find(cases[i].out), std::string::npos)
            << "row " << i << ": " << result.out;
        EXPECT_NE(result.err.find(cases[i].err), std::string::npos)
            << "row " << i << ": " << result.err;
        // The whole file is compared, so a refused command or a dry run that altered a single byte
        // would show here.
        EXPECT_EQ(ReadBytes(profile) != kProfile, cases[i].changes) << "row " << i;
    }
    EXPECT_FALSE(fs::exists(presets / "loud.plr"));  // the last delete row
}

// Both presets set Music Volume, quiet to 0.0 and loud to 1.0, while only quiet sets Engine
// Volume.
TEST_F(PresetCli, SeveralPresetsStackIntoOneWriteAndTheLastWins) {
    const ProgramResult result = Cli({"preset", "apply", "quiet", "loud", profile, "--json"});
    ASSERT_EQ(result.code, 0) << result.err;
    const Json json = Json::parse(result.out);
    EXPECT_EQ(json["presets"], Json::array({"quiet", "loud"}));
    EXPECT_EQ(json["written"], true);
    // The profile has 0.5 for both keys, which is neither 0.3 nor 1.0, so none counts as already
    // set.
    EXPECT_EQ(json["already"], 0);
    // Two entries for three preset lines: Music Volume is reported once, after the presets are
    // merged.
    ASSERT_EQ(json["changed"].size(), 2u);
    EXPECT_EQ(json["changed"][1]["key"], "Music Volume");
    // From the profile's own 0.5 and not from quiet's 0.0, which would be the old value if each
    // preset were written in turn.
    EXPECT_EQ(json["changed"][1]["from"], "0.5");
    EXPECT_EQ(json["changed"][1]["to"], "1.0");
    const std::string bytes = ReadBytes(profile);
    EXPECT_NE(bytes.find("Engine Volume=\"0.3\"\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Music Volume=\"1.0\"\r\n"), std::string::npos) << bytes;
    // Nothing left behind beside the profile by the one replacement.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch.Path())) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 tests for a prefix. RunProgram removes its output files but puts
        // up with one that can't be removed yet, so such a leftover must not fail the test.
        if (name.rfind("stdout-", 0) != 0 && name.rfind("stderr-", 0) != 0)  // the runs' own
            names.push_back(name);
    }
    // A directory is listed in no set order. Sorted by bytes, the capital P comes before the small
    // m.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Player.plr", "my presets"}));
}

TEST_F(PresetCli, MachineKeysAndProgramsOnlyWhenAsked) {
    // skipped lists the keys the JSON reports as left out, in the order friend holds them.
    struct Case {
        std::vector<std::string> flags;
        const char* vehicle;  // the profile's Vehicle File afterwards
        const char* program;  // its Data Acquisition EXE
        std::vector<std::string> skipped;
    };
    // All four combinations of the two flags, as each must let in its own sort of key and no
    // other: with --with-machine-keys alone the program's path is still left out, and with
    // --with-programs alone Vehicle File stays Mine.veh.
    const Case cases[] = {
        {{}, "Mine.veh", "", {"Vehicle File", "Data Acquisition EXE", "Axis [00, 00] Dead Zone"}},
        {{"--with-machine-keys"}, "Theirs.veh", "", {"Data Acquisition EXE"}},
        {{"--with-programs"},
         "Mine.veh",
         "C:\\T\\spy.exe",
         {"Vehicle File", "Axis [00, 00] Dead Zone"}},
        {{"--with-machine-keys", "--with-programs"}, "Theirs.veh", "C:\\T\\spy.exe", {}},
    };
    for (const Case& c : cases) {
        // Without this the second row would start from a profile the first had already given
        // quiet's volumes.
        SetUp();
        std::vector<std::string> args = {"preset", "apply", "friend", profile, "--json"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const ProgramResult result = Cli(args);
        ASSERT_EQ(result.code, 0) << result.err;
        const Json json = Json::parse(result.out);
        std::vector<std::string> skipped;
        for (const Json& row : json["skipped"])
            skipped.push_back(row["key"]);
        EXPECT_EQ(skipped, c.skipped) << result.out;
        // Only the row without flags leaves out both sorts, so only there are both messages due.
        // Their counts, 2 and 1, add up to the three skipped keys, and the wording changes between
        // plural and singular.
        if (c.flags.empty()) {
            EXPECT_NE(result.err.find("left out 2 keys that belong to the preset author's machine"),
                      std::string::npos)
                << result.err;
            EXPECT_NE(result.err.find("left out 1 key that names a program"), std::string::npos)
                << result.err;
        }
        const std::string bytes = ReadBytes(profile);
        EXPECT_NE(bytes.find("Vehicle File=\"" + std::string(c.vehicle) + "\""), std::string::npos)
            << bytes;
        // The closing quote is part of the search, so an empty program matches only EXE="" and not
        // a path that was written after all.
        EXPECT_NE(bytes.find("Data Acquisition EXE=\"" + std::string(c.program) + "\""),
                  std::string::npos)
            << bytes;
        // quiet, used by friend, is always applied.
        EXPECT_NE(bytes.find("Engine Volume=\"0.3\""), std::string::npos);
    }
}

TEST_F(PresetCli, SaveTakesASectionWithoutThisMachinesKeysAndShowReadsItBack) {
    // The section is given in small letters and found all the same; the file is expected to spell
    // it as the profile does, [Driver].
    const ProgramResult saved =
        Cli({"preset", "save", "mine", profile, "--section", "driver", "--key", "Sound Options",
             "Music Volume", "--description", "for friends"});
    ASSERT_EQ(saved.code, 0) << saved.err;
    // Driver holds two keys in the profile. Vehicle File belongs to the machine, which leaves
    // Driver Name as the only one saved from it.
    EXPECT_NE(saved.err.find("left out 1 key that belongs to this machine"), std::string::npos)
        << saved.err;
    // Compared whole, so the header lines, the blank line before each section and the CRLF endings
    // are all held here.
    EXPECT_EQ(ReadBytes(presets / "mine.plr"),
              "// Velkin preset: mine\r\n// for friends\r\n\r\n[Driver]\r\nDriver Name=\"Sam\"\r\n"
              "\r\n[Sound Options]\r\nMusic Volume=\"0.5\"\r\n");
    const ProgramResult shown = Cli({"preset", "show", "mine", "--json"});
    ASSERT_EQ(shown.code, 0) << shown.err;
    const Json json = Json::parse(shown.out);
    EXPECT_EQ(json["description"], "for friends");
    // Driver Name from the section and Music Volume from --key; the first is no machine key, hence
    // false below.
    EXPECT_EQ(json["keys"].size(), 2u);
    EXPECT_EQ(json["keys"][0]["machine"], false);

    const ProgramResult all = Cli(
        {"preset", "save", "all", profile, "--section", "Driver", "--with-machine-keys", "--json"});
    ASSERT_EQ(all.code, 0) << all.err;
    // Vehicle File comes before Driver Name in the catalogue.
    EXPECT_EQ(Json::parse(all.out)["keys"][0]["key"], "Vehicle File");
    // The flag lets the key in but doesn't hide what it is: it's still marked as the machine's.
    EXPECT_EQ(Json::parse(all.out)["keys"][0]["machine"], true);

    // A key named again, in another case or within a section named again, is taken once.
    const ProgramResult twice =
        Cli({"preset", "save", "twice", profile, "--section", "Driver", "--key", "DRIVER",
             "driver name", "--section", "driver", "--json"});
    ASSERT_EQ(twice.code, 0) << twice.err;
    const Json keys = Json::parse(twice.out)["keys"];
    ASSERT_EQ(keys.size(), 1u) << twice.out;
    EXPECT_EQ(keys[0]["key"], "Driver Name");
}

// The variable is set in the test's own process, from where RunProgram hands it on to the program.
TEST_F(PresetCli, TheFolderComesFromTheEnvironmentWhenNoneIsGiven) {
    const fs::path other = scratch / "elsewhere";
    fs::create_directories(other);
    testsupport::WriteBytes(other / "only-here.plr", "[Driver]\r\nDriver Name=\"E\"\r\n");
#ifdef _WIN32
    _putenv_s("VELKIN_PRESETS", other.string().c_str());
#else
    setenv("VELKIN_PRESETS", other.c_str(), 1);
#endif
    // Run directly, since Cli would add --presets and the variable would go untested.
    const ProgramResult fromEnv = RunProgram(VelkinCliPath(), {"preset", "list"}, scratch.Path());
    // The variable is still set here, so this run shows that a folder given on the command line
    // wins over it.
    const ProgramResult given = Cli({"preset", "list"});
#ifdef _WIN32
    // An empty value removes the variable on Windows. It goes before the checks so that later
    // tests in this process don't inherit it.
    _putenv_s("VELKIN_PRESETS", "");
#else
    unsetenv("VELKIN_PRESETS");
#endif
    EXPECT_EQ(fromEnv.code, 0) << fromEnv.err;
    // The whole output is compared: only the other folder is listed, and a preset without a
    // description still gets its tab.
    EXPECT_EQ(fromEnv.out, "only-here\t\n");
    EXPECT_NE(given.out.find("quiet"), std::string::npos);
}

// Sections named by sections, then by keys: the file holds the catalogue's
// keys first, then the others as taken, each section once and each key once
// (a key named twice, a later line of a key and a repeated section's keys
// are no new keys); the JSON lists the same keys in that order, unsectioned.
TEST(PresetCliSave, WritesEachKeyOnceUnderTheSectionFirstNamingIt) {
    const testsupport::ScratchFolder scratch("velkin-preset-save");
    // Mods comes twice in different case and holds Zed twice. Some values are bare, one has a
    // comment after it and one a quote inside, so the save has to normalise each of them.
    testsupport::WriteBytes(scratch / "P.plr",
                            "[Mods]\r\nZed=1\r\nAlpha = \"two\" // note\r\nzed=3\r\n"
                            "[Sound Options]\r\nMusic Volume=\"0.5\"\r\nQuote=a\"b\r\n"
                            "[Driver]\r\nDriver Name=\"Sam\"\r\n[mods]\r\nLate=4\r\n");
    // The subfolder p isn't made by the test; the save has to create it.
    const ProgramResult result = RunProgram(
        VelkinCliPath(),
        {"preset", "--presets", (scratch / "p").string(), "save", "mix",
         (scratch / "P.plr").string(), "--key", "Mods", "alpha", "--section", "mods", "--section",
         "Sound Options", "--key", "Driver", "Driver Name", "--description", "d", "--json"},
        scratch.Path());
    ASSERT_EQ(result.code, 0) << result.err;
    // Zed keeps its first value, 1, and neither zed=3 nor Late from the second [mods] appears.
    // Each value is now quoted, and the quote inside a"b is dropped, giving "ab".
    EXPECT_EQ(ReadBytes(scratch / "p" / "mix.plr"),
              "// Velkin preset: mix\r\n// d\r\n"
              "\r\n[Driver]\r\nDriver Name=\"Sam\"\r\n"
              "\r\n[Sound Options]\r\nMusic Volume=\"0.5\"\r\nQuote=\"ab\"\r\n"
              "\r\n[Mods]\r\nZed=\"1\"\r\nAlpha=\"two\"\r\n");
    const Json json = Json::parse(result.out);
    std::vector<std::string> keys;
    for (const Json& key : json["keys"])
        keys.push_back(key["section"].get<std::string>() + "/" + key["key"].get<std::string>() +
                       "=" + key["value"].get<std::string>());
    // Quote comes last here but under Sound Options in the file: it's no catalogue key, so it's
    // taken after those of Mods, and the file then gathers it into the section already begun.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"Driver/Driver Name=Sam", "Sound Options/Music Volume=0.5",
                                        "Mods/Zed=1", "Mods/Alpha=two", "Sound Options/Quote=ab"}));
}

}  // namespace
