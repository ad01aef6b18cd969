/*
 * Compares two profiles in three passes: the catalogue's keys by position, then A's other keys
 * looked up in B, then B's other keys that A lacks. The passes are written twice, once over loaded
 * lists and once over readers that hand out each row at once, and the two must stay in step to
 * give the same rows. The overload for paths loads both files and uses the lists.
 */
#include "player/ProfileComparison.h"

#include <algorithm>
#include <span>

namespace velkin {
namespace {

ComparisonRow Row(const ProfileKey& key, const std::optional<std::string>& valueA,
                  const std::optional<std::string>& valueB) {
    return {KeyRef::Named(std::string(key.section), std::string(key.key)), valueA, valueB,
            key.catalogue};
}

}  // namespace

std::vector<ComparisonRow> CompareProfiles(const ProfileKeys& a, const ProfileKeys& b) {
    std::vector<ComparisonRow> rows;
    // Both lists begin with the same catalogue, key for key.
    const std::span<const ProfileKey> catalogueA = a.Catalogue(), catalogueB = b.Catalogue();
    for (std::size_t i = 0; i < std::min(catalogueA.size(), catalogueB.size()); ++i) {
        // Optionals are compared, so a key missing in one file and empty in the other is a
        // difference, while a key missing in both is none.
        if (catalogueA[i].value != catalogueB[i].value)
            rows.push_back(Row(catalogueA[i], catalogueA[i].value, catalogueB[i].value));
    }
    for (const ProfileKey& key : a.Others()) {
        const ProfileKey* other = b.Find(key.section, key.key);
        const std::optional<std::string> valueB = other ? other->value : std::nullopt;
        if (key.value != valueB)
            rows.push_back(Row(key, key.value, valueB));
    }
    for (const ProfileKey& key : b.Others()) {
        // Keys that both files hold were dealt with in the pass above; taking only those A lacks
        // keeps a key from being listed twice.
        if (!a.Find(key.section, key.key))
            rows.push_back(Row(key, std::nullopt, key.value));
    }
    return rows;
}

void CompareProfiles(ProfileKeyReader& a, ProfileKeyReader& b,
                     void (*row)(void*, const ComparisonRow&), void* context) {
    // In the order of the lists' comparison above, each key found in the
    // other file as ProfileKeys::Find finds it.
    const std::span<const ProfileKey> catalogueA = a.Catalogue(), catalogueB = b.Catalogue();
    for (std::size_t i = 0; i < std::min(catalogueA.size(), catalogueB.size()); ++i) {
        if (catalogueA[i].value != catalogueB[i].value)
            row(context, Row(catalogueA[i], catalogueA[i].value, catalogueB[i].value));
    }
    a.ForEachOther([&](const ProfileKey& key) {
        const std::optional<std::string> valueB = b.Value(key.section, key.key);
        if (key.value != valueB)
            row(context, Row(key, key.value, valueB));
    });
    b.ForEachOther([&](const ProfileKey& key) {
        if (!a.Value(key.section, key.key))
            row(context, Row(key, std::nullopt, key.value));
    });
}

bool CompareProfiles(const std::filesystem::path& pathA, const std::filesystem::path& pathB,
                     std::vector<ComparisonRow>& rows, std::string* reason) {
    ProfileKeys a, b;
    // A failure on A stops before B is read, so the reason is that of the first file that failed,
    // and rows is left as it was.
    if (!ReadProfileKeys(pathA, a, reason) || !ReadProfileKeys(pathB, b, reason))
        return false;
    rows = CompareProfiles(a, b);
    return true;
}

}  // namespace velkin
