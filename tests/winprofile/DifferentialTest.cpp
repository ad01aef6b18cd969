// The same calls through our profile-file access and through the platform's
// GetPrivateProfileStringA / GetPrivateProfileIntA / WritePrivateProfileStringA,
// each on its own copy of the same file, must give the same results. The
// platform rewrites a whole file into its own normal form on every change
// (CRLF, no blank lines, no blanks around '='), while ours changes one value:
// file bytes are compared only for files already in that form, otherwise the
// content as the platform itself parses it. Where ours differs on purpose
// (a line keeps its quotes and comment; what cannot be read back, and a file
// that is no profile, are refused) the difference is listed as known.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "profile/ProfileAccess.h"

// GCC 12 reports a false overlap in "text" + std::string once inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace {

namespace fs = std::filesystem;

using testsupport::ReadBytes;
using testsupport::WriteBytes;

// Section -> key -> value, as the platform enumerates and reads a file.
std::string PlatformView(const std::string& path) {
    std::vector<char> names(1 << 16);
    std::string view;
    const DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", names.data(),
                                             static_cast<DWORD>(names.size()), path.c_str());
    for (const char* s = names.data(); s < names.data() + n && *s; s += std::strlen(s) + 1) {
        view += "[" + std::string(s) + "]\n";
        std::vector<char> keys(1 << 16);
        const DWORD k = GetPrivateProfileStringA(s, nullptr, "", keys.data(),
                                                 static_cast<DWORD>(keys.size()), path.c_str());
        for (const char* key = keys.data(); key < keys.data() + k && *key;
             key += std::strlen(key) + 1) {
            char value[4096];
            GetPrivateProfileStringA(s, key, "***", value, sizeof value, path.c_str());
            view += std::string(key) + "=" + value + "\n";
        }
    }
    return view;
}

class Differential : public ::testing::Test {
protected:
    void SetUp() override {
        m_ours = (m_folder / "ours.ini").string();
        m_platform = (m_folder / "platform.ini").string();
    }

    void Start(const std::string& bytes) {
        WriteBytes(m_ours, bytes);
        WriteBytes(m_platform, bytes);
    }

    // Both sides read; the results must agree.
    void CompareRead(const char* section, const char* key, int size = 512) {
        std::string ours(static_cast<std::size_t>(size), '\x01');
        std::string platform(static_cast<std::size_t>(size), '\x01');
        const int a =
            velkin::ProfileReadString(section, key, "***", ours.data(), size, m_ours.c_str());
        const int b = static_cast<int>(GetPrivateProfileStringA(
            section, key, "***", platform.data(), static_cast<DWORD>(size), m_platform.c_str()));
        EXPECT_EQ(a, b) << "read [" << section << "] " << key << " size " << size;
        EXPECT_STREQ(ours.c_str(), platform.c_str()) << "read [" << section << "] " << key;
        EXPECT_EQ(
            velkin::ProfileReadInt(section, key, 42, m_ours.c_str()),
            static_cast<std::int32_t>(GetPrivateProfileIntA(section, key, 42, m_platform.c_str())))
            << "read int [" << section << "] " << key;
    }

    // Both sides write; results agree, then the files (bytes when `normalForm`).
    void CompareWrite(const char* section, const char* key, const char* value, bool normalForm) {
        const bool a = velkin::ProfileWriteString(section, key, value, m_ours.c_str());
        const bool b = WritePrivateProfileStringA(section, key, value, m_platform.c_str()) != FALSE;
        EXPECT_EQ(a, b) << "write [" << section << "] " << key << "=" << value;
        if (normalForm)
            EXPECT_EQ(ReadBytes(m_ours), ReadBytes(m_platform))
                << "write [" << section << "] " << key << "=" << value;
        else
            EXPECT_EQ(PlatformView(m_ours), PlatformView(m_platform))
                << "write [" << section << "] " << key << "=" << value;
    }

    testsupport::ScratchFolder m_folder{"velkin-diff"};
    std::string m_ours;
    std::string m_platform;
};

struct Case {
    std::string file;
    const char* section;
    const char* key;
    const char* value;  // null: read only
};

TEST_F(Differential, TableOfOrdinaryFiles) {
    const std::vector<Case> cases = {
        {"[Driver]\r\nPlayer Name=Bob\r\n", "DRIVER", "player name", "Ann"},
        {"[Driver]\r\n  Player Name  =  Bob  \r\n\tTabbed\t=\tT\t\r\n", " Driver ", "Tabbed", "U"},
        {"[ DRIVING AIDS ]\r\nSteering Help=\"1\" // on\r\nBrake Help=0\r\n", "Driving Aids",
         "Brake Help", "2"},
        {"[S]\nA=1\nB=2\n[T]\nC=3\n", "T", "C", "4"},
        {"[S]\rA=1\rB=2\r[T]\rC=3\r", "S", "B", "5"},
        {"[S]\r\nA=1\nB=2\r\nC=3\rD=4", "S", "D", "6"},
        {"[S]\r\nA=\"abc\"\r\nB='x'\r\nC=\"a\"b\"\r\nD=\"1\" // note\r\n", "S", "A", "7"},
        {"[S]\r\nA=\"abc\"\r\nB='x'\r\nC=\"a\"b\"\r\nD=\"1\" // note\r\n", "S", "C", "7"},
        {"[S]\r\nA=\r\nB= \r\nC\r\n", "S", "A", "8"},
        {"[S]\r\n;A=1\r\nA=5\r\nA=6\r\n", "S", "A", "9"},
        {"[S]\r\nA=1\r\n[T]\r\nX=0\r\n[s]\r\nA=2\r\nB=3\r\n", "S", "B", "10"},
        {"[S]\r\nA=1\r\n", "S", "New", "v"},
        {"[S]\r\nA=1\r\n", "New", "K", "v"},
        {"", "New", "K", "v"},
        {"[S]\r\nA=1\r\nInt=0x10\r\nNeg=-3\r\nBig=4294967295\r\n", "S", "Int", "12abc"},
        {"[S]\r\nBytes=\xE9\xFF\x80\xA0\r\n", "S", "Bytes", "\xC4\xD6\xDC"},
        {"A=0\r\n[S]\r\nA=1\r\n", "S", "A", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Start(c.file);
        CompareRead(c.section, c.key);
        CompareRead(c.section, "missing");
        CompareRead("missing", c.key);
        for (int size : {1, 2, 3})
            CompareRead(c.section, c.key, size);
        if (c.value) {
            CompareWrite(c.section, c.key, c.value, false);
            CompareRead(c.section, c.key);
        }
    }
    // Missing file: default on both sides, and both create the same file.
    fs::remove(m_ours);
    fs::remove(m_platform);
    CompareRead("Driver", "Player Name");
    CompareWrite("Driver", "Player Name", "Bob", true);
}

// Where the platform loses or damages data, ours differs on purpose; each has
// its own test beside the access layer's tests. Here the difference itself is
// shown, so that a change on either side is noticed.
TEST_F(Differential, KnownDifferencesAreTheMendedFaults) {
    struct Known {
        const char* what;
        std::string file;
        const char* section;
        const char* key;
        const char* value;
        std::string ours;  // our file afterwards
    };
    const std::vector<Known> cases = {
        {"key name holding '=' is found by its text before it",
         "[M]\r\nNet Data Rate Max=\"12\"\r\n", "M", "Net Data Rate Max=", "7",
         "[M]\r\nNet Data Rate Max=\"7\"\r\n"},
        {"text after the header's bracket holding ']'", "[Driver] ; see [x]\r\nA=1\r\n", "Driver",
         "A", "2", "[Driver] ; see [x]\r\nA=2\r\n"},
        {"leading blanks of a value are written as given", "[S]\r\nA=1\r\n", "S", "A", "  v",
         "[S]\r\nA=  v\r\n"},
        {"a line break in a value is refused", "[S]\r\nA=1\r\n", "S", "A", "x\r\nK=injected",
         "[S]\r\nA=1\r\n"},
        {"a line keeps its quotes and its comment (the platform drops both)",
         "[S]\r\nD=\"1\" // note\r\n", "S", "D", "7", "[S]\r\nD=\"7\" // note\r\n"},
        {"a value holding // is refused (it would be read back cut)", "[S]\r\nA=1\r\n", "S", "A",
         "x // y", "[S]\r\nA=1\r\n"},
        {"a key without a section is refused", "A=0\r\n[S]\r\nA=1\r\n", "", "A", "3",
         "A=0\r\n[S]\r\nA=1\r\n"},
        {"a section name holding ']' is refused", "[S]\r\nA=1\r\n", "S]x", "A", "1",
         "[S]\r\nA=1\r\n"},
        {"a file that is not a profile is refused", "no section\r\nhere\r\n", "S", "A", "1",
         "no section\r\nhere\r\n"},
    };
    for (const Known& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.file);
        const bool written = velkin::ProfileWriteString(c.section, c.key, c.value, m_ours.c_str());
        WritePrivateProfileStringA(c.section, c.key, c.value, m_platform.c_str());
        EXPECT_EQ(ReadBytes(m_ours), c.ours);
        EXPECT_EQ(written, c.ours != c.file);  // refused only when the file is left as it was
        EXPECT_NE(ReadBytes(m_ours), ReadBytes(m_platform));
    }
}

// Files in the platform's normal form with random sections, keys and values,
// and random sequences of reads and writes on them.
TEST_F(Differential, RandomFilesAndCallSequences) {
    std::mt19937 random(20261215);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const auto word = [&] {
        std::string w;
        for (int i = 1 + pick(8); i > 0; --i)
            w += letters[static_cast<std::size_t>(pick(static_cast<int>(letters.size())))];
        return w;
    };
    const auto name = [&] {
        std::string n = word();
        for (int i = pick(3); i > 0; --i)
            n += " " + word();
        if (pick(4) == 0)
            n += " " + std::to_string(pick(1000));
        return n;
    };
    // Ordinary values: no line breaks and no blanks at the ends (the platform
    // drops leading ones as it writes: a known difference). Files hold
    // quoted values with comments; writes never bring a "//" (refused).
    const auto value = [&](bool written) -> std::string {
        switch (pick(6)) {
            case 0:
                return std::to_string(static_cast<int>(random()) % 100000);
            case 1:
                return "\"" + word() + (written ? "\"" : "\" // " + name());
            case 2:
                return "";
            case 3:
                return "0x" + std::to_string(pick(999));
            case 4: {
                std::string v = word() + " \xE9\xFC\x80 " + word();
                return v;
            }
            default:
                return name() + "." + word() + "/" + word();
        }
    };
    // Another letter case and, for reads, blanks around the name. (A new key
    // or section named with blanks is written trimmed by us and as given by
    // the platform, which trims it only at its next rewrite.)
    const auto respell = [&](std::string text, bool blanks) {
        for (char& c : text) {
            if (pick(3) == 0 && std::isalpha(static_cast<unsigned char>(c)))
                c = static_cast<char>(c ^ 0x20);
        }
        if (blanks && pick(5) == 0)
            text = "  " + text + "\t";
        return text;
    };

    for (int round = 0; round < 40; ++round) {
        std::vector<std::string> sections;
        std::vector<std::vector<std::pair<std::string, std::string>>> keys;
        std::string file;
        for (int s = pick(6); s >= 0; --s) {
            sections.push_back(name());
            keys.emplace_back();
            file += "[" + sections.back() + "]\r\n";
            for (int k = pick(12); k > 0; --k) {
                keys.back().emplace_back(name(), value(false));
                file += keys.back().back().first + "=" + keys.back().back().second + "\r\n";
            }
        }
        SCOPED_TRACE(file);
        Start(file);
        for (int step = 0; step < 30; ++step) {
            const int s = pick(static_cast<int>(sections.size()));
            const bool hasKeys = !keys[static_cast<std::size_t>(s)].empty();
            std::string section = pick(8) == 0 ? name() : sections[static_cast<std::size_t>(s)];
            std::string key =
                hasKeys && pick(5) != 0
                    ? keys[static_cast<std::size_t>(s)]
                          [static_cast<std::size_t>(
                               pick(static_cast<int>(keys[static_cast<std::size_t>(s)].size())))]
                              .first
                    : name();
            // A quoted value keeps its quotes and comment when ours writes
            // it, not when the platform does: such a key is only read.
            std::string stored;
            const bool quoted =
                velkin::ProfileReadRawValue(section.c_str(), key.c_str(),
                                            std::filesystem::path(m_ours), stored) &&
                (stored.find('"') != std::string::npos || stored.find("//") != std::string::npos);
            const bool read = quoted || pick(2) == 0;
            section = respell(section, read);
            key = respell(key, read);
            if (read) {
                CompareRead(section.c_str(), key.c_str(), pick(4) == 0 ? 1 + pick(20) : 512);
            } else {
                const std::string v = value(true);
                CompareWrite(section.c_str(), key.c_str(), v.c_str(), true);
                CompareRead(section.c_str(), key.c_str());
            }
            if (HasFailure())
                return;
        }
    }
}

}  // namespace
