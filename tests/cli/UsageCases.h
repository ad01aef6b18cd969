#pragma once
// The invocations whose help and usage errors are recorded
// (data/usage/cases.txt): a name, then the arguments, tab-separated, one
// case a line; "@FILE@" stands for a copy of the sample.
#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace testsupport {

struct UsageCase {
    std::string name;
    std::vector<std::string> args;
};

inline std::vector<UsageCase> RecordedUsageCases() {
    const std::string text = ReadBytes(std::filesystem::path(VELKIN_TEST_DATA) / "data" /
                                       "usage" / "cases.txt");
    std::vector<UsageCase> cases;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        UsageCase c;
        for (std::size_t field = 0;;) {
            const std::size_t tab = line.find('\t', field);
            const std::string part = line.substr(field, tab - field);
            if (c.name.empty())
                c.name = part;
            else
                c.args.push_back(part);
            if (tab == std::string::npos)
                break;
            field = tab + 1;
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

}  // namespace testsupport
