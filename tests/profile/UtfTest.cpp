// The one UTF-8 <-> UTF-16 converter: what every caller relies on, above
// all for text that is no UTF-8 or no UTF-16 (a profile's odd bytes, a file
// name holding half of a pair). Read for a person, each piece that is no
// character is one U+FFFD and nothing else is lost; read exactly, the text
// is refused. Under Wine the system's converters, which the program used
// before, must agree on every row of text.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <string>
#include <vector>

#include "profile/Utf.h"

namespace {

using velkin::Utf16String;
using velkin::Utf16Unit;

constexpr Utf16Unit R = 0xFFFD;

Utf16String Units(std::initializer_list<unsigned> units) {
    Utf16String text;
    for (const unsigned unit : units)
        text.push_back(static_cast<Utf16Unit>(unit));
    return text;
}

struct Utf8Row {
    std::string bytes;
    Utf16String wide;  // as read for a person
    bool exact;        // whether the bytes are UTF-8
};

const std::vector<Utf8Row>& Utf8Rows() {
    static const std::vector<Utf8Row> rows = {
        {"", {}, true},
        {std::string("a\0b", 3), Units({'a', 0, 'b'}), true},
        {std::string("\0", 1), Units({0}), true},
        {"\xC3\xA9", Units({0xE9}), true},
        {"\xD0\x96 \xE6\x9D\x8E", Units({0x416, ' ', 0x674E}), true},
        {"\xF0\x9F\x98\x80", Units({0xD83D, 0xDE00}), true},
        {"\xF4\x8F\xBF\xBF", Units({0xDBFF, 0xDFFF}), true},
        {"\xEF\xBF\xBD", Units({R}), true},
        // A character cut short: one U+FFFD for what there is of it.
        {"\xC3", Units({R}), false},
        {"ok \xC3 x", Units({'o', 'k', ' ', R, ' ', 'x'}), false},
        {"\xE2\x82", Units({R}), false},
        {"\xE2\x82"
         "A",
         Units({R, 'A'}), false},
        {"\xF0\x9F\x98", Units({R}), false},
        {std::string("\xF0\x9F\0", 3), Units({R, 0}), false},
        // Bytes that begin no character: one U+FFFD each.
        {"\xFF", Units({R}), false},
        {"\x80\x80", Units({R, R}), false},
        {"a\xBF"
         "b",
         Units({'a', R, 'b'}), false},
        // An overlong form, a half of a UTF-16 pair, past U+10FFFF, five bytes.
        {"\xC0\xAF", Units({R, R}), false},
        {"\xE0\x80\xAF", Units({R, R, R}), false},
        {"\xED\xA0\x80", Units({R, R, R}), false},
        {"\xF4\x90\x80\x80", Units({R, R, R, R}), false},
        {"\xF8\x88\x80\x80\x80", Units({R, R, R, R, R}), false},
    };
    return rows;
}

struct Utf16Row {
    Utf16String wide;
    std::string text;  // as read for a person
    bool exact;        // whether it holds no lone half of a pair
};

const std::vector<Utf16Row>& Utf16Rows() {
    static const std::vector<Utf16Row> rows = {
        {{}, "", true},
        {Units({'a', 0, 'b'}), std::string("a\0b", 3), true},
        {Units({0xE9, 0x416}), "\xC3\xA9\xD0\x96", true},
        {Units({0xD83D, 0xDE00}), "\xF0\x9F\x98\x80", true},
        {Units({0xFFFD}), "\xEF\xBF\xBD", true},
        // Lone halves, each one U+FFFD; the character after one is kept.
        {Units({0xD83D}), "\xEF\xBF\xBD", false},
        {Units({0xDE00}), "\xEF\xBF\xBD", false},
        {Units({0xDE00, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD", false},
        {Units({0xD83D, 'x'}), "\xEF\xBF\xBDx", false},
        {Units({0xD83D, 0xD83D, 0xDE00}), "\xEF\xBF\xBD\xF0\x9F\x98\x80", false},
        {Units({'a', 0xDBFF, 0, 'b'}), std::string("a\xEF\xBF\xBD\0b", 6), false},
    };
    return rows;
}

TEST(Utf, Utf8ReadsAsUtf16WithEachBadPieceReplacedOrRefused) {
    for (std::size_t i = 0; i < Utf8Rows().size(); ++i) {
        const Utf8Row& row = Utf8Rows()[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + testing::PrintToString(row.bytes));
        EXPECT_EQ(velkin::Wide(row.bytes), row.wide);
        EXPECT_EQ(velkin::IsUtf8(row.bytes), row.exact);
        EXPECT_EQ(velkin::WideExact(row.bytes),
                  row.exact ? std::optional<Utf16String>(row.wide) : std::nullopt);
        // The same rule without UTF-16 in between, and back: UTF-8 text is kept.
        EXPECT_EQ(velkin::ReadableUtf8(row.bytes), velkin::Utf8(row.wide));
        if (row.exact) {
            EXPECT_EQ(velkin::Utf8Exact(row.wide), std::optional<std::string>(row.bytes));
        }
    }
}

TEST(Utf, Utf16ReadsAsUtf8WithEachLoneHalfReplacedOrRefused) {
    for (std::size_t i = 0; i < Utf16Rows().size(); ++i) {
        const Utf16Row& row = Utf16Rows()[i];
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(velkin::Utf8(row.wide), row.text);
        EXPECT_EQ(velkin::Utf8Exact(row.wide),
                  row.exact ? std::optional<std::string>(row.text) : std::nullopt);
        if (row.exact) {
            EXPECT_EQ(velkin::Wide(row.text), row.wide);
        }
    }
}

TEST(Utf, TheLengthOfTheFirstCharacter) {
    const struct {
        std::string text;
        std::size_t length;
    } cases[] = {
        {"", 0},
        {"a\xC3", 1},
        {std::string("\0", 1), 1},
        {"\xC3\xA9x", 2},
        {"\xC3", 0},
        {"\xE6\x9D\x8E", 3},
        {"\xE0\x9F\xBF", 0},
        {"\xF0\x9F\x98\x80", 4},
        {"\xF4\x90\x80\x80", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(velkin::Utf8CharacterLength(c.text), c.length) << testing::PrintToString(c.text);
}

#ifdef _WIN32
// The converters the program called before: every row must come out as it did.
std::wstring SystemWide(const std::string& bytes) {
    if (bytes.empty())
        return {};
    const int size = static_cast<int>(bytes.size());
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string SystemUtf8(const std::wstring& wide) {
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    std::string text(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size,
                                                                  nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), static_cast<int>(text.size()),
                        nullptr, nullptr);
    return text;
}

// Text converts as it did, row by row. Bytes that are no UTF-8 are not
// compared: how many U+FFFD a bad piece makes is each converter's choice
// (Wine's makes fewer for an overlong form, a half of a pair or a code point
// past U+10FFFF), and Wine's drops a NUL that ends the text right after a
// character cut short, which this one keeps.
TEST(Utf, TheSystemsConvertersAgreeOnTextAndOnLoneHalves) {
    for (std::size_t i = 0; i < Utf8Rows().size(); ++i) {
        if (Utf8Rows()[i].exact) {
            EXPECT_EQ(SystemWide(Utf8Rows()[i].bytes), Utf8Rows()[i].wide) << "UTF-8 row " << i;
        }
    }
    for (std::size_t i = 0; i < Utf16Rows().size(); ++i)
        EXPECT_EQ(SystemUtf8(Utf16Rows()[i].wide), Utf16Rows()[i].text) << "UTF-16 row " << i;
}
#endif

}  // namespace
