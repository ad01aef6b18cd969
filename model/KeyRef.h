#pragma once
// Where a key of the open file stands: its section's place in the file's
// list of sections and its own place among that section's keys (catalogue
// keys first, in catalogue order, then the file's others). Where "no key" is
// meant, an empty std::optional<KeyRef> says so.
#include <compare>
#include <cstdint>

namespace velkin {

struct KeyRef {
    std::int32_t section = 0;
    std::int32_t key = 0;
    friend auto operator<=>(const KeyRef&, const KeyRef&) = default;
};

}  // namespace velkin
