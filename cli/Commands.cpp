#include "cli/Commands.h"

#include <algorithm>
#include <span>

#include "cli/Json.h"
#include "model/ValueCheck.h"
#include "player/ProfileComparison.h"
#include "player/ProfileKeys.h"
#include "profile/FileRead.h"
#include "profile/PathText.h"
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

// The message of a write that did not happen: its reason, and that nothing
// was written (unless the reason says so already).
std::string NotWritten(const std::string& reason) {
    if (reason.find("nothing was changed") != std::string::npos)
        return reason;
    return reason + " Nothing was written.";
}

// Writes the edits in one replacement of the file: all of them or, when the
// file cannot be replaced (kExitFile), none. An edit that can never be
// stored fails the whole before anything is written (kExitUsage).
int WriteAll(const std::string& file, const std::vector<Edit>& edits, bool force,
             std::string& reason) {
    ProfileWriteBatch batch(file);
    if (force)
        batch.Force();
    for (const Edit& edit : edits) {
        if (!batch.Set(edit.section.c_str(), edit.key.c_str(), edit.value.c_str(), &reason))
            return kExitUsage;
    }
    return batch.Commit(&reason) ? kExitOk : kExitFile;
}

// False, with the reason, when the file is not there to be changed (a write
// would create it).
bool Exists(const std::string& file, std::string& reason) {
    const std::optional<std::filesystem::path> path = NativePath(file.c_str());
    if (path && Examine(*path).kind != FileKind::Missing)
        return true;
    reason = "The file \"" + file + "\" does not exist.";
    return false;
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

int Set(const std::string& file, const std::vector<std::string>& edits, bool force, Streams io) {
    // The file is read once, by the write: a 16 MB file costs no more than
    // the write itself.
    std::vector<Edit> batch;
    for (std::size_t i = 0; i + 2 < edits.size(); i += 3) {
        // A catalogue key is written as the catalogue spells it, so that one
        // the file lacks is added as the editor adds it.
        if (const auto names = CatalogueNames(edits[i], edits[i + 1]))
            batch.push_back({std::string(names->first), std::string(names->second), edits[i + 2]});
        else
            batch.push_back({edits[i], edits[i + 1], edits[i + 2]});
    }
    std::string reason;
    // What can never be stored is a mistake in the arguments, found first.
    {
        ProfileWriteBatch check(file);
        for (const Edit& edit : batch) {
            if (!check.Set(edit.section.c_str(), edit.key.c_str(), edit.value.c_str(), &reason))
                return Fail(io, "set", reason + " Nothing was written.", kExitUsage);
        }
    }
    if (!Exists(file, reason))
        return Fail(io, "set", reason, kExitFile);
    const int code = WriteAll(file, batch, force, reason);
    if (code != kExitOk)
        return Fail(io, "set", NotWritten(reason), code);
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
           const std::vector<std::string>& sections, bool dryRun, bool force, Streams io) {
    ProfileKeys target, source;
    std::string reason;
    if (!ReadProfileKeys(file, target, &reason) || !ReadProfileKeys(other, source, &reason))
        return Fail(io, "import", reason, kExitFile);
    // What a file that is no profile seems to hold is no setting to take.
    if (!source.NotAProfile().empty())
        return Fail(io, "import", source.NotAProfile() + " Nothing was imported.", kExitFile);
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
        // A name the other file holds that cannot be stored here is the
        // file's fault, not the arguments'.
        if (WriteAll(file, edits, force, reason) != kExitOk)
            return Fail(io, "import", NotWritten(reason), kExitFile);
    }
    PrintRows(rows, io);
    return kExitOk;
}

}  // namespace velkin::cli
