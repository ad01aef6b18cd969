#include "cli/PresetCommands.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <utility>

#include "catalogue/Catalogue.h"
#include "lang/Texts.h"
#include "player/PresetStore.h"
#include "player/ProfileComparison.h"
#include "player/Presets.h"
#include "player/ProfileKeys.h"
#include "profile/AsciiCase.h"
#include "profile/CodePage.h"
#include "profile/IniDocument.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"

namespace velkin::cli {
namespace {

using Json = nlohmann::ordered_json;

using lang::Format;

int Fail(Streams io, const char* command, const std::string& reason, int code) {
    io.err << Format("cli.preset.fail", {command, reason}) << "\n";
    return code;
}

// Profile bytes as JSON text.
Json Text(std::string_view bytes) {
    return ProfileCodePage().ToUtf8(bytes);
}

// A preset's name (UTF-8) in plain output, which is the profile's bytes.
std::string PlainName(const std::string& name) {
    return ProfileCodePage().FromUtf8(name).value_or(name);
}

// The text given (UTF-8) as the profile's bytes; none, with the reason,
// when its code page cannot hold it. what: the id of its name.
std::optional<std::string> InCodePage(const std::string& text, const char* what,
                                      std::string& reason) {
    if (std::optional<std::string> bytes = ProfileCodePage().FromUtf8(text))
        return bytes;
    reason = Format("cli.preset.code-page", {lang::Text(what), text, ProfileCodePage().Name()});
    return std::nullopt;
}

const char* Mark(const CatalogueInfo* key, std::string_view value) {
    if (NamesProgram(key, value))
        return "program";
    return IsMachineKey(key) ? "machine" : "";
}

Json RowsJson(const std::vector<ComparisonRow>& rows) {
    Json array = Json::array();
    for (const ComparisonRow& row : rows) {
        Json object;
        object["section"] = Text(row.key.SectionName());
        object["key"] = Text(row.key.KeyName());
        object["from"] = row.valueA ? Text(*row.valueA) : Json(nullptr);
        object["to"] = Text(row.valueB.value_or(""));
        array.push_back(std::move(object));
    }
    return array;
}

// A preset's file opened for reading its values one at a time, as
// ReadPreset reads them (the same reasons when it cannot): a large preset is
// never held as a list of values.
bool OpenPreset(const path& file, ProfileKeyReader& keys, PresetHeader& header,
                std::string& reason) {
    if (!keys.Open(file, &reason))
        return false;
    if (const std::string why = keys.NotAProfile(); !why.empty()) {
        reason = Format("preset.not-a-preset", {why});
        return false;
    }
    header = ReadPresetHeader(keys.Bytes());
    return true;
}

// Calls visit(key) for each of the preset's values, in the order of
// Preset::values.
template <class Visit>
void ForEachValue(ProfileKeyReader& keys, Visit&& visit) {
    for (const ProfileKey& key : keys.Catalogue()) {
        if (key.value)
            visit(key);
    }
    keys.ForEachOther([&](const ProfileKey& key) {
        if (key.value)
            visit(key);
    });
}

// A preset's name as ReadPreset gives it: its file's.
std::string PresetName(const path& file) {
    return PathUtf8(file.stem()).value_or(PathForMessage(file.stem()));
}

// One value of a preset as a dump of the document writes it, at the depth
// of a document's array of keys (four spaces).
std::string ValueJson(const ProfileKey& key) {
    Json row;
    row["section"] = Text(key.section);
    row["key"] = Text(key.key);
    row["value"] = Text(*key.value);
    row["machine"] = IsMachineKey(key.catalogue);
    row["program"] = NamesProgram(key.catalogue, *key.value);
    const std::string text = row.dump(2);
    std::string indented = "    ";
    for (const char c : text) {
        indented.push_back(c);
        if (c == '\n')
            indented.append("    ");
    }
    return indented;
}

// Whether saving the preset may write over the profile: its file, or a
// file the store may write it to, is the profile.
bool MayWriteOver(const PresetStore& store, const std::string& name, const path& profile) {
    std::vector<path> targets;
    if (const std::optional<PresetEntry> existing = store.Find(name))
        targets.push_back(existing->file);
    for (const path& folder : store.Folders())
        targets.push_back(PresetFileIn(folder, name));
    return std::any_of(targets.begin(), targets.end(), [&](const path& target) {
        std::error_code error;
        return std::filesystem::equivalent(target, profile, error);
    });
}

// The message of a preset the folders lack, naming it and where it was sought.
std::string NoPreset(const std::string& name, const PresetStore& store) {
    std::string where;
    for (const path& folder : store.Folders())
        where = where.empty() ? PathForMessage(folder)
                              : Format("cli.preset.folders.or", {where, PathForMessage(folder)});
    return where.empty() ? Format("cli.preset.missing.nowhere", {name})
                         : Format("cli.preset.missing", {name, where});
}

}  // namespace

std::vector<path> PresetFolders(const std::optional<path>& given) {
    if (given)
        return {*given};
#ifdef _WIN32
    if (const wchar_t* env = _wgetenv(L"VELKIN_PRESETS"); env && *env)
        return {path(env)};
    std::vector<path> folders = {path(L"presets")};
    if (const wchar_t* local = _wgetenv(L"LOCALAPPDATA"); local && *local)
        folders.push_back(path(local) / L"Velkin" / L"presets");
#else
    if (const char* env = std::getenv("VELKIN_PRESETS"); env && *env)
        return {path(env)};
    std::vector<path> folders = {path("presets")};
    if (const char* local = std::getenv("LOCALAPPDATA"); local && *local)
        folders.push_back(path(local) / "Velkin" / "presets");
#endif
    return folders;
}

int PresetList(const PresetOptions& options, Streams io) {
    const PresetStore store(options.folders);
    Json array = Json::array();
    for (const PresetEntry& entry : store.List()) {
        ProfileKeyReader keys;
        PresetHeader header;
        std::string reason;
        const bool read = OpenPreset(entry.file, keys, header, reason);
        if (!options.json) {
            io.out << PlainName(entry.name) << '\t'
                   << PlainName(read ? header.description : "(" + reason + ")") << '\n';
            continue;
        }
        Json object;
        object["name"] = entry.name;
        object["file"] = PathUtf8(entry.file).value_or(PathForMessage(entry.file));
        if (!read) {
            object["problem"] = reason;
            array.push_back(std::move(object));
            continue;
        }
        std::size_t count = 0, machine = 0, programs = 0;
        ForEachValue(keys, [&](const ProfileKey& key) {
            ++count;
            machine += IsMachineKey(key.catalogue) ? 1 : 0;
            programs += NamesProgram(key.catalogue, *key.value) ? 1 : 0;
        });
        object["description"] = header.description;
        object["uses"] = header.uses;
        object["keys"] = count;
        object["machineKeys"] = machine;
        object["programs"] = programs;
        array.push_back(std::move(object));
    }
    if (options.json)
        io.out << array.dump(2) << '\n';
    return kExitOk;
}

int PresetShow(const std::string& name, const PresetOptions& options, Streams io) {
    const PresetStore store(options.folders);
    const std::optional<PresetEntry> entry = store.Find(name);
    if (!entry)
        return Fail(io, "show", NoPreset(name, store), kExitFile);
    ProfileKeyReader keys;
    PresetHeader header;
    std::string reason;
    if (!OpenPreset(entry->file, keys, header, reason))
        return Fail(io, "show", reason, kExitFile);
    if (options.json) {
        // The document as one dump of it wrote it, its keys (last) written
        // as they are read.
        Json object;
        object["name"] = PresetName(entry->file);
        object["description"] = header.description;
        object["uses"] = header.uses;
        object["keys"] = Json::array();
        std::string head = object.dump(2);
        head.resize(head.size() - std::string_view("[]\n}").size());
        io.out << head;
        bool any = false;
        ForEachValue(keys, [&](const ProfileKey& key) {
            io.out << (any ? ",\n" : "[\n") << ValueJson(key);
            any = true;
        });
        io.out << (any ? "\n  ]\n}\n" : "[]\n}\n");
        return kExitOk;
    }
    ForEachValue(keys, [&](const ProfileKey& key) {
        io.out << key.section << '\t' << key.key << '\t' << *key.value;
        if (const char* mark = Mark(key.catalogue, *key.value); *mark)
            io.out << '\t' << mark;
        io.out << '\n';
    });
    return kExitOk;
}

int PresetSave(const std::string& name, const path& profile, const std::vector<PresetPart>& parts,
               const std::string& description, const PresetOptions& options, Streams io) {
    if (const std::string why = WhyNotAPresetName(name); !why.empty())
        return Fail(io, "save", why, kExitUsage);
    // The profile is read once and the preset's file made as its keys go
    // by: no list of every key, nor of the values taken, is built.
    ProfileKeyReader keys;
    std::string reason;
    if (!keys.Open(profile, &reason))
        return Fail(io, "save", reason, kExitFile);
    if (const std::string why = keys.NotAProfile(); !why.empty())
        return Fail(io, "save", Format("cli.preset.nothing-saved", {why}), kExitFile);

    const std::span<const ProfileKey> known = keys.Catalogue();
    const std::string_view bytes = keys.Bytes();
    // A key is taken once, whichever parts name it: the catalogue's by their
    // place in it, the file's by where their line starts.
    std::vector<bool> knownTaken(known.size());
    std::vector<std::size_t> knownOrder;
    std::vector<bool> lineTaken(bytes.size());
    // The file's keys taken, as their lines, by section in the order first
    // named (the views point into the profile's bytes).
    struct Group {
        std::string_view section;
        std::string lines;
    };
    std::vector<Group> groups;
    std::size_t lastGroup = 0;
    // The parts in the profile's bytes, for the keys' rows (--json) after the write.
    std::vector<std::pair<std::string, std::optional<std::string>>> named;
    std::size_t taken = 0, leftOut = 0;
    const auto takeKnown = [&](std::size_t at) {
        if (knownTaken[at])
            return;
        knownTaken[at] = true;
        knownOrder.push_back(at);
        ++taken;
    };
    const auto takeOther = [&](const ProfileKey& key) {
        const auto at = static_cast<std::size_t>(key.key.data() - bytes.data());
        if (lineTaken[at])
            return;
        lineTaken[at] = true;
        ++taken;
        if (lastGroup >= groups.size() || !SameSection(groups[lastGroup].section, key.section)) {
            lastGroup = static_cast<std::size_t>(
                std::find_if(groups.begin(), groups.end(),
                             [&](const Group& g) { return SameSection(g.section, key.section); }) -
                groups.begin());
            if (lastGroup == groups.size())
                groups.push_back({key.section, {}});
        }
        AppendPresetLine(groups[lastGroup].lines, key.key, *key.value);
    };
    for (const PresetPart& part : parts) {
        const std::optional<std::string> section =
            InCodePage(part.section, "cli.what.section", reason);
        if (!section)
            return Fail(io, "save", reason, kExitUsage);
        if (part.key) {
            // A key named on its own is taken whoever it belongs to: it was asked for.
            const std::optional<std::string> keyName =
                InCodePage(*part.key, "cli.what.key", reason);
            if (!keyName)
                return Fail(io, "save", reason, kExitUsage);
            named.emplace_back(*section, *keyName);
            const std::optional<ProfileKey> key = keys.Find(*section, *keyName);
            if (!key || !key->value)
                return Fail(io, "save",
                            Format("cli.preset.save.no-key",
                                   {PathForMessage(profile), *part.key, part.section}),
                            kExitNo);
            if (key->catalogue)
                takeKnown(static_cast<std::size_t>(key->catalogue - catalogue::AllKeys().data()));
            else
                takeOther(*key);
            continue;
        }
        named.emplace_back(*section, std::nullopt);
        bool found = false;
        for (std::size_t at = 0; at < known.size(); ++at) {
            const ProfileKey& key = known[at];
            if (!SameSection(key.section, *section) || !key.value)
                continue;
            found = true;
            if (IsMachineKey(key.catalogue) && !options.withMachineKeys) {
                ++leftOut;
                continue;
            }
            takeKnown(at);
        }
        keys.ForEachOther([&](const ProfileKey& key) {
            if (!SameSection(key.section, *section))
                return;
            found = true;
            takeOther(key);
        });
        if (!found)
            return Fail(io, "save",
                        Format("cli.preset.save.no-section-keys",
                               {PathForMessage(profile), part.section}),
                        kExitNo);
    }
    if (taken == 0)
        return Fail(io, "save",
                    lang::Text("cli.preset.save.only-machine"),
                    kExitNo);

    // The catalogue's keys in catalogue order, then the file's as taken;
    // sections in the order those first name them, each written once.
    std::stable_sort(knownOrder.begin(), knownOrder.end(), [&](std::size_t a, std::size_t b) {
        const CatalogueInfo& x = *known[a].catalogue;
        const CatalogueInfo& y = *known[b].catalogue;
        return std::pair(x.sectionIndex, x.keyIndex) < std::pair(y.sectionIndex, y.keyIndex);
    });
    struct Section {
        std::string_view name;
        std::string knownLines;
        std::string* otherLines = nullptr;
    };
    std::vector<Section> sections;
    const auto sectionOf = [&](std::string_view section) -> Section& {
        const auto it = std::find_if(sections.begin(), sections.end(), [&](const Section& s) {
            return SameSection(s.name, section);
        });
        return it != sections.end() ? *it : sections.emplace_back(Section{section, {}, nullptr});
    };
    std::string knownJson;  // with --json: their rows, before the others'
    for (const std::size_t at : knownOrder) {
        const ProfileKey& key = known[at];
        AppendPresetLine(sectionOf(key.section).knownLines, key.key, *key.value);
        if (options.json)
            knownJson.append(knownJson.empty() ? "" : ",\n").append(ValueJson(key));
    }
    for (Group& group : groups)
        sectionOf(group.section).otherLines = &group.lines;
    std::string text = PresetHeaderText(name, description, {});
    for (Section& section : sections) {
        text.append("\r\n[").append(section.name).append("]\r\n").append(section.knownLines);
        if (section.otherLines) {
            text.append(*section.otherLines);
            // Each section's lines let go once copied: the file is held once.
            *section.otherLines = std::string();
        }
    }
    sections.clear();
    groups.clear();

    // The file's keys taken, again in the order taken, for their rows.
    const auto forEachOther = [&](auto&& visit) {
        lineTaken.assign(bytes.size(), false);
        const auto once = [&](const ProfileKey& key) {
            const auto at = static_cast<std::size_t>(key.key.data() - bytes.data());
            if (!lineTaken[at]) {
                lineTaken[at] = true;
                visit(key);
            }
        };
        for (const auto& [section, keyName] : named) {
            if (keyName) {
                if (const std::optional<ProfileKey> key = keys.Find(section, *keyName);
                    key && !key->catalogue)
                    once(*key);
                continue;
            }
            keys.ForEachOther([&](const ProfileKey& key) {
                if (SameSection(key.section, section))
                    once(key);
            });
        }
    };
    const PresetStore store(options.folders);
    // Their rows are written as they come after the write, unless the write
    // may replace the very profile they are read from: then made before it.
    std::string othersJson;
    const bool rowsBefore = options.json && MayWriteOver(store, name, profile);
    if (rowsBefore)
        forEachOther([&](const ProfileKey& key) {
            othersJson.append(othersJson.empty() ? "" : ",\n").append(ValueJson(key));
        });
    if (!options.json || rowsBefore)
        keys.Close();
    path written;
    switch (store.SaveText(name, text, options.replace, &written, &reason)) {
        case PresetStore::Saved::Written:
            break;
        case PresetStore::Saved::Exists:
            return Fail(io, "save", Format("cli.preset.save.replace", {reason}), kExitNo);
        case PresetStore::Saved::BadName:
            return Fail(io, "save", reason, kExitUsage);
        case PresetStore::Saved::Failed:
            return Fail(io, "save", Format("cli.preset.nothing-saved", {reason}), kExitFile);
    }
    if (leftOut > 0)
        io.err << lang::Current().Count("cli.preset.save.left-out", leftOut) << '\n';
    if (options.json) {
        // The document as one dump of it wrote it, its keys made before the write.
        Json object;
        object["name"] = name;
        object["file"] = PathUtf8(written).value_or(PathForMessage(written));
        object["keys"] = Json::array();
        std::string head = object.dump(2);
        head.resize(head.size() - std::string_view("[]\n}").size());
        io.out << head << "[\n" << knownJson;
        bool any = !knownJson.empty();
        if (rowsBefore) {
            io.out << (any && !othersJson.empty() ? ",\n" : "") << othersJson;
        } else {
            forEachOther([&](const ProfileKey& key) {
                io.out << (any ? ",\n" : "") << ValueJson(key);
                any = true;
            });
        }
        io.out << "\n  ]\n}\n";
    } else {
        io.out << PathForMessage(written) << '\n';
    }
    return kExitOk;
}

int PresetApply(const std::vector<std::string>& names, const path& profile,
                const PresetOptions& options, Streams io) {
    const PresetStore store(options.folders);
    std::string reason;
    // One preset that uses no other (the usual apply) is compared as its
    // values are read; a stack of presets keeps each preset's image and,
    // per key, its last value.
    ProfileKeyReader single;
    std::vector<std::string> applied;
    if (names.size() == 1) {
        PresetHeader header;
        const std::optional<PresetEntry> entry = store.Find(names.front());
        if (entry && OpenPreset(entry->file, single, header, reason) && header.uses.empty())
            applied.push_back(entry->name);
        else
            single.Close();  // the stack says why it cannot be used, as it would
    }
    const bool streamed = !applied.empty();
    std::optional<StreamedPresetStack> stacked;
    if (!streamed) {
        const PresetStack& stack = stacked.emplace(store, names).Outcome();
        if (stack.problem == PresetStack::Problem::Missing)
            return Fail(io, "apply",
                        Format("cli.nothing-written",
                               {!stack.missingUsedBy.empty() ? stack.reason
                                                             : NoPreset(stack.missing, store)}),
                        kExitFile);
        if (stack.problem != PresetStack::Problem::None)
            return Fail(io, "apply", Format("cli.nothing-written", {stack.reason}), kExitFile);
        applied = stack.applied;
    }

    // Each value looked up in the profile, which is never listed whole.
    ProfileKeyReader keys;
    if (!keys.Open(profile, &reason))
        return Fail(io, "apply", reason, kExitFile);
    if (const std::string why = keys.NotAProfile(); !why.empty())
        return Fail(io, "apply", Format("cli.nothing-written", {why}), kExitFile);
    PresetChanges changes;
    const auto compare = [&](std::string_view section, std::string_view key,
                             const std::string& value, const CatalogueInfo* catalogue) {
        std::optional<std::string> held = keys.Value(section, key);
        if (held == value) {
            ++changes.already;
            return;
        }
        changes.rows.push_back({KeyRef::Named(std::string(section), std::string(key)),
                                std::move(held), value, catalogue});
    };
    if (streamed) {
        ForEachValue(single, [&](const ProfileKey& value) {
            compare(value.section, value.key, *value.value, value.catalogue);
        });
    }
    if (stacked) {
        stacked->ForEach([&](const PresetValue& value) {
            compare(value.section, value.key, value.value, value.catalogue);
        });
    }
    // The write builds on the profile's image, changing it in place.
    keys.Close();
    single.Close();
    stacked.reset();

    std::vector<ComparisonRow> skipped;
    const std::vector<ComparisonRow> taken =
        RowsToTake(changes.rows, options.withMachineKeys,
                   [&](const ComparisonRow&) { return options.withPrograms; });
    for (const ComparisonRow& row : changes.rows) {
        if (std::none_of(taken.begin(), taken.end(), [&](const ComparisonRow& t) {
                return t.key.SectionName() == row.key.SectionName() &&
                       t.key.KeyName() == row.key.KeyName();
            }))
            skipped.push_back(row);
    }

    if (!options.dryRun && !taken.empty()) {
        ProfileWriteBatch batch(profile);
        for (const ComparisonRow& row : taken) {
            if (!batch.Set(row.key.SectionName().c_str(), row.key.KeyName().c_str(),
                           row.valueB->c_str(), &reason))
                return Fail(io, "apply", Format("cli.nothing-written", {reason}), kExitFile);
        }
        if (const Outcome outcome = batch.Commit(&reason); !outcome)
            return Fail(
                io, "apply",
                outcome.What() == Happened::Busy ? reason : Format("cli.nothing-written", {reason}),
                kExitFile);
    }

    if (options.json) {
        Json object;
        object["presets"] = applied;
        object["changed"] = RowsJson(taken);
        object["already"] = changes.already;
        Json left = Json::array();
        for (const ComparisonRow& row : skipped) {
            Json item;
            item["section"] = Text(row.key.SectionName());
            item["key"] = Text(row.key.KeyName());
            item["value"] = Text(row.valueB.value_or(""));
            item["why"] =
                NamesProgram(row.catalogue, row.valueB.value_or("")) ? "program" : "machine";
            left.push_back(std::move(item));
        }
        object["skipped"] = std::move(left);
        object["written"] = !options.dryRun && !taken.empty();
        io.out << object.dump(2) << '\n';
    } else {
        for (const ComparisonRow& row : taken)
            io.out << row.key.SectionName() << '\t' << row.key.KeyName() << '\t'
                   << row.valueA.value_or(kAbsentValue) << '\t' << *row.valueB << '\n';
    }
    const std::size_t programs = static_cast<std::size_t>(
        std::count_if(skipped.begin(), skipped.end(), [](const ComparisonRow& row) {
            return NamesProgram(row.catalogue, row.valueB.value_or(""));
        }));
    if (skipped.size() > programs)
        io.err << lang::Current().Count("cli.preset.apply.left-out-machine",
                                        skipped.size() - programs)
               << '\n';
    if (programs > 0)
        io.err << lang::Current().Count("cli.preset.apply.left-out-programs", programs) << '\n';
    return kExitOk;
}

int PresetDelete(const std::string& name, const PresetOptions& options, Streams io) {
    const PresetStore store(options.folders);
    const std::optional<PresetEntry> entry = store.Find(name);
    if (!entry)
        return Fail(io, "delete", NoPreset(name, store), kExitFile);
    std::string reason;
    if (!store.Delete(entry->name, &reason))
        return Fail(io, "delete", reason, kExitFile);
    if (options.json) {
        Json object;
        object["deleted"] = entry->name;
        object["file"] = PathUtf8(entry->file).value_or(PathForMessage(entry->file));
        io.out << object.dump(2) << '\n';
    }
    return kExitOk;
}

}  // namespace velkin::cli
