#include "cli/PresetCommands.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <unordered_set>
#include <utility>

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

int Fail(Streams io, const char* command, const std::string& reason, int code) {
    io.err << "velkin-cli preset " << command << ": " << reason << "\n";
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
// when its code page cannot hold it.
std::optional<std::string> InCodePage(const std::string& text, const char* what,
                                      std::string& reason) {
    if (std::optional<std::string> bytes = ProfileCodePage().FromUtf8(text))
        return bytes;
    reason = std::string(what) + " \"" + text + "\" holds a character the code page " +
             ProfileCodePage().Name() + " cannot hold (--encoding names the profile's code page).";
    return std::nullopt;
}

const char* Mark(const CatalogueInfo* key, std::string_view value) {
    if (NamesProgram(key, value))
        return "program";
    return IsMachineKey(key) ? "machine" : "";
}

Json ValuesJson(const std::vector<PresetValue>& values) {
    Json array = Json::array();
    for (const PresetValue& value : values) {
        Json row;
        row["section"] = Text(value.section);
        row["key"] = Text(value.key);
        row["value"] = Text(value.value);
        row["machine"] = IsMachineKey(value.catalogue);
        row["program"] = NamesProgram(value.catalogue, value.value);
        array.push_back(std::move(row));
    }
    return array;
}

Json RowsJson(const std::vector<ComparisonRow>& rows) {
    Json array = Json::array();
    for (const ComparisonRow& row : rows) {
        Json object;
        object["section"] = Text(row.section);
        object["key"] = Text(row.key);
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
        reason = why + " It is no preset.";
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

// One value of a preset as ValuesJson writes it, at the depth of a
// document's array of keys (four spaces).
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

// The message of a preset the folders lack, naming it and where it was sought.
std::string NoPreset(const std::string& name, const PresetStore& store) {
    std::string where;
    for (const path& folder : store.Folders())
        where += (where.empty() ? "" : " or ") + PathForMessage(folder);
    return "there is no preset \"" + name + "\" in " + (where.empty() ? "no folder" : where) + ".";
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
    ProfileKeys keys;
    std::string reason;
    if (!ReadProfileKeys(profile, keys, &reason))
        return Fail(io, "save", reason, kExitFile);
    if (!keys.NotAProfile().empty())
        return Fail(io, "save", keys.NotAProfile() + " Nothing was saved.", kExitFile);

    Preset preset;
    preset.name = name;
    preset.description = description;
    // The keys taken, by their names as a reader compares them (see
    // SameSection, SameKeyName): a section of tens of thousands of keys is
    // taken without comparing each with all before it.
    std::unordered_set<std::string> taken;
    const auto take = [&](const ProfileKey& key) {
        const std::optional<std::string_view> keyName = ini::NormalKeyName(key.key);
        if (keyName && !keyName->empty()) {
            std::string folded = LowerAscii(ini::NormalSectionName(key.section));
            folded.push_back('\0');
            folded.append(LowerAscii(*keyName));
            if (!taken.insert(std::move(folded)).second)
                return;
        }
        preset.values.push_back(
            {std::string(key.section), std::string(key.key), *key.value, key.catalogue});
    };
    std::size_t leftOut = 0;
    for (const PresetPart& part : parts) {
        const std::optional<std::string> section =
            InCodePage(part.section, "The section name", reason);
        if (!section)
            return Fail(io, "save", reason, kExitUsage);
        if (part.key) {
            // A key named on its own is taken whoever it belongs to: it was asked for.
            const std::optional<std::string> keyName =
                InCodePage(*part.key, "The key name", reason);
            if (!keyName)
                return Fail(io, "save", reason, kExitUsage);
            const ProfileKey* key = keys.Find(*section, *keyName);
            if (!key || !key->value)
                return Fail(io, "save",
                            "the profile " + PathForMessage(profile) + " has no key \"" +
                                *part.key + "\" in the section \"" + part.section +
                                "\"; nothing was saved.",
                            kExitNo);
            take(*key);
            continue;
        }
        bool found = false;
        for (const ProfileKey& key : keys.All()) {
            if (!SameSection(key.section, *section) || !key.value)
                continue;
            found = true;
            if (IsMachineKey(key.catalogue) && !options.withMachineKeys) {
                ++leftOut;
                continue;
            }
            take(key);
        }
        if (!found)
            return Fail(io, "save",
                        "the profile " + PathForMessage(profile) +
                            " holds no key of the section \"" + part.section +
                            "\"; nothing was saved.",
                        kExitNo);
    }
    // Catalogue order, whatever order the parts came in.
    std::stable_sort(preset.values.begin(), preset.values.end(), [](const auto& a, const auto& b) {
        if (!a.catalogue || !b.catalogue)
            return a.catalogue && !b.catalogue;
        return std::pair(a.catalogue->sectionIndex, a.catalogue->keyIndex) <
               std::pair(b.catalogue->sectionIndex, b.catalogue->keyIndex);
    });
    if (preset.values.empty())
        return Fail(io, "save",
                    "nothing to save: every key named belongs to this machine (--with-machine-keys "
                    "takes them).",
                    kExitNo);

    const PresetStore store(options.folders);
    path written;
    switch (store.Save(preset, options.replace, &written, &reason)) {
        case PresetStore::Saved::Written:
            break;
        case PresetStore::Saved::Exists:
            return Fail(io, "save", reason + " --replace writes over it.", kExitNo);
        case PresetStore::Saved::BadName:
            return Fail(io, "save", reason, kExitUsage);
        case PresetStore::Saved::Failed:
            return Fail(io, "save", reason + " Nothing was saved.", kExitFile);
    }
    if (leftOut > 0)
        io.err << "velkin-cli preset save: left out " << KeysThat(leftOut, "belong")
               << " to this machine (--with-machine-keys takes them).\n";
    if (options.json) {
        Json object;
        object["name"] = preset.name;
        object["file"] = PathUtf8(written).value_or(PathForMessage(written));
        object["keys"] = ValuesJson(preset.values);
        io.out << object.dump(2) << '\n';
    } else {
        io.out << PathForMessage(written) << '\n';
    }
    return kExitOk;
}

int PresetApply(const std::vector<std::string>& names, const path& profile,
                const PresetOptions& options, Streams io) {
    const PresetStore store(options.folders);
    const PresetStack stack = store.Stack(names);
    if (stack.problem == PresetStack::Problem::Missing)
        return Fail(
            io, "apply",
            (stack.reason.find("uses it") != std::string::npos ? stack.reason
                                                               : NoPreset(stack.missing, store)) +
                " Nothing was written.",
            kExitFile);
    if (stack.problem != PresetStack::Problem::None)
        return Fail(io, "apply", stack.reason + " Nothing was written.", kExitFile);

    ProfileKeys keys;
    std::string reason;
    if (!ReadProfileKeys(profile, keys, &reason))
        return Fail(io, "apply", reason, kExitFile);
    if (!keys.NotAProfile().empty())
        return Fail(io, "apply", keys.NotAProfile() + " Nothing was written.", kExitFile);

    const PresetChanges changes = ChangesOfPreset(keys, {}, stack.values);
    std::vector<ComparisonRow> skipped;
    const std::vector<ComparisonRow> taken =
        RowsToTake(changes.rows, options.withMachineKeys,
                   [&](const ComparisonRow&) { return options.withPrograms; });
    for (const ComparisonRow& row : changes.rows) {
        if (std::none_of(taken.begin(), taken.end(), [&](const ComparisonRow& t) {
                return t.section == row.section && t.key == row.key;
            }))
            skipped.push_back(row);
    }

    if (!options.dryRun && !taken.empty()) {
        ProfileWriteBatch batch(profile);
        for (const ComparisonRow& row : taken) {
            if (!batch.Set(row.section.c_str(), row.key.c_str(), row.valueB->c_str(), &reason))
                return Fail(io, "apply", reason + " Nothing was written.", kExitFile);
        }
        if (const Outcome outcome = batch.Commit(&reason); !outcome)
            return Fail(
                io, "apply",
                outcome.What() == Happened::Busy ? reason : reason + " Nothing was written.",
                kExitFile);
    }

    if (options.json) {
        Json object;
        object["presets"] = stack.applied;
        object["changed"] = RowsJson(taken);
        object["already"] = changes.already;
        Json left = Json::array();
        for (const ComparisonRow& row : skipped) {
            Json item;
            item["section"] = Text(row.section);
            item["key"] = Text(row.key);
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
            io.out << row.section << '\t' << row.key << '\t' << row.valueA.value_or(kAbsentValue)
                   << '\t' << *row.valueB << '\n';
    }
    const std::size_t programs = static_cast<std::size_t>(
        std::count_if(skipped.begin(), skipped.end(), [](const ComparisonRow& row) {
            return NamesProgram(row.catalogue, row.valueB.value_or(""));
        }));
    if (skipped.size() > programs)
        io.err << "velkin-cli preset apply: left out "
               << KeysThat(skipped.size() - programs, "belong")
               << " to the preset author's machine (--with-machine-keys takes them).\n";
    if (programs > 0)
        io.err << "velkin-cli preset apply: left out " << KeysThat(programs, "name")
               << " a program the game may start (--with-programs takes them).\n";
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
