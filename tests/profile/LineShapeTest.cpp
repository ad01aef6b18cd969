// A save changes only the value on its line: quotes that a read drops stay
// around the new value, and the blanks and the "//" comment after it stay,
// byte for byte. It did not: `Driver Name="Alex Marlowe" // shown on the
// timing screens` became `Driver Name=Sam Q`, and the editor showed no
// comment for the key from then on. What the editor's reader makes of the
// line afterwards is the value written.
#include <optional>
#include <string>
#include <vector>

#include "ProfileTestFiles.h"
#include "profile/IniDocument.h"
#include "model/KeyText.h"

namespace velkin::testing {
namespace {

using LineShape = ScratchFolder;

// The value and comment the editor's model takes from a key's stored text.
struct Shown {
    std::string value;
    std::string comment;
};

Shown AsTheEditorReads(const std::string& path, const char* key) {
    std::string raw;
    if (!ProfileReadRawValue("S", key, std::filesystem::path(path), raw))
        return {"(absent)", ""};
    const KeyText split = SplitKeyText(UnquoteKeyText(raw));
    return {split.value, split.comment ? std::string(ini::Trim(*split.comment)) : ""};
}

// The file around a key's line.
std::string FileWith(const std::string& line) {
    std::string file = "[S]\r\n";
    return file.append(line).append("\r\nB=1\r\n");
}

// A line with '@' standing for a NUL byte.
std::string Nul(std::string line) {
    for (char& c : line) {
        if (c == '@')
            c = '\0';
    }
    return line;
}

TEST_F(LineShape, OnlyTheValueOfTheLineChanges) {
    struct Row {
        const char* what;
        std::string line;  // the key's line before
        const char* value;
        std::string after;  // the line after
        const char* shown;  // the value the editor shows then
        const char* comment;
    };
    const Row rows[] = {
        {"quoted, with a comment", "Driver Name=\"Alex Marlowe\" // shown on the timing screens",
         "Sam Q", "Driver Name=\"Sam Q\" // shown on the timing screens", "Sam Q",
         "shown on the timing screens"},
        {"quoted, no comment", "A=\"1\"", "2", "A=\"2\"", "2", ""},
        {"bare, no comment", "A=1", "2", "A=2", "2", ""},
        {"bare, with a comment", "A=1 // one", "22", "A=22 // one", "22", "one"},
        {"blanks before the comment, quoted", "A = \"1\"    // one", "22", "A = \"22\"    // one",
         "22", "one"},
        {"tabs before the comment, bare", "A=1\t\t//\tone", "22", "A=22\t\t//\tone", "22", "one"},
        {"blanks around '=' and at the end", "  Key  =  old  // c ", "new", "  Key  =  new  // c ",
         "new", "c"},
        {"'//' inside the quotes of the old value", "URL=\"http://x/y\" // where", "ftp",
         "URL=\"ftp\" // where", "ftp", "where"},
        {"'//' inside the quotes, no comment", "URL=\"http://x/y\"", "v", "URL=\"v\"", "v", ""},
        {"a quote in the comment", "A=\"1\" // say \"hi\"", "2", "A=\"2\" // say \"hi\"", "2",
         "say \"hi\""},
        {"single quotes, no comment", "A='x'", "y", "A='y'", "y", ""},
        // the editor's reader keeps single quotes before a comment: not dropped, not kept
        {"single quotes before a comment", "A='x' // c", "y", "A=y // c", "y", "c"},
        {"a value with its own quotes", "A=\"1\" // c", "\"2\"", "A=\"2\" // c", "2", "c"},
        {"an empty value", "A=\"1\" // c", "", "A=\"\" // c", "", "c"},
        {"blanks kept inside the quotes", "A=\"1\" // c", " v ", "A=\" v \" // c", " v ", "c"},
        {"a comment right after '='", "A=// c", "v", "A=v// c", "v", "c"},
        {"a value ending in '/' right before the comment", "A=1// c", "x/", "A=x/ // c", "x/", "c"},
        {"an unclosed quote is a part of the value", "A=\"abc // c", "v", "A=v // c", "v", "c"},
        // A read stops at a NUL; a write replaces the whole old value, past
        // it, to the comment or the line's end, by the same rule.
        {"NUL inside a bare value", Nul("A=1@junk"), "2", "A=2", "2", ""},
        {"NUL inside a bare value before a comment", Nul("A=1@junk // c"), "2", "A=2 // c", "2",
         "c"},
        {"NUL before the quotes", Nul("Driver Name=@\"Jose Close\""), "Probe Value",
         "Driver Name=Probe Value", "Probe Value", ""},
        {"NUL inside the quotes", Nul("Driver Name=\"Jo@se Close\""), "Probe Value",
         "Driver Name=\"Probe Value\"", "Probe Value", ""},
        {"NUL inside the quotes before a comment", Nul("Driver Name=\"Jo@se Close\" // c"),
         "Probe Value", "Driver Name=\"Probe Value\" // c", "Probe Value", "c"},
        {"NUL after the quotes", Nul("Driver Name=\"Jose Close\"@se\""), "Probe Value",
         "Driver Name=\"Probe Value\"", "Probe Value", ""},
        {"NUL after the quotes before a comment", Nul("Driver Name=\"Jose\" @x // c"), "Sam",
         "Driver Name=\"Sam\" // c", "Sam", "c"},
        {"NUL after the quotes, a value with its own", Nul("A=\"1\"@x"), "\"2\"", "A=\"2\"",
         "2", ""},
        {"NUL inside the comment", Nul("Driver Name=\"Jose\" // sh@own"), "Sam",
         Nul("Driver Name=\"Sam\" // sh@own"), "Sam", "sh"},
        {"NUL inside the comment of a bare value", Nul("A=1 // o@ne"), "2", Nul("A=2 // o@ne"),
         "2", "o"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = Make("shape.plr", FileWith(row.line));
        const std::string key = row.line.substr(0, row.line.find('=')).c_str();
        std::string reason;
        ASSERT_TRUE(ProfileWriteString("S", key.c_str(), row.value, path.c_str(), &reason))
            << reason;
        EXPECT_EQ(ReadBytes(path), FileWith(row.after));
        const Shown shown = AsTheEditorReads(path, key.c_str());
        EXPECT_EQ(shown.value, row.shown);
        EXPECT_EQ(shown.comment, row.comment);
        // The same value once more changes nothing.
        ASSERT_TRUE(ProfileWriteString("S", key.c_str(), row.value, path.c_str()));
        EXPECT_EQ(ReadBytes(path), FileWith(row.after));
    }
}

// An added key gets the plain form, beside lines that keep theirs.
TEST_F(LineShape, AddedKeyIsPlain) {
    const std::string path = Make("added.plr", "[S]\r\nA=\"1\" // one\r\n");
    ProfileWriteBatch batch{std::filesystem::path(path)};
    ASSERT_TRUE(batch.Set("S", "A", "2"));
    ASSERT_TRUE(batch.Set("S", "B", "two words"));
    ASSERT_TRUE(batch.Set("T", "C", "3"));
    ASSERT_TRUE(batch.Commit());
    EXPECT_EQ(ReadBytes(path), "[S]\r\nA=\"2\" // one\r\nB=two words\r\n[T]\r\nC=3\r\n");
}

}  // namespace
}  // namespace velkin::testing

namespace velkin::testing {
namespace {

// A removal takes out the line a read of the key finds, its ending with it,
// and nothing else; with edits in the same batch each lands as alone.
TEST(LineRemoval, OnlyTheKeysLineGoes) {
    struct Row {
        const char* what;
        std::string before;
        std::vector<ini::Document::Edit> edits;
        std::string after;  // "" : nothing to write
    };
    const Row rows[] = {
        {"a line between others", "[S]\r\nA=1\r\nB=2 // c\r\nC=3\r\n", {{"S", "B", "", true}},
         "[S]\r\nA=1\r\nC=3\r\n"},
        {"the last line, without its ending", "[S]\r\nA=1\r\nB=2", {{"S", "b", "", true}},
         "[S]\r\nA=1\r\n"},
        {"the first of two lines of a key", "[S]\r\nA=1\r\nA=2\r\n", {{"S", "A", "", true}},
         "[S]\r\nA=2\r\n"},
        {"a key before the first section", "K=0\n[S]\nA=1\n", {{"", "K", "", true}},
         "[S]\nA=1\n"},
        {"the only key of a section: the header stays", "[S]\r\nA=1\r\n[T]\r\nB=2\r\n",
         {{"T", "B", "", true}}, "[S]\r\nA=1\r\n[T]\r\n"},
        {"a key the file lacks", "[S]\r\nA=1\r\n", {{"S", "Z", "", true}, {"Q", "Z", "", true}},
         ""},
        {"a removal outweighs a value set", "[S]\r\nA=1\r\nB=2\r\n",
         {{"S", "A", "5"}, {"S", "A", "", true}}, "[S]\r\nB=2\r\n"},
        {"with a value set and a key added", "[S]\r\nA=1\r\nB=2\r\n",
         {{"S", "B", "", true}, {"S", "A", "9"}, {"S", "New", "x"}},
         "[S]\r\nA=9\r\nNew=x\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const ini::Document doc(row.before);
        const std::optional<ini::Document::Rewrite> rewrite = doc.WithEdits(row.edits);
        if (row.after.empty()) {
            EXPECT_FALSE(rewrite);
            continue;
        }
        ASSERT_TRUE(rewrite);
        EXPECT_EQ(rewrite->bytes, row.after);
    }
}

TEST_F(LineShape, ABatchRemovesAKeysLineAndRefusesANameNoLineHolds) {
    const std::string path = Make("p.plr", "[S]\r\nA=1 // one\r\nB=2\r\n");
    ProfileWriteBatch batch{std::filesystem::path(path)};
    std::string reason;
    EXPECT_FALSE(batch.Remove("S", "a=b", &reason));
    EXPECT_NE(reason.find("cannot be stored"), std::string::npos) << reason;
    ASSERT_TRUE(batch.Remove("S", "A", &reason)) << reason;
    ASSERT_TRUE(batch.Commit(&reason)) << reason;
    EXPECT_EQ(ReadBytes(path), "[S]\r\nB=2\r\n");
}

}  // namespace
}  // namespace velkin::testing
