// What a whole-file write or read says happened, which the command-line tool
// and the session branch on instead of the sentence: each case of the table
// gives its kind, its sentence (also in the reason asked for, empty when all
// went as asked) and leaves the file as the kind says.
#include <filesystem>
#include <optional>
#include <string>

#include "ProfileTestFiles.h"
#include "profile/WritePoints.h"

namespace velkin::testing {
namespace {

namespace fs = std::filesystem;

using ProfileOutcomes = ScratchFolder;

const std::string kProfile = "[Driver]\r\nDriver Name=Alex\r\n";

// Another program that writes the file again right before each last look
// of the write, one byte longer each time: no try can ever finish.
class EndlessWriter final : public WriteObserver {
public:
    void At(WritePoint point, const fs::path& target) override {
        if (point != WritePoint::BeforeLastLook)
            return;
        m_tail += 'x';
        testsupport::WriteBytes(target.string(), kProfile + "[Game]\r\nRun=" + m_tail + "\r\n");
    }

private:
    std::string m_tail;
};

TEST_F(ProfileOutcomes, EachCommitSaysWhatHappened) {
    struct Row {
        const char* what;
        std::optional<std::string> before;  // none: no file (or a folder, below)
        const char* value;
        Happened happened;
        const char* text;  // a part of the sentence; empty: none
    };
    const Row rows[] = {
        {"a new value", kProfile, "Sam", Happened::Written, ""},
        {"the value stored already", kProfile, "Alex", Happened::Unchanged, ""},
        {"a file that is not a profile", std::string("just some text\r\n"), "Sam",
         Happened::Refused, "is not a profile"},
        {"UTF-16 text", std::string("\xFF\xFE[\0D\0]\0", 8), "Sam", Happened::Refused,
         "UTF-16"},
        {"a folder in the file's place", std::nullopt, "Sam", Happened::Refused, "is a folder"},
        {"a missing folder", std::nullopt, "Sam", Happened::Failed, "folder of the file"},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string path = PathOf(Numbered("p", n++) + ".plr");
        if (row.before)
            WriteBytes(path, *row.before);
        else if (row.happened == Happened::Refused)
            fs::create_directory(path);
        else
            path = PathOf("no such folder/Player.plr");
        ProfileWriteBatch batch{fs::path(path)};
        ASSERT_TRUE(batch.Set("Driver", "Driver Name", row.value));
        std::string reason = "not set";
        const Outcome outcome = batch.Commit(&reason);
        EXPECT_EQ(outcome.What(), row.happened) << outcome.Text();
        EXPECT_EQ(outcome.Ok(), row.happened == Happened::Written ||
                                    row.happened == Happened::Unchanged);
        if (*row.text) {
            EXPECT_NE(outcome.Text().find(row.text), std::string::npos) << outcome.Text();
            EXPECT_EQ(reason, outcome.Text());
        } else {
            EXPECT_EQ(outcome.Text(), "");
        }
        if (row.before) {
            EXPECT_EQ(ReadBytes(path), row.happened == Happened::Written
                                           ? "[Driver]\r\nDriver Name=Sam\r\n"
                                           : *row.before);
        }
    }
}

TEST_F(ProfileOutcomes, AnUnmetConditionIsARefusalAndAKeptBusyFileIsBusy) {
    const std::string path = Make("Player.plr", kProfile);
    ProfileWriteBatch unmet{fs::path(path)};
    ASSERT_TRUE(unmet.Set("Driver", "Driver Name", "Sam"));
    unmet.OnlyIf([](const ProfileWriteBatch::StoredValueOf&) { return std::string("not now"); });
    const Outcome refused = unmet.Commit();
    EXPECT_EQ(refused.What(), Happened::Refused);
    EXPECT_EQ(refused.Text(), "not now");
    EXPECT_TRUE(unmet.ConditionFailed());
    EXPECT_EQ(ReadBytes(path), kProfile);

    EndlessWriter writer;
    ProfileWriteBatch busy{fs::path(path)};
    busy.Observe(&writer);
    ASSERT_TRUE(busy.Set("Driver", "Driver Name", "Sam"));
    const Outcome outcome = busy.Commit();
    EXPECT_EQ(outcome.What(), Happened::Busy);
    EXPECT_NE(outcome.Text().find("is being written by another program; nothing was changed"),
              std::string::npos)
        << outcome.Text();
    EXPECT_EQ(ReadBytes(path).rfind(kProfile + "[Game]\r\nRun=x", 0), 0u) << ReadBytes(path);
}

TEST_F(ProfileOutcomes, WholeFileReadsAndReplacementsSayWhatHappened) {
    const std::string path = Make("Player.plr", kProfile);
    std::string bytes;
    const Outcome read = ProfileReadFile(fs::path(path), bytes);
    EXPECT_EQ(read.What(), Happened::Read);
    EXPECT_EQ(bytes, kProfile);
    const Outcome missing = ProfileReadFile(fs::path(PathOf("missing.plr")), bytes);
    EXPECT_EQ(missing.What(), Happened::Failed);
    EXPECT_NE(missing.Text().find("does not exist"), std::string::npos) << missing.Text();

    const Outcome replaced = ProfileReplaceFile(fs::path(path), "[S]\r\nA=1\r\n");
    EXPECT_EQ(replaced.What(), Happened::Written);
    EXPECT_EQ(ReadBytes(path), "[S]\r\nA=1\r\n");
    const std::string folder = PathOf("folder.plr");
    fs::create_directory(folder);
    const Outcome onFolder = ProfileReplaceFile(fs::path(folder), "[S]\r\n");
    EXPECT_EQ(onFolder.What(), Happened::Refused);
    EXPECT_NE(onFolder.Text().find("is not an ordinary file"), std::string::npos)
        << onFolder.Text();
}

}  // namespace
}  // namespace velkin::testing
