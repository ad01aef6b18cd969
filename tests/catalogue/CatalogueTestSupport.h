/*
 * Turns the tab-separated reference table into typed rows and gives tests fixture files they may
 * alter. Reference() draws on ReadTable, which splits each kept line with SplitTabs, then converts
 * the ten fields in column order, the type going through TypeOfLetter. The rows are built on the
 * first call and shared by later ones. ScratchCopy writes a fixture's bytes into a folder of its
 * own, so edits land there and not in the data folder.
 */
#pragma once
// Shared by the catalogue tests: the reference table, the fixture files and
// scratch copies of them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "catalogue/Catalogue.h"
#include "model/KeyEntry.h"

namespace cattest {

inline std::string DataPath(const std::string& name) {
    return testsupport::SourcePath("tests/catalogue/data/" + name).string();
}

inline std::string ReadBytes(const std::string& path) {
    return testsupport::ReadBytes(path);
}

inline std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', from);
        // On the last field tab is npos, and substr clips the huge length to the rest of the line.
        // Two tabs in a row give an empty field, so columns keep their positions.
        fields.push_back(line.substr(from, tab - from));
        if (tab == std::string::npos)
            return fields;
        from = tab + 1;
    }
}

// Rows of a tab-separated data file, '#' lines skipped.
inline std::vector<std::vector<std::string>> ReadTable(const std::string& name) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(ReadBytes(DataPath(name)));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != '#')
            rows.push_back(SplitTabs(line));
    }
    return rows;
}

// One key of the reference table, as the catalogue must declare it.
struct RefKey {
    std::int32_t section;
    std::string sectionName;
    std::int32_t index;
    std::string name;
    KeyType type;
    std::int32_t intMin, intMax;
    double dblMin, dblMax;
    std::int32_t decimals;
};

// The letter's position in the string becomes the enum value, B giving 0 and P giving 6, so the
// string must follow the order of KeyType.
inline KeyType TypeOfLetter(const std::string& letter) {
    static const std::string letters = "BWTFDXP";
    const std::size_t code = letters.find(letter);
    EXPECT_TRUE(letter.size() == 1 && code != std::string::npos) << "type letter " << letter;
    return static_cast<KeyType>(code);
}

inline const std::vector<RefKey>& Reference() {
    static const std::vector<RefKey> keys = [] {
        std::vector<RefKey> out;
        for (const auto& f : ReadTable("catalogue.tsv")) {
            EXPECT_EQ(f.size(), 10u);
            // A malformed row is reported and skipped, because the conversion below reads f[0] to
            // f[9].
            if (f.size() != 10)
                continue;
            out.push_back({std::stoi(f[0]), f[1], std::stoi(f[2]), f[3], TypeOfLetter(f[4]),
                           std::stoi(f[5]), std::stoi(f[6]), std::stod(f[7]), std::stod(f[8]),
                           std::stoi(f[9])});
        }
        return out;
    }();
    return keys;
}

inline constexpr std::int32_t kSections = 12;

// A copy of a fixture in a scratch folder of its own.
class ScratchCopy {
public:
    explicit ScratchCopy(const std::string& fixture) : m_path(m_folder / fixture) {
        testsupport::WriteBytes(m_path, ReadBytes(DataPath(fixture)));
    }

    std::string Path() const { return m_path.string(); }
    std::string Bytes() const { return ReadBytes(Path()); }

private:
    // Must stay declared before m_path, whose initialiser uses it: members are built in
    // declaration order.
    testsupport::ScratchFolder m_folder{"velkin-catalogue"};
    std::filesystem::path m_path;
};

}  // namespace cattest
