// A key's address in its two forms: its place, and its names compared as a
// reader of the file matches them (blanks around them, ASCII case and a
// key's trailing '=' run do not count; 8-bit letters only equal themselves).
// The order is what the history's and the presets' maps go by: a lookup must
// find every spelling of a key, and one place or name never another's.
#include <gtest/gtest.h>

#include <compare>
#include <map>
#include <string>

#include "model/KeyRef.h"

using velkin::KeyRef;

namespace {

const char* Word(std::strong_ordering order) {
    if (order == std::strong_ordering::less)
        return "less";
    if (order == std::strong_ordering::greater)
        return "greater";
    return "equal";
}

}  // namespace

TEST(KeyRef, EachFormComparesAsAReaderMatchesAndThePlacesComeFirst) {
    struct Case {
        const char* name;
        KeyRef a;
        KeyRef b;
        std::strong_ordering order;
    };
    const Case cases[] = {
        {"one place", KeyRef{2, 5}, KeyRef{2, 5}, std::strong_ordering::equal},
        {"the key within a section", KeyRef{2, 5}, KeyRef{2, 6}, std::strong_ordering::less},
        {"the section before the key", KeyRef{1, 9}, KeyRef{2, 0}, std::strong_ordering::less},
        {"no place is a name", KeyRef{0, 0}, KeyRef::Named("", ""), std::strong_ordering::less},
        {"the two forms of one key are two values", KeyRef{1, 1},
         KeyRef::Named("Driver", "Driver Name"), std::strong_ordering::less},
        {"one spelling", KeyRef::Named("Driver", "Driver Name"),
         KeyRef::Named("Driver", "Driver Name"), std::strong_ordering::equal},
        {"ASCII case", KeyRef::Named("LEAGUE", "SERVER TAG"), KeyRef::Named("League", "Server Tag"),
         std::strong_ordering::equal},
        {"blanks around the names", KeyRef::Named(" League\t", "  Server Tag "),
         KeyRef::Named("League", "Server Tag"), std::strong_ordering::equal},
        {"a key's trailing '=' run", KeyRef::Named("League", "Server Tag=="),
         KeyRef::Named("League", "Server Tag"), std::strong_ordering::equal},
        {"blanks inside a name count", KeyRef::Named("League", "ServerTag"),
         KeyRef::Named("League", "Server Tag"), std::strong_ordering::greater},
        {"8-bit letters are not folded", KeyRef::Named("Pr\xC4", "k"), KeyRef::Named("Pr\xE4", "k"),
         std::strong_ordering::less},
        {"the section before the key, folded", KeyRef::Named("a", "Z"), KeyRef::Named("B", "a"),
         std::strong_ordering::less},
        {"the key, folded", KeyRef::Named("Own", "apple"), KeyRef::Named("own", "Banana"),
         std::strong_ordering::less},
        {"a name before a longer one", KeyRef::Named("Own", "Tag"), KeyRef::Named("Own", "Tag 2"),
         std::strong_ordering::less},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(Word(c.a <=> c.b), Word(c.order));
        // The other way round, the order reversed.
        EXPECT_STREQ(Word(c.b <=> c.a), Word(0 <=> (c.a <=> c.b)));
        EXPECT_EQ(c.a == c.b, c.order == std::strong_ordering::equal);
    }
}

TEST(KeyRef, AMapFindsAKeyByAnySpellingAndKeepsTheOneItWasGiven) {
    std::map<KeyRef, int> keys;
    keys[KeyRef::Named("League", "Server Tag")] = 1;
    keys[KeyRef{9, 3}] = 2;
    keys[KeyRef::Named("LEAGUE ", "server tag=")] += 10;
    keys[KeyRef::Named("Own", "Server Tag")] = 3;
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys.at(KeyRef::Named("league", "SERVER TAG")), 11);
    EXPECT_EQ(keys.at(KeyRef{9, 3}), 2);
    EXPECT_EQ(keys.count(KeyRef{3, 9}), 0u);
    EXPECT_EQ(keys.begin()->first, (KeyRef{9, 3}));
    const KeyRef& named = std::next(keys.begin())->first;
    ASSERT_TRUE(named.ByName());
    EXPECT_EQ(named.SectionName(), "League");
    EXPECT_EQ(named.KeyName(), "Server Tag");
    EXPECT_FALSE(keys.begin()->first.ByName());
    EXPECT_EQ(keys.begin()->first.Section(), 9);
    EXPECT_EQ(keys.begin()->first.Key(), 3);
}
