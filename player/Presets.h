#pragma once
// A preset: a small profile holding only some keys, to be applied to another
// profile in one step. Its file is "<name>.plr"; the first line
// "// Velkin preset: <name>", an optional second "// <description>", and a
// line "// Velkin preset uses: <name>; <name>" naming presets to apply
// before it. Any partial profile is a preset too: its name is its file's,
// its description its first comment line.
//
// Names and descriptions are UTF-8 (they go into menus and file names);
// sections, keys and values are the profile's bytes, as everywhere else.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/PlrFile.h"
#include "player/ProfileComparison.h"
#include "player/ProfileKeys.h"

namespace velkin {

inline constexpr std::string_view kPresetHeader = "// Velkin preset: ";
inline constexpr std::string_view kPresetUses = "// Velkin preset uses: ";
inline constexpr std::string_view kPresetExtension = ".plr";

struct PresetValue {
    std::string section;  // as the catalogue spells it, or as the file does
    std::string key;
    std::string value;  // as the editor shows it
    const CatalogueInfo* catalogue = nullptr;
    bool operator==(const PresetValue&) const = default;
};

struct Preset {
    std::string name;
    std::string description;
    std::vector<std::string> uses;
    // The catalogue's keys in catalogue order, then the others in file order.
    std::vector<PresetValue> values;
};

// What the comment lines at the top of a preset's bytes say: the name of
// the header (none without one), the description and the presets it uses.
struct PresetHeader {
    std::optional<std::string> name;
    std::string description;
    std::vector<std::string> uses;
};
PresetHeader ReadPresetHeader(std::string_view bytes);

// Reads a preset's file. False, with a reason, when it cannot be read or is
// not a profile (ProfileKeys::NotAProfile).
[[nodiscard]] bool ReadPreset(const std::filesystem::path& file, Preset& preset,
                              std::string* reason = nullptr);

// The bytes of a preset's file: its header lines, then one "[Section]" per
// section and one Key="value" line per key, CRLF line ends.
std::string PresetText(const Preset& preset);
// Its pieces, for a writer that makes the file as it reads the keys: the
// header lines, and one key's line appended to text.
std::string PresetHeaderText(std::string_view name, std::string_view description,
                             const std::vector<std::string>& uses);
void AppendPresetLine(std::string& text, std::string_view key, std::string_view value);

// "" when the name can be a preset's (and its file's) name; otherwise why not,
// in a sentence a user can read.
std::string WhyNotAPresetName(std::string_view name);

// The preset's file name in a folder.
std::filesystem::path PresetFileIn(const std::filesystem::path& folder, std::string_view name);

// Whether a key belongs to this machine (its hardware, screen, paths), as
// the catalogue marks it; a key outside the catalogue is nobody's.
bool IsMachineKey(const CatalogueInfo* key);
// Whether a key names a program the game may start: the catalogue marks it
// so, or its value names a file ending in .exe, .bat, .cmd, .com, .ps1, .vbs,
// .js, .lnk or .scr (ASCII case aside).
bool NamesProgram(const CatalogueInfo* key, std::string_view value);

// The rows applying a set of values would change in a profile (valueA what
// the editor holds, a staged value counting as the profile's; valueB the
// preset's), and how many it holds already.
struct PresetChanges {
    std::vector<ComparisonRow> rows;
    std::size_t already = 0;
};
PresetChanges ChangesOfPreset(const ProfileKeys& profile, const std::vector<UnsavedChange>& staged,
                              const std::vector<PresetValue>& values);

// A count of keys and what they do, the verb agreeing: "1 key that
// belongs", "3 keys that belong".
std::string KeysThat(std::size_t count, const char* verb);

// The questions asked before keys of another machine, or a program, are taken.
std::string MachineKeysQuestion(std::size_t count);
std::string ProgramQuestion(const ComparisonRow& row);

// The rows to take of those a preset would change: the machine keys only
// when takeMachine, each program only when takeProgram says so for it (asked
// in row order, whatever takeMachine is). A program key is never counted
// among the machine keys.
std::vector<ComparisonRow> RowsToTake(const std::vector<ComparisonRow>& rows, bool takeMachine,
                                      const std::function<bool(const ComparisonRow&)>& takeProgram);
// How many of the rows are machine keys that are no program.
std::size_t MachineKeyCount(const std::vector<ComparisonRow>& rows);

}  // namespace velkin
