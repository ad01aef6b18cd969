#pragma once
// The arithmetic of the quick edits: a whole number stepped within its
// range by the arrow keys, and a value that is 0 or 1 toggled by Space.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkin {

// The whole number the text holds, blanks around it ignored (as a reader
// of the file ignores them); nothing when it holds anything else.
std::optional<std::int64_t> WholeNumberIn(std::string_view text);

// The value after a step of delta, within min to max: from the number the
// text holds, else from the one `held` holds (the value staged or in the
// file); with neither, min. A number outside the range comes to its nearer
// end, whichever way the step goes.
std::int64_t Stepped(std::string_view text, std::string_view held, std::int64_t min,
                     std::int64_t max, std::int64_t delta);

// "0" for a value that reads on (a whole number other than 0), else "1".
std::string Toggled(std::string_view value);

}  // namespace velkin
