#pragma once
// What the catalogue says of a key besides its name: the kind of value it
// holds and, for numbers, the range and the decimal places.
#include <cstdint>
#include <string>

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

// Where what is known of a key comes from: the built-in catalogue, a line of
// a `*.keys` file, or, for a key neither describes, its stored value.
namespace velkin {
enum class KeyOrigin : std::uint8_t {
    Catalogue,
    KeysFile,
    Inferred,
};
}  // namespace velkin

// The type's name as data ("Boolean" ... "Directory Path"), the same in every
// language (the tool's JSON and lists); nullptr for a code outside the seven.
const char* KeyTypeName(KeyType type);
// The type's name for a person to read, in the language chosen; empty for a
// code outside the seven.
std::string KeyTypeText(KeyType type);

namespace velkin::catalogue {

// The range of a key, one value: the whole-number limits (whole numbers),
// the decimal limits and the decimal places (decimal numbers). Every key has
// one; the defaults are those of a key whose row names none. A limit is a
// limit only where it was declared (`known`): a default is no knowledge of
// the key, and a value beyond it is no fault.
struct Range {
    // The limits declared, one bit each.
    enum Known : std::uint8_t {
        kIntMin = 1,
        kIntMax = 2,
        kDblMin = 4,
        kDblMax = 8,
    };

    std::int32_t intMin = 0;
    std::int32_t intMax = 1;
    double dblMin = 0.0;
    double dblMax = 1.0;
    std::int32_t decimals = 5;
    std::uint8_t known = 0;

    constexpr bool Knows(Known limit) const { return (known & limit) != 0; }

    constexpr bool operator==(const Range&) const = default;
};

}  // namespace velkin::catalogue
