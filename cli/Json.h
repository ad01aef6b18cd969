#pragma once
// The --json documents of list, diff and check, UTF-8. The profile's texts
// are decoded from its code page (profile/CodePage.h: ProfileCodePage).
#include <optional>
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

// Each an array of objects, indented, ending in a newline.
std::string ListJson(std::span<const ProfileKey> keys);
std::string DiffJson(const std::vector<ComparisonRow>& rows);
std::string CheckJson(const std::vector<ValueProblem>& problems);
std::string SetJson(const std::vector<SetRow>& rows);

}  // namespace velkin::cli
