// The key lines of a parsed file in file order: a key the list names is one
// the reader parsed as a key, and a line a read never takes for a key is not
// in the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/IniDocument.h"

namespace {

std::vector<std::string> Listed(std::string_view bytes) {
    std::vector<std::string> listed;
    const velkin::ini::Document doc{std::string(bytes)};
    for (const velkin::ini::Document::KeyLine& line : doc.KeyLines())
        listed.push_back(std::string(line.section) + "|" + std::string(line.key) + "|" +
                         std::string(line.value));
    return listed;
}

// The whole literal, NUL bytes included.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> listed;
};

}  // namespace

TEST(KeyLines, ListsKeysInFileOrderByTheReadersRules) {
    const Case cases[] = {
        {"blanks, comments and lines without '='",
         "; top\r\n[ S ]\r\n  B = \"2\" // two \r\n;A=1\r\nJunk line\r\n\r\nA=1\r\n",
         {"S|B|\"2\" // two", "S|A|1"}},
        {"keys before the first header", "K=0\r\n[S]\r\nA=\r\n", {"|K|0", "S|A|"}},
        {"text after the closing bracket", "[Driver] ; note [x]\r\nA=1\r\n", {"Driver|A|1"}},
        {"no closing bracket: not a header", "[S]\r\n[Open\r\nC=3\r\n", {"S|C|3"}},
        {"CR, LF and CRLF all end lines",
         "[S]\rA=1\nB=2\r\n[T]\n\rC=3",
         {"S|A|1", "S|B|2", "T|C|3"}},
        {"a NUL ends what a line says",
         Bytes("[S]\r\nA=1\0x=2\r\n\0B=3\r\nC=4"),
         {"S|A|1", "S|C|4"}},
        {"a UTF-8 byte-order mark is skipped", "\xEF\xBB\xBF[S]\r\nA=1\r\n", {"S|A|1"}},
        {"UTF-16 text holds no key a reader finds", Bytes("\xFF\xFE[\0S\0]\0\r\0\n\0"), {}},
        {"repeated sections and keys are listed as they stand",
         "[S]\r\nA=1\r\nA=2\r\n[s]\r\nB=3\r\n",
         {"S|A|1", "S|A|2", "s|B|3"}},
        {"a line split at its first '='",
         "[M]\r\nNet Data Rate Max==\"5\"\r\n",
         {"M|Net Data Rate Max|=\"5\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Listed(c.bytes), c.listed);
    }
}

// The profile listing takes a line for the one a read finds when the read
// returns this very text: the two parses must cut a value at the same bytes.
TEST(KeyLines, ValuesAreTheTextsAReadReturns) {
    const std::string bytes = Bytes(
        "\xEF\xBB\xBF Top = 1 \r\n[ S ] x\r\n\tA\t=\t\"a\" // c\t\r\nB=\r\nC =  \rD=x\0y\n"
        "[T]\nE==e\r\nF='f'\x0B\r\nG");
    const velkin::ini::Document doc(bytes);
    const std::vector<velkin::ini::Document::KeyLine> lines = doc.KeyLines();
    ASSERT_EQ(lines.size(), 7u);
    for (const velkin::ini::Document::KeyLine& line : lines) {
        SCOPED_TRACE(std::string(line.section) + "|" + std::string(line.key));
        const auto read = doc.RawValue(line.section, line.key);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->data(), line.value.data());
        EXPECT_EQ(read->size(), line.value.size());
    }
}

// Lines are cut by a scan of eight bytes at a time: a line break, a NUL, an
// '=' or a ']' is found at every place within such a word, and bytes whose
// low seven bits spell one of them (0x8D is CR's, 0x8A LF's, 0x80 NUL's,
// 0xBD '=''s, 0xDD ']''s) are never taken for it.
TEST(KeyLines, EveryByteIsFoundWhereverItStandsInAWord) {
    const std::string lookalikes = "\x8D\x8A\x80\xBD\xDD";
    for (std::size_t length = 0; length < 20; ++length) {
        std::string filler;
        for (std::size_t i = 0; i < length; ++i)
            filler += lookalikes[i % lookalikes.size()];
        for (const char* end : {"\r\n", "\n", "\r"}) {
            SCOPED_TRACE("filler of " + std::to_string(length) + " bytes, line end " +
                         (end[0] == '\n' ? "LF"
                          : end[1]       ? "CRLF"
                                         : "CR"));
            const std::string bytes = "[S" + filler + "]" + filler + end + "K" + filler + "=V" +
                                      filler + end + "N=v" + filler + std::string(1, '\0') +
                                      filler + "=x" + end + filler + end + "B=2";
            EXPECT_EQ(Listed(bytes), (std::vector<std::string>{
                                         "S" + filler + "|K" + filler + "|V" + filler,
                                         "S" + filler + "|N|v" + filler, "S" + filler + "|B|2"}));
            // The header stands on a line of its own only after a real line end.
            const std::string before(length, 'a');
            EXPECT_EQ(velkin::ini::ProfileShape(before + end + "[S]" + end + "K=1" + end),
                      velkin::ini::Shape::Profile);
            EXPECT_EQ(velkin::ini::ProfileShape(before + filler + "[S]" + end + "K=1" + end),
                      length == 0 ? velkin::ini::Shape::Profile : velkin::ini::Shape::NoSection);
        }
    }
}
