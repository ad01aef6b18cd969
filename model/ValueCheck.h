#pragma once
// Whether a text fits a key's type and range as the editor shows them. Used
// as a hint only: nothing is refused for it (games clamp values, and a user
// may mean an odd one). Only a declared limit is a limit: a key whose range
// is unknown is checked for its type's form alone.
#include <string>
#include <string_view>

#include "catalogue/KeyTypes.h"
#include "model/KeyEntry.h"

namespace velkin {

// Empty when the text fits; otherwise a few words saying what is wrong, such
// as "Outside the range 0 to 5" or "More than 5 decimal places". Blanks
// around the text are ignored, as a reader of the file ignores them.
// - Boolean: "0" or "1".
// - Whole number: an integer, within the limits the range knows.
// - Decimal number: a number within the limits the range knows, with at
//   most the range's decimal places.
// - Fixed-value integer: an integer.
// - Text, file and directory paths: anything.
std::string CheckValue(KeyType type, const catalogue::Range& range, std::string_view text);
std::string CheckValue(const CZr_KeyEntry& entry, std::string_view text);
// Whether the text fits, as CheckValue tells, without making its words.
bool ValueFits(KeyType type, const catalogue::Range& range, std::string_view text);

// Whether the Keys list marks the key's value (the staged one, else the
// file's) as a fault: it breaks its type's form or a declared limit.
bool ValueIsFault(const CZr_KeyEntry& entry);

// What the Valid Key Values field says of the key: the range for numbers
// ("Valid range is 0 to 5"; "No range is known for this key: ..." where
// none is declared), a fixed text for the other types, and for a key known
// from its value alone that any value is stored as typed.
std::string ValidValuesText(const CZr_KeyEntry& entry);

// The type a key neither the catalogue nor a `*.keys` line describes takes
// from its value: "0" or "1" Boolean, an integer Whole Number, a number with
// a decimal point Decimal Number, a path ending in '\\' Directory Path, one
// with a drive ("C:") or a '\\' File Path, anything else Text String.
KeyType InferKeyType(std::string_view value);

// What Key Value from file shows: for a Boolean key "True" for a value of
// exactly "1", "False" for another value of the type's form or none; a value
// that breaks the form (3, "yes") as stored. Other types: as stored.
std::string StoredValueText(const CZr_KeyEntry& entry);

// What Key Information shows: the description a `*.keys` line gives, else
// the comment the file holds.
const std::string& KeyInformation(const CZr_KeyEntry& entry);

// Whether the text is of the key's type at all, whatever its range: a
// Boolean's "0" or "1", a whole number, a decimal number (any number of
// decimal places). Text and paths fit always. A value that does not is one
// the game may not read; one outside its range the game clamps.
bool FitsType(KeyType type, std::string_view text);

}  // namespace velkin
