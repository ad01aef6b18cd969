// A key of a small file is found through the index its parse made; of a
// large file, looked up once, by walking its section's lines; looked up
// again, through an index of them; past the indexes' budget, through one made
// again. Each way finds the value the reader's rules give: the first section
// of a name, the first line of a key in it, case and blanks ignored.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "profile/IniDocument.h"

namespace {

using velkin::ini::Document;

// The whole literal, NUL bytes included.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

struct Query {
    const char* section;
    const char* key;
    std::optional<std::string> raw;  // what a read of the key returns
};

struct FileCase {
    const char* what;
    std::string bytes;
    std::vector<Query> queries;
};

const std::vector<FileCase>& Files() {
    static const std::vector<FileCase> files = {
        {"a key twice, a section twice",
         "[A]\r\nk=1\r\nK=2\r\n[a]\r\nk=3\r\nx=4\r\n",
         {{"A", "k", "1"}, {"a", "K", "1"}, {"A", "x", std::nullopt}}},
        {"case and blanks around names",
         "  [ Sec One ]  \r\n  Key One  =  v1  \r\nKEY TWO=\"q\"\r\n",
         {{"sec one", "key one", "v1"},
          {"SEC ONE", "Key Two", "\"q\""},
          {"Sec", "Key One", std::nullopt}}},
        {"a key before the first section",
         "Loose=1\r\n[S]\r\nLoose=2\r\n",
         {{"", "loose", "1"}, {"S", "Loose", "2"}}},
        {"a missing section and a missing key",
         "; Commented=1\r\n[S]\r\na=1\r\n",
         {{"Nope", "a", std::nullopt},
          {"S", "b", std::nullopt},
          {"S", "; Commented", std::nullopt},
          {"", "Commented", std::nullopt}}},
        {"blanks before a header whose comment holds '='",
         "[S]\r\na=1\r\n   [T] ; x=y\r\nb=2\r\n",
         {{"S", "a", "1"},
          {"S", "[T] ; x", std::nullopt},
          {"T", "b", "2"},
          {"S", "b", std::nullopt}}},
        {"CR and LF line endings, a last line unended",
         "[S]\ra=1\rb=2\n[T]\nc=",
         {{"S", "a", "1"}, {"s", "B", "2"}, {"T", "c", ""}}},
        {"names to the first and to the last ']'",
         "[X] see [y]\r\nk=1\r\n[[Z]]\r\nk=2\r\n",
         {{"X", "k", "1"}, {"X] see [y", "k", "1"}, {"[Z]", "k", "2"}, {"[Z", "k", "2"}}},
        {"a NUL ends a line's text",
         Bytes("[S]\r\na=1\0junk\r\nb\0=2\r\nc=3\r\n"),
         {{"S", "a", "1"}, {"S", "b", std::nullopt}, {"S", "c", "3"}}},
        {"a byte-order mark, comments and stars kept",
         "\xEF\xBB\xBF[S]\r\na=1 // one\r\nb=***\r\n",
         {{"S", "a", "1 // one"}, {"S", "b", "***"}}},
        {"brackets inside lines, and a '[' line that is no header",
         "[S]\r\nx[1]=2\r\n[Open\r\nk=1\r\n  [T]\r\nk=3\r\n",
         {{"S", "x[1]", "2"}, {"S", "k", "1"}, {"Open", "k", std::nullopt}, {"T", "k", "3"}}},
        {"a header cut by a NUL is none",
         Bytes("[S]\r\nk=1\r\n[T\0]\r\nk=2\r\n[U]\r\nk=3\r\n"),
         {{"S", "k", "1"}, {"T", "k", std::nullopt}, {"U", "k", "3"}}},
        {"a name that begins another, and an empty name",
         "[S]\r\nkey2=1\r\nkey x=2\r\nkey\t=3\r\n=4\r\n",
         {{"S", "key", "3"}, {"S", "KEY X", "2"}, {"S", "", "4"}, {"S", "ke", std::nullopt}}},
        {"a last line without its ending, and a header as the last line",
         "[S]\r\na=1\r\n[T]",
         {{"S", "a", "1"}, {"T", "a", std::nullopt}}},
    };
    return files;
}

// The file made large with a last section of its own: more key lines than
// a parse indexes.
std::string Large(const std::string& bytes) {
    std::string large = bytes;
    if (!large.empty() && large.back() != '\n' && large.back() != '\r')
        large += "\r\n";
    large += "[Zz Padding]\n";
    for (int i = 0; i < 70000; ++i)
        large += "p=1\n";
    return large;
}

std::optional<std::string> Copy(std::optional<std::string_view> value) {
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

TEST(LazyLookup, WalkAndIndexFindWhatTheReaderRulesGive) {
    for (const FileCase& file : Files()) {
        SCOPED_TRACE(file.what);
        const std::string large = Large(file.bytes);
        // Every section looked up twice first: each query goes through an
        // index made on the way.
        const Document indexed(large);
        for (const Query& q : file.queries) {
            (void)indexed.RawValue(q.section, q.key);
            (void)indexed.RawValue(q.section, q.key);
        }
        for (const Query& q : file.queries) {
            SCOPED_TRACE(std::string(q.section).append(" / ").append(q.key));
            const Document small(file.bytes);  // indexed by its parse
            const Document fresh(large);       // its first look-up: a walk
            EXPECT_EQ(Copy(small.RawValue(q.section, q.key)), q.raw);
            EXPECT_EQ(Copy(fresh.RawValue(q.section, q.key)), q.raw);
            EXPECT_EQ(Copy(indexed.RawValue(q.section, q.key)), q.raw);
        }
    }
}

// An image read lazily finds its keys by walking the lines, without a
// parse: the values, the lines and the rewrites it gives are the parse's.
TEST(LazyLookup, ALazyReadFindsWhatTheParseFinds) {
    using velkin::ini::Reading;
    for (const FileCase& file : Files()) {
        SCOPED_TRACE(file.what);
        const Document parsed(file.bytes);
        for (const Query& q : file.queries) {
            SCOPED_TRACE(std::string(q.section).append(" / ").append(q.key));
            Document lazy(file.bytes, Reading::Lazy);
            EXPECT_EQ(Copy(lazy.RawValue(q.section, q.key)), q.raw);
            EXPECT_EQ(Copy(lazy.WholeValue(q.section, q.key)),
                      Copy(parsed.WholeValue(q.section, q.key)));
            const auto line = lazy.FindLine(q.section, q.key);
            const auto parsedLine = parsed.FindLine(q.section, q.key);
            ASSERT_EQ(line.has_value(), parsedLine.has_value());
            if (line) {
                EXPECT_EQ(line->section, parsedLine->section);
                EXPECT_EQ(line->key, parsedLine->key);
                EXPECT_EQ(line->value, parsedLine->value);
            }
            EXPECT_FALSE(lazy.Parsed());  // found by the walk
            EXPECT_TRUE(lazy.Usable());
            EXPECT_EQ(lazy.TextEncoding(), parsed.TextEncoding());
            // The same rewrite: a value replaced on the line found (lazily),
            // a key added (through the parse), a line taken out.
            for (const bool remove : {false, true}) {
                Document again(file.bytes, Reading::Lazy);
                const std::vector<Document::Edit> edits = {{q.section, q.key, "new value", remove}};
                const auto rewrite = again.WithEdits(edits);
                const auto expected = parsed.WithEdits(edits);
                ASSERT_EQ(rewrite.has_value(), expected.has_value());
                if (!rewrite)
                    continue;
                EXPECT_EQ(rewrite->bytes, expected->bytes);
                EXPECT_EQ(rewrite->linesOnly, expected->linesOnly);
                // The image follows its bytes, found again as a new parse finds them.
                again.Adopt(*rewrite);
                const Document after(expected->bytes);
                EXPECT_EQ(again.Bytes(), after.Bytes());
                EXPECT_EQ(Copy(again.RawValue(q.section, q.key)),
                          Copy(after.RawValue(q.section, q.key)));
            }
        }
        // Past a few look-ups the image parses, and goes on finding the same.
        Document many(file.bytes, Reading::Lazy);
        for (int round = 0; round < 4; ++round) {
            for (const Query& q : file.queries) {
                EXPECT_EQ(Copy(many.RawValue(q.section, q.key)), q.raw);
                const std::string other =
                    std::string(q.section).append(" ").append(std::to_string(round));
                EXPECT_EQ(Copy(many.RawValue(other, q.key)), Copy(parsed.RawValue(other, q.key)));
            }
        }
        EXPECT_TRUE(many.Parsed());
        EXPECT_EQ(many.KeyLines().size(), parsed.KeyLines().size());
    }
}

// A lazy image refuses what the parse refuses: a file of so many tiny
// lines that it cannot be a profile; and keeps one of many lines that the
// parse keeps (blank lines cost no records).
TEST(LazyLookup, ALazyReadRefusesTheFilesTheParseRefuses) {
    std::string tiny = "[S]\n";
    std::string blanks = "[S]\na=1\n";
    for (int i = 0; i < 300000; ++i) {
        tiny += "a=\n";
        blanks += "\n";
    }
    for (const std::string* bytes : {&tiny, &blanks}) {
        const Document parsed(*bytes);
        const Document lazy(*bytes, velkin::ini::Reading::Lazy);
        EXPECT_EQ(lazy.Usable(), parsed.Usable());
        EXPECT_EQ(Copy(lazy.RawValue("S", "a")), Copy(parsed.RawValue("S", "a")));
        EXPECT_EQ(lazy.BytesShape(), parsed.BytesShape());
    }
    EXPECT_FALSE(Document(tiny).Usable());
    EXPECT_TRUE(Document(blanks).Usable());
}

TEST(LazyLookup, IndexesThatWentAreMadeAgainAndAWriteMovesTheKeptOnes) {
    // More key lines than the indexes hold together: looking up every
    // section twice, and then again in another order, drops and remakes them.
    std::string bytes;
    constexpr int kSections = 300, kKeys = 1000;
    // Built piece by piece: GCC 12 misreports the operator+ form (-Wrestrict).
    const auto name = [](char letter, int number) {
        std::string text(1, letter);
        return text.append(std::to_string(number));
    };
    for (int s = 0; s < kSections; ++s) {
        bytes.append("[").append(name('S', s)).append("]\n");
        for (int k = 0; k < kKeys; ++k)
            bytes.append(name('K', k))
                .append("=")
                .append(std::to_string(s * kKeys + k))
                .append("\n");
    }
    Document doc(bytes);
    const auto value = [&](int s, int k) {
        const auto raw = doc.RawValue(name('s', s), name('k', k));
        return raw ? std::string(*raw) : std::string("(absent)");
    };
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kSections; ++i) {
            const int s = round == 1 ? kSections - 1 - i : (i * 7) % kSections;
            const int k = (i * 13 + round) % kKeys;
            ASSERT_EQ(value(s, k), std::to_string(s * kKeys + k)) << s << " " << k;
            ASSERT_EQ(value(s, kKeys - 1 - k), std::to_string(s * kKeys + kKeys - 1 - k));
        }
    }
    // A write of lines only moves the offsets of the indexes kept.
    const auto rewrite = doc.WithEdits({{"S0", "K0", "a much longer value than before"}});
    ASSERT_TRUE(rewrite);
    doc.Adopt(*rewrite);
    EXPECT_EQ(value(0, 0), "a much longer value than before");
    for (int s : {0, 1, 150, 298, 299})
        EXPECT_EQ(value(s, 999), std::to_string(s * kKeys + 999)) << s;
}

}  // namespace

namespace {

// The shape the parse works out on its way equals the shape of the bytes
// worked out alone, for lines of every kind and every line ending.
TEST(LazyLookup, ParseGivesTheShapeOfTheBytes) {
    const std::vector<std::string> files = {
        "",
        "\r\n\r\n  \t\r\n",
        "[S]\r\na=1\r\n",
        "a=1\nb=2\n",
        "\xEF\xBB\xBF[S]\ra=1\r",
        "[S]\r\r\na=1\n\r",
        Bytes("// profile \0\x01\x02\r\n[S]\r\nk=\0v\r\n"),
        Bytes("[S\0]\r\nx\0=1\r\n\x01\x02=3\r\n\x05\x06\r\n\x07\r\n"),
        "\x01\x02\x03\r\n\x04\x05\r\n[S]\r\n",
        "[S]  \r\n  a = 1  \r\n;c\r\n#d\r\n//e\r\nplain text\r\nmore text\r\n",
        // Lines of other data around a header, their endings mixed: at the
        // edge of what a count of the line endings alone can tell.
        "[S]\r\nxx\r\nyy\r\nzz\rww",
        "[S]\r\nxx\r\nyy\rzz\rww",
        "[S]\rxx",
        "[S]\rxx\ryy",
        "xx\nyy\n[S]\n",
        "xx\r\nyy\r\nzz\r\n",
        "\xEF\xBB\xBF\nxx\r\n[S]\r\nyy",
        "  [S] \r\nxx\nyy\r\n",
    };
    for (const std::string& bytes : files) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        EXPECT_EQ(Document(bytes).BytesShape(), velkin::ini::ProfileShape(bytes));
        EXPECT_EQ(Document(bytes, velkin::ini::Reading::Lazy).BytesShape(),
                  velkin::ini::ProfileShape(bytes));
    }
}

}  // namespace
