#pragma once
// Backups of player profiles. A backup is a copy of a profile's bytes in
// backups\<profile file name>\<YYYY-MM-DD HH-MM-SS>.plr under the folder that
// holds the settings file ("-2", "-3" ... before ".plr" when the name is
// taken); where that folder cannot be written, under
// %LOCALAPPDATA%\Velkin\backups instead. The 20 newest backups of a profile
// name are kept in each place; nothing else there is ever deleted.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct BackupInfo {
    std::string path;
    std::string when;  // "YYYY-MM-DD HH:MM:SS"
    std::uint64_t size = 0;
};

class BackupStore {
public:
    static constexpr std::size_t kKept = 20;

    explicit BackupStore(std::string settingsFolder);

    // Copies the profile's current bytes into a new backup named after `now`.
    // A profile that does not exist has nothing to copy: true, and *made is
    // left empty. False, with a reason a user can read, when no backup could
    // be made in either place.
    bool Make(const std::string& profilePath, const SYSTEMTIME& now, std::string* made,
              std::string* reason) const;

    // The profile's backups in both places, newest first.
    std::vector<BackupInfo> List(const std::string& profilePath) const;

    // The two folders a profile's backups go to, the usual one first; the
    // second is empty when there is no local application data folder.
    std::vector<std::string> Folders(const std::string& profilePath) const;

private:
    std::string m_settingsFolder;
};

// The last part of a path ("C:\a\b.plr" gives "b.plr").
std::string FileNameOf(const std::string& path);
// The folder part of a path, without its last separator.
std::string FolderOf(const std::string& path);
