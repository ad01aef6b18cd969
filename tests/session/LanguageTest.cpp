// The session in another language: every text it hands the window comes
// from the table of texts. A language whose every text is its own id in
// marks (keeping the placeholders) is chosen; the session is driven through
// what makes it speak, and every question, warning, status line, step name
// and field it gives must be made of marked texts and the values put in,
// with no English word of the English table left. Then German, a text of
// each layer, and English again once no language is chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ChosenLanguage.h"
#include "SessionTestSupport.h"
#include "catalogue/KeyTypes.h"
#include "catalogue/KeysFile.h"
#include "lang/BuiltIn.h"
#include "lang/Texts.h"
#include "model/Save.h"
#include "player/Presets.h"
#include "profile/OpenCheck.h"
#include "profile/ProfileAccess.h"
#include "session/RunningPrograms.h"
#include "session/SessionView.h"

namespace {

namespace fs = std::filesystem;
using Answer = velkin::SessionHost::Answer;

// The code the marked table is added under and then chosen by; the two must be the same.
constexpr const char* kMarked = "qm";

// "{1}", "{2}"... as they stand in the text, in order.
std::vector<std::string> Placeholders(const std::string& text) {
    // Only digits between the braces count: "{1} of {12}" gives "{1}" and "{12}", while "{}" and
    // "{name}" are passed over. After each brace the search goes on one character further, so a
    // stray "{" before "{1}" does not hide it. A placeholder that stands twice is returned twice.
    std::vector<std::string> found;
    for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
        const std::size_t end = text.find('}', at);
        if (end != std::string::npos && end > at + 1 &&
            std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                        text.begin() + static_cast<std::ptrdiff_t>(end),
                        [](char c) { return c >= '0' && c <= '9'; }))
            found.push_back(text.substr(at, end - at + 1));
    }
    return found;
}

// These ids get no mark in MarkedTable and their words are left out of EnglishWords. Both must ask
// here: a rule copied over from English unmarked would otherwise be reported as English left in a
// text.
bool OfTheLanguageItself(const std::string& id) {
    return id == "lang.name" || id.rfind("fmt.", 0) == 0;
}

// The marked table: "«id» {1} {2}" for every text English has; the
// language's own rules as English has them.
std::string MarkedTable() {
    // One line for each entry, id and text parted by a tab. A text such as "{1} of {2} saved"
    // under the id x becomes "x, tab, «x» {1} {2}". The bytes C2 AB and C2 BB are the marks « and
    // » in UTF-8, which CheckSaid and Unmarked look for as well.
    std::string table;
    for (const velkin::lang::Entry& entry : velkin::lang::ParsedBuiltIn("en").entries) {
        table += entry.id + "\t";
        if (entry.id == "lang.name") {
            table += "Marked";
        } else if (OfTheLanguageItself(entry.id)) {
            table += entry.text;
        } else {
            table += "\xC2\xAB" + entry.id + "\xC2\xBB";
            // Without its placeholders a marked text would drop the values put into it, and the
            // check could not tell a value from words that were never in the table.
            for (const std::string& placeholder : Placeholders(entry.text))
                table += " " + placeholder;
        }
        table += "\n";
    }
    return table;
}

// Every word of the English table's texts, in lower case.
std::set<std::string> EnglishWords() {
    std::set<std::string> words;
    for (const velkin::lang::Entry& entry : velkin::lang::ParsedBuiltIn("en").entries) {
        if (OfTheLanguageItself(entry.id))
            continue;
        std::string word;
        // The added space ends the last word of the text, which would otherwise never reach the
        // set.
        for (const char c : entry.text + " ") {
            if (std::isalpha(static_cast<unsigned char>(c))) {
                word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            } else {
                // Single letters are not kept, so the "t" of "don't" or a drive letter in a path
                // is no English word. The empty word between two separators stays out too, and
                // CheckSaid relies on that.
                if (word.size() > 1)
                    words.insert(word);
                word.clear();
            }
        }
    }
    return words;
}

// Gives back the names the test has set, so a game "starts" and "closes" when the test changes the
// list between two calls of CheckFile.
class FakePrograms final : public velkin::RunningPrograms {
public:
    std::vector<std::string> names;
    std::vector<std::string> Names() override { return names; }
};

// Gathers first and judges last: Keep and KeepShown pile up what the session said, and CheckSaid
// goes through the pile once at the end. A value may therefore be added to the list after the text
// that holds it was kept, as the tests below often do.
class LanguageTest : public SessionTest {
protected:
    // A text the session made, and what made it.
    struct Said {
        std::string where;
        std::string text;
    };
    std::vector<Said> said;
    // The values the texts put in (names of files, keys, values typed).
    std::vector<std::string> values;

    void Keep(const std::string& where, const std::string& text) { said.push_back({where, text}); }
    // Takes over the boxes shown so far and empties the host's list, so that each box is kept
    // once. A caption is judged as a text of its own; an empty one is passed over because it could
    // hold no mark and would fail the check.
    void KeepShown() {
        for (const FakeHost::Shown& shown : host.shown) {
            Keep(shown.kind, shown.text);
            if (!shown.caption.empty())
                Keep(shown.kind + " caption", shown.caption);
        }
        host.shown.clear();
    }

    // What is left of the text once the values and the marked texts are
    // taken out.
    std::string Unmarked(std::string text) const {
        // Longer values go first, since a short one can be part of a longer one: taking "Driver"
        // out of "Driver Name" first would leave "Name" behind, to be judged as a word of the
        // text.
        std::vector<std::string> longestFirst = values;
        std::sort(longestFirst.begin(), longestFirst.end(),
                  [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        for (const std::string& value : longestFirst) {
            // An empty value is found at every position and replacing it only inserts a space, so
            // without the test for it this loop would not end.
            for (std::size_t at = text.find(value); !value.empty() && at != std::string::npos;
                 at = text.find(value, at))
                text.replace(at, value.size(), " ");
        }
        // The ids are made of English words themselves, so the marks must go together with what is
        // between them. A value that also stands inside an id, such as "gone" in msg.file.gone,
        // may already have been cut from it; the rest of the id still goes here.
        for (std::size_t at = text.find("\xC2\xAB"); at != std::string::npos;
             at = text.find("\xC2\xAB", at)) {
            const std::size_t end = text.find("\xC2\xBB", at);
            // The closing mark is two bytes long, hence the 2. Where it is lacking, everything
            // from the opening mark on is dropped.
            text.replace(at, end == std::string::npos ? std::string::npos : end + 2 - at, " ");
        }
        return text;
    }

    // Every text said holds a marked text and no English word outside the
    // values; every id expected was said.
    void CheckSaid(const std::vector<std::string>& expectedIds) const {
        // Three things must hold: each text has a mark, no English word is left beside marks and
        // values, and each expected id was said by something. The last one keeps the test from
        // passing when a step above stops speaking. EXPECT is used throughout, so one run reports
        // every text that fails.
        const std::set<std::string> english = EnglishWords();
        for (const Said& s : said) {
            SCOPED_TRACE(s.where + ": " + s.text);
            EXPECT_NE(s.text.find("\xC2\xAB"), std::string::npos) << "not from the table";
            std::string word;
            for (const char c : Unmarked(s.text) + " ") {
                if (std::isalpha(static_cast<unsigned char>(c))) {
                    word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    continue;
                }
                // Two separators in a row give an empty word here; it passes because EnglishWords
                // holds no word shorter than two letters.
                EXPECT_FALSE(english.count(word)) << "an English word: " << word;
                word.clear();
            }
        }
        for (const std::string& id : expectedIds) {
            const std::string mark = "\xC2\xAB" + id + "\xC2\xBB";
            // Searches the text as it was said, not what Unmarked leaves of it, since that has
            // lost its ids.
            EXPECT_TRUE(
                std::any_of(said.begin(), said.end(),
                            [&](const Said& s) { return s.text.find(mark) != std::string::npos; }))
                << "never said: " << id;
        }
    }

    velkin::KeyRef Ref(const std::string& section, const std::string& key) {
        const auto [s, k] = Address(section, key);
        return {s, k};
    }

    void KeepStatus(const std::string& where) { Keep(where, session->StatusLine()); }

    // Moves the fake clock on, so the waits of the session take no real time.
    void Pass(int milliseconds) { ticks += std::chrono::milliseconds(milliseconds); }
};

// One long run in which the blocks build on each other: an edit that one block leaves staged is
// often what the next one saves, asks about or undoes. Moving a block, or answering a question
// otherwise, changes which texts the later ones produce.
TEST_F(LanguageTest, EveryTextTheSessionGivesTheWindowComesFromTheTable) {
    // The table has to be in place before it can be chosen. Anything AddTable returns fails the
    // test here, and the check of Chosen() makes sure that what follows does not run in English.
    ASSERT_TRUE(velkin::lang::Current().AddTable(kMarked, MarkedTable(), "qm.txt").empty());
    const testsupport::ChosenLanguage chosen(kMarked);
    ASSERT_EQ(velkin::lang::Current().Chosen(), kMarked);

    const fs::path keysFile = scratch.Path() / "catalogues" / "bad.keys";
    fs::create_directories(keysFile.parent_path());
    // Two bad lines for two reasons: Q is no type letter (keys.type), and the second line has no
    // tabs to part its fields (keys.fields). The file must exist before Start(), which is when it
    // is read.
    testsupport::WriteBytes(keysFile, "Driver\tWhatever\tQ\t-\tno such type\r\nonly one field\r\n");
    const std::string missing = Path("missing.plr");
    // What the texts put in and the table does not hold: paths, sections, keys, values. Unmarked
    // takes each one out wherever it stands, also where a text of the program uses the same word,
    // so the list should hold nothing that is not put in.
    values = {plr,
              "test.plr",
              scratch.Path().string(),
              keysFile.string(),
              missing,
              "Driver",
              "Driver Name",
              "Sam",
              "Data Acquisition Rate",
              "Steering Help Functionality",
              "Manual Shift Override Time",
              "Spin Recovery",
              "Track Description",
              "Vehicle File",
              "Game.exe",
              "Nationality",
              "NZ",
              "league",
              "friend",
              "gone",
              "TRACK",
              "Track File",
              "Theirs.trk",
              "Driving Aids",
              "Data Acquisition EXE",
              "C:\\Tools\\go.exe",
              "abc",
              "Later",
              "Mine",
              "Other.plr",
              "other.plr",
              "Bob"};

    // The bad lines of a *.keys file, told at start.
    Start();
    KeepShown();
    // Both bad lines are told in a single box without a caption; a second box or a caption would
    // make this more than one.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(session->Open(plr).opened);

    // Opens refused.
    Keep("cannot open", velkin::EditorSession::CannotOpenText(
                            missing, velkin::SessionView::WhyCannotOpen(missing)));
    Keep("cannot open a folder",
         velkin::EditorSession::CannotOpenText(scratch.Path(),
                                               velkin::SessionView::WhyCannotOpen(scratch.Path())));

    // The status line, the steps Undo and Redo name, Key Information and
    // the validity line.
    velkin::SessionView view(*session);
    KeepStatus("status, nothing unsaved");
    Stage("Driver", "Driver Name", "Sam");
    KeepStatus("status, one unsaved");
    Keep("undo a change", session->UndoText());
    ASSERT_TRUE(session->Undo());
    Keep("redo a change", session->RedoText());
    // The only step was just undone, so this is the moment when Undo has nothing to name and gives
    // its plain text. Redo then stages the edit again, which gives Revert something to take back.
    Keep("undo nothing", session->UndoText());
    ASSERT_TRUE(session->Redo());
    EXPECT_TRUE(session->Revert(Ref("Driver", "Driver Name")));
    Keep("undo a revert", session->UndoText());
    // The second key is tried only if the first cannot be toggled; either one gives the step its
    // text.
    EXPECT_TRUE(session->ToggleValue(Ref("Driving Aids", "Spin Recovery")) ||
                session->ToggleValue(Ref("Driver", "Starting Driver")));
    Keep("undo a toggle", session->UndoText());
    const auto added = session->AddKey("Driver", "Mine", "Bob");
    EXPECT_EQ(added.outcome, velkin::EditorSession::AddedKey::Outcome::Added);
    Keep("undo an addition", session->UndoText());
    EXPECT_TRUE(session->RemoveKey(Ref("Driver", "Nationality")));
    Keep("undo a removal", session->UndoText());
    // The toggle, the added key and the removed key are still unsaved here, so the step covers
    // several values and takes the plural text, step.revert.values.other.
    session->Unstage(session->UnsavedChanges());
    Keep("undo a revert of several", session->UndoText());
    // Three refusals, each for its own reason: an empty key name, a section of 300 letters, and a
    // value holding "//", which would begin a comment in the profile. The reason comes back in the
    // result, so it is kept directly and not through KeepShown.
    Keep("a key name refused", session->AddKey("Driver", "", "Bob").reason);
    Keep("a section too long", session->AddKey(std::string(300, 'S'), "Mine", "Bob").reason);
    values.push_back(std::string(300, 'S'));
    Keep("a value refused", session->AddKey("Driver", "Mine", "a // b").reason);
    values.push_back("a // b");

    Keep("the row of a key not in the file", view.Key(Ref("Driver", "Vehicle File")).value);
    // Six keys for the six types whose names and valid values are expected at the end: text, whole
    // number, decimal, Boolean, folder and file. Taking one out loses the texts of its type.
    for (const auto& [section, key] : std::vector<std::pair<std::string, std::string>>{
             {"Driver", "Vehicle File"},
             {"Driver", "Driver Name"},
             {"Driving Aids", "Steering Help Functionality"},
             {"Driving Aids", "Manual Shift Override Time"},
             {"Driving Aids", "Spin Recovery"},
             {"Driving Aids", "MoTeC LogFolder"}}) {
        SCOPED_TRACE(key);
        const std::optional<velkin::KeyFields> fields = view.Fields(Ref(section, key));
        ASSERT_TRUE(fields);
        Keep(key + " type", fields->type);
        Keep(key + " valid values", fields->validValues);
        if (!fields->inFile)
            Keep(key + " information", fields->notice);
    }
    for (const std::string key : {"Steering Help", "Throttle Control"})
        Keep(key + " from file", view.Fields(Ref("Driving Aids", key))->stored);
    values.insert(values.end(), {"MoTeC LogFolder", "UserData\\Log", "2", "5", "20.000000",
                                 "0.000000", "4", "100"});
    // Each text misses its key's rule in its own way. Manual Shift Override Time runs from 0 to 20
    // with 4 decimals: "0.123456" has six decimals, "x" is no number and "25" is past the end.
    // "many" is no whole number, "9" is outside its range, "7" is no Boolean, and "a // b" holds a
    // comment.
    for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>>{
             {"Spin Recovery", "7"},
             {"Steering Help Functionality", "9"},
             {"Steering Help Functionality", "many"},
             {"Manual Shift Override Time", "0.123456"},
             {"Manual Shift Override Time", "x"},
             {"Manual Shift Override Time", "25"},
             {"Driver Name", "a // b"}}) {
        const std::string section = key == "Driver Name" ? "Driver" : "Driving Aids";
        Keep(key + " validity of " + text, view.Validity(Ref(section, key), text, true));
    }
    values.insert(values.end(), {"7", "9", "many", "0.123456", "25"});

    // Saving: a value that does not fit its type, the confirmations of each
    // write, the status line after it.
    velkin::EditorSettings options = session->Settings();
    options.confirmEachWrite = true;
    EXPECT_TRUE(session->OptionsChosen(options).Ok());
    Stage("Driving Aids", "Data Acquisition Rate", "abc");
    // The answer No to the question about "abc" leaves it staged, so it is unstaged before the
    // next save; otherwise that save would ask about it again.
    host.twoWay = {false};
    session->SaveAll();
    KeepShown();
    session->Unstage(session->UnsavedChanges());
    Stage("Driver", "Driver Name", "Sam");
    // More answers than the save has questions, so their exact number need not be known. The rest
    // are cleared right after, or they would answer questions of later blocks.
    host.twoWay = std::deque<bool>(30, true);  // each section's question, each key's
    session->SaveAll();
    host.twoWay.clear();
    KeepShown();
    KeepStatus("status, saved");
    options.confirmEachWrite = false;
    EXPECT_TRUE(session->OptionsChosen(options).Ok());
    values.insert(values.end(), {"09:05", "Ann Driver"});

    // A write stopped at a seam, then a backup that cannot be made.
    stopWritesAt = [&](const fs::path& target, velkin::ReplaceStep) {
        return target.filename() == "test.plr";
    };
    session.reset();
    StartWithFile();
    KeepShown();
    // More values that do not fit, and more failures, than a message lists.
    const std::vector<std::string> numbers = {"Steering Help",
                                              "Steering Help Functionality",
                                              "Throttle Control",
                                              "Brake Help",
                                              "Antilock Brake",
                                              "Spin Recovery",
                                              "Invulnerability",
                                              "Manual Shift Override Time",
                                              "Speed Sensitive Steering",
                                              "Data Acquisition Rate",
                                              "MoTeC Minimum Time"};
    for (const std::string& key : numbers) {
        Stage("Driving Aids", key, "abc");
        values.push_back(key);
    }
    // With the eleven keys above this makes twelve values in two sections. Shortening the list
    // could bring it down to what one message shows in full.
    Stage("Options", "Key Repeat Rate", "abc");
    values.insert(values.end(), {"Options", "Key Repeat Rate"});
    // Yes to the question about the misfits lets the save go on to its writes, which are then
    // stopped: one save gives both the question and the failures.
    host.twoWay = {true};
    session->SaveAll();
    KeepShown();
    // A restore stopped as well.
    const std::vector<velkin::BackupInfo> kept = session->Backups();
    ASSERT_FALSE(kept.empty());
    // No lets the restore go on to its write, where it is stopped. That is Failed; a backup that
    // cannot be read at all gives NotDone further down.
    host.threeWay = {Answer::No};
    EXPECT_EQ(session->RestoreBackup(kept.front().path), velkin::EditorSession::Restore::Failed);
    KeepShown();
    stopWritesAt = {};
    session.reset();
    fs::remove_all(Path("backups"));
    // A plain file stands where the folder belongs, so no backup can be made. No to the question
    // then leaves "Bob" staged, and the save after the file is removed writes it.
    testsupport::WriteBytes(Path("backups"), "no folder here");
    StartWithFile();
    Stage("Driver", "Driver Name", "Bob");
    host.twoWay = {false};
    session->SaveAll();
    KeepShown();
    fs::remove(Path("backups"));
    values.push_back(Path("backups"));
    values.push_back(Path("backups") + "/");

    // Restoring a backup, and one that cannot be read.
    session->SaveAll();  // with a backup now
    KeepShown();
    const std::vector<velkin::BackupInfo> backups = session->Backups();
    ASSERT_FALSE(backups.empty());
    values.push_back(backups.front().path.string());
    values.push_back(backups.front().when);
    values.push_back(backups.front().when.substr(11));
    EXPECT_EQ(session->RestoreBackup(backups.front().path),
              velkin::EditorSession::Restore::Restored);
    KeepShown();
    KeepStatus("status, restored");
    EXPECT_EQ(session->RestoreBackup(missing), velkin::EditorSession::Restore::NotDone);
    KeepShown();

    // Changed by another program, then gone, then a save that would create it.
    Pass(6000);  // past the words on the restore
    testsupport::WriteBytes(plr, original + "\r\n");
    EXPECT_EQ(session->CheckFile(), velkin::EditorSession::FileNews::Reread);
    KeepShown();
    KeepStatus("status, changed outside");
    fs::remove(plr);
    EXPECT_EQ(session->CheckFile(), velkin::EditorSession::FileNews::Status);
    KeepStatus("status, gone");
    Stage("Driver", "Driver Name", "Sam");
    // No leaves the profile uncreated and the edit staged. That is why the file is written back by
    // hand below, and why QueryKeepOrDiscard still has something to ask about; Cancel makes it
    // return false.
    host.twoWay = {false};
    session->SaveAll();
    KeepShown();
    testsupport::WriteBytes(plr, original);
    host.threeWay = {Answer::Cancel};
    EXPECT_FALSE(session->QueryKeepOrDiscard());
    KeepShown();

    // A game that writes the profile: the status line, the question before
    // a save, the save held until it closed; then a value it put back.
    session.reset();
    // Written while no session exists, as the new one reads its options when it starts.
    testsupport::WriteBytes(settings, "[QzEdit Options]\r\nGame Programs=Game.exe\r\n");
    StartWithFile();
    FakePrograms programs;
    session->WatchPrograms(&programs);
    programs.names = {"Game.exe"};
    session->CheckFile();
    KeepStatus("status, game running");
    Stage("Driver", "Driver Name", "Sam");
    host.threeWay = {Answer::No};
    session->SaveAll();
    KeepShown();
    // The processes are looked at no more than once a second, so a full second must pass before
    // the next check can see that the game closed. From then on the file has to be quiet for 2000
    // ms, and the check after that makes the held save.
    Pass(1000);
    programs.names.clear();
    session->CheckFile();
    Pass(2000);
    session->CheckFile();
    KeepShown();
    KeepStatus("status, saved after the game");
    // Ends the watch so that later saves are not asked about. The fake is also a local of this
    // test and is gone before the fixture's session.
    session->WatchPrograms(nullptr);
    std::string text = testsupport::ReadBytes(plr);
    const std::size_t at = text.find("Driver Name=");
    // Replaces the line from its key up to the line end, as another program putting the old value
    // back over the saved one.
    text.replace(at, text.find("\r\n", at) - at, "Driver Name=\"Ann Driver\"");
    Pass(3000);
    testsupport::WriteBytes(plr, text);
    host.twoWay = {true};
    session->CheckFile();
    KeepShown();
    KeepStatus("status, put back saved again");
    text = testsupport::ReadBytes(plr);
    text.replace(text.find("Driver Name="),
                 text.find("\r\n", text.find("Driver Name=")) - text.find("Driver Name="),
                 "Driver Name=\"Ann Driver\"");
    Pass(6000);
    testsupport::WriteBytes(plr, text);
    // The same change again, but now the answer is No: the value is staged instead of saved at
    // once, which gives Undo a step to name. The first SaveAll writes it, and the second, past the
    // words on the first, has nothing left to save.
    host.twoWay = {false};
    session->CheckFile();
    KeepShown();
    Keep("undo a value put back, staged", session->UndoText());
    session->SaveAll();
    Pass(6000);
    session->SaveAll();
    KeepStatus("status, nothing to save");

    // Presets: one missing, one with keys of its author's machine and a
    // program, the step it makes.
    fs::create_directories(scratch.Path() / "presets");
    // Three keys, of which one is staged: the callback refuses both the track file and the
    // program, so Nationality alone remains. Hence the singular status.preset.applied.one beside
    // the plural status.preset.left-out.other for the two left out.
    testsupport::WriteBytes(
        scratch.Path() / "presets" / "friend.plr",
        "[TRACK]\r\nTrack File=\"Theirs.trk\"\r\n[Driver]\r\nNationality=\"NZ\"\r\n"
        "[Driving Aids]\r\nData Acquisition EXE=\"C:\\Tools\\go.exe\"\r\n");
    std::vector<std::string> asked;
    // ApplyPreset asks through this callback and not through the host, so KeepShown would not see
    // these questions.
    const auto no = [&](const std::string& question) {
        asked.push_back(question);
        return false;
    };
    EXPECT_FALSE(session->ApplyPreset("gone", no).staged);
    KeepShown();
    testsupport::WriteBytes(scratch.Path() / "presets" / "long.plr",
                            "[" + std::string(300, 'S') + "]\r\nMine=\"Bob\"\r\n");
    EXPECT_TRUE(session->ApplyPreset("long", no).staged);
    KeepShown();
    ASSERT_TRUE(session->Undo());
    EXPECT_TRUE(session->ApplyPreset("friend", no).staged);
    for (const std::string& question : asked)
        Keep("preset question", question);
    KeepStatus("status, preset applied");
    Keep("undo a preset", session->UndoText());
    Keep("a preset's name refused", velkin::WhyNotAPresetName("a/b"));
    values.push_back("a/b");

    // Import from another profile.
    const std::string other = Path("Other.plr");
    testsupport::WriteBytes(other, "[Driver]\r\nDriver Name=\"Bob\"\r\n");
    std::vector<velkin::ComparisonRow> rows;
    std::string reason;
    ASSERT_TRUE(session->ImportRows(other, rows, &reason)) << reason;
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(session->StageImport(rows, other).empty());
    KeepStatus("status, imported");
    Keep("undo an import", session->UndoText());
    // The same rows are staged a second time, now without a file name, to get the other status
    // text. The first import has to be undone before that, or the rows would already be staged.
    ASSERT_TRUE(session->Undo());
    EXPECT_TRUE(session->StageImport(rows, {}).empty());
    KeepStatus("status, imported from no file named");
    values.push_back(other);

    // A file that is no profile.
    session.reset();
    // A key with no section above it, which is enough for the file not to count as a profile.
    testsupport::WriteBytes(plr, "Driver Name=Alex\r\n");
    StartWithFile();
    KeepShown();
    KeepStatus("status, not a profile");
    values.push_back("Alex");
    testsupport::WriteBytes(plr, original);

    // A new text needs both its id here and a step above that makes the session say it. Ids ending
    // in .one and .other are chosen by a count, so each needs a step with a count of its own.
    CheckSaid({"msg.keys-files.skipped",
               "keys.problem",
               "keys.type",
               "keys.fields",
               "msg.cannot-open",
               "open.missing",
               "open.folder",
               "status.unsaved.none",
               "status.unsaved.one",
               "status.separator",
               "menu.edit.undo.named",
               "menu.edit.redo.named",
               "menu.edit.undo.plain",
               "step.change",
               "step.revert",
               "step.toggle",
               "step.add",
               "step.remove",
               "step.revert.values.other",
               "profile.key.empty",
               "msg.section.too-long",
               "profile.value.comment",
               "main.not-in-file",
               "main.not-in-file-info",
               "type.text",
               "type.whole",
               "type.decimal",
               "type.boolean",
               "type.folder",
               "type.file",
               "valid.text",
               "valid.whole.range",
               "valid.decimal.range",
               "valid.boolean",
               "valid.folder",
               "valid.file",
               "value.true",
               "value.false",
               "check.not-boolean",
               "check.outside",
               "check.not-whole",
               "check.decimals.other",
               "check.not-number",
               "msg.misfits.ask",
               "msg.misfits",
               "confirm.question",
               "confirm.question.caption",
               "confirm.write",
               "confirm.caption",
               "status.saved.one",
               "msg.write.failed",
               "profile.not-saved",
               "replace.seam",
               "msg.backup.failed",
               "msg.backups.folder",
               "status.restored",
               "msg.backup.not-read",
               "profile.missing",
               "status.changed-outside.reread",
               "status.changed-outside.deleted",
               "msg.file.gone",
               "msg.save-changes",
               "status.running",
               "msg.game.running",
               "status.game.saved.one",
               "msg.putback.ask",
               "msg.putback.key",
               "status.putback.saved.one",
               "msg.preset.nothing-staged",
               "preset.missing",
               "preset.machine.ask.one",
               "preset.program.ask",
               "status.preset.applied.one",
               "status.preset.left-out.other",
               "step.preset.one",
               "preset.name.characters",
               "status.staged.from.one",
               "step.import.one",
               "status.staged.one",
               "step.putback.one",
               "status.nothing-to-save",
               "status.not-a-profile"});
}

// German where a person reads it, a text of each layer; the file's values
// keep the game's own form.
TEST_F(LanguageTest, GermanReachesThePersonFromEveryLayer) {
    const testsupport::ChosenLanguage chosen("de");
    ASSERT_EQ(velkin::lang::Current().Chosen(), "de");
    const std::string missing = Path("missing.plr");
    std::string reason;
    std::string bytes;
    // These calls run before any session exists: each layer takes its text from the chosen
    // language by itself.
    EXPECT_FALSE(velkin::ProfileReadFile(fs::path(missing), bytes, &reason));
    EXPECT_EQ(reason, "Die Datei \"" + missing + "\" ist nicht vorhanden.");
    EXPECT_EQ(velkin::WhyCannotOpen(missing), "Diese Datei ist nicht vorhanden.");
    EXPECT_EQ(KeyTypeText(KeyType::DecimalNumber), "Dezimalzahl");
    EXPECT_EQ(std::string(KeyTypeName(KeyType::DecimalNumber)), "Decimal Number");  // data
    std::string keysReason;
    EXPECT_FALSE(velkin::catalogue::ParseKeysLine("a\tb\tQ\t-\tx", keysReason));
    EXPECT_EQ(keysReason, "der Typ \u201EQ\u201C ist keiner der Buchstaben B W T F D X P");
    EXPECT_EQ(velkin::WhyNotAPresetName(""), "Eine Vorlage braucht einen Namen.");

    StartWithFile();
    velkin::SessionView view(*session);
    const velkin::KeyRef time = Ref("Driving Aids", "Manual Shift Override Time");
    const std::optional<velkin::KeyFields> fields = view.Fields(time);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->type, "Dezimalzahl");
    EXPECT_EQ(fields->validValues, "Gültiger Bereich: 0.000000 bis 20.000000, 4 Nachkommastellen");
    // Six decimals where the key allows four.
    EXPECT_EQ(view.Validity(time, "0.123456", true), "Mehr als 4 Nachkommastellen");
    Stage("Driver", "Driver Name", "Sam");
    EXPECT_EQ(session->StatusLine(), plr + "  |  1 ungespeicherte Änderung");
    EXPECT_EQ(session->UndoText(), "Rückgängig: Änderung von Driver Name");
    velkin::EditorSettings options = session->Settings();
    options.confirmEachWrite = true;
    EXPECT_TRUE(session->OptionsChosen(options).Ok());
    host.twoWay = std::deque<bool>(30, true);  // each section's question, each key's
    session->SaveAll();
    host.twoWay.clear();
    ASSERT_GE(Kinds().size(), 2u);
    EXPECT_EQ(host.shown[0].text, "Jede Änderung bestätigen?");
    const auto write =
        std::find_if(host.shown.begin(), host.shown.end(),
                     [](const FakeHost::Shown& shown) { return shown.kind == "ConfirmOkCancel"; });
    // Guards the use of the iterator below; with no such box shown it would point past the end.
    ASSERT_NE(write, host.shown.end());
    // Compares the beginning only, since the sentence goes on with the path of the file.
    EXPECT_EQ(write->text.rfind("Der Wert Sam wird in den Eintrag Driver Name unter dem "
                                "Schlüssel Driver in der Datei ",
                                0),
              0u)
        << write->text;
    EXPECT_EQ(FileValue("Driver Name"), "Sam");
    // No edit touched this value: the save must leave its decimal point and its four decimals as
    // they stood, whatever the language.
    EXPECT_EQ(FileValue("Manual Shift Override Time"), "0.5000");
}

// No language chosen: English, as the tests of every other text expect it.
TEST_F(LanguageTest, EnglishWhereNoLanguageIsChosen) {
    // The chosen language is shared by the whole process, so this also fails if a test that ran
    // before left its own language chosen.
    EXPECT_EQ(velkin::lang::Current().Chosen(), "en");
    EXPECT_EQ(velkin::WhyCannotOpen(Path("missing.plr")), "There is no such file.");
    StartWithFile();
    Stage("Driver", "Driver Name", "Sam");
    EXPECT_EQ(session->StatusLine(), plr + "  |  1 unsaved change");
}

}  // namespace
