#pragma once
// The --json documents of list, diff and check. Texts are decoded from the
// Windows code page, as profiles are written in it.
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

// Each an array of objects, indented, ending in a newline.
std::string ListJson(std::span<const ProfileKey> keys);
std::string DiffJson(const std::vector<ComparisonRow>& rows);
std::string CheckJson(const std::vector<ValueProblem>& problems);

}  // namespace velkin::cli
