// Applying a preset in the editor's session: staged as the import's Stage
// Selected stages, one undo step each, nothing written; keys of another
// machine asked about once and programs one by one; a loop or a missing
// preset staging nothing; and the values Save as Preset offers.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "SessionTestSupport.h"
#include "player/Presets.h"

namespace {

namespace fs = std::filesystem;

// Each test writes preset files into the scratch folder, starts a session on the sample profile
// and applies a preset by name. The yes/no questions go to the callback from Answers, while
// warnings land in the fake host, so a test checks both lists to prove that nobody was bothered.
class PresetSessionTest : public SessionTest {
protected:
    fs::path Folder() const { return scratch.Path() / "presets"; }

    // The file's name without ".plr" is the name ApplyPreset takes. The bytes are written as
    // given, so a test decides whether the "// Velkin preset" line is there; "Later" goes without
    // it.
    void Preset(const std::string& name, const std::string& bytes) const {
        fs::create_directories(Folder());
        testsupport::WriteBytes(Folder() / (name + ".plr"), bytes);
    }

    // Answers the default-No questions from a script, recording them.
    std::function<bool(const std::string&)> Answers(std::deque<bool> script) {
        // The callback holds this fixture and reads the one shared script, so it must not outlive
        // the test, and a new call replaces whatever answers were left. With an empty script a
        // question fails the test and is answered No, which is how a test states that none may be
        // asked.
        m_script = std::move(script);
        return [this](const std::string& question) {
            asked.push_back(question);
            if (m_script.empty()) {
                ADD_FAILURE() << "unscripted question: " << question;
                return false;
            }
            const bool answer = m_script.front();
            m_script.pop_front();
            return answer;
        };
    }

    // Reads m_value, which includes staged edits, where the bytes of plr show only what was saved.
    // The check inside is an EXPECT because a gtest ASSERT cannot be used in a function that
    // returns a value.
    std::string Held(const std::string& section, const std::string& key) {
        const auto [s, k] = Address(section, key);
        CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
        EXPECT_TRUE(session->File().GetEntryCopy(s, k, entry));
        return velkin::ShownValue(entry.m_value).value_or("<absent>");
    }

    // Questions in the order they came. Answers does not empty this list, so a test that applies
    // presets in a loop clears it itself.
    std::vector<std::string> asked;

private:
    std::deque<bool> m_script;
};

TEST_F(PresetSessionTest, APresetIsOneUndoStepNothingIsWrittenAndTheStatusSaysWhat) {
    Preset("league",
           "// Velkin preset: league\r\n[Driver]\r\nDriver Name=\"Sam Q\"\r\n"
           "Nationality=\"UK\"\r\nStarting Driver=\"0\"\r\n");
    // Shares only Nationality with "league", so the second preset's undo step must bring back "UK"
    // and not the file's own value.
    Preset("Later", "[Driver]\r\nNationality=\"NZ\"\r\n");
    StartWithFile();
    // The preset is found whatever the case of its name, and the texts below use the file's
    // spelling, "league". Of its three keys Starting Driver is "0" already, hence 2 changed and 1
    // already so.
    const auto applied = session->ApplyPreset("LEAGUE", Answers({}));
    EXPECT_TRUE(applied.staged);
    EXPECT_EQ(applied.changed, 2u);
    EXPECT_EQ(applied.already, 1u);
    EXPECT_EQ(Held("Driver", "Driver Name"), "Sam Q");
    EXPECT_EQ(testsupport::ReadBytes(plr), original);
    EXPECT_EQ(session->UndoText(), "Undo Preset league (2 values)");
    EXPECT_NE(session->StatusLine().find("Preset league: 2 values changed, 1 already so"),
              std::string::npos)
        << session->StatusLine();

    // Stacked: the later one wins, as a step of its own.
    session->ApplyPreset("Later", Answers({}));
    EXPECT_EQ(Held("Driver", "Nationality"), "NZ");
    EXPECT_EQ(session->UndoText(), "Undo Preset Later (1 value)");
    ASSERT_TRUE(session->Undo());
    EXPECT_EQ(Held("Driver", "Nationality"), "UK");
    // The second undo takes back both values of "league" together, which leaves no unsaved change.
    ASSERT_TRUE(session->Undo());
    EXPECT_EQ(Held("Driver", "Driver Name"), "Ann Driver");
    EXPECT_EQ(session->UnsavedCount(), 0u);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(PresetSessionTest, MachineKeysAreAskedOnceAndProgramsEachWithNoTheDefault) {
    Preset("friend",
           "[TRACK]\r\nTrack File=\"Theirs.trk\"\r\nAI Database File=\"Theirs.aiw\"\r\n"
           "[Driver]\r\nDriver Name=\"Pat\"\r\n"
           "[Driving Aids]\r\nData Acquisition EXE=\"C:\\Tools\\go.exe\"\r\n");
    struct Case {
        std::deque<bool> answers;  // machine keys, then the program
        const char* track;
        const char* program;
        std::size_t leftOut;
    };
    // Two machine keys (Track File, AI Database File) and one program can be refused: No to both
    // leaves out 2 + 1 = 3, refusing only the program 1, refusing only the machine keys 2. Driver
    // Name needs no question and is staged in every row.
    const Case cases[] = {
        {{false, false}, "Tracks\\Oval\\Oval.trk", "<absent>", 3},
        {{true, false}, "Theirs.trk", "<absent>", 1},
        {{false, true}, "Tracks\\Oval\\Oval.trk", "C:\\Tools\\go.exe", 2},
    };
    for (const Case& c : cases) {
        asked.clear();
        StartWithFile();
        const auto applied = session->ApplyPreset("friend", Answers(c.answers));
        // The order matters, as the script is answered from its front. The program is asked about
        // even after a No to the machine keys.
        EXPECT_EQ(asked, (std::vector<std::string>{
                             "This preset also sets 2 keys that belong to its author's machine "
                             "(controllers, screen, paths). Take them too?",
                             "This preset sets Driving Aids / Data Acquisition EXE to "
                             "C:\\Tools\\go.exe, a program the game may start. Take it?"}));
        EXPECT_EQ(Held("TRACK", "Track File"), c.track);
        // A refused program leaves the profile's own value, which is empty text, so the row's
        // "<absent>" is compared as "".
        EXPECT_EQ(Held("Driving Aids", "Data Acquisition EXE"),
                  c.program == std::string("<absent>") ? "" : c.program);
        EXPECT_EQ(Held("Driver", "Driver Name"), "Pat");
        EXPECT_EQ(applied.leftOut, c.leftOut);
    }
}

TEST_F(PresetSessionTest, ALoopOrAMissingPresetIsToldAndNothingIsStaged) {
    // "a" and "b" use each other, "c" uses a preset that has no file, and "gone" has no file
    // itself.
    Preset("a", "// Velkin preset uses: b\r\n[Driver]\r\nDriver Name=\"A\"\r\n");
    Preset("b", "// Velkin preset uses: a\r\n[Driver]\r\nNationality=\"B\"\r\n");
    Preset("c", "// Velkin preset uses: nowhere\r\n[Driver]\r\nNationality=\"C\"\r\n");
    StartWithFile();
    for (const char* name : {"a", "c", "gone"}) {
        host.shown.clear();
        const auto applied = session->ApplyPreset(name, Answers({}));
        EXPECT_FALSE(applied.staged) << name;
        ASSERT_EQ(Kinds(), std::vector<std::string>{"Warn"}) << name;
        EXPECT_NE(host.shown[0].text.find("Nothing was staged."), std::string::npos);
        EXPECT_EQ(session->UnsavedCount(), 0u);
        EXPECT_FALSE(session->CanUndo());
    }
    // The list is cleared at the top of the loop only, so it still holds the warning for the last
    // name.
    EXPECT_NE(host.shown[0].text.find("\"gone\""), std::string::npos) << host.shown[0].text;
}

TEST_F(PresetSessionTest, SaveAsPresetOffersTheSectionTheUnsavedEditsOrWhatDiffers) {
    const fs::path other = scratch / "other.plr";
    // Holds just two keys, both with the values the session has, so everything else counts as
    // different, keys absent here included.
    testsupport::WriteBytes(other,
                            "[Driver]\r\nDriver Name=\"Ann Driver\"\r\n[Options]\r\n"
                            "Key Repeat Rate=\"5\"\r\n");
    StartWithFile();
    Stage("Driver", "Nationality", "FR");
    // Flattens the values in their order, so the comparisons below check order as well as content.
    const auto keys = [](const std::vector<velkin::PresetValue>& values) {
        std::vector<std::string> out;
        for (const auto& v : values)
            out.push_back(v.section + "/" + v.key + "=" + v.value);
        return out;
    };
    std::vector<velkin::PresetValue> values;
    std::string reason;
    ASSERT_TRUE(session->PresetCandidates(velkin::EditorSession::PresetScope::Section,
                                          Address("Driver", "Driver Name").first, {}, values,
                                          &reason));
    // The whole section in the profile's order, with the staged "FR" in place of the saved
    // Nationality.
    EXPECT_EQ(keys(values), (std::vector<std::string>{
                                "Driver/Profile Vehicle File=Vehicles\\Car1.veh",
                                "Driver/Driver Name=Ann Driver", "Driver/Nationality=FR",
                                "Driver/Starting Driver=0", "Driver/AI Controls Driver #2=1"}));
    ASSERT_TRUE(session->PresetCandidates(velkin::EditorSession::PresetScope::Unsaved, 0, {},
                                          values, &reason));
    // The same vector held five values before this call, so an exact match also shows that the
    // result replaces them.
    EXPECT_EQ(keys(values), std::vector<std::string>{"Driver/Nationality=FR"});
    ASSERT_TRUE(session->PresetCandidates(velkin::EditorSession::PresetScope::Differs, 0, other,
                                          values, &reason));
    // 21 keys held less the 2 that agree gives 19.
    EXPECT_EQ(values.size(), 19u) << "every key held (21) but Driver Name and Key Repeat Rate";
    EXPECT_TRUE(std::none_of(values.begin(), values.end(),
                             [](const auto& v) { return v.key == "Driver Name"; }));
    EXPECT_FALSE(session->PresetCandidates(velkin::EditorSession::PresetScope::Differs, 0,
                                           scratch / "gone.plr", values, &reason));
}

}  // namespace
