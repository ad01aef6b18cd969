#pragma once
// The declarative form of a catalogue section: a table of rows in index order,
// where a row is one key or a whole key family, and the single place where the
// rows are expanded into keys.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/KeyTypes.h"

namespace velkin::catalogue {

// The type letters of the catalogue lists, so a row reads like its list entry.
inline constexpr KeyType B = KeyType::Boolean;
inline constexpr KeyType W = KeyType::WholeNumber;
inline constexpr KeyType T = KeyType::TextString;
inline constexpr KeyType F = KeyType::FilePath;
inline constexpr KeyType D = KeyType::DecimalNumber;
inline constexpr KeyType X = KeyType::FixedValueInteger;
inline constexpr KeyType P = KeyType::DirectoryPath;

// Ranges as the rows name them; a row without one has Range{}, which knows
// no limit. A row naming a maximum names the range from 0 to it, as the
// catalogue's lists read ("0 to 5"): both its limits are known.
constexpr Range Ints(std::int32_t min, std::int32_t max) {
    return {min, max, 0.0, 1.0, 5, Range::kIntMin | Range::kIntMax};
}
constexpr Range IntMax(std::int32_t max) {
    return Ints(0, max);
}
constexpr Range Dbls(double min, double max, std::int32_t decimals = 5) {
    return {0, 1, min, max, decimals, Range::kDblMin | Range::kDblMax};
}
constexpr Range DblMax(double max, std::int32_t decimals = 5) {
    return Dbls(0.0, max, decimals);
}
// The decimal places alone: the limits stay unknown.
constexpr Range Decimals(std::int32_t decimals) {
    return {0, 1, 0.0, 1.0, decimals, 0};
}

// Which of the nine prefix tags ("CURNT" ... "DSCHL") a tagged family runs
// over, always in catalogue order.
enum class Tags {
    All,            // the nine
    WithoutReplay,  // the nine but "RPLAY"
    ReplayOnly,     // "RPLAY" alone: the key split off a family without it
    AllAndEndur,    // the nine, then "ENDUR"
};

// A numbered family: for every outer number, every inner number and every
// suffix, in that nesting, the pattern with its two "##" slots filled by the
// numbers as two digits, followed by the suffix.
struct NumberedFamily {
    const char* pattern;
    std::int32_t outerCount;
    std::int32_t innerCount;
    std::span<const char* const> suffixes;
};

// Whose a key's value is, for presets made on one machine and taken on
// another: anyone's (the default), or this machine's own (its controllers and
// their axes, calibration and dead zones, its screen, every path, its network
// identity), or, still this machine's, a program the game may start.
enum class Belongs : std::uint8_t { Anyone, Machine, Program };

// The column's marks as the rows name them; a row without one is anyone's.
inline constexpr Belongs Here = Belongs::Machine;
inline constexpr Belongs Prog = Belongs::Program;

struct Row {
    enum class Kind { Key, Tagged, Numbered };
    Kind kind;
    const char* name;  // key name, or the setting name a tagged family runs over
    KeyType type;
    Range range;
    Tags tags;
    const NumberedFamily* numbered;
    Belongs belongs;
};

// One key.
constexpr Row Key(const char* name, KeyType type, Range range = {},
                  Belongs belongs = Belongs::Anyone) {
    return {Row::Kind::Key, name, type, range, Tags::All, nullptr, belongs};
}
constexpr Row Key(const char* name, KeyType type, Belongs belongs) {
    return Key(name, type, Range{}, belongs);
}

// "TAG setting" for each tag of the set, one type and range for all.
constexpr Row Family(Tags tags, const char* setting, KeyType type, Range range = {},
                     Belongs belongs = Belongs::Anyone) {
    return {Row::Kind::Tagged, setting, type, range, tags, nullptr, belongs};
}

// Every key of a numbered family, one type and range for all.
constexpr Row Numbered(const NumberedFamily& family, KeyType type, Range range = {},
                       Belongs belongs = Belongs::Anyone) {
    return {Row::Kind::Numbered, nullptr, type, range, Tags::All, &family, belongs};
}
constexpr Row Numbered(const NumberedFamily& family, KeyType type, Belongs belongs) {
    return Numbered(family, type, Range{}, belongs);
}

// One key as the expansion yields it. The name is valid during the visit
// only, and ends in a NUL (it is a row's own text or the expansion's buffer).
struct KeyDecl {
    std::int32_t index;
    std::string_view name;
    KeyType type;
    Range range;
    Belongs belongs;
};

// Calls visit for every key of the rows, in index order from 0.
void ExpandRows(std::span<const Row> rows, const std::function<void(const KeyDecl&)>& visit);

// Number of keys the rows declare.
std::int32_t CountKeys(std::span<const Row> rows);

// One section's table: its name as files spell it and its rows.
struct SectionTable {
    const char* name;
    std::span<const Row> rows;
};

}  // namespace velkin::catalogue
