// velkin-cli with files under any name, and with profiles in other code
// pages: every row of the path cases read and written through its
// arguments (wide text on Windows); values decoded for JSON in the code page
// named by --encoding; names and values given converted to it, or refused
// when it lacks a character; bad paths named in full in the message.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "PathCases.h"
#include "RunProgram.h"
#include "TestFiles.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testsupport::Utf8;

std::string U8(const char8_t* text) {
    return std::string(reinterpret_cast<const char*>(text));
}

class CliPaths : public ::testing::Test {
protected:
    ProgramResult Cli(const std::vector<std::string>& args) const {
        return RunProgram(VelkinCliPath(), args, m_folder.Path());
    }
    fs::path Make(const fs::path& path, const std::string& bytes) const {
        testsupport::WriteBytes(path, bytes);
        return path;
    }
    const fs::path& Folder() const { return m_folder.Path(); }

private:
    testsupport::ScratchFolder m_folder{"velkin-cli-paths"};
};

const std::string kProfile =
    "[Driver]\r\nDriver Name=\"Alex\" // me\r\n[Chat]\r\nQuick Chat #1=Hi\r\n";

TEST_F(CliPaths, EveryNameIsReadAndWrittenThroughTheArguments) {
    for (const testsupport::PathCase& row : testsupport::PathCases()) {
        SCOPED_TRACE(row.label);
        const fs::path folder = testsupport::MakeCaseFolder(Folder(), row);
        const std::string file = Utf8(Make(folder / "Player.plr", kProfile));
        const std::string other = Utf8(Make(folder / "Other.plr", kProfile));

        ProgramResult r = Cli({"get", file, "Driver", "Driver Name"});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "Alex\n");
        r = Cli({"set", file, "Driver", "Driver Name", "Sam", "Chat", "Quick Chat #2", "Go"});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(testsupport::ReadBytes(testsupport::PathOfUtf8(file)),
                  "[Driver]\r\nDriver Name=\"Sam\" // me\r\n[Chat]\r\nQuick Chat #1=Hi\r\n"
                  "Quick Chat #2=Go\r\n");
        EXPECT_EQ(Cli({"get", file, "Chat", "Quick Chat #2"}).out, "Go\n");
        r = Cli({"diff", file, other});
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_EQ(r.out, "Driver\tDriver Name\tSam\tAlex\nChat\tQuick Chat #2\tGo\t(absent)\n");
        EXPECT_EQ(Cli({"import", "--from", other, file}).code, 0);
        EXPECT_EQ(Cli({"get", file, "Driver", "Driver Name"}).out, "Alex\n");

        // A file that is not there is named in full.
        const std::string missing = Utf8(folder / "Missing.plr");
        r = Cli({"get", missing, "Driver", "Driver Name"});
        EXPECT_EQ(r.code, 3);
        EXPECT_NE(r.err.find("\"" + missing + "\" does not exist"), std::string::npos) << r.err;
    }
}

// The same bytes read in the code page each was written in: exactly the
// characters written, in JSON (UTF-8); plain text passes the bytes as they are.
TEST_F(CliPaths, JsonDecodesValuesInTheCodePageNamed) {
    const struct {
        const char* encoding;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"windows-1251",
         "\xC6\xEE\xF0\xE0 \xCF\xE5\xF2\xF0\xEE\xE2 \xB9"
         "5",
         U8(u8"Жора Петров №5")},
        // A byte the code page leaves undefined: U+FFFD, not dropped.
        {"windows-1251", "\xC6\xEE\x98\xE0", U8(u8"Жо\uFFFDа")},
        {"windows-1250",
         "\x8A\xE1rka \xD8\xED\xE8\xE1\xF8 \xB3\xF3"
         "d\x9F",
         U8(u8"Šárka Říčář łódź")},
        {"windows-1252",
         "Ren\xE9"
         "e M\xFCller \x80",
         U8(u8"Renée Müller €")},
        {"utf-8", U8(u8"李小龍 😀"), U8(u8"李小龍 😀")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        const std::string file = Utf8(Make(
            Folder() / "coded.plr", "[Driver]\r\nDriver Name=\"" + c.bytes + "\" // " + c.bytes +
                                        "\r\n[" + c.bytes + "]\r\n" + c.bytes + "=1\r\n"));
        ProgramResult r = Cli({"list", file, "--all", "--json", "--encoding", c.encoding});
        ASSERT_EQ(r.code, 0) << r.err;
        const Json keys = Json::parse(r.out);
        bool found = false;
        for (const Json& key : keys) {
            if (key["section"] == "Driver" && key["key"] == "Driver Name") {
                EXPECT_EQ(key["value"], c.text);
                EXPECT_EQ(key["comment"], c.text);
            }
            found =
                found || (key["section"] == c.text && key["key"] == c.text && key["value"] == "1");
        }
        EXPECT_TRUE(found) << "the other key, named in that code page";
        // Given before the command too.
        EXPECT_EQ(
            Cli({"--encoding", c.encoding, "list", file, "--json", "--section", "Driver"}).code, 0);
        r = Cli({"get", file, "Driver", "Driver Name", "--encoding", c.encoding});
        EXPECT_EQ(r.out, c.bytes + "\n");
    }
    const std::string file = Utf8(Folder() / "coded.plr");
    const ProgramResult r = Cli({"list", file, "--encoding", "koi8-r"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("koi8-r"), std::string::npos) << r.err;
}

// A profile said to be UTF-8 that holds bytes no UTF-8 text holds (a code
// point past U+10FFFF, a five-byte form): JSON shows each as U+FFFD, and such
// a value given is refused. The JSON writer threw on them and the program
// aborted; the value was written.
TEST_F(CliPaths, BytesNoUtf8TextHoldsAreReplacedInJsonAndRefusedInValues) {
    const std::string bad = "a\xF4\x90\x80\x80 \xF8\x88\x80\x80\x80x";
    const std::string before = "[Driver]\r\nDriver Name=" + bad + "\r\n";
    const std::string file = Utf8(Make(Folder() / "bad-utf8.plr", before));
    const ProgramResult r =
        Cli({"list", file, "--json", "--section", "Driver", "--encoding", "utf-8"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string value;
    for (const Json& key : Json::parse(r.out)) {
        if (key["key"] == "Driver Name")
            value = key["value"];
    }
    const std::string replacement = U8(u8"\uFFFD");
    ASSERT_GE(value.size(), 3u);
    EXPECT_EQ(value.front(), 'a');
    EXPECT_EQ(value.back(), 'x');
    std::string rest = value.substr(1, value.size() - 2);
    for (const std::string& part :
         {rest.substr(0, rest.find(' ')), rest.substr(rest.find(' ') + 1)}) {
        EXPECT_FALSE(part.empty()) << value;
        for (std::size_t at = 0; at < part.size(); at += replacement.size())
            EXPECT_EQ(part.substr(at, replacement.size()), replacement) << value;
    }
#ifndef _WIN32
    // Natively an argument is its bytes (on Windows it is wide text: it
    // cannot hold them).
    const ProgramResult set =
        Cli({"set", file, "Driver", "Driver Name", "\xF4\x90\x80\x80", "--encoding", "utf-8"});
    EXPECT_EQ(set.code, 2) << set.err;
    EXPECT_NE(set.err.find("is not UTF-8 text"), std::string::npos) << set.err;
    EXPECT_EQ(testsupport::ReadBytes(testsupport::PathOfUtf8(file)), before);
#endif
}

// Names and values given are the profile's text in its code page: matched and
// written as such; a character the code page lacks is refused, never "?".
TEST_F(CliPaths, NamesAndValuesAreConvertedToTheCodePageOrRefused) {
    const std::string before =
        "[\xCF\xE8\xEB\xEE\xF2]\r\n\xC8\xEC\xFF=\xC6\xEE\xF0\xE0\r\n";  // [Пилот] Имя=Жора
    const std::string file = Utf8(Make(Folder() / "cyrillic.plr", before));
    ProgramResult r = Cli({"get", file, U8(u8"Пилот"), U8(u8"Имя"), "--encoding", "windows-1251"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "\xC6\xEE\xF0\xE0\n");
    r = Cli({"set", file, U8(u8"Пилот"), U8(u8"Имя"), U8(u8"Ёжик"), "--encoding", "windows-1251"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(testsupport::ReadBytes(testsupport::PathOfUtf8(file)),
              "[\xCF\xE8\xEB\xEE\xF2]\r\n\xC8\xEC\xFF=\xA8\xE6\xE8\xEA\r\n");

    const std::string after = testsupport::ReadBytes(testsupport::PathOfUtf8(file));
    const struct {
        std::vector<std::string> args;
        const char* character;
    } refused[] = {
        {{"set", file, "Driver", "Driver Name", U8(u8"Жора"), "--encoding", "windows-1252"}, "Ж"},
        {{"set", file, U8(u8"Пилот"), U8(u8"Имя"), U8(u8"Łukasz"), "--encoding", "windows-1251"},
         "Ł"},
        {{"set", file, U8(u8"Пилот"), U8(u8"Имя"), U8(u8"😀"), "--encoding", "windows-1251"}, "😀"},
        {{"get", file, U8(u8"Пилот"), U8(u8"Имя"), "--encoding", "windows-1250"}, "П"},
        {{"list", file, "--section", U8(u8"李"), "--encoding", "windows-1252"}, "李"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args[0] + " " + c.character);
        r = Cli(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(std::string("\"") + c.character + "\""), std::string::npos) << r.err;
        EXPECT_EQ(testsupport::ReadBytes(testsupport::PathOfUtf8(file)), after);
    }
}

// A folder, a device, a pipe, a file that vanished: refused at once, named in
// full, nothing changed.
TEST_F(CliPaths, BadPathsAreNamedInFullAndChangeNothing) {
    const fs::path folder = Folder() / fs::path(u8"Жора.plr");
    fs::create_directories(folder);
    std::vector<std::pair<std::string, const char*>> cases = {
        {Utf8(folder), "is not an ordinary file"},
        {Utf8(Folder() / fs::path(u8"Нет 😀.plr")), "does not exist"},
#ifdef _WIN32
        {"NUL", "is not an ordinary file"},
#else
        {"/dev/null", "is not an ordinary file"},
#endif
    };
#ifndef _WIN32
    const fs::path fifo = Folder() / fs::path(u8"Труба.plr");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back({Utf8(fifo), "is not an ordinary file"});
#endif
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"get", path, "Driver", "Driver Name"},
              std::vector<std::string>{"list", path},
              std::vector<std::string>{"set", path, "Driver", "Driver Name", "x"}}) {
            const auto started = std::chrono::steady_clock::now();
            const ProgramResult r = Cli(args);
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
            EXPECT_EQ(r.code, 3) << args[0];
            EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
            if (args[0] != "set") {
                EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
            }
        }
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_FALSE(fs::exists(Folder() / fs::path(u8"Нет 😀.plr")));
}

}  // namespace
