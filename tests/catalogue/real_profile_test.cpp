// A profile as real installs leave them: headers in capitals with blanks
// inside the brackets, NUL bytes in the first line, CRLF, comments holding
// '=', commas and quotes, unknown keys, names full of punctuation, and
// catalogue keys the file spells otherwise. Opening it must show every
// catalogue key correctly; writing must touch only the written keys' lines.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CatalogueTestSupport.h"
#include "player/PlrFile.h"
#include "player/ProfileKeys.h"

using namespace cattest;

namespace {

constexpr const char* kFixture = "real_profile.plr";

struct Shown {
    std::int32_t line;  // 1-based line of the key in the fixture; 0 when absent
    std::string value;
    std::string comment;
};

// (section, key) -> what opening the fixture must show, as the generator wrote it.
std::map<std::pair<std::int32_t, std::int32_t>, Shown> Expected() {
    std::map<std::pair<std::int32_t, std::int32_t>, Shown> out;
    for (const auto& f : ReadTable("real_profile_expected.tsv")) {
        EXPECT_EQ(f.size(), 5u);
        if (f.size() == 5)
            out[{std::stoi(f[0]), std::stoi(f[1])}] = {std::stoi(f[2]), f[3], f[4]};
    }
    return out;
}

std::vector<std::string> CrlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", from);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(from));
            break;
        }
        lines.push_back(bytes.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

std::string Name(CZr_PlrFile& file, std::int32_t section, std::int32_t key) {
    CZr_KeyEntry entry("", "", KeyType::Boolean);
    EXPECT_TRUE(file.GetEntryCopy(section, key, entry));
    return entry.m_name;
}

}  // namespace

TEST(RealProfile, FixtureHasTheTraitsItStandsFor) {
    const std::string bytes = ReadBytes(DataPath(kFixture));
    const std::vector<std::string> lines = CrlfLines(bytes);
    ASSERT_GT(lines.size(), 800u);
    EXPECT_NE(lines[0].find('\0'), std::string::npos);
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "bare CR or LF: " << line;
    for (const char* header : {"[ DRIVER ]", "[ DRIVING AIDS ]"})
        EXPECT_NE(bytes.find(std::string(header) + "\r\n"), std::string::npos) << header;
    EXPECT_NE(bytes.find("\r\nPublic Address Shape="), std::string::npos);
    EXPECT_EQ(bytes.find("\r\nPublic Address Shap="), std::string::npos);
}

TEST(RealProfile, OpeningShowsEveryCatalogueKeyWithItsValueAndComment) {
    const auto expected = Expected();
    ASSERT_EQ(expected.size(), 816u);
    const std::string path = DataPath(kFixture);
    CZr_PlrFile file(path.c_str());
    // The catalogue's 816 keys, then every other key a reader finds in the
    // file, in its sections and in the file's others: as many as the
    // command-line tool lists.
    std::int32_t listed = 0, catalogueKeys = 0;
    for (std::int32_t s = 0; s < file.SectionCount(); ++s) {
        std::int32_t k = 0;
        for (const char* name = file.FirstKeyName(s); name; name = file.NextKeyName(s), ++k) {
            ++listed;
            catalogueKeys += file.IsCatalogueKey(s, k);
        }
    }
    EXPECT_EQ(catalogueKeys, 816);
    velkin::ProfileKeys keys;
    ASSERT_TRUE(velkin::ReadProfileKeys(path, keys));
    EXPECT_EQ(static_cast<std::size_t>(listed), keys.All().size());
    EXPECT_GT(keys.All().size(), 816u);

    std::int32_t wrong = 0;
    for (const auto& [at, shown] : expected) {
        CZr_KeyEntry entry("", "", KeyType::Boolean);
        ASSERT_TRUE(file.GetEntryCopy(at.first, at.second, entry));
        const bool same = entry.m_value == shown.value && entry.m_comment == shown.comment;
        EXPECT_TRUE(same) << entry.m_section << " \"" << entry.m_name << "\": got \""
                          << entry.m_value << "\" // \"" << entry.m_comment << "\", want \""
                          << shown.value << "\" // \"" << shown.comment << "\"";
        if (!same && ++wrong > 20)
            FAIL() << "more than 20 keys differ, stopping";
    }

    // The misspelt lines are not the catalogue keys: those stay empty.
    CZr_KeyEntry shap("", "", KeyType::Boolean);
    ASSERT_TRUE(file.GetEntryCopy(6, 23, shap));
    EXPECT_EQ(shap.m_name, "Public Address Shap");
    EXPECT_EQ(shap.m_value, "");
    EXPECT_EQ(shap.m_comment, "");
}

// Written, staged-and-saved and newly added keys change the values on their
// own lines and nothing else: the quotes and comments of those lines and
// every other byte of the file stay as they were.
TEST(RealProfile, WritingChangesOnlyTheWrittenLines) {
    const auto expected = Expected();
    ScratchCopy copy(kFixture);
    const std::string before = copy.Bytes();
    ASSERT_EQ(before, ReadBytes(DataPath(kFixture)));

    struct Edit {
        std::int32_t section, key;
        const char* value;
        bool staged;  // staged and saved with the others; otherwise written at once
    };
    const Edit edits[] = {
        {0, 0, "Tracks\\Harbour\\Harbour.trk", false},  // first key of the file
        {1, 3, "Robin Vale", false},                    // under "[ DRIVER ]"
        {2, 9, "gg wp", false},                         // followed by unknown keys
        {9, 6, "32000", false},                         // "Net Data Rate Max="
        {11, 72, "0.75", false},                        // "Axis [01, 03] Sensitivity"
        {3, 30, "120", true},                           // under "[ DRIVING AIDS ]"
        {5, 67, "3", true},                             // "RPLAY Weather"
        {7, 49, "0.30000", true},                       // "Look Up/Down Angle"
        {10, 0, "\"20\"", true},                        // a value bringing its own quotes
        {11, 309, "0.5", true},                         // last key of the file
    };
    std::vector<std::string> want = CrlfLines(before);
    {
        CZr_PlrFile file(copy.Path().c_str());
        file.SetConfirmEachWrite(false);
        for (const Edit& edit : edits) {
            const Shown& shown = expected.at({edit.section, edit.key});
            ASSERT_GT(shown.line, 0);
            const std::string name = Name(file, edit.section, edit.key);
            // Every line of these keys holds its value in quotes, then a comment.
            // (Appended, not added: GCC 12 warns falsely on "text" + string.)
            std::string& line = want[static_cast<std::size_t>(shown.line - 1)];
            std::string old(1, '"'), now(1, '"');
            old.append(shown.value).append(1, '"');
            now.append(edit.value).append(1, '"');
            const std::size_t at = line.find(old, line.find('='));
            ASSERT_NE(at, std::string::npos) << line;
            line.replace(at, old.size(), edit.value[0] == '"' ? std::string(edit.value) : now);
            if (edit.staged)
                file.StageValue(edit.section, edit.key, edit.value);
            else
                EXPECT_EQ(file.WriteKey(edit.section, edit.key, edit.value).outcome,
                          velkin::WriteResult::Outcome::Written)
                    << name;
        }
        velkin::SavePlan plan = file.PlanSaveAll();
        EXPECT_EQ(plan.NextQuestion(), nullptr);  // confirmation off: nothing to ask
        const velkin::SaveReport report = file.Save(plan);
        ASSERT_EQ(report.results.size(), 5u);
        for (const velkin::WriteResult& result : report.results)
            EXPECT_EQ(result.outcome, velkin::WriteResult::Outcome::Written) << result.key;
        EXPECT_TRUE(report.Failures().empty());
    }
    std::string wantBytes;
    for (const std::string& line : want)
        wantBytes += line + "\r\n";
    EXPECT_EQ(copy.Bytes(), wantBytes);

    // Read back, the written keys hold the values written and their comments.
    CZr_PlrFile reopened(copy.Path().c_str());
    CZr_KeyEntry entry("", "", KeyType::Boolean);
    ASSERT_TRUE(reopened.GetEntryCopy(1, 3, entry));
    EXPECT_EQ(entry.m_value, "Robin Vale");
    EXPECT_EQ(entry.m_comment, expected.at({1, 3}).comment);
    ASSERT_TRUE(reopened.GetEntryCopy(9, 6, entry));
    EXPECT_EQ(entry.m_value, "32000");
    ASSERT_TRUE(reopened.GetEntryCopy(10, 0, entry));
    EXPECT_EQ(entry.m_value, "20");
    EXPECT_EQ(entry.m_comment, expected.at({10, 0}).comment);
}

// A catalogue key the file lacks is added inside its own section, as one new
// line; the misspelt line next to it and every other line stay.
TEST(RealProfile, WritingAnAbsentKeyAddsOneLineInItsSection) {
    ScratchCopy copy(kFixture);
    const std::vector<std::string> before = CrlfLines(copy.Bytes());
    {
        CZr_PlrFile file(copy.Path().c_str());
        ASSERT_EQ(Name(file, 6, 23), "Public Address Shap");
        EXPECT_EQ(file.WriteKey(6, 23, "1").outcome, velkin::WriteResult::Outcome::Written);
    }
    const std::vector<std::string> after = CrlfLines(copy.Bytes());
    ASSERT_EQ(after.size(), before.size() + 1);
    std::size_t added = 0;
    while (added < before.size() && after[added] == before[added])
        ++added;
    EXPECT_EQ(after[added], "Public Address Shap=1");
    std::vector<std::string> rest = after;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(added));
    EXPECT_EQ(rest, before);

    // Inside the sound section: its header is the last header above the line.
    std::string header;
    for (std::size_t i = 0; i < added; ++i) {
        if (!after[i].empty() && after[i][0] == '[')
            header = after[i];
    }
    EXPECT_EQ(header, "[SOUND OPTIONS]");

    CZr_PlrFile reopened(copy.Path().c_str());
    CZr_KeyEntry entry("", "", KeyType::Boolean);
    ASSERT_TRUE(reopened.GetEntryCopy(6, 23, entry));
    EXPECT_EQ(entry.m_value, "1");
}
