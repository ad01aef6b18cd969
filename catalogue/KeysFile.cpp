/*
 * Turns tab-separated text into key descriptions, and lines that do not read into problems worded
 * for a person. Control runs from a folder to its files, from a file's bytes to its lines, and
 * from a line to its five fields: section, key, type letter, range and description. Results leave
 * through two callbacks or gather in a KeysRead, which is added to and not cleared. A bad line
 * costs that line alone; reading goes on with the next.
 */
#include "catalogue/KeysFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "lang/Texts.h"
#include "profile/Folders.h"
#include "profile/IniDocument.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"

namespace velkin::catalogue {
namespace {

// A letter's position here is its type's index in kTypes, so both must keep one order: 'D' is at
// 4, DecimalNumber.
constexpr std::string_view kLetters = "BWTFDXP";
constexpr KeyType kTypes[] = {KeyType::Boolean,       KeyType::WholeNumber,
                              KeyType::TextString,    KeyType::FilePath,
                              KeyType::DecimalNumber, KeyType::FixedValueInteger,
                              KeyType::DirectoryPath};

// Empty fields are kept, so a line with four tabs gives five fields whatever lies between them.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

template <class Number>
std::optional<Number> NumberIn(std::string_view text) {
    // std::from_chars does not take a leading plus sign, so it is removed first.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    Number number{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // The whole text must be the number: "5x" stops early and is refused, as is a value too large
    // for the type.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    if constexpr (std::is_floating_point_v<Number>) {
        // std::from_chars reads "inf" and "nan" as numbers, but neither can serve as a limit.
        if (!std::isfinite(number))
            return std::nullopt;
    }
    return number;
}

// "min..max", either side optional, and for decimals "/places" after it;
// "-" for none. Empty when it reads, else why not.
std::string ReadRange(std::string_view text, KeyType type, Range& range) {
    // Starting from the defaults means that whatever the text leaves out stays unknown. For a
    // decimal key "0..5/2" gives limits 0 and 5 and two places, all cut out of the one field.
    range = Range{};
    if (text == "-")
        return {};
    const bool whole = type == KeyType::WholeNumber || type == KeyType::FixedValueInteger;
    const bool decimal = type == KeyType::DecimalNumber;
    if (!whole && !decimal)
        return lang::Format("keys.no-range", {KeyTypeText(type)});
    std::string_view limits = text;
    if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
        if (!decimal)
            return lang::Format("keys.places.decimal-only", {text.substr(slash + 1)});
        const std::optional<std::int32_t> places = NumberIn<std::int32_t>(text.substr(slash + 1));
        if (!places || *places < 0 || *places > 15)
            return lang::Format("keys.places.bad", {text.substr(slash + 1)});
        range.decimals = *places;
        limits = text.substr(0, slash);
        // "/3" alone sets the places and declares no limit.
        if (limits.empty())
            return {};
    }
    // The first ".." splits the limits, so a single decimal point does no harm: "1.0..2.5" gives
    // "1.0" and "2.5".
    const std::size_t dots = limits.find("..");
    if (dots == std::string_view::npos)
        return lang::Format("keys.range.form", {text});
    const std::string_view low = limits.substr(0, dots), high = limits.substr(dots + 2);
    if (low.empty() && high.empty())
        return lang::Format("keys.range.empty", {text});
    const auto bad = [&](std::string_view limit) {
        return lang::Format(whole ? "keys.limit.whole" : "keys.limit.number", {limit});
    };
    if (whole) {
        std::optional<std::int32_t> min, max;
        if (!low.empty() && !(min = NumberIn<std::int32_t>(low)))
            return bad(low);
        if (!high.empty() && !(max = NumberIn<std::int32_t>(high)))
            return bad(high);
        // Order can be checked only with both limits given; equal ones pass, allowing a single
        // value.
        if (min && max && *min > *max)
            return lang::Format("keys.limits.order", {low, high});
        // An omitted side keeps its default with its bit unset: "10.." leaves intMax at 1, so
        // callers must ask Knows before using a limit.
        if (min) {
            range.intMin = *min;
            range.known |= Range::kIntMin;
        }
        if (max) {
            range.intMax = *max;
            range.known |= Range::kIntMax;
        }
        return {};
    }
    std::optional<double> min, max;
    if (!low.empty() && !(min = NumberIn<double>(low)))
        return bad(low);
    if (!high.empty() && !(max = NumberIn<double>(high)))
        return bad(high);
    if (min && max && *min > *max)
        return lang::Format("keys.limits.order", {low, high});
    if (min) {
        range.dblMin = *min;
        range.known |= Range::kDblMin;
    }
    if (max) {
        range.dblMax = *max;
        range.known |= Range::kDblMax;
    }
    return {};
}

}  // namespace

std::string KeysProblem::Text() const {
    return lang::Format("keys.problem", {PathForMessage(file), std::to_string(line), reason});
}

// There are three outcomes: a key; nothing with an empty reason, for a line to skip; nothing with
// a reason, for a bad line. Callers tell the last two apart by the reason, which is why it is
// cleared first.
std::optional<KeyDescription> ParseKeysLine(std::string_view line, std::string& reason) {
    reason.clear();
    // Lines are cut at '\n', so a file with Windows line ends leaves a '\r' that would otherwise
    // end up in the last field.
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    if (ini::Trim(line).empty() || line.starts_with('#'))
        return std::nullopt;
    const std::vector<std::string_view> fields = Fields(line);
    // Exactly four tabs are needed: a description cannot contain one, and a key without a range
    // still needs its "-" field.
    if (fields.size() != 5) {
        reason = lang::Format("keys.fields", {lang::Current().Number(fields.size())});
        return std::nullopt;
    }
    KeyDescription key;
    key.section = ini::Trim(fields[0]);
    key.key = ini::Trim(fields[1]);
    if (std::string why = WhySectionNameCannotBeStored(key.section); !why.empty()) {
        reason = std::move(why);
        return std::nullopt;
    }
    if (std::string why = WhyKeyNameCannotBeStored(key.key); !why.empty()) {
        reason = std::move(why);
        return std::nullopt;
    }
    const std::string_view letter = ini::Trim(fields[2]);
    // The length is checked first because front() on an empty field is undefined and "BW" must not
    // pass as 'B'.
    const std::size_t at = letter.size() == 1 ? kLetters.find(letter.front()) : std::string_view::npos;
    if (at == std::string_view::npos) {
        reason = lang::Format("keys.type", {letter});
        return std::nullopt;
    }
    key.type = kTypes[at];
    if (std::string why = ReadRange(ini::Trim(fields[3]), key.type, key.range); !why.empty()) {
        reason = std::move(why);
        return std::nullopt;
    }
    key.text = ini::Trim(fields[4]);
    return key;
}

void ForEachKeysLine(std::string_view text, const std::filesystem::path& file,
                     const std::function<void(KeyDescription&&)>& onKey,
                     const std::function<void(KeysProblem&&)>& onProblem) {
    // A UTF-8 byte order mark would otherwise become part of the first line, hiding a '#' or
    // spoiling a section name.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line may lack a '\n'; npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Skipped lines count too, so a problem's number, from 1, matches what an editor shows.
        ++number;
        std::string reason;
        if (std::optional<KeyDescription> key = ParseKeysLine(line, reason))
            onKey(std::move(*key));
        else if (!reason.empty())
            onProblem({file, number, std::move(reason)});
    }
}

void ParseKeysText(std::string_view text, const std::filesystem::path& file, KeysRead& into) {
    ForEachKeysLine(
        text, file, [&](KeyDescription&& key) { into.keys.push_back(std::move(key)); },
        [&](KeysProblem&& problem) { into.problems.push_back(std::move(problem)); });
}

bool ReadKeysFile(const std::filesystem::path& file,
                  const std::function<void(KeyDescription&&)>& onKey,
                  const std::function<void(KeysProblem&&)>& onProblem, std::string* reason) {
    std::string bytes;
    if (!ProfileReadFile(file, bytes, reason))
        return false;
    ForEachKeysLine(bytes, file, onKey, onProblem);
    return true;
}

bool ReadKeysFile(const std::filesystem::path& file, KeysRead& into, std::string* reason) {
    std::string bytes;
    if (!ProfileReadFile(file, bytes, reason))
        return false;
    // Adds to what is already there, which lets ReadKeysFolder gather many files into one result.
    ParseKeysText(bytes, file, into);
    return true;
}

KeysRead ReadKeysFolder(const std::filesystem::path& folder) {
    KeysRead read;
    std::vector<std::filesystem::path> files;
    for (const FolderEntry& entry : ListFolder(folder)) {
        if (!entry.folder && entry.name.extension() == ".keys")
            files.push_back(folder / entry.name);
    }
    // Sorting by path makes the order of keys and problems independent of the order in which the
    // folder is listed.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::string reason;
        if (!ReadKeysFile(file, read, &reason))
            read.problems.push_back({file, 0, reason});
    }
    return read;
}

// For "a/b.ini" this is "a/catalogues"; the path is only composed, not looked up on disk.
std::filesystem::path KeysFolderBeside(const std::filesystem::path& settingsFile) {
    return settingsFile.parent_path() / "catalogues";
}

}  // namespace velkin::catalogue
