#pragma once
// What an import from another profile offers: the keys the other file holds
// whose value there differs from the value the editor holds for the open
// file. A staged value counts as the open file's (it is what the user sees
// and what a save writes), so staging an import and asking again offers
// nothing more. Keys the other file lacks are never offered: an import never
// blanks a key.
#include <filesystem>
#include <string>
#include <vector>

#include "player/PlrFile.h"
#include "player/ProfileComparison.h"
#include "player/ProfileKeys.h"

namespace velkin {

// Rows as CompareProfiles gives them (valueA: as the editor holds it; valueB
// never empty), in its order; a row a staged value brings in takes its place
// in catalogue order, or comes last for a key outside the catalogue.
std::vector<ComparisonRow> ImportRows(const ProfileKeys& thisFile, const ProfileKeys& other,
                                      const std::vector<UnsavedChange>& staged);

// Reads both files (writing neither) and gives the rows above. False, with a
// reason, when either cannot be read, or when the other file is not a
// profile (ProfileKeys::NotAProfile).
[[nodiscard]] bool ImportRows(const std::filesystem::path& thisPath,
                              const std::filesystem::path& otherPath,
                              const std::vector<UnsavedChange>& staged,
                              std::vector<ComparisonRow>& rows, std::string* reason = nullptr);

}  // namespace velkin
