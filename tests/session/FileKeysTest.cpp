// Every key of the file through the session: the file's sections and keys
// outside the catalogue listed in their places, typed from their values,
// staged, undone, reverted, searched and saved as the catalogue's are; keys
// added and removed, staged as unsaved edits, undone and saved byte for byte.
#include <string>
#include <vector>

#include "SessionTestSupport.h"
#include "model/ValueCheck.h"
#include "player/KeySearch.h"
#include "profile/IniDocument.h"

namespace {

// Keys before, between and after the catalogue's; a key before the first
// section; one spelt as a catalogue key in other case; a repeated line; a
// section the catalogue lacks (repeated, and spelt another way); every
// type a value suggests.
const std::string kProfile =
    "Loose=before\r\n"
    "[Driver]\r\n"
    "Player Nick=Alex // short name\r\n"
    "Driver Name=\"Sam\" // shown\r\n"
    "Zeta Count=12\r\n"
    "Starting Driver=0\r\n"
    "DRIVER NAME=not this line\r\n"
    "Mystery=first\r\n"
    "Mystery=second\r\n"
    "\r\n"
    "[Mods]\r\n"
    "Flag=0\r\n"
    "Count = -12 // how many\r\n"
    "Scale=\"1.25\"\r\n"
    "Folder=C:\\Games\\Mods\\\r\n"
    "Exe=Bin\\run.exe\r\n"
    "Drive=D:\r\n"
    "Label=blue sky\r\n"
    "\r\n"
    "[Solo]\r\n"
    "Only=1\r\n"
    "[mods]\r\n"
    "Hidden=1\r\n";

}  // namespace

class FileKeysTest : public SessionTest {
protected:
    void SetUp() override {
        testsupport::WriteBytes(plr, kProfile);
        StartWithFile();
    }

    std::vector<std::string> SectionNames() const {
        std::vector<std::string> names;
        CZr_PlrFile& file = session->File();
        for (const char* name = file.FirstSectionName(); name; name = file.NextSectionName())
            names.push_back(name);
        return names;
    }

    std::vector<std::string> KeyNames(std::int32_t section, std::int32_t from = 0) const {
        std::vector<std::string> names;
        CZr_PlrFile& file = session->File();
        std::int32_t k = 0;
        for (const char* name = file.FirstKeyName(section); name; name = file.NextKeyName(section))
            if (k++ >= from)
                names.push_back(name);
        return names;
    }

    CZr_KeyEntry Entry(const std::string& section, const std::string& key) const {
        const auto [s, k] = Address(section, key);
        CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
        EXPECT_TRUE(session->File().GetEntryCopy(s, k, entry));
        return entry;
    }

    std::string Bytes() const { return testsupport::ReadBytes(plr); }

    // kProfile with one text replaced by another.
    static std::string With(const std::string& from, const std::string& to) {
        std::string text = kProfile;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    }
};

TEST_F(FileKeysTest, TheFilesSectionsFollowTheCataloguesInFileOrder) {
    const std::vector<std::string> names = SectionNames();
    ASSERT_EQ(names.size(), 15u);
    EXPECT_EQ(names[0], "TRACK");
    EXPECT_EQ(names[11], "Controls");
    // The keys before the first header, then the others as the file names
    // them; a repeated section is one, and a read finds none of its keys.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 12, names.end()),
              (std::vector<std::string>{"", "Mods", "Solo"}));
    EXPECT_EQ(KeyNames(12), std::vector<std::string>{"Loose"});
    EXPECT_EQ(KeyNames(13), (std::vector<std::string>{"Flag", "Count", "Scale", "Folder", "Exe",
                                                      "Drive", "Label"}));
}

// The catalogue's keys in catalogue order, then the section's others in
// file order: once each, the line a read finds.
TEST_F(FileKeysTest, ASectionsOtherKeysFollowItsCatalogueKeysInFileOrder) {
    const std::int32_t driver = 1;
    const std::int32_t given = session->File().HighestKeyIndex(driver) + 1 - 3;
    EXPECT_EQ(given, 7);  // the catalogue's seven
    EXPECT_EQ(KeyNames(driver, given),
              (std::vector<std::string>{"Player Nick", "Zeta Count", "Mystery"}));
    EXPECT_TRUE(session->File().IsCatalogueKey(driver, given - 1));
    EXPECT_FALSE(session->File().IsCatalogueKey(driver, given));
    EXPECT_EQ(Entry("Driver", "Driver Name").m_value, "Sam");  // not the later line in capitals
    EXPECT_EQ(Entry("Driver", "Mystery").m_value, "first");
    EXPECT_EQ(Entry("Driver", "Player Nick").m_comment, " short name");
    EXPECT_EQ(velkin::KeyInformation(Entry("Driver", "Player Nick")), " short name");
}

TEST_F(FileKeysTest, AKeyOutsideTheCatalogueTakesTheTypeItsValueSuggests) {
    const struct {
        const char* key;
        KeyType type;
        const char* typed;  // a text that breaks the type's form, or nullptr
        const char* line;
    } cases[] = {
        {"Flag", KeyType::Boolean, "2", "Not 0 or 1"},
        {"Count", KeyType::WholeNumber, "many", "Not a whole number"},
        {"Scale", KeyType::DecimalNumber, "1.2.3", "Not a number"},
        {"Folder", KeyType::DirectoryPath, nullptr, ""},
        {"Exe", KeyType::FilePath, nullptr, ""},
        {"Drive", KeyType::FilePath, nullptr, ""},
        {"Label", KeyType::TextString, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const CZr_KeyEntry entry = Entry("Mods", c.key);
        EXPECT_EQ(entry.m_type, c.type);
        EXPECT_EQ(entry.m_origin, velkin::KeyOrigin::Inferred);
        EXPECT_EQ(velkin::ValidValuesText(entry),
                  "Not in the catalogue: any value is stored as typed");
        EXPECT_FALSE(velkin::ValueIsFault(entry));
        // Only the form counts, never a range.
        EXPECT_EQ(velkin::CheckValue(entry, "123456789"),
                  c.type == KeyType::Boolean ? "Not 0 or 1" : "");
        if (c.typed) {
            EXPECT_EQ(velkin::CheckValue(entry, c.typed), c.line);
        }
    }
}

// Staged, undone, redone, reverted and saved with the catalogue's rules:
// the line keeps its shape.
TEST_F(FileKeysTest, AKeyOutsideTheCatalogueIsEditedAsAnyOther) {
    Stage("Mods", "Count", "40");
    Stage("Driver", "Zeta Count", "13");
    EXPECT_EQ(session->UnsavedCount(), 2u);
    const auto [mods, count] = Address("Mods", "Count");
    EXPECT_TRUE(session->File().IsStaged(mods, count));
    EXPECT_TRUE(session->File().SectionHasStaged(mods));
    EXPECT_EQ(session->UndoText(), "Undo Change of Zeta Count");
    ASSERT_TRUE(session->Undo());
    EXPECT_EQ(session->UnsavedCount(), 1u);
    ASSERT_TRUE(session->Redo());
    EXPECT_EQ(Entry("Driver", "Zeta Count").m_value, "13");
    const auto [driver, zeta] = Address("Driver", "Zeta Count");
    EXPECT_TRUE(session->Revert({driver, zeta}));
    EXPECT_EQ(Entry("Driver", "Zeta Count").m_value, "12");

    session->SaveAll();
    EXPECT_EQ(Bytes(), With("Count = -12 // how many", "Count = 40 // how many"));
    EXPECT_EQ(session->UnsavedCount(), 0u);
    // Undone after the save: the revert, the change of Zeta Count, then
    // the value saved over comes back as an edit.
    ASSERT_TRUE(session->Undo());
    EXPECT_EQ(Entry("Driver", "Zeta Count").m_value, "13");
    ASSERT_TRUE(session->Undo());
    EXPECT_EQ(session->UnsavedCount(), 0u);
    ASSERT_TRUE(session->Undo());
    EXPECT_EQ(Entry("Mods", "Count").m_value, "-12");
    EXPECT_EQ(session->UnsavedCount(), 1u);
}

TEST_F(FileKeysTest, TheSearchFindsKeysOutsideTheCatalogue) {
    velkin::KeySearch search;
    search.Index(session->File());
    const struct {
        const char* query;
        const char* label;
    } cases[] = {
        {"zeta", "Zeta Count [Driver]"},       // by name
        {"blue", "Label [Mods]"},              // by value
        {"short name", "Player Nick [Driver]"},  // by comment
        {"mods folder", "Folder [Mods]"},      // by section and name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const std::vector<velkin::KeySearch::Hit> hits = search.Find(c.query);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().label, c.label);
        CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
        EXPECT_TRUE(session->File().GetEntryCopy(hits.front().key.Section(), hits.front().key.Key(), entry));
    }
}

// Another program's change: a key it adds is listed, one it takes away goes
// (unless staged), and staged values stay.
TEST_F(FileKeysTest, KeysTheFileGainsOrLosesFollowIt) {
    Stage("Mods", "Label", "red");
    testsupport::WriteBytes(plr, With("Flag=0\r\n", "Added=7\r\n"));
    session->File().ReloadFromFile();
    EXPECT_EQ(KeyNames(13), (std::vector<std::string>{"Count", "Scale", "Folder", "Exe", "Drive",
                                                      "Label", "Added"}));
    EXPECT_EQ(Entry("Mods", "Label").m_value, "red");
    EXPECT_EQ(Entry("Mods", "Added").m_type, KeyType::WholeNumber);
}

struct AddCase {
    const char* what;
    const char* section;
    const char* key;
    const char* value;
    std::string expected;  // the file after the save
};

TEST_F(FileKeysTest, AnAddedKeyIsStagedUndoableAndSavedWhereItBelongs) {
    const AddCase cases[] = {
        {"at the end of its section", "Mods", "New Key", "5",
         With("Label=blue sky\r\n", "Label=blue sky\r\nNew Key=5\r\n")},
        {"in a catalogue section", " driver ", "Helmet ", "red",
         With("Mystery=second\r\n", "Mystery=second\r\nHelmet=red\r\n")},
        {"in a new section at the end", "Brand New", "K", "v", kProfile + "[Brand New]\r\nK=v\r\n"},
        {"after the only key of a section", "Solo", "Second", "2",
         With("Only=1\r\n", "Only=1\r\nSecond=2\r\n")},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WriteBytes(plr, kProfile);
        StartWithFile();
        const velkin::EditorSession::AddedKey added = session->AddKey(c.section, c.key, c.value);
        ASSERT_EQ(added.outcome, velkin::EditorSession::AddedKey::Outcome::Added) << added.reason;
        ASSERT_TRUE(added.key);
        CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
        ASSERT_TRUE(session->File().GetEntryCopy(added.key->Section(), added.key->Key(), entry));
        EXPECT_EQ(entry.m_name, velkin::ini::Trim(c.key));
        EXPECT_EQ(entry.m_value, c.value);
        EXPECT_TRUE(session->File().IsStaged(added.key->Section(), added.key->Key()));
        EXPECT_EQ(session->UnsavedCount(), 1u);
        EXPECT_EQ(session->UndoText(), "Undo Addition of " + std::string(velkin::ini::Trim(c.key)));
        // Staged again by its place, it is the same key to the history.
        session->Stage(*added.key, "other");
        ASSERT_TRUE(session->Undo());
        ASSERT_TRUE(session->File().GetEntryCopy(added.key->Section(), added.key->Key(), entry));
        EXPECT_EQ(entry.m_value, c.value);
        EXPECT_EQ(session->UnsavedCount(), 1u);
        EXPECT_EQ(Bytes(), kProfile) << "staging writes nothing";

        // Undone, the key is gone; redone, it is back.
        const std::size_t sections = SectionNames().size();
        ASSERT_TRUE(session->Undo());
        EXPECT_EQ(session->UnsavedCount(), 0u);
        EXPECT_FALSE(session->File().FindKey(velkin::KeyRef::Named(c.section, c.key)));
        EXPECT_LE(SectionNames().size(), sections);
        ASSERT_TRUE(session->Redo());
        EXPECT_TRUE(session->File().FindKey(velkin::KeyRef::Named(c.section, c.key)));

        session->SaveAll();
        EXPECT_EQ(Bytes(), c.expected);
        EXPECT_EQ(session->UnsavedCount(), 0u);
        EXPECT_TRUE(session->File().FindKey(velkin::KeyRef::Named(c.section, c.key)));
    }
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(FileKeysTest, AKeyTheSectionHasIsSelectedNotAdded) {
    using Outcome = velkin::EditorSession::AddedKey::Outcome;
    const struct {
        const char* section;
        const char* key;
    } cases[] = {
        {"driver", "DRIVER NAME"},     // a catalogue key, in other case
        {"Driver", "Nationality"},     // a catalogue key the file lacks
        {" mods ", "count"},           // one of the file's others
        {"Driver", "Mystery"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const velkin::EditorSession::AddedKey added = session->AddKey(c.section, c.key, "1");
        EXPECT_EQ(added.outcome, Outcome::Exists);
        ASSERT_TRUE(added.key);
        CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
        ASSERT_TRUE(session->File().GetEntryCopy(added.key->Section(), added.key->Key(), entry));
        EXPECT_TRUE(velkin::SameKeyName(entry.m_name, c.key));
    }
    EXPECT_EQ(session->UnsavedCount(), 0u);
    EXPECT_FALSE(session->CanUndo());
}

TEST_F(FileKeysTest, NamesAndValuesThatCannotBeStoredAreRefusedWithTheReason) {
    using Outcome = velkin::EditorSession::AddedKey::Outcome;
    const struct {
        const char* section;
        const char* key;
        const char* value;
        const char* reasonHolds;
    } cases[] = {
        {"", "K", "1", "section name is empty"},
        {"Mo]ds", "K", "1", "holds ']'"},
        {"Mods\r\nX", "K", "1", "line break"},
        {"Mods", "", "1", "key name is empty"},
        {"Mods", "a=b", "1", "cannot be stored"},
        {"Mods", "[K", "1", "cannot be stored"},
        {"Mods", "K", "x // y", "//"},
        {"Mods", "K", "a\nb", "line break"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "=" + c.value);
        const velkin::EditorSession::AddedKey added = session->AddKey(c.section, c.key, c.value);
        EXPECT_EQ(added.outcome, Outcome::Refused);
        EXPECT_FALSE(added.key);  // no place for a key refused
        EXPECT_NE(added.reason.find(c.reasonHolds), std::string::npos) << added.reason;
        EXPECT_EQ(added.reason, velkin::EditorSession::WhyKeyCannotBeAdded(c.section, c.key, c.value));
    }
    const std::string longName(128, 'S');
    EXPECT_EQ(session->AddKey(longName, "K", "1").outcome, Outcome::Refused);
    EXPECT_EQ(session->UnsavedCount(), 0u);
    EXPECT_FALSE(session->CanUndo());
}

struct RemoveCase {
    const char* what;
    const char* section;
    const char* key;
    std::string expected;
};

TEST_F(FileKeysTest, ARemovalIsStagedUndoableAndDeletesThatLineOnly) {
    const RemoveCase cases[] = {
        {"a key outside the catalogue", "Mods", "Count",
         With("Count = -12 // how many\r\n", "")},
        {"the only key of a section", "Solo", "Only", With("Only=1\r\n", "")},
        {"a key before the first section", "", "Loose", With("Loose=before\r\n", "")},
        {"a catalogue key", "Driver", "Starting Driver", With("Starting Driver=0\r\n", "")},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WriteBytes(plr, kProfile);
        StartWithFile();
        const auto [s, k] = Address(c.section, c.key);
        ASSERT_TRUE(session->CanRemove({s, k}));
        ASSERT_TRUE(session->RemoveKey({s, k}));
        EXPECT_FALSE(session->CanRemove({s, k}));
        EXPECT_TRUE(session->File().IsRemovalStaged(s, k));
        EXPECT_EQ(session->UnsavedCount(), 1u);
        const std::vector<velkin::UnsavedChange> changes = session->UnsavedChanges();
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_TRUE(changes[0].remove);
        EXPECT_EQ(changes[0].keyName, c.key);
        EXPECT_EQ(session->UndoText(), std::string("Undo Removal of ") + c.key);

        ASSERT_TRUE(session->Undo());
        EXPECT_FALSE(session->File().IsRemovalStaged(s, k));
        EXPECT_EQ(session->UnsavedCount(), 0u);
        ASSERT_TRUE(session->Redo());
        EXPECT_TRUE(session->File().IsRemovalStaged(s, k));
        // Reverted, as any edit.
        EXPECT_TRUE(session->Revert({s, k}));
        EXPECT_EQ(session->UnsavedCount(), 0u);
        ASSERT_TRUE(session->RemoveKey({s, k}));

        session->SaveAll();
        EXPECT_EQ(Bytes(), c.expected);
        EXPECT_EQ(session->UnsavedCount(), 0u);
        const bool catalogue = std::string(c.section) == "Driver";
        // A catalogue key shows absent; another is listed no more.
        EXPECT_EQ(session->File().FindKey(velkin::KeyRef::Named(c.section, c.key)).has_value(), catalogue);
        if (catalogue) {
            EXPECT_FALSE(session->File().InFile(s, k));
            EXPECT_EQ(Entry(c.section, c.key).m_value, "");
            EXPECT_FALSE(session->CanRemove({s, k}));
        }
    }
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(FileKeysTest, AKeyTheFileDoesNotHoldCannotBeRemoved) {
    const auto [s, k] = Address("Driver", "Nationality");  // a catalogue key, absent
    EXPECT_FALSE(session->CanRemove({s, k}));
    EXPECT_FALSE(session->RemoveKey({s, k}));
    const velkin::EditorSession::AddedKey added = session->AddKey("Mods", "Fresh", "1");
    ASSERT_TRUE(added.key);
    EXPECT_FALSE(session->CanRemove(*added.key));  // staged, not in the file yet
    EXPECT_EQ(session->UnsavedCount(), 1u);
}

// A `*.keys` file beside the settings file: its key takes the type, range
// and description it gives; a bad line is told once, with file and line.
TEST_F(SessionTest, KeysFilesBesideTheSettingsDescribeKeys) {
    testsupport::WriteBytes(plr, kProfile);
    std::filesystem::create_directory(scratch / "catalogues");
    testsupport::WriteBytes((scratch / "catalogues" / "mods.keys").string(),
                            "Mods\tCount\tW\t0..10\thow many packs load\nMods\tBad\n");
    StartWithFile();
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].kind, "Warn");
    EXPECT_NE(host.shown[0].text.find("mods.keys:2: "), std::string::npos) << host.shown[0].text;
    const auto [s, k] = Address("Mods", "Count");
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    ASSERT_TRUE(session->File().GetEntryCopy(s, k, entry));
    EXPECT_EQ(entry.m_origin, velkin::KeyOrigin::KeysFile);
    EXPECT_EQ(velkin::ValidValuesText(entry), "Valid range is 0 to 10");
    EXPECT_EQ(velkin::KeyInformation(entry), "how many packs load");
    EXPECT_TRUE(velkin::ValueIsFault(entry));  // -12 is below 0
    session.reset();
    velkin::catalogue::UseDescriptions({});
}
