// Finding keys by typed words over a whole catalogue: which keys a query
// finds, in which order, and the labels the search list shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "player/KeySearch.h"
#include "player/PlrFile.h"

namespace {

// Values and comments with words no catalogue name holds, so that each case
// shows which field a match came from.
constexpr const char* kProfile =
    "[TRACK]\r\n"
    "Track File=\"Tracks\\Oval\\Oval.trk\" // kerbstone steering test\r\n"
    "[Driver]\r\n"
    "Driver Name=\"Ann Zelinska\" // shown on the timing screens\r\n"
    "[Driving Aids]\r\n"
    "Steering Help=\"1\" // see also the functionality setting\r\n"
    "Steering Help Functionality=\"3\"\r\n"
    "MoTeC LogFolder=\"UserData\\Log\" // where the logs go\r\n";

// Keeps the hits' order, so comparing the result with an expected list checks the ranking as well
// as which keys were found.
std::vector<std::string> Labels(const std::vector<velkin::KeySearch::Hit>& hits) {
    std::vector<std::string> labels;
    for (const auto& hit : hits)
        labels.push_back(hit.label);
    return labels;
}

// GoogleTest builds a new fixture for each test, so a value staged or an index remade in one test
// doesn't reach the next. The member order matters: members are constructed as declared, and plr
// takes its path from file, so file must stay above it.
class KeySearchTest : public ::testing::Test {
protected:
    ScratchFile file{kProfile};
    CZr_PlrFile plr{file.Path().c_str()};
    velkin::KeySearch search;
    // Runs after plr is constructed and before the test body, so each test starts with an index of
    // kProfile's values.
    void SetUp() override { search.Index(plr); }
};

struct QueryCase {
    const char* what;
    const char* query;
    // The complete expected result, best hit first; an empty list means the query must find
    // nothing.
    std::vector<std::string> labels;
};

TEST_F(KeySearchTest, FindsKeysHoldingEveryWordNameMatchesFirst) {
    const QueryCase cases[] = {
        {"a key name, any case",
         "sTEERING help FUNCTIONALITY",
         {"Steering Help Functionality [Driving Aids]", "Steering Help [Driving Aids]"}},
        // Steering Help holds "functionality" in its comment only: after the
        // later key that holds both words in its name.
        {"more of the words in the name first",
         "help functionality",
         {"Steering Help Functionality [Driving Aids]", "Steering Help [Driving Aids]"}},
        {"two words",
         "steering help",
         {"Steering Help [Driving Aids]", "Steering Help Functionality [Driving Aids]"}},
        {"the same two words the other way round",
         "help   steering",
         {"Steering Help [Driving Aids]", "Steering Help Functionality [Driving Aids]"}},
        {"a section name: every key of it, none of whose names holds the words",
         "mechanical failures",
         {"CURNT Failure Rate [Mechanical Failures]", "PRACT Failure Rate [Mechanical Failures]",
          "QUICK Failure Rate [Mechanical Failures]", "FRACE Failure Rate [Mechanical Failures]",
          "CHAMP Failure Rate [Mechanical Failures]", "MULTI Failure Rate [Mechanical Failures]",
          "TIMET Failure Rate [Mechanical Failures]", "DSCHL Failure Rate [Mechanical Failures]"}},
        {"a stored value", "zelinska", {"Driver Name [Driver]"}},
        {"a comment word", "Kerbstone", {"Track File [TRACK]"}},
        {"a comment word and a name word, after a key with both in its name",
         "logs motec",
         {"MoTeC Multiple Logs [Driving Aids]", "MoTeC LogFolder [Driving Aids]"}},
        {"words spread over name, section and value", "oval file track", {"Track File [TRACK]"}},
        {"a chosen label typed on",
         "Steering Help [Driving Aids]",
         {"Steering Help [Driving Aids]", "Steering Help Functionality [Driving Aids]"}},
        {"one word no field holds", "zzqx", {}},
        {"all words but one held", "steering zzqx", {}},
        {"no words", "  [ ]\t", {}},
        {"nothing typed", "", {}},
        // Names holding the word, in catalogue order, before the earlier key
        // that holds it only in its comment.
        {"name matches before comment matches",
         "steering",
         {"Steering Help [Driving Aids]", "Steering Help Functionality [Driving Aids]",
          "Speed Sensitive Steering [Driving Aids]", "Moving Steering Wheel [Graphic Options]",
          "Steering Wheel Visible In Cockpit [Graphic Options]", "Keyboard Steering [Controls]",
          "Mouse Steering [Controls]", "Mimic Steering [Controls]", "Track File [TRACK]"}},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": \"" + c.query + "\"");
        // Whole lists are compared, so a missing key, an extra key or a swapped pair fails. Equal
        // name matches fall back to catalogue order: "steering help" and "help   steering" both
        // give Steering Help (key 0) before Steering Help Functionality (key 1), as each holds
        // both words in its name.
        EXPECT_EQ(Labels(search.Find(c.query)), c.labels);
    }
}

TEST_F(KeySearchTest, HitsCarryTheIndexesThatSelectTheKey) {
    const auto hits = search.Find("steering help functionality");
    // Stops the test here when nothing was found, since hits[0] is read below.
    ASSERT_FALSE(hits.empty());
    // A blank target; GetEntryCopy fills it from the indexes the hit carries.
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    ASSERT_TRUE(plr.GetEntryCopy(hits[0].key.Section(), hits[0].key.Key(), entry));
    EXPECT_EQ(entry.m_name, "Steering Help Functionality");
    EXPECT_EQ(entry.m_section, "Driving Aids");
    // Sections count by the catalogue, not by the file: Driving Aids is the third section in
    // kProfile, which would be 2 from zero, but its catalogue index is 3.
    EXPECT_EQ(hits[0].key.Section(), 3);
    EXPECT_EQ(hits[0].key.Key(), 1);
}

TEST_F(KeySearchTest, AtMostTheLimitTheBestFirst) {
    // Every catalogue key is indexed, though kProfile holds only five lines with keys.
    EXPECT_EQ(search.KeyCount(), 816u);
    // Five sections are named "... Options": far more than 100 keys.
    const auto all = search.Find("options");
    ASSERT_EQ(all.size(), velkin::KeySearch::kMaxHits);
    const auto three = search.Find("options", 3);
    ASSERT_EQ(three.size(), 3u);
    // A smaller limit must cut the same ranked list short, not pick three other keys.
    for (std::size_t i = 0; i < three.size(); ++i)
        EXPECT_EQ(three[i].label, all[i].label);
}

TEST_F(KeySearchTest, AnIndexSeesValuesAsTheyWereWhenItWasMade) {
    // Only staged, never saved, so the second Index must take the value from plr and not from the
    // file.
    plr.StageValue(1, 4, "Yvonne Quarsh");  // Driver / Nationality
    EXPECT_TRUE(search.Find("quarsh").empty());
    search.Index(plr);
    EXPECT_EQ(Labels(search.Find("quarsh")), std::vector<std::string>{"Nationality [Driver]"});
    // Exactly one hit shows that indexing again replaces the old entries; if it added to them,
    // Driver Name would be found twice.
    EXPECT_EQ(search.Find("zelinska").size(), 1u);
}

}  // namespace
