/*
 * Turns a comparison of two profiles into the rows an import can take, with staged edits counted
 * in. The rows of CompareProfiles lose those without a value in the other file; then each staged
 * change removes, updates or adds the row of its key. The overload for paths loads both files,
 * turns down another file that is no profile, and passes the lists on.
 */
#include "player/ProfileImport.h"

#include <algorithm>
#include <optional>

#include "lang/Texts.h"

namespace velkin {
namespace {

// Catalogue rows by position, every other row after them.
bool ComesBefore(const ComparisonRow& row, const ComparisonRow& next) {
    // Two rows outside the catalogue count as equal here, so upper_bound puts a new one after
    // those already listed.
    if (!row.catalogue || !next.catalogue)
        return row.catalogue && !next.catalogue;
    if (row.catalogue->sectionIndex != next.catalogue->sectionIndex)
        return row.catalogue->sectionIndex < next.catalogue->sectionIndex;
    return row.catalogue->keyIndex < next.catalogue->keyIndex;
}

}  // namespace

std::vector<ComparisonRow> ImportRows(const ProfileKeys& thisFile, const ProfileKeys& other,
                                      const std::vector<UnsavedChange>& staged) {
    std::vector<ComparisonRow> rows = CompareProfiles(thisFile, other);
    std::erase_if(rows, [](const ComparisonRow& row) { return !row.valueB; });

    for (const UnsavedChange& change : staged) {
        // The other file's key of that name: one object for every spelling of it.
        const ProfileKey* theirs = other.Find(change.sectionName, change.keyName);
        if (!theirs || !theirs->value)
            continue;
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const ComparisonRow& r) {
            return other.Find(r.key.SectionName(), r.key.KeyName()) == theirs;
        });
        const std::optional<std::string> held = ShownValue(change.newValue);
        // With 1 in this file and 2 in the other, staging 2 drops the row and staging 3 makes it 3
        // against 2. With 2 in both files there is no row yet, and staging 3 adds one.
        if (held == theirs->value) {
            if (row != rows.end())
                rows.erase(row);
        } else if (row != rows.end()) {
            row->valueA = held;
        } else {
            ComparisonRow added{KeyRef::Named(change.sectionName, change.keyName), held,
                                theirs->value, theirs->catalogue};
            const auto at = std::upper_bound(rows.begin(), rows.end(), added, ComesBefore);
            rows.insert(at, std::move(added));
        }
    }
    return rows;
}

bool ImportRows(const std::filesystem::path& thisPath, const std::filesystem::path& otherPath,
                const std::vector<UnsavedChange>& staged, std::vector<ComparisonRow>& rows,
                std::string* reason) {
    ProfileKeys a, b;
    if (!ReadProfileKeys(thisPath, a, reason) || !ReadProfileKeys(otherPath, b, reason))
        return false;
    // What a file that is not a profile seems to hold is no setting to take.
    if (!b.NotAProfile().empty()) {
        if (reason)
            *reason = lang::Format("import.not-a-profile", {b.NotAProfile()});
        return false;
    }
    // Filled only once every check has passed, so a false return leaves the caller's rows alone.
    rows = ImportRows(a, b, staged);
    return true;
}

}  // namespace velkin
