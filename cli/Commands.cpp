#include "cli/Commands.h"
#include "cli/KeyEdit.h"

#include <algorithm>
#include <functional>
#include <span>

#include "catalogue/Catalogue.h"
#include "catalogue/KeysFile.h"
#include "cli/Json.h"
#include "lang/Texts.h"
#include "model/ValueCheck.h"
#include "player/ProfileComparison.h"
#include "player/ProfileKeys.h"
#include "profile/CodePage.h"
#include "profile/FileRead.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"

namespace velkin::cli {
namespace {

using lang::Format;
using lang::Text;

int Fail(Streams io, const char* command, const std::string& reason, int code) {
    io.err << Format("cli.fail", {command, reason}) << "\n";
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
    io.out << row.key.SectionName() << '\t' << row.key.KeyName() << '\t'
           << row.valueA.value_or(kAbsentValue) << '\t' << row.valueB.value_or(kAbsentValue)
           << '\n';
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

// The user's text (`what`: the id of its name, "cli.what.key") in the profile's code page; none,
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
                reason = Format("cli.text.not-utf8", {Text(what), text});
                return std::nullopt;
            }
            reason = Format("cli.text.code-page", {Text(what), text, character, page.Name()});
            return std::nullopt;
        }
        at += character.size();
    }
    reason = Format("cli.text.not-held", {Text(what), text, page.Name()});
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
// was written (a busy file's reason says so already).
std::string NotWritten(const std::string& reason, Happened happened) {
    if (happened == Happened::Busy)
        return reason;
    return Format("cli.nothing-written", {reason});
}

// Writes the edits in one replacement of the file: all of them or, when the
// file cannot be replaced (kExitFile), none. An edit that can never be
// stored fails the whole before anything is written (kExitUsage).
int WriteAll(
    const path& file, const std::vector<Edit>& edits, bool force, std::string& reason,
    Happened& happened,
    const std::function<std::string(const ProfileWriteBatch::StoredValueOf&)>& condition = {}) {
    ProfileWriteBatch batch(file);
    if (condition)
        batch.OnlyIf(condition);
    if (force)
        batch.Force();
    // The tool ends right after: a game that opened the file before the
    // rename and writes into it at once is looked for here.
    batch.LookLateFor(std::chrono::milliseconds(30));
    for (const Edit& edit : edits) {
        if (!batch.Set(edit.section.c_str(), edit.key.c_str(), edit.value.c_str(), &reason)) {
            happened = Happened::Refused;
            return kExitUsage;
        }
    }
    const Outcome outcome = batch.Commit(&reason);
    happened = outcome.What();
    if (outcome)
        return kExitOk;
    return batch.ConditionFailed() ? kExitUnmet : kExitFile;
}

// False, with the reason, when the file is not there to be changed (a write
// would create it).
bool Exists(const path& file, std::string& reason) {
    if (!file.empty() && Examine(file).kind != FileKind::Missing)
        return true;
    reason = Format("cli.file.missing", {Quoted(file)});
    return false;
}

// Reads the file's keys for a command that only reads: false, with the
// reason, for a file that cannot be read, and for one that is not a profile
// unless forced.
bool ReadKeys(const path& file, bool force, ProfileKeyReader& keys, std::string& reason,
              bool lazily = false) {
    if (!keys.Open(file, &reason, lazily))
        return false;
    if (force || keys.NotAProfile().empty())
        return true;
    reason = Format("cli.not-a-profile", {keys.NotAProfile()});
    return false;
}

}  // namespace

int List(const path& file, const std::optional<std::string>& sectionText, bool all, bool json,
         bool force, Streams io, bool types) {
    std::string reason;
    std::optional<std::string> section;
    if (sectionText) {
        section = InCodePage(*sectionText, "cli.what.section", reason);
        if (!section)
            return Fail(io, "list", reason, kExitUsage);
    }
    // Written as the keys come: a large file's listing is never held whole.
    ProfileKeyReader keys;
    if (!ReadKeys(file, force, keys, reason))
        return Fail(io, "list", reason, kExitFile);
    const std::span<const ProfileKey> catalogueKeys = keys.Catalogue();
    // Without --all only a catalogue section can list anything: another name
    // is a mistake, not an empty section.
    if (section && !all && !HasSection(catalogueKeys, *section))
        return Fail(io, "list",
                    Format("cli.list.no-section", {*sectionText}),
                    kExitUsage);
    JsonRows rows(io.out);
    const auto put = [&](const ProfileKey& key) {
        if (section && !SameSection(key.section, *section))
            return;
        if (json) {
            rows.Add(key);
            return;
        }
        io.out << key.section << '\t' << key.key << '\t' << key.value.value_or("");
        if (types)
            io.out << '\t' << KeyTypeName(TypeOf(key));
        io.out << '\n';
    };
    for (const ProfileKey& key : catalogueKeys)
        put(key);
    if (all)
        keys.ForEachOther(put);
    if (json)
        rows.End();
    return kExitOk;
}

int Get(const path& file, const KeyRef& named, bool force, Streams io) {
    const std::string& sectionText = named.SectionName();
    const std::string& keyText = named.KeyName();
    std::string reason;
    const std::optional<std::string> section = InCodePage(sectionText, "cli.what.section", reason);
    const std::optional<std::string> key =
        section ? InCodePage(keyText, "cli.what.key", reason) : std::nullopt;
    if (!key)
        return Fail(io, "get", reason, kExitUsage);
    // One key: its section and line are found without a parse of the file.
    ProfileKeyReader keys;
    if (!ReadKeys(file, force, keys, reason, true))
        return Fail(io, "get", reason, kExitFile);
    const std::optional<std::string> value = keys.Value(*section, *key);
    if (!value)
        return Fail(io, "get",
                    Format("cli.get.no-key", {Quoted(file), keyText, sectionText}),
                    kExitNo);
    io.out << *value << '\n';
    return kExitOk;
}

std::vector<KeyEdit> KeyEdits(const std::vector<std::string>& arguments) {
    std::vector<KeyEdit> edits;
    for (std::size_t i = 0; i + 2 < arguments.size(); i += 3)
        edits.push_back({KeyRef::Named(arguments[i], arguments[i + 1]), arguments[i + 2]});
    return edits;
}

int Set(const path& file, const std::vector<KeyEdit>& edits, bool force, Streams io) {
    return Set(file, edits, force, SetChecks{}, io);
}

int Set(const path& file, const std::vector<KeyEdit>& edits, bool force, const SetChecks& checks,
        Streams io) {
    // The file is read once, by the write: a 16 MB file costs no more than
    // the write itself.
    std::string reason;
    std::vector<Edit> batch;
    for (const KeyEdit& edit : edits) {
        std::optional<std::string> section =
            InCodePage(edit.key.SectionName(), "cli.what.section", reason);
        std::optional<std::string> key =
            section ? InCodePage(edit.key.KeyName(), "cli.what.key", reason) : std::nullopt;
        std::optional<std::string> value =
            key ? InCodePage(edit.value, "cli.what.value", reason) : std::nullopt;
        if (!value)
            return Fail(io, "set", Format("cli.nothing-written", {reason}), kExitUsage);
        // A catalogue key is written as the catalogue spells it, so that one
        // the file lacks is added as the editor adds it (its section's rows
        // alone are looked at: the catalogue is not built for a write).
        if (auto names = catalogue::SpellingOf(*section, *key))
            batch.push_back({std::string(names->section), std::move(names->key), std::move(*value)});
        else
            batch.push_back({std::move(*section), std::move(*key), std::move(*value)});
    }
    // What can never be stored is a mistake in the arguments, found first.
    {
        ProfileWriteBatch check(file);
        for (const Edit& edit : batch) {
            if (!check.Set(edit.section.c_str(), edit.key.c_str(), edit.value.c_str(), &reason))
                return Fail(io, "set", Format("cli.nothing-written", {reason}), kExitUsage);
        }
    }
    std::vector<std::optional<std::string>> expected;
    if (!checks.expect.empty() && checks.expect.size() != batch.size())
        return Fail(io, "set",
                    Format("cli.set.expect-count", {std::to_string(checks.expect.size()),
                                                    std::to_string(batch.size())}),
                    kExitUsage);
    for (const std::string& text : checks.expect) {
        std::optional<std::string> value = InCodePage(text, "cli.what.expected", reason);
        if (!value)
            return Fail(io, "set", Format("cli.nothing-written", {reason}), kExitUsage);
        expected.push_back(std::move(value));
    }
    if (expected.empty() && checks.expectAbsent)
        expected.assign(batch.size(), std::string());
    if (!Exists(file, reason))
        return Fail(io, "set", reason, kExitFile);
    // What the file the write builds on holds: compared with what is
    // expected, and printed as the values before.
    std::vector<SetRow> rows;
    const auto condition = [&](const ProfileWriteBatch::StoredValueOf& stored) -> std::string {
        rows.clear();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            const std::optional<std::string_view> text =
                stored(batch[i].section.c_str(), batch[i].key.c_str());
            const std::optional<std::string> now = text ? ShownValue(*text) : std::nullopt;
            rows.push_back({batch[i].section, batch[i].key, now, std::nullopt});
            if (i >= expected.size())
                continue;
            const bool met = now ? *now == *expected[i]
                                 : checks.expectAbsent && expected[i]->empty();
            if (met)
                continue;
            const CodePage& page = ProfileCodePage();
            const std::string section = page.ToUtf8(batch[i].section),
                              key = page.ToUtf8(batch[i].key);
            const std::string wanted = checks.expect.empty() ? std::string() : checks.expect[i];
            if (!now)
                return Format("cli.set.unmet.absent", {section, key, wanted});
            return Format("cli.set.unmet", {section, key, '"' + page.ToUtf8(*now) + '"', wanted});
        }
        return {};
    };
    const bool conditional = !expected.empty() || checks.json;
    Happened happened = Happened::Failed;
    const int code = conditional ? WriteAll(file, batch, force, reason, happened, condition)
                                 : WriteAll(file, batch, force, reason, happened);
    if (code == kExitUnmet)
        return Fail(io, "set", reason, code);
    if (code != kExitOk)
        return Fail(io, "set", NotWritten(reason, happened), code);
    if (checks.json) {
        JsonRows out(io.out);
        for (SetRow& row : rows) {
            std::string stored;
            if (ProfileReadRawValue(row.section.c_str(), row.key.c_str(), file, stored))
                row.after = ShownValue(stored);
            out.Add(row);
        }
        out.End();
    }
    return kExitOk;
}

int Diff(const path& fileA, const path& fileB, bool json, bool force, Streams io) {
    std::string reason;
    ProfileKeyReader a, b;
    if (!ReadKeys(fileA, force, a, reason) || !ReadKeys(fileB, force, b, reason))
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

int Check(const path& file, bool json, bool force, Streams io) {
    ProfileKeyReader keys;
    std::string reason;
    if (!ReadKeys(file, force, keys, reason))
        return Fail(io, "check", reason, kExitFile);
    JsonRows rows(io.out);
    bool any = false;
    const auto check = [&](const ProfileKey& key) {
        if (!key.value)
            return;  // nothing stored, nothing to check
        const ValueProblem p{&key, CheckValue(EntryOf(key), *key.value)};
        if (p.problem.empty())
            return;
        any = true;
        if (json) {
            rows.Add(p);
            return;
        }
        io.out << p.key->section << '\t' << p.key->key << '\t' << *p.key->value << '\t'
               << p.problem << '\n';
    };
    // The keys whose type is known: the catalogue's, and those a `*.keys`
    // line describes (a key known from its value alone fits it).
    for (const ProfileKey& key : keys.Catalogue())
        check(key);
    keys.ForEachOther([&](const ProfileKey& key) {
        if (key.described)
            check(key);
    });
    if (json)
        rows.End();
    return any ? kExitNo : kExitOk;
}

int CatalogueCheck(const path& file, Streams io) {
    // Each bad line printed as it is read; the keys that read are not kept.
    std::string reason;
    bool any = false;
    const bool read = catalogue::ReadKeysFile(
        file, [](catalogue::KeyDescription&&) {},
        [&](catalogue::KeysProblem&& problem) {
            any = true;
            io.out << problem.Text() << '\n';
        },
        &reason);
    if (!read)
        return Fail(io, "catalogue check", reason, kExitFile);
    return any ? kExitUsage : kExitOk;
}

void UseKeysFolder(const path& folder, Streams io) {
    const catalogue::KeysRead read = catalogue::ReadKeysFolder(folder);
    for (const catalogue::KeysProblem& problem : read.problems)
        io.err << Format("cli.keys.skipped", {problem.Text()}) << '\n';
    // No line read, and none taken before, leaves the catalogue as built: a
    // command that needs none of it does not build it for this.
    static bool described = false;
    if (read.keys.empty() && !described)
        return;
    catalogue::UseDescriptions(read.keys);
    described = !read.keys.empty();
}

int Import(const path& other, const path& file, const std::vector<std::string>& sectionTexts,
           bool dryRun, bool force, Streams io) {
    std::string reason;
    std::vector<std::string> sections;
    for (const std::string& text : sectionTexts) {
        std::optional<std::string> section = InCodePage(text, "cli.what.section", reason);
        if (!section)
            return Fail(io, "import", reason, kExitUsage);
        sections.push_back(std::move(*section));
    }
    ProfileKeyReader target, source;
    if (!target.Open(file, &reason) || !source.Open(other, &reason))
        return Fail(io, "import", reason, kExitFile);
    // What a file that is no profile seems to hold is no setting to take.
    if (!source.NotAProfile().empty())
        return Fail(io, "import", Format("cli.import.not-a-profile", {source.NotAProfile()}), kExitFile);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (!HasSection(source, sections[i]))
            return Fail(io, "import",
                        Format("cli.import.no-section", {Quoted(other), sectionTexts[i]}),
                        kExitUsage);
    }
    // The rows the editor's import offers (nothing staged here), of the sections named.
    // (A key the other file lacks is never offered: an import never blanks one.)
    std::vector<ComparisonRow> rows;
    CompareProfiles(target, source, [&](const ComparisonRow& row) {
        if (row.valueB &&
            (sections.empty() || std::any_of(sections.begin(), sections.end(), [&](const auto& s) {
                 return SameSection(row.key.SectionName(), s);
             })))
            rows.push_back(row);
    });
    // The write builds on the image the rows came from, changing it in place.
    target.Close();
    source.Close();
    if (!dryRun && !rows.empty()) {
        std::vector<Edit> edits;
        for (const ComparisonRow& row : rows)
            edits.push_back({row.key.SectionName(), row.key.KeyName(), *row.valueB});
        // A name the other file holds that cannot be stored here is the
        // file's fault, not the arguments'.
        Happened happened = Happened::Failed;
        if (WriteAll(file, edits, force, reason, happened) != kExitOk)
            return Fail(io, "import", NotWritten(reason, happened), kExitFile);
    }
    PrintRows(rows, io);
    return kExitOk;
}

}  // namespace velkin::cli
