// The bulk reading of an open against the file's own search: on generated
// files full of what makes a lookup go wrong (a section twice, an empty
// header of the name before the full one, names differing in case and
// blanks, a key twice, keys before any header, text after a header's ']',
// unknown keys between the asked ones), every key asked in file order, in
// reverse or shuffled gets exactly the line RawValue finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "model/KeyLookup.h"
#include "profile/IniDocument.h"

namespace {

const char* const kSections[] = {"Driver", "Sound Options", "Game", "[x] odd", "Empty"};
const char* const kKeys[] = {"Name", "Volume", "Net Data Rate Max", "Axis [00, 00] Center",
                             "Rate", "Mode",   "Unknown 1",         "Unknown 2"};

std::string Spelled(std::mt19937& random, std::string name) {
    switch (random() % 4) {
        case 0:
            for (char& c : name)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            break;
        case 1:
            name = "  " + name + "\t";
            break;
        default:
            break;
    }
    return name;
}

std::string GeneratedFile(std::mt19937& random) {
    std::string text;
    if (random() % 3 == 0)
        text += "Name=before any header\r\n";
    const int sections = 3 + static_cast<int>(random() % 6);
    for (int s = 0; s < sections; ++s) {
        const std::string name = Spelled(random, kSections[random() % std::size(kSections)]);
        text += "[" + name + "]" + (random() % 5 == 0 ? " ; see [notes]" : "") + "\r\n";
        const int keys = static_cast<int>(random() % 12);  // some headers hold none
        for (int k = 0; k < keys; ++k) {
            if (random() % 7 == 0)
                text += "// a comment\r\n";
            std::string key = Spelled(random, kKeys[random() % std::size(kKeys)]);
            text += key + "=\"v" + std::to_string(s) + "." + std::to_string(k) + "\" // c\r\n";
        }
    }
    return text;
}

}  // namespace

TEST(KeyLookup, FindsWhatTheFilesOwnSearchFinds) {
    std::mt19937 random(1715);
    int compared = 0;
    for (int round = 0; round < 400; ++round) {
        const velkin::ini::Document file(GeneratedFile(random));
        velkin::KeyLookup lookup(file);
        std::vector<std::string> keys(std::begin(kKeys), std::end(kKeys));
        keys.push_back("Absent");
        for (const char* section : kSections) {
            SCOPED_TRACE(testing::Message() << "round " << round << " [" << section << "]\n"
                                            << file.Bytes());
            const int order = round % 3;
            if (order == 1)
                std::reverse(keys.begin(), keys.end());
            else if (order == 2)
                std::shuffle(keys.begin(), keys.end(), random);
            lookup.BeginSection(section);
            for (const std::string& key : keys) {
                const std::optional<std::string_view> ours = lookup.Find(key);
                const std::optional<std::string_view> reader = file.RawValue(section, key);
                ASSERT_EQ(ours.has_value(), reader.has_value()) << key;
                if (ours) {
                    EXPECT_EQ(ours->data(), reader->data()) << key;
                    EXPECT_EQ(*ours, *reader) << key;
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 2000);  // the files hold most keys asked
}

// The common case, every key in order with unknown keys between: the walk
// answers, and a section asked twice answers the same.
TEST(KeyLookup, KeysInFileOrderWithOthersBetween) {
    std::string text = "[Driver]\r\n";
    for (int k = 0; k < 40; ++k) {
        text += "Key " + std::to_string(k) + "=" + std::to_string(k) + "\r\n";
        for (int u = 0; u < k % 12; ++u)  // up to 11 others: beyond the walk's reach
            text += "Other " + std::to_string(k) + "." + std::to_string(u) + "=x\r\n";
    }
    const velkin::ini::Document file(text);
    velkin::KeyLookup lookup(file);
    for (int pass = 0; pass < 2; ++pass) {
        lookup.BeginSection("driver");
        for (int k = 0; k < 40; ++k) {
            const std::optional<std::string_view> value = lookup.Find("KEY " + std::to_string(k));
            ASSERT_TRUE(value) << k;
            EXPECT_EQ(*value, std::to_string(k));
        }
        EXPECT_FALSE(lookup.Find("Key 40"));
    }
}

// A section of thousands of keys, asked in file order and then again out of
// it: past the walk's memory of passed lines, every answer still the one
// RawValue gives (the first line of a key), none for a key it lacks.
TEST(KeyLookup, ALongSectionAskedAgainOutOfOrder) {
    std::string text = "[Big]\r\n";
    for (int i = 0; i < 3000; ++i)
        text += "Key " + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    text += "key 7=later line\r\n";
    const velkin::ini::Document doc(text);
    velkin::KeyLookup lookup(doc);
    lookup.BeginSection("Big");
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(lookup.Find("Key " + std::to_string(i)), std::to_string(i));
    for (const char* key : {"Key 7", "KEY 2999", "Key 1500", "Key 3000", "Key 0"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(lookup.Find(key), doc.RawValue("Big", key));
    }
    EXPECT_EQ(lookup.Find("Key 7"), "7");
    EXPECT_EQ(lookup.Find("Key 3000"), std::nullopt);
}
