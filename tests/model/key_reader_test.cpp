// The reader that goes through a file once (velkin-cli's) gives what the
// full listing of every key gives: the same catalogue keys, the same other
// keys in the same order, and for any name the key and value the listing's
// Find shows, found without listing anything.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "player/ProfileKeys.h"
#include "profile/AsciiCase.h"
#include "profile/IniDocument.h"

namespace {

struct Names {
    std::string section, key;
};

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return text;
}

std::string Shown(const velkin::ProfileKey& key) {
    return std::string(key.section) + "|" + std::string(key.key) + "|" +
           key.value.value_or("(absent)") + "|" + std::string(key.comment) +
           (key.catalogue ? "|catalogue" : "");
}

struct FileCase {
    const char* what;
    std::string bytes;
};

TEST(KeyReader, GivesWhatTheFullListingGives) {
    const std::vector<FileCase> files = {
        {"duplicates of keys and sections",
         "[Driver]\r\nDriver Name=\"A\" // first\r\ndriver name=B\r\nMine=1\r\nmine=2\r\n"
         "[DRIVER]\r\nMine=3\r\nOther=4\r\n"},
        {"case and blanks",
         "  [ custom ]  \r\n  Key One  =  v1  \r\nKEY TWO=\"q\"\r\n[Sound Options]\r\n"
         "  soundfx volume = 0.5 \r\n"},
        {"a key before the first section, stars and an empty name",
         "Loose=1\r\n=no name\r\n[S]\r\nLoose=2\r\nStars=***\r\nTag=a//b\r\n"},
        {"names to the first and to the last ']'",
         "[X] see [y]\r\nk=1\r\n[x]\r\nk=2\r\nj=3\r\n[[Z]]\r\nk=4\r\n"},
        {"no catalogue section at all", "[Mods]\r\nA=1\r\n"},
    };
    const testsupport::ScratchFolder folder("velkin-key-reader");
    for (const FileCase& file : files) {
        SCOPED_TRACE(file.what);
        const std::filesystem::path path = folder / (std::string(file.what).substr(0, 8) + ".plr");
        testsupport::WriteBytes(path, file.bytes);
        velkin::ProfileKeys full;
        ASSERT_TRUE(velkin::ReadProfileKeys(path, full));
        velkin::ProfileKeyReader reader;
        ASSERT_TRUE(reader.Open(path));

        std::vector<std::string> listed, read;
        for (const velkin::ProfileKey& key : full.All())
            listed.push_back(Shown(key));
        for (const velkin::ProfileKey& key : reader.Catalogue())
            read.push_back(Shown(key));
        reader.ForEachOther([&](const velkin::ProfileKey& key) { read.push_back(Shown(key)); });
        EXPECT_EQ(read, listed);

        // Every name of a line, as spelled, in capitals and padded, and some
        // the file lacks.
        std::vector<Names> names = {
            {"Nope", "Loose"}, {"", "Loose"}, {"Driver", "Nope"}, {"Driver", "Driver Name="},
            {"S", "Stars"},    {"S", ""},     {"", ""},           {"X] see [y", "k"},
            {"[Z]", "k"}};
        const velkin::ini::Document doc(file.bytes);
        for (const auto& line : doc.KeyLines()) {
            names.push_back({std::string(line.section), std::string(line.key)});
            names.push_back({Upper(std::string(line.section)), Upper(std::string(line.key))});
            names.push_back({" " + std::string(line.section) + "\t", std::string(line.key) + " ="});
        }
        for (const Names& n : names) {
            SCOPED_TRACE(n.section + " / " + n.key);
            const velkin::ProfileKey* found = full.Find(n.section, n.key);
            const std::optional<std::string> expected =
                found ? found->value : std::optional<std::string>();
            EXPECT_EQ(reader.Value(n.section, n.key), expected);
            // The key itself, names and descriptions as the listing holds them.
            const std::optional<velkin::ProfileKey> key = reader.Find(n.section, n.key);
            ASSERT_EQ(key.has_value(), found != nullptr);
            if (found) {
                EXPECT_EQ(Shown(*key), Shown(*found));
                EXPECT_EQ(key->described, found->described);
            }
        }
    }
}

}  // namespace
