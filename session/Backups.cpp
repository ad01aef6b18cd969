/*
 * Keeps dated copies of a profile in up to two folders, writing a new copy to the first folder
 * that takes it and then thinning that folder out. A backup's date and order come from its file
 * name alone, which is built when a copy is made and parsed again when folders are listed, pruned
 * or cleared of interrupted writes. The building and the parsing must therefore change together.
 * No list is held in memory: the folders are read afresh on each call.
 */
#include "session/Backups.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <type_traits>
#include <utility>

#include "lang/Texts.h"
#include "profile/AsciiCase.h"
#include "profile/FileRead.h"
#include "profile/Folders.h"
#include "profile/PathText.h"
#include "profile/ProfileAccess.h"
#include "profile/TempFiles.h"

namespace velkin {

namespace {

namespace fs = std::filesystem;

// "dddd-dd-dd dd-dd-dd": d a digit, any other character itself.
constexpr char kStampPattern[] = "dddd-dd-dd dd-dd-dd";
constexpr std::size_t kStampLength = sizeof kStampPattern - 1;
constexpr char kExtension[] = ".plr";
constexpr std::size_t kExtensionLength = sizeof kExtension - 1;

// A backup's file name taken apart: its stamp and its place among the
// backups of one second (1 for the name without a "-N").
struct BackupName {
    // Fixed width and zero-padded, largest unit first, so comparing two stamps as text compares
    // their times.
    std::string stamp;
    unsigned serial = 1;
    // Serials compare as numbers: as text, "-10" would sort before "-9".
    bool NewerThan(const BackupName& other) const {
        return stamp != other.stamp ? stamp > other.stamp : serial > other.serial;
    }
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only names the store gives are backups: anything else in the folder is
// somebody's own file and is never touched.
std::optional<BackupName> ParseName(const std::string& name) {
    // The shortest name is 19 + 4 = 23 characters; this check also keeps the indexing and the
    // substr calls below in range.
    if (name.size() < kStampLength + kExtensionLength)
        return std::nullopt;
    for (std::size_t i = 0; i < kStampLength; ++i) {
        const bool ok = kStampPattern[i] == 'd' ? IsDigit(name[i]) : name[i] == kStampPattern[i];
        if (!ok)
            return std::nullopt;
    }
    if (!velkin::EqualFoldedAscii(std::string_view(name).substr(name.size() - kExtensionLength),
                                  kExtension))
        return std::nullopt;
    BackupName parsed{name.substr(0, kStampLength)};
    const std::string middle =
        name.substr(kStampLength, name.size() - kStampLength - kExtensionLength);
    if (middle.empty())
        return parsed;
    // A dash and one to five digits: 99999 at most, so stoul cannot throw or overflow.
    if (middle.size() < 2 || middle.size() > 6 || middle[0] != '-' ||
        !std::all_of(middle.begin() + 1, middle.end(), IsDigit))
        return std::nullopt;
    parsed.serial = static_cast<unsigned>(std::stoul(middle.substr(1)));
    // The first backup of a second has no suffix, so "-0" and "-1" are refused.
    if (parsed.serial < 2)
        return std::nullopt;
    return parsed;
}

// A name of the folder as text, when it is plain ASCII (every name the store
// gives is); nothing for any other.
std::optional<std::string> AsciiName(const fs::path& name) {
    std::string text;
    for (const fs::path::value_type unit : name.native()) {
        // Made unsigned first: where char is signed, a byte above 0x7F would be negative and slip
        // past the range test.
        const auto value = static_cast<std::make_unsigned_t<fs::path::value_type>>(unit);
        if (value == 0 || value >= 0x80)
            return std::nullopt;
        text += static_cast<char>(value);
    }
    return text;
}

// The parsed name is kept beside the caller's info because sorting needs the serial, which the
// info is not given here.
struct FoundBackup {
    BackupName name;
    BackupInfo info;
};

std::vector<FoundBackup> FindBackups(const fs::path& folder) {
    std::vector<FoundBackup> found;
    for (const velkin::FolderEntry& entry : velkin::ListFolder(folder)) {
        if (entry.folder)
            continue;
        const std::optional<std::string> fileName = AsciiName(entry.name);
        const std::optional<BackupName> name = fileName ? ParseName(*fileName) : std::nullopt;
        if (!name)
            continue;
        BackupInfo info;
        info.path = folder / entry.name;
        info.when = name->stamp;
        // Only the shown time gets colons, "2024-05-01 13-45-10" becoming "2024-05-01 13:45:10";
        // the parsed name keeps its dashes for sorting.
        info.when[13] = ':';
        info.when[16] = ':';
        const velkin::FileFacts facts = velkin::Examine(info.path);
        // An entry that cannot be examined as a regular file is still listed, with size 0.
        info.size = facts.kind == velkin::FileKind::Regular ? facts.stamp.size : 0;
        found.push_back({*name, std::move(info)});
    }
    return found;
}

void SortNewestFirst(std::vector<FoundBackup>& backups) {
    std::sort(backups.begin(), backups.end(),
              [](const FoundBackup& a, const FoundBackup& b) { return a.name.NewerThan(b.name); });
}

std::string StampOf(const velkin::LocalTime& now) {
    char stamp[64] = {};
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d-%02d-%02d", now.year, now.month,
                  now.day, now.hour, now.minute, now.second);
    return stamp;
}

// The first name of that second not taken yet.
fs::path FreeName(const fs::path& folder, const velkin::LocalTime& now) {
    const std::string stamp = StampOf(now);
    for (unsigned serial = 1;; ++serial) {
        const fs::path path =
            folder / (stamp + (serial > 1 ? "-" + std::to_string(serial) : "") + kExtension);
        // Unreachable ends the search as well, since in a folder that cannot be looked at no name
        // might ever come up as missing; the write that follows then succeeds or gives the reason.
        const velkin::FileKind kind = velkin::Examine(path).kind;
        if (kind == velkin::FileKind::Missing || kind == velkin::FileKind::Unreachable)
            return path;
    }
}

// Keeps the backup just made and the newest others, kKept in all. The one
// just made may be the oldest by its name (the clock was ahead once, or
// went back an hour): it is the one a restore or a save relies on.
void KeepNewest(const fs::path& folder, const fs::path& made) {
    std::vector<FoundBackup> backups = FindBackups(folder);
    // The comparison works because both paths are built as the same folder plus a name.
    std::erase_if(backups, [&](const FoundBackup& backup) { return backup.info.path == made; });
    SortNewestFirst(backups);
    // The new backup takes one of the kKept places, so with kKept at 3, indexes 0 and 1 stay and
    // removal starts at 2. A file that cannot be removed is found again at the next pruning.
    for (std::size_t i = BackupStore::kKept - 1; i < backups.size(); ++i)
        velkin::RemoveFile(backups[i].info.path);
}

}  // namespace

BackupStore::BackupStore(fs::path settingsFolder, fs::path localAppData)
    : m_settingsFolder(std::move(settingsFolder)), m_localAppData(std::move(localAppData)) {}

// The order is the order of preference in Make. An empty second path means there is no such
// folder, and callers must skip it. Only the profile's file name picks the subfolder, not its
// directory.
std::vector<fs::path> BackupStore::Folders(const fs::path& profilePath) const {
    const fs::path name = profilePath.filename();
    return {m_settingsFolder / "backups" / name,
            m_localAppData.empty() ? fs::path() : m_localAppData / "Velkin" / "backups" / name};
}

bool BackupStore::Make(const fs::path& profilePath, const velkin::LocalTime& now, fs::path* made,
                       std::string* reason) const {
    // Cleared before anything can return, so an empty path tells the caller that no backup was
    // made, even when the result is true.
    if (made)
        made->clear();
    // A profile that does not exist yet has nothing to lose, so this counts as success and lets a
    // first save go ahead.
    if (velkin::Examine(profilePath).kind == velkin::FileKind::Missing)
        return true;
    std::string bytes;
    std::string why;
    // Read once, before the folders are tried, so a failure here ends the call: another folder
    // would not help.
    if (!velkin::ProfileReadFile(profilePath, bytes, &why)) {
        if (reason)
            *reason = why;
        return false;
    }
    // Gathers one line per folder that failed; it reaches the caller only if no folder works, and
    // is dropped once one does.
    std::string failures;
    for (const fs::path& folder : Folders(profilePath)) {
        if (folder.empty())
            continue;
        if (!velkin::MakeFolders(folder)) {
            failures +=
                velkin::lang::Format("msg.backups.folder", {velkin::PathForMessage(folder)});
            failures += '\n';
            continue;
        }
        const fs::path target = FreeName(folder, now);
        velkin::WriteSteps steps;
        // The lambda refers to target, which lives until the end of this pass and so outlasts the
        // replacement that calls it.
        if (m_stopAt)
            steps.stopAt = [&](velkin::ReplaceStep step) { return m_stopAt(target, step); };
        if (!velkin::ProfileReplaceFile(target, bytes, &why, steps)) {
            failures += why + "\n";
            continue;
        }
        // Pruning waits until the new copy is written, so a failed write costs no older backup.
        KeepNewest(folder, target);
        if (made)
            *made = target;
        return true;
    }
    if (failures.empty())
        failures = velkin::lang::Text("msg.backups.no-folder") + '\n';
    // Both ways here leave a line break at the end, so there is always one to take off.
    failures.pop_back();
    if (reason)
        *reason = failures;
    return false;
}

int BackupStore::RemoveInterrupted(const fs::path& profilePath, std::int64_t now) const {
    int removed = 0;
    for (const fs::path& folder : Folders(profilePath)) {
        if (folder.empty())
            continue;
        removed += velkin::RemoveInterruptedTemps(
            folder,
            [&](const fs::path& name) -> std::optional<std::uint32_t> {
                // A temporary file counts only if the target encoded in its name is itself a
                // backup name. Those have at most 19 + 6 + 4 = 29 characters, far below the length
                // at which temporary names are cut, so the target can be recovered whole.
                const std::optional<fs::path> target = velkin::TempTargetOf(name);
                const std::optional<std::string> text = target ? AsciiName(*target) : std::nullopt;
                if (!text || !ParseName(*text))
                    return std::nullopt;
                return velkin::TempWriterOf(folder / *target, name);
            },
            now);
    }
    return removed;
}

// Since Make can fall back to the second folder, one profile's backups may be spread over both;
// they are merged first and sorted as one list.
std::vector<BackupInfo> BackupStore::List(const fs::path& profilePath) const {
    std::vector<FoundBackup> all;
    for (const fs::path& folder : Folders(profilePath)) {
        if (folder.empty())
            continue;
        std::vector<FoundBackup> found = FindBackups(folder);
        all.insert(all.end(), std::make_move_iterator(found.begin()),
                   std::make_move_iterator(found.end()));
    }
    SortNewestFirst(all);
    std::vector<BackupInfo> backups;
    for (FoundBackup& backup : all)
        backups.push_back(std::move(backup.info));
    return backups;
}

}  // namespace velkin
