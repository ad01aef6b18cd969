#pragma once
// Backups of player profiles. A backup is a copy of a profile's bytes in
// backups\<profile file name>\<YYYY-MM-DD HH-MM-SS>.plr under the folder that
// holds the settings file ("-2", "-3" ... before ".plr" when the name is
// taken); where that folder cannot be written, under Velkin\backups\<profile
// file name> in the user's local application data folder (%LOCALAPPDATA%,
// given by the caller). Any name, of any length. The 20 newest backups of a profile name are kept
// in each place (the one just made always among them); nothing else there
// is ever deleted.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "profile/AtomicReplace.h"

namespace velkin {

// A moment on the user's local clock, to the second: what a backup is named after.
struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct BackupInfo {
    std::filesystem::path path;
    std::string when;  // "YYYY-MM-DD HH:MM:SS"
    std::uint64_t size = 0;
};

class BackupStore {
public:
    static constexpr std::size_t kKept = 20;

    // settingsFolder: the folder of the settings file. localAppData: the
    // user's local application data folder, "" when there is none.
    BackupStore(std::filesystem::path settingsFolder, std::filesystem::path localAppData);

    // Copies the profile's current bytes into a new backup named after `now`.
    // A profile that does not exist has nothing to copy: true, and *made is
    // left empty. False, with a reason a user can read, when no backup could
    // be made in either place.
    [[nodiscard]] bool Make(const std::filesystem::path& profilePath, const velkin::LocalTime& now,
                            std::filesystem::path* made, std::string* reason) const;

    // The profile's backups in both places, newest first.
    std::vector<BackupInfo> List(const std::filesystem::path& profilePath) const;

    // The two folders a profile's backups go to, the usual one first; the
    // second is empty when there is no local application data folder.
    std::vector<std::filesystem::path> Folders(const std::filesystem::path& profilePath) const;

    // Removes from the profile's backup folders what backups that a kill
    // stopped in the middle left: the temporary files of backup names
    // (velkin::RemoveInterruptedTemps), nothing else. `now`: StampClockNow.
    int RemoveInterrupted(const std::filesystem::path& profilePath, std::int64_t now) const;

    // Tests only: stops the write of a backup (its target given) at a step,
    // as a kill would (velkin::ReplaceOptions::stopAt).
    using StopAt = std::function<bool(const std::filesystem::path&, velkin::ReplaceStep)>;
    void StopWritesAt(StopAt stopAt) { m_stopAt = std::move(stopAt); }

private:
    std::filesystem::path m_settingsFolder;
    std::filesystem::path m_localAppData;
    StopAt m_stopAt;
};

}  // namespace velkin
