#pragma once
// What the catalogue says of a key besides its name: the kind of value it
// holds and, for numbers, the range and the decimal places.
#include <cstdint>

// The seven kinds of value a catalogue key holds; the code is stored as is.
enum class KeyType : std::int32_t {
    Boolean = 0,
    WholeNumber = 1,
    TextString = 2,
    FilePath = 3,
    DecimalNumber = 4,
    FixedValueInteger = 5,
    DirectoryPath = 6,
};

inline constexpr std::int32_t kKeyTypeCount = 7;

// Display name of a type ("Boolean" ... "Directory Path"); nullptr for a code
// outside the seven.
const char* KeyTypeName(KeyType type);

namespace velkin::catalogue {

// The range of a key, one value: the whole-number limits (whole numbers),
// the decimal limits and the decimal places (decimal numbers). Every key has
// one; the defaults are those of a key whose row names none.
struct Range {
    std::int32_t intMin = 0;
    std::int32_t intMax = 1;
    double dblMin = 0.0;
    double dblMax = 1.0;
    std::int32_t decimals = 5;

    constexpr bool operator==(const Range&) const = default;
};

}  // namespace velkin::catalogue
