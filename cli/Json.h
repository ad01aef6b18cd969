#pragma once
// The --json documents of list, diff and check, UTF-8. The profile's texts
// are decoded from its code page (profile/CodePage.h: ProfileCodePage).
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

// A document of list, diff or check: an array of objects, indented, ending
// in a newline, written row by row as the rows come (the same bytes as the
// whole array dumped at once).
class JsonRows {
public:
    explicit JsonRows(std::ostream& out) : m_out(out) {}
    void Add(const ProfileKey& key);
    void Add(const ComparisonRow& row);
    void Add(const ValueProblem& problem);
    // The array's end and the newline.
    void End();

private:
    std::ostream& m_out;
    bool m_any = false;
    std::string m_row;  // the row at hand, written in one piece
};

}  // namespace velkin::cli
