// The questions a save asks and what it writes, as a table: the answers
// given, the questions asked in their order, the keys written. Three
// sections: S with A and C staged (B not), T with D staged, U with nothing
// staged, which still asks its question.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ModelTestSupport.h"
#include "model/StagedFile.h"
#include "profile/ProfileAccess.h"

namespace {

using velkin::catalogue::KeyInfo;

const std::string kProfile = "[S]\r\nA=1\r\nB=2\r\nC=3\r\n[T]\r\nD=4\r\n[U]\r\nE=5\r\n";

constexpr bool Y = true;   // Yes, or OK
constexpr bool N = false;  // No, or Cancel

struct Row {
    const char* what;
    bool confirm;
    std::deque<bool> answers;
    std::vector<std::string> asked;    // "?" for a section's question, else the key confirmed
    std::vector<std::string> written;  // keys whose new value reached the file
    std::vector<bool> stillAsking;     // S, T, U: the option on after the save
};

const Row kRows[] = {
    {"all confirmed",
     true,
     {Y, Y, Y, Y, Y, Y},
     {"?", "A", "C", "?", "D", "?"},
     {"A", "C", "D"},
     {true, true, true}},
    {"No to every section",
     true,
     {N, N, N},
     {"?", "?", "?"},
     {"A", "C", "D"},
     {false, false, false}},
    {"one key cancelled, then No",
     true,
     {Y, N, Y, N, Y},
     {"?", "A", "C", "?", "?"},
     {"C", "D"},
     {true, false, true}},
    {"everything cancelled",
     true,
     {Y, N, N, Y, N, N},
     {"?", "A", "C", "?", "D", "?"},
     {},
     {true, true, false}},
    {"confirmation off", false, {}, {}, {"A", "C", "D"}, {false, false, false}},
};

std::string KeyOf(const Asked& asked) {
    if (asked.yesNo)
        return "?";
    const std::size_t from = asked.text.find(" to Entry ") + 10;
    return asked.text.substr(from, asked.text.find(", under key") - from);
}

}  // namespace

TEST(SavePlan, AnswersDecideTheQuestionsAndTheKeysWritten) {
    for (std::size_t r = 0; r < std::size(kRows); ++r) {
        const Row& row = kRows[r];
        SCOPED_TRACE(testing::Message() << "row " << r << ": " << row.what);
        const ScratchFile plr(kProfile);
        const std::vector<std::string> names = {"A", "B", "C", "D", "E"};
        const std::vector<KeyInfo> s = {{0, 0, "S", names[0], KeyType::TextString, {}, velkin::KeyOrigin::Catalogue, {}},
                                        {0, 1, "S", names[1], KeyType::TextString, {}, velkin::KeyOrigin::Catalogue, {}},
                                        {0, 2, "S", names[2], KeyType::TextString, {}, velkin::KeyOrigin::Catalogue, {}}};
        const std::vector<KeyInfo> t = {{1, 0, "T", names[3], KeyType::TextString, {}, velkin::KeyOrigin::Catalogue, {}}};
        const std::vector<KeyInfo> u = {{2, 0, "U", names[4], KeyType::TextString, {}, velkin::KeyOrigin::Catalogue, {}}};
        velkin::StagedFile file(plr.Path());
        std::vector<std::unique_ptr<CZr_Section>> sections;
        sections.push_back(std::make_unique<CZr_Section>("S", s));
        sections.push_back(std::make_unique<CZr_Section>("T", t));
        sections.push_back(std::make_unique<CZr_Section>("U", u));
        file.AddSections(std::move(sections));
        for (std::size_t i = 0; i < 3; ++i)
            file.Section(i).SetConfirmEachWrite(row.confirm);
        file.Section(0).StageValue(2, "c");
        file.Section(0).StageValue(0, "a");
        file.Section(1).StageValue(0, "d");

        ScriptedAnswers answers(row.answers);
        velkin::SavePlan plan = file.PlanSave();
        const velkin::SaveReport report = file.Save(answers.Answer(plan));

        std::vector<std::string> asked;
        for (const Asked& question : answers.asked)
            asked.push_back(KeyOf(question));
        EXPECT_EQ(asked, row.asked);
        std::vector<std::string> written;
        for (const velkin::WriteResult& result : report.results) {
            if (Written(result))
                written.push_back(result.key);
        }
        EXPECT_EQ(written, row.written);
        EXPECT_EQ(report.results.size(), 3u);  // every staged key, written or not

        // The file holds exactly the written keys' new values.
        std::string expected = kProfile;
        for (const auto& [key, from, to] :
             {std::tuple{"A", "A=1", "A=a"}, std::tuple{"C", "C=3", "C=c"},
              std::tuple{"D", "D=4", "D=d"}}) {
            if (std::find(written.begin(), written.end(), key) != written.end())
                expected.replace(expected.find(from), 3, to);
        }
        EXPECT_EQ(plr.Bytes(), expected);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(file.Section(i).ConfirmEachWrite(), row.stillAsking[i]) << "section " << i;
        // What was not written stays staged.
        EXPECT_EQ(file.Section(0).StagedCount() + file.Section(1).StagedCount(),
                  3 - written.size());
    }
}

// Asked again without an answer, the plan gives the same question; answers
// only move it on.
TEST(SavePlan, AQuestionStaysUntilAnswered) {
    const ScratchFile plr(kProfile);
    const std::string name = "A";
    const std::vector<KeyInfo> keys = {{0, 0, "S", name, KeyType::TextString, {}, velkin::KeyOrigin::Catalogue, {}}};
    velkin::StagedFile file(plr.Path());
    std::vector<std::unique_ptr<CZr_Section>> sections;
    sections.push_back(std::make_unique<CZr_Section>("S", keys));
    file.AddSections(std::move(sections));
    file.Section(0).SetConfirmEachWrite(true);
    file.Section(0).StageValue(0, "x");
    velkin::SavePlan plan = file.PlanSave();
    const velkin::SaveQuestion* first = plan.NextQuestion();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, velkin::SaveQuestion::Kind::YesNo);
    EXPECT_EQ(plan.NextQuestion()->kind, velkin::SaveQuestion::Kind::YesNo);
    plan.Answer(true);
    const velkin::SaveQuestion* second = plan.NextQuestion();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->kind, velkin::SaveQuestion::Kind::OkCancel);
    EXPECT_EQ(second->caption, "Qz ED Confirmation");
    plan.Answer(true);
    EXPECT_EQ(plan.NextQuestion(), nullptr);
    EXPECT_TRUE(AllWritten(file.Save(plan)));
    EXPECT_EQ(plr.Bytes(), "[S]\r\nA=x\r\nB=2\r\nC=3\r\n[T]\r\nD=4\r\n[U]\r\nE=5\r\n");
}
