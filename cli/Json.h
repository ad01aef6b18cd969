#pragma once
// The --json documents of list, diff, check and set, UTF-8. The profile's texts
// are decoded from its code page (profile/CodePage.h: ProfileCodePage).
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "player/ProfileComparison.h"
#include "player/ProfileKeys.h"

namespace velkin::cli {

// A catalogue key whose stored value does not fit its type and range.
struct ValueProblem {
    const ProfileKey* key;
    std::string problem;  // in the words of the editor's validity line
};

// A key set: its values before and after (none: absent), in the profile's bytes.
struct SetRow {
    std::string section;
    std::string key;
    std::optional<std::string> before;
    std::optional<std::string> after;
};

// A document of list, diff, check or set: an array of objects, indented, ending
// in a newline, written row by row as the rows come (the same bytes as the
// whole array dumped at once).
class JsonRows {
public:
    explicit JsonRows(std::ostream& out) : m_out(out) {}
    void Add(const ProfileKey& key);
    void Add(const ComparisonRow& row);
    void Add(const ValueProblem& problem);
    void Add(const SetRow& row);
    // The array's end and the newline.
    void End();

private:
    std::ostream& m_out;
    bool m_any = false;
    std::string m_row;  // the row at hand, written in one piece
};

}  // namespace velkin::cli
