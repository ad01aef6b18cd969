#pragma once
// Whether a text fits a key's type and range as the editor shows them. Used
// as a hint only: nothing is refused for it (games clamp values, and a user
// may mean an odd one).
#include <string>
#include <string_view>

#include "catalogue/KeyTypes.h"
#include "model/KeyEntry.h"

namespace velkin {

// Empty when the text fits; otherwise a few words saying what is wrong, such
// as "Outside the range 0 to 5" or "More than 5 decimal places". Blanks
// around the text are ignored, as a reader of the file ignores them.
// - Boolean: "0" or "1".
// - Whole number: an integer within the whole-number range.
// - Decimal number: a number within the decimal range, with at most the
//   range's decimal places.
// - Fixed-value integer: an integer.
// - Text, file and directory paths: anything.
std::string CheckValue(KeyType type, const catalogue::Range& range, std::string_view text);
std::string CheckValue(const CZr_KeyEntry& entry, std::string_view text);

// Whether the text is of the key's type at all, whatever its range: a
// Boolean's "0" or "1", a whole number, a decimal number (any number of
// decimal places). Text and paths fit always. A value that does not is one
// the game may not read; one outside its range the game clamps.
bool FitsType(KeyType type, std::string_view text);

}  // namespace velkin
