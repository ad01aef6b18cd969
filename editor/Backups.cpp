/*
 * Keeps dated copies of a profile in a folder named after its file, under the settings folder or,
 * when that cannot be used, under local application data. The file names are the only index:
 * FreeName writes the time and serial into them, and ParseName reads them back for sorting and
 * pruning. Make reads the profile, stores it in the first folder that accepts it, then trims that
 * folder. List merges the backups of both folders, newest first.
 */
#include "editor/Backups.h"

#include <shlobj.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <utility>

#include "profile/ProfileAccess.h"
#include "winui/SystemLibrary.h"

namespace {

// "dddd-dd-dd dd-dd-dd": d a digit, any other character itself.
constexpr char kStampPattern[] = "dddd-dd-dd dd-dd-dd";
// Less one for the terminating null: 19 characters of stamp, and 4 of extension below.
constexpr std::size_t kStampLength = sizeof kStampPattern - 1;
constexpr char kExtension[] = ".plr";
constexpr std::size_t kExtensionLength = sizeof kExtension - 1;

// A backup's file name taken apart: its stamp and its place among the
// backups of one second (1 for the name without a "-N").
struct BackupName {
    std::string stamp;
    unsigned serial = 1;
    // Stamps are zero-padded and of fixed width, so text order is time order. Serials compare as
    // numbers, which puts "-10" after "-9".
    bool NewerThan(const BackupName& other) const {
        return stamp != other.stamp ? stamp > other.stamp : serial > other.serial;
    }
};

bool IsDigit(char c) {
    // isdigit is undefined for negative values, which a plain char above 0x7F can have.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Only names the store gives are backups: anything else in the folder is
// somebody's own file and is never touched.
std::optional<BackupName> ParseName(const std::string& name) {
    // Guarantees that the indexing and the substr calls below stay inside the name.
    if (name.size() < kStampLength + kExtensionLength)
        return std::nullopt;
    for (std::size_t i = 0; i < kStampLength; ++i) {
        const bool ok = kStampPattern[i] == 'd' ? IsDigit(name[i]) : name[i] == kStampPattern[i];
        if (!ok)
            return std::nullopt;
    }
    const std::string extension = name.substr(name.size() - kExtensionLength);
    if (lstrcmpiA(extension.c_str(), kExtension) != 0)
        return std::nullopt;
    BackupName parsed{name.substr(0, kStampLength)};
    const std::string middle =
        name.substr(kStampLength, name.size() - kStampLength - kExtensionLength);
    if (middle.empty())
        return parsed;
    // A dash and one to five digits: the serial is at most 99999, so stoul can neither throw nor
    // overflow.
    if (middle.size() < 2 || middle.size() > 6 || middle[0] != '-' ||
        !std::all_of(middle.begin() + 1, middle.end(), IsDigit))
        return std::nullopt;
    parsed.serial = static_cast<unsigned>(std::stoul(middle.substr(1)));
    // The first backup of a second carries no suffix, so "-0" and "-1" are not names FreeName
    // gives.
    if (parsed.serial < 2)
        return std::nullopt;
    return parsed;
}

struct FoundBackup {
    BackupName name;
    BackupInfo info;
};

std::vector<FoundBackup> FindBackups(const std::string& folder) {
    std::vector<FoundBackup> found;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    // A folder that does not exist yet simply holds no backups.
    if (find == INVALID_HANDLE_VALUE)
        return found;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const std::optional<BackupName> name = ParseName(data.cFileName);
        if (!name)
            continue;
        BackupInfo info;
        info.path = folder + "\\" + data.cFileName;
        info.when = name->stamp;
        // Positions 13 and 16 are the dashes of the time: "2024-05-01 13-07-09" is shown as
        // "2024-05-01 13:07:09".
        info.when[13] = ':';
        info.when[16] = ':';
        // Widened before the shift, because shifting a 32-bit value by 32 is undefined.
        info.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
        found.push_back({*name, std::move(info)});
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return found;
}

void SortNewestFirst(std::vector<FoundBackup>& backups) {
    std::sort(backups.begin(), backups.end(),
              [](const FoundBackup& a, const FoundBackup& b) { return a.name.NewerThan(b.name); });
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates the folder and the folders above it that are missing.
bool MakeFolders(const std::string& folder) {
    // For "C:\a\b" this tries "C:" and "C:\a", then the whole path after the loop. Results are
    // ignored because a level that already exists fails too; only the final IsFolder decides.
    // Starting at 1 skips a leading separator.
    for (std::size_t at = folder.find_first_of("\\/", 1); at != std::string::npos;
         at = folder.find_first_of("\\/", at + 1)) {
        CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
    }
    CreateDirectoryA(folder.c_str(), nullptr);
    return IsFolder(folder);
}

std::string StampOf(const SYSTEMTIME& now) {
    char stamp[32] = {};
    // Dashes stand in for the colons of the time, which Windows does not allow in file names.
    std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u-%02u-%02u", now.wYear, now.wMonth,
                  now.wDay, now.wHour, now.wMinute, now.wSecond);
    return stamp;
}

// The first name of that second not taken yet.
std::string FreeName(const std::string& folder, const SYSTEMTIME& now) {
    const std::string stamp = StampOf(now);
    // A second backup within 13-07-09 finds the plain name taken and gets "13-07-09-2.plr".
    for (unsigned serial = 1;; ++serial) {
        const std::string path =
            folder + "\\" + stamp + (serial > 1 ? "-" + std::to_string(serial) : "") + kExtension;
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            return path;
    }
}

// Runs after the new copy is stored, so that copy counts towards kKept. A file that cannot be
// deleted stays and is tried again at the next backup.
void KeepNewest(const std::string& folder) {
    std::vector<FoundBackup> backups = FindBackups(folder);
    SortNewestFirst(backups);
    for (std::size_t i = BackupStore::kKept; i < backups.size(); ++i)
        DeleteFileA(backups[i].info.path.c_str());
}

// %LOCALAPPDATA%, or the shell's local application data folder; empty when
// there is neither.
std::string LocalAppData() {
    char path[MAX_PATH * 2] = {};
    const DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", path, sizeof path);
    // When the buffer is too small the call returns the size needed, which fails the second test
    // and falls through to the shell.
    if (length > 0 && length < sizeof path)
        return path;
    // The shell is loaded on first use only: no start of the program pays for it.
    const auto folderPath =
        winui::SystemFunction<decltype(SHGetFolderPathA)>("shell32.dll", "SHGetFolderPathA");
    char shell[MAX_PATH] = {};
    if (folderPath &&
        SUCCEEDED(folderPath(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, shell)))
        return shell;
    return "";
}

}  // namespace

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Empty for a bare file name; the separator itself is dropped, so "C:\x.plr" gives "C:".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

BackupStore::BackupStore(std::string settingsFolder)
    : m_settingsFolder(std::move(settingsFolder)) {}

// In order of preference. An empty entry means there is no local application data folder, and
// callers must skip it.
std::vector<std::string> BackupStore::Folders(const std::string& profilePath) const {
    const std::string name = FileNameOf(profilePath);
    const std::string local = LocalAppData();
    return {m_settingsFolder + "\\backups\\" + name,
            local.empty() ? std::string() : local + "\\Velkin\\backups\\" + name};
}

bool BackupStore::Make(const std::string& profilePath, const SYSTEMTIME& now, std::string* made,
                       std::string* reason) const {
    if (made)
        made->clear();
    if (GetFileAttributesA(profilePath.c_str()) == INVALID_FILE_ATTRIBUTES) {
        // Read at once, before another system call can replace it. A missing profile counts as
        // success with nothing to back up, so made stays empty; other errors go on to the read,
        // which supplies the reason.
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return true;
    }
    std::string bytes;
    std::string why;
    // The bytes are read before any folder is touched, so an unreadable profile creates nothing
    // and deletes no older backup.
    if (!velkin::ProfileReadFile(profilePath.c_str(), bytes, &why)) {
        if (reason)
            *reason = why;
        return false;
    }
    std::string failures;
    for (const std::string& folder : Folders(profilePath)) {
        if (folder.empty())
            continue;
        if (!MakeFolders(folder)) {
            failures += "The folder " + folder + " cannot be created.\n";
            continue;
        }
        const std::string target = FreeName(folder, now);
        if (!velkin::ProfileReplaceFile(target.c_str(), bytes, &why)) {
            failures += why + "\n";
            continue;
        }
        // Pruning waits until the new copy is written, so a failed write costs no existing backup.
        // Only this folder is trimmed, so List can return more than kKept entries across the two.
        KeepNewest(folder);
        if (made)
            *made = target;
        return true;
    }
    if (failures.empty())
        failures = "There is no folder to keep backups in.\n";
    // Each failure ends in a newline; the last is dropped so the reason ends with its text.
    failures.pop_back();
    if (reason)
        *reason = failures;
    return false;
}

std::vector<BackupInfo> BackupStore::List(const std::string& profilePath) const {
    std::vector<FoundBackup> all;
    for (const std::string& folder : Folders(profilePath)) {
        if (folder.empty())
            continue;
        std::vector<FoundBackup> found = FindBackups(folder);
        all.insert(all.end(), std::make_move_iterator(found.begin()),
                   std::make_move_iterator(found.end()));
    }
    // Sorted after merging, since either folder may hold the newer backups.
    SortNewestFirst(all);
    std::vector<BackupInfo> backups;
    for (FoundBackup& backup : all)
        backups.push_back(std::move(backup.info));
    return backups;
}
