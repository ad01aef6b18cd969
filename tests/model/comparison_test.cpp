// The keys of a profile as the editor shows them, and the comparison of two
// profiles built on them: which keys differ, in which order, and what counts
// as a difference.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "player/ProfileComparison.h"
#include "player/ProfileImport.h"
#include "player/ProfileKeys.h"

namespace {

// An empty optional for either side of a Row. It differs from "", which would stand for a key that
// is present with an empty value.
constexpr std::nullopt_t kAbsent = std::nullopt;

// A ComparisonRow flattened to what the tables below can spell out. Its strings are owned, so a
// Row stays valid after the ComparisonRow it was made from is gone.
struct Row {
    std::string section;
    std::string key;
    std::optional<std::string> a;
    std::optional<std::string> b;
    // True when the row points to a catalogue entry, false for a key known just from the files.
    bool inCatalogue;

    // Compares every field, so two vectors of Row are equal when count, order, names, both sides
    // and the catalogue flag all agree.
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this by the argument's namespace and prints a failed row as text; without it
// the message would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{" << row.section << " | " << row.key << " | " << row.a.value_or("(absent)")
               << " | " << row.b.value_or("(absent)") << " | "
               << (row.inCatalogue ? "catalogue" : "file only") << "}";
}

// Keeps the order it is given, since the tests check the order of the rows as well as their
// content.
std::vector<Row> Rows(const std::vector<velkin::ComparisonRow>& rows) {
    std::vector<Row> out;
    for (const auto& row : rows)
        out.push_back({row.key.SectionName(), row.key.KeyName(), row.valueA, row.valueB,
                       row.catalogue != nullptr});
    return out;
}

// Uses EXPECT because a function that returns a value can't hold a fatal ASSERT. After a failed
// read the reason is reported and the caller still compares whatever rows there are.
std::vector<Row> Compare(const ScratchFile& a, const ScratchFile& b) {
    std::vector<velkin::ComparisonRow> rows;
    std::string reason;
    EXPECT_TRUE(velkin::CompareProfiles(a.Path(), b.Path(), rows, &reason)) << reason;
    return Rows(rows);
}

// The name may include a subfolder, as the preset's does.
std::string SamplePath(const std::string& name) {
    return testsupport::SourcePath("samples/" + name).string();
}

// Both texts are the whole bytes of a file, up to the first NUL, and the rows are the exact
// expected list in order; an empty list means the two files count as equal.
struct Case {
    const char* what;
    const char* a;
    const char* b;
    std::vector<Row> rows;
};

}  // namespace

TEST(Comparison, RowsOfFilePairs) {
    // In the unknown-keys case Driver Name leads as a catalogue key, then come A's Zeta, Alpha and
    // Pack, and last B's Extra; Same=x and same=x are one key with one value and give no row. In
    // the duplicates case A's first [Driver] holds just Nationality and Driver Name, so Vehicle
    // File and Late, which stand in its second [Driver], count as absent on A's side.
    const Case cases[] = {
        {"identical files",
         "// profile\r\n[Driver]\r\nDriver Name=\"Alex\" // shown\r\nMystery=1\r\n",
         "// profile\r\n[Driver]\r\nDriver Name=\"Alex\" // shown\r\nMystery=1\r\n",
         {}},
        {"one value differs",
         "[Driver]\r\nDriver Name=\"Alex\"\r\nNationality=\"Neutral\"\r\n",
         "[Driver]\r\nDriver Name=\"Sam\"\r\nNationality=\"Neutral\"\r\n",
         {{"Driver", "Driver Name", "Alex", "Sam", true}}},
        {"quotes, comments, blanks and name case differ, values do not",
         "[Driver]\r\nDriver Name=\"Alex\" // shown on the timing "
         "screens\r\nNationality='Neutral'\r\n"
         "[Sound Options]\r\nMusic=\"1\"\r\nMusic Volume=\" 0.5 \"\r\n",
         "[driver]\n  driver name =  Alex  \nNationality=Neutral // set by hand\n"
         "[ SOUND OPTIONS ]\nMusic=1 // on\nMusic Volume=0.5\n",
         {}},
        {"values compare byte for byte",
         "[Driver]\r\nDriver Name=alex\r\n",
         "[Driver]\r\nDriver Name=Alex\r\n",
         {{"Driver", "Driver Name", "alex", "Alex", true}}},
        {"a key absent on either side",
         "[Driver]\r\nDriver Name=Alex\r\n",
         "[Driver]\r\nNationality=Neutral\r\n",
         {{"Driver", "Driver Name", "Alex", kAbsent, true},
          {"Driver", "Nationality", kAbsent, "Neutral", true}}},
        {"catalogue order, not file order",
         "[Sound Options]\r\nMusic=1\r\n[TRACK]\r\nTrack File=a.trk\r\n",
         "",
         {{"TRACK", "Track File", "a.trk", kAbsent, true},
          {"Sound Options", "Music", "1", kAbsent, true}}},
        {"unknown keys after the catalogue's, in file order, A's first",
         "[Driver]\r\nZeta=1\r\nDriver Name=Alex\r\nAlpha=2\r\n[Mods]\r\nPack=On\r\nSame=x\r\n",
         "[Mods]\r\nExtra=9\r\nPack=Off\r\nsame=x\r\n[Driver]\r\nDriver Name=Sam\r\n",
         {{"Driver", "Driver Name", "Alex", "Sam", true},
          {"Driver", "Zeta", "1", kAbsent, false},
          {"Driver", "Alpha", "2", kAbsent, false},
          {"Mods", "Pack", "On", "Off", false},
          {"Mods", "Extra", kAbsent, "9", false}}},
        // A reader searches the first section of a name, and in it the first
        // line of a key: the rest of the file is never read.
        {"duplicate sections and keys: the first is read",
         "[Driver]\r\nNationality=Neutral\r\nDriver Name=Alex\r\nDriver Name=Again\r\n[Chat]\r\n"
         "[Driver]\r\nDriver Name=Second\r\nVehicle File=x.veh\r\nLate=1\r\n",
         "[Driver]\r\nNationality=Neutral\r\nDriver Name=Alex\r\nVehicle File=x.veh\r\nLate=1\r\n",
         {{"Driver", "Vehicle File", kAbsent, "x.veh", true},
          {"Driver", "Late", kAbsent, "1", false}}},
        {"the key named with a trailing '='",
         "[Multiplayer Options]\r\nNet Data Rate Max=\"64000\" // upper bound, bytes per "
         "second\r\n",
         "[Multiplayer Options]\r\nNet Data Rate Max=128000\r\n",
         {{"Multiplayer Options", "Net Data Rate Max=", "64000", "128000", true}}},
        {"the reader's *** counts as absent",
         "[Driver]\r\nDriver Name=***\r\nMystery=\"***\"\r\n",
         "[Driver]\r\nDriver Name=Alex\r\n",
         {{"Driver", "Driver Name", kAbsent, "Alex", true}}},
        // The editor's split: the first "//" ends the value, even inside quotes.
        {"a comment inside quotes ends the value as in the editor",
         "[Multiplayer Options]\r\nOnline Server=\"http://a.example\" // one\r\n",
         "[Multiplayer Options]\r\nOnline Server=http: // two\r\n",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ScratchPath builds the name from the running test, so the two files need different
        // suffixes or the second would overwrite the first. Both are removed at the end of each
        // pass, which frees the names for the next case.
        const ScratchFile a(c.a, "_a.plr"), b(c.b, "_b.plr");
        EXPECT_EQ(Compare(a, b), c.rows);
    }
}

// The two presets of samples/presets against the full sample: only the keys
// they set and that differ are rows with a value on the preset's side; every
// other key of the sample is absent from the preset.
TEST(Comparison, PresetAgainstTheSample) {
    std::vector<velkin::ComparisonRow> rows;
    std::string reason;
    ASSERT_TRUE(velkin::CompareProfiles(SamplePath("Player.plr"),
                                        SamplePath("presets/league-data-rates.plr"), rows, &reason))
        << reason;
    std::vector<Row> set;
    std::size_t onlyInSample = 0;
    // Splits the rows by whether the preset has a value. The bool adds 1 for a key that just the
    // sample holds, and a row empty on both sides would add 0 and show up as a wrong count.
    for (const Row& row : Rows(rows)) {
        if (row.b)
            set.push_back(row);
        else
            onlyInSample += row.a.has_value();
    }
    // Net Connection Type is set to the value the sample already holds.
    const std::vector<Row> expected = {
        {"Multiplayer Options", "Net Data Rate", "8000", "16000", true},
        {"Multiplayer Options", "Net Data Rate Max=", "64000", "128000", true},
    };
    EXPECT_EQ(set, expected);
    // The preset sets three of the 816 keys: two differ and one is equal. That leaves 813 keys
    // held by the sample alone, and 813 + 2 = 815 rows in all, the equal key being the one without
    // a row.
    EXPECT_EQ(onlyInSample, 816u - 3u);
    EXPECT_EQ(rows.size(), 816u - 1u);
}

TEST(Comparison, RowsCarryTheCataloguePositionTypeAndRange) {
    // The first key is written without the trailing '=' of its catalogue name and must still be
    // matched to its entry. The other file is empty, so each key here gives a row.
    const ScratchFile a("[Multiplayer Options]\r\nNet Data Rate Max=1\r\nNet Join Timeout=0.5\r\n",
                        "_a.plr");
    const ScratchFile b("", "_b.plr");
    std::vector<velkin::ComparisonRow> rows;
    ASSERT_TRUE(velkin::CompareProfiles(a.Path(), b.Path(), rows));
    // Fatal, because the lines below index both rows; the checks on the catalogue pointers are
    // fatal for the same reason, as they are dereferenced next.
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(rows[0].catalogue);
    EXPECT_EQ(rows[0].catalogue->sectionIndex, 9);
    EXPECT_EQ(rows[0].catalogue->keyIndex, 6);
    EXPECT_EQ(rows[0].catalogue->type, KeyType::WholeNumber);
    ASSERT_TRUE(rows[1].catalogue);
    EXPECT_EQ(rows[1].catalogue->keyIndex, 9);
    EXPECT_EQ(rows[1].catalogue->type, KeyType::DecimalNumber);
    // The five decimals come from the catalogue entry; the value in the file, 0.5, has one.
    EXPECT_EQ(rows[1].catalogue->range.decimals, 5);
}

// The file compared with is only read: its bytes and its time stamp stay.
TEST(Comparison, ReadingNeverChangesEitherFile) {
    // Blanks around '=', quotes, a comment and a line without '=' are details that reading and
    // writing the file back could easily change.
    const std::string textB = "[Driver]\r\nDriver Name = \"Sam\"  // b\r\nOdd Key\r\n";
    const ScratchFile a("[Driver]\r\nDriver Name=Alex\r\n", "_a.plr");
    const ScratchFile b(textB, "_b.plr");
    // Taken after the file is written and before the comparison, so a rewrite with the same bytes
    // would show up as a later time.
    const auto stamp = std::filesystem::last_write_time(b.Path());
    // The one row is Driver Name, Alex against Sam; the line without '=' adds none.
    EXPECT_EQ(Compare(a, b).size(), 1u);
    EXPECT_EQ(b.Bytes(), textB);
    EXPECT_EQ(std::filesystem::last_write_time(b.Path()), stamp);
}

TEST(Comparison, FailsWithAReasonWhenAFileCannotBeRead) {
    const ScratchFile a("[Driver]\r\nDriver Name=Alex\r\n", "_a.plr");
    // The length is given because the text holds NUL bytes, and a string built from the bare
    // literal would end at the first of them.
    const ScratchFile utf16(std::string("\xFF\xFE[\0D\0]\0", 8), "_utf16.plr");
    // ScratchPath just composes a name and creates no file, so nothing exists at this path.
    const std::string missing = ScratchPath("_missing.plr").string();
    std::vector<velkin::ComparisonRow> rows;
    std::string reason;
    // The unreadable file is the second argument here and the first one below, so both positions
    // are covered.
    EXPECT_FALSE(velkin::CompareProfiles(a.Path(), missing, rows, &reason));
    EXPECT_NE(reason.find(missing), std::string::npos) << reason;
    // Cleared so that the next check can't be met by text left from the first failure.
    reason.clear();
    EXPECT_FALSE(velkin::CompareProfiles(utf16.Path(), a.Path(), rows, &reason));
    EXPECT_NE(reason.find("UTF-16"), std::string::npos) << reason;
}

// The list the comparison and the command-line tool work from.
TEST(ProfileKeys, CatalogueKeysThenTheFilesOthersInFileOrder) {
    const ScratchFile file(
        "Loose=0\r\n[Mods]\r\nPack = 'On' // kept\r\n[Multiplayer Options]\r\n"
        "Net Data Rate Max=  \"64000\"   //  upper bound \r\nExtra=\"a\" \"b\"\r\n",
        ".plr");
    velkin::ProfileKeys keys;
    std::string reason;
    ASSERT_TRUE(velkin::ReadProfileKeys(file.Path(), keys, &reason)) << reason;
    // The catalogue part lists all 816 keys whatever the file holds; a key the file lacks is there
    // without a value, as the first entry shows below.
    ASSERT_EQ(keys.Catalogue().size(), 816u);
    EXPECT_EQ(keys.Catalogue().front().section, "TRACK");
    EXPECT_EQ(keys.Catalogue().front().key, "Track File");
    EXPECT_FALSE(keys.Catalogue().front().value);

    // Each key outside the catalogue becomes section|key|value|comment. Loose stands before any
    // header, so its section is empty.
    std::vector<std::string> others;
    for (const velkin::ProfileKey& key : keys.Others())
        others.push_back(std::string(key.section) + "|" + std::string(key.key) + "|" +
                         key.value.value_or("(absent)") + "|" + std::string(key.comment));
    // A text holding "//" keeps its single quotes, as in the editor.
    EXPECT_EQ(others, (std::vector<std::string>{"|Loose|0|", "Mods|Pack|'On'|kept",
                                                "Multiplayer Options|Extra|a b|"}));

    // Find ignores case and outer blanks, and further down the same entry is found without the
    // trailing '='. Comparing addresses proves that it is the same entry and not an equal copy.
    const velkin::ProfileKey* max = keys.Find("  multiplayer OPTIONS ", "net data rate max=");
    ASSERT_TRUE(max);
    EXPECT_EQ(max->key, "Net Data Rate Max=");
    EXPECT_EQ(max->value, "64000");
    EXPECT_EQ(max->comment, "upper bound");
    EXPECT_EQ(keys.Find("Multiplayer Options", "Net Data Rate Max"), max);
    // Index 1 because Loose, the first key outside the catalogue, takes index 0.
    EXPECT_EQ(keys.Find("mods", "PACK"), &keys.Others()[1]);
    EXPECT_EQ(keys.Find("Mods", "Absent"), nullptr);
}

// ---- what an import offers ----

namespace {

// A staged key as the player file lists it; no place for a key outside the
// catalogue (ImportRows goes by the names).
constexpr std::optional<velkin::KeyRef> kOutside;

// The default is an optional that holds a plain KeyRef, so catalogue keys share that one reference
// instead of their real position. Passing kOutside, which is empty, makes the reference from the
// names.
velkin::UnsavedChange Staged(const char* section, const char* key, const char* newValue,
                     std::optional<velkin::KeyRef> at = velkin::KeyRef{}) {
    return {at ? *at : velkin::KeyRef::Named(section, key), section, key, "", newValue};
}

// The two files are the same for every case; just the staged changes and the expected rows vary.
struct ImportCase {
    const char* what;
    std::vector<velkin::UnsavedChange> staged;
    std::vector<Row> rows;
};

}  // namespace

// Guards the rows of the import dialog: only keys the other file holds, and
// the open file's side as the editor holds it (a staged value in place of the
// file's), so that staging an import and asking again offers nothing more.
TEST(ImportRows, TheOtherFilesDifferingKeysAgainstWhatTheEditorHolds) {
    const ScratchFile mine(
        "[Driver]\r\nDriver Name=\"Alex\" // shown\r\nNationality=Neutral\r\n"
        "Mystery=old\r\nOnly Mine=1\r\n[Sound Options]\r\nMusic Volume=0.5\r\n",
        "_a.plr");
    const ScratchFile theirs(
        "[Driver]\r\nDriver Name=Sam\r\nNationality=Neutral\r\nMystery=new\r\n"
        "[Sound Options]\r\nMusic Volume=0.7\r\n[League]\r\nServer Name=Fast Lane\r\n",
        "_b.plr");
    // Nationality agrees and Only Mine is missing from the other file, so neither is a row. The
    // catalogue's keys come first, then the others in the other file's order.
    const std::vector<Row> plain = {
        {"Driver", "Driver Name", "Alex", "Sam", true},
        {"Sound Options", "Music Volume", "0.5", "0.7", true},
        {"Driver", "Mystery", "old", "new", false},
        {"League", "Server Name", kAbsent, "Fast Lane", false},
    };
    // Staged text is read like a value in a file: ' "Kim" // typed ' counts as Kim. In the third
    // case three staged values match the other file, one of them through a name in different case,
    // which leaves Music Volume alone.
    const ImportCase cases[] = {
        {"nothing staged: the rows with a value in the other file", {}, plain},
        {"a staged value is this file's side",
         {Staged("Driver", "Driver Name", " \"Kim\" // typed ")},
         {{"Driver", "Driver Name", "Kim", "Sam", true}, plain[1], plain[2], plain[3]}},
        {"a staged value equal to the other file's is no row",
         {Staged("Driver", "Driver Name", "Sam"), Staged("League", "Server Name", "Fast Lane", kOutside),
          Staged("driver", "MYSTERY", "new", kOutside)},
         {plain[1]}},
        {"a staged value of a key the files agree on makes a row in catalogue order",
         {Staged("Driver", "Nationality", "Typed")},
         {plain[0],
          {"Driver", "Nationality", "Typed", "Neutral", true},
          plain[1],
          plain[2],
          plain[3]}},
        {"a staged key the other file lacks is no row",
         {Staged("Driver", "Only Mine", "2", kOutside), Staged("Chat", "Quick Chat #1", "hi")},
         plain},
    };
    // Read once and used for all cases. Each call gets its own staged list, so no case builds on
    // the one before.
    velkin::ProfileKeys a, b;
    ASSERT_TRUE(velkin::ReadProfileKeys(mine.Path(), a));
    ASSERT_TRUE(velkin::ReadProfileKeys(theirs.Path(), b));
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Rows(velkin::ImportRows(a, b, c.staged)), c.rows);
    }
}
