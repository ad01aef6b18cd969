#pragma once
// The keys whose values differ between two profile files, compared as the
// editor shows values (the part before the "//" comment, quotes removed,
// blanks trimmed): comments and quoting do not count. Serves the import of
// settings from another profile and the command-line tool's diff and import.
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "model/KeyRef.h"
#include "player/ProfileKeys.h"

namespace velkin {

// What stands for a value one file lacks where values are listed side by
// side: the import's list, the tool's diff and preset rows, a value put back.
inline constexpr const char* kAbsentValue = "(absent)";

struct ComparisonRow {
    // By its names: as the catalogue spells them, or as file A (else B) does.
    KeyRef key;
    std::optional<std::string> valueA;  // none: file A lacks the key
    std::optional<std::string> valueB;  // none: file B lacks the key
    // The catalogue's word on the key (it lives as long as the program); null
    // for a key found only in the files.
    const CatalogueInfo* catalogue = nullptr;
};

// One row per key whose values differ, a key one file lacks included: the
// catalogue's keys in catalogue order, then the other keys in the order file
// A holds them, then those only file B holds, in its order.
std::vector<ComparisonRow> CompareProfiles(const ProfileKeys& a, const ProfileKeys& b);

// The same rows from two files' readers, each handed to row(r) as it is
// found: nothing is kept per key beyond the row at hand.
void CompareProfiles(ProfileKeyReader& a, ProfileKeyReader& b,
                     void (*row)(void* context, const ComparisonRow& r), void* context);
template <class Row>
void CompareProfiles(ProfileKeyReader& a, ProfileKeyReader& b, Row&& row) {
    using Callable = std::remove_reference_t<Row>;
    CompareProfiles(
        a, b, [](void* context, const ComparisonRow& r) { (*static_cast<Callable*>(context))(r); },
        const_cast<void*>(static_cast<const void*>(&row)));
}

// Reads both files (writing neither) and compares them. False, with a reason,
// when either cannot be read.
[[nodiscard]] bool CompareProfiles(const std::filesystem::path& pathA,
                                   const std::filesystem::path& pathB,
                                   std::vector<ComparisonRow>& rows, std::string* reason = nullptr);

}  // namespace velkin
