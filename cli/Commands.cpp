#include "cli/Commands.h"

#include <algorithm>
#include <span>

#include "cli/Json.h"
#include "model/ValueCheck.h"
#include "player/ProfileComparison.h"
#include "player/ProfileKeys.h"
#include "profile/CodePage.h"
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

// Whether a catalogue key or another key of the file is in the section.
bool HasSection(ProfileKeyReader& keys, std::string_view section) {
    if (HasSection(keys.Catalogue(), section))
        return true;
    bool found = false;
    keys.ForEachOther(
        [&](const ProfileKey& key) { found = found || SameSection(key.section, section); });
    return found;
}

void PrintRow(const ComparisonRow& row, Streams io) {
    io.out << row.section << '\t' << row.key << '\t' << row.valueA.value_or(kAbsentValue) << '\t'
           << row.valueB.value_or(kAbsentValue) << '\n';
}

void PrintRows(const std::vector<ComparisonRow>& rows, Streams io) {
    for (const ComparisonRow& row : rows)
        PrintRow(row, io);
}

struct Edit {
    std::string section;
    std::string key;
    std::string value;
};

// The UTF-8 text's first character, from `at` on.
std::string_view CharacterAt(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return text.substr(at, end - at);
}

// The user's text (`what`: "the key name") in the profile's code page; none,
// with the reason, when a character of it has no byte there (or the text is
// no UTF-8 at all).
std::optional<std::string> InCodePage(const std::string& text, const char* what,
                                      std::string& reason) {
    const CodePage& page = ProfileCodePage();
    if (std::optional<std::string> bytes = page.FromUtf8(text))
        return bytes;
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view character = CharacterAt(text, at);
        if (!page.FromUtf8(character)) {
            if (!PathFromUtf8(character)) {
                reason = std::string(what) + " \"" + text + "\" is not UTF-8 text.";
                return std::nullopt;
            }
            reason = std::string(what) + " \"" + text + "\" holds \"" + std::string(character) +
                     "\", which the code page " + page.Name() +
                     " cannot hold: the profile could not store it (--encoding names the "
                     "profile's code page).";
            return std::nullopt;
        }
        at += character.size();
    }
    reason = std::string(what) + " \"" + text + "\" cannot be held in the code page " +
             page.Name() + ".";
    return std::nullopt;
}

// A message's quoted path.
std::string Quoted(const path& file) {
    // Built piece by piece: GCC 12 misreports the operator+ form (-Wrestrict).
    std::string quoted(1, '"');
    quoted.append(PathForMessage(file));
    quoted.push_back('"');
    return quoted;
}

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
int WriteAll(const path& file, const std::vector<Edit>& edits, bool force, std::string& reason) {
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
bool Exists(const path& file, std::string& reason) {
    if (!file.empty() && Examine(file).kind != FileKind::Missing)
        return true;
    reason = "The file " + Quoted(file) + " does not exist.";
    return false;
}

}  // namespace

int List(const path& file, const std::optional<std::string>& sectionText, bool all, bool json,
         Streams io) {
    std::string reason;
    std::optional<std::string> section;
    if (sectionText) {
        section = InCodePage(*sectionText, "The section name", reason);
        if (!section)
            return Fail(io, "list", reason, kExitUsage);
    }
    // Written as the keys come: a large file's listing is never held whole.
    ProfileKeyReader keys;
    if (!keys.Open(file, &reason))
        return Fail(io, "list", reason, kExitFile);
    const std::span<const ProfileKey> catalogueKeys = keys.Catalogue();
    // Without --all only a catalogue section can list anything: another name
    // is a mistake, not an empty section.
    if (section && !all && !HasSection(catalogueKeys, *section))
        return Fail(io, "list",
                    "the catalogue has no section \"" + *sectionText +
                        "\" (--all lists the other keys of the file too)",
                    kExitUsage);
    JsonRows rows(io.out);
    const auto put = [&](const ProfileKey& key) {
        if (section && !SameSection(key.section, *section))
            return;
        if (json)
            rows.Add(key);
        else
            io.out << key.section << '\t' << key.key << '\t' << key.value.value_or("") << '\n';
    };
    for (const ProfileKey& key : catalogueKeys)
        put(key);
    if (all)
        keys.ForEachOther(put);
    if (json)
        rows.End();
    return kExitOk;
}

int Get(const path& file, const std::string& sectionText, const std::string& keyText, Streams io) {
    std::string reason;
    const std::optional<std::string> section = InCodePage(sectionText, "The section name", reason);
    const std::optional<std::string> key =
        section ? InCodePage(keyText, "The key name", reason) : std::nullopt;
    if (!key)
        return Fail(io, "get", reason, kExitUsage);
    // One key: its section and line are found without listing the file.
    ProfileKeyReader keys;
    if (!keys.Open(file, &reason))
        return Fail(io, "get", reason, kExitFile);
    const std::optional<std::string> value = keys.Value(*section, *key);
    if (!value)
        return Fail(io, "get",
                    "the file " + Quoted(file) + " has no key \"" + keyText +
                        "\" in the section \"" + sectionText + "\"",
                    kExitNo);
    io.out << *value << '\n';
    return kExitOk;
}

int Set(const path& file, const std::vector<std::string>& edits, bool force, Streams io) {
    // The file is read once, by the write: a 16 MB file costs no more than
    // the write itself.
    std::string reason;
    std::vector<Edit> batch;
    for (std::size_t i = 0; i + 2 < edits.size(); i += 3) {
        std::optional<std::string> section = InCodePage(edits[i], "The section name", reason);
        std::optional<std::string> key =
            section ? InCodePage(edits[i + 1], "The key name", reason) : std::nullopt;
        std::optional<std::string> value =
            key ? InCodePage(edits[i + 2], "The value", reason) : std::nullopt;
        if (!value)
            return Fail(io, "set", reason + " Nothing was written.", kExitUsage);
        // A catalogue key is written as the catalogue spells it, so that one
        // the file lacks is added as the editor adds it.
        if (const auto names = CatalogueNames(*section, *key))
            batch.push_back(
                {std::string(names->first), std::string(names->second), std::move(*value)});
        else
            batch.push_back({std::move(*section), std::move(*key), std::move(*value)});
    }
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

int Diff(const path& fileA, const path& fileB, bool json, Streams io) {
    std::string reason;
    ProfileKeyReader a, b;
    if (!a.Open(fileA, &reason) || !b.Open(fileB, &reason))
        return Fail(io, "diff", reason, kExitFile);
    JsonRows rows(io.out);
    bool differ = false;
    CompareProfiles(a, b, [&](const ComparisonRow& row) {
        differ = true;
        if (json)
            rows.Add(row);
        else
            PrintRow(row, io);
    });
    if (json)
        rows.End();
    return differ ? kExitNo : kExitOk;
}

int Check(const path& file, bool json, Streams io) {
    ProfileKeyReader keys;
    std::string reason;
    if (!keys.Open(file, &reason))
        return Fail(io, "check", reason, kExitFile);
    JsonRows rows(io.out);
    bool any = false;
    for (const ProfileKey& key : keys.Catalogue()) {
        if (!key.value)
            continue;  // nothing stored, nothing to check
        const ValueProblem p{&key, CheckValue(EntryOf(key), *key.value)};
        if (p.problem.empty())
            continue;
        any = true;
        if (json)
            rows.Add(p);
        else
            io.out << p.key->section << '\t' << p.key->key << '\t' << *p.key->value << '\t'
                   << p.problem << '\n';
    }
    if (json)
        rows.End();
    return any ? kExitNo : kExitOk;
}

int Import(const path& other, const path& file, const std::vector<std::string>& sectionTexts,
           bool dryRun, bool force, Streams io) {
    std::string reason;
    std::vector<std::string> sections;
    for (const std::string& text : sectionTexts) {
        std::optional<std::string> section = InCodePage(text, "The section name", reason);
        if (!section)
            return Fail(io, "import", reason, kExitUsage);
        sections.push_back(std::move(*section));
    }
    ProfileKeyReader target, source;
    if (!target.Open(file, &reason) || !source.Open(other, &reason))
        return Fail(io, "import", reason, kExitFile);
    // What a file that is no profile seems to hold is no setting to take.
    if (!source.NotAProfile().empty())
        return Fail(io, "import", source.NotAProfile() + " Nothing was imported.", kExitFile);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (!HasSection(source, sections[i]))
            return Fail(io, "import",
                        "neither the catalogue nor " + Quoted(other) + " has a section \"" +
                            sectionTexts[i] + "\"",
                        kExitUsage);
    }
    // The rows the editor's import offers (nothing staged here), of the sections named.
    // (A key the other file lacks is never offered: an import never blanks one.)
    std::vector<ComparisonRow> rows;
    CompareProfiles(target, source, [&](const ComparisonRow& row) {
        if (row.valueB && (sections.empty() ||
                           std::any_of(sections.begin(), sections.end(),
                                       [&](const auto& s) { return SameSection(row.section, s); })))
            rows.push_back(row);
    });
    // The write builds on the image the rows came from, changing it in place.
    target.Close();
    source.Close();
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
