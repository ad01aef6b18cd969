#include "cli/Commands.h"

#include <algorithm>
#include <span>

#include "cli/Json.h"
#include "model/ValueCheck.h"
#include "player/ProfileComparison.h"
#include "player/ProfileKeys.h"
#include "profile/ProfileAccess.h"

namespace velkin::cli {
namespace {

constexpr const char* kAbsentValue = "(absent)";

int Fail(Streams io, const char* command, const std::string& reason, int code) {
    io.err << "velkin-cli " << command << ": " << reason << "\n";
    return code;
}

bool HasSection(std::span<const ProfileKey> keys, std::string_view section) {
    return std::any_of(keys.begin(), keys.end(),
                       [&](const ProfileKey& key) { return SameSection(key.section, section); });
}

void PrintRows(const std::vector<ComparisonRow>& rows, Streams io) {
    for (const ComparisonRow& row : rows) {
        io.out << row.section << '\t' << row.key << '\t' << row.valueA.value_or(kAbsentValue)
               << '\t' << row.valueB.value_or(kAbsentValue) << '\n';
    }
}

struct Edit {
    std::string section;
    std::string key;
    std::string value;
};

// Writes the edits in one replacement of the file: all of them or, when one
// is refused or the file cannot be replaced, none.
bool WriteAll(const std::string& file, const std::vector<Edit>& edits, std::string& reason) {
    ProfileWriteBatch batch(file);
    for (const Edit& edit : edits) {
        if (!batch.Set(edit.section.c_str(), edit.key.c_str(), edit.value.c_str(), &reason))
            return false;
    }
    return batch.Commit(&reason);
}

}  // namespace

int List(const std::string& file, const std::optional<std::string>& section, bool all, bool json,
         Streams io) {
    ProfileKeys keys;
    std::string reason;
    if (!ReadProfileKeys(file, keys, &reason))
        return Fail(io, "list", reason, kExitFile);
    std::span<const ProfileKey> listed =
        all ? std::span<const ProfileKey>(keys.All()) : keys.Catalogue();
    // Without --all only a catalogue section can list anything: another name
    // is a mistake, not an empty section.
    if (section && !all && !HasSection(keys.Catalogue(), *section))
        return Fail(io, "list",
                    "the catalogue has no section \"" + *section +
                        "\" (--all lists the other keys of the file too)",
                    kExitUsage);
    std::vector<ProfileKey> kept;
    for (const ProfileKey& key : listed) {
        if (!section || SameSection(key.section, *section))
            kept.push_back(key);
    }
    if (json) {
        io.out << ListJson(kept);
        return kExitOk;
    }
    for (const ProfileKey& key : kept)
        io.out << key.section << '\t' << key.key << '\t' << key.value.value_or("") << '\n';
    return kExitOk;
}

int Get(const std::string& file, const std::string& section, const std::string& key, Streams io) {
    ProfileKeys keys;
    std::string reason;
    if (!ReadProfileKeys(file, keys, &reason))
        return Fail(io, "get", reason, kExitFile);
    const ProfileKey* found = keys.Find(section, key);
    if (!found || !found->value)
        return Fail(io, "get",
                    "the file \"" + file + "\" has no key \"" + key + "\" in the section \"" +
                        section + "\"",
                    kExitNo);
    io.out << *found->value << '\n';
    return kExitOk;
}

int Set(const std::string& file, const std::vector<std::string>& edits, Streams io) {
    ProfileKeys keys;
    std::string reason;
    if (!ReadProfileKeys(file, keys, &reason))
        return Fail(io, "set", reason, kExitFile);
    std::vector<Edit> batch;
    for (std::size_t i = 0; i + 2 < edits.size(); i += 3) {
        // A key the file lacks is added as the editor adds it: a catalogue
        // key spelled as the catalogue spells it.
        const ProfileKey* known = keys.Find(edits[i], edits[i + 1]);
        if (known && known->catalogue)
            batch.push_back({std::string(known->section), std::string(known->key), edits[i + 2]});
        else
            batch.push_back({edits[i], edits[i + 1], edits[i + 2]});
    }
    if (!WriteAll(file, batch, reason))
        return Fail(io, "set", reason + " Nothing was written.", kExitFile);
    return kExitOk;
}

int Diff(const std::string& fileA, const std::string& fileB, bool json, Streams io) {
    std::vector<ComparisonRow> rows;
    std::string reason;
    if (!CompareProfiles(fileA, fileB, rows, &reason))
        return Fail(io, "diff", reason, kExitFile);
    if (json)
        io.out << DiffJson(rows);
    else
        PrintRows(rows, io);
    return rows.empty() ? kExitOk : kExitNo;
}

int Check(const std::string& file, bool json, Streams io) {
    ProfileKeys keys;
    std::string reason;
    if (!ReadProfileKeys(file, keys, &reason))
        return Fail(io, "check", reason, kExitFile);
    std::vector<ValueProblem> problems;
    for (const ProfileKey& key : keys.Catalogue()) {
        if (!key.value)
            continue;  // nothing stored, nothing to check
        std::string problem = CheckValue(EntryOf(key), *key.value);
        if (!problem.empty())
            problems.push_back({&key, std::move(problem)});
    }
    if (json) {
        io.out << CheckJson(problems);
    } else {
        for (const ValueProblem& p : problems)
            io.out << p.key->section << '\t' << p.key->key << '\t' << *p.key->value << '\t'
                   << p.problem << '\n';
    }
    return problems.empty() ? kExitOk : kExitNo;
}

int Import(const std::string& other, const std::string& file,
           const std::vector<std::string>& sections, bool dryRun, Streams io) {
    ProfileKeys target, source;
    std::string reason;
    if (!ReadProfileKeys(file, target, &reason) || !ReadProfileKeys(other, source, &reason))
        return Fail(io, "import", reason, kExitFile);
    for (const std::string& section : sections) {
        if (!HasSection(source.All(), section))
            return Fail(
                io, "import",
                "neither the catalogue nor \"" + other + "\" has a section \"" + section + "\"",
                kExitUsage);
    }
    // A key the other file lacks is never taken: importing a preset blanks nothing.
    std::vector<ComparisonRow> rows;
    for (ComparisonRow& row : CompareProfiles(target, source)) {
        const bool chosen = sections.empty() ||
                            std::any_of(sections.begin(), sections.end(),
                                        [&](const auto& s) { return SameSection(row.section, s); });
        if (row.valueB && chosen)
            rows.push_back(std::move(row));
    }
    if (!dryRun && !rows.empty()) {
        std::vector<Edit> edits;
        for (const ComparisonRow& row : rows)
            edits.push_back({row.section, row.key, *row.valueB});
        if (!WriteAll(file, edits, reason))
            return Fail(io, "import", reason + " Nothing was written.", kExitFile);
    }
    PrintRows(rows, io);
    return kExitOk;
}

}  // namespace velkin::cli
