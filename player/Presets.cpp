/*
 * Turns preset files into Preset values and back, and works out what applying one would change.
 * ReadPreset joins the comment header, read by ReadPresetHeader, with the values of the keys;
 * PresetText writes the same shape through PresetHeaderText and AppendPresetLine.
 * WhyNotAPresetName and PresetFileIn settle which names can become files. For applying,
 * ChangesOfPreset leaves out the values already held, and RowsToTake filters comparison rows:
 * values that name a program are asked about one by one, while other keys marked machine are taken
 * or left together.
 */
#include "player/Presets.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "lang/Texts.h"
#include "profile/AsciiCase.h"
#include "profile/CodePage.h"
#include "profile/IniDocument.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"

namespace velkin {
namespace {

// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// A header's text (the profile's bytes) as UTF-8.
std::string HeaderText(std::string_view bytes) {
    // UTF-8 is tested first, and only bytes that are not valid UTF-8 go through the code page.
    // This reads back both forms that HeaderBytes can write.
    const std::string_view trimmed = ini::Trim(bytes);
    return IsUtf8(trimmed) ? std::string(trimmed) : ProfileCodePage().ToUtf8(trimmed);
}

// UTF-8 text for a header line: the profile's code page where it holds the
// text (so the game's own tools read it), else UTF-8 as it is.
std::string HeaderBytes(std::string_view text) {
    return ProfileCodePage().FromUtf8(text).value_or(std::string(text));
}

// Lines and line breaks flattened: a header is one line.
std::string OneLine(std::string_view text) {
    // Each break character becomes a blank, so "Loud\r\nnight" gets two of them. A break left in
    // would end the comment, and the rest would be read as a line of the profile.
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return std::string(ini::Trim(line));
}

// Empty names are dropped: "A; B;;C" gives A, B and C, and a semicolon at the end adds nothing.
std::vector<std::string> SplitUses(std::string_view text) {
    std::vector<std::string> names;
    while (!text.empty()) {
        const std::size_t semicolon = text.find(';');
        const std::string name = HeaderText(text.substr(0, semicolon));
        if (!name.empty())
            names.push_back(name);
        if (semicolon == std::string_view::npos)
            break;
        text.remove_prefix(semicolon + 1);
    }
    return names;
}

constexpr std::array<std::string_view, 9> kProgramExtensions = {
    ".exe", ".bat", ".cmd", ".com", ".ps1", ".vbs", ".js", ".lnk", ".scr",
};

// What may continue an extension. A dot, a blank or a quote is not among them and so ends it.
bool NameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Windows keeps these names for devices whatever extension follows, so only the part before the
// first dot counts: "con.backup" is refused, and adding the preset extension would not help "NUL".
// COM1 to COM9 and LPT1 to LPT9 are refused, "COM10" is not, as it has five characters.
bool IsReservedDeviceName(std::string_view name) {
    const std::string_view stem = name.substr(0, name.find('.'));
    static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
    for (std::string_view device : kPlain) {
        if (EqualFoldedAscii(ini::Trim(stem), device))
            return true;
    }
    const std::string_view trimmed = ini::Trim(stem);
    return trimmed.size() == 4 &&
           (EqualFoldedAscii(trimmed.substr(0, 3), "COM") ||
            EqualFoldedAscii(trimmed.substr(0, 3), "LPT")) &&
           trimmed[3] >= '1' && trimmed[3] <= '9';
}

}  // namespace

// Walks the comment lines at the top. The name can come from the very first line only, the
// description from the line right after it, or from the first line itself when that is a plain
// comment. Lines of used presets may stand anywhere in the block and add up.
PresetHeader ReadPresetHeader(std::string_view bytes) {
    PresetHeader header;
    bool first = true;
    bool describedNext = false;  // the line after the header may describe it
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        const std::string_view trimmed = ini::Trim(line);
        if (trimmed.empty()) {
            // A blank line uses up both chances: a name or description after it is no longer
            // taken, but used presets still are.
            first = false;
            describedNext = false;
            continue;
        }
        if (!StartsWith(trimmed, "//"))
            break;  // the comments at the top are the header; a section ends it
        // Tested before the description, or a line of used presets right below the name would be
        // taken for one.
        if (StartsWith(trimmed, kPresetUses)) {
            for (std::string& name : SplitUses(trimmed.substr(kPresetUses.size())))
                header.uses.push_back(std::move(name));
            describedNext = false;
        } else if (first && StartsWith(trimmed, kPresetHeader)) {
            header.name = HeaderText(trimmed.substr(kPresetHeader.size()));
            describedNext = true;
        } else if ((first && !header.name) || describedNext) {
            header.description = HeaderText(trimmed.substr(2));
            describedNext = false;
        }
        first = false;
    }
    return header;
}

// The file is read once for the header and once for the keys. preset is not touched until all
// checks have passed, so on failure the caller's value stays as it was.
bool ReadPreset(const std::filesystem::path& file, Preset& preset, std::string* reason) {
    std::string bytes;
    ProfileKeys keys;
    if (!ProfileReadFile(file, bytes, reason) || !ReadProfileKeys(file, keys, reason))
        return false;
    if (!keys.NotAProfile().empty()) {
        if (reason)
            *reason = lang::Format("preset.not-a-preset", {keys.NotAProfile()});
        return false;
    }
    PresetHeader header = ReadPresetHeader(bytes);
    preset = {};
    // The file names the preset: a copy renamed is another preset.
    preset.name = PathUtf8(file.stem()).value_or(PathForMessage(file.stem()));
    preset.description = std::move(header.description);
    preset.uses = std::move(header.uses);
    // A key without a value is left out. The names are copied into strings, as keys ends with this
    // call.
    for (const ProfileKey& key : keys.All()) {
        if (key.value)
            preset.values.push_back(
                {std::string(key.section), std::string(key.key), *key.value, key.catalogue});
    }
    return true;
}

// The order matters for reading back: ReadPresetHeader takes a description only from the line
// after the name, so the used presets have to come last.
std::string PresetHeaderText(std::string_view name, std::string_view description,
                             const std::vector<std::string>& uses) {
    std::string text;
    text.append(kPresetHeader).append(HeaderBytes(OneLine(name))).append("\r\n");
    if (!description.empty())
        text.append("// ").append(HeaderBytes(OneLine(description))).append("\r\n");
    if (!uses.empty()) {
        text.append(kPresetUses);
        for (std::size_t i = 0; i < uses.size(); ++i)
            text.append(i ? "; " : "").append(HeaderBytes(OneLine(uses[i])));
        text.append("\r\n");
    }
    return text;
}

void AppendPresetLine(std::string& text, std::string_view key, std::string_view value) {
    // A catalogue name may end in '=' ("Net Data Rate Max="), which a reader
    // ignores: the line holds the name without it.
    text.append(ini::NormalKeyName(key).value_or(key));
    // A value that holds a quote is written bare, as quotes around it would leave its end unclear:
    // 5 becomes ="5", but a"b becomes =a"b.
    if (value.find('"') == std::string_view::npos)
        text.append("=\"").append(value).append("\"\r\n");
    else
        text.append("=").append(value).append("\r\n");
}

std::string PresetText(const Preset& preset) {
    std::string text = PresetHeaderText(preset.name, preset.description, preset.uses);
    // Sections in the order the values first name them, each written once.
    std::vector<std::string> sections;
    // Values for sections A, B and A again give [A] with two keys and then [B] with one. The
    // spelling written is that of the first value of the section.
    for (const PresetValue& value : preset.values) {
        if (std::none_of(sections.begin(), sections.end(),
                         [&](const std::string& s) { return SameSection(s, value.section); }))
            sections.push_back(value.section);
    }
    for (const std::string& section : sections) {
        text.append("\r\n[").append(section).append("]\r\n");
        for (const PresetValue& value : preset.values) {
            if (SameSection(value.section, section))
                AppendPresetLine(text, value.key, value.value);
        }
    }
    return text;
}

// An empty result means the name will do. The test for an empty name has to come first, since
// front() and back() below need at least one character.
std::string WhyNotAPresetName(std::string_view name) {
    if (ini::Trim(name).empty())
        return lang::Text("preset.name.empty");
    if (!IsUtf8(name))
        return lang::Text("preset.name.not-text");
    for (const char c : name) {
        // Without the cast a signed char would make the bytes of non-ASCII letters negative and
        // refuse them as control characters. Refusing both slashes and the colon keeps the name
        // from leading out of its folder.
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos)
            return lang::Text("preset.name.characters");
    }
    // Windows drops dots and blanks at the end of a file name, and PresetStore::Find trims the
    // name it looks for, so such a preset would not be found under its name.
    if (name.back() == '.' || name.back() == ' ' || name.front() == ' ')
        return lang::Text("preset.name.blanks");
    if (IsReservedDeviceName(name))
        return lang::Format("preset.name.device", {name});
    // Counts bytes, not letters: 61 letters of two bytes each make 122 and are too long.
    if (name.size() > 120)
        return lang::Text("preset.name.long");
    return "";
}

// The extension is appended, not set in place of another, so "v1.5" becomes "v1.5.plr" and keeps
// its ".5".
std::filesystem::path PresetFileIn(const std::filesystem::path& folder, std::string_view name) {
    const std::string file = std::string(name) + std::string(kPresetExtension);
    return folder / PathFromUtf8(file).value_or(std::filesystem::path(file));
}

bool IsMachineKey(const CatalogueInfo* key) {
    return key && key->machine;
}

// A key marked as program counts whatever its value, even an empty one. For other keys the value
// is searched, from the second character on, as an extension needs something before it.
bool NamesProgram(const CatalogueInfo* key, std::string_view value) {
    if (key && key->program)
        return true;
    for (std::string_view extension : kProgramExtensions) {
        for (std::size_t at = 1; at + extension.size() <= value.size(); ++at) {
            if (!EqualFoldedAscii(value.substr(at, extension.size()), extension))
                continue;
            // Nothing of a longer extension after it (".json" is no ".js").
            const std::size_t after = at + extension.size();
            // In "data.json" the match for ".js" starts at 4, so after is 7 and the "o" there
            // rules it out; in "run.exe -x" the blank after ".exe" lets it count.
            if (after == value.size() || !NameCharacter(value[after]))
                return true;
        }
    }
    return false;
}

// A staged change counts before the profile: with 50 in the file, 80 staged and 80 in the preset,
// the value is already there and gives no row. If a key is staged twice, the last change counts.
PresetChanges ChangesOfPreset(const ProfileKeys& profile, const std::vector<UnsavedChange>& staged,
                              const std::vector<PresetValue>& values) {
    // Staged catalogue keys by place; the few others by name.
    std::map<KeyRef, const UnsavedChange*> stagedAt;
    for (const UnsavedChange& change : staged)
        stagedAt[change.key] = &change;
    PresetChanges changes;
    for (const PresetValue& value : values) {
        const auto it = stagedAt.find(
            value.catalogue ? KeyRef{value.catalogue->sectionIndex, value.catalogue->keyIndex}
                            : KeyRef::Named(value.section, value.key));
        const UnsavedChange* change = it == stagedAt.end() ? nullptr : it->second;
        std::optional<std::string> held;
        if (change) {
            held = ShownValue(change->newValue);
        } else if (const ProfileKey* key = profile.Find(value.section, value.key)) {
            held = key->value;
        }
        // A key that is not held differs even from an empty preset value, so it still gets a row.
        if (held == value.value) {
            ++changes.already;
            continue;
        }
        changes.rows.push_back({KeyRef::Named(value.section, value.key), std::move(held),
                                value.value, value.catalogue});
    }
    return changes;
}

// Only an "s" is added to the verb, so it must be one that takes it: 1 with "need" gives "1 key
// that needs", 2 gives "2 keys that need".
std::string KeysThat(std::size_t count, const char* verb) {
    return std::to_string(count) + (count == 1 ? " key that " : " keys that ") + verb +
           (count == 1 ? "s" : "");
}

std::string MachineKeysQuestion(std::size_t count) {
    return lang::Current().Count("preset.machine.ask", count);
}

std::string ProgramQuestion(const ComparisonRow& row) {
    return lang::Format("preset.program.ask",
                        {ProfileTextForMessage(row.key.SectionName()),
                         ProfileTextForMessage(row.key.KeyName()),
                         ProfileTextForMessage(row.valueB.value_or(""))});
}

std::vector<ComparisonRow> RowsToTake(
    const std::vector<ComparisonRow>& rows, bool takeMachine,
    const std::function<bool(const ComparisonRow&)>& takeProgram) {
    std::vector<ComparisonRow> taken;
    for (const ComparisonRow& row : rows) {
        // The program test comes first, so a machine key that names a program is asked about even
        // when takeMachine is false, and is not taken unasked when it is true.
        if (NamesProgram(row.catalogue, row.valueB.value_or(""))) {
            if (!takeProgram(row))
                continue;
        } else if (IsMachineKey(row.catalogue) && !takeMachine) {
            continue;
        }
        taken.push_back(row);
    }
    return taken;
}

// Leaves out the rows RowsToTake asks about singly, so the count covers exactly those that
// takeMachine decides: of a machine key, a machine key naming a program and a plain key, it counts
// 1.
std::size_t MachineKeyCount(const std::vector<ComparisonRow>& rows) {
    return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [](const auto& row) {
        return IsMachineKey(row.catalogue) && !NamesProgram(row.catalogue, row.valueB.value_or(""));
    }));
}

}  // namespace velkin
