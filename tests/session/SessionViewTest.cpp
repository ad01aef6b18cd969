// What the window shows, asked of the session: the sections with their marks
// and counts of unsaved edits, a section's rows, one key's fields, the
// validity line, the search's hits and whether a file can be opened.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "SessionTestSupport.h"
#include "profile/ProfileAccess.h"
#include "session/SessionView.h"

namespace {

// Catalogue keys present and absent, keys outside the catalogue of each
// inferred type, a section the catalogue lacks, one with a single key.
const std::string kProfile =
    "[Driver]\r\n"
    "Player Nick=Alex // short name\r\n"
    "Driver Name=\"Sam\" // shown\r\n"
    "Zeta Count=12\r\n"
    "\r\n"
    "[Mods]\r\n"
    "Flag=0\r\n"
    "Count = -12 // how many\r\n"
    "Folder=C:\\Games\\Mods\\\r\n"
    "Exe=Bin\\run.exe\r\n"
    "Label=blue sky\r\n"
    "\r\n"
    "[Solo]\r\n"
    "Only=1\r\n";

}  // namespace

// Puts a small known profile in place of the base fixture's copy and opens it before each test
// body. The helpers turn names into places by asking the view itself, so tests need no fixed
// catalogue positions, which would shift with the catalogue.
class SessionViewTest : public SessionTest {
protected:
    // The base class has already filled plr by now, so the bytes must be replaced before the
    // session opens the file. The inherited original still holds the first copy's bytes, not
    // kProfile.
    void SetUp() override {
        testsupport::WriteBytes(plr, kProfile);
        StartWithFile();
    }

    // Built anew on each call from the session the pointer holds at that moment. StartWithFile
    // destroys the previous session, so a view kept across it would refer to a dead object.
    velkin::SessionView View() const { return velkin::SessionView(*session); }

    // An unknown name fails the test without stopping it, and the caller goes on with {-1, -1},
    // which names no key.
    velkin::KeyRef Ref(const std::string& section, const std::string& key) const {
        const std::optional<velkin::KeyRef> ref = View().Find(velkin::KeyRef::Named(section, key));
        EXPECT_TRUE(ref) << "[" << section << "] " << key;
        return ref.value_or(velkin::KeyRef{-1, -1});
    }

    // The position in SectionNames is the section number that Keys, UnsavedIn and KeyRef take. For
    // a missing name the failure is recorded and the result is one past the last section.
    std::int32_t SectionAt(const std::string& name) const {
        const std::vector<std::string> names = View().SectionNames();
        const auto found = std::find(names.begin(), names.end(), name);
        EXPECT_NE(found, names.end()) << name;
        return static_cast<std::int32_t>(found - names.begin());
    }

    // A catalogue key of [Driver] the file lacks.
    velkin::KeyRef AbsentDriverKey() const {
        const std::int32_t driver = SectionAt("Driver");
        const std::vector<velkin::KeyItem> rows = View().Keys(driver);
        // The row's position serves as the key's number within the section, so this relies on Keys
        // listing rows in key order with none left out.
        for (std::size_t k = 0; k < rows.size(); ++k) {
            if (rows[k].absent)
                return {driver, static_cast<std::int32_t>(k)};
        }
        ADD_FAILURE() << "every key of [Driver] is in the file";
        return {driver, 0};
    }
};

// Three counts have to agree after each case: the one in the section's item, the one UnsavedIn
// gives for its number, and the session's own total.
TEST_F(SessionViewTest, SectionsCarryTheirMarksAndCountsOfUnsavedEdits) {
    struct Step {
        const char* section;
        const char* key;
        const char* value;  // nullptr: the key's removal
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::pair<const char*, std::size_t>> counts;  // the sections not named: 0
    } cases[] = {
        {"nothing staged", {}, {}},
        {"a key outside the catalogue", {{"Mods", "Count", "4"}}, {{"Mods", 1}}},
        {"catalogue and other keys of one section",
         {{"Driver", "Driver Name", "Kim"}, {"Driver", "Zeta Count", "3"}, {"Mods", "Label", "x"}},
         {{"Driver", 2}, {"Mods", 1}}},
        {"a removal", {{"Solo", "Only", nullptr}}, {{"Solo", 1}}},
        {"a key staged twice counts once",
         {{"Mods", "Flag", "1"}, {"Mods", "Flag", "2"}, {"Mods", "Exe", "a.exe"}},
         {{"Mods", 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new session, since edits staged by the case before would otherwise add
        // to its counts.
        testsupport::WriteBytes(plr, kProfile);
        StartWithFile();
        for (const Step& step : c.steps) {
            const velkin::KeyRef key = Ref(step.section, step.key);
            if (step.value)
                session->Stage(key, step.value);
            else
                ASSERT_TRUE(session->RemoveKey(key));
        }
        const std::vector<velkin::SectionItem> sections = View().Sections();
        ASSERT_EQ(sections.size(), View().SectionNames().size());
        std::size_t total = 0;
        for (std::size_t s = 0; s < sections.size(); ++s) {
            SCOPED_TRACE(sections[s].name);
            // A section the case does not name must stay at 0, so an edit counted under the wrong
            // section fails here as well as under its own.
            std::size_t expected = 0;
            for (const auto& [name, count] : c.counts) {
                if (sections[s].name == name)
                    expected = count;
            }
            EXPECT_EQ(sections[s].unsaved, expected);
            EXPECT_EQ(View().UnsavedIn(static_cast<std::int32_t>(s)), expected);
            EXPECT_EQ(sections[s].marked, expected > 0);
            total += sections[s].unsaved;
        }
        // With Driver Name, Zeta Count and Label staged, the sections give 2 + 1 = 3. A total
        // other than the session's would mean an edit missed by the sections or counted in two of
        // them.
        EXPECT_EQ(total, session->UnsavedCount());
    }
    // A number before the first section or past the last is answered with 0, so callers may ask
    // without checking the range.
    EXPECT_EQ(View().UnsavedIn(-1), 0u);
    EXPECT_EQ(View().UnsavedIn(1000), 0u);
}

// A key added under a name not yet listed brings its section along: the list grows by exactly one,
// at the end, and the addition itself counts as the one unsaved edit.
TEST_F(SessionViewTest, AnAddedSectionIsListedWithItsEdit) {
    const std::size_t before = View().SectionNames().size();
    ASSERT_EQ(session->AddKey("Brand New", "K", "v").outcome,
              velkin::EditorSession::AddedKey::Outcome::Added);
    const std::vector<velkin::SectionItem> sections = View().Sections();
    ASSERT_EQ(sections.size(), before + 1);
    EXPECT_EQ(sections.back(), (velkin::SectionItem{"Brand New", 1, true}));
}

TEST_F(SessionViewTest, AKeysRowShowsTheValueHeldItsMarkAndWhetherItFits) {
    session->Stage(Ref("Mods", "Flag"), "2");
    session->Stage(Ref("Mods", "Label"), "red sky");
    // A staged removal does not take the key out of the list. Ref still finds it below, and its
    // row keeps the file's value with only the mark and the last flag telling of the removal.
    ASSERT_TRUE(session->RemoveKey(Ref("Mods", "Exe")));
    // The flags after a row's value are, in order: warning, absent, marked, outside the catalogue,
    // and removal staged. Typed text takes the place of the value held, and is marked only when it
    // differs from the file's: "many" is, "-12" is not.
    const struct {
        const char* what;
        velkin::KeyRef key;
        std::optional<std::string> typed;
        velkin::KeyItem row;
    } cases[] = {
        {"staged outside its type's form", Ref("Mods", "Flag"), std::nullopt,
         {"Flag", "2", true, false, true, true, false}},
        {"staged", Ref("Mods", "Label"), std::nullopt,
         {"Label", "red sky", false, false, true, true, false}},
        {"its removal staged", Ref("Mods", "Exe"), std::nullopt,
         {"Exe", "Bin\\run.exe", false, false, true, true, true}},
        {"as in the file", Ref("Mods", "Count"), std::nullopt,
         {"Count", "-12", false, false, false, true, false}},
        {"typed, other than the file's", Ref("Mods", "Count"), "many",
         {"Count", "many", true, false, true, true, false}},
        {"typed as the file's", Ref("Mods", "Count"), "-12",
         {"Count", "-12", false, false, false, true, false}},
        {"a catalogue key in the file", Ref("Driver", "Driver Name"), std::nullopt,
         {"Driver Name", "Sam", false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(View().Key(c.key, c.typed), c.row);
        // Typed text marks a row although nothing is staged for it, so the mark and Staged agree
        // only where nothing is typed. Count with "many" typed is marked, yet Staged says false.
        EXPECT_EQ(View().Staged(c.key), c.row.marked && !c.typed);
    }
    // The rows of a section, in the list's order.
    const std::vector<velkin::KeyItem> rows = View().Keys(SectionAt("Mods"));
    std::vector<std::string> names;
    for (const velkin::KeyItem& row : rows)
        names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Flag", "Count", "Folder", "Exe", "Label"}));
    // The list and the single row must tell the same story, here for a key with a staged value.
    EXPECT_EQ(rows[0], View().Key(Ref("Mods", "Flag")));

    // A catalogue key the file lacks says so in grey, until something is typed.
    const velkin::KeyRef absent = AbsentDriverKey();
    const velkin::KeyItem row = View().Key(absent);
    EXPECT_EQ(row.value, "(not in the file)");
    // The grey words stand in for a value and are not checked against the key's type, so they
    // raise no warning.
    EXPECT_FALSE(row.warning);
    EXPECT_FALSE(row.outside);
    EXPECT_TRUE(View().Key(absent, "1").marked);
    EXPECT_FALSE(View().Key(absent, "1").absent);
}

TEST_F(SessionViewTest, OneKeysFieldsAreThereOnlyForAKeyOfTheFile) {
    const std::optional<velkin::KeyFields> folder = View().Fields(Ref("Mods", "Folder"));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->name, "Folder");
    EXPECT_EQ(folder->value, "C:\\Games\\Mods\\");
    EXPECT_EQ(folder->type, "Directory Path");
    EXPECT_EQ(folder->validValues, "Not in the catalogue: any value is stored as typed");
    EXPECT_TRUE(folder->path);
    EXPECT_FALSE(folder->filePath);
    EXPECT_TRUE(folder->inFile);

    const std::optional<velkin::KeyFields> exe = View().Fields(Ref("Mods", "Exe"));
    ASSERT_TRUE(exe);
    EXPECT_TRUE(exe->path);
    EXPECT_TRUE(exe->filePath);

    // Staged: the value held changes, the file's stays.
    const velkin::KeyRef count = Ref("Mods", "Count");
    session->Stage(count, "7");
    const std::optional<velkin::KeyFields> staged = View().Fields(count);
    ASSERT_TRUE(staged);
    EXPECT_EQ(staged->value, "7");
    // Only the presence of the file's -12 is checked, which leaves the exact form of the stored
    // text free to change.
    EXPECT_NE(staged->stored.find("-12"), std::string::npos) << staged->stored;
    EXPECT_TRUE(staged->staged);
    // The comment is passed on from right after the slashes, so the space before "how many" is
    // part of it.
    EXPECT_EQ(staged->information, " how many");
    EXPECT_EQ(staged->notice, "");
    EXPECT_EQ(staged->type, "Whole Number");
    EXPECT_FALSE(staged->path);

    // A key the file lacks: a word says so, apart from its comment (the
    // program's text and the profile's reach the window each in its own
    // encoding).
    const std::optional<velkin::KeyFields> absent = View().Fields(AbsentDriverKey());
    ASSERT_TRUE(absent);
    EXPECT_FALSE(absent->inFile);
    // A search backwards from position 0 can match only at the start, so this tests the opening
    // sentence and lets more text follow it.
    EXPECT_EQ(absent->notice.rfind("Not in the file: the game uses its own value.", 0), 0u)
        << absent->notice;
    EXPECT_EQ(absent->information.find("Not in the file"), std::string::npos)
        << absent->information;

    // Mods holds five keys, numbered 0 to 4, so 5 is the first number past its end. The other
    // places miss below the first key, past the last section and before the first.
    const std::int32_t mods = SectionAt("Mods");
    for (const velkin::KeyRef& nowhere : {velkin::KeyRef{mods, 5}, velkin::KeyRef{mods, -1},
                                          velkin::KeyRef{1000, 0}, velkin::KeyRef{-1, 0}}) {
        SCOPED_TRACE(testing::Message() << nowhere.Section() << "," << nowhere.Key());
        EXPECT_FALSE(View().Fields(nowhere));
    }
    // Taken before Close, because Find gives nothing once no file is open and Ref would then fail
    // the test.
    const velkin::KeyRef folderRef = Ref("Mods", "Folder");
    // The session object lives on after Close, so a view can still be made of it. It must answer
    // with empty results.
    session->Close();
    EXPECT_FALSE(View().Fields(folderRef));
    EXPECT_FALSE(View().Find(velkin::KeyRef::Named("Mods", "Folder")));
    EXPECT_TRUE(View().Sections().empty());
    EXPECT_TRUE(View().KeyNames(0).empty());
    EXPECT_TRUE(View().Search("flag").empty());
}

TEST_F(SessionViewTest, TheValidityLineSaysWhatASaveRefusesElseAHint) {
    const velkin::KeyRef absent = AbsentDriverKey();
    // For a key of the file, text is judged even when typedSince is false, as "many" shows. "a //
    // b" cannot be stored because two slashes begin the comment on a profile line, as in kProfile.
    const struct {
        const char* what;
        velkin::KeyRef key;
        const char* text;
        bool typedSince;
        std::string words;
    } cases[] = {
        {"fits", Ref("Mods", "Flag"), "1", true, ""},
        {"breaks the type's form", Ref("Mods", "Flag"), "2", true, "Not 0 or 1"},
        {"not a whole number", Ref("Mods", "Count"), "many", false, "Not a whole number"},
        {"cannot be stored", Ref("Mods", "Label"), "a // b", true,
         velkin::WhyValueCannotBeStored("a // b")},
        {"a key the file lacks, nothing typed", absent, "", false, ""},
        {"a key the file lacks, typed", absent, "a // b", true,
         velkin::WhyValueCannotBeStored("a // b")},
        {"no key there", velkin::KeyRef{SectionAt("Mods"), 99}, "2", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(View().Validity(c.key, c.text, c.typedSince), c.words);
    }
    // Without this the two "a // b" cases would also pass if both the reason and the validity line
    // were empty.
    EXPECT_FALSE(velkin::WhyValueCannotBeStored("a // b").empty());
}

TEST_F(SessionViewTest, TheSearchAndFindGiveTheKeysPlace) {
    // One query for each place a match can lie: "zeta" in the key's name whatever the case of its
    // letters, "blue" in the value, "how many" in the comment on the line.
    const struct {
        const char* query;
        const char* section;
        const char* key;
        const char* label;
    } cases[] = {
        {"zeta", "Driver", "Zeta Count", "Zeta Count [Driver]"},
        {"blue", "Mods", "Label", "Label [Mods]"},
        {"how many", "Mods", "Count", "Count [Mods]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const std::vector<velkin::SearchHit> hits = View().Search(c.query);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front(), (velkin::SearchHit{Ref(c.section, c.key), c.label}));
        // The second argument caps the number of hits returned.
        EXPECT_EQ(View().Search(c.query, 1).size(), 1u);
    }
    // Values are searched as they are held now.
    const velkin::KeyRef label = Ref("Mods", "Label");
    // The file still says "blue sky", so a hit for "violet" can come only from the staged value.
    session->Stage(label, "violet");
    ASSERT_FALSE(View().Search("violet").empty());
    EXPECT_EQ(View().Search("violet").front().key, label);
    EXPECT_TRUE(View().Search("nothing matches this").empty());
    EXPECT_FALSE(View().Find(velkin::KeyRef::Named("Mods", "Nope")));
    EXPECT_FALSE(View().Find(velkin::KeyRef::Named("Nope", "Flag")));
    // Any spelling a reader takes finds the key's place; a place is its own
    // answer only while the file has a key there.
    EXPECT_EQ(View().Find(velkin::KeyRef::Named(" MODS ", "label=")), label);
    EXPECT_EQ(View().Find(label), label);
    EXPECT_FALSE(View().Find(velkin::KeyRef{label.Section(), 1000}));
}

// WhyCannotOpen needs no session: it takes a path and returns the reason for refusing it, or an
// empty string when the file can be opened.
TEST_F(SessionViewTest, AFileThatCannotBeReadIsRefusedBeforeItIsOpened) {
    // A folder with a profile's extension exists and has the right name, so neither of those
    // checks alone would refuse it.
    std::filesystem::create_directories(Path("folder.plr"));
    const struct {
        const char* what;
        std::string path;
        bool opens;
    } cases[] = {
        {"a profile", plr, true},
        {"nothing there", Path("missing.plr"), false},
        {"a folder", Path("folder.plr"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(velkin::SessionView::WhyCannotOpen(c.path).empty(), c.opens)
            << velkin::SessionView::WhyCannotOpen(c.path);
    }
}
