#pragma once
// The journal of saves: for one profile, each key saved and its value before
// and after the save, kept in a small file beside the profile's backup
// folder (backups\<profile file name> saves.txt) so
// that it outlives the run (the last kKept saves of each profile). A game
// keeps its profile in memory and writes all of it when it closes: a saved
// value it puts back is found here (PutBack) and offered again.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "player/ProfileKeys.h"

namespace velkin {

struct SavedKey {
    std::string section;  // the names as the editor shows them
    std::string key;
    std::optional<std::string> before;  // none: the file lacked the key
    std::string after;
};

// A saved key whose value in the file is again its value before the save.
struct PutBackKey {
    std::string section;
    std::string key;
    std::optional<std::string> now;  // as the file holds it; none when it lacks the key
    std::string saved;
};

class SaveJournal {
public:
    static constexpr std::size_t kKept = 200;

    // folders: where the profile's backups go, the usual one first
    // (BackupStore::Folders); the journal lies beside the first one that can
    // be written.
    explicit SaveJournal(std::vector<std::filesystem::path> folders);

    // The saves of the profile, oldest first.
    std::vector<SavedKey> Saves(const std::filesystem::path& profile) const;
    // Adds saves of the profile, keeping its last kKept. False with a reason.
    bool Record(const std::filesystem::path& profile, const std::vector<SavedKey>& saves,
                std::string* reason = nullptr);
    // Forgets every save of those keys (section and key) of the profile.
    bool Forget(const std::filesystem::path& profile,
                const std::vector<std::pair<std::string, std::string>>& keys,
                std::string* reason = nullptr);

    // Forgets every save of the profile (its content was put back on purpose).
    bool Clear(const std::filesystem::path& profile, std::string* reason = nullptr);

    // The journal's file, beside a backup folder: "<folder name> saves.txt".
    static constexpr const char* kFileSuffix = " saves.txt";

private:
    struct Line {
        // the profile's path, UTF-8, ASCII letters in lower case; a unit
        // that is no character as 0xFF and four hex digits
        std::string profile;
        SavedKey save;
    };
    std::vector<Line> Load(std::filesystem::path* from) const;
    bool Store(std::vector<Line> lines, const std::filesystem::path& from, std::string* reason) const;

    std::vector<std::filesystem::path> m_folders;
};

// The rule: a key counts as put back when the value the file holds now is
// the one it had before the key's last save, and not the value saved (a key
// set to a third value is the other program's change).
std::vector<PutBackKey> PutBack(const std::vector<SavedKey>& saves, const ProfileKeys& now);

}  // namespace velkin
