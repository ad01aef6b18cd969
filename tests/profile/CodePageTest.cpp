// The code pages a profile may be written in, converted by the system's own
// converters: iconv natively, MultiByteToWideChar and WideCharToMultiByte
// under Wine. Both must agree with these rows, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "profile/CodePage.h"

namespace {

using velkin::CodePage;

std::string U8(const char8_t* text) {
    return std::string(reinterpret_cast<const char*>(text));
}

CodePage Page(const char* name) {
    const std::optional<CodePage> page = CodePage::Named(name);
    EXPECT_TRUE(page.has_value()) << name;
    return page.value_or(CodePage::SystemAnsi());
}

TEST(CodePage, EachPageDecodesItsOwnBytesExactly) {
    const struct {
        const char* page;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"windows-1251", "\xC6\xEE\xF0\xE0 \xCF\xE5\xF2\xF0\xEE\xE2 \xB9 \x88", U8(u8"Жора Петров № €")},
        {"windows-1250", "\x8A\xE1rka \xD8\xED\xE8\xE1\xF8 \xB3\xF3" "d\x9F", U8(u8"Šárka Říčář łódź")},
        {"windows-1252", "Ren\xE9" "e \x80 \x9C\x9F caf\xE9", U8(u8"Renée € œŸ café")},
        {"windows-1253", "\xC1\xE8\xDE\xED\xE1", U8(u8"Αθήνα")},
        {"windows-1254", "\xDEi\xFEli \xD0", U8(u8"Şişli Ğ")},
        {"utf-8", U8(u8"Жора 李 😀"), U8(u8"Жора 李 😀")},
        {"windows-1252", "plain ASCII", "plain ASCII"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const CodePage page = Page(c.page);
        EXPECT_EQ(page.Name(), c.page);
        EXPECT_EQ(page.ToUtf8(c.bytes), c.text);
        EXPECT_EQ(page.FromUtf8(c.text), std::optional<std::string>(c.bytes));
    }
}

// A byte the page does not define is U+FFFD: never dropped, never a guess.
TEST(CodePage, UndefinedBytesBecomeTheReplacementCharacter) {
    const std::string r = U8(u8"\uFFFD");
    const struct {
        const char* page;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"windows-1252", "a\x81" "b\x8D\x8F\x90\x9D" "c", "a" + r + "b" + r + r + r + r + "c"},
        {"windows-1251", "\x98", r},
        {"windows-1253", "\xAA\xD2\xFF", r + r + r},
        {"utf-8", "ok \xC3 \xFF", "ok " + r + " " + r},
        // A NUL that ends the text right after a character cut short is
        // kept (Wine's own converter dropped it).
        {"utf-8", std::string("\xF0\x9F\0", 3), r + std::string("\0", 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(Page(c.page).ToUtf8(c.bytes), c.text);
    }
}

// A character the page lacks has no bytes: no '?', no look-alike ("A" for
// "Ā", which a best-fit conversion would give).
TEST(CodePage, ACharacterThePageLacksIsRefusedNotReplaced) {
    const struct {
        const char* page;
        const char8_t* text;
    } cases[] = {
        {"windows-1252", u8"Жора"},
        {"windows-1252", u8"Ā"},
        {"windows-1252", u8"😀"},
        {"windows-1251", u8"é"},
        {"windows-1250", u8"ß€Ж"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(c.text));
        EXPECT_EQ(Page(c.page).FromUtf8(U8(c.text)), std::nullopt);
    }
    EXPECT_EQ(Page("windows-1252").FromUtf8("not UTF-8: \xE9"), std::nullopt);
}

// Bytes that look like UTF-8 but are none: a code point past U+10FFFF, a
// five-byte form, half of a UTF-16 pair, an overlong form. Read, each is
// U+FFFD (how many of them each makes is the converter's choice; JSON
// refuses anything else); given, none has bytes in any page. The UTF-8
// page let the first three through both ways, and JSON of them threw.
TEST(CodePage, SequencesNoUtf8HoldsAreNeitherReadNorStored) {
    const std::string r = U8(u8"\uFFFD");
    for (const char* bytes : {"\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xF8\x88\x80\x80\x80",
                              "\xED\xA0\x80", "\xC0\xAF"}) {
        const std::string bad = bytes;
        SCOPED_TRACE(testing::PrintToString(bad));
        for (const char* name : {"utf-8", "windows-1252"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(Page(name).FromUtf8("a" + bad + "x"), std::nullopt);
        }
        std::string middle = Page("utf-8").ToUtf8("a" + bad + "x");
        ASSERT_GE(middle.size(), 2 + r.size());
        EXPECT_EQ(middle.front(), 'a');
        EXPECT_EQ(middle.back(), 'x');
        middle = middle.substr(1, middle.size() - 2);
        for (std::size_t at = 0; at < middle.size(); at += r.size())
            EXPECT_EQ(middle.substr(at, r.size()), r) << testing::PrintToString(middle);
    }
}

TEST(CodePage, OnlyTheNamedPagesAreKnown) {
    for (const char* name : {"windows-1250", "WINDOWS-1258", "utf-8", "UTF-8"})
        EXPECT_TRUE(CodePage::Named(name).has_value()) << name;
    for (const char* name : {"windows-1249", "windows-1259", "windows-125", "cp1252", "latin1", ""})
        EXPECT_FALSE(CodePage::Named(name).has_value()) << name;
}

}  // namespace
