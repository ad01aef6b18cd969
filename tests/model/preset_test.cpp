// Presets: the file format (its first lines, a round trip, a partial profile
// without the header), the folder (listing, saving, renaming, importing),
// stacking and its errors, and which keys stay on this machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "catalogue/Catalogue.h"
#include "player/PresetStore.h"
#include "player/Presets.h"
#include "player/ProfileKeys.h"

namespace {

namespace fs = std::filesystem;
using velkin::PresetStack;
using velkin::PresetStore;
using velkin::PresetValue;
using velkin::StreamedPresetStack;

// Builds the value a test expects to meet or to write. Where the catalogue knows the pair, its own
// spelling of section and key replaces the given one and its row is attached; otherwise the names
// stay as given. FindKey is still asked for an unknown pair, so the last field then holds what it
// gives for one, which the round trip below expects to be null.
PresetValue Value(const std::string& section, const std::string& key, const std::string& value) {
    const auto names = velkin::CatalogueNames(section, key);
    const velkin::CatalogueInfo* info = velkin::catalogue::FindKey(section, key);
    return {names ? std::string(names->first) : section, names ? std::string(names->second) : key,
            value, info};
}

// Flattens values to "section/key=value" so that one vector comparison checks spelling, value and
// order together. A key whose own name ends in '=' shows two of them, as in "Net Data Rate
// Max==128000". The catalogue pointer isn't part of the text, so a test that cares about it must
// check it separately.
std::vector<std::string> Values(const std::vector<PresetValue>& values) {
    std::vector<std::string> out;
    for (const PresetValue& v : values)
        out.push_back(v.section + "/" + v.key + "=" + v.value);
    return out;
}

class PresetFolderTest : public ::testing::Test {
protected:
    testsupport::ScratchFolder scratch{"velkin-presets"};
    // Declared after scratch because it is built from it, and members are initialised in order of
    // declaration. Only the path is set here: the folder itself doesn't exist until a test makes
    // it, which the save test relies on when it puts a plain file in its place.
    fs::path folder = scratch / "presets";

    // Takes the name without its extension, so Write("base", ...) makes base.plr. The bytes carry
    // no header unless the test spells one out.
    void Write(const std::string& name, const std::string& bytes) const {
        fs::create_directories(folder);
        testsupport::WriteBytes(folder / (name + ".plr"), bytes);
    }
};

TEST(PresetFormat, FirstLinesNameDescribeAndListWhatItUses) {
    velkin::Preset preset;
    preset.name = "Night race";
    // The line break must not end the comment line in the file, or the rest would stand there as
    // profile text. The \r and the \n each become a blank, hence the two blanks in "sound  for"
    // below.
    preset.description = "Quieter sound\r\nfor late races";
    preset.uses = {"base", "vr"};
    preset.values = {Value("Sound Options", "Music Volume", "0.00000")};
    const std::string text = velkin::PresetText(preset);
    // Compares the whole text, so line ends, the empty line before the section and the quotes
    // round the value are all part of what is checked.
    EXPECT_EQ(text,
              "// Velkin preset: Night race\r\n"
              "// Quieter sound  for late races\r\n"
              "// Velkin preset uses: base; vr\r\n"
              "\r\n[Sound Options]\r\nMusic Volume=\"0.00000\"\r\n");
}

TEST_F(PresetFolderTest, RoundTripKeepsEveryValueDescriptionAndUse) {
    velkin::Preset preset;
    preset.name = "League";
    // The "//" inside the description checks that only the one at the start of the line is taken
    // as the comment sign.
    preset.description = "Data rates // for the league";
    preset.uses = {"base"};
    preset.values = {
        Value("Sound Options", "Music Volume", "0.00000"),
        // The catalogue's name ends in '='; a value with blanks and a ';'.
        Value("Multiplayer Options", "Net Data Rate Max=", "128000"),
        Value("Driver", "Driver Name", "Sam Q; Lee"),
        Value("Driver", "Nationality", ""),
        Value("My Own Section", "My Key", "on"),
    };
    const fs::path file = velkin::PresetFileIn(folder, preset.name);
    fs::create_directories(folder);
    // The values are listed in another order than the one expected back: Sound Options stands
    // first here but comes after Driver once read.
    testsupport::WriteBytes(file, velkin::PresetText(preset));

    velkin::Preset read;
    std::string reason;
    ASSERT_TRUE(velkin::ReadPreset(file, read, &reason)) << reason;
    EXPECT_EQ(read.name, "League");
    EXPECT_EQ(read.description, "Data rates // for the league");
    EXPECT_EQ(read.uses, preset.uses);
    // Catalogue order: Driver before Sound before Multiplayer, then others.
    EXPECT_EQ(Values(read.values),
              (std::vector<std::string>{"Driver/Driver Name=Sam Q; Lee",
                                        "Driver/Nationality=", "Sound Options/Music Volume=0.00000",
                                        "Multiplayer Options/Net Data Rate Max==128000",
                                        "My Own Section/My Key=on"}));
    // The section that isn't in the catalogue sorts last, so back() is "My Own Section" and has no
    // catalogue row, while front() is a known Driver key and must have one.
    EXPECT_EQ(read.values.back().catalogue, nullptr);
    ASSERT_NE(read.values.front().catalogue, nullptr);
}

TEST(PresetFormat, HeaderLinesReadAsTheyStand) {
    struct Case {
        const char* bytes;
        std::optional<std::string> name;
        std::string description;
        std::vector<std::string> uses;
    };
    // The name counts only on the very first line: in the last case it follows a uses line and is
    // neither name nor description. The uses list is split at ';', trimmed and rid of empty parts,
    // so "base ;  vr;;" gives base and vr. A description must directly follow the name line or,
    // without a header, be the first comment; a uses line or an empty line in between leaves it
    // empty. Once a section has begun, nothing is read as header.
    const Case cases[] = {
        {"// Velkin preset: Wet\r\n// For rain\r\n[Driver]\r\n", "Wet", "For rain", {}},
        {"// Velkin preset: Wet\n// Velkin preset uses: base ;  vr;;\n// later\n[Driver]\n",
         "Wet",
         "",
         {"base", "vr"}},
        {"// Velkin preset: Wet\n\n// not the description\n[Driver]\n", "Wet", "", {}},
        // A partial profile without the header: its first comment describes it.
        {"// Preset: quieter sound.\n// more\n[Sound Options]\n",
         std::nullopt,
         "Preset: quieter sound.",
         {}},
        {"[Driver]\n// Velkin preset: too late\n", std::nullopt, "", {}},
        {"// Velkin preset uses: base\n// Velkin preset: not first\n[Driver]\n",
         std::nullopt,
         "",
         {"base"}},
    };
    // Walks by index so that a failure can name its case; several cases share the name "Wet",
    // which would not tell them apart.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const velkin::PresetHeader header = velkin::ReadPresetHeader(cases[i].bytes);
        EXPECT_EQ(header.name, cases[i].name) << "case " << i;
        EXPECT_EQ(header.description, cases[i].description) << "case " << i;
        EXPECT_EQ(header.uses, cases[i].uses) << "case " << i;
    }
}

TEST(PresetFormat, TheSamplePresetsArePresets) {
    struct Case {
        const char* file;
        const char* name;
        std::size_t values;
    };
    for (const Case& c : {Case{"samples/presets/league-data-rates.plr", "league-data-rates", 3},
                          Case{"samples/presets/quiet-sound.plr", "quiet-sound", 4}}) {
        velkin::Preset preset;
        std::string reason;
        ASSERT_TRUE(velkin::ReadPreset(testsupport::SourcePath(c.file), preset, &reason)) << reason;
        // The expected name is the file's name without its extension.
        EXPECT_EQ(preset.name, c.name);
        EXPECT_EQ(preset.values.size(), c.values) << c.file;
        // rfind with position 0 can match only at the start of the string, so this is a "begins
        // with" check and not a search through the whole description.
        EXPECT_EQ(preset.description.rfind("Preset: ", 0), 0u) << preset.description;
        EXPECT_TRUE(preset.uses.empty());
    }
}

TEST(PresetFormat, NamesThatCannotBeFileNamesSayWhy) {
    struct Case {
        const char* name;
        const char* why;  // a word of the reason; "" for a good name
    };
    // Letters outside ASCII, blanks inside and brackets are fine. A device name is refused in
    // either case and also with an extension, as "CON" and "com1.old" show. A name of blanks alone
    // is reported as missing and not as ending in a blank, so that check has to come first.
    const Case cases[] = {
        {"Night race", ""},     {"VR (Index) 2", ""},     {"Жора", ""},
        {"", "needs a name"},   {"   ", "needs a name"},  {"a/b", "cannot hold"},
        {"a:b", "cannot hold"}, {"what?", "cannot hold"}, {"tab\there", "cannot hold"},
        {"ends.", "end with"},  {"ends ", "end with"},    {"CON", "device"},
        {"com1.old", "device"}, {"lpt9", "device"},
    };
    for (const Case& c : cases) {
        const std::string why = velkin::WhyNotAPresetName(c.name);
        // A good name must give exactly an empty reason. Searching for the empty word would
        // succeed in whatever text came back, so such cases need a comparison of their own.
        if (*c.why == '\0')
            EXPECT_EQ(why, "") << c.name;
        else
            EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
    // Length is a reason too: 121 characters are refused. The wording is left open here, and no
    // case pins down the longest name that is still accepted.
    EXPECT_NE(velkin::WhyNotAPresetName(std::string(121, 'x')), "");
}

TEST_F(PresetFolderTest, ListsByNameAndAnEarlierFolderHidesTheSameName) {
    const fs::path second = scratch / "local";
    Write("beta", "[Driver]\nDriver Name=B\n");
    Write("Alpha", "[Driver]\nDriver Name=A\n");
    testsupport::WriteBytes(folder / "notes.txt", "[Driver]\n");
    // A folder whose name ends like a preset's must not be listed, just as notes.txt must not be,
    // although its content looks like a profile.
    fs::create_directories(folder / "sub.plr");
    fs::create_directories(second);
    testsupport::WriteBytes(second / "ALPHA.plr", "[Driver]\nDriver Name=hidden\n");
    // The extension is matched without regard to case, so gamma.PLR is listed, and its name comes
    // out without the extension.
    testsupport::WriteBytes(second / "gamma.PLR", "[Driver]\nDriver Name=G\n");

    const PresetStore store({folder, second});
    std::vector<std::string> names;
    // Five candidates lie in the two folders, counting the subfolder; three remain. "ALPHA" in the
    // second folder differs from "Alpha" only in case and so is hidden by the earlier one.
    for (const velkin::PresetEntry& entry : store.List())
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    ASSERT_TRUE(store.Find("alpha"));
    // Find ignores case as well, and must lead to the first folder's file, in the spelling it has
    // on disk, not to the hidden ALPHA.plr.
    EXPECT_EQ(store.Find("alpha")->file, folder / "Alpha.plr");
    EXPECT_FALSE(store.Find("delta"));
}

TEST_F(PresetFolderTest, SaveAsksBeforeReplacingAndFallsBackToTheSecondFolder) {
    velkin::Preset preset;
    preset.name = "Wet";
    preset.values = {Value("Race Conditions", "Rain Amount", "0.8")};
    // A file where the usual folder would be: it cannot be made.
    testsupport::WriteBytes(folder, "not a folder");
    // None of these folders exists yet, so Save has to make the whole chain before it can write
    // there.
    const fs::path second = scratch / "local" / "Velkin" / "presets";
    const PresetStore store({folder, second});

    fs::path written;
    std::string reason;
    ASSERT_EQ(store.Save(preset, false, &written, &reason), PresetStore::Saved::Written) << reason;
    EXPECT_EQ(written, second / "Wet.plr");
    // Only the preset in memory changes. The next call may not replace, so it must answer Exists
    // and leave the old 0.8 in the file.
    preset.values[0].value = "0.2";
    EXPECT_EQ(store.Save(preset, false, &written, &reason), PresetStore::Saved::Exists);
    EXPECT_NE(testsupport::ReadBytes(second / "Wet.plr").find("0.8"), std::string::npos);
    preset.name = "wet";  // the same file, ASCII case aside
    ASSERT_EQ(store.Save(preset, true, &written, &reason), PresetStore::Saved::Written);
    // Reads through the first spelling: after saving as "wet", Wet.plr itself must hold the new
    // value.
    EXPECT_NE(testsupport::ReadBytes(second / "Wet.plr").find("0.2"), std::string::npos);
    // Leave to replace doesn't excuse a bad name: the answer is BadName even with true passed, and
    // the reason comes from the same wording as WhyNotAPresetName.
    preset.name = "a|b";
    EXPECT_EQ(store.Save(preset, true, &written, &reason), PresetStore::Saved::BadName);
    EXPECT_NE(reason.find("cannot hold"), std::string::npos);
}

TEST_F(PresetFolderTest, RenameMovesTheFileAndItsHeaderDeleteRemovesIt) {
    Write("old", "// Velkin preset: old\r\n// kept\r\n\r\n[Driver]\r\nDriver Name=\"A\"\r\n");
    Write("taken", "[Driver]\nDriver Name=T\n");
    const PresetStore store({folder});
    std::string reason;
    // "Taken" meets the existing "taken" although the case differs. The refusal must leave "old"
    // where it was, since the next line renames it.
    EXPECT_EQ(store.Rename("old", "Taken", &reason), PresetStore::Saved::Exists);
    ASSERT_EQ(store.Rename("old", "new one", &reason), PresetStore::Saved::Written) << reason;
    EXPECT_FALSE(fs::exists(folder / "old.plr"));
    // Only the name in the first line changes; the description, the empty line and the quoted
    // value come through byte for byte.
    EXPECT_EQ(testsupport::ReadBytes(folder / "new one.plr"),
              "// Velkin preset: new one\r\n// kept\r\n\r\n[Driver]\r\nDriver Name=\"A\"\r\n");
    ASSERT_TRUE(store.Delete("NEW ONE", &reason)) << reason;
    EXPECT_FALSE(fs::exists(folder / "new one.plr"));
    // Deleting a preset that is already gone reports false and not success.
    EXPECT_FALSE(store.Delete("new one", &reason));
}

TEST_F(PresetFolderTest, ImportCopiesAProfileAndRefusesAnythingElse) {
    const fs::path sent = scratch / "from a friend.plr";
    testsupport::WriteBytes(sent, "// hi\n[Sound Options]\nMusic Volume=0.1\n");
    const fs::path picture = scratch / "picture.plr";
    // The length is given because the bytes contain zeros: built from the pointer alone, the
    // string would stop at the first one, after 8 bytes instead of 16.
    testsupport::WriteBytes(picture, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const PresetStore store({folder});
    std::string reason;
    ASSERT_EQ(store.Import(sent, false, &reason), PresetStore::Saved::Written) << reason;
    // The copy is byte for byte, with no header added and the "\n" line ends kept. The preset
    // takes its name from the file sent.
    EXPECT_EQ(testsupport::ReadBytes(folder / "from a friend.plr"), testsupport::ReadBytes(sent));
    EXPECT_EQ(store.Import(sent, false, &reason), PresetStore::Saved::Exists);
    EXPECT_EQ(store.Import(picture, false, &reason), PresetStore::Saved::Failed);
    // A refused import must leave nothing behind, or the folder would list a file that can't be
    // read as a preset.
    EXPECT_FALSE(fs::exists(folder / "picture.plr"));
}

TEST_F(PresetFolderTest, StackingAppliesUsedPresetsFirstAndLaterValuesWin) {
    Write("base", "[Sound Options]\nMusic Volume=0.5\nEngine Volume=0.5\n");
    Write("vr",
          "// Velkin preset: vr\n// Velkin preset uses: base\n"
          "[Sound Options]\nEngine Volume=0.7\n[Controls]\nHMD Yaw Exponent=1.2\n");
    Write("rain",
          "// Velkin preset: rain\n// Velkin preset uses: vr\n"
          "[Race Conditions]\nRain Amount=0.9\n[Sound Options]\nMusic Volume=0.1\n");
    Write("loud", "[Sound Options]\nMusic Volume=1.0\n");
    const PresetStore store({folder});

    // Only "rain" is asked for; "vr" and "base" come in through the uses lines, one step each.
    const PresetStack rain = store.Stack({"rain"});
    ASSERT_EQ(rain.problem, PresetStack::Problem::None) << rain.reason;
    // The deepest use is applied first. Engine Volume goes from base's 0.5 to vr's 0.7, and Music
    // Volume from base's 0.5 to rain's own 0.1.
    EXPECT_EQ(rain.applied, (std::vector<std::string>{"base", "vr", "rain"}));
    // Values come in the catalogue's order and not in that of applying: Controls stands last
    // although vr set it before rain set Rain Amount.
    EXPECT_EQ(Values(rain.values),
              (std::vector<std::string>{
                  "Race Conditions/Rain Amount=0.9", "Sound Options/Engine Volume=0.7",
                  "Sound Options/Music Volume=0.1", "Controls/HMD Yaw Exponent=1.2"}));
    // Names given one after the other stack the same way: the last wins.
    const PresetStack two = store.Stack({"rain", "loud"});
    ASSERT_EQ(two.problem, PresetStack::Problem::None);
    // Index 2 is Music Volume, by the order checked above. "loud" comes after "rain", so its 1.0
    // replaces 0.1; the other values stay in their places.
    EXPECT_EQ(Values(two.values)[2], "Sound Options/Music Volume=1.0");
    EXPECT_EQ(two.applied.back(), "loud");
}

TEST_F(PresetFolderTest, ALoopOrAMissingNameIsReportedAndGivesNothing) {
    Write("a", "// Velkin preset uses: b\n[Driver]\nDriver Name=A\n");
    Write("b", "// Velkin preset uses: c\n[Driver]\nDriver Name=B\n");
    // Closes the loop with a capital "A", so finding it depends on names being compared without
    // case. The reason quotes each name as it was written, which is why the expected chain ends in
    // "A".
    Write("c", "// Velkin preset uses: A\n[Driver]\nDriver Name=C\n");
    Write("self", "// Velkin preset uses: self\n[Driver]\nDriver Name=S\n");
    Write("uses-gone", "// Velkin preset uses: gone\n[Driver]\nDriver Name=U\n");
    Write("ok", "[Driver]\nDriver Name=K\n");
    const PresetStore store({folder});
    struct Case {
        std::vector<std::string> names;
        PresetStack::Problem problem;
        const char* said;
        const char* missing;
        // The default lets a case leave this out. It is filled only where a preset's uses line,
        // and not the caller, named what is missing.
        const char* missingUsedBy = "";
    };
    // Pairs with "ok" in front check that a later failure undoes what came before. A name missing
    // from the call itself is told apart from one reached through a uses line: "nowhere" has no
    // user to report, while "gone" is reported with "uses-gone".
    const Case cases[] = {
        {{"a"}, PresetStack::Problem::Loop, "\"a\" uses \"b\" uses \"c\" uses \"A\"", ""},
        {{"ok", "self"}, PresetStack::Problem::Loop, "\"self\" uses \"self\"", ""},
        {{"uses-gone"}, PresetStack::Problem::Missing, "\"gone\" (\"uses-gone\" uses it)", "gone",
         "uses-gone"},
        {{"ok", "nowhere"}, PresetStack::Problem::Missing, "no preset \"nowhere\"", "nowhere"},
    };
    for (const Case& c : cases) {
        const PresetStack stack = store.Stack(c.names);
        EXPECT_EQ(stack.problem, c.problem) << c.names.back();
        EXPECT_NE(stack.reason.find(c.said), std::string::npos) << stack.reason;
        EXPECT_EQ(stack.missing, c.missing);
        EXPECT_EQ(stack.missingUsedBy, c.missingUsedBy);
        // All or nothing: even when "ok" could be stacked by itself, neither its value nor its
        // name may be left in the result, so a caller can't apply half a stack.
        EXPECT_TRUE(stack.values.empty());
        EXPECT_TRUE(stack.applied.empty());
    }
}

// The stack velkin-cli streams gives Stack's outcome and values, in
// Stack's order: catalogue keys by the catalogue, the others as first
// named (first spelling, last value), problems said alike.
TEST_F(PresetFolderTest, AStreamedStackGivesWhatStackGives) {
    Write("base",
          "[Sound Options]\nMusic Volume=0.5\nEngine Volume=0.5\n[Mod]\nTag=base\nOnly Base=1\n");
    // " mod " and " TAG " carry blanks and another case, yet must meet base's [Mod] Tag as the
    // same key. New is named here for the first time, so its section is later spelled "mod", as
    // here.
    Write("vr",
          "// Velkin preset: vr\n// Velkin preset uses: base\n"
          "[Controls]\nHMD Yaw Exponent=1.2\n[ mod ]\n TAG = vr \nNew=2\n"
          "[Sound Options]\nEngine Volume=0.7\n");
    // Uses two presets, so loud's 1.0 is applied after base's 0.5 and before rain's own 0.1, which
    // wins. rain names New before tag, which must not change the order set by the earlier presets.
    Write("rain",
          "// Velkin preset: rain\n// Velkin preset uses: vr; loud\n"
          "[Race Conditions]\nRain Amount=0.9\n[Sound Options]\nMusic Volume=0.1\n"
          "[Mod]\nNew=3\ntag=rain\n");
    Write("loud", "[Sound Options]\nMusic Volume=1.0\n[Other]\nZ=1\n");
    Write("a", "// Velkin preset uses: b\n[Driver]\nDriver Name=A\n");
    Write("b", "// Velkin preset uses: a\n[Driver]\nDriver Name=B\n");
    Write("uses-gone", "// Velkin preset uses: gone\n[Driver]\nDriver Name=U\n");
    Write("uses-bad", "// Velkin preset uses: bad\n[Driver]\nDriver Name=U\n");
    Write("bad", "no profile at all\njust lines\n");
    const PresetStore store({folder});
    // Covers one name, two names in both orders, the same name twice and a name in another case,
    // then loops, missing names and a file that is no profile, each reached both directly and
    // through another preset where that applies.
    const std::vector<std::vector<std::string>> stacks = {
        {"rain"},        {"rain", "loud"}, {"loud", "rain"}, {"base", "base"}, {"vr", "LOUD"},
        {"a"},           {"loud", "b"},    {"uses-gone"},    {"loud", "nowhere"},
        {"uses-bad"},    {"bad"},
    };
    for (const std::vector<std::string>& names : stacks) {
        SCOPED_TRACE(testing::PrintToString(names));
        // Stack's result is the yardstick here: both ways could share a mistake and still agree,
        // so the exact values of one stack are spelled out after the loop.
        const PresetStack whole = store.Stack(names);
        const StreamedPresetStack streamed(store, names);
        const PresetStack& outcome = streamed.Outcome();
        EXPECT_EQ(outcome.problem, whole.problem);
        EXPECT_EQ(outcome.reason, whole.reason);
        EXPECT_EQ(outcome.missing, whole.missing);
        EXPECT_EQ(outcome.missingUsedBy, whole.missingUsedBy);
        EXPECT_EQ(outcome.applied, whole.applied);
        std::vector<PresetValue> values;
        streamed.ForEach([&](const PresetValue& value) { values.push_back(value); });
        EXPECT_EQ(values, whole.values);
    }
    // The tables above hold what they are meant to: values of every kind.
    const PresetStack rain = store.Stack({"rain"});
    // Catalogue keys come first, in the catalogue's order; the others follow as first named. base
    // names Tag and Only Base, vr adds New, loud adds Z. Tag passes from base through vr to rain
    // but keeps base's spelling, and New goes from 2 to 3 without moving.
    EXPECT_EQ(Values(rain.values),
              (std::vector<std::string>{"Race Conditions/Rain Amount=0.9",
                                        "Sound Options/Engine Volume=0.7",
                                        "Sound Options/Music Volume=0.1",
                                        "Controls/HMD Yaw Exponent=1.2", "Mod/Tag=rain",
                                        "Mod/Only Base=1", "mod/New=3", "Other/Z=1"}));
}

TEST(PresetMachineKeys, TheCatalogueMarksKeysOfThisMachine) {
    struct Case {
        const char* section;
        const char* key;
        bool machine;
        bool program;
    };
    // The section takes part in the answer: "Vehicle File" belongs to the machine under Driver but
    // not under Multiplayer Options. FFB Device Type and FFB Gain show that keys with a common
    // beginning can differ too.
    const Case cases[] = {
        {"Controls", "Axis [00, 00] Dead Zone", true, false},
        {"Controls", "Axis [02, 07] Center", true, false},
        {"Controls", "FFB Joy[01] Axis[03] Spring Coefficient Neg", true, false},
        {"Controls", "Control - Accelerate", true, false},
        {"Controls", "FFB Device Type", true, false},
        {"Controls", "TrackIR Yaw Left Limit", true, false},
        {"Controls", "FFB Gain", false, false},
        {"Controls", "HMD Yaw Exponent", false, false},
        {"Controls", "Keyboard Steering", false, false},
        {"Driver", "Vehicle File", true, false},
        {"Driver", "Driver Name", false, false},
        {"TRACK", "Track File", true, false},
        {"Driving Aids", "Data Acquisition EXE", true, true},
        {"Driving Aids", "MoTeC LogFolder", true, false},
        {"Driving Aids", "Auto Clutch", false, false},
        {"Multiplayer Options", "Host IP Address", true, false},
        {"Multiplayer Options", "Online Password", true, false},
        {"Multiplayer Options", "Net Data Rate", false, false},
        // A car's name, not a path: the same on every machine.
        {"Multiplayer Options", "Vehicle File", false, false},
        {"Sound Options", "Music Volume", false, false},
        {"Graphic Options", "Shadow Map Size", false, false},
    };
    for (const Case& c : cases) {
        const velkin::CatalogueInfo* key = velkin::catalogue::FindKey(c.section, c.key);
        ASSERT_NE(key, nullptr) << c.key;
        EXPECT_EQ(velkin::IsMachineKey(key), c.machine) << c.section << " / " << c.key;
        EXPECT_EQ(key->program, c.program) << c.key;
    }
    // Every path is this machine's, whatever row declares it.
    std::size_t machine = 0;
    // Goes through the whole catalogue, so a path key added later without its machine mark fails
    // here even if the table above doesn't name it.
    for (const velkin::CatalogueInfo& key : velkin::catalogue::AllKeys()) {
        if (key.type == KeyType::FilePath || key.type == KeyType::DirectoryPath) {
            EXPECT_TRUE(key.machine) << key.section << " / " << key.name;
        }
        // A program key must be a machine key as well; the reverse need not hold, as MoTeC
        // LogFolder above shows.
        EXPECT_TRUE(!key.program || key.machine) << key.name;
        machine += key.machine ? 1 : 0;
    }
    // Puts the count into the test's report without checking it, so adding machine keys doesn't
    // break the test.
    RecordProperty("machine_keys", static_cast<int>(machine));
}

TEST(PresetMachineKeys, ValuesNamingAProgram) {
    struct Case {
        const char* value;
        bool program;
    };
    // The extension decides, in either case, and text after the command doesn't hide it: "run.cmd
    // -x" counts, as does a quoted path with blanks. It must match whole, so settings.json isn't
    // taken for .js, and a folder called exe or the bare word without a dot doesn't count.
    const Case cases[] = {
        {"C:\\Tools\\logger.exe", true},
        {"start.BAT", true},
        {"run.cmd -x", true},
        {"win.com", true},
        {"a.ps1", true},
        {"b.vbs", true},
        {"c.js", true},
        {"Desktop\\game.lnk", true},
        {"saver.scr", true},
        {"\"C:\\x y\\z.exe\" /q", true},
        {"settings.json", false},
        {"exe", false},
        {"notes.txt", false},
        {"0.50000", false},
        {"C:\\exe\\file.dat", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(velkin::NamesProgram(nullptr, c.value), c.program) << c.value;
    // The table passes no key, so there the value alone decides. Here the key alone is enough: the
    // catalogue marks it as a program.
    EXPECT_TRUE(velkin::NamesProgram(
        velkin::catalogue::FindKey("Driving Aids", "Data Acquisition EXE"), ""));
}

TEST(PresetMachineKeys, QuestionsAndWhatIsTaken) {
    // One row of each kind: an ordinary key, a machine key, a key the catalogue marks as a
    // program, and a key outside the catalogue that counts as a program only through its value,
    // go.bat.
    std::vector<velkin::ComparisonRow> rows = {
        {velkin::KeyRef::Named("Sound Options", "Music Volume"), "0.5", "0.1",
         velkin::catalogue::FindKey("Sound Options", "Music Volume")},
        {velkin::KeyRef::Named("Controls", "Axis [00, 00] Dead Zone"), "0.1", "0.2",
         velkin::catalogue::FindKey("Controls", "Axis [00, 00] Dead Zone")},
        {velkin::KeyRef::Named("Driving Aids", "Data Acquisition EXE"), "", "C:\\log.exe",
         velkin::catalogue::FindKey("Driving Aids", "Data Acquisition EXE")},
        {velkin::KeyRef::Named("Own", "Launcher"), std::nullopt, "go.bat", nullptr},
    };
    // Data Acquisition EXE is marked as a machine key too but isn't counted, because programs are
    // asked about one by one. That leaves the dead zone row.
    EXPECT_EQ(velkin::MachineKeyCount(rows), 1u);
    EXPECT_EQ(velkin::MachineKeysQuestion(2),
              "This preset also sets 2 keys that belong to its author's machine (controllers, "
              "screen, paths). Take them too?");
    // For one key the noun, the verb and the pronoun all change: "key", "belongs" and "it" instead
    // of "keys", "belong" and "them".
    EXPECT_EQ(velkin::MachineKeysQuestion(1),
              "This preset also sets 1 key that belongs to its author's machine (controllers, "
              "screen, paths). Take it too?");
    // The count of keys the tool's preset commands say they left out.
    EXPECT_EQ(velkin::KeysThat(1, "name"), "1 key that names");
    // Zero takes the plural, so only a count of exactly 1 changes the wording.
    EXPECT_EQ(velkin::KeysThat(0, "belong"), "0 keys that belong");
    EXPECT_EQ(velkin::ProgramQuestion(rows[3]),
              "This preset sets Own / Launcher to go.bat, a program the game may start. Take it?");

    // Records which rows the callback is given, so the test can tell a row that was asked about
    // and refused from one that was never asked about.
    std::vector<std::string> asked;
    const auto keys = [](const std::vector<velkin::ComparisonRow>& taken) {
        std::vector<std::string> out;
        for (const auto& row : taken)
            out.push_back(row.key.KeyName());
        return out;
    };
    // Machine keys taken; each program asked, whatever the machine answer.
    auto taken = velkin::RowsToTake(rows, true, [&](const velkin::ComparisonRow& row) {
        asked.push_back(row.key.KeyName());
        return row.key.KeyName() == "Launcher";
    });
    // The first two rows are decided without a question. Data Acquisition EXE is refused by the
    // callback and so stays out, although the machine keys as a whole were accepted.
    EXPECT_EQ(asked, (std::vector<std::string>{"Data Acquisition EXE", "Launcher"}));
    EXPECT_EQ(keys(taken),
              (std::vector<std::string>{"Music Volume", "Axis [00, 00] Dead Zone", "Launcher"}));
    // With machine keys declined and each program refused, only the ordinary key is left.
    taken = velkin::RowsToTake(rows, false, [](const velkin::ComparisonRow&) { return false; });
    EXPECT_EQ(keys(taken), (std::vector<std::string>{"Music Volume"}));
}

TEST_F(PresetFolderTest, ChangesCountWhatTheProfileHoldsAlreadyAStagedValueIncluded) {
    const fs::path profile = scratch / "Player.plr";
    testsupport::WriteBytes(profile,
                            "[Sound Options]\nMusic Volume=\"0.5\"\nEngine Volume=\"0.3\"\n"
                            "[Own]\nThing=1\n");
    velkin::ProfileKeys keys;
    ASSERT_TRUE(velkin::ReadProfileKeys(profile, keys));
    const velkin::CatalogueInfo* engine =
        velkin::catalogue::FindKey("Sound Options", "Engine Volume");
    // Engine Volume is staged at the preset's value; Thing is staged away from it.
    const std::vector<velkin::UnsavedChange> staged = {
        {velkin::KeyRef{engine->sectionIndex, engine->keyIndex}, "Sound Options", "Engine Volume",
         "0.3", "0.9"},
        {velkin::KeyRef::Named("Own", "Thing"), "Own", "Thing", "1", "2"},
    };
    // Compares the preset with the profile as it would be after saving, so a staged value takes
    // the place of the file's. Thing is 1 in the file but staged as 2, so the preset's 1 is a
    // change.
    const velkin::PresetChanges changes = velkin::ChangesOfPreset(
        keys, staged,
        {Value("Sound Options", "Music Volume", "0.5"),
         Value("Sound Options", "Engine Volume", "0.9"), Value("Own", "Thing", "1"),
         Value("Own", "New", "x"), Value("Sound Options", "Pit Volume", "0.4")});
    // Music Volume matches the file's 0.5, quotes aside, and Engine Volume matches the staged 0.9
    // although the file still has 0.3.
    EXPECT_EQ(changes.already, 2u);
    std::vector<std::string> rows;
    for (const auto& row : changes.rows)
        rows.push_back(row.key.KeyName() + ":" + row.valueA.value_or("(absent)") + ">" +
                       *row.valueB);
    // valueA is what the profile holds now, empty for a key it lacks, and valueB is the preset's
    // value. The rows keep the order in which the preset's values were given.
    EXPECT_EQ(rows,
              (std::vector<std::string>{"Thing:2>1", "New:(absent)>x", "Pit Volume:(absent)>0.4"}));
}

}  // namespace
