#include "session/SaveJournal.h"

#include <algorithm>
#include <map>
#include <optional>
#include <system_error>
#include <type_traits>

#include "lang/Texts.h"
#include "profile/AsciiCase.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"

namespace velkin {

namespace {

namespace fs = std::filesystem;

// One line per save, fields apart by TABs: profile, section, key, before,
// after; a value is "=" and its text, or "-" for a key the file lacked.
// Backslash, TAB, CR and LF in a field are written \\, \t, \r and \n.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : next;
    }
    return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t at = 0;;) {
        const std::size_t tab = line.find('\t', at);
        fields.push_back(line.substr(at, tab == std::string_view::npos ? line.npos : tab - at));
        if (tab == std::string_view::npos)
            return fields;
        at = tab + 1;
    }
}

// The name the journal knows a profile by: its path in the generic form, as
// UTF-8, ASCII letters in lower case (as journals have always been stored).
// A path that is not text (on Windows a lone half of a UTF-16 pair, natively
// bytes that are not UTF-8) must neither fail nor share a name: each of its
// units that is no character by itself is written as the byte 0xFF and the
// unit's four hex digits. No UTF-8 text holds that byte.
std::string ProfileName(const fs::path& profile) {
    using Unit = fs::path::value_type;
    using Code = std::make_unsigned_t<Unit>;
    fs::path::string_type units = profile.lexically_normal().generic_string<Unit>();
    for (Unit& unit : units) {
        if (static_cast<Code>(unit) < 0x80)
            unit = static_cast<Unit>(FoldAscii(static_cast<char>(unit)));
    }
    if (std::optional<std::string> text = PathUtf8(fs::path(units)))
        return std::move(*text);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name;
    for (const Unit unit : units) {
        if (std::optional<std::string> character =
                PathUtf8(fs::path(fs::path::string_type(1, unit)))) {
            name += *character;
            continue;
        }
        const auto code = static_cast<unsigned>(static_cast<Code>(unit));
        name += '\xFF';
        for (int shift = 12; shift >= 0; shift -= 4)
            name += kHex[(code >> shift) & 0xFU];
    }
    return name;
}

// Names compare as the editor compares them: ASCII case ignored.
bool SameKey(const SavedKey& a, std::string_view section, std::string_view key) {
    return EqualFoldedAscii(a.section, section) && EqualFoldedAscii(a.key, key);
}

// Beside the profile's backup folder, not in it: that folder holds backups
// and nothing else the store makes.
fs::path JournalIn(const fs::path& backupFolder) {
    fs::path name = backupFolder.filename();
    name += SaveJournal::kFileSuffix;
    return backupFolder.parent_path() / name;
}

}  // namespace

SaveJournal::SaveJournal(std::vector<fs::path> folders) : m_folders(std::move(folders)) {
    m_folders.erase(std::remove(m_folders.begin(), m_folders.end(), fs::path()), m_folders.end());
}

std::vector<SaveJournal::Line> SaveJournal::Load(fs::path* from) const {
    std::vector<Line> lines;
    for (const fs::path& folder : m_folders) {
        std::string bytes;
        const fs::path file = JournalIn(folder);
        if (!ProfileReadFile(file, bytes, nullptr))
            continue;
        if (from)
            *from = file;
        for (std::size_t at = 0; at < bytes.size();) {
            std::size_t end = bytes.find('\n', at);
            if (end == std::string::npos)
                end = bytes.size();
            std::string_view text(bytes.data() + at, end - at);
            at = end + 1;
            if (!text.empty() && text.back() == '\r')
                text.remove_suffix(1);
            const std::vector<std::string_view> fields = Fields(text);
            if (fields.size() != 5 || fields[4].empty() || fields[4][0] != '=' ||
                fields[3].empty() || (fields[3][0] != '=' && fields[3] != "-"))
                continue;  // not a line of ours: left out
            Line line{Unescaped(fields[0]),
                      {Unescaped(fields[1]), Unescaped(fields[2]), std::nullopt,
                       Unescaped(fields[4].substr(1))}};
            if (fields[3][0] == '=')
                line.save.before = Unescaped(fields[3].substr(1));
            lines.push_back(std::move(line));
        }
        return lines;
    }
    return lines;
}

bool SaveJournal::Store(std::vector<Line> lines, const fs::path& from, std::string* reason) const {
    std::map<std::string, std::size_t> count;
    for (const Line& line : lines)
        ++count[line.profile];
    // Each profile's oldest go first.
    std::vector<Line> kept;
    for (Line& line : lines) {
        std::size_t& left = count[line.profile];
        if (left-- > kKept)
            continue;
        kept.push_back(std::move(line));
    }
    // Appended piece by piece: GCC 12 misreports the operator+ form (-Wrestrict).
    std::string bytes;
    for (const Line& line : kept) {
        bytes.append(Escaped(line.profile)).append(1, '\t');
        bytes.append(Escaped(line.save.section)).append(1, '\t');
        bytes.append(Escaped(line.save.key)).append(1, '\t');
        if (line.save.before)
            bytes.append(1, '=').append(Escaped(*line.save.before));
        else
            bytes.append(1, '-');
        bytes.append("\t=").append(Escaped(line.save.after)).append("\r\n");
    }
    std::vector<fs::path> places;
    if (!from.empty())
        places.push_back(from);
    for (const fs::path& folder : m_folders)
        places.push_back(JournalIn(folder));
    std::string why;
    if (places.empty())
        why = lang::Text("msg.journal.no-folder");
    for (const fs::path& file : places) {
        std::error_code error;
        fs::create_directories(file.parent_path(), error);
        if (ProfileReplaceFile(file, bytes, &why))
            return true;
    }
    if (reason)
        *reason = why;
    return false;
}

std::vector<SavedKey> SaveJournal::Saves(const fs::path& profile) const {
    const std::string name = ProfileName(profile);
    std::vector<SavedKey> saves;
    for (Line& line : Load(nullptr)) {
        if (line.profile == name)
            saves.push_back(std::move(line.save));
    }
    return saves;
}

bool SaveJournal::Record(const fs::path& profile, const std::vector<SavedKey>& saves,
                         std::string* reason) {
    if (saves.empty())
        return true;
    fs::path from;
    std::vector<Line> lines = Load(&from);
    const std::string name = ProfileName(profile);
    for (const SavedKey& save : saves)
        lines.push_back({name, save});
    return Store(std::move(lines), from, reason);
}

bool SaveJournal::Forget(const fs::path& profile,
                         const std::vector<std::pair<std::string, std::string>>& keys,
                         std::string* reason) {
    fs::path from;
    std::vector<Line> lines = Load(&from);
    const std::string name = ProfileName(profile);
    const std::size_t before = lines.size();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const Line& line) {
                                   return line.profile == name &&
                                          std::any_of(keys.begin(), keys.end(), [&](const auto& k) {
                                              return SameKey(line.save, k.first, k.second);
                                          });
                               }),
                lines.end());
    return lines.size() == before || Store(std::move(lines), from, reason);
}

bool SaveJournal::Clear(const fs::path& profile, std::string* reason) {
    fs::path from;
    std::vector<Line> lines = Load(&from);
    const std::string name = ProfileName(profile);
    const std::size_t before = lines.size();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const Line& line) { return line.profile == name; }),
                lines.end());
    return lines.size() == before || Store(std::move(lines), from, reason);
}

std::vector<PutBackKey> PutBack(const std::vector<SavedKey>& saves, const ProfileKeys& now) {
    std::vector<PutBackKey> back;
    // The last save of each key counts, in the order of the first.
    std::vector<const SavedKey*> last;
    for (const SavedKey& save : saves) {
        const auto same = std::find_if(last.begin(), last.end(), [&](const SavedKey* seen) {
            return SameKey(*seen, save.section, save.key);
        });
        if (same == last.end())
            last.push_back(&save);
        else
            *same = &save;
    }
    for (const SavedKey* save : last) {
        const ProfileKey* key = now.Find(save->section, save->key);
        const std::optional<std::string> value =
            key ? key->value : std::optional<std::string>();
        if (value == save->before && value != save->after)
            back.push_back({save->section, save->key, value, save->after});
    }
    return back;
}

}  // namespace velkin
